// The stock sales reports: the period boxes, the issues report's and the
// trails' selections (inclusive record IDs, one company), the sales graph's
// sums, folding and legend, the movement report's per-run item selection and
// the stock take sheets and reconciliation.
#include "printing/stock_sales_fixture.h"

#include "printing/reports/movement_report.h"
#include "printing/reports/stock_sales.h"
#include "printing/reports/stock_sales_graph.h"
#include "printing/reports/stocktake_sheets.h"
#include "stock/forms/StockTakeCapture.h"

#include <QTableWidget>
#include <QToolButton>

#include "db/statement.h"
#include "errors/error_log.h"
#include "errors/message_sink.h"
#include "value/format.h"
#include "ui/testing/hourglass_probe.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QFile>

#include <cmath>
#include <optional>

namespace {

class StockSalesReportsTest : public StockSalesTest {
protected:
    // Runs a report through the printer form (Print to PDF) and returns its
    // preview's document. A run that ends before its printer choice leaves no
    // answer behind for a later report.
    template <class F> std::shared_ptr<ReportDocument> run(F report, const QString &title)
    {
        closePreviews();
        const QPointer<QTimer> answer = answerPrinterForm("btnOK");
        report();
        withdrawPrinterAnswer(answer);
        ReportPreview *p = lastPreview();
        if (!p) return nullptr;
        EXPECT_EQ(p->windowTitle(), title);
        return p->document();
    }
    // The work table of the graph, key and amount.
    std::vector<std::string> graphTable() { return rows("SELECT ProductType, SumOfProceeds FROM rpt.StockSalesGraph ORDER BY rowid"); }
};

} // namespace

TEST_F(StockSalesReportsTest, PeriodBoxesTakeWholeNumbersOrAStar)
{
    struct Case {
        const char *from, *to;
        bool allowAll, valid;
        std::optional<long long> f, t;
    } cases[] = {
            {"1", "12", true, true, 1, 12},
            {" 3 ", "4", true, true, 3, 4},
            {"*", "5", true, true, std::nullopt, 5},
            {"-2", "*", true, true, -2, std::nullopt},
            {"abc", "12", true, false, {}, {}},
            {"1", "1.5", true, false, {}, {}},
            {"", "12", true, false, {}, {}},
            {"1", "12a", true, false, {}, {}},
            {"*", "12", false, false, {}, {}}, // the movement report needs numbers
            {"3", "5", false, true, 3, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " / " + c.to);
        const std::optional<PeriodRange> r = parsePeriodRange(QLatin1String(c.from), QLatin1String(c.to), c.allowAll);
        ASSERT_EQ(r.has_value(), c.valid);
        if (!r) continue;
        EXPECT_EQ(r->from.value, c.f);
        EXPECT_EQ(r->to.value, c.t);
    }
}

// The trails read the period boxes as record IDs, both bounds included, and
// list only the current company's rows.
TEST_F(StockSalesReportsTest, TrailsListTheRecordIdsOfTheRangeInclusive)
{
    struct Case {
        bool issues;
        const char *from, *to;
        std::vector<int> ids;
    } cases[] = {
            {true, "1", "12", {1, 2, 4, 5, 6, 8, 9, 10, 11, 12}},
            {true, "*", "5", {1, 2, 4, 5}},
            {true, "13", "*", {13, 14, 15, 16}},
            {true, "7", "7", {}},
            {false, "1", "12", {1, 2, 3, 5, 6, 7, 8}},
            {false, "2", "3", {2, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.issues ? "issues " : "receipts ") + c.from + ".." + c.to);
        const PeriodRange ids = range(c.from, c.to);
        const auto doc = c.issues ? run([&] { PrintStockIssueTrail(db, criteria(), ids); },
                                        QStringLiteral("Stock Issue Trail Report Preview"))
                                  : run([&] { PrintStockReceiptsTrail(db, criteria(), ids); },
                                        QStringLiteral("Stock Receipts Trail Report Preview"));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->rowCount(), int(c.ids.size()));
        // The same rows as the selection picks from the table.
        std::vector<std::string> expected;
        for (int id : c.ids) expected.push_back(std::to_string(id));
        const Criteria::Sql where = stockTrailSelection(QStringLiteral("00"), ids).toSql();
        EXPECT_EQ(rows(QStringLiteral("SELECT ID FROM %1 WHERE %2 ORDER BY ID")
                               .arg(c.issues ? QStringLiteral("Issues") : QStringLiteral("Receipts"), where.where),
                       where.values),
                  expected);
        const QStringList texts = allTexts(*doc);
        EXPECT_FALSE(texts.contains(QStringLiteral("999.00")));
    }
}

