// The supplier invoice and credit note accepted on the document form: the
// invoice posts and says so; the credit note hands over to the open-item
// allocation window, whose Accept posts it with the clerk's allocation and
// closes both windows, or, refused, keeps the window open with nothing written.

#include "supplier_posting/forms/supplier_form_fixture.h"

#include "ledger/core/Reconciliation.h"
#include "picklists/forms/SalesAgents.h"

#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QTableView>

using namespace posting;

class SupplierAcceptTest : public SupplierFormTest {
protected:
    // One A1 at 100 (VAT 15%) typed on the form of the kind for V1, reference ref.
    Invoice *typeDocument(DocumentKind kind, const QString &ref)
    {
        Invoice *form = openDocument(kind, ref);
        if (form) typeLine(form, QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("100"));
        return form;
    }
    static int rowOf(Aging *w, std::int64_t id)
    {
        for (std::size_t i = 0; i < w->allocation().rows().size(); ++i)
            if (w->allocation().row(i).transactionId == id) return int(i);
        return -1;
    }
    // An invoice posted through the form; its CrsTrans ID.
    std::int64_t acceptInvoice(ScriptedMsg &msg, const QString &ref)
    {
        Invoice *form = typeDocument(DocumentKind::SupplierInvoice, ref);
        if (!form) return 0;
        msg.expect(ExpectedBox{QStringLiteral("Confirm Transaction Update"), vbYes});
        msg.expect(ExpectedBox{QStringLiteral("Suppliers Invoice Updated Succesfully"), vbOK,
                               QStringLiteral("Suppliers Invoice succesfully processed"), MsgIcon::Information,
                               MsgButtons::OK});
        form->Accept_Click();
        return scalar("SELECT ID FROM CrsTrans WHERE [Transaction] = ?", {ref}).toLongLong();
    }
    // The credit note RET-1 typed and accepted: its allocation window, with
    // the invoice inv allocated by a double click (null when it did not open).
    Aging *handOverCreditNote(ScriptedMsg &msg, std::int64_t inv)
    {
        Invoice *form = typeDocument(DocumentKind::SupplierCreditNote, QStringLiteral("RET-1"));
        if (!form) return nullptr;
        msg.expect(ExpectedBox{QStringLiteral("Confirm Transaction Update"), vbYes});
        form->Accept_Click();
        Aging *w = FormRegistry::global().find<Aging>(QStringLiteral("Aging"));
        if (!w) return nullptr;
        w->grid()->setCurrentIndex(w->grid()->model()->index(rowOf(w, inv), 0));
        w->TDBGridS1_DblClick();
        return w;
    }
};

TEST_F(SupplierAcceptTest, TheInvoicePostsFromTheFormAndTheFormCloses)
{
    ScriptedMsg msg(gtestMsgFailure());
    const std::int64_t id = acceptInvoice(msg, QStringLiteral("GRN-1"));
    EXPECT_TRUE(msg.done());
    ASSERT_NE(id, 0);
    EXPECT_EQ(row("SELECT Type, Amount, Period FROM CrsTrans WHERE ID = ?", {id}), QStringLiteral("CI|-115|4"));
    EXPECT_EQ(row("SELECT QtyReceived, Cost FROM Receipts WHERE Reference = 'GRN-1'"), QStringLiteral("1|100"));
    EXPECT_EQ(documentForm(DocumentKind::SupplierInvoice), nullptr);
    expectBooks();
}

TEST_F(SupplierAcceptTest, TheCreditNotePostsWithTheAllocationWindowsAllocation)
{
    ScriptedMsg msg(gtestMsgFailure());
    const std::int64_t inv = acceptInvoice(msg, QStringLiteral("GRN-1"));
    ASSERT_TRUE(msg.done());

    Aging *w = handOverCreditNote(msg, inv);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tag(), QStringLiteral("SuppCreditNote"));
    w->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());

    EXPECT_EQ(row("SELECT Paid, PeriodCleared FROM CrsTrans WHERE ID = ?", {inv}), QStringLiteral("115|4"));
    EXPECT_EQ(row("SELECT Amount, AgeCurr, Paid, PeriodCleared FROM CrsTrans WHERE [Transaction] = 'RET-1'"),
              QStringLiteral("115|115|-115|4"));
    EXPECT_EQ(documentForm(DocumentKind::SupplierCreditNote), nullptr);
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Aging")), nullptr);
    expectBooks();
}

TEST_F(SupplierAcceptTest, ARefusedCreditNoteKeepsTheAllocationWindowOpenAndWritesNothing)
{
    ScriptedMsg msg(gtestMsgFailure());
    const std::int64_t inv = acceptInvoice(msg, QStringLiteral("GRN-1"));
    ASSERT_TRUE(msg.done());
    Aging *w = handOverCreditNote(msg, inv);
    ASSERT_NE(w, nullptr);
    // The invoice is deleted meanwhile.
    exec("DELETE FROM CrsTrans WHERE ID = ?", {inv});
    const QString before = dumpAll(*db);
    msg.expect(ExpectedBox{QStringLiteral("Aging Error"), vbOK,
                           QStringLiteral("An error has occurred in the aging / clearing procedure relating to V1. "
                                          "Correct the above and try again!"),
                           MsgIcon::Critical, MsgButtons::OK});
    w->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(dumpAll(*db), before);
    EXPECT_EQ(FormRegistry::global().find<Aging>(QStringLiteral("Aging")), w);
    ASSERT_NE(documentForm(DocumentKind::SupplierCreditNote), nullptr);
    EXPECT_FALSE(documentForm(DocumentKind::SupplierCreditNote)->model().posted);
}

