// Printing a job card, its costing and its suppliers' orders: which layouts
// print, what each shows (pdftotext of the PDF), and from the job card window
// the save question (a refused save still prints the card as stored) and the printer choice
// (cancelled: the units list is not offered).

#include "jobs/jobs_fixture.h"

#include "../../../common/report/report_test_support.h"

#include "jobs/forms/JobCard.h"
#include "jobs/reports/JobCardPrints.h"

#include "shell/core/OpenDatabases.h"

#include "errors/error_log.h"
#include "report/report_preview.h"
#include "ui/testing/close_forms.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class JobCardPrintsTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        openAsPrimary();
        OpenDatabases::attachReportWork();
        ReportEngine::setReportsFolder(sourceDir() + QStringLiteral("/Reports"));
        ReportEngine::open();
        ReportEngine::setPreviewHost(&area);
        setCurrentReportPrinter(PrintToPdfName);
        QDir(tempDir()).mkpath(QStringLiteral("pdf"));
        folder = tempPath(QStringLiteral("pdf"));
        printerTimer.setInterval(10);
        QObject::connect(&printerTimer, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("PrinterSetup") && w->isVisible()) {
                    ++printerForms;
                    w->findChild<QPushButton *>(QString::fromLatin1(printerAnswer))->click();
                }
        });
        printerTimer.start();

        addCard(QStringLiteral("12"));
        exec("UPDATE JobCards SET Technicians = 'Sam' WHERE JobCardNo = '12'");
        exec("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, Comments, Quantity, Cost, "
             "SellPrice, Invoiced) VALUES ('00', '000', '12', 'BOLT', 'Hex bolt', 2, 10.5, 15, 1), "
             "('00', '000', '12', 'Labour', 'Fitting hours', 3, 20, 40.25, 0), "
             "('00', '000', '12', 'Blank Record', NULL, 0, 0, 0, 0)");
    }
    void TearDown() override
    {
        printerTimer.stop();
        tavtest::deleteLoadedForms();
        ReportEngine::close();
        ReportEngine::setPreviewHost(nullptr);
        ReportEngine::setReportsFolder(QString());
        JobsTest::TearDown();
    }
    QString pdf(const char *layout) const { return QDir(folder).filePath(QString::fromLatin1(layout) + ".pdf"); }
    QList<ReportPreview *> previews() const
    {
        QList<ReportPreview *> out;
        for (QMdiSubWindow *w : area.subWindowList(QMdiArea::CreationOrder))
            if (auto *p = qobject_cast<ReportPreview *>(w->widget())) out << p;
        return out;
    }
    QString folder;
    QMdiArea area;
    QTimer printerTimer;
    const char *printerAnswer = "btnOK";
    int printerForms = 0;
};

// A text holds each of the words in order on one line.
bool onOneLine(const QString &text, const QStringList &words)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        qsizetype at = 0;
        bool all = true;
        for (const QString &w : words) {
            at = line.indexOf(w, at);
            if (at < 0) {
                all = false;
                break;
            }
            at += w.size();
        }
        if (all) return true;
    }
    return false;
}

