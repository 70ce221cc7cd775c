// The contract billing workbench and the professional layout, through their windows.

#include "invoicing/invoice_form_fixture.h"

#include "invoicing/core/ContractBilling.h"
#include "invoicing/core/DocumentPosters.h"
#include "invoicing/forms/ContractBilling.h"
#include "invoicing/forms/InvoiceSetup.h"

#include "ui/FormRegistry.h"

#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

using namespace invtest;

namespace {

QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ContractBillingFormTest : public InvoiceFormTest {
protected:
    void SetUp() override
    {
        InvoiceFormTest::SetUp();
        addStock({});
        StockSpec b1;
        b1.branch = QStringLiteral("001");
        addStock(b1);
        const char *names[] = {"Alpha Stores", "Beta Mills", "Gamma Farm", "Delta Works"};
        for (int i = 0; i < 4; ++i) {
            CustomerSpec c;
            c.code = QStringLiteral("C%1").arg(i + 1);
            c.name = QString::fromLatin1(names[i]);
            addCustomer(c);
        }
    }
    void saveEntry(const char *customer, const char *schedule, const char *branch = "000")
    {
        DocumentModel m = newModel();
        m.header.accountCode = QString::fromLatin1(customer);
        m.header.accountBranch = QString::fromLatin1(branch);
        m.header.accountName = QStringLiteral("Name of ") + m.header.accountCode;
        DocumentLine l = stockLine("S1", 3, "12.5", 14, 20);
        l.stockBranch = QString::fromLatin1(branch);
        m.addLine(l);
        m.totals = computeTotals(m);
        ASSERT_FALSE(saveContractEntry(*db, m, QString::fromLatin1(schedule)).has_value());
    }
    ContractBilling *openWorkbench(const char *schedule)
    {
        openContractBilling();
        auto *form = FormRegistry::global().find<ContractBilling>(QStringLiteral("ContractBilling"));
        form->setScheduleName(QString::fromLatin1(schedule));
        return form;
    }
};

TEST_F(ContractBillingFormTest, BillingTheScheduleLeavesAnOpenInvoiceAndNeverBillsTwice)
{
    for (const char *c : {"C1", "C2", "C3"}) saveEntry(c, "Monthly");
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *open = openInvoice();
    type(open, "CodeSelect", QStringLiteral("C4"));
    enterLine(open, "S1", "1", "25");

    // A run that bills every entry ends without a word.
    ContractBilling *wb = openWorkbench("Monthly");
    wb->btnBillSchedule_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails")), 3);
    // The invoice being typed is untouched.
    EXPECT_EQ(open->model().lines.size(), 1u);
    EXPECT_EQ(open->model().header.accountCode, QStringLiteral("C4"));

    msg.expect(ExpectedBox{QStringLiteral("Contract Billing Schedule Run"), vbOK,
                           QStringLiteral("0 invoice(s) posted.\n3 entry(ies) skipped: already billed for their "
                                          "billing date."),
                           MsgIcon::Information, MsgButtons::OK});
    wb->btnBillSchedule_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails")), 3);
}

TEST_F(ContractBillingFormTest, AFailedEntryAsksWhetherToAbortTheRun)
{
    for (const char *c : {"C1", "C2", "C3"}) saveEntry(c, "Monthly");
    poster->failFor = {QStringLiteral("C2")};
    ScriptedMsg msg(gtestMsgFailure());
    ContractBilling *wb = openWorkbench("Monthly");
    msg.expect(ExpectedBox{QStringLiteral("Aborting Invoice Update"), vbOK, std::nullopt, std::nullopt, std::nullopt});
    msg.expect(ExpectedBox{QStringLiteral("Abort Contract Billing Schedule Run"), vbYes, std::nullopt, std::nullopt,
                           std::nullopt});
    // Yes ends the run there, with nothing more said: the entry after it is not billed.
    wb->btnBillSchedule_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails WHERE CustCode = 'C3'")), 0);
    // No goes on with the next entry: the failed one stays unbilled, the one after it is billed.
    msg.expect(ExpectedBox{QStringLiteral("Aborting Invoice Update"), vbOK, std::nullopt, std::nullopt, std::nullopt});
    msg.expect(ExpectedBox{QStringLiteral("Abort Contract Billing Schedule Run"), vbNo,
                           QStringLiteral("A problem occurred updating an invoice - would you like to Abort the run?"),
                           std::nullopt, MsgButtons::YesNo});
    msg.expect(ExpectedBox{QStringLiteral("Contract Billing Schedule Run"), vbOK,
                           QStringLiteral("1 invoice(s) posted.\n1 entry(ies) skipped: already billed for their "
                                          "billing date.\n1 entry(ies) not billed."),
                           std::nullopt, std::nullopt});
    wb->btnBillSchedule_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails WHERE CustCode = 'C3'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails WHERE CustCode = 'C2'")), 0);
    poster->failFor.clear();
    msg.expect(ExpectedBox{QStringLiteral("Contract Billing Schedule Run"), vbOK,
                           QStringLiteral("1 invoice(s) posted.\n2 entry(ies) skipped: already billed for their "
                                          "billing date."),
                           std::nullopt, std::nullopt});
    wb->btnBillSchedule_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT CustCode) FROM InvoiceHistDetails")), 3);
}