// A credit note settles part of an invoice; the supplier's statement then
// shows the invoice and the reconciliation pays what is still owed on it. The
// credit note's allocation is posted, so nothing keeps the invoice out of the
// payment batch.
TEST_F(SupplierAcceptTest, AnInvoicePartSettledByAPostedCreditNoteGoesIntoThePaymentBatch)
{
    ScriptedMsg msg(gtestMsgFailure());
    Invoice *invoice = typeDocument(DocumentKind::SupplierInvoice, QStringLiteral("GRN-2"));
    ASSERT_NE(invoice, nullptr);
    typeLine(invoice, QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("100"));
    msg.expect(ExpectedBox{QStringLiteral("Confirm Transaction Update"), vbYes});
    msg.expect(ExpectedBox{QStringLiteral("Suppliers Invoice Updated Succesfully"), vbOK});
    invoice->Accept_Click();
    const std::int64_t inv = scalar("SELECT ID FROM CrsTrans WHERE [Transaction] = 'GRN-2'").toLongLong();
    ASSERT_NE(inv, 0);
    ASSERT_EQ(row("SELECT Amount FROM CrsTrans WHERE ID = ?", {inv}), QStringLiteral("-230"));

    Aging *w = handOverCreditNote(msg, inv);
    ASSERT_NE(w, nullptr);
    w->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    ASSERT_EQ(row("SELECT Paid FROM CrsTrans WHERE ID = ?", {inv}), QStringLiteral("115"));

    ReconSelection s;
    s.mode = ReconMode::Creditors;
    s.company = row("SELECT CompanyCode FROM CrsTrans WHERE ID = ?", {inv});
    s.branch = row("SELECT BranchCode FROM CrsTrans WHERE ID = ?", {inv});
    s.code = QStringLiteral("V1");
    s.from = vb::Date(QDate(2024, 4, 1));
    s.to = vb::Date(QDate(2024, 4, 30));
    s.period = 4;
    ASSERT_TRUE(markReconRow(*db, s, inv, MarkKind::Clear).written);
    EXPECT_EQ(addReconciledToPaymentBatch(*db, s, QStringLiteral("CLERK")), 1);
    EXPECT_EQ(row("SELECT CrsTransID, Allocate FROM [CrsTrans Tmp] WHERE BatchNo = 'AutoPay'"),
              QString::number(inv) + QStringLiteral("|115"));
    expectBooks();
}

// The clerk abandons the credit note on its form (Abort, Yes) while its
// allocation window is still open: the allocation goes with it, so no later
// Accept there can post the abandoned document, and its work rows go too (left
// behind, they would keep the invoice out of the supplier's payment batch).
// No keeps both.
TEST_F(SupplierAcceptTest, AnAbandonedCreditNoteTakesItsAllocationWindowWithIt)
{
    const auto allocationRows = [this] {
        return scalar("SELECT COUNT(*) FROM [CrsTrans Tmp] WHERE BatchNo = 'SuppCredit'").toLongLong();
    };
    ScriptedMsg msg(gtestMsgFailure());
    const std::int64_t inv = acceptInvoice(msg, QStringLiteral("GRN-1"));
    ASSERT_TRUE(msg.done());
    Aging *w = handOverCreditNote(msg, inv);
    ASSERT_NE(w, nullptr);

    Invoice *form = documentForm(DocumentKind::SupplierCreditNote);
    ASSERT_NE(form, nullptr);
    msg.expect(ExpectedBox{QStringLiteral("Supplier Credit Note Abort"), vbNo});
    form->InvAbort_Click();
    EXPECT_EQ(FormRegistry::global().find<Aging>(QStringLiteral("Aging")), w);
    ASSERT_GT(allocationRows(), 0);

    const QString before = dumpAll(*db, {QStringLiteral("CrsTrans Tmp")});
    msg.expect(ExpectedBox{QStringLiteral("Supplier Credit Note Abort"), vbYes});
    form->InvAbort_Click();
    EXPECT_TRUE(msg.done());
    if (Aging *left = FormRegistry::global().find<Aging>(QStringLiteral("Aging"))) {
        ADD_FAILURE() << "the allocation window of the abandoned credit note is still open";
        left->ButtonAccept_Click();
    }
    EXPECT_EQ(allocationRows(), 0);
    EXPECT_EQ(dumpAll(*db, {QStringLiteral("CrsTrans Tmp")}), before);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CrsTrans WHERE [Transaction] = 'RET-1'").toLongLong(), 0);
}

