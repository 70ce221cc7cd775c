// The general-ledger opening balances report through the standard steps of a
// report job, and a damaged layout failing that report without ending the program.
#include "common/report/report_test_support.h"
#include "printing/reports/gl_opening_balances.h"
#include "report/report_document.h"
#include "report/report_job.h"
#include "report/report_preview.h"
#include "errors/error_log.h"
#include "errors/program_end.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
class GLOpeningBalancesTest : public ReportTestBase {};
} // namespace

// The smallest whole report, through the standard steps.
TEST_F(GLOpeningBalancesTest, GLOpeningBalancesRunsTheStandardSteps)
{
    auto db = openDb(QStringLiteral("company.tdb"));
    fillLedger(*db, 2);
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);

    answerPrinterForm("btnOK");
    PrintGLOpeningBalances(db, QStringLiteral("  Acme Trading (Pty) Ltd  "), QStringLiteral("00"));
    ASSERT_EQ(area.subWindowList().size(), 1);
    auto *preview = qobject_cast<ReportPreview *>(area.subWindowList().first()->widget());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("General Ledger Opening Balances"));
    EXPECT_EQ(preview->document()->rowCount(), 6);
    EXPECT_EQ(preview->document()->pageTexts(0).first(), QStringLiteral("Acme Trading (Pty) Ltd"));

    // Printer choice cancelled: the printer warning, no preview.
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Printer Selection Error"), vbOK);
        answerPrinterForm("btnCancel");
        PrintGLOpeningBalances(db, QStringLiteral("Acme"), QStringLiteral("00"));
        EXPECT_EQ(area.subWindowList().size(), 1);
        EXPECT_TRUE(msg.done());
    }
    // No layout: "Report File Not Found", and the job goes no further (no printer form).
    {
        QDir(tempDir()).mkpath(QStringLiteral("Empty"));
        ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Report File Not Found"), vbOK);
        PrintGLOpeningBalances(db, QStringLiteral("Acme"), QStringLiteral("00"));
        EXPECT_EQ(area.subWindowList().size(), 1);
        EXPECT_TRUE(msg.done());
    }
}

// A damaged layout is a report failure: the frame's message names the file and
// the line, the error is logged, the procedure is left and the program goes on;
// the next report prints. A missing w=, a band without its "]", and a file in
// Latin-1.
TEST_F(GLOpeningBalancesTest, DamagedLayoutsFailTheReportNotTheProgram)
{
    auto db = openDb(QStringLiteral("company.tdb"));
    fillLedger(*db, 2);
    QFile good(sourceDir() + QStringLiteral("/Reports/GLOpenBalances.rpt"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray layout = good.readAll();
    auto lineOf = [&](const QByteArray &text) { return int(layout.left(layout.indexOf(text)).count('\n')) + 1; };
    struct Case {
        QByteArray from, to;
        const char *what;
    } cases[] = {
            {"field  Code                                 x=0   y=0.5 w=25",
             "field  Code                                 x=0   y=0.5", "field needs w= (its width in mm)"},
            {"[detail height=5]", "[detail height=5", "a section line ends with ]"},
            {"\"General Ledger Opening Balances\"    x=0", "\"Soldes d'ouverture \xe9t\xe9\"    x=0",
             "the file is not UTF-8 text (save it as UTF-8)"},
    };
    QDir(tempDir()).mkpath(QStringLiteral("Reports"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Reports")));
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    bool ended = false;
    ScopedExitFunction exit([&](int) { ended = true; });
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(layout.contains(c.from));
        QFile f(tempPath(QStringLiteral("Reports/GLOpenBalances.rpt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(layout).replace(c.from, c.to));
        f.close();
        const QString fault =
                QStringLiteral("GLOpenBalances.rpt:%1: %2").arg(lineOf(c.from)).arg(QString::fromUtf8(c.what));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(
                ExpectedBox{QStringLiteral("Report File Not Found"), vbOK,
                            QStringLiteral("The required report file cannot be found - ensure that the program has "
                                           "been correctly installed and configured or contact your supervisor.\n\n") +
                                    fault,
                            MsgIcon::Exclamation, std::nullopt});
        PrintGLOpeningBalances(db, QStringLiteral("Acme"), QStringLiteral("00"));
        EXPECT_TRUE(msg.done());
        EXPECT_FALSE(ended);
        EXPECT_TRUE(area.subWindowList().isEmpty());
        QFile log(tempPath(QStringLiteral("errors.txt")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(log.readAll())
                            .contains(fault + QStringLiteral(" - Error number -  20504 - Called From - Print General "
                                                             "Ledger Opening Balances")));
    }
    // The good layout again: the report prints.
    QFile f(tempPath(QStringLiteral("Reports/GLOpenBalances.rpt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(layout);
    f.close();
    answerPrinterForm("btnOK");
    PrintGLOpeningBalances(db, QStringLiteral("Acme"), QStringLiteral("00"));
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(qobject_cast<ReportPreview *>(area.subWindowList().first()->widget())->document()->rowCount(), 6);
    ErrorLog::close();
}
