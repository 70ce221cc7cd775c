#include "purchasing/core/BillOfMaterials.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "shell/core/CompanySettings.h"
#include "value/conversions.h"
#include "value/currency.h"
#include "value/format.h"

#include <vector>

namespace {

struct BomRow {
    std::int64_t id = 0;
    Currency costAddTotal, totalCost;
};

QString fixed(double v) { return vb::Format(Variant(v), QStringLiteral("Fixed")); }

// Works out every row of the bill; the totals follow.
std::optional<BomTotals> costRows(Database &db, const QString &company, const QString &finishedGood,
                                  const QString &batchQuantity, std::vector<BomRow> &rows)
{
    if (finishedGood.trimmed().isEmpty()) return std::nullopt;
    Statement st(db, QStringLiteral("SELECT ID, QuantityRequired, CostValue, ForeignPrice, CostAddValue, CostAddPerc "
                                    "FROM BillOfMaterials WHERE CompanyCode = ? AND FinishedGoods = ? ORDER BY ID"));
    st.bindAll({NormaliseCompanyCode(company), finishedGood});
    Currency total;
    double local = 0, foreign = 0;
    while (st.step()) {
        const auto n = [&st](int col) { return TextToNumber(st.value(col)); };
        const double required = n(1), cost = n(2), foreignPrice = n(3), addValue = n(4), addPerc = n(5);
        BomRow row;
        row.id = st.value(0).toLongLong();
        const double added = addValue * required + required * cost * addPerc / 100;
        row.costAddTotal = Currency::fromDouble(added);
        row.totalCost = Currency::fromDouble(cost * required + row.costAddTotal.toDouble());
        total += row.totalCost;
        local += required * cost;
        foreign += foreignPrice * required;
        rows.push_back(row);
    }
    if (rows.empty()) return std::nullopt;
    BomTotals t;
    t.foreignFob = fixed(foreign);
    t.totalCostOfIndent = fixed(total.toDouble());
    t.localFob = fixed(local);
    if (TextToNumber(Variant(batchQuantity)) > 0) t.dutyCosts = fixed(total.toDouble() - local);
    return t;
}

} // namespace

const QStringList &billOfMaterialsFields()
{
    static const QStringList fields = QStringLiteral(
            "ID CompanyCode BranchCode FinishedGoods Description MaterialCode MaterialDescription QuantityProduced "
            "QuantityRequired CostValue ForeignPrice CostAddValue CostAddPerc CostAddTotal TotalCost")
                                              .split(u' ');
    return fields;
}

ListSource billOfMaterialsRowsSource(const QString &company, const QString &finishedGood)
{
    return {QStringLiteral("SELECT ID, CompanyCode, BranchCode, FinishedGoods, Description, MaterialCode, "
                           "MaterialDescription, QuantityProduced, QuantityRequired, CostValue, ForeignPrice, "
                           "CostAddValue, CostAddPerc, CostAddTotal, TotalCost FROM BillOfMaterials WHERE "
                           "CompanyCode = ? AND FinishedGoods = ? ORDER BY ID"),
            {NormaliseCompanyCode(company), finishedGood}};
}

std::optional<QString> billOfMaterialsDescription(Database &db, const QString &company, const QString &finishedGood)
{
    Statement st(db, QStringLiteral("SELECT Description FROM BillOfMaterials WHERE CompanyCode = ? AND "
                                    "FinishedGoods = ? ORDER BY ID LIMIT 1"));
    st.bindAll({NormaliseCompanyCode(company), finishedGood});
    if (!st.step()) return std::nullopt;
    return st.value(0).toText();
}

std::optional<BomTotals> billOfMaterialsTotals(Database &db, const QString &company, const QString &finishedGood,
                                               const QString &batchQuantity)
{
    std::vector<BomRow> rows;
    return costRows(db, company, finishedGood, batchQuantity, rows);
}

BomCosting UpdateBOMCosts(Database &db, const QString &company, const QString &finishedGood,
                          const QString &batchQuantity)
{
    BomCosting out;
    try {
        Transaction t(db);
        std::vector<BomRow> rows;
        out.totals = costRows(db, company, finishedGood, batchQuantity, rows);
        if (!out.totals) return out;
        const double batch = TextToNumber(Variant(batchQuantity));
        const QString c = NormaliseCompanyCode(company);
        Statement write(db, QStringLiteral("UPDATE BillOfMaterials SET QuantityProduced = ?, CostAddTotal = ?, "
                                           "TotalCost = ? WHERE CompanyCode = ? AND ID = ?"));
        for (const BomRow &row : rows) {
            write.reset();
            write.bindAll({batch, row.costAddTotal, row.totalCost, c, Variant(static_cast<long long>(row.id))});
            out.rowsWritten += write.execute();
        }
        t.commit();
    } catch (const TavError &e) {
        out.error = e;
        out.totals.reset();
        out.rowsWritten = 0;
    }
    return out;
}
