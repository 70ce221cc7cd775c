// Professional documents accepted on the document form: the invoice posts
// through the professional posting, prints its original and closes; the
// credit note goes through the open-item allocation window, which posts it
// with the clerk's allocation; a charged line whose hours or rate is blank is
// refused naming the line, and nothing is posted.

#include "customer_posting/forms/accept_fixture.h"

#include "cashbook/forms/Aging.h"
#include "professional/core/ProfessionalDocumentPoster.h"

#include "errors/error_log.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QFile>
#include <QPushButton>
#include <QTableWidget>

using namespace posting;

class ProfessionalAcceptTest : public DocumentAcceptTest {
protected:
    void SetUp() override
    {
        DocumentAcceptTest::SetUp();
        exec("UPDATE [Company Setup] SET InvoiceType = 'Professional1', DefaultTaxRate = 14");
        registerProfessionalDocumentPosters();
        installAgingWindow();
        setInvoicePrinter([this](const QString &, const QString &, const QString &number, const QString &copyKind, bool,
                                 const QString &kindWord, double) {
            printed << number + QLatin1Char(' ') + copyKind + QLatin1Char(' ') + kindWord;
            return QString();
        });
    }
    void TearDown() override
    {
        setAllocationWindowOpener({});
        DocumentPosters::set(DocumentKind::CustomerInvoice, DocumentLayout::Professional, {});
        DocumentPosters::set(DocumentKind::CustomerCreditNote, DocumentLayout::Professional, {});
        DocumentAcceptTest::TearDown();
    }