TEST_F(ContractBillingFormTest, AScheduleWithoutEntriesBillsNothingAndSaysNothing)
{
    saveEntry("C1", "Monthly");
    ScriptedMsg msg(gtestMsgFailure());
    for (const char *name : {"", "Weekly"}) {
        SCOPED_TRACE(name);
        openWorkbench(name)->btnBillSchedule_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceHistDetails")), 0);
}

TEST_F(ContractBillingFormTest, TheGridOpensTheEntryOfItsBranch)
{
    saveEntry("C1", "Monthly");
    saveEntry("C2", "Monthly", "001");
    ScriptedMsg msg(gtestMsgFailure());
    ContractBilling *wb = openWorkbench(" Monthly ");
    wb->btnRetrieve_Click();
    auto *grid = wb->findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("S1"));
    EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("30.00")); // 3 x (12.5 - 2.5)
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("001"));
    wb->DBGrid1_DblClick(1);
    Invoice *invoice = documentForm(DocumentKind::CustomerInvoice);
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice->model().header.accountCode, QStringLiteral("C2"));
    EXPECT_EQ(invoice->model().header.accountBranch, QStringLiteral("001"));
    ASSERT_EQ(invoice->model().lines.size(), 1u);
    EXPECT_EQ(invoice->model().lines[0].net, money("30"));
    EXPECT_EQ(invoice->monthlyBillingTag(), QStringLiteral("Monthly"));
    EXPECT_TRUE(invoice->findChild<QPushButton *>(QStringLiteral("btnUpdateMonthlyBilling"))->isEnabled());

    // Saving it back under its name replaces the entry.
    msg.expectInput(ExpectedInput{QStringLiteral("Enter Schedule Name"), QStringLiteral("Monthly"), std::nullopt});
    msg.expect(ExpectedBox{QStringLiteral("Update Completed"), vbOK, std::nullopt, std::nullopt, std::nullopt});
    invoice->btnUpdateMonthlyBilling_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ContractBillingDetails WHERE InvNo = 'Monthly'")), 2);
    msg.expectInput(ExpectedInput{QStringLiteral("Enter Schedule Name"), std::nullopt, std::nullopt});
    msg.expect(
            ExpectedBox{QStringLiteral("No Schedule Name Specified"), vbOK, std::nullopt, std::nullopt, std::nullopt});
    invoice->btnUpdateMonthlyBilling_Click();
    EXPECT_TRUE(msg.done());
}

// The workbench's notes (up to 50 characters) become each entry's
// description: the invoice the entry opens in shows them whole, though its
// description box takes 30 as typed, and saving the entry back keeps them.
TEST_F(ContractBillingFormTest, AnEntrysLongNotesComeBackWholeThroughTheInvoice)
{
    saveEntry("C1", "Monthly");
    const QString notes = QStringLiteral("Quarterly service of both compressors, site B"); // 45 characters
    ScriptedMsg msg(gtestMsgFailure());
    ContractBilling *wb = openWorkbench("Monthly");
    wb->findChild<QLineEdit *>(QStringLiteral("txtAccountNotes"))->setText(notes);
    wb->btnAccountUpdate_Click();
    wb->btnRetrieve_Click();
    wb->DBGrid1_DblClick(0);
    Invoice *invoice = documentForm(DocumentKind::CustomerInvoice);
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(text(invoice, "Description"), notes);

    msg.expectInput(ExpectedInput{QStringLiteral("Enter Schedule Name"), QStringLiteral("Monthly"), std::nullopt});
    msg.expect(ExpectedBox{QStringLiteral("Update Completed"), vbOK, std::nullopt, std::nullopt, std::nullopt});
    invoice->btnUpdateMonthlyBilling_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ContractBillingDetails WHERE InvNo = 'Monthly' AND "
                                   "Description = ?"),
                    {Variant(notes)}),
              1);
}

