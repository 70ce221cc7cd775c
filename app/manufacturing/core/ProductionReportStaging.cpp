#include "manufacturing/core/ProductionReportStaging.h"

#include "manufacturing/messages_reports.h"

#include "stock/core/MovementRows.h"

#include "db/database.h"
#include "db/field_info.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/currency.h"
#include "value/locale.h"
#include "value/day_bounds.h"

#include <vector>

namespace manufacturing {

void stageMakeUpSheets(Database &db, const QString &company, const QString &from, const QString &to)
{
    const QString columns = workTableColumns(db, QStringLiteral("main.BillOfMaterials"));
    Transaction t(db);
    db.execute(QStringLiteral("DROP TABLE IF EXISTS rpt.BOMCosts"));
    db.execute(QStringLiteral("CREATE TABLE rpt.BOMCosts (") + columns + QLatin1Char(')'));
    db.execute(QStringLiteral("INSERT INTO rpt.BOMCosts SELECT * FROM BillOfMaterials WHERE CompanyCode = ?"
                              " AND FinishedGoods BETWEEN ? AND ? ORDER BY FinishedGoods, MaterialCode, ID"),
               {Variant(company), Variant(from), Variant(to)});
    t.commit();
}

void stageWorkInProgress(Database &db, const QString &company, const QString &from, const QString &to, bool history,
                         bool byWorkTicket)
{
    // The history has the columns of the open tickets' table.
    const QString columns = workTableColumns(db, QStringLiteral("main.WorkInProgress"));
    const Binds binds{Variant(company),      Variant(byWorkTicket), Variant(from), Variant(to),
                      Variant(byWorkTicket), Variant(from),         Variant(to)};
    Transaction t(db);
    db.execute(QStringLiteral("DROP TABLE IF EXISTS rpt.WorkInProgress"));
    db.execute(QStringLiteral("CREATE TABLE rpt.WorkInProgress (") + columns + QLatin1Char(')'));
    if (history)
        db.execute(QStringLiteral("INSERT INTO rpt.WorkInProgress SELECT * FROM main.WorkInProgressControl"
                                  " WHERE CompanyCode = ? AND ((? <> 0 AND JobNo BETWEEN ? AND ?)"
                                  " OR (? = 0 AND FinishedGood BETWEEN ? AND ?)) ORDER BY FinishedGood, ID"),
                   binds);
    else
        db.execute(QStringLiteral("INSERT INTO rpt.WorkInProgress SELECT * FROM main.WorkInProgress"
                                  " WHERE CompanyCode = ? AND ((? <> 0 AND JobNo BETWEEN ? AND ?)"
                                  " OR (? = 0 AND FinishedGood BETWEEN ? AND ?)) ORDER BY FinishedGood, ID"),
                   binds);
    t.commit();
}

std::optional<vb::Date> typedDate(const QString &text)
{
    const QString t = text.trimmed();
    vb::Date d;
    if (!t.isEmpty() && (vb::Date::fromIso(t, d) || Locale::parseShortDate(t, d))) return d;
    return std::nullopt;
}

std::optional<MsgRequest> readVarianceDates(const QString &fromText, const QString &toText, vb::Date &from,
                                            vb::Date &to)
{
    const std::optional<vb::Date> f = typedDate(fromText);
    if (!f) return FinishedGoodsMessages::invalidFromDate();
    const std::optional<vb::Date> t = typedDate(toText);
    if (!t) return FinishedGoodsMessages::invalidToDate();
    from = *f;
    to = *t;
    return std::nullopt;
}

void stageVariance(Database &db, const QString &company, const QString &finishedGood, const vb::Date &from,
                   const vb::Date &to)
{
    struct Line {
        QString branch, ticket, material;
        double issued = 0, standard = 0;
        ::Currency actual, standardCost;
    };
    std::vector<Line> lines;
    {
        // Per ticket and material of the history: the quantity issued, the actual
        // cost, the ticket's latest production quantity and the current bill line.
        Statement st(db, QStringLiteral(
                "SELECT h.BranchCode, h.JobNo, h.RawMaterial, SUM(h.QuantityIssued), money_sum(h.ActualCost),"
                " (SELECT l.FinishedGoodsRequired FROM WorkInProgressControl AS l WHERE l.CompanyCode = h.CompanyCode"
                "  AND l.BranchCode = h.BranchCode AND l.JobNo = h.JobNo AND l.FinishedGood = h.FinishedGood"
                "  AND l.RawMaterial = h.RawMaterial ORDER BY l.ID DESC LIMIT 1),"
                " b.QuantityRequired, b.QuantityProduced, b.CostValue"
                " FROM WorkInProgressControl AS h LEFT JOIN BillOfMaterials AS b ON b.CompanyCode = h.CompanyCode"
                "  AND b.ID = (SELECT m.ID FROM"
                "  BillOfMaterials AS m WHERE m.CompanyCode = h.CompanyCode AND m.BranchCode = h.BranchCode"
                "  AND m.FinishedGoods = h.FinishedGood AND m.MaterialCode = h.RawMaterial ORDER BY m.ID LIMIT 1)"
                " WHERE h.CompanyCode = ? AND h.FinishedGood = ? AND h.DateOfIssue >= ? AND h.DateOfIssue < ?"
                " GROUP BY h.BranchCode, h.JobNo, h.RawMaterial ORDER BY h.JobNo, h.BranchCode, h.RawMaterial"));
        const DayBounds days = dayBounds(from, to);
        st.bindAll({Variant(company), Variant(finishedGood), days.from, days.before});
        while (st.step()) {
            Line l;
            l.branch = st.value(0).toText();
            l.ticket = st.value(1).toText();
            l.material = st.value(2).toText();
            l.issued = st.value(3).toDouble();
            l.actual = st.value(4).isNull() ? ::Currency() : st.value(4).toCurrency();
            // No bill line (or one producing nothing): no standard to compare with.
            const double produced = st.value(7).isNull() ? 0.0 : st.value(7).toDouble();
            if (produced != 0) {
                l.standard = st.value(6).toDouble() * st.value(5).toDouble() / produced;
                l.standardCost = roundedToCent(l.standard * st.value(8).toDouble());
            }
            lines.push_back(l);
        }
    }
    Transaction t(db);
    db.execute(QStringLiteral("DROP TABLE IF EXISTS rpt.WorkInProgressVariance"));
    db.execute(QStringLiteral("CREATE TABLE rpt.WorkInProgressVariance (ID INTEGER PRIMARY KEY, CompanyCode TEXT(2),"
                              " BranchCode TEXT(3), FinishedGood TEXT(15), JobNo TEXT(20), RawMaterial TEXT(15),"
                              " QuantityIssued DOUBLE, StandardQuantity DOUBLE, QuantityVariance DOUBLE,"
                              " ActualCost CURRENCY, StandardCost CURRENCY, CostVariance CURRENCY)"));
    for (const Line &l : lines)
        db.execute(QStringLiteral("INSERT INTO rpt.WorkInProgressVariance (CompanyCode, BranchCode, FinishedGood, JobNo,"
                                  " RawMaterial, QuantityIssued, StandardQuantity, QuantityVariance, ActualCost,"
                                  " StandardCost, CostVariance) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {Variant(company), Variant(l.branch), Variant(finishedGood), Variant(l.ticket),
                    Variant(l.material), Variant(l.issued), Variant(l.standard), Variant(l.issued - l.standard),
                    Variant(l.actual), Variant(l.standardCost), Variant(l.actual - l.standardCost)});
    t.commit();
}

} // namespace manufacturing
