// The serial numbers at location report: the units its criteria select (the
// current company's only), its preview, and its own printer refusal.
#include "common/report/report_test_support.h"
#include "printing/reports/SerialNumbersAtLocation.h"

#include "report/report_document.h"
#include "schema/schema_builder.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <functional>
#include <optional>

namespace {

class SerialNumbersAtLocationTest : public ReportTestBase {
protected:
    void SetUp() override
    {
        ReportTestBase::SetUp();
        createCompanyDatabase(tempPath(QStringLiteral("company.db")));
        db = Database::open(tempPath(QStringLiteral("company.db")));
        db->executeScript(QStringLiteral(
                "INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, [Desc], SerialNo, UnitType, Location) "
                "VALUES ('00', '000', 'P3', 'Pump 3 kW', 'SN1', 'Pump', 'Workshop'),"
                " ('00', '001', 'G5', 'Generator 5 kVA', 'SN2', 'Generator', 'Workshop'),"
                " ('00', '000', 'P3', 'Pump 3 kW', 'SN3', 'Pump', 'Site A'),"
                " ('00', '000', 'P3', 'Pump 3 kW', 'SN4', 'Pump', ''),"
                " ('01', '000', 'P3', 'Other company pump', 'SN9', 'Pump', 'Workshop')"));
        ReportEngine::setPreviewHost(&area);
    }

    // The serial numbers the report lists for the criteria, in its order.
    QStringList listed(const QString &location, const QString &type)
    {
        const int before = int(area.subWindowList().size());
        answerPrinterForm("btnOK");
        PrintSerialNumbersAtLocation(db, QStringLiteral("00"), QStringLiteral(" Acme "), location, type);
        if (int(area.subWindowList().size()) != before + 1) return {QStringLiteral("no preview")};
        auto *preview = qobject_cast<ReportPreview *>(area.subWindowList().last()->widget());
        EXPECT_EQ(preview->windowTitle(), QStringLiteral("Serial Numbers At Location"));
        QStringList serials;
        for (const QString &t : preview->document()->pageTexts(0))
            if (t.startsWith(QStringLiteral("SN"))) serials << t;
        return serials;
    }

    std::shared_ptr<Database> db;
    QMdiArea area;
};

TEST_F(SerialNumbersAtLocationTest, TheCriteriaSelectTheCompanysUnits)
{
    struct Case {
        const char *location, *type;
        QStringList serials;
    } cases[] = {
            {"Workshop", "", {"SN2", "SN1"}},          // a location alone, every type (by type in the listing)
            {"workshop", "  ", {"SN2", "SN1"}},        // letter case ignored; a blank type is no type
            {"", " Pump ", {"SN4", "SN3", "SN1"}},     // a type alone, trimmed, every location
            {" Workshop ", "Pump", {"SN1"}},           // both: both trimmed
            {" Workshop ", "", {}},                    // a location alone keeps its blanks
            {"", "", {"SN4", "SN3", "SN2", "SN1"}},    // neither: every unit of the company
            {" ", "\t", {"SN4", "SN3", "SN2", "SN1"}}, // blank texts are no criteria
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("[") + c.location + "] [" + c.type + "]");
        EXPECT_EQ(listed(QString::fromLatin1(c.location), QString::fromLatin1(c.type)), c.serials);
    }
    // The company name heads the page, trimmed.
    auto *preview = qobject_cast<ReportPreview *>(area.subWindowList().first()->widget());
    EXPECT_EQ(preview->document()->pageTexts(0).first(), QStringLiteral("Acme"));
}

TEST_F(SerialNumbersAtLocationTest, ARefusedPrinterPrintsNothingWithItsOwnMessage)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Printer Selection Error"), vbOK,
                           QStringLiteral("Unable to select the specified printer!"), MsgIcon::Exclamation,
                           std::nullopt});
    answerPrinterForm("btnCancel");
    PrintSerialNumbersAtLocation(db, QStringLiteral("00"), QStringLiteral("Acme"), QStringLiteral("Workshop"),
                                 QString());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

// The hourglass while the job is opened and run, the default pointer while
// the clerk chooses the printer, and the default pointer again however the
// print ends: shown, refused at the printer, or failed.
TEST_F(SerialNumbersAtLocationTest, ThePointerIsTheDefaultAtThePrinterChoiceAndAfterEveryEnd)
{
    const auto pointer = [] {
        return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    };
    // The pointer when the report's preview window is made.
    struct PointerAtPreview : QObject {
        std::function<Qt::CursorShape()> pointer;
        std::optional<Qt::CursorShape> shape;
        bool eventFilter(QObject *watched, QEvent *) override
        {
            if (!shape && qobject_cast<ReportPreview *>(watched)) shape = pointer();
            return false;
        }
    } atPreview;
    atPreview.pointer = pointer;
    std::optional<Qt::CursorShape> atPrinter;
    answerPrinterForm("btnOK", false, [&] { atPrinter = pointer(); });
    qApp->installEventFilter(&atPreview);
    PrintSerialNumbersAtLocation(db, QStringLiteral("00"), QStringLiteral("Acme"), QStringLiteral("Workshop"),
                                 QString());
    qApp->removeEventFilter(&atPreview);
    EXPECT_EQ(area.subWindowList().size(), 1);
    ASSERT_TRUE(atPrinter.has_value());
    EXPECT_EQ(*atPrinter, Qt::ArrowCursor);
    ASSERT_TRUE(atPreview.shape.has_value());
    EXPECT_EQ(*atPreview.shape, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Printer Selection Error"), vbOK);
        answerPrinterForm("btnCancel");
        PrintSerialNumbersAtLocation(db, QStringLiteral("00"), QStringLiteral("Acme"), QStringLiteral("Workshop"),
                                     QString());
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // A run-time error: its box, and the default pointer after it.
    QDir(tempDir()).mkpath(QStringLiteral("Empty"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QString(), vbOK);
    PrintSerialNumbersAtLocation(db, QStringLiteral("00"), QStringLiteral("Acme"), QStringLiteral("Workshop"),
                                 QString());
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A run-time error (here the layout missing) is the procedure's own: its
// description in a plain box under the program's title, nothing previewed.
TEST_F(SerialNumbersAtLocationTest, ARunTimeErrorShowsItsDescriptionInAPlainBox)
{
    QDir(tempDir()).mkpath(QStringLiteral("Empty"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QString(), vbOK, QStringLiteral("Report file not found."), MsgIcon::None, MsgButtons::OK});
    PrintSerialNumbersAtLocation(db, QStringLiteral("00"), QStringLiteral("Acme"), QStringLiteral("Workshop"),
                                 QString());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

} // namespace
