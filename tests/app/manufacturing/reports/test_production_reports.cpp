// The four production reports on paper (PDF text), the printer choice
// cancelled, and the variance report's refused dates.
#include "manufacturing/finished_goods_fixture.h"

#include "manufacturing/reports/ProductionReports.h"

#include "errors/error_log.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

using namespace manufacturing;

class ProductionReportsTest : public FinishedGoodsTest {
protected:
    void SetUp() override
    {
        FinishedGoodsTest::SetUp();
        wip(false, "00", "000", "K1", "M1", "I-1", "10", 4, 8, 20, "2026-11-02");
        wip(false, "00", "000", "K1", "M2", "I-1", "10", 8, 8, 10, "2026-11-02");
        wip(false, "00", "000", "K1", "M1", "I-7", "10", -1, 8, -5, "2026-11-04");
        wip(false, "01", "000", "K1", "M1", "X-1", "10", 99, 1, 999, "2026-11-02");
        wip(true, "00", "000", "K1", "M1", "I-3", "T10", 7, 8, 35, "2026-10-05");
        wip(true, "00", "000", "K1", "M2", "I-3", "T10", 16, 8, 20, "2026-10-05");
    }
    ProductionReportRequest request(ProductionReport report, const char *from, const char *to)
    {
        ProductionReportRequest r;
        r.report = report;
        r.company = QStringLiteral("00");
        r.from = QString::fromLatin1(from);
        r.to = QString::fromLatin1(to);
        return r;
    }
    QString print(const ProductionReportRequest &r)
    {
        const QString pdf = tempPath(QStringLiteral("report.pdf"));
        QFile::remove(pdf);
        ScriptedMsg msg(gtestMsgFailure());
        EXPECT_TRUE(PrintProductionReport(db, r, pdf));
        return printed(pdf).simplified();
    }
};

} // namespace

TEST_F(ProductionReportsTest, AMakeUpSheetListsItsMaterialsAndTotal)
{
    const QString text = print(request(ProductionReport::MakeUpSheets, "K1", "K1"));
    for (const char *expected :
         {"Acme Manufacturing", "Finished Goods Make Up Sheets", "K1 Kit", "M1 Steel Plate 3.00 5.00",
          "M2 Bolt 8.00 1.25", "M3 Paint", "product 34.00", "product 15.00"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Zinc Kit"));
    EXPECT_FALSE(text.contains("Other Kit"));
}

TEST_F(ProductionReportsTest, WorkInProgressByTicketShowsIssuedQuantitiesAndCosts)
{
    ProductionReportRequest r = request(ProductionReport::WorkInProgress, "1", "5");
    r.byWorkTicket = true;
    const QString text = print(r);
    for (const char *expected :
         {"Work In Progress", "Finished Good K1", "Work Ticket 10", "M1 I-1", "4.00 20.00 20.00", "M2 I-1",
          "8.00 10.00 10.00", "-1.00 -5.00 -5.00", "Work ticket total 25.00 25.00", "Report total 25.00 25.00"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("999"));

    // The production history by issue, with its own heading.
    ProductionReportRequest h = request(ProductionReport::ProductionHistory, "K1", "K1");
    h.byIssue = true;
    const QString history = print(h);
    for (const char *expected : {"Production History By Issue", "Issue Reference I-3", "M1 T10", "7.00 35.00 35.00",
                                 "Report total 55.00 55.00"})
        EXPECT_TRUE(history.contains(QLatin1String(expected))) << expected << "\n" << history.toStdString();
}

TEST_F(ProductionReportsTest, TheVarianceReportShowsStandardAndIssuedQuantities)
{
    ProductionReportRequest r = request(ProductionReport::Variance, "K1", "");
    r.fromDate = QStringLiteral("2026-10-01");
    r.toDate = QStringLiteral("2026-10-31");
    const QString text = print(r);
    for (const char *expected : {"Variance Report For Bill Of Material K1 Between 2026-10-01 And 2026-10-31",
                                 "Work Ticket T10", "M1 000 7.00 6.00 1.00 35.00 30.00 5.00",
                                 "M2 000 16.00 16.00 0.00 20.00 20.00 0.00", "Report total 55.00 50.00 5.00"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(ProductionReportsTest, ACancelledPrinterChoiceGivesItsWarningAndNoPreview)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Printer Selection Error"), vbOK, std::nullopt, MsgIcon::Exclamation,
                           std::nullopt});
    answerPrinterForm("btnCancel");
    EXPECT_FALSE(PrintProductionReport(db, request(ProductionReport::MakeUpSheets, "K1", "K1")));
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_TRUE(msg.last().text.startsWith("Unable to select the specified printer!"));
}

TEST_F(ProductionReportsTest, AChosenPrinterOpensThePreviewUnderTheReportsTitle)
{
    struct Case {
        ProductionReport report;
        const char *title;
    } cases[] = {{ProductionReport::MakeUpSheets, "Bill Of Materials Preview"},
                 {ProductionReport::WorkInProgress, "Work In Progress Preview"},
                 {ProductionReport::ProductionHistory, "Work In Progress Preview"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        area.closeAllSubWindows();
        answerPrinterForm("btnOK");
        EXPECT_TRUE(PrintProductionReport(db, request(c.report, "K1", "K1")));
        ASSERT_EQ(area.subWindowList().size(), 1);
        EXPECT_EQ(area.subWindowList().first()->windowTitle(), QLatin1String(c.title));
    }
}

// Bad dates stop the variance report before anything is staged or printed.
TEST_F(ProductionReportsTest, TheVarianceReportRefusesADateThatIsNone)
{
    ProductionReportRequest r = request(ProductionReport::Variance, "K1", "");
    r.fromDate = QStringLiteral("2026-10-01");
    r.toDate = QStringLiteral("someday");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Invalid To Date"), vbOK, QStringLiteral("You must enter a valid To Date!"),
                           MsgIcon::Exclamation, std::nullopt});
    const QString pdf = tempPath(QStringLiteral("variance.pdf"));
    EXPECT_FALSE(PrintProductionReport(db, r, pdf));
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(column("SELECT COUNT(*) AS v FROM rpt.sqlite_master WHERE name = 'WorkInProgressVariance'"), "0");
}

// A report that fails (its layout missing) goes to the error handler under the
// location of its kind, leaves without output and gives the pointer back: the
// three staging reports under one location, the variance under its own.
TEST_F(ProductionReportsTest, AFailingReportIsToldUnderItsKindsLocation)
{
    QDir(tempDir()).mkpath(QStringLiteral("Empty"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    ProductionReportRequest variance = request(ProductionReport::Variance, "K1", "");
    variance.fromDate = QStringLiteral("2026-10-01");
    variance.toDate = QStringLiteral("2026-10-31");
    for (const ProductionReportRequest &r :
         {request(ProductionReport::MakeUpSheets, "K1", "K1"), request(ProductionReport::WorkInProgress, "K1", "K1"),
          request(ProductionReport::ProductionHistory, "K1", "K1"), variance}) {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Report File Not Found"), vbOK);
        EXPECT_FALSE(PrintProductionReport(db, r));
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(area.subWindowList().isEmpty());
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_EQ(logged.count(QStringLiteral("Called From - Finished Products Reports - Date")), 3)
            << logged.toStdString();
    EXPECT_EQ(logged.count(QStringLiteral("Called From - Finished Products Variance Reports - Date")), 1)
            << logged.toStdString();
}