TEST_F(StockSalesReportsTest, TheIssuesReportSelectsByBranchGroupCodesAndPeriods)
{
    struct Case {
        const char *what;
        const char *branch, *group, *fromCode, *toCode, *from, *to;
        int rows;
    } cases[] = {
            {"every item, periods 1 to 12", "", "", "1", "ZZZZZZZZZZZZZZZ", "1", "12", 13},
            {"branch 001", "001", "", "1", "ZZZZZZZZZZZZZZZ", "1", "12", 2},
            {"product group PAINT", "", " PAINT ", "1", "ZZZZZZZZZZZZZZZ", "1", "12", 4},
            {"up to period 3, last year included", "", "", "1", "ZZZZZZZZZZZZZZZ", "*", "3", 5},
            {"codes B to C9", "", "", "B", "C9", "*", "*", 9},
            {"blank codes select only blank codes", "", "", "", "", "*", "*", 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        StockSalesCriteria c = criteria();
        c.branch = QLatin1String(k.branch);
        c.productGroup = QLatin1String(k.group);
        c.fromStock = QLatin1String(k.fromCode);
        c.toStock = QLatin1String(k.toCode);
        for (bool byStock : {true, false}) {
            c.byStockThenCustomer = byStock;
            const auto doc = run([&] { PrintStockIssuesReport(db, c, range(k.from, k.to)); },
                                 QStringLiteral("Stock Issues Report Preview"));
            ASSERT_NE(doc, nullptr);
            EXPECT_EQ(doc->rowCount(), k.rows);
            EXPECT_EQ(doc->layout().name + QStringLiteral(".rpt"), stockIssuesLayout(byStock));
        }
    }
}

// The sums per group: only issues to customers of the issue's company and
// branch count, another company's never; gross profit is proceeds less cost.
TEST_F(StockSalesReportsTest, TheGraphSumsSalesOrProfitPerGroup)
{
    using SG = StockSalesCriteria::StockGrouping;
    using CG = StockSalesCriteria::CustomerGrouping;
    struct Case {
        const char *what;
        bool byStock;
        SG stock;
        CG customer;
        bool profit;
        const char *from, *to;
        std::vector<std::string> table;
    } cases[] = {
            {"sales by product group", true, SG::ProductGroups, CG::Area, false, "*", "*",
             {"GLUE|80.0", "PAINT|950.0", "TOOLS|270.0"}},
            {"gross profit by product group", true, SG::ProductGroups, CG::Area, true, "*", "*",
             {"GLUE|-10.0", "PAINT|670.0", "TOOLS|85.0"}},
            {"sales by branch, periods 1 to 12", true, SG::Branches, CG::Area, false, "1", "12",
             {"000|420.0", "001|380.0"}},
            {"sales by customer area", false, SG::ProductGroups, CG::Area, false, "1", "12",
             {"NORTH|600.0", "SOUTH|200.0"}},
            {"sales by customer agent", false, SG::ProductGroups, CG::Agent, false, "1", "12",
             {"R1|600.0", "R2|200.0"}},
            {"sales by customer category", false, SG::ProductGroups, CG::Category, false, "1", "12",
             {"RETAIL|600.0", "TRADE|200.0"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        StockSalesCriteria c = criteria();
        c.byStockThenCustomer = k.byStock;
        c.stockGrouping = k.stock;
        c.customerGrouping = k.customer;
        c.grossProfit = k.profit;
        ScriptedMsg msg(gtestMsgFailure());
        const std::optional<GraphSpec> g = BuildStockSalesGraph(*db, c, range(k.from, k.to));
        ASSERT_TRUE(g.has_value());
        EXPECT_EQ(graphTable(), k.table);
        EXPECT_EQ(g->numPoints, int(k.table.size()));
        EXPECT_EQ(g->bottomTitle, k.profit ? QStringLiteral("Relative Product Type Gross Profit")
                                           : QStringLiteral("Relative Product Type Sales"));
        EXPECT_EQ(g->graphTitle, QStringLiteral("Acme Trading"));
    }
    ASSERT_TRUE(GraphCanvas::exists());
    GraphCanvas::instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(StockSalesReportsTest, TheGraphsFiltersNarrowTheIssues)
{
    struct Case {
        const char *what;
        std::function<void(StockSalesCriteria &)> set;
        std::vector<std::string> table;
    } cases[] = {
            {"customer C002 only (to-code as typed)", [](StockSalesCriteria &c) { c.fromCustomer = " C002"; c.toCustomer = "C002"; },
             {"PAINT|500.0", "TOOLS|200.0"}},
            {"stock range A1 to B1", [](StockSalesCriteria &c) { c.fromStock = "A1"; c.toStock = "B1"; },
             {"PAINT|900.0", "TOOLS|270.0"}},
            {"a stock range with one code is ignored", [](StockSalesCriteria &c) { c.fromStock = "A1"; c.toStock = " "; },
             {"GLUE|80.0", "PAINT|950.0", "TOOLS|270.0"}},
            {"area SOUTH", [](StockSalesCriteria &c) { c.area = "SOUTH"; }, {"PAINT|500.0", "TOOLS|200.0"}},
            {"agent R1, branch 000", [](StockSalesCriteria &c) { c.rep = "R1"; c.branch = "000"; },
             {"PAINT|150.0", "TOOLS|70.0"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        StockSalesCriteria c = criteria();
        k.set(c);
        ScriptedMsg msg(gtestMsgFailure());
        ASSERT_TRUE(BuildStockSalesGraph(*db, c, range("*", "*")).has_value());
        EXPECT_EQ(graphTable(), k.table);
    }
    GraphCanvas::instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Codes are compared regardless of letter case throughout the file: a group
// key typed in other letters on another record is the same group, and the
// groups come in alphabetical order whatever their letters.
TEST_F(StockSalesReportsTest, GroupKeysInOtherLettersAreOneGroupInAlphabeticalOrder)
{
    db->execute("UPDATE StockMast SET ProductType = 'paint' WHERE CompanyCode = '00' AND BranchCode = '000' "
                "AND Code = 'C1'");
    db->execute("UPDATE StockMast SET ProductType = 'glue' WHERE CompanyCode = '00' AND Code = 'D1'");
    db->execute("UPDATE Debtors SET Area = 'north' WHERE CompanyCode = '00' AND BranchCode = '001'");
    struct Case {
        const char *what;
        bool byStock;
        std::vector<std::string> table; // keys upper-cased
    } cases[] = {
            {"product groups", true, {"GLUE|80.0", "PAINT|950.0", "TOOLS|270.0"}},
            {"customer areas", false, {"NORTH|600.0", "SOUTH|700.0"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        StockSalesCriteria c = criteria();
        c.byStockThenCustomer = k.byStock;
        c.customerGrouping = StockSalesCriteria::CustomerGrouping::Area;
        ScriptedMsg msg(gtestMsgFailure());
        const std::optional<GraphSpec> g = BuildStockSalesGraph(*db, c, range("*", "*"));
        ASSERT_TRUE(g.has_value());
        std::vector<std::string> table;
        for (const std::string &row : graphTable()) table.push_back(QString::fromStdString(row).toUpper().toStdString());
        EXPECT_EQ(table, k.table);
        EXPECT_EQ(g->numPoints, int(k.table.size()));
    }
    GraphCanvas::instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A sales graph drawn while the graph window holds another graph keeps the
// settings it does not set itself (styles, grid, tick marks), but not the other
// graph's vertical-axis title; once the window is closed, it starts afresh.
TEST_F(StockSalesReportsTest, ASalesGraphKeepsThePreviousGraphsStylesButNotItsAxisTitle)
{
    GraphSpec stockBars;
    stockBars.graphType = GraphSpec::Bar3D;
    stockBars.graphStyle = 6;
    stockBars.printStyle = 3;
    stockBars.gridStyle = 3;
    stockBars.tickMarks = 1;
    stockBars.leftTitle = QStringLiteral("Stock Holding At Cost");
    stockBars.point(2, 3).value = 7;
    GraphCanvas::instance()->setGraph(stockBars);

    StockSalesCriteria c = criteria();
    c.graphKind = StockSalesCriteria::GraphKind::Bar2D;
    {
        ScriptedMsg msg(gtestMsgFailure());
        ASSERT_TRUE(BuildStockSalesGraph(*db, c, range("*", "*")).has_value());
    }
    const GraphSpec &g = GraphCanvas::instance()->graph();
    EXPECT_EQ(g.graphType, int(GraphSpec::Bar2D));
    EXPECT_EQ(g.graphStyle, 6);
    EXPECT_EQ(g.printStyle, 3);
    EXPECT_EQ(g.gridStyle, 3);
    EXPECT_EQ(g.tickMarks, 1);
    EXPECT_EQ(g.leftTitle, QString());
    EXPECT_EQ(g.numSets, 1);
    EXPECT_EQ(g.pointAt(2, 3), nullptr); // the earlier graph's points are cleared

    GraphCanvas::instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(GraphCanvas::exists());
    {
        ScriptedMsg msg(gtestMsgFailure());
        ASSERT_TRUE(BuildStockSalesGraph(*db, c, range("*", "*")).has_value());
    }
    EXPECT_EQ(GraphCanvas::instance()->graph().gridStyle, 0);
    EXPECT_EQ(GraphCanvas::instance()->graph().printStyle, 1);
    GraphCanvas::instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(StockSalesReportsTest, SmallGroupsFoldIntoOtherAndTheLegendShowsAmountAndShare)
{
    StockSalesCriteria c = criteria();
    auto legend = [](const char *label, double amount, int percent) {
        return QString::fromLatin1(label) + QStringLiteral("    ") +
               vb::Format(Variant(::Currency::fromDouble(amount)), QStringLiteral("Currency")) + QStringLiteral("    ") +
               QString::number(percent) + QStringLiteral("%");
    };
    // 6.15 % of 1300 folds at 10: Other comes last, in the work table too.
    c.removeLessThan = QStringLiteral("10");
    {
        ScriptedMsg msg(gtestMsgFailure());
        const std::optional<GraphSpec> g = BuildStockSalesGraph(*db, c, range("*", "*"));
        ASSERT_TRUE(g.has_value());
        EXPECT_EQ(graphTable(), (std::vector<std::string>{"PAINT|950.0", "TOOLS|270.0", "Other|80.0"}));
        ASSERT_EQ(g->numPoints, 3);
        EXPECT_EQ(g->pointAt(1, 1)->legend, legend("PAINT", 950, 73));
        EXPECT_EQ(g->pointAt(1, 2)->legend, legend("TOOLS", 270, 20));
        EXPECT_EQ(g->pointAt(1, 3)->legend, legend("Other", 80, 6));
        EXPECT_EQ(g->pointAt(1, 3)->label, QStringLiteral("Other"));
        EXPECT_EQ(g->graphType, int(GraphSpec::Pie3D));
    }
    // A threshold above every share: the single point "Other", for the sales and
    // for a gross profit that is a loss (shown against a total of 1), not a
    // graph without a point.
    c.removeLessThan = QStringLiteral("100");
    c.graphKind = StockSalesCriteria::GraphKind::Bar3D;
    for (const bool loss : {false, true}) {
        SCOPED_TRACE(loss ? "gross profit at a loss" : "sales");
        if (loss) db->execute("UPDATE Issues SET Cost = Proceeds * 2 WHERE CompanyCode = '00'");
        c.grossProfit = loss;
        ScriptedMsg msg(gtestMsgFailure());
        const std::optional<GraphSpec> g = BuildStockSalesGraph(*db, c, range("*", "*"));
        ASSERT_TRUE(g.has_value());
        EXPECT_EQ(graphTable(), (std::vector<std::string>{loss ? "Other|-1300.0" : "Other|1300.0"}));
        ASSERT_EQ(g->numPoints, 1);
        EXPECT_EQ(g->pointAt(1, 1)->legend, loss ? legend("Other", -1300, -130000) : legend("Other", 1300, 100));
        EXPECT_EQ(g->graphType, int(GraphSpec::Bar3D));
    }
    // A total below 1 counts as 1.
    const FoldedGraph low = foldSmallGroups({{"A", ::Currency::fromDouble(-5)}, {"B", ::Currency::fromDouble(3)}}, 0);
    EXPECT_EQ(low.total, 1);
    const GraphSpec lowSpec = stockSalesGraphSpec(low, c);
    EXPECT_EQ(lowSpec.pointAt(1, 1)->legend, legend("A", -5, -500));
    EXPECT_EQ(lowSpec.pointAt(1, 2)->legend, legend("B", 3, 300));
    // Groups folded into "Other" stay in the graph as "Other", whatever the sign of their sum.
    struct FoldCase {
        const char *what;
        std::vector<std::pair<const char *, double>> groups;
        double x;
        std::vector<std::pair<const char *, double>> shown;
    } folds[] = {
            {"a loss folds into a negative Other", {{"A", -5}, {"B", 30}}, 50, {{"B", 30}, {"Other", -5}}},
            {"a loss and a gain that cancel", {{"A", -5}, {"B", 5}, {"C", 100}}, 10, {{"C", 100}, {"Other", 0}}},
            {"nothing folded, no Other", {{"A", 40}, {"B", 60}}, 10, {{"A", 40}, {"B", 60}}},
    };
    for (const FoldCase &f : folds) {
        SCOPED_TRACE(f.what);
        std::vector<GraphRow> groups;
        for (const auto &[key, value] : f.groups) groups.push_back({QLatin1String(key), ::Currency::fromDouble(value)});
        const FoldedGraph folded = foldSmallGroups(groups, f.x);
        ASSERT_EQ(folded.rows.size(), f.shown.size());
        for (size_t i = 0; i < f.shown.size(); ++i) {
            EXPECT_EQ(folded.rows[i].key, QLatin1String(f.shown[i].first));
            EXPECT_EQ(folded.rows[i].value, ::Currency::fromDouble(f.shown[i].second));
        }
    }
    // Colours: up to 15 points 1..15; from 16 points the remainder by 15.
    for (int n : {15, 16}) {
        std::vector<GraphRow> many;
        for (int i = 0; i < n; ++i) many.push_back({QStringLiteral("G%1").arg(i), ::Currency::fromDouble(10)});
        const GraphSpec s = stockSalesGraphSpec(foldSmallGroups(many, 0), c);
        EXPECT_EQ(s.pointAt(1, 15)->colour, n < 16 ? 15 : 0) << n;
        EXPECT_EQ(s.pointAt(1, 1)->colour, 1) << n;
    }
    GraphCanvas::instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A group whose key is blank on its records (customers without an area) folds
// like any other: the work table keeps only what the graph shows.
TEST_F(StockSalesReportsTest, AGroupWithoutAKeyFoldsOutOfTheWorkTableToo)
{
    db->execute("UPDATE Debtors SET Area = NULL WHERE CompanyCode = '00' AND Code = 'C002'");
    StockSalesCriteria c = criteria();
    c.byStockThenCustomer = false;
    c.customerGrouping = StockSalesCriteria::CustomerGrouping::Area;
    c.removeLessThan = QStringLiteral("100");
    {
        ScriptedMsg msg(gtestMsgFailure());
        const std::optional<GraphSpec> g = BuildStockSalesGraph(*db, c, range("*", "*"));
        ASSERT_TRUE(g.has_value());
        ASSERT_EQ(g->numPoints, 1);
        EXPECT_EQ(g->pointAt(1, 1)->label, QStringLiteral("Other"));
        EXPECT_EQ(graphTable(), (std::vector<std::string>{"Other|1300.0"}));
    }
    // Below the threshold it stays, a point with a blank label.
    c.removeLessThan = QStringLiteral("50");
    {
        ScriptedMsg msg(gtestMsgFailure());
        const std::optional<GraphSpec> g = BuildStockSalesGraph(*db, c, range("*", "*"));
        ASSERT_TRUE(g.has_value());
        ASSERT_EQ(g->numPoints, 2);
        EXPECT_EQ(g->pointAt(1, 1)->label, QString());
        EXPECT_EQ(graphTable(), (std::vector<std::string>{"<null>|700.0", "Other|600.0"}));
    }
    GraphCanvas::instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A share is taken of the amounts as they stand: 0.29 of 1.00 is 29 %, in the
// legend and against the "Other" threshold alike (worked out in floating point,
// 100 x 0.29 is 28.999... and the legend said 28 %, the group fell under 29 %).
TEST_F(StockSalesReportsTest, SharesAreWorkedOutExactlyOnTheAmounts)
{
    const StockSalesCriteria c = criteria();
    struct Point {
        const char *key;
        double amount;
        int percent;
    };
    struct Case {
        const char *what;
        std::vector<std::pair<const char *, double>> rows;
        double x;
        std::vector<Point> shown;
    } cases[] = {
            {"a total of 1.00", {{"A", 0.29}, {"B", 0.71}}, 0, {{"A", 0.29, 29}, {"B", 0.71, 71}}},
            {"a total of 2.00", {{"A", 0.58}, {"B", 1.42}}, 0, {{"A", 0.58, 29}, {"B", 1.42, 71}}},
            {"a total below 1 counts as 1", {{"A", -0.29}, {"B", 0.58}}, 0, {{"A", -0.29, -29}, {"B", 0.58, 58}}},
            {"29 % is not below 29", {{"A", 0.29}, {"B", 0.71}}, 29, {{"A", 0.29, 29}, {"B", 0.71, 71}}},
            {"28.99 % is below 29", {{"A", 0.2899}, {"B", 0.7101}}, 29, {{"B", 0.7101, 71}, {"Other", 0.2899, 28}}},
            {"a threshold with a fraction", {{"A", 0.29}, {"B", 0.71}}, 29.5, {{"B", 0.71, 71}, {"Other", 0.29, 29}}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<GraphRow> rows;
        for (const auto &[key, amount] : k.rows) rows.push_back({QLatin1String(key), ::Currency::fromDouble(amount)});
        const GraphSpec g = stockSalesGraphSpec(foldSmallGroups(rows, k.x), c);
        ASSERT_EQ(g.numPoints, int(k.shown.size()));
        for (int i = 1; i <= g.numPoints; ++i) {
            const Point &p = k.shown[size_t(i - 1)];
            EXPECT_EQ(g.pointAt(1, i)->legend,
                      QLatin1String(p.key) + QStringLiteral("    ") +
                              vb::Format(Variant(::Currency::fromDouble(p.amount)), QStringLiteral("Currency")) +
                              QStringLiteral("    ") + QString::number(p.percent) + QStringLiteral("%"))
                    << i;
        }
    }
}

TEST_F(StockSalesReportsTest, GraphsWithoutDataOrGroupingShowTheirMessages)
{
    StockSalesCriteria c = criteria();
    // One group only: nothing to graph, the window is not touched.
    c.stockGrouping = StockSalesCriteria::StockGrouping::Branches;
    c.branch = QStringLiteral("001");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("No Data To Graph"), vbOK,
                               QStringLiteral("There is no data to display in the graph"), MsgIcon::Information,
                               std::nullopt});
        EXPECT_FALSE(BuildStockSalesGraph(*db, c, range("*", "*")).has_value());
        EXPECT_TRUE(msg.done());
    }
    EXPECT_FALSE(GraphCanvas::exists());
    // Customer grouping asked for without one chosen.
    c = criteria();
    c.byStockThenCustomer = false;
    c.customerGrouping = StockSalesCriteria::CustomerGrouping::None;
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Invalid Options Specified"), vbOK,
                               QStringLiteral("You must specify what customer grouping to use!"), MsgIcon::Information,
                               std::nullopt});
        EXPECT_FALSE(BuildStockSalesGraph(*db, c, range("*", "*")).has_value());
        EXPECT_TRUE(msg.done());
    }
    // No grouping at all: nothing, no message.
    c.stockGrouping = StockSalesCriteria::StockGrouping::None;
    {
        ScriptedMsg msg(gtestMsgFailure());
        EXPECT_FALSE(BuildStockSalesGraph(*db, c, range("*", "*")).has_value());
    }
    EXPECT_FALSE(GraphCanvas::exists());
}

// The graph's own failures: a work table that cannot be cleared is reported
// by the clearing alone, and a statement that fails goes to the error handler
// under the graph's location. Either way no "No Data To Graph" box follows
// and the graph window is never opened.
TEST_F(StockSalesReportsTest, AGraphThatCannotBeBuiltShowsOnlyItsFailure)
{
    struct Titles : MessageSink {
        QStringList titles;
        int show(const MsgRequest &box) override
        {
            titles << box.title;
            return vbCancel; // neither retry nor end the program
        }
        std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    };
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    const StockSalesCriteria c = criteria();
    {
        // Still being read: the old table cannot be dropped.
        db->execute("CREATE TABLE rpt.StockSalesGraph (x)");
        db->execute("INSERT INTO rpt.StockSalesGraph VALUES (1)");
        std::optional<Statement> reading(std::in_place, *db, QStringLiteral("SELECT x FROM rpt.StockSalesGraph"));
        ASSERT_TRUE(reading->step());
        Titles sink;
        MessageSink *before = setMessageSink(&sink);
        EXPECT_FALSE(BuildStockSalesGraph(*db, c, range("*", "*")).has_value());
        setMessageSink(before);
        reading.reset();
        EXPECT_EQ(sink.titles, QStringList{QStringLiteral("Data Contention")});
        EXPECT_FALSE(GraphCanvas::exists());
    }
    {
        // The issues file gone: the statement fails.
        db->execute("ALTER TABLE Issues RENAME TO IssuesGone");
        Titles sink;
        MessageSink *before = setMessageSink(&sink);
        EXPECT_FALSE(BuildStockSalesGraph(*db, c, range("*", "*")).has_value());
        setMessageSink(before);
        db->execute("ALTER TABLE IssuesGone RENAME TO Issues");
        EXPECT_EQ(sink.titles.size(), 1) << sink.titles.join(u',').toStdString();
        EXPECT_FALSE(sink.titles.contains(QStringLiteral("No Data To Graph")));
        EXPECT_FALSE(GraphCanvas::exists());
    }
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("Called From - Stock Sales Graph")));
}

TEST_F(StockSalesReportsTest, TheMovementReportChoosesItsItemsPerRun)
{
    struct Case {
        const char *what;
        const char *branch, *group, *fromCode, *toCode;
        int items;
    } cases[] = {
            {"every item of the company", "", "", "", "", 5},
            {"branch 000, codes A to B9", "000", "", "A", "B9", 2},
            {"product group PAINT", "", "PAINT", "", "", 3},
            {"a to-code without a from-code is ignored", "", "", "", "A1", 5},
            {"a from-code with a blank to-code selects nothing", "", "", "A", "", 0},
    };
    db->execute("UPDATE Issues SET Period = 3 WHERE ID IN (1, 6)");
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        StockSalesCriteria c = criteria();
        c.branch = QLatin1String(k.branch);
        c.productGroup = QLatin1String(k.group);
        c.fromStock = QLatin1String(k.fromCode);
        c.toStock = QLatin1String(k.toCode);
        c.showCosts = true;
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Update Long Descriptions"), vbNo);
        const auto doc = run([&] { PrintStockMovementReport(db, c, range("3", "5")); },
                             QStringLiteral("Stock Movement Report Preview"));
        EXPECT_TRUE(msg.done());
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->rowCount(), k.items);
    }
    // The movements of the periods, the from-period's end date, and the costs only with ShowCosts.
    // An item's totals keep what came in apart from what went out: the cost of
    // the goods received is never added to the cost of the goods issued.
    db->execute("UPDATE Receipts SET TotalSell = 16 WHERE ID IN (3, 5)");
    StockSalesCriteria c = criteria();
    c.branch = QStringLiteral("000");
    c.fromStock = QStringLiteral("A1");
    c.toStock = QStringLiteral("A1");
    // The heading's period is the from-period box's text as typed ("03"), four
    // blanks and that period's end date.
    c.fromPeriod = QStringLiteral("03");
    c.toPeriod = QStringLiteral("5");
    for (bool costs : {true, false}) {
        c.showCosts = costs;
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Update Long Descriptions"), vbNo);
        const auto doc = run([&] { PrintStockMovementReport(db, c, range("03", "5")); },
                             QStringLiteral("Stock Movement Report Preview"));
        ASSERT_NE(doc, nullptr);
        const QStringList texts = allTexts(*doc);
        EXPECT_TRUE(texts.contains(QStringLiteral("03    ") +
                                   vb::Format(Variant(vb::Date(2024, 5, 31)), QStringLiteral("Short Date"))));
        // Issues 1 and 6 (period 3), receipts 3 and 5 (4 is another company's).
        for (const char *ref : {"INV1", "INV6", "GRN3", "GRN5"}) EXPECT_TRUE(texts.contains(QLatin1String(ref))) << ref;
        for (const char *ref : {"GRN4", "GRN2", "GRN6", "INV16"}) EXPECT_FALSE(texts.contains(QLatin1String(ref))) << ref;
        EXPECT_EQ(texts.contains(QStringLiteral("Cost Value")), costs);
        // Receipts 3 and 5: 2 each at a cost of 10 and a selling value of 16;
        // issues 1 and 6: 1 each at a cost of 60 and 30, sold for 100 and 40.
        EXPECT_FALSE(texts.contains(QStringLiteral("110.00")));
        EXPECT_FALSE(texts.contains(QStringLiteral("172.00")));
        const QStringList received = costs ? QStringList{"4.00", "20.00", "32.00"} : QStringList{"4.00"};
        const QStringList issued = costs ? QStringList{"2.00", "90.00", "140.00"} : QStringList{"2.00"};
        const qsizetype in = texts.indexOf(QStringLiteral("Total received"));
        const qsizetype out = texts.indexOf(QStringLiteral("Total issued"));
        ASSERT_GE(in, 0);
        ASSERT_GE(out, 0);
        EXPECT_EQ(texts.mid(in + 1, received.size()), received);
        EXPECT_EQ(texts.mid(out + 1, issued.size()), issued);
    }
}

TEST_F(StockSalesReportsTest, TheMovementReportCanUpdateTheDescriptionsFirst)
{
    StockSalesCriteria c = criteria();
    c.fromStock = QStringLiteral("A1");
    c.toStock = QStringLiteral("A1");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Update Long Descriptions"), vbYes);
    db->execute("UPDATE Issues SET IssueType = 'IssueToDebtor' WHERE ID = 1");
    const auto doc = run([&] { PrintStockMovementReport(db, c, range("1", "1")); },
                         QStringLiteral("Stock Movement Report Preview"));
    EXPECT_TRUE(msg.done());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(one("SELECT [Desc] FROM Issues WHERE ID = 1"), "Carter Hardware");
    EXPECT_TRUE(allTexts(*doc).contains(QStringLiteral("Carter Hardware")));
}

// A description update that fails shows its own message, then asks whether to
// go on: No prints nothing, Yes prints with the descriptions as they were.
TEST_F(StockSalesReportsTest, AFailedDescriptionUpdateAsksWhetherToContinue)
{
    StockSalesCriteria c = criteria();
    c.fromStock = QStringLiteral("A1");
    c.toStock = QStringLiteral("A1");
    db->execute("UPDATE Issues SET IssueType = 'IssueToDebtor' WHERE ID = 1");
    db->execute("CREATE TRIGGER HeldDesc BEFORE UPDATE OF [Desc] ON Issues BEGIN SELECT RAISE(ABORT, 'row held by "
                "another user'); END");
    for (const int answer : {vbNo, vbYes}) {
        SCOPED_TRACE(answer);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Update Long Descriptions"), vbYes);
        msg.expect(ExpectedBox{QStringLiteral("Update NOT COMPLETED"), vbOK, {}, MsgIcon::Exclamation, MsgButtons::OK});
        msg.expect(ExpectedBox{QStringLiteral("Continue"), answer, QStringLiteral("Continue with reports run?"),
                               MsgIcon::Question, MsgButtons::YesNo});
        const auto doc = run([&] { PrintStockMovementReport(db, c, range("1", "1")); },
                             QStringLiteral("Stock Movement Report Preview"));
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(doc != nullptr, answer == vbYes);
        EXPECT_EQ(one("SELECT coalesce([Desc], '') FROM Issues WHERE ID = 1"), "");
    }
    // The run that ended at "Continue" left nothing to answer the next
    // printer choice: the clerk's cancel there is the one that counts.
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Update Long Descriptions"), vbNo);
    msg.expect(ExpectedBox{QStringLiteral("Printer Selection Error"), vbOK, {}, MsgIcon::Exclamation, MsgButtons::OK});
    closePreviews();
    const QPointer<QTimer> cancel = answerPrinterForm("btnCancel");
    PrintStockMovementReport(db, c, range("1", "1"));
    withdrawPrinterAnswer(cancel);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(lastPreview(), nullptr);
}

// The movement report is prepared and run under the hourglass (its period's
// end date read, its items read), and the pointer is back to normal afterwards.
TEST_F(StockSalesReportsTest, TheMovementReportRunsUnderTheHourglass)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Update Long Descriptions"), vbNo);
    {
        HourglassProbe probe(db->handle(), {"FinancialCalendar", "StockMast"});
        const auto doc = run([&] { PrintStockMovementReport(db, criteria(), range("3", "5")); },
                             QStringLiteral("Stock Movement Report Preview"));
        ASSERT_NE(doc, nullptr);
        EXPECT_GT(probe.underHourglass, 1);
        EXPECT_EQ(probe.withoutHourglass, 0);
    }
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(HourglassProbe::hourglassShown());
}

namespace {

class StockTakeReportsTest : public StockSalesTest {
protected:
    void SetUp() override
    {
        StockSalesTest::SetUp();
        struct Row {
            const char *id, *company, *branch, *code, *group, *bin;
            double qty;
        } takes[] = {{"ST1", "00", "000", "A1", "PAINT", "R3", 5},  {"ST1", "00", "000", "B1", "TOOLS", "R2", 0},
                     {"ST1", "00", "000", "C1", "PAINT", "R1", -2}, {"ST1", "00", "001", "A1", "PAINT", "R9", 3},
                     {"ST1", "00", "001", "D1", "GLUE", "R0", 0},   {"ST2", "00", "000", "A1", "PAINT", "R3", 7},
                     {"ST1", "01", "000", "A1", "PAINT", "R3", 9}};
        for (const Row &r : takes)
            db->execute(QStringLiteral("INSERT INTO StockTake (StockTakeID, CompanyCode, BranchCode, Code, Name, "
                                       "ProductType, BinLocation, QtyInStock, StockTakeDate) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '2024-05-31')"),
                        {Variant(r.id), Variant(r.company), Variant(r.branch), Variant(r.code),
                         Variant(QStringLiteral("Item %1").arg(QLatin1String(r.code))), Variant(r.group),
                         Variant(r.bin), Variant(r.qty)});
    }
    // The preview of the report run, captioned with the report's own title.
    template <class F> std::shared_ptr<ReportDocument> run(F report, const QString &title)
    {
        closePreviews();
        const QPointer<QTimer> answer = answerPrinterForm("btnOK");
        report();
        withdrawPrinterAnswer(answer);
        ReportPreview *p = lastPreview();
        if (!p) return nullptr;
        EXPECT_EQ(p->windowTitle(), title);
        return p->document();
    }
};

} // namespace

TEST_F(StockTakeReportsTest, TheSheetsSelectByBranchTypeZerosAndTake)
{
    struct Case {
        const char *what;
        StockTakeReportCriteria c;
        bool excludeZero;
        int rows;
    } cases[] = {
            {"branch *, type *, zeros kept: the whole take", {"00", "*", "*", "ST1"}, false, 5},
            {"branch 001, zeros left out", {"00", "001", "*", "ST1"}, true, 1},
            {"branch 000, zeros left out (negative too)", {"00", "000", "*", " ST1 "}, true, 1},
            {"type PAINT", {"00", "*", "PAINT", "ST1"}, false, 3},
            {"every take of the company, as the window shows them", {"00", "*", "*", "*"}, false, 6},
            {"an empty branch box selects no row", {"00", "", "*", "ST1"}, false, 0},
            {"an empty stock take ID selects no row", {"00", "*", "*", ""}, false, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Print By Bin Location"), vbNo)
                .expect(QStringLiteral("Exclude Zero Quantities"), k.excludeZero ? vbYes : vbNo);
        const auto doc = run([&] { PrintStockTakeSheets(db, k.c); }, QStringLiteral("Stock Take Count Sheets Preview"));
        EXPECT_TRUE(msg.done());
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->rowCount(), k.rows);
        EXPECT_EQ(doc->layout().name.toLower(), QStringLiteral("sttakcnt"));
        // The reconciliation applies the same conditions, zeros always kept.
        if (!k.excludeZero) {
            const auto rec = run([&] { PrintStockTakeReconciliation(db, k.c); },
                                 QStringLiteral("Stock Take Reconciliation Preview"));
            ASSERT_NE(rec, nullptr);
            EXPECT_EQ(rec->rowCount(), k.rows);
        }
    }
}

TEST_F(StockTakeReportsTest, YesToTheBinQuestionPrintsInBinOrder)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Print By Bin Location"), vbYes,
                           QStringLiteral("Would you like to print the report in Bin Location order?"),
                           MsgIcon::Question, MsgButtons::YesNo})
            .expect(ExpectedBox{QStringLiteral("Exclude Zero Quantities"), vbNo,
                                QStringLiteral("Would you like to exclude 0 quantites (and negative quantities) from "
                                               "the report?"),
                                MsgIcon::Question, MsgButtons::YesNo});
    const auto doc = run(
            [&] {
                PrintStockTakeSheets(db, {"00", "000", "*", "ST1"});
            },
            QStringLiteral("Stock Take Count Sheets Preview"));
    EXPECT_TRUE(msg.done());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->layout().name.toLower(), QStringLiteral("sttakcntbybin"));
    const QStringList texts = allTexts(*doc);
    // Bins R1, R2, R3 hold C1, B1, A1.
    const qsizetype c1 = texts.indexOf(QStringLiteral("C1")), b1 = texts.indexOf(QStringLiteral("B1")),
                    a1 = texts.indexOf(QStringLiteral("A1"));
    ASSERT_GE(c1, 0);
    EXPECT_LT(c1, b1);
    EXPECT_LT(b1, a1);
}

