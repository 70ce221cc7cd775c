#include "printing/reports/stock_sales_graph.h"

#include "report/report_job.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "errors/trap.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/format.h"

#include <QApplication>
#include <cmath>

namespace {

const QString kTable = QStringLiteral("StockSalesGraph");

} // namespace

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
    const QString measure = c.grossProfit ? QStringLiteral("money_sum(money_add(i.Proceeds, -i.Cost))")
                                          : QStringLiteral("money_sum(i.Proceeds)");
    QString where = QStringLiteral("i.CompanyCode = ?");
    std::vector<Variant> binds{Variant(c.company)};
    auto add = [&](const QString &condition, std::initializer_list<Variant> values) {
        where += QStringLiteral(" AND ") + condition;
        binds.insert(binds.end(), values);
    };
    if (periods.from.value) add(QStringLiteral("i.Period >= ?"), {Variant(*periods.from.value)});
    if (periods.to.value) add(QStringLiteral("i.Period <= ?"), {Variant(*periods.to.value)});
    if (!c.fromStock.trimmed().isEmpty() && !c.toStock.trimmed().isEmpty())
        add(QStringLiteral("i.StockCode BETWEEN ? AND ?"), {Variant(c.fromStock.trimmed()), Variant(c.toStock.trimmed())});
    if (!c.branch.trimmed().isEmpty()) add(QStringLiteral("i.BranchCode = ?"), {Variant(c.branch.trimmed())});
    // The customer range as soon as its from-code is given, the to-code as typed.
    if (!c.fromCustomer.trimmed().isEmpty())
        add(QStringLiteral("i.Destination BETWEEN ? AND ?"), {Variant(c.fromCustomer.trimmed()), Variant(c.toCustomer)});
    if (c.area != QLatin1String("*")) add(QStringLiteral("d.Area = ?"), {Variant(c.area.trimmed())});
    if (c.category != QLatin1String("*")) add(QStringLiteral("d.CustomerType = ?"), {Variant(c.category.trimmed())});
    if (c.rep != QLatin1String("*")) add(QStringLiteral("d.Rep = ?"), {Variant(c.rep.trimmed())});

    out.sql = QStringLiteral("CREATE TABLE rpt.%1 AS SELECT %2 AS SumOfProceeds, %3 AS ProductType"
                             " FROM Issues AS i"
                             " INNER JOIN Debtors AS d ON d.Code = i.Destination AND d.BranchCode = i.BranchCode"
                             " AND d.CompanyCode = i.CompanyCode"
                             " INNER JOIN StockMast AS s ON s.Code = i.StockCode AND s.BranchCode = i.BranchCode"
                             " AND s.CompanyCode = i.CompanyCode"
                             " WHERE %4 GROUP BY %3 ORDER BY %3")
                      .arg(kTable, measure, key, where);
    out.binds = std::move(binds);
    return GraphQueryOutcome::Built;
}

FoldedGraph foldSmallGroups(const std::vector<GraphRow> &rows, double x)
{
    FoldedGraph g;
    ::Currency sum;
    for (const GraphRow &r : rows) sum += r.value;
    g.total = sum.toDouble() < 1 ? 1 : sum.toDouble();
    if (x <= 0) {
        g.rows = rows;
        return g;
    }
    ::Currency other;
    for (const GraphRow &r : rows) {
        if (100 * (r.value.toDouble() / g.total) < x) {
            other += r.value;
            g.folded.push_back(r.key);
        } else {
            g.rows.push_back(r);
        }
    }
    if (other > ::Currency()) g.rows.push_back({QStringLiteral("Other"), other});
    return g;
}

GraphSpec stockSalesGraphSpec(const FoldedGraph &g, const StockSalesCriteria &c)
{
    using GK = StockSalesCriteria::GraphKind;
    GraphSpec spec;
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
        const long long percent = static_cast<long long>(std::floor(100 * r.value.toDouble() / g.total));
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
    policy.action = [](int code) {
        return code == 1 ? TrapAction::Retry : code == 3 ? TrapAction::End : TrapAction::Leave;
    };
    std::vector<GraphRow> rows;
    FoldedGraph folded;
    bool dropped = false;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        policy.beforeRetry = [] { QApplication::setOverrideCursor(Qt::WaitCursor); };
        policy.onError = [](const TavError &) { QApplication::restoreOverrideCursor(); };
        const TrapResult r = trap(
                StockSalesLocations::SalesGraph,
                [&] {
                    rows.clear();
                    dropped = DropReportsTable(db, kTable);
                    if (!dropped) return;
                    db.execute(q.sql, q.binds);
                    Statement s(db, QStringLiteral("SELECT ProductType, SumOfProceeds FROM rpt.%1 ORDER BY rowid")
                                            .arg(kTable));
                    while (s.step()) rows.push_back({s.value(0).toText(), s.readCurrency(1).toCurrency()});
                    if (rows.size() < 2) return;
                    folded = foldSmallGroups(rows, TextToNumber(Variant(c.removeLessThan)));
                    // The work table holds what the graph shows.
                    Transaction t(db);
                    for (const QString &key : folded.folded)
                        db.execute(QStringLiteral("DELETE FROM rpt.%1 WHERE ProductType IS ?").arg(kTable),
                                   {Variant(key)});
                    if (!folded.rows.empty() && folded.rows.size() + folded.folded.size() != rows.size())
                        db.execute(QStringLiteral("INSERT INTO rpt.%1 (SumOfProceeds, ProductType) VALUES (?, ?)")
                                           .arg(kTable),
                                   {Variant(folded.rows.back().value), Variant(folded.rows.back().key)});
                    t.commit();
                },
                policy);
        if (r == TrapResult::Done) QApplication::restoreOverrideCursor();
        if (r != TrapResult::Done || !dropped) return std::nullopt;
    }
    if (rows.size() < 2) {
        Msg::show(StockSalesMessages::noDataToGraph());
        return std::nullopt;
    }
    const GraphSpec spec = stockSalesGraphSpec(folded, c);
    GraphCanvas *canvas = GraphCanvas::instance();
    canvas->setGraph(spec);
    canvas->show();
    canvas->raise();
    canvas->activateWindow();
    return spec;
}
