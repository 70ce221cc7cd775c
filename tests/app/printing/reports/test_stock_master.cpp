// The stock master file reports: the layout and work-table shape the window's
// options choose, the rows staged in rpt.StockMast for the current company
// only, the printed summaries, lists and reorder report, and the stock value
// graph (pie with its "Others" slice, branches by product group).
#include "stock_report_fixture.h"

#include "errors/error_log.h"
#include "errors/program_end.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/format.h"
#include "value/locale.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace {

class StockMasterTest : public StockReportTest {
protected:
    void SetUp() override
    {
        StockReportTest::SetUp();
        // Company 00: two branches, two product groups; company 01 an item no report may show.
        addItems({{"00", "000", "A100", "PAINT", 3, 12.3456, 20.00, 5},
                  {"00", "000", "A200", "TOOLS", 0, 5, 9.99, 2},
                  {"00", "000", "B300", "PAINT", 10, 1.10, 2.50, 4},
                  {"00", "001", "A100", "PAINT", 2, 12.5, 20.00, 1},
                  {"00", "001", "C400", "TOOLS", 7.5, 3.333, 6.20, 10},
                  {"01", "000", "A100", "PAINT", 1000, 99, 150, 0}});
    }
    Rows staged(const StockReportCriteria &c, bool graph = false)
    {
        stageStockMast(*db, c, planStockMasterReport(c), graph);
        return rows(QStringLiteral("SELECT BranchCode || Code FROM rpt.StockMast ORDER BY BranchCode, Code"));
    }
};

TEST_F(StockMasterTest, TheOptionsChooseTheLayoutAndTheShape)
{
    using S = StockMastShape;
    struct Case {
        const char *report;
        bool byBranch, byGroup, serials, byBranchOrder, costs;
        const char *layout;
        S shape;
        bool summary;
    } cases[] = {
            {"Master File List", true, false, true, true, true, "StMaSuBr", S::BranchSummary, true},
            {"Master File List", true, true, false, true, false, "StMaSuBP", S::BranchGroupSummary, true},
            {"Master File Graph", false, true, false, true, false, "StMaSuPr", S::GroupSummary, true},
            {"Master File List", false, false, true, true, true, "StMaBrCS", S::ItemListWithSerials, false},
            {"Master File List", false, false, false, true, false, "StMaBrCdNoCosts", S::ItemList, false},
            {"Master File List", false, false, true, false, false, "StMaCdBSNoCosts", S::ItemListWithSerials, false},
            {"Master File List", false, false, false, false, true, "StMaCdBr", S::ItemList, false},
            // The reorder report lists items whatever the summary and serial boxes say.
            {"Reorder Report", true, true, true, true, true, "StMaBCRO", S::ItemList, false},
            {"Reorder Report", false, false, true, false, false, "StMaCBRONoCosts", S::ItemList, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.layout);
        StockReportCriteria c = criteria();
        c.reportSelection = QString::fromLatin1(k.report);
        c.groupStockAcrossBranches = k.byBranch;
        c.productGroupSummary = k.byGroup;
        c.printSerialNumbers = k.serials;
        c.byBranchByStockCode = k.byBranchOrder;
        c.showCosts = k.costs;
        const StockMasterPlan plan = planStockMasterReport(c);
        EXPECT_EQ(plan.layout, QString::fromLatin1(k.layout));
        EXPECT_EQ(plan.shape, k.shape);
        EXPECT_EQ(plan.summary, k.summary);
        // Every layout the options can choose opens, by its family name too.
        EXPECT_FALSE(ReportEngine::findLayout(plan.layout).isEmpty());
    }
}