TEST_F(JobCardPrintsTest, ACardWithoutAUnitPrintsTheCardAlone)
{
    ASSERT_TRUE(PrintJobCard(db, QStringLiteral("00"), QStringLiteral("12"), QString(), folder));
    EXPECT_FALSE(QFile::exists(pdf("JobCard")));
    EXPECT_FALSE(QFile::exists(pdf("JobCardSerialNumbers")));
    const QString text = pdfText(pdf("JobCardNoSerials"));
    EXPECT_TRUE(text.contains(QStringLiteral("Tavora Trading"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("First Customer")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sam")));
    EXPECT_TRUE(onOneLine(text, {QStringLiteral("Job Card No"), QStringLiteral("12")}));
    EXPECT_TRUE(onOneLine(text, {QStringLiteral("BOLT"), QStringLiteral("Hex bolt"), QStringLiteral("2.00"),
                                 QStringLiteral("15.00"), QStringLiteral("30.00")}))
            << text.toStdString();
    EXPECT_TRUE(onOneLine(text, {QStringLiteral("Labour"), QStringLiteral("Fitting hours"), QStringLiteral("3.00"),
                                 QStringLiteral("40.25"), QStringLiteral("120.75")}));
    EXPECT_TRUE(onOneLine(text, {QStringLiteral("Total"), QStringLiteral("150.75")}));
    EXPECT_FALSE(text.contains(QStringLiteral("Blank Record")));
    EXPECT_FALSE(text.contains(QStringLiteral("Serial Number")));
    EXPECT_EQ(printerForms, 0);
}

TEST_F(JobCardPrintsTest, ACardWithUnitsPrintsTheCardThenItsUnits)
{
    exec("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, [Desc], SerialNo, Location) VALUES "
         "('00', '000', 'PUMP', 'Water pump', 'SN-7', 'Plant room'), ('00', '000', 'FAN', 'Ceiling fan', 'SN-8', "
         "'Hall')");
    exec("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo) VALUES ('00', '000', 'SN-7', "
         "'12'), "
         "('00', '000', 'SN-8', '99')");
    ASSERT_TRUE(PrintJobCard(db, QStringLiteral("00"), QStringLiteral("12"), QString(), folder));
    const QString card = pdfText(pdf("JobCard"));
    EXPECT_TRUE(card.contains(QStringLiteral("Serial Number"))) << card.toStdString();
    EXPECT_TRUE(onOneLine(card, {QStringLiteral("Total"), QStringLiteral("150.75")}));
    const QString units = pdfText(pdf("JobCardSerialNumbers"));
    EXPECT_TRUE(onOneLine(units, {QStringLiteral("SN-7"), QStringLiteral("PUMP"), QStringLiteral("Water pump"),
                                  QStringLiteral("Plant room")}))
            << units.toStdString();
    EXPECT_TRUE(units.contains(QStringLiteral("First Customer")));
    EXPECT_FALSE(units.contains(QStringLiteral("SN-8")));
}

// A card whose window shows a serial number prints the card and its units list
// without looking for units: with none linked the list says so. The number
// selects the card of exactly that text, not "012" beside it.
TEST_F(JobCardPrintsTest, ACardWithASerialNumberButNoUnitsPrintsAnEmptyUnitsList)
{
    exec("UPDATE JobCards SET Details1 = 'SN-9' WHERE JobCardNo = '12'");
    addCard(QStringLiteral("012"));
    exec("UPDATE JobCards SET Technicians = 'Olga' WHERE JobCardNo = '012'");
    ASSERT_TRUE(PrintJobCard(db, QStringLiteral("00"), QStringLiteral("12"), QStringLiteral("SN-9"), folder));
    EXPECT_FALSE(QFile::exists(pdf("JobCardNoSerials")));
    const QString card = pdfText(pdf("JobCard"));
    EXPECT_TRUE(card.contains(QStringLiteral("SN-9"))) << card.toStdString();
    EXPECT_TRUE(card.contains(QStringLiteral("Sam")));
    EXPECT_FALSE(card.contains(QStringLiteral("Olga")));
    const QString units = pdfText(pdf("JobCardSerialNumbers"));
    EXPECT_TRUE(units.contains(QStringLiteral("No units are linked to this job card"))) << units.toStdString();
}

TEST_F(JobCardPrintsTest, TheCostingGroupsInvoicedAndNotInvoicedLinesWithTheWorkInProgress)
{
    ASSERT_TRUE(PrintJobCardCosting(db, QStringLiteral("00"), QStringLiteral("12"), folder));
    const QString text = pdfText(pdf("JobCardProgressCosting"));
    EXPECT_TRUE(text.contains(QStringLiteral("Job Card Progress Payments And Work In Progress Costing")));
    EXPECT_TRUE(text.contains(QStringLiteral("First Customer")));
    EXPECT_LT(text.indexOf(QStringLiteral("BOLT")), text.indexOf(QStringLiteral("Not Invoiced")));
    EXPECT_TRUE(onOneLine(text, {QStringLiteral("BOLT"), QStringLiteral("2.00"), QStringLiteral("10.50"),
                                 QStringLiteral("21.00"), QStringLiteral("30.00")}))
            << text.toStdString();
    EXPECT_TRUE(onOneLine(text, {QStringLiteral("Labour"), QStringLiteral("3.00"), QStringLiteral("20.00"),
                                 QStringLiteral("60.00"), QStringLiteral("120.75")}));
    EXPECT_TRUE(onOneLine(text, {QStringLiteral("Total cost of the job"), QStringLiteral("81.00")}));
    EXPECT_TRUE(onOneLine(text, {QStringLiteral("Total sell of the job"), QStringLiteral("150.75")}));
    EXPECT_TRUE(onOneLine(text, {QStringLiteral("Progress payments"), QStringLiteral("30.00")}));
    EXPECT_TRUE(onOneLine(text, {QStringLiteral("Work in progress"), QStringLiteral("60.00")}));
}

TEST_F(JobCardPrintsTest, TheOrderListShowsTheCardsOrderLinesWithTheirSuppliers)
{
    exec("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, OrderNo, Supplier, SupplierBranchCode, JobOrBatchNo, "
         "StockCode, Description, QtyToOrder, ExpTotC) VALUES "
         "('00', '000', 'P5', 'S1', '000', '12', 'BOLT', 'Hex bolt', 4, 42), "
         "('00', '000', 'P5', 'S1', '000', '12', 'NUT', 'Lock nut', 10, 8.5), "
         "('00', '000', 'P7', 'S1', '000', '13', 'WASHER', 'Flat washer', 1, 1)");
    ASSERT_TRUE(PrintJobSupplierOrdersList(db, QStringLiteral("00"), QStringLiteral("12"), folder));
    const QString text = pdfText(pdf("JobSupplierOrdersList"));
    EXPECT_TRUE(onOneLine(text, {QStringLiteral("P5"), QStringLiteral("S1"), QStringLiteral("First Supplier")}))
            << text.toStdString();
    EXPECT_TRUE(onOneLine(text, {QStringLiteral("BOLT"), QStringLiteral("Hex bolt"), QStringLiteral("42.00")}));
    EXPECT_TRUE(onOneLine(text, {QStringLiteral("NUT"), QStringLiteral("Lock nut"), QStringLiteral("8.50")}));
    EXPECT_TRUE(onOneLine(text, {QStringLiteral("Order total"), QStringLiteral("50.50")}));
    EXPECT_FALSE(text.contains(QStringLiteral("WASHER")));
    // A card without orders prints the layout without lines.
    const QString empty = tempPath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    ASSERT_TRUE(PrintJobSupplierOrdersList(db, QStringLiteral("00"), QStringLiteral("77"), empty));
    EXPECT_TRUE(pdfText(QDir(empty).filePath(QStringLiteral("JobSupplierOrdersList.pdf")))
                        .contains(QStringLiteral("There are no suppliers' orders for this job card")));
}

TEST_F(JobCardPrintsTest, PrintJobCardFromTheWindowAsksToSaveAndPrintsTheStoredCardWhenTheSaveIsRefused)
{
    exec("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo) VALUES ('00', '000', 'SN-7', "
         "'12')");
    ASSERT_TRUE(LoadJobCard(db, QStringLiteral("12")));
    JobCard *card = JobCard::openForm();
    // No: the stored card, then its units, each after its own printer choice.
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Save Changes"), vbNo,
                    QStringLiteral("Do you want to save any changes before printing?")});
        card->PrintB_Click();
        EXPECT_TRUE(msg.done());
    }
    ASSERT_EQ(previews().size(), 2);
    EXPECT_EQ(previews()[0]->windowTitle(), QStringLiteral("Job Card"));
    EXPECT_EQ(previews()[1]->windowTitle(), QStringLiteral("Job Card Serial Numbers"));
    EXPECT_EQ(printerForms, 2);

    // Yes with a save the card refuses: the refusal is shown, the card stays
    // on screen unsaved, and the print goes on with the card as stored (as
    // after No), its units list after it.
    card->findChild<QLineEdit *>(QStringLiteral("DateOpened"))->setText(QStringLiteral("not a date"));
    card->findChild<QLineEdit *>(QStringLiteral("Technician"))->setText(QStringLiteral("Unsaved"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Save Changes"), vbYes).expect(QStringLiteral("Invalid Date"), vbOK);
        card->PrintB_Click();
        EXPECT_TRUE(msg.done());
    }
    ASSERT_EQ(previews().size(), 4);
    EXPECT_EQ(previews()[2]->windowTitle(), QStringLiteral("Job Card"));
    EXPECT_EQ(previews()[3]->windowTitle(), QStringLiteral("Job Card Serial Numbers"));
    const QStringList stored = previews()[2]->document()->pageTexts(0);
    EXPECT_TRUE(stored.contains(QStringLiteral("Sam"))) << stored.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("Unsaved")));
    EXPECT_EQ(printerForms, 4);
    EXPECT_EQ(JobCard::openForm(), card);
    EXPECT_EQ(text(QStringLiteral("SELECT Technicians FROM JobCards WHERE JobCardNo = '12'")), "Sam");

    // The printer choice cancelled: the message, and the units list is not offered.
    printerAnswer = "btnCancel";
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Save Changes"), vbNo)
            .expect({QStringLiteral("Printer Selection Error"), vbOK, std::nullopt, MsgIcon::Exclamation});
    card->PrintB_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(printerForms, 5);
    EXPECT_EQ(previews().size(), 4);
}

