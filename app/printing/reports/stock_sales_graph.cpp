#include "printing/reports/stock_sales_graph.h"
#include "printing/reports/graph_shares.h"

#include "report/report_job.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "errors/trap.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/format.h"

#include <QApplication>
#include <cmath>

namespace StockSalesMessages {

MsgRequest invalidGraphOptions()
{
    return {QStringLiteral("Invalid Options Specified"), QStringLiteral("You must specify what customer grouping to use!"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest noDataToGraph()
{
    return {QStringLiteral("No Data To Graph"), QStringLiteral("There is no data to display in the graph"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

} // namespace StockSalesMessages

GraphQueryOutcome stockSalesGraphQuery(const StockSalesCriteria &c, const PeriodRange &periods,
                                       StockSalesGraphQuery &out)
{
    using SG = StockSalesCriteria::StockGrouping;
    using CG = StockSalesCriteria::CustomerGrouping;
    if (c.stockGrouping == SG::None && c.customerGrouping == CG::None) return GraphQueryOutcome::NoGrouping;
    QString key;
    if (c.byStockThenCustomer) {
        key = c.stockGrouping == SG::Branches ? QStringLiteral("s.BranchCode") : QStringLiteral("s.ProductType");
    } else {
        // The customer buttons in the order agent, area, category.
        switch (c.customerGrouping) {
        case CG::Agent:
            key = QStringLiteral("d.Rep");
            break;
        case CG::Area:
            key = QStringLiteral("d.Area");
            break;
        case CG::Category:
            key = QStringLiteral("d.CustomerType");
            break;
        case CG::None:
            return GraphQueryOutcome::NoCustomerGrouping;
        }
    }
    // One fixed statement: the group key and the measure are chosen by bound
    // numbers, and each condition that is not asked for is given Null. The
    // chosen key loses its column's collation inside the CASE, so it is
    // grouped and ordered without regard to letter case, as the codes are
    // compared everywhere else ("North" and "NORTH" are one area).
    const int keyNumber = key == u"s.BranchCode"   ? 1
                          : key == u"s.ProductType" ? 2
                          : key == u"d.Rep"         ? 3
                          : key == u"d.Area"        ? 4
                                                    : 5;
    const Variant none = Variant::null();
    auto text = [&](bool given, const QString &value) { return given ? Variant(value) : none; };
    auto bound = [&](const RangeBound &b) { return b.value ? Variant(*b.value) : none; };
    const bool stockRange = !c.fromStock.trimmed().isEmpty() && !c.toStock.trimmed().isEmpty();
    const bool customerRange = !c.fromCustomer.trimmed().isEmpty();
    const Variant from = bound(periods.from), to = bound(periods.to);
    const Variant fromStock = text(stockRange, c.fromStock.trimmed()), toStock = text(stockRange, c.toStock.trimmed());
    const Variant branch = text(!c.branch.trimmed().isEmpty(), c.branch.trimmed());
    // The customer range as soon as its from-code is given, the to-code as typed.
    const Variant fromCustomer = text(customerRange, c.fromCustomer.trimmed());
    const Variant toCustomer = text(customerRange, c.toCustomer);
    const Variant area = text(c.area != QLatin1String("*"), c.area.trimmed());
    const Variant category = text(c.category != QLatin1String("*"), c.category.trimmed());
    const Variant rep = text(c.rep != QLatin1String("*"), c.rep.trimmed());
    out.sql = QStringLiteral(
            "CREATE TABLE rpt.StockSalesGraph AS SELECT"
            " money_sum(CASE WHEN ? THEN money_add(i.Proceeds, -i.Cost) ELSE i.Proceeds END) AS SumOfProceeds,"
            " (CASE ? WHEN 1 THEN s.BranchCode WHEN 2 THEN s.ProductType WHEN 3 THEN d.Rep WHEN 4 THEN d.Area"
            " ELSE d.CustomerType END) COLLATE NOCASE AS ProductType"
            " FROM Issues AS i"
            " INNER JOIN Debtors AS d ON d.Code = i.Destination AND d.BranchCode = i.BranchCode"
            " AND d.CompanyCode = i.CompanyCode"
            " INNER JOIN StockMast AS s ON s.Code = i.StockCode AND s.BranchCode = i.BranchCode"
            " AND s.CompanyCode = i.CompanyCode"
            " WHERE i.CompanyCode = ?"
            " AND (? IS NULL OR i.Period >= ?) AND (? IS NULL OR i.Period <= ?)"
            " AND (? IS NULL OR i.StockCode BETWEEN ? AND ?)"
            " AND (? IS NULL OR i.BranchCode = ?)"
            " AND (? IS NULL OR i.Destination BETWEEN ? AND ?)"
            " AND (? IS NULL OR d.Area = ?) AND (? IS NULL OR d.CustomerType = ?) AND (? IS NULL OR d.Rep = ?)"
            " GROUP BY 2 ORDER BY 2");
    out.binds = {Variant(c.grossProfit), Variant(keyNumber), Variant(c.company), from, from, to, to,
                 fromStock, fromStock, toStock, branch, branch, fromCustomer, fromCustomer, toCustomer,
                 area, area, category, category, rep, rep};
    return GraphQueryOutcome::Built;
}

FoldedGraph foldSmallGroups(const std::vector<GraphRow> &rows, double x)
{
    FoldedGraph g;
    ::Currency sum;
    for (const GraphRow &r : rows) sum += r.value;
    g.totalAmount = sum < ::Currency(1) ? ::Currency(1) : sum;
    g.total = g.totalAmount.toDouble();
    if (x <= 0) {
        g.rows = rows;
        return g;
    }
    ::Currency other;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const GraphRow &r = rows[i];
        if (shareBelow(graphShareOf(r.value, g.totalAmount), x)) {
            other += r.value;
            g.folded.push_back(i);
        } else {
            g.rows.push_back(r);
        }
    }
    // The groups folded stand in the graph as "Other", last, whatever the sign
    // of their sum: a loss folded away would leave the graph showing more
    // profit than there is (or, every group folded, no point at all).
    if (!g.folded.empty()) g.rows.push_back({QStringLiteral("Other"), other});
    return g;
}

GraphSpec stockSalesGraphSpec(const FoldedGraph &g, const StockSalesCriteria &c, GraphSpec base)
{
    using GK = StockSalesCriteria::GraphKind;
    GraphSpec spec = std::move(base);
    spec.leftTitle.clear();
    spec.autoInc = 0;
    spec.drawMode = 2;
    spec.graphType = c.graphKind == GK::Bar2D ? GraphSpec::Bar2D
                     : c.graphKind == GK::Bar3D ? GraphSpec::Bar3D
                                                : GraphSpec::Pie3D;
    spec.randomData = 0;
    spec.resetData();
    spec.graphTitle = c.companyName.trimmed();
    spec.bottomTitle = c.grossProfit ? QStringLiteral("Relative Product Type Gross Profit")
                                     : QStringLiteral("Relative Product Type Sales");
    spec.labels = 1;
    const int n = int(g.rows.size());
    spec.numPoints = n;
    spec.numSets = 1;
    for (int i = 1; i <= n; ++i) {
        const GraphRow &r = g.rows[size_t(i - 1)];
        GraphPoint &p = spec.point(1, i);
        p.value = r.value.toDouble();
        p.colour = n < 16 ? i : i % 15;
        p.label = NonBlankText(Variant(r.key)).trimmed();
        const long long percent = wholePercent(graphShareOf(r.value, g.totalAmount));
        p.legend = p.label + QStringLiteral("    ") + vb::Format(Variant(r.value), QStringLiteral("Currency")) +
                   QStringLiteral("    ") + QString::number(percent) + QStringLiteral("%");
        p.extra = 1;
    }
    return spec;
}

std::optional<GraphSpec> BuildStockSalesGraph(Database &db, const StockSalesCriteria &c, const PeriodRange &periods)
{
    StockSalesGraphQuery q;
    switch (stockSalesGraphQuery(c, periods, q)) {
    case GraphQueryOutcome::NoGrouping:
        return std::nullopt;
    case GraphQueryOutcome::NoCustomerGrouping:
        Msg::show(StockSalesMessages::invalidGraphOptions());
        return std::nullopt;
    case GraphQueryOutcome::Built:
        break;
    }
    TrapPolicy policy;
    policy.action = reportTrapAction;
    std::vector<GraphRow> rows;
    std::vector<std::int64_t> rowIds; // the work table's rows, as read
    FoldedGraph folded;
    bool dropped = false;
    {
        WaitCursor wait;
        policy.beforeRetry = [&wait] { wait.on(); };
        policy.onError = [&wait](const TavError &) { wait.off(); };
        const TrapResult r = trap(
                StockSalesLocations::SalesGraph,
                [&] {
                    rows.clear();
                    rowIds.clear();
                    dropped = DropReportsTable(db, QStringLiteral("StockSalesGraph"));
                    if (!dropped) return;
                    db.execute(q.sql, q.binds);
                    Statement s(db, QStringLiteral(
                                            "SELECT ProductType, SumOfProceeds, rowid FROM rpt.StockSalesGraph ORDER BY rowid"));
                    while (s.step()) {
                        rows.push_back({s.value(0).toText(), s.readCurrency(1).toCurrency()});
                        rowIds.push_back(s.readInt64(2));
                    }
                    if (rows.size() < 2) return;
                    folded = foldSmallGroups(rows, TextToNumber(Variant(c.removeLessThan)));
                    // The work table holds what the graph shows. The folded rows
                    // go by their row, not by their key: a blank key is Null there.
                    Transaction t(db);
                    for (const std::size_t i : folded.folded)
                        db.execute(QStringLiteral("DELETE FROM rpt.StockSalesGraph WHERE rowid = ?"),
                                   {Variant(static_cast<long long>(rowIds[i]))});
                    if (!folded.folded.empty())
                        db.execute(QStringLiteral(
                                           "INSERT INTO rpt.StockSalesGraph (SumOfProceeds, ProductType) VALUES (?, ?)"),
                                   {Variant(folded.rows.back().value), Variant(folded.rows.back().key)});
                    t.commit();
                },
                policy);
        wait.off();
        if (r != TrapResult::Done || !dropped) return std::nullopt;
    }
    if (rows.size() < 2) {
        Msg::show(StockSalesMessages::noDataToGraph());
        return std::nullopt;
    }
    const GraphSpec spec =
            stockSalesGraphSpec(folded, c, GraphCanvas::exists() ? GraphCanvas::instance()->graph() : GraphSpec());
    GraphCanvas *canvas = GraphCanvas::instance();
    canvas->setGraph(spec);
    canvas->showGraph();
    return spec;
}