TEST_F(StockTakeReportsTest, TheReconciliationShowsTheDifferenceOfCountedItems)
{
    db->execute("UPDATE StockTake SET StockCount = 4 WHERE StockTakeID = 'ST1' AND Code = 'A1' AND BranchCode = '000'");
    const auto doc = run(
            [&] {
                PrintStockTakeReconciliation(db, {"00", "000", "*", "ST1"});
            },
            QStringLiteral("Stock Take Reconciliation Preview"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->layout().name.toLower(), QStringLiteral("sttakrec"));
    const QStringList texts = allTexts(*doc);
    EXPECT_TRUE(texts.contains(QStringLiteral("-1.00")));
    EXPECT_EQ(texts.count(QStringLiteral("Not counted")), 2);
}

// The stock take window's two buttons print the take it shows.
TEST_F(StockTakeReportsTest, TheStockTakeWindowsButtonsPrintTheTakeShown)
{
    StockTakeCapture *f = StockTakeCapture::retrieve(db, {"ST1", "001", ""});
    auto *sheets = f->findChild<QToolButton *>(QStringLiteral("PrintStockTakeButton"));
    auto *recon = f->findChild<QToolButton *>(QStringLiteral("PrintReconButton"));
    ASSERT_TRUE(sheets->isEnabled());
    ASSERT_TRUE(recon->isEnabled());
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Print By Bin Location"), vbNo).expect(QStringLiteral("Exclude Zero Quantities"), vbNo);
        const auto doc = run([&] { sheets->click(); }, QStringLiteral("Stock Take Count Sheets Preview"));
        EXPECT_TRUE(msg.done());
        ASSERT_NE(doc, nullptr);
        // Branch 001 of take ST1, every product type.
        EXPECT_EQ(doc->rowCount(), 2);
    }
    const auto doc = run([&] { recon->click(); }, QStringLiteral("Stock Take Reconciliation Preview"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->layout().name.toLower(), QStringLiteral("sttakrec"));
    EXPECT_EQ(doc->rowCount(), 2);
}

// A branch typed short at the retrieval ("1") shows the take of branch 001 in
// the window: both reports print those rows, as the window shows them.
TEST_F(StockTakeReportsTest, ABranchTypedShortPrintsTheRowsTheWindowShows)
{
    StockTakeCapture *f = StockTakeCapture::retrieve(db, {"ST1", "1", ""});
    ASSERT_EQ(f->findChild<QTableWidget *>(QStringLiteral("TDBGridS1"))->rowCount(), 2);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Print By Bin Location"), vbNo).expect(QStringLiteral("Exclude Zero Quantities"), vbNo);
        const auto doc =
                run([&] { f->PrintStockTakeButton_Click(); }, QStringLiteral("Stock Take Count Sheets Preview"));
        EXPECT_TRUE(msg.done());
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->rowCount(), 2);
    }
    const auto doc = run([&] { f->PrintReconButton_Click(); }, QStringLiteral("Stock Take Reconciliation Preview"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->rowCount(), 2);
}

