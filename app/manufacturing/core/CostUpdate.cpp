#include "manufacturing/core/CostUpdate.h"

#include "manufacturing/messages_reports.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/transaction.h"

namespace manufacturing {

namespace {

// One statement per copied column: the company's lines in the range take the
// column of the stock item of their own company, branch and code.
void copyFromStock(Database &db, const char *bomColumn, const char *stockColumn, const Binds &range)
{
    db.execute(QStringLiteral("UPDATE BillOfMaterials SET %1 = s.%2 FROM StockMast AS s"
                              " WHERE s.CompanyCode = BillOfMaterials.CompanyCode"
                              " AND s.BranchCode = BillOfMaterials.BranchCode AND s.Code = BillOfMaterials.MaterialCode"
                              " AND BillOfMaterials.CompanyCode = ? AND BillOfMaterials.FinishedGoods BETWEEN ? AND ?")
                       .arg(QLatin1String(bomColumn), QLatin1String(stockColumn)),
               range);
}

} // namespace

QString rangeBound(const QString &typed)
{
    const QString t = typed.trimmed();
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

CostUpdateResult UpdateBillOfMaterialsCosts(Database &db, const CostUpdateRequest &r)
{
    CostUpdateResult result;
    if (!r.foreignCosts && r.local == LocalCostSource::None) return result;
    const QString from = rangeBound(r.fromItem);
    const QString to = rangeBound(r.toItem);
    const Binds range{Variant(r.company), Variant(from), Variant(to)};

    std::vector<MsgRequest> done;
    try {
        Transaction t(db);
        const long long lines = db.scalar(QStringLiteral("SELECT COUNT(*) FROM BillOfMaterials WHERE CompanyCode = ?"
                                                         " AND FinishedGoods BETWEEN ? AND ?"),
                                          range)
                                        .toLongLong();
        if (lines == 0) {
            result.shown.push_back(FinishedGoodsMessages::nothingInRange(from, to));
            return result;
        }
        if (r.foreignCosts) {
            copyFromStock(db, "ForeignPrice", "ForeignPrice", range);
            done.push_back(FinishedGoodsMessages::foreignCostsUpdated());
        }
        switch (r.local) {
        case LocalCostSource::LastPaid:
            copyFromStock(db, "CostValue", "LastPaid", range);
            done.push_back(FinishedGoodsMessages::localCostsFromLastPaid());
            break;
        case LocalCostSource::Projected:
            copyFromStock(db, "CostValue", "ProjectedCost", range);
            done.push_back(FinishedGoodsMessages::localCostsFromProjected());
            break;
        case LocalCostSource::Weighted:
            copyFromStock(db, "CostValue", "AvgCost", range);
            done.push_back(FinishedGoodsMessages::localCostsFromWeighted());
            break;
        case LocalCostSource::None:
            break;
        }
        t.commit();
    } catch (const TavError &e) {
        result.shown = {FinishedGoodsMessages::costUpdateFailed(e.description())};
        return result;
    }
    result.written = true;
    result.shown = std::move(done);
    return result;
}

} // namespace manufacturing