    // The document's form with the customer (C1 unless named), the date and service rows typed
    // (hours, details, rate, typed total; an empty text leaves the cell alone).
    Invoice *typeDocument(DocumentKind kind, const std::vector<std::array<const char *, 4>> &rows,
                          const QString &customer = QStringLiteral("C1"))
    {
        if (!SetUpDocumentForm(kind)) return nullptr;
        Invoice *form = documentForm(kind);
        type(form, "CodeSelect", customer);
        type(form, "InvDate", QStringLiteral("4/15/2024"));
        auto *lines = form->findChild<QTableWidget *>(QStringLiteral("ServiceLines"));
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int c : {1, 0, 2, 3})
                if (*rows[r][std::size_t(c)])
                    lines->setItem(int(r), c, new QTableWidgetItem(QString::fromUtf8(rows[r][std::size_t(c)])));
        return form;
    }

    // The credit note of 2 hours at 50 typed and accepted on its form: the
    // allocation window that its Accept opens.
    Aging *acceptCreditNote()
    {
        Invoice *form = typeDocument(DocumentKind::CustomerCreditNote, {{"2", "Refund of advice", "50", ""}});
        if (!form) return nullptr;
        form->ProInvoiceAccept_Click();
        return FormRegistry::global().find<Aging>(QStringLiteral("Aging"));
    }

    QString logged() const
    {
        QFile log(tempPath(QStringLiteral("errors.txt")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // The allocation window opened by the form's Accept, with the transaction's row double-clicked.
    static Aging *allocateOnWindow(Invoice *form, std::int64_t id)
    {
        form->ProInvoiceAccept_Click();
        Aging *w = FormRegistry::global().find<Aging>(QStringLiteral("Aging"));
        if (!w) return nullptr;
        for (std::size_t i = 0; i < w->allocation().rows().size(); ++i)
            if (w->allocation().row(i).transactionId == id) {
                w->grid()->setCurrentIndex(w->grid()->model()->index(int(i), 0));
                w->TDBGridS1_DblClick();
            }
        return w;
    }

    QStringList printed;
};

TEST_F(ProfessionalAcceptTest, AnInvoiceAcceptedOnTheFormIsPostedPrintedAndClosed)
{
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = typeDocument(DocumentKind::CustomerInvoice, {{"2", "Consulting", "50", ""}});
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->findChild<QPushButton *>(QStringLiteral("ProInvoiceAccept"))->isEnabled());
    EXPECT_EQ(form->model().totals.total, cur("114"));
    bringOutPickLists({PickListKind::Customers, PickListKind::StockItems, PickListKind::Suppliers});
    msg.expect(ExpectedBox{QStringLiteral("Invoice Processed"), vbOK, QStringLiteral("Invoice Processed - INV42"),
                           MsgIcon::Information, MsgButtons::OK});
    form->ProInvoiceAccept_Click();
    EXPECT_TRUE(msg.done());
    // The customer and stock lists are put away; the supplier list stays as it was.
    expectPickListsPutAway(
            {{PickListKind::Customers, true}, {PickListKind::StockItems, true}, {PickListKind::Suppliers, false}});
    EXPECT_EQ(row("SELECT InvNo, DocType, TotalExVAT, VATAmt, OverAllTotal FROM InvoiceHistDetails"),
              QStringLiteral("INV42|IN|100|14|114"));
    EXPECT_EQ(row("SELECT Description, Quantity, SellPrice, TotalSell FROM InvoiceHistItems"),
              QStringLiteral("Consulting|2|50|100"));
    EXPECT_EQ(printed, QStringList({QStringLiteral("INV42 Original Invoice")}));
    EXPECT_EQ(documentForm(DocumentKind::CustomerInvoice), nullptr);
    expectBooks();
}

// A company without customers is told so before anything else, for an
// invoice and for a credit note alike; nothing is posted and the form stays.
TEST_F(ProfessionalAcceptTest, WithoutCustomerMasterFilesNothingIsPostedOrAllocated)
{
    for (DocumentKind kind : {DocumentKind::CustomerInvoice, DocumentKind::CustomerCreditNote}) {
        SCOPED_TRACE(int(kind));
        Invoice *form = typeDocument(kind, {{"2", "Consulting", "50", ""}});
        ASSERT_NE(form, nullptr);
        exec("DELETE FROM Debtors");
        const QString before = dumpAll(*db);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{
                QStringLiteral("Master File Required"), vbOK,
                QStringLiteral(
                        "You cannot process any transactions until you create the necessary customer master files!"),
                MsgIcon::None, MsgButtons::OK});
        form->ProInvoiceAccept_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(dumpAll(*db), before);
        EXPECT_EQ(documentForm(kind), form);
        EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Aging")), nullptr);
        EXPECT_TRUE(printed.isEmpty());
        exec("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'C1', 'One')");
    }
}