// A cancelled printer choice ends either report with the printer warning:
// nothing is previewed.
TEST_F(StockTakeReportsTest, ACancelledPrinterChoiceShowsNothing)
{
    const auto cancelled = [&](const std::function<void()> &report, bool asks) {
        ScriptedMsg msg(gtestMsgFailure());
        if (asks)
            msg.expect(QStringLiteral("Print By Bin Location"), vbNo)
                    .expect(QStringLiteral("Exclude Zero Quantities"), vbNo);
        msg.expect(ExpectedBox{QStringLiteral("Printer Selection Error"), vbOK,
                               QStringLiteral("Unable to select the specified printer!\n\nChoose a valid printer in "
                                              "the printer settings."),
                               MsgIcon::Exclamation, std::nullopt});
        closePreviews();
        answerPrinterForm("btnCancel");
        report();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(lastPreview(), nullptr);
    };
    cancelled([&] { PrintStockTakeSheets(db, {"00", "*", "*", "ST1"}); }, true);
    cancelled([&] { PrintStockTakeReconciliation(db, {"00", "*", "*", "ST1"}); }, false);
}

// A report whose layout is missing fails with "Report File Not Found", logged
// under the report's own location; nothing is previewed and the program goes on.
TEST_F(StockSalesReportsTest, FailuresAreHandledUnderEachReportsLocation)
{
    QDir(tempDir()).mkpath(QStringLiteral("Empty"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    struct Case {
        const char *location;
        std::function<void()> report;
        std::vector<const char *> questions;
    } cases[] = {
            {"Stock Issues Report", [&] { PrintStockIssuesReport(db, criteria(), range("1", "12")); }, {}},
            {"Stock Issue Trail", [&] { PrintStockIssueTrail(db, criteria(), range("1", "12")); }, {}},
            {"Stock Receipts Trail", [&] { PrintStockReceiptsTrail(db, criteria(), range("1", "12")); }, {}},
            {"Stock Movement Reports", [&] { PrintStockMovementReport(db, criteria(), range("1", "12")); },
             {"Update Long Descriptions"}},
            {"Stock Take Reports", [&] { PrintStockTakeSheets(db, {"00", "*", "*", "1"}); },
             {"Print By Bin Location", "Exclude Zero Quantities"}},
            {"Stock Take Reports", [&] { PrintStockTakeReconciliation(db, {"00", "*", "*", "1"}); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location);
        ScriptedMsg msg(gtestMsgFailure());
        for (const char *q : c.questions) msg.expect(QLatin1String(q), vbNo);
        msg.expect(QStringLiteral("Report File Not Found"), vbOK);
        closePreviews();
        c.report();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(lastPreview(), nullptr);
    }
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    for (const Case &c : cases)
        EXPECT_TRUE(text.contains(QStringLiteral("Called From - ") + QLatin1String(c.location))) << c.location;
}