// Yes to the save question: the card is saved with its changes and the card
// Print was pressed on is printed, also when completing it moved the window on
// to its next service card.
TEST_F(JobCardPrintsTest, PrintJobCardAfterASavePrintsTheCardItWasPressedOn)
{
    exec("UPDATE JobCards SET Details1 = 'SN1' WHERE JobCardNo = '12'");
    exec("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, ServiceInterval, "
         "ScheduledServiceDate) VALUES ('00', '000', 'UNIT1', 'SN1', 6, '2024-01-15')");
    ASSERT_TRUE(LoadJobCard(db, QStringLiteral("12")));
    JobCard *card = JobCard::openForm();
    card->findChild<QLineEdit *>(QStringLiteral("Technician"))->setText(QStringLiteral("Max"));
    card->findChild<QCheckBox *>(QStringLiteral("Complete"))->click();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Save Changes"), vbYes})
            .expect({QStringLiteral("Schedule Another Appointment?"), vbYes})
            .expectInput(QStringLiteral("New Job Card Number"), QStringLiteral("21"))
            .expect({QStringLiteral("Confirm Or Change Appointment"), vbOK});
    card->PrintB_Click();
    EXPECT_TRUE(msg.done());
    ASSERT_EQ(JobCard::openForm(), card);
    EXPECT_EQ(card->findChild<QLineEdit *>(QStringLiteral("JobCardNumber"))->text(), QStringLiteral("21"));

    // The finished card with the technician just saved, then its unit.
    ASSERT_EQ(previews().size(), 2);
    EXPECT_EQ(previews()[0]->windowTitle(), QStringLiteral("Job Card"));
    const QStringList printed = previews()[0]->document()->pageTexts(0);
    EXPECT_TRUE(printed.contains(QStringLiteral("Max"))) << printed.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("12")));
    EXPECT_FALSE(printed.contains(QStringLiteral("21")));
    EXPECT_EQ(previews()[1]->windowTitle(), QStringLiteral("Job Card Serial Numbers"));
    EXPECT_EQ(printerForms, 2);
}