// The tab order's way: the quantity received opens the capture list, the clerk
// types the unit's number there, then leaves the cost price of an item whose
// purchase account carries no cost-ledger code. The number stays with the line:
// the invoice receives the unit and the credit note returns it.
TEST_F(SupplierAcceptTest, ASerialNumberTypedBeforeThePriceIsReceivedAndReturned)
{
    setOption("SerialNumberTracking", true);
    ScriptedMsg msg(gtestMsgFailure());
    std::int64_t invoiceId = 0;
    for (DocumentKind kind : {DocumentKind::SupplierInvoice, DocumentKind::SupplierCreditNote}) {
        const bool invoice = kind == DocumentKind::SupplierInvoice;
        SCOPED_TRACE(invoice ? "invoice" : "credit note");
        ASSERT_TRUE(SetUpDocumentForm(kind));
        Invoice *form = documentForm(kind);
        type(form, "CodeSelect", QStringLiteral("V1"));
        type(form, "InvDate", QStringLiteral("4/15/2024"));
        type(form, "SupplierRef", invoice ? QStringLiteral("GRN-S") : QStringLiteral("RET-S"));
        type(form, "StkCodeSelect", QStringLiteral("S1"));
        type(form, "Supplied", QStringLiteral("1"));
        auto *list = FormRegistry::global().find<SalesAgents>(QStringLiteral("SerialNumbersList"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->model()->rowCount(), 1);
        ASSERT_TRUE(list->model()->setData(list->model()->index(0, 0), QStringLiteral("SN-5")));
        ASSERT_TRUE(list->model()->submitRow());
        type(form, "SellPrice", QStringLiteral("100"));
        EXPECT_EQ(scalar("SELECT group_concat(SerialNumber) FROM SerialNumberCapture WHERE DocKey = ?",
                         {form->model().docKey})
                          .toText(),
                  QStringLiteral("SN-5"));
        leave(form->findChild<QLineEdit *>(QStringLiteral("Total")));
        ASSERT_EQ(form->model().lines.size(), 1u);

        msg.expect(ExpectedBox{QStringLiteral("Confirm Transaction Update"), vbYes});
        if (invoice) {
            msg.expect(ExpectedBox{QStringLiteral("Suppliers Invoice Updated Succesfully"), vbOK});
            form->Accept_Click();
            invoiceId = scalar("SELECT ID FROM CrsTrans WHERE [Transaction] = 'GRN-S'").toLongLong();
            ASSERT_NE(invoiceId, 0);
        } else {
            form->Accept_Click();
            Aging *w = FormRegistry::global().find<Aging>(QStringLiteral("Aging"));
            ASSERT_NE(w, nullptr);
            w->grid()->setCurrentIndex(w->grid()->model()->index(rowOf(w, invoiceId), 0));
            w->TDBGridS1_DblClick();
            w->ButtonAccept_Click();
        }
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(documentForm(kind), nullptr);
        EXPECT_EQ(row("SELECT SerialNo || ':' || InStock FROM SerialNumbers"),
                  invoice ? QStringLiteral("SN-5:1") : QStringLiteral("SN-5:0"));
        EXPECT_EQ(row("SELECT QtyInStock FROM StockMast WHERE BranchCode = '000' AND Code = 'S1'"),
                  invoice ? QStringLiteral("6") : QStringLiteral("5"));
    }
    EXPECT_EQ(row("SELECT group_concat(DocType || ':' || Reference) FROM SerialNumberTransactions"),
              QStringLiteral("CI:GRN-S,CC:RET-S"));
    expectBooks();
}

// The supplier credit note posted: the supplier and stock pick lists are put
// away (minimised), the customer list stays as it was; and, the print of a
// supplier document being no customer document, nothing is printed even with
// the option to print supplier documents on.
TEST_F(SupplierAcceptTest, APostedCreditNotePutsTheSupplierAndStockListsAwayAndPrintsNothing)
{
    setOption("PrintCrsInv", true);
    QStringList printed;
    setInvoicePrinter([&printed](const QString &, const QString &, const QString &number, const QString &copyKind,
                                 bool, const QString &kindWord, double) {
        printed << number + QLatin1Char(' ') + copyKind + QLatin1Char(' ') + kindWord;
        return QString();
    });
    ScriptedMsg msg(gtestMsgFailure());
    const std::int64_t inv = acceptInvoice(msg, QStringLiteral("GRN-1"));
    ASSERT_TRUE(msg.done());
    Aging *w = handOverCreditNote(msg, inv);
    ASSERT_NE(w, nullptr);
    bringOutPickLists({PickListKind::Suppliers, PickListKind::StockItems, PickListKind::Customers});
    w->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(documentForm(DocumentKind::SupplierCreditNote), nullptr);
    expectPickListsPutAway(
            {{PickListKind::Suppliers, true}, {PickListKind::StockItems, true}, {PickListKind::Customers, false}});
    EXPECT_TRUE(printed.isEmpty()) << printed.join(QLatin1Char(',')).toStdString();
    expectBooks();
}