TEST_F(ContractBillingFormTest, TheGridAsksBeforeAnEntryReplacesTheInvoiceBeingTyped)
{
    saveEntry("C1", "Monthly");
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *open = openInvoice();
    type(open, "CodeSelect", QStringLiteral("C4"));
    enterLine(open, "S1", "2", "25");
    ContractBilling *wb = openWorkbench("Monthly");
    wb->btnRetrieve_Click();

    // No keeps the invoice being typed, whole.
    const ExpectedBox exists{QStringLiteral("Invoice Already Exists"), vbNo, std::nullopt, MsgIcon::Exclamation,
                             MsgButtons::YesNo};
    msg.expect(exists);
    wb->DBGrid1_DblClick(0);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(open->model().header.accountCode, QStringLiteral("C4"));
    ASSERT_EQ(open->model().lines.size(), 1u);
    EXPECT_EQ(open->model().lines[0].net, money("50"));

    // Yes clears it and the entry takes its place.
    ExpectedBox yes = exists;
    yes.answer = vbYes;
    msg.expect(yes);
    wb->DBGrid1_DblClick(0);
    EXPECT_TRUE(msg.done());
    Invoice *invoice = documentForm(DocumentKind::CustomerInvoice);
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice->model().header.accountCode, QStringLiteral("C1"));
    ASSERT_EQ(invoice->model().lines.size(), 1u);
    EXPECT_EQ(invoice->model().lines[0].net, money("30"));
}

TEST_F(ContractBillingFormTest, AnEntryThatCannotBeLoadedIsSaidAndTheEmptyInvoiceIsShownToSaveUnderTheSchedule)
{
    saveEntry("C1", "Monthly");
    ScriptedMsg msg(gtestMsgFailure());
    ContractBilling *wb = openWorkbench("Monthly");
    wb->btnRetrieve_Click();
    // Another clerk removes the entry after the grid was filled.
    db->executeScript(QStringLiteral("DELETE FROM ContractBillingDetails"));
    msg.expect(ExpectedBox{QStringLiteral("Unable To Load Invoice"), vbOK, std::nullopt, std::nullopt, std::nullopt});
    wb->DBGrid1_DblClick(0);
    EXPECT_TRUE(msg.done());
    Invoice *invoice = documentForm(DocumentKind::CustomerInvoice);
    ASSERT_NE(invoice, nullptr);
    EXPECT_TRUE(invoice->isVisible());
    EXPECT_TRUE(invoice->model().header.accountCode.isEmpty());
    EXPECT_TRUE(invoice->model().lines.empty());
    auto *update = invoice->findChild<QPushButton *>(QStringLiteral("btnUpdateMonthlyBilling"));
    EXPECT_FALSE(update->isHidden()); // on the lines tab
    EXPECT_TRUE(update->isEnabled());
    EXPECT_EQ(invoice->monthlyBillingTag(), QStringLiteral("Monthly"));
}

TEST_F(ContractBillingFormTest, DatesNotesAndThePrintedScheduleConcernThatScheduleOnly)
{
    saveEntry("C1", "Monthly");
    saveEntry("C2", "Monthly");
    saveEntry("C4", "Other");
    ScriptedMsg msg(gtestMsgFailure());
    ContractBilling *wb = openWorkbench("Monthly");
    auto *date = wb->findChild<QLineEdit *>(QStringLiteral("txtBillingDate"));
    date->setText(QStringLiteral("31/31/2024"));
    msg.expect(ExpectedBox{QStringLiteral("Invalid Billing Date"), vbOK,
                           QStringLiteral("You must specify a valid Billing Date to update!"), MsgIcon::Exclamation,
                           MsgButtons::OK});
    wb->btnDateUpdate_Click();
    EXPECT_TRUE(msg.done());
    date->setText(QStringLiteral("4/30/2024"));
    wb->btnDateUpdate_Click();
    wb->findChild<QLineEdit *>(QStringLiteral("txtAccountNotes"))->setText(QStringLiteral("April service"));
    wb->btnAccountUpdate_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ContractBillingDetails WHERE [Date] = '2024-04-30' AND "
                                   "Description = 'April service'")),
              2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ContractBillingDetails WHERE InvNo = 'Other' AND "
                                   "[Date] = '2024-04-30'")),
              0);

    const QString pdf = tempPath(QStringLiteral("schedule.pdf"));
    ASSERT_TRUE(printContractBillingSchedule(db, QStringLiteral("00"), QStringLiteral("Monthly"), pdf));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Contract Billing Schedule"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Monthly")));
    EXPECT_TRUE(text.contains(QStringLiteral("Name of C1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Name of C2")));
    EXPECT_TRUE(text.contains(QStringLiteral("April service")));
    EXPECT_TRUE(text.contains(QStringLiteral("60.00"))); // the schedule's total
    EXPECT_FALSE(text.contains(QStringLiteral("Name of C4")));
}