// A line with a total but no rate is a type mismatch of the line rows: the
// error handler's box and log line under "Invoice Update", then the posting's
// own box with the step it was in; nothing is posted and the form stays.
TEST_F(ProfessionalAcceptTest, ALineWithATotalButNoRateTakesThePostingsErrorPathAndNothingIsPosted)
{
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = typeDocument(DocumentKind::CustomerInvoice,
                                 {{"2", "Consulting", "50", ""}, {"", "Travel", "", "30"}});
    ASSERT_NE(form, nullptr);
    const QString before = dumpAll(*db);
    msg.expect(QStringLiteral("Tavora"), vbOK); // the error handler's own box
    msg.expect(ExpectedBox{QStringLiteral("Aborting Invoice Update"), vbOK,
                           QStringLiteral("Updating General Ledger \n\n  Type mismatch"), MsgIcon::Critical,
                           MsgButtons::OK});
    form->ProInvoiceAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(logged().contains(QStringLiteral(" - Called From - Invoice Update - "))) << logged().toStdString();
    EXPECT_EQ(dumpAll(*db), before);
    EXPECT_NE(documentForm(DocumentKind::CustomerInvoice), nullptr);
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(ProfessionalAcceptTest, ACreditNoteIsPostedByTheAllocationWindowWithTheClerksAllocation)
{
    const QString inv = postOk(document(DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 1, 100, 0, 14)}));
    const std::int64_t id = scalar("SELECT ID FROM DrsTrans WHERE [Transaction] = ?", {inv}).toLongLong();
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = typeDocument(DocumentKind::CustomerCreditNote, {{"2", "Refund of advice", "50", ""}});
    ASSERT_NE(form, nullptr);
    // Copies asked for on the stock layout's page count for nothing here: the
    // professional credit note is printed once, as the original.
    type(form, "PrintCopies", QStringLiteral("3"));
    Aging *w = allocateOnWindow(form, id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tag(), QStringLiteral("CustCreditNote"));
    EXPECT_EQ(w->allocation().totalPaid(), cur("-114"));
    EXPECT_TRUE(w->allocation().balPaid().isZero());
    w->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());

    EXPECT_EQ(row("SELECT InvNo, OverAllTotal FROM InvoiceHistDetails WHERE DocType = 'CN'"),
              QStringLiteral("CRN42|114"));
    EXPECT_EQ(row("SELECT Amount, Paid, PeriodCleared FROM DrsTrans WHERE Type = 'CN'"),
              QStringLiteral("-114|114|4"));
    EXPECT_EQ(row("SELECT Paid, PeriodCleared FROM DrsTrans WHERE ID = ?", {id}), QStringLiteral("-114|4"));
    EXPECT_EQ(printed, QStringList({QStringLiteral("CRN42 Original Credit Note")}));
    EXPECT_EQ(documentForm(DocumentKind::CustomerCreditNote), nullptr);
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Aging")), nullptr);
    expectBooks();
}

// A run-time error met by the posting's look-ups (here the calendar gone after
// the invoice was typed) ends in the posting's own error path: the error
// handler logs it under "Invoice Update" and shows its box, then the posting's
// box names the step (none yet: the period is its first) and the error; the
// invoice stays on its form with nothing written.
TEST_F(ProfessionalAcceptTest, ARunTimeErrorInAnInvoicesLookUpsTakesThePostingsErrorPath)
{
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    Invoice *form = typeDocument(DocumentKind::CustomerInvoice, {{"2", "Consulting", "50", ""}});
    ASSERT_NE(form, nullptr);
    exec("ALTER TABLE FinancialCalendar RENAME TO Gone");
    const QString before = dumpAll(*db);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Tavora"), vbOK); // the error handler's own box
    msg.expect(ExpectedBox{QStringLiteral("Aborting Invoice Update"), vbOK, std::nullopt, MsgIcon::Critical,
                           MsgButtons::OK});
    EXPECT_NO_THROW(form->ProInvoiceAccept_Click());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.last().text.startsWith(QStringLiteral("  "))) << msg.last().text.toStdString();
    EXPECT_TRUE(logged().contains(QStringLiteral(" - Called From - Invoice Update - "))) << logged().toStdString();
    EXPECT_EQ(dumpAll(*db), before);
    EXPECT_EQ(documentForm(DocumentKind::CustomerInvoice), form);
    EXPECT_TRUE(printed.isEmpty());
}