TEST_F(JobCardPrintsTest, PrintCostingFromTheWindowPrintsTheStoredCardWithoutAQuestion)
{
    ASSERT_TRUE(LoadJobCard(db, QStringLiteral("12")));
    ScriptedMsg msg(gtestMsgFailure());
    JobCard::openForm()->PrintCosting_Click();
    EXPECT_TRUE(msg.done());
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews()[0]->windowTitle(), QStringLiteral("Job Card Progress Payments And Work In Progress Costing"));

    // The printer choice cancelled: the costing's own advice, nothing more shown.
    printerAnswer = "btnCancel";
    msg.expect({QStringLiteral("Printer Selection Error"), vbOK,
                QStringLiteral("Unable to select the specified printer!\n\nReselect the printer to be used."),
                MsgIcon::Exclamation});
    JobCard::openForm()->PrintCosting_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(previews().size(), 1);
}

// A print that fails (here its layout missing) goes to the error handler under
// its own location, restores the pointer and prints nothing; the card's units
// list is not tried after its card failed.
TEST_F(JobCardPrintsTest, AFailingPrintIsReportedUnderItsOwnLocation)
{
    exec("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo) VALUES ('00', '000', 'SN-7', "
         "'12')");
    QDir(tempDir()).mkpath(QStringLiteral("Empty"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Report File Not Found"), vbOK);
        EXPECT_FALSE(PrintJobCard(db, QStringLiteral("00"), QStringLiteral("12"), QString(), folder));
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Report File Not Found"), vbOK);
        EXPECT_FALSE(PrintJobCardCosting(db, QStringLiteral("00"), QStringLiteral("12"), folder));
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_EQ(logged.count(QStringLiteral("Called From - Print Job Card - Date")), 1) << logged.toStdString();
    EXPECT_EQ(
            logged.count(QStringLiteral("Called From - Print Job Card Progress Payments And Work In Progress Costing")),
            1);
}

} // namespace