TEST_F(ContractBillingFormTest, TheProfessionalLayoutValuesALineAsHoursTimesRate)
{
    setOption(QStringLiteral("InvoiceType"), Variant(QStringLiteral("Professional1")));
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = openInvoice();
    auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_TRUE(tabs->isTabVisible(2));
    auto *lines = form->findChild<QTableWidget *>(QStringLiteral("ServiceLines"));
    lines->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Consulting\nand report")));
    lines->setItem(0, 0, new QTableWidgetItem(QStringLiteral("2.5")));
    lines->setItem(0, 2, new QTableWidgetItem(QStringLiteral("500")));
    EXPECT_EQ(lines->item(0, 3)->text(), QStringLiteral("1250.00"));
    ASSERT_GE(lines->rowCount(), 2); // a row waits below
    lines->setItem(1, 3, new QTableWidgetItem(QStringLiteral("300")));
    EXPECT_EQ(form->model().totals.goods, money("1550"));
    EXPECT_EQ(form->model().totals.vat, money("217"));
    EXPECT_EQ(form->model().totals.total, money("1767"));
    ASSERT_EQ(form->model().serviceLines.size(), 2u);
    EXPECT_EQ(form->model().serviceLines[0].value(), money("1250"));
    EXPECT_EQ(form->model().serviceLines[0].details, QStringLiteral("Consulting\nand report"));
    // Typing a different total beside hours and rate does not change the line's value.
    lines->item(0, 3)->setText(QStringLiteral("999"));
    EXPECT_EQ(lines->item(0, 3)->text(), QStringLiteral("1250.00"));
    EXPECT_EQ(form->model().serviceLines[0].value(), money("1250"));
    EXPECT_TRUE(msg.shown().isEmpty());

    // Accept (no confirmation) posts through the professional posting the values shown.
    std::vector<DocumentModel> posted;
    DocumentPosters::set(DocumentKind::CustomerInvoice, DocumentLayout::Professional,
                         [&posted](std::shared_ptr<Database> conn) {
                             struct Recorder : FakePoster {
                                 std::vector<DocumentModel> *out;
                                 Recorder(std::shared_ptr<Database> c, std::vector<DocumentModel> *o)
                                         : FakePoster(std::move(c)), out(o)
                                 {}
                                 PostResult post(const DocumentModel &m, const PostAnswers &a,
                                                 const std::optional<AllocationResult> &al,
                                                 const std::optional<ContractEntryRef> &e) override
                                 {
                                     out->push_back(m);
                                     return FakePoster::post(m, a, al, e);
                                 }
                             };
                             return std::make_unique<Recorder>(std::move(conn), &posted);
                         });
    // A company without customers is told to create its customer master
    // files (a customer not found is the posting's own refusal).
    db->execute(QStringLiteral("UPDATE Debtors SET CompanyCode = 'XX'"));
    msg.expect(ExpectedBox{QStringLiteral("Master File Required"), vbOK,
                           QStringLiteral("You cannot process any transactions until you create the necessary "
                                          "customer master files!"),
                           MsgIcon::None, MsgButtons::OK});
    form->ProInvoiceAccept_Click();
    EXPECT_TRUE(msg.done());
    db->execute(QStringLiteral("UPDATE Debtors SET CompanyCode = '00'"));
    EXPECT_TRUE(posted.empty());

    type(form, "CodeSelect", QStringLiteral("C1"));
    msg.expect(ExpectedBox{QStringLiteral("Invoice Processed"), vbOK, QStringLiteral("Invoice Processed - INV1"),
                           std::nullopt, std::nullopt});
    form->ProInvoiceAccept_Click();
    EXPECT_TRUE(msg.done());
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].layout, DocumentLayout::Professional);
    EXPECT_EQ(posted[0].totals.total, money("1767"));
    EXPECT_EQ(posted[0].serviceLines[0].value(), money("1250"));
}

} // namespace