TEST_F(StockMasterTest, TheItemListTakesTheFieldsConditionsOverTheCompanysItemsOnly)
{
    struct Case {
        const char *what;
        const char *branch, *group, *from, *to;
        bool includeNil, graph;
        Rows expected;
    } cases[] = {
            {"everything", "", "", "", "", true, false, {"000A100", "000A200", "000B300", "001A100", "001C400"}},
            {"a branch", " 001 ", "", "", "", true, false, {"001A100", "001C400"}},
            {"a group, any letter case", "", " paint ", "", "", true, false, {"000A100", "000B300", "001A100"}},
            {"a code range, both ends in", "", "", "A100", "A200", true, false, {"000A100", "000A200", "001A100"}},
            {"a From code without a To code", "", "", "A200", "", true, false, {}},
            {"no zero stock", "", "", "", "", false, false, {"000A100", "000B300", "001A100", "001C400"}},
            // A graph draws every code of the summary, with or without stock.
            {"graph", "", "", "A200", "", false, true, {"000A100", "000A200", "000B300", "001A100", "001C400"}},
            {"a graph keeps the branch", " 001 ", "", "A200", "", false, true, {"001A100", "001C400"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        StockReportCriteria c = criteria();
        c.branchCode = QString::fromLatin1(k.branch);
        c.productGroup = QString::fromLatin1(k.group);
        c.fromStockCode = QString::fromLatin1(k.from);
        c.toStockCode = QString::fromLatin1(k.to);
        c.includeNil = k.includeNil;
        EXPECT_EQ(staged(c, k.graph), k.expected);
    }
    // The item list carries every column of the item, typed as the item's.
    StockReportCriteria c = criteria();
    c.branchCode = QStringLiteral("001");
    c.fromStockCode = QStringLiteral("C");
    c.toStockCode = QStringLiteral("D");
    staged(c);
    EXPECT_EQ(rows(QStringLiteral("SELECT CompanyCode, StockName, QtyInStock, AvgCost, SellPrice, Eoq, UNIT "
                                  "FROM rpt.StockMast")),
              Rows({"00|Item C400|7.5|3.333|6.2|10.0|each"}));
    Statement typed(*db, QStringLiteral("SELECT SellPrice FROM rpt.StockMast"));
    ASSERT_TRUE(typed.step());
    EXPECT_EQ(typed.value(0).type(), Variant::Type::Currency);
}

TEST_F(StockMasterTest, SummariesTotalCostAndSellingValuePerBranchAndGroup)
{
    StockReportCriteria c = criteria();
    c.groupStockAcrossBranches = true;
    stageStockMast(*db, c, planStockMasterReport(c), false);
    // TotalCost is the sum of AvgCost x QtyInStock, each to the cent's hundredth.
    EXPECT_EQ(rows(QStringLiteral("SELECT BranchCode, TotalCost, TotalSell FROM rpt.StockMast ORDER BY BranchCode")),
              Rows({"000|48.0368|85", "001|49.9975|86.5"}));
    c.productGroupSummary = true;
    stageStockMast(*db, c, planStockMasterReport(c), false);
    EXPECT_EQ(rows(QStringLiteral("SELECT BranchCode, ProductType, TotalCost FROM rpt.StockMast ORDER BY 1, 2")),
              Rows({"000|PAINT|48.0368", "000|TOOLS|0", "001|PAINT|25", "001|TOOLS|24.9975"}));
    c.groupStockAcrossBranches = false;
    c.branchCode = QStringLiteral("000");
    // A summary leaves the zero-stock items out when asked, also with the serial box ticked.
    c.includeNil = false;
    c.printSerialNumbers = true;
    stageStockMast(*db, c, planStockMasterReport(c), false);
    EXPECT_EQ(rows(QStringLiteral("SELECT ProductType, TotalCost, TotalSell FROM rpt.StockMast ORDER BY 1")),
              Rows({"PAINT|48.0368|85"}));

    // Printed: per branch and in all, to the cent; the other company's stock nowhere.
    c = criteria();
    c.groupStockAcrossBranches = true;
    c.branchName = QStringLiteral("ignored");
    const QString text = printed(c);
    EXPECT_TRUE(text.contains(QStringLiteral("Acme Trading"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Stock Holding Summarised By Branch")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("000\\s+48\\.04\\s+85\\.00"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("001\\s+50\\.00\\s+86\\.50"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total of all branches\\s+98\\.03\\s+171\\.50"))));
    EXPECT_FALSE(text.contains(QStringLiteral("99,000")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Branch =\\s+ignored\\s+Product Group="))));
}

TEST_F(StockMasterTest, TheListWithSerialNumbersJoinsTheUnitsOnHandOfTheItem)
{
    db->execute(QStringLiteral(
            "INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, [Desc], InStock) VALUES "
            "('00', '000', 'A100', 'SN2', 'Second', 1), ('00', '000', 'A100', 'SN1', 'First', 1), "
            "('00', '000', 'A100', 'SN3', 'Sold', 0), ('00', '001', 'A200', 'SN4', 'Elsewhere', 1), "
            "('01', '000', 'A100', 'SN9', 'Other company', 1)"));
    StockReportCriteria c = criteria();
    c.printSerialNumbers = true;
    stageStockMast(*db, c, planStockMasterReport(c), false);
    const QString units = QStringLiteral(
            "SELECT BranchCode || Code, SerialNo, SelectOnHandSerialNumbers_CompanyCode FROM rpt.StockMast "
            "ORDER BY BranchCode, Code, SerialNo");
    EXPECT_EQ(rows(units), Rows({"000A100|SN1|00", "000A100|SN2|00", "000A200|<null>|<null>", "000B300|<null>|<null>",
                                 "001A100|<null>|<null>", "001C400|<null>|<null>"}));
    // The company's units are copied for the layouts that list them.
    EXPECT_EQ(rows(QStringLiteral("SELECT SerialNo FROM rpt.SerialNumbers ORDER BY SerialNo")),
              Rows({"SN1", "SN2", "SN3", "SN4"}));
    // Without zero-stock items: an item without units needs stock; one with units on hand stays.
    db->execute(QStringLiteral("UPDATE StockMast SET QtyInStock = 0 WHERE CompanyCode = '00' AND Code = 'A100'"));
    c.includeNil = false;
    stageStockMast(*db, c, planStockMasterReport(c), false);
    EXPECT_EQ(rows(units),
              Rows({"000A100|SN1|00", "000A100|SN2|00", "000B300|<null>|<null>", "001C400|<null>|<null>"}));

    const QString text = printed(c);
    EXPECT_TRUE(text.contains(QStringLiteral("SN1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Second")));
    EXPECT_FALSE(text.contains(QStringLiteral("SN9")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Units on hand in all branches\\s+2"))));
}

TEST_F(StockMasterTest, WithoutCostsTheListPrintsItsNoCostsMember)
{
    StockReportCriteria c = criteria();
    QString text = printed(c, QStringLiteral("costs.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Value At Cost"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("37.04")));
    EXPECT_TRUE(text.contains(QStringLiteral("Stock Master File By Branch By Stock Item")));

    c.showCosts = false;
    text = printed(c, QStringLiteral("nocosts.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Item B300"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("20.00")));
    for (const char *cost : {"Avg Cost", "Value At Cost", "Selling Value", "37.04", "12.35"})
        EXPECT_FALSE(text.contains(QLatin1String(cost))) << cost;
    EXPECT_FALSE(text.contains(QStringLiteral("Other Company")));
}

TEST_F(StockMasterTest, TheReorderReportBelowMinimumListsItemsAtOrBelowTheirLevel)
{
    StockReportCriteria c = criteria();
    c.reportSelection = stockreports::ReorderReport;
    // The summary box plays no part: the reorder report lists items.
    c.groupStockAcrossBranches = true;
    c.belowMinimumOnly = true;
    QString text = printed(c, QStringLiteral("below.pdf"));
    // QuantityToReOrder = QtyInStock - Eoq: 3-5, 0-2 and 7.5-10 are at or below; 10-4 and 2-1 are not.
    for (const char *listed : {"Item A100", "Item A200", "Item C400"})
        EXPECT_TRUE(text.contains(QLatin1String(listed))) << listed << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Item B300")));
    EXPECT_EQ(text.count(QStringLiteral("Item A100")), 1);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Items in all branches\\s+3"))));
    EXPECT_TRUE(text.contains(QStringLiteral("-2.50")));

    // Every item when the clerk says no to the minimum question.
    c.belowMinimumOnly = false;
    text = printed(c, QStringLiteral("all.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Item B300")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Items in all branches\\s+5"))));
}

TEST_F(StockMasterTest, TheHeadingsCarryTheCompanyPeriodAndSelection)
{
    StockReportCriteria c = criteria();
    c.period = QStringLiteral("2");
    c.branchCode = QStringLiteral("001");
    c.branchName = QStringLiteral("North");
    c.productGroup = QStringLiteral("PAINT");
    const StockReportHeadings h = stockReportHeadings(db, c);
    EXPECT_EQ(h.companyName, QStringLiteral("Acme Trading"));
    EXPECT_EQ(h.forPeriodEnded,
              QStringLiteral("2    ") + vb::Format(Variant(vb::Date(QDateTime(QDate(2026, 4, 30), QTime(0, 0)))),
                                                   QStringLiteral("Short Date")));
    EXPECT_EQ(h.selectionCriteria, QStringLiteral("Branch = 001 North  Product Group=PAINT"));
}

// A failure goes to the error handler under the report's location and prints nothing.
TEST_F(StockMasterTest, AMissingLayoutIsReportedUnderTheReportsLocationAndPrintsNothing)
{
    QDir(tempDir()).mkpath(QStringLiteral("Empty"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Report File Not Found"), vbOK);
    const QString pdf = tempPath(QStringLiteral("none.pdf"));
    EXPECT_FALSE(PrintStockMasterReports(db, criteria(), {pdf}).has_value());
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(QFile::exists(pdf));
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("Called From - Stock Master File Reports")));
}

// Answers every box as the clerk who gives up would (No to a retry, else OK)
// and notes its title and whether a transaction was open on the database.
class StockDropBoxes final : public MessageSink {
public:
    explicit StockDropBoxes(Database &db) : m_db(db), m_before(setMessageSink(this)) {}
    ~StockDropBoxes() override { setMessageSink(m_before); }
    int show(const MsgRequest &box) override
    {
        shown << QStringLiteral("%1 (depth %2)").arg(box.title).arg(m_db.transactionDepth());
        return box.buttons == MsgButtons::YesNo ? vbNo : vbOK;
    }
    std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    QStringList shown;

private:
    Database &m_db;
    MessageSink *m_before;
};

// A work table that cannot be removed (a reader still holds it) ends the run
// after the error handler's box, shown with no transaction open on the company
// database; nothing else is tried: the report stops with no box of its own and
// prints nothing, the pie says it could not remove the table, the bar graph
// stops silently. (The clerk's No to the retry ends the program; here the end
// comes back so that what the run would do next shows.)
TEST_F(StockMasterTest, AWorkTableThatCannotBeRemovedEndsTheRunAfterTheRemovalsOwnBox)
{
    std::vector<int> ended;
    ScopedExitFunction noExit([&ended](int code) { ended.push_back(code); });
    const QString locked = QStringLiteral("Data Contention (depth 0)");
    StockReportCriteria pie = criteria();
    pie.reportSelection = stockreports::MasterFileGraph;
    pie.groupStockAcrossBranches = true;
    StockReportCriteria bar = pie;
    bar.productGroupSummary = true;
    StockReportCriteria serials = criteria();
    serials.printSerialNumbers = true;
    db->execute(QStringLiteral("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, InStock) "
                               "VALUES ('00', '000', 'A100', 'SN1', 1)"));
    const struct {
        const char *what;
        StockReportCriteria criteria;
        bool graph;
        QStringList boxes;
        const char *held = "StockMast";
    } cases[] = {
            {"report", criteria(), false, {locked}},
            {"units of the report", serials, false, {locked}, "SerialNumbers"},
            {"pie", pie, true, {locked, QStringLiteral("Unable To Remove Temporary Table (depth 0)")}},
            {"bar", bar, true, {locked}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        stageStockMast(*db, k.criteria, planStockMasterReport(k.criteria), k.graph);
        std::optional<Statement> reader(std::in_place, *db,
                                        QStringLiteral("SELECT * FROM rpt.") + QString::fromLatin1(k.held));
        ASSERT_TRUE(reader->step());
        StockDropBoxes boxes(*db);
        const QString pdf = tempPath(QStringLiteral("none.pdf"));
        if (k.graph) {
            const StockGraphResult r = buildStockValueGraph(*db, k.criteria, QStringLiteral("Acme"), QString());
            EXPECT_FALSE(std::holds_alternative<GraphSpec>(r));
            if (const auto *m = std::get_if<MsgRequest>(&r)) {
                EXPECT_EQ(m->text, QStringLiteral("Unable to remove temporary table!"));
                EXPECT_EQ(m->icon, MsgIcon::Information);
                showMessage(*m);
            }
        } else {
            EXPECT_FALSE(PrintStockMasterReports(db, k.criteria, {pdf}).has_value());
        }
        EXPECT_EQ(boxes.shown, k.boxes);
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_EQ(db->transactionDepth(), 0);
        reader.reset();
    }
    EXPECT_EQ(ended, std::vector<int>(4, kExitAfterError));
}

// ---------------------------------------------------------------- the graph

class StockGraphTest : public StockMasterTest {
protected:
    StockGraphResult graph(const StockReportCriteria &c)
    {
        return buildStockValueGraph(*db, c, QStringLiteral(" Acme "), QStringLiteral("R"));
    }
    static StockReportCriteria pieByGroup(const char *threshold)
    {
        StockReportCriteria c = criteria();
        c.reportSelection = stockreports::MasterFileGraph;
        c.productGroupSummary = true;
        c.removeLessThan = QString::fromLatin1(threshold);
        return c;
    }
    static std::vector<std::string> points(const GraphSpec &g, int set = 1)
    {
        std::vector<std::string> out;
        for (int p = 1; p <= g.numPoints; ++p) {
            const GraphPoint *gp = g.pointAt(set, p);
            out.push_back(gp ? QStringLiteral("%1|%2|%3|%4")
                                          .arg(gp->label, gp->legend)
                                          .arg(gp->value)
                                          .arg(gp->colour)
                                          .toStdString()
                             : std::string("<none>"));
        }
        return out;
    }
};

TEST_F(StockGraphTest, APieOfProductGroupsFoldsTheSlicesUnderTheThresholdIntoOthers)
{
    // Threshold 0: no folding; legends carry the symbol, the whole value and the whole share.
    StockGraphResult r = graph(pieByGroup("0"));
    ASSERT_TRUE(std::holds_alternative<GraphSpec>(r));
    GraphSpec g = std::get<GraphSpec>(r);
    EXPECT_EQ(g.graphType, GraphSpec::Pie3D);
    EXPECT_EQ(g.graphTitle, QStringLiteral("Acme"));
    EXPECT_EQ(g.bottomTitle, QStringLiteral("Product Categories Relative Stock Holding At Cost"));
    EXPECT_EQ(g.numPoints, 2);
    EXPECT_EQ(points(g), Rows({"PAINT|PAINT    R73    74%|73.0368|1", "TOOLS|TOOLS    R24    25%|24.9975|2"}));

    // A threshold above every share: the single point "Others", also in the work table.
    r = graph(pieByGroup("80"));
    ASSERT_TRUE(std::holds_alternative<GraphSpec>(r));
    g = std::get<GraphSpec>(r);
    EXPECT_EQ(points(g), Rows({"Others|Others    R98    100%|98.0343|1"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT ProductType, TotalCost FROM rpt.StockMast")), Rows({"Others|98.0343"}));

    // Branches: the folded slice is labelled "Others" (it is no branch); its legend starts with "Others".
    StockReportCriteria c = pieByGroup("50");
    c.productGroupSummary = false;
    c.groupStockAcrossBranches = true;
    r = graph(c);
    ASSERT_TRUE(std::holds_alternative<GraphSpec>(r));
    g = std::get<GraphSpec>(r);
    EXPECT_EQ(g.bottomTitle, QStringLiteral("Branches Relative Stock Holding At Cost"));
    EXPECT_EQ(points(g),
              Rows({"Branch 001|001    R49    51%|49.9975|1", "Others|Others    R48    48%|48.0368|2"}));
}

// A slice's share is worked out on the amounts: 0.29 of 1.00 is 29 %, not the
// 28.999... of floating point, so it prints "29%" and stands beside a 29 %
// threshold instead of being folded into "Others".
TEST_F(StockGraphTest, APiesSharesAreWorkedOutExactlyOnTheAmounts)
{
    db->execute(QStringLiteral("DELETE FROM StockMast"));
    addItems({{"00", "000", "X1", "BOLTS", 1, 0.29, 1, 0}, {"00", "000", "Y1", "NUTS", 1, 0.71, 1, 0}});
    for (const char *threshold : {"0", "29"}) {
        SCOPED_TRACE(threshold);
        const StockGraphResult r = graph(pieByGroup(threshold));
        ASSERT_TRUE(std::holds_alternative<GraphSpec>(r));
        EXPECT_EQ(points(std::get<GraphSpec>(r)),
                  Rows({"BOLTS|BOLTS    R0    29%|0.29|1", "NUTS|NUTS    R0    71%|0.71|2"}));
    }
}

TEST_F(StockGraphTest, AGraphStopsWithItsMessageWhenItCannotBeDrawn)
{
    struct Case {
        const char *what;
        bool byBranch, byGroup;
        const char *branch, *group;
        const char *title;
        const char *textStart;
    } cases[] = {
            {"no grouping", false, false, "", "", "Invalid Group Selection", "You have requested a graph"},
            {"one row to draw", true, false, "001", "", "No Data To Graph", "There is no data"},
            {"one product group", true, true, "", "PAINT", "Impractical Graph Data",
             "The data selected for this graph is to be presented in a 3d bar graph.\nHowever there is only"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        StockReportCriteria c = pieByGroup("0");
        c.groupStockAcrossBranches = k.byBranch;
        c.productGroupSummary = k.byGroup;
        c.branchCode = QString::fromLatin1(k.branch);
        c.productGroup = QString::fromLatin1(k.group);
        const StockGraphResult r = graph(c);
        ASSERT_TRUE(std::holds_alternative<MsgRequest>(r));
        EXPECT_EQ(std::get<MsgRequest>(r).title, QString::fromLatin1(k.title));
        EXPECT_TRUE(std::get<MsgRequest>(r).text.startsWith(QString::fromUtf8(k.textStart)));
    }
}

TEST_F(StockGraphTest, BranchesByProductGroupMakeOneBarSetPerBranch)
{
    StockReportCriteria c = pieByGroup("0");
    c.groupStockAcrossBranches = true;
    // The code range plays no part in a graph.
    c.fromStockCode = QStringLiteral("Z");
    c.toStockCode = QStringLiteral("Z");
    const StockGraphResult r = graph(c);
    ASSERT_TRUE(std::holds_alternative<GraphSpec>(r));
    const GraphSpec g = std::get<GraphSpec>(r);
    EXPECT_EQ(g.graphType, GraphSpec::Bar3D);
    EXPECT_EQ(g.graphStyle, 6);
    EXPECT_EQ(g.numPoints, 2);
    EXPECT_EQ(g.numSets, 2);
    EXPECT_EQ(g.bottomTitle, QStringLiteral("Product Types"));
    EXPECT_EQ(g.leftTitle, QStringLiteral("Stock Holding At Cost"));
    EXPECT_EQ(points(g, 1), Rows({"PAINT|Branch 000|48.0368|1", "TOOLS||0|2"}));
    EXPECT_EQ(points(g, 2), Rows({"PAINT|Branch 001|25|1", "TOOLS||24.9975|2"}));
    EXPECT_EQ(g.pointAt(1, 2)->pattern, 0);
    EXPECT_EQ(g.pointAt(2, 2)->pattern, 18);
}

// A branch by product group graph draws at most 3800 bars: 1900 branches of
// two product groups still draw, 1901 are too many.
TEST_F(StockGraphTest, BranchesByProductGroupDrawAtMost3800Bars)
{
    StockReportCriteria c = pieByGroup("0");
    c.groupStockAcrossBranches = true;
    for (const int branches : {1900, 1901}) {
        SCOPED_TRACE(branches);
        db->execute(QStringLiteral("DELETE FROM StockMast"));
        db->execute(QStringLiteral("WITH RECURSIVE b(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM b WHERE n < ?) "
                                   "INSERT INTO StockMast (CompanyCode, BranchCode, Code, ProductType, QtyInStock, "
                                   "AvgCost) SELECT '00', printf('%03X', n), g.code, g.grp, 1, 10 FROM b, (SELECT "
                                   "'P1' AS code, 'PAINT' AS grp UNION ALL SELECT 'T1', 'TOOLS') AS g"),
                    {Variant(branches)});
        const StockGraphResult r = graph(c);
        if (branches == 1900) {
            ASSERT_TRUE(std::holds_alternative<GraphSpec>(r));
            EXPECT_EQ(std::get<GraphSpec>(r).numSets, 1900);
            EXPECT_EQ(std::get<GraphSpec>(r).numPoints, 2);
        } else {
            ASSERT_TRUE(std::holds_alternative<MsgRequest>(r));
            const MsgRequest m = std::get<MsgRequest>(r);
            EXPECT_EQ(m.title, QStringLiteral("Impractical Graph Data"));
            EXPECT_EQ(m.text, QStringLiteral("The data selected for this graph is to be presented in a 3d bar graph.\n"
                                             "However there are too many points to graph!\n\nYou need to group more "
                                             "point together.\n\nContact Tav support"));
            EXPECT_EQ(m.icon, MsgIcon::Information);
            EXPECT_EQ(m.buttons, MsgButtons::OK);
        }
    }
}

// Items without a product group make a slice of their own: its label is the
// single blank every blank label gets, while its legend starts with the bare
// (empty) group, so the line begins with the four blanks before the amount.
TEST_F(StockGraphTest, ASliceWithoutAProductGroupHasABlankLabelAndItsLegendStartsWithTheAmount)
{
    db->execute(QStringLiteral("DELETE FROM StockMast"));
    db->execute(
            QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, ProductType, QtyInStock, AvgCost) "
                           "VALUES ('00', '000', 'N1', NULL, 1, 30), ('00', '000', 'B1', '  ', 1, 10), "
                           "('00', '000', 'P1', 'PAINT', 1, 60)"));
    const StockGraphResult r = graph(pieByGroup("0"));
    ASSERT_TRUE(std::holds_alternative<GraphSpec>(r));
    EXPECT_EQ(points(std::get<GraphSpec>(r)),
              Rows({" |    R30    30%|30|1", " |    R10    10%|10|2", "PAINT|PAINT    R60    60%|60|3"}));
}

TEST_F(StockGraphTest, SixteenSlicesRepeatThePaletteFromColourZero)
{
    db->execute(QStringLiteral("DELETE FROM StockMast"));
    for (int i = 1; i <= 16; ++i)
        db->execute(QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, ProductType, QtyInStock, "
                                   "AvgCost) VALUES ('00', '000', ?, ?, 1, 10)"),
                    {Variant(QStringLiteral("I%1").arg(i)),
                     Variant(QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')))});
    const StockGraphResult r = graph(pieByGroup("0"));
    ASSERT_TRUE(std::holds_alternative<GraphSpec>(r));
    const GraphSpec g = std::get<GraphSpec>(r);
    ASSERT_EQ(g.numPoints, 16);
    std::vector<int> colours;
    for (int p = 1; p <= 16; ++p) colours.push_back(g.pointAt(1, p)->colour);
    EXPECT_EQ(colours, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 1}));
}

} // namespace

namespace {

// The window's road: the legend carries the regional currency symbol, none
// while it is "Not Specified"; the graph window shows without holding the clerk.
TEST_F(StockGraphTest, TheGraphWindowsLegendsCarryTheRegionalSymbolUnlessNotSpecified)
{
    StockReportCriteria c = pieByGroup("0");
    for (const char *symbol : {"Not Specified", "R"}) {
        SCOPED_TRACE(symbol);
        Locale::setCurrencySymbol(QString::fromLatin1(symbol));
        EXPECT_FALSE(ShowStockValueGraph(db, c).has_value());
        ASSERT_TRUE(GraphCanvas::exists());
        GraphCanvas *canvas = GraphCanvas::instance();
        EXPECT_TRUE(canvas->isVisible());
        EXPECT_FALSE(canvas->isModal());
        const QString prefix = QString::fromLatin1(symbol) == QStringLiteral("R") ? QStringLiteral("R") : QString();
        EXPECT_EQ(points(canvas->graph()), Rows({("PAINT|PAINT    " + prefix + "73    74%|73.0368|1").toStdString(),
                                                 ("TOOLS|TOOLS    " + prefix + "24    25%|24.9975|2").toStdString()}));
    }
    Locale::reset();
    GraphCanvas::instance()->close();
}

} // namespace