// The same for a credit note accepted in the allocation window: the error is
// the posting's ("Credit Note Update", "Aborting Credit Note Update"), and
// both windows stay open with the clerk's allocation.
TEST_F(ProfessionalAcceptTest, ARunTimeErrorInACreditNotesLookUpsTakesThePostingsErrorPath)
{
    const QString inv = postOk(document(DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 1, 100, 0, 14)}));
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    ScriptedMsg msg(gtestMsgFailure());
    Aging *w = acceptCreditNote();
    ASSERT_NE(w, nullptr);
    Invoice *form = documentForm(DocumentKind::CustomerCreditNote);
    w->TDBGridS1_DblClick(); // the invoice, the only open item, takes the whole credit
    ASSERT_TRUE(w->allocation().balPaid().isZero());
    exec("ALTER TABLE FinancialCalendar RENAME TO Gone");
    const QString before = dumpAll(*db);
    msg.expect(QStringLiteral("Tavora"), vbOK);
    msg.expect(ExpectedBox{QStringLiteral("Aborting Credit Note Update"), vbOK, std::nullopt, MsgIcon::Critical,
                           MsgButtons::OK});
    EXPECT_NO_THROW(w->ButtonAccept_Click());
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(logged().contains(QStringLiteral(" - Called From - Credit Note Update - "))) << logged().toStdString();
    EXPECT_EQ(dumpAll(*db), before);
    EXPECT_EQ(FormRegistry::global().find<Aging>(QStringLiteral("Aging")), w);
    EXPECT_TRUE(w->allocation().balPaid().isZero());
    EXPECT_EQ(documentForm(DocumentKind::CustomerCreditNote), form);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(scalar("SELECT Paid FROM DrsTrans WHERE [Transaction] = ?", {inv}).toDouble(), 0.0);
}

// A suspended customer's invoice is refused at Accept with nothing posted and
// the invoice left on its form; a credit note to the same customer is not
// (its road has no such check): it goes on to the allocation window.
TEST_F(ProfessionalAcceptTest, ASuspendedCustomersInvoiceIsRefusedButItsCreditNoteIsAllocated)
{
    exec("UPDATE Debtors SET Suspended = 1 WHERE Code = 'C1'");
    const QString before = dumpAll(*db);
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form = typeDocument(DocumentKind::CustomerInvoice, {{"2", "Consulting", "50", ""}});
    ASSERT_NE(form, nullptr);
    msg.expect(ExpectedBox{QStringLiteral("Account Suspended"), vbOK,
                           QStringLiteral("This Account has been suspended.\n\nNo further postings are allowed to "
                                          "this account until this matter has been rectified."),
                           MsgIcon::Information, MsgButtons::OK});
    form->ProInvoiceAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(dumpAll(*db), before);
    EXPECT_EQ(documentForm(DocumentKind::CustomerInvoice), form);
    EXPECT_TRUE(printed.isEmpty());

    Aging *w = acceptCreditNote();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->allocation().totalPaid(), cur("-114"));
}

// A customer billed in US dollars (F1, rate 2): the professional credit note of
// 114.00 dollars is spread in the window as the 228.00 at home it credits, the
// amount the invoice of 114.00 dollars stands at; the posting applies the
// window's figures as they stand, so the invoice is closed with the balance.
TEST_F(ProfessionalAcceptTest, AForeignCustomersCreditNoteIsAllocatedAndPostedInHomeCurrency)
{
    const QString inv = postOk(
            document(DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 1, 100, 0, 14)}, QStringLiteral("F1")));
    const std::int64_t id = scalar("SELECT ID FROM DrsTrans WHERE [Transaction] = ?", {inv}).toLongLong();
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *form =
            typeDocument(DocumentKind::CustomerCreditNote, {{"2", "Refund of advice", "50", ""}}, QStringLiteral("F1"));
    ASSERT_NE(form, nullptr);
    Aging *w = allocateOnWindow(form, id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->allocation().totalPaid(), cur("-228"));
    EXPECT_TRUE(w->allocation().balPaid().isZero());
    w->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());

    EXPECT_EQ(row("SELECT Amount, ForexAmount, Paid, PeriodCleared, AgeCurr FROM DrsTrans WHERE Type = 'CN'"),
              QStringLiteral("-228|-114|228|4|-228"));
    EXPECT_EQ(row("SELECT Paid, PeriodCleared FROM DrsTrans WHERE ID = ?", {id}), QStringLiteral("-228|4"));
    // The ageing, the balance and the open items agree: nothing is left open.
    EXPECT_EQ(account(QStringLiteral("F1")), QStringLiteral("0|0|0|0|0|0 open: 0"));
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Aging")), nullptr);
    expectBooks();
}
