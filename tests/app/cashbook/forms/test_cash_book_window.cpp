// The cash book and journal window driven as a clerk drives it: lines typed
// and committed by leaving the amount fields, the allocation window answered
// by a scripted opener, the VAT analysis, Accept's checks and messages, the
// journal reference, a line picked back and the close guard.

#include "cashbook/cashbook_fixture.h"
#include "ui/testing/close_forms.h"

#include "cashbook/forms/AllocationRequest.h"
#include "cashbook/forms/CashBook.h"
#include "jobs/forms/JobCostLedgerCapture.h"
#include "cashbook/forms/CashBookVat.h"
#include "picklists/core/PickListSources.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickLists.h"
#include "picklists/pick_drop_test.h"
#include "shell/forms/Calendar.h"

#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "shell/core/program_state.h"

#include "db/workspace.h"
#include "errors/error_log.h"
#include "ui/FormRegistry.h"
#include "ui/WindowPlace.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/format.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <algorithm>
#include <optional>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

using cashbook::cur;

namespace {

void leave(QWidget *control)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(control, &out);
}

QLineEdit *edit(QWidget *form, const char *name)
{
    auto *e = form->findChild<QLineEdit *>(QString::fromLatin1(name));
    EXPECT_NE(e, nullptr) << name;
    return e;
}

void type(QWidget *form, const char *name, const QString &text)
{
    QLineEdit *e = edit(form, name);
    e->setText(text);
    leave(e);
}

QString date(int y, int m, int d) { return vb::Format(Variant(vb::Date(y, m, d)), QStringLiteral("Short Date")); }

const PickListKind kCashBookMasterLists[] = {PickListKind::Customers, PickListKind::Suppliers,
                                             PickListKind::GeneralLedger};

// The customers, suppliers and ledger pick lists built and put in name order.
void masterListsInNameOrder()
{
    ASSERT_TRUE(BuildCustomerPickGrid());
    ASSERT_TRUE(BuildSupplierPickGrid());
    ASSERT_TRUE(BuildLedgerPickGrid());
    SetPickListOrder(QStringLiteral("Customers By Name Suppliers By Name Ledger By Name"));
    for (PickListKind k : kCashBookMasterLists) ASSERT_FALSE(isCodeOrder(pickList(k)->recordset()->name()));
}

// The purchase journal of order PO7: 100.00 to expenses, credited to supplier S1, received 2024-03-20.
CashBook *openPurchaseJournalOfPO7(const std::shared_ptr<Database> &db)
{
    std::vector<CashBookLine> lines = {
            cashbook::line(QStringLiteral("5000"), "100", QString(), QStringLiteral("GRN7")),
            cashbook::line(QStringLiteral("2100"), "-100", QStringLiteral("S1"), QStringLiteral("GRN7"))};
    lines[1].buckets = {};
    return CashBook::openPurchaseJournal(db, lines, vb::Date(2024, 3, 20),
                                         {{QStringLiteral("000"), QStringLiteral("PO7")}});
}

QStringList gridLines(CashBook *f)
{
    QStringList out;
    QTableWidget *g = f->grid();
    for (int r = 0; r < f->entry().lineCount(); ++r) {
        QStringList cells;
        for (int c : {0, 1, 6, 7, 8, 13, 14, 15}) cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
        out << cells.join(u' ');
    }
    return out;
}

class CashBookWindowTest : public CashBookProgramTest {
protected:
    void SetUp() override
    {
        CashBookProgramTest::SetUp();
        // The allocation window, scripted: it answers with the next result.
        setAllocationWindowOpener([this](const AllocationRequest &r) {
            requests.push_back(r);
            if (answers.empty()) {
                if (r.aborted) r.aborted();
                return;
            }
            const AllocationResult a = answers.front();
            answers.erase(answers.begin());
            r.accepted(a);
        });
    }
    void TearDown() override
    {
        setAllocationWindowOpener({});
        CashBookProgramTest::TearDown();
    }

    CashBook *openReceipts()
    {
        CashBook *f = CashBook::openCashBook(db);
        EXPECT_FALSE(f->captureLayout());
        f->Receipts_Click();
        EXPECT_TRUE(f->captureLayout());
        type(f, "EntryDate", date(2024, 3, 15));
        return f;
    }
    // A payment to supplier S1 dated 15/3/2024, its account and supplier typed
    // (ready for the supplier's prepared batch).
    CashBook *openPaymentToS1()
    {
        CashBook *f = CashBook::openCashBook(db);
        f->Payments_Click();
        type(f, "EntryDate", date(2024, 3, 15));
        type(f, "LedgerCode", QStringLiteral("2100"));
        type(f, "SubAccCode", QStringLiteral("S1"));
        return f;
    }
    // A receipt of 100.00 of which only 60.00 was allocated: its analysis opens
    // with the amounts as the allocation hands them over, which do not add up.
    CashBookVat *partlyAllocatedReceipt(CashBook *f)
    {
        answers.push_back(cashbook::wholeAllocation(invoiceId(), cur("-60"), false));
        typeLine(f, QStringLiteral("1100"), QStringLiteral("C1"), "", "100");
        auto *vat = FormRegistry::global().find<CashBookVat>(QStringLiteral("CashBookVat"));
        if (!vat) return nullptr;
        EXPECT_EQ(edit(vat, "TotalSubAccEntry")->text(), QStringLiteral("-60.00"));
        EXPECT_EQ(edit(vat, "TotalBank")->text(), QStringLiteral("20.00"));
        EXPECT_EQ(edit(vat, "DiscountAmount")->text(), QStringLiteral("-40.00"));
        return vat;
    }
    // Types one line: account (and customer or supplier), reference, debit or credit.
    static void typeLine(CashBook *f, const QString &ledger, const QString &sub, const char *debit, const char *credit)
    {
        type(f, "LedgerCode", ledger);
        if (!sub.isEmpty()) type(f, "SubAccCode", sub);
        edit(f, "Ref")->setText(QStringLiteral("R1"));
        edit(f, "Description")->setText(QStringLiteral("Typed"));
        if (*debit) type(f, "Debit", QString::fromLatin1(debit));
        if (*credit) type(f, "Credit", QString::fromLatin1(credit));
    }

    // A journal dated 15/3/2024, its own references typed.
    CashBook *openJournalDated()
    {
        CashBook *f = CashBook::openJournal(db);
        f->findChild<QCheckBox *>(QStringLiteral("chkSystemJournalRef"))->setChecked(false);
        type(f, "EntryDate", date(2024, 3, 15));
        return f;
    }
    // The same holding a credit of 100.00 to customer C1, allocated to the invoice in full.
    CashBook *openJournalWithACustomerCredit()
    {
        CashBook *f = openJournalDated();
        answers.push_back(cashbook::wholeAllocation(invoiceId(), cur("-100")));
        typeLine(f, QStringLiteral("1100"), QStringLiteral("C1"), "", "100");
        return f;
    }
    // The same holding a bank line of 100.00 Dr, whose allocation window keeps
    // each request unanswered in `pending`.
    CashBook *openJournalHoldingAllocations(AllocationRequest &pending)
    {
        setAllocationWindowOpener([&pending](const AllocationRequest &r) { pending = r; });
        CashBook *f = openJournalDated();
        typeLine(f, QStringLiteral("8400"), QString(), "100", "");
        return f;
    }

    // The entry posted in one period on one date: the journal accepted, every
    // box answered, its ledger rows all of that date and period.
    void expectPostedOn(CashBook *f, ScriptedMsg &msg, const vb::Date &date, int period)
    {
        f->Accept_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT [Date] || '/' || Period) FROM LedTrans")),
                  text(QStringLiteral("SELECT ? || '/' || ?"), {Variant(date), period}));
        expectBooks();
    }

    std::vector<AllocationRequest> requests;
    std::vector<AllocationResult> answers;
};

// The VAT 14 example: a receipt of 100.00 allocated in full, the bank amount
// changed to 98.00, gives the four lines and posts them.
TEST_F(CashBookWindowTest, ReceiptWithSettlementDiscountThroughTheVatAnalysis)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openReceipts();
    answers.push_back(cashbook::wholeAllocation(invoiceId(), cur("-100")));
    typeLine(f, QStringLiteral("1100"), QStringLiteral("C1"), "", "100");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, AgingKind::CashBookDebtor);
    EXPECT_EQ(requests[0].code, QStringLiteral("C1"));
    EXPECT_EQ(requests[0].branch, QStringLiteral("000"));
    EXPECT_EQ(requests[0].amount, cur("-100"));
    EXPECT_EQ(requests[0].period, 3);
    EXPECT_EQ(requests[0].docKey, f->entry().docKey());
    EXPECT_FALSE(requests[0].docKey.isEmpty());

    auto *vat = FormRegistry::global().find<CashBookVat>(QStringLiteral("CashBookVat"));
    ASSERT_NE(vat, nullptr);
    EXPECT_EQ(vat->windowTitle(), QStringLiteral("Cashbook - VAT Analysis"));
    EXPECT_EQ(edit(vat, "TotalSubAccEntry")->text(), QStringLiteral("-100.00"));
    EXPECT_EQ(edit(vat, "TotalBank")->text(), QStringLiteral("100.00"));
    EXPECT_EQ(edit(vat, "DiscountAmount")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(edit(vat, "BankAccCode")->text(), QStringLiteral("8400"));
    EXPECT_EQ(edit(vat, "SettlementDiscAccount")->text(), QStringLiteral("4600"));
    // An unknown account is reported and leaves no name behind; a known one names itself.
    msg.expect({QStringLiteral("Invalid Ledger Code"), vbOK,
                QStringLiteral("You must enter a valid ledger account code")});
    type(vat, "BankAccCode", QStringLiteral("9999"));
    EXPECT_EQ(edit(vat, "BankAccName")->text(), QString());
    type(vat, "BankAccCode", QStringLiteral("8400"));
    EXPECT_EQ(edit(vat, "BankAccName")->text(), QStringLiteral("Bank"));
    // The ledger list's selection fills the discount account.
    vat->pickAccount(false, QStringLiteral("4600"), QStringLiteral("Discount Allowed"));
    EXPECT_EQ(edit(vat, "SettlementDiscName")->text(), QStringLiteral("Discount Allowed"));
    type(vat, "TotalBank", QStringLiteral("98"));
    EXPECT_EQ(edit(vat, "DiscountAmount")->text(), QStringLiteral("2.00"));
    EXPECT_EQ(edit(vat, "VatAmount")->text(), QStringLiteral("0.25"));
    vat->ButtonAccept_Click();
    EXPECT_EQ(gridLines(f),
              QStringList({"1100 C1 0.00 100.00 -100.00 True 000 True", "4600  1.75 0.00 0.00 True 000 True",
                           "2200  0.25 0.00 0.00 True 000 True", "8400  98.00 0.00 0.00 True 000 True"}));

    f->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(FormRegistry::global().isOpen(QStringLiteral("CashBook")));
    EXPECT_EQ(text(QStringLiteral("SELECT money_sum(Amount) FROM LedTrans WHERE [Type] = 'CB'")), QStringLiteral("0"));
    EXPECT_EQ(row(QStringLiteral("SELECT Amount, Cleared, PeriodCleared, BankAmount, Difference FROM CashBookTrans")),
              QStringLiteral("98|False|100|0|98"));
    EXPECT_EQ(row(QStringLiteral("SELECT Paid, PeriodCleared FROM DrsTrans WHERE ID = ?"), {invoiceId()}),
              QStringLiteral("-100|3"));
    expectBooks();
}

// A receipt of 100.00 of which only 60.00 was allocated opens its analysis
// with the amounts as the allocation hands them over, which do not add up:
// Accept says so, writes nothing and recalculates them (the bank amount back
// to the 100.00 received, the rest the discount), the window staying open;
// Accept again, as the box advises, stores those lines.
TEST_F(CashBookWindowTest, VatAnalysisAcceptRecalculatesAmountsThatDoNotAddUp)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openReceipts();
    CashBookVat *vat = partlyAllocatedReceipt(f);
    ASSERT_NE(vat, nullptr);

    msg.expect({QStringLiteral("Amounts Have Been Amended"), vbOK});
    vat->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(f->entry().lineCount(), 0);
    EXPECT_EQ(edit(vat, "TotalSubAccEntry")->text(), QStringLiteral("-60.00"));
    EXPECT_EQ(edit(vat, "TotalBank")->text(), QStringLiteral("100.00"));
    EXPECT_EQ(edit(vat, "DiscountAmount")->text(), QStringLiteral("-40.00"));

    vat->ButtonAccept_Click();
    EXPECT_FALSE(FormRegistry::global().isOpen(QStringLiteral("CashBookVat")));
    const QStringList lines = gridLines(f);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString &l) {
        return l.startsWith(QStringLiteral("8400  100.00 "));
    })) << lines.join(QLatin1Char('|')).toStdString();
}

// As above, the amounts corrected by hand after the box: once the bank amount
// is left (the discount follows), Accept stores the lines.
TEST_F(CashBookWindowTest, VatAnalysisAcceptRefusesAmountsThatDoNotAddUp)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openReceipts();
    CashBookVat *vat = partlyAllocatedReceipt(f);
    ASSERT_NE(vat, nullptr);

    msg.expect({QStringLiteral("Amounts Have Been Amended"), vbOK,
                QStringLiteral("The discount amount or bank amount have been recalculated.\n\nIf the amounts are "
                               "correct select Accept again to update the entry"),
                MsgIcon::Information});
    vat->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(f->entry().lineCount(), 0);
    EXPECT_TRUE(FormRegistry::global().isOpen(QStringLiteral("CashBookVat")));

    type(vat, "TotalBank", QStringLiteral("60"));
    EXPECT_EQ(edit(vat, "DiscountAmount")->text(), QStringLiteral("0.00"));
    vat->ButtonAccept_Click();
    EXPECT_FALSE(FormRegistry::global().isOpen(QStringLiteral("CashBookVat")));
    EXPECT_EQ(gridLines(f).size(), 2);
}

// The VAT analysis serves the cash book only: a journal abandoned or posted
// meanwhile leaves the cash book's analysis open, and its Accept still
// writes the receipt's lines.
TEST_F(CashBookWindowTest, AJournalClosedMeanwhileLeavesTheCashBooksVatAnalysisOpen)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openReceipts();
    answers.push_back(cashbook::wholeAllocation(invoiceId(), cur("-100")));
    typeLine(f, QStringLiteral("1100"), QStringLiteral("C1"), "", "100");
    ASSERT_NE(FormRegistry::global().find(QStringLiteral("CashBookVat")), nullptr);

    CashBook *journal = openJournalDated();
    msg.expect({QStringLiteral("Abort Entry"), vbYes});
    journal->Exit_Click();
    EXPECT_FALSE(FormRegistry::global().isOpen(QStringLiteral("JournalForm")));
    auto *vat = FormRegistry::global().find<CashBookVat>(QStringLiteral("CashBookVat"));
    ASSERT_NE(vat, nullptr);
    type(vat, "TotalBank", QStringLiteral("98"));
    vat->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(f->entry().lineCount(), 4);
    EXPECT_TRUE(f->entry().balances());
}

// A journal with the system reference: every row carries J13, then the message.
TEST_F(CashBookWindowTest, JournalWithTheSystemReference)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = CashBook::openJournal(db);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Journal"));
    auto *box = f->findChild<QCheckBox *>(QStringLiteral("chkSystemJournalRef"));
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(edit(f, "Ref")->text(), QStringLiteral("Auto"));
    type(f, "EntryDate", date(2024, 3, 15));
    typeLine(f, QStringLiteral("5000"), QString(), "40", "");
    typeLine(f, QStringLiteral("8400"), QString(), "", "40");
    ASSERT_EQ(f->entry().lineCount(), 2);
    msg.expect({QStringLiteral("Journal Updated"), vbOK, QStringLiteral("Journal reference was 13"),
                MsgIcon::Information});
    f->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT [Transaction]) FROM LedTrans")), QStringLiteral("J13"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LastJournalNo FROM [Company Setup] WHERE BranchCode = '000'")).toLongLong(),
              13);
    expectBooks();
}

// On its way to posting Accept puts the customer, supplier and ledger pick
// lists in code order (a list in name order is read again in code order).
TEST_F(CashBookWindowTest, AcceptLeavesTheMasterPickListsInCodeOrder)
{
    ScriptedMsg msg(gtestMsgFailure());
    masterListsInNameOrder();
    if (HasFatalFailure()) return;
    CashBook *f = CashBook::openJournal(db);
    type(f, "EntryDate", date(2024, 3, 15));
    typeLine(f, QStringLiteral("5000"), QString(), "40", "");
    typeLine(f, QStringLiteral("8400"), QString(), "", "40");
    msg.expect({QStringLiteral("Journal Updated"), vbOK, QStringLiteral("Journal reference was 13"),
                MsgIcon::Information});
    f->Accept_Click();
    EXPECT_TRUE(msg.done());
    for (PickListKind k : kCashBookMasterLists) EXPECT_TRUE(isCodeOrder(pickList(k)->recordset()->name())) << int(k);
    expectBooks();
}

// Accept's checks, in order, each leaving the entry as it was.
TEST_F(CashBookWindowTest, AcceptRefusesAnEmptyOrUnbalancedEntry)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = CashBook::openJournal(db);
    type(f, "EntryDate", date(2024, 3, 15));
    msg.expect({QStringLiteral("No Entries"), vbOK, QStringLiteral("There are no entries to Accept!")});
    f->Accept_Click();
    typeLine(f, QStringLiteral("5000"), QString(), "10", "");
    typeLine(f, QStringLiteral("8400"), QString(), "", "9.99");
    msg.expect({QStringLiteral("Cannot Post - Entry Does Not Balance"), vbOK,
                QStringLiteral("The Debits and Credits must balance before you can post the entry otherwise the "
                               "ledger would be imbalanced!\n\nCorrect this before attempting to post the entry"),
                MsgIcon::Exclamation});
    f->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(f->entry().lineCount(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LedTrans")).toLongLong(), 0);

    // A refused posting shows its message after the rollback; the window stays.
    typeLine(f, QStringLiteral("2100"), QStringLiteral("S1"), "", "0.01");
    ASSERT_EQ(requests.size(), 1u); // no answer: the scripted window aborted, nothing stored
    EXPECT_EQ(f->entry().lineCount(), 2);
}

// Each stored line leaves the last line's credit cell current, as the totals
// were added up cell by cell down to it; the grid stays scrolled where the
// clerk left it.
TEST_F(CashBookWindowTest, AStoredLineLeavesTheLastLinesCreditCellCurrentWithoutScrolling)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openJournalDated();
    QTableWidget *g = f->grid();
    auto current = [g] { return QStringLiteral("%1,%2").arg(g->currentRow()).arg(g->currentColumn()); };
    auto lastCredit = [f] { return QStringLiteral("%1,7").arg(f->entry().lineCount() - 1); };
    for (int i = 0; i < 6; ++i) {
        typeLine(f, QStringLiteral("5000"), QString(), "10", "");
        EXPECT_EQ(current(), lastCredit()) << "after line " << 2 * i + 1;
        typeLine(f, QStringLiteral("8400"), QString(), "", "10");
        EXPECT_EQ(current(), lastCredit()) << "after line " << 2 * i + 2;
    }
    ASSERT_EQ(f->entry().lineCount(), 12);
    f->show();
    QCoreApplication::processEvents(); // the grid lays its rows out
    QScrollBar *bar = g->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the lines must not all fit in the grid";
    bar->setValue(0);

    typeLine(f, QStringLiteral("5000"), QString(), "5", "");
    EXPECT_EQ(current(), QStringLiteral("12,7"));
    EXPECT_EQ(bar->value(), 0);
    // A line picked back and stored again in its own row: the last line's cell again.
    bar->setValue(1);
    f->Grid1_DblClick(1);
    type(f, "Credit", QStringLiteral("12"));
    EXPECT_EQ(f->entry().line(2).credit(), cur("12"));
    EXPECT_EQ(current(), QStringLiteral("12,7"));
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("TotalCredit"))->text(),
              vb::Format(Variant(cur("62")), QStringLiteral("Currency")));
    EXPECT_TRUE(msg.done());
}

// Accept's cost-ledger check walks the lines down to the first one whose
// analysis does not add up; that line's credit cell is left current, so the
// clerk stands on the line the imbalance message names.
TEST_F(CashBookWindowTest, TheCostLedgerImbalanceLeavesItsLineCurrent)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openJournalDated();
    typeLine(f, QStringLiteral("8400"), QString(), "", "40");
    typeLine(f, QStringLiteral("5000"), QString(), "30", "");
    typeLine(f, QStringLiteral("4610"), QString(), "10", "");
    ASSERT_EQ(f->entry().lineCount(), 3);
    QTableWidget *g = f->grid();
    EXPECT_EQ(g->currentRow(), 2);
    const auto imbalance = [](const char *account, const char *amount) {
        return ExpectedBox{
                QStringLiteral("Cost Ledger Allocations and General Ledger Posting Imbalance"), vbOK,
                QStringLiteral("The postings to the Cost Ledger do not balance to the posting to the General "
                               "Ledger\n\nGeneral Ledger Account %1 Amount %2\n\nCost Ledger Code CL1 "
                               "Amount 0.00\n\nRectify this before attempting to post the entry!")
                        .arg(QLatin1String(account), QLatin1String(amount)),
                MsgIcon::Exclamation};
    };
    const auto current = [g] { return QStringLiteral("%1,%2").arg(g->currentRow()).arg(g->currentColumn()); };
    // Another clerk ties the second and third lines' accounts to the cost
    // ledger: the second line is named, the third only once the second is
    // put right.
    exec(QStringLiteral("UPDATE GeneralLedger SET CostLedgerCode = 'CL1' WHERE Code IN ('5000', '4610')"));
    msg.expect(imbalance("5000", "30.00"));
    f->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(current(), QStringLiteral("1,7"));
    exec(QStringLiteral("UPDATE GeneralLedger SET CostLedgerCode = '' WHERE Code = '5000'"));
    msg.expect(imbalance("4610", "10.00"));
    f->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(current(), QStringLiteral("2,7"));
    EXPECT_EQ(f->entry().lineCount(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LedTrans")).toLongLong(), 0);
}

// A journal refused for an account that no longer exists has read its lines
// down to the one it names: that line's code (the ledger account's, or the
// customer's or supplier's) is left the current cell, so the clerk stands on
// the line the message names. Nothing is posted and the entry stays.
TEST_F(CashBookWindowTest, AJournalRefusedForAMissingAccountLeavesItsLineCurrent)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openJournalDated();
    typeLine(f, QStringLiteral("5000"), QString(), "60", "");
    typeLine(f, QStringLiteral("8400"), QString(), "40", "");
    answers.push_back(cashbook::wholeAllocation(invoiceId(), cur("-100")));
    typeLine(f, QStringLiteral("1100"), QStringLiteral("C1"), "", "100");
    ASSERT_EQ(f->entry().lineCount(), 3);
    QTableWidget *g = f->grid();
    const auto current = [g] { return QStringLiteral("%1,%2").arg(g->currentRow()).arg(g->currentColumn()); };
    const struct {
        const char *name;
        const char *away; // another clerk's change, undone after the case
        const char *back;
        const char *text;
        const char *cell;
    } cases[] = {
            {"ledger account of the second line",
             "UPDATE GeneralLedger SET Code = '8499' WHERE BranchCode = '000' AND Code = '8400'",
             "UPDATE GeneralLedger SET Code = '8400' WHERE BranchCode = '000' AND Code = '8499'",
             "The Journal entry is attempting to post to a General Ledger Account that does not exist - 000 8400 "
             "Correct this and try again!",
             "1,0"},
            {"customer of the third line", "UPDATE Debtors SET Code = 'C9' WHERE Code = 'C1'",
             "UPDATE Debtors SET Code = 'C1' WHERE Code = 'C9'",
             "The Journal entry is attempting to post to a Debtors Ledger Account that does not exist - 000 C1 "
             "Correct this and try again!",
             "2,1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QString::fromLatin1(c.away));
        msg.expect({QStringLiteral("Invalid Ledger Code"), vbOK, QString::fromLatin1(c.text), MsgIcon::Critical});
        f->Accept_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(current(), QString::fromLatin1(c.cell));
        EXPECT_EQ(f->entry().lineCount(), 3);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LedTrans")).toLongLong(), 0);
        exec(QString::fromLatin1(c.back));
    }
    // Put right, the same entry posts.
    f->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(FormRegistry::global().isOpen(QStringLiteral("JournalForm")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LedTrans")).toLongLong(), 3);
    expectBooks();
}

// Accept dates the posting by the first line: its date cell is made the
// grid's current cell, so a posting date the calendar refuses (a period closed
// meanwhile) leaves the clerk on the date it names; nothing is posted.
TEST_F(CashBookWindowTest, AcceptStandsOnTheFirstLinesDate)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openJournalDated();
    typeLine(f, QStringLiteral("5000"), QString(), "10", "");
    typeLine(f, QStringLiteral("8400"), QString(), "", "10");
    QTableWidget *g = f->grid();
    ASSERT_EQ(g->currentRow(), 1);
    exec(QStringLiteral("UPDATE FinancialCalendar SET GeneralLedger = 0 WHERE Period = 3"));
    msg.expect({QStringLiteral("Period Closed To Further Postings"), vbOK});
    f->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(QStringLiteral("%1,%2").arg(g->currentRow()).arg(g->currentColumn()), QStringLiteral("0,4"));
    EXPECT_EQ(f->entry().lineCount(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LedTrans")).toLongLong(), 0);
    EXPECT_TRUE(FormRegistry::global().isOpen(QStringLiteral("JournalForm")));
}

// A line picked back and allocated again replaces its own line: the invoice
// is settled once.
TEST_F(CashBookWindowTest, PickedBackLineReplacesItsAllocation)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openJournalWithACustomerCredit();
    EXPECT_EQ(requests.back().kind, AgingKind::JournalDebtor);
    typeLine(f, QStringLiteral("8400"), QString(), "100", "");
    ASSERT_EQ(f->entry().lineCount(), 2);

    f->Grid1_DblClick(0);
    EXPECT_EQ(edit(f, "LedgerCode")->text(), QStringLiteral("1100"));
    EXPECT_EQ(edit(f, "SubAccCode")->text(), QStringLiteral("C1"));
    EXPECT_EQ(edit(f, "Credit")->text(), QStringLiteral("100.00"));
    answers.push_back(cashbook::wholeAllocation(invoiceId(), cur("-100")));
    edit(f, "Description")->setText(QStringLiteral("Again"));
    type(f, "Credit", QStringLiteral("100"));
    ASSERT_EQ(f->entry().lineCount(), 2);
    EXPECT_EQ(f->entry().line(1).description, QStringLiteral("Again"));

    f->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(row(QStringLiteral("SELECT Paid, PeriodCleared FROM DrsTrans WHERE ID = ?"), {invoiceId()}),
              QStringLiteral("-100|3"));
    expectBooks();
}

// A line picked from the grid while another line's allocation or cost-ledger
// analysis is still open stays as it was: the line being finished is stored
// where it was going when it left the fields (here a new line), not over the
// line picked meanwhile.
TEST_F(CashBookWindowTest, ALinePickedWhileAnotherLineIsFinishedIsNotOverwritten)
{
    ScriptedMsg msg(gtestMsgFailure());
    AllocationRequest pending;
    CashBook *f = openJournalHoldingAllocations(pending);
    ASSERT_EQ(f->entry().lineCount(), 1);

    // The customer's allocation open, line 1 picked, then the allocation accepted.
    typeLine(f, QStringLiteral("1100"), QStringLiteral("C1"), "", "100");
    ASSERT_TRUE(pending.accepted);
    f->Grid1_DblClick(0);
    pending.accepted(cashbook::wholeAllocation(invoiceId(), cur("-100")));
    ASSERT_EQ(f->entry().lineCount(), 2);
    EXPECT_EQ(f->entry().line(1).ledgerCode, QStringLiteral("8400"));
    EXPECT_EQ(f->entry().line(1).amount, cur("100"));
    EXPECT_EQ(f->entry().line(2).ledgerCode, QStringLiteral("1100"));
    EXPECT_EQ(f->entry().line(2).allocations.size(), 1u);
    // Line 1, picked meanwhile, is still in the fields; the clerk stores it back as it was.
    EXPECT_EQ(edit(f, "LedgerCode")->text(), QStringLiteral("8400"));
    typeLine(f, QStringLiteral("8400"), QString(), "100", "");
    ASSERT_EQ(f->entry().lineCount(), 2);

    // The cost-ledger analysis of a third line open, line 2 picked, then the analysis accepted.
    typeLine(f, QStringLiteral("5100"), QString(), "50", "");
    auto *capture = FormRegistry::global().find<JobCostLedgerCapture>(QStringLiteral("JobCostLedgerCapture"));
    ASSERT_NE(capture, nullptr);
    f->Grid1_DblClick(1);
    capture->grid()->setItem(0, 4, new QTableWidgetItem(QStringLiteral("JOB1")));
    capture->grid()->setItem(0, 5, new QTableWidgetItem(QStringLiteral("LAB")));
    capture->grid()->setItem(0, 6, new QTableWidgetItem(QStringLiteral("50")));
    capture->btnAccept_Click();
    ASSERT_EQ(f->entry().lineCount(), 3);
    EXPECT_EQ(f->entry().line(2).ledgerCode, QStringLiteral("1100"));
    EXPECT_EQ(f->entry().line(2).allocations.size(), 1u);
    EXPECT_EQ(f->entry().line(3).ledgerCode, QStringLiteral("5100"));
    // Line 2 is still in the fields: stored back, it is allocated again as it was.
    EXPECT_EQ(edit(f, "LedgerCode")->text(), QStringLiteral("1100"));
    typeLine(f, QStringLiteral("1100"), QStringLiteral("C1"), "", "100");
    pending.accepted(cashbook::wholeAllocation(invoiceId(), cur("-100")));
    ASSERT_EQ(f->entry().lineCount(), 3);
    EXPECT_EQ(f->entry().line(2).allocations.size(), 1u);
    typeLine(f, QStringLiteral("5000"), QString(), "", "50");
    ASSERT_EQ(f->entry().lineCount(), 4);

    f->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(row(QStringLiteral("SELECT Paid, PeriodCleared FROM DrsTrans WHERE ID = ?"), {invoiceId()}),
              QStringLiteral("-100|3"));
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(CostCentre || '/' || Amount) FROM CostLedgerTrans")),
              QStringLiteral("JOB1/50"));
    expectBooks();
}

// The entry moved to another period while a line's allocation is open: the
// line, accepted afterwards, takes the entry's new date as its other lines
// did, so the entry posts in one period.
TEST_F(CashBookWindowTest, ALineAllocatedWhileTheEntryMovedPeriodTakesTheNewDate)
{
    ScriptedMsg msg(gtestMsgFailure());
    AllocationRequest pending;
    CashBook *f = openJournalHoldingAllocations(pending);
    typeLine(f, QStringLiteral("1100"), QStringLiteral("C1"), "", "100");
    ASSERT_TRUE(pending.accepted);
    f->EntryDate_GotFocus();
    msg.expect({QStringLiteral("Multiple Periods In Entry"), vbYes});
    type(f, "EntryDate", date(2024, 5, 2));
    pending.accepted(cashbook::wholeAllocation(invoiceId(), cur("-100")));
    ASSERT_EQ(f->entry().lineCount(), 2);
    EXPECT_EQ(f->entry().line(1).date, vb::Date(2024, 5, 2));
    EXPECT_EQ(f->entry().line(2).date, vb::Date(2024, 5, 2));

    expectPostedOn(f, msg, vb::Date(2024, 5, 2), 5);
}

// An allocation still open when the clerk changes the capture type (the entry
// erased) brings nothing into the new entry when it is accepted afterwards,
// and a cost-ledger analysis still open closes with the entry.
TEST_F(CashBookWindowTest, AnAllocationOfAnErasedEntryAddsNothingToTheNextOne)
{
    ScriptedMsg msg(gtestMsgFailure());
    AllocationRequest pending;
    setAllocationWindowOpener([&](const AllocationRequest &r) { pending = r; });
    CashBook *f = openReceipts();
    typeLine(f, QStringLiteral("1100"), QStringLiteral("C1"), "", "100");
    ASSERT_TRUE(pending.accepted);
    msg.expect({QStringLiteral("Change CashBook Capture Type"), vbYes});
    f->Payments_Click();
    pending.accepted(cashbook::wholeAllocation(invoiceId(), cur("-100")));
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("CashBookVat")), nullptr);
    EXPECT_TRUE(f->entry().isEmpty());

    // A line's cost-ledger analysis open when the type changes goes with its
    // entry (the new entry dated in the calendar's year first).
    type(f, "EntryDate", date(2024, 3, 15));
    typeLine(f, QStringLiteral("5100"), QString(), "50", "");
    ASSERT_NE(FormRegistry::global().find(QStringLiteral("JobCostLedgerCapture")), nullptr);
    msg.expect({QStringLiteral("Change CashBook Capture Type"), vbYes});
    f->Receipts_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("JobCostLedgerCapture")), nullptr);
    EXPECT_TRUE(f->entry().isEmpty());
}

// The amount and date fields' refusals.
TEST_F(CashBookWindowTest, AmountAndDateRefusals)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = CashBook::openJournal(db);
    type(f, "EntryDate", date(2024, 3, 15));
    type(f, "LedgerCode", QStringLiteral("5000"));
    msg.expect({QStringLiteral("Invalid Value"), vbOK, QStringLiteral("Amount cannot be negative!")});
    type(f, "Debit", QStringLiteral("-5"));
    EXPECT_EQ(edit(f, "Debit")->text(), QStringLiteral("-5.00"));
    EXPECT_TRUE(f->entry().isEmpty());

    msg.expect({QStringLiteral("Invalid Date"), vbOK,
                QStringLiteral("31/31/2024 Is not a valid date! - Please enter a date according to your date "
                               "settings under Windows")});
    type(f, "EntryDate", QStringLiteral("31/31/2024"));

    typeLine(f, QStringLiteral("5000"), QString(), "10", "");
    typeLine(f, QStringLiteral("8400"), QString(), "", "10");
    // Another period: No keeps the date, Yes moves every line.
    edit(f, "EntryDate")->setText(date(2024, 3, 15));
    f->EntryDate_GotFocus();
    msg.expect({QStringLiteral("Multiple Periods In Entry"), vbNo});
    type(f, "EntryDate", date(2024, 5, 2));
    EXPECT_EQ(edit(f, "EntryDate")->text(), date(2024, 3, 15));
    msg.expect({QStringLiteral("Multiple Periods In Entry"), vbYes});
    type(f, "EntryDate", date(2024, 5, 2));
    EXPECT_EQ(f->entry().period(), 5);
    EXPECT_EQ(f->grid()->item(1, CashBook::ColDate)->text(), date(2024, 5, 2));

    // A customer line without the customer.
    type(f, "LedgerCode", QStringLiteral("1100"));
    msg.expect({QStringLiteral("Invalid Customer Code"), vbOK,
                QStringLiteral("You must enter a valid customer account code")});
    type(f, "Debit", QStringLiteral("12"));
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(requests.empty());
}

// A date of another period picked from the calendar (which writes it into the
// box and gives the box the focus), then declined: the entry's date comes back
// and the next line is dated in the entry's period.
TEST_F(CashBookWindowTest, ADeclinedDateFromTheCalendarGivesWayToTheEntrysDate)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = CashBook::openJournal(db);
    type(f, "EntryDate", date(2024, 3, 15));
    typeLine(f, QStringLiteral("5000"), QString(), "10", "");
    QLineEdit *entryDate = edit(f, "EntryDate");
    CalendarTargetControl = entryDate;
    Calendar::CalendarSelfLoad();
    Calendar *picker = Calendar::openPicker();
    ASSERT_NE(picker, nullptr);
    // The picker opens at today's month: back to May 2024, day 9.
    const QDate today = QDate::currentDate();
    for (int months = (today.year() - 2024) * 12 + today.month() - 5; months > 0; --months) picker->MonthDecr_Click();
    auto *days = picker->findChild<QTableWidget *>(QStringLiteral("Grid1"));
    ASSERT_NE(days, nullptr);
    QList<QTableWidgetItem *> nine = days->findItems(QStringLiteral(" 9"), Qt::MatchExactly);
    ASSERT_FALSE(nine.isEmpty());
    picker->Grid1_DblClick(nine.first()->row(), nine.first()->column());
    ASSERT_EQ(entryDate->text(), date(2024, 5, 9));
    f->EntryDate_GotFocus();
    msg.expect({QStringLiteral("Multiple Periods In Entry"), vbNo});
    leave(entryDate);
    EXPECT_EQ(entryDate->text(), date(2024, 3, 15));
    typeLine(f, QStringLiteral("8400"), QString(), "", "10");
    ASSERT_EQ(f->entry().lineCount(), 2);
    EXPECT_EQ(f->entry().line(2).date, vb::Date(2024, 3, 15));
    EXPECT_EQ(f->entry().period(), 3);
    EXPECT_TRUE(msg.done());
}

// The grid shows its eight columns whole, the credit included, with room for
// the scroll bar of a long entry; the capture type stands over the debit and
// credit columns and the totals below them, column by column.
TEST_F(CashBookWindowTest, TheCaptureTypeStandsOverTheAmountColumnsWithTheirTotalsBelow)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *receipts = openReceipts();
    CashBook *journal = CashBook::openJournal(db);
    for (CashBook *f : {receipts, journal}) {
        SCOPED_TRACE(f->windowTitle().toStdString());
        QTableWidget *g = f->grid();
        const int inside = g->x() + g->frameWidth();
        int columns = 0;
        for (int c = 0; c < 8; ++c) columns += g->columnWidth(c);
        const int scrollBar = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
        EXPECT_LE(columns + scrollBar, g->width() - 2 * g->frameWidth());
        int left6 = inside;
        for (int c = 0; c < 6; ++c) left6 += g->columnWidth(c);
        const int left7 = left6 + g->columnWidth(6);
        const int right7 = left7 + g->columnWidth(7);
        auto *capture = f->findChild<QLabel *>(QStringLiteral("Capture"));
        ASSERT_NE(capture, nullptr);
        EXPECT_NEAR(capture->x(), left6, 1);
        EXPECT_NEAR(capture->geometry().right() + 1, right7, 2);
        EXPECT_LE(capture->geometry().bottom(), g->y());
        auto *debit = f->findChild<QLabel *>(QStringLiteral("TotalDebit"));
        auto *credit = f->findChild<QLabel *>(QStringLiteral("TotalCredit"));
        EXPECT_NEAR(debit->x(), left6, 1);
        EXPECT_NEAR(debit->geometry().right() + 1, left7, 2);
        EXPECT_NEAR(credit->x(), left7, 1);
        EXPECT_NEAR(credit->geometry().right() + 1, right7, 2);
        EXPECT_GE(debit->y(), g->geometry().bottom());
    }
    EXPECT_TRUE(msg.done());
}

// While lines are captured only Accept and Exit close the window; the
// cash book's small selector closes without a question.
TEST_F(CashBookWindowTest, CloseGuards)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *small = CashBook::openCashBook(db);
    small->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormRegistry::global().isOpen(QStringLiteral("CashBook")));

    CashBook *f = CashBook::openJournal(db);
    msg.expect({QStringLiteral("Tavora"), vbOK, QStringLiteral("Select either Abort or Accept!")});
    f->close();
    EXPECT_TRUE(FormRegistry::global().isOpen(QStringLiteral("JournalForm")));
    msg.expect({QStringLiteral("Abort Entry"), vbNo, QStringLiteral("Are you sure that you want to abort this entry?"),
                MsgIcon::Question, MsgButtons::YesNo});
    f->Exit_Click();
    EXPECT_TRUE(FormRegistry::global().isOpen(QStringLiteral("JournalForm")));
    msg.expect({QStringLiteral("Abort Entry"), vbYes});
    f->Exit_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormRegistry::global().isOpen(QStringLiteral("JournalForm")));
    EXPECT_TRUE(msg.done());
}

// Receipts and payments: the first choice opens the window; a change asks.
// Payments chosen first offers the prepared batch, and a change to receipts
// leaves it offered.
TEST_F(CashBookWindowTest, ReceiptsPaymentsSwitch)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = CashBook::openCashBook(db);
    f->Payments_Click();
    auto *retrieve = f->findChild<QWidget *>(QStringLiteral("btnRetrieveBatch"));
    EXPECT_FALSE(retrieve->isHidden());
    type(f, "EntryDate", date(2024, 3, 15));
    typeLine(f, QStringLiteral("5000"), QString(), "10", "");
    msg.expect({QStringLiteral("Change CashBook Capture Type"), vbNo,
                QStringLiteral("Any data captured in the cashbook will be erased if you proceed to change the entry "
                               "type to Receipts.\n\nChange capture type?")});
    f->Receipts_Click();
    EXPECT_EQ(f->entry().lineCount(), 1);
    msg.expect({QStringLiteral("Change CashBook Capture Type"), vbYes});
    f->Receipts_Click();
    EXPECT_TRUE(f->entry().isEmpty());
    // The change to receipts leaves the batch button as payments left it: offered.
    EXPECT_FALSE(retrieve->isHidden());
    EXPECT_TRUE(msg.done());
}
// The prepared payment batch is offered whenever Payments is clicked while
// receipts is not chosen: a change from receipts to payments hides it, a
// further click on Payments (payments already chosen) offers it again and
// keeps the lines captured.
TEST_F(CashBookWindowTest, PaymentsClickedAgainOffersThePreparedBatch)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = CashBook::openCashBook(db);
    auto *retrieve = f->findChild<QWidget *>(QStringLiteral("btnRetrieveBatch"));
    f->Receipts_Click();
    EXPECT_TRUE(retrieve->isHidden());
    msg.expect({QStringLiteral("Change CashBook Capture Type"), vbYes,
                QStringLiteral("Any data captured in the cashbook will be erased if you proceed to change the entry "
                               "type to Payments.\n\nChange capture type?")});
    f->Payments_Click();
    EXPECT_TRUE(retrieve->isHidden());
    type(f, "EntryDate", date(2024, 3, 15));
    typeLine(f, QStringLiteral("5000"), QString(), "10", "");
    f->Payments_Click();
    EXPECT_FALSE(retrieve->isHidden());
    EXPECT_EQ(f->entry().lineCount(), 1);
    EXPECT_TRUE(f->findChild<QCheckBox *>(QStringLiteral("Payments"))->isChecked());
    EXPECT_FALSE(f->findChild<QCheckBox *>(QStringLiteral("Receipts"))->isChecked());
    EXPECT_TRUE(msg.done());
}

struct CaptionCase {
    const char *job, *frame, *capture, *debitLabel, *creditLabel, *debitColumn, *creditColumn;
};

void expectCaptions(CashBook *f, const CaptionCase &c)
{
    SCOPED_TRACE(c.job);
    QTableWidget *g = f->grid();
    QStringList heads;
    for (int col = 0; col < 8; ++col) heads << g->horizontalHeaderItem(col)->text();
    EXPECT_EQ(heads.join(u'|'), QStringLiteral("Ledger|SubA/C|Account Name|Ref|Date|Description|%1|%2")
                                        .arg(QLatin1String(c.debitColumn), QLatin1String(c.creditColumn)));
    for (int col = 8; col < CashBook::ColumnCount; ++col) EXPECT_TRUE(g->isColumnHidden(col)) << col;
    EXPECT_EQ(f->findChild<QGroupBox *>(QStringLiteral("Frame1"))->title(), QLatin1String(c.frame));
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("Capture"))->text(), QLatin1String(c.capture));
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("aLabel6"))->text(), QLatin1String(c.debitLabel));
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("aLabel7"))->text(), QLatin1String(c.creditLabel));
}

// The grid's captions and the amount labels by the window's job: the cash
// book by its capture type, the journal with account captions on both
// columns, the purchase journal as a cash book laid out before any choice.
TEST_F(CashBookWindowTest, TheAmountColumnsAreCaptionedByTheWindowsJob)
{
    ScriptedMsg msg(gtestMsgFailure());
    const char *cashFrame = "Edit / &Capture Cashbook Entries";
    CashBook *cash = CashBook::openCashBook(db);
    cash->Payments_Click();
    expectCaptions(cash, {"payments", cashFrame, "Payments", "Account Dr", "Bank Cr", "A/C Dr", "Bank Cr"});
    msg.expect({QStringLiteral("Change CashBook Capture Type"), vbYes});
    cash->Receipts_Click();
    expectCaptions(cash, {"receipts", cashFrame, "Receipts", "Bank Dr", "Account Cr", "Bank Dr", "A/C Cr"});
    msg.expect({QStringLiteral("Change CashBook Capture Type"), vbYes});
    cash->Payments_Click();
    expectCaptions(cash, {"payments again", cashFrame, "Payments", "Account Dr", "Bank Cr", "A/C Dr", "Bank Cr"});

    CashBook *journal = CashBook::openJournal(db);
    expectCaptions(journal, {"journal", "Edit/Capture Journal Entries", "Debit    Credit", "Account Dr", "Credit",
                             "A/C Dr", "A/C Cr"});
    EXPECT_TRUE(msg.done());
}

TEST_F(CashBookWindowTest, ThePurchaseJournalIsCaptionedAsACashBookBeforeAnyChoice)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *order = CashBook::openPurchaseJournal(
            db, {cashbook::line(QStringLiteral("5000"), "100", QString(), QStringLiteral("GRN7"))},
            vb::Date(2024, 3, 20), {{QStringLiteral("000"), QStringLiteral("PO7")}});
    expectCaptions(order, {"purchase order", "Edit/Capture Purchase Order Entries", "Debit    Credit", "Account Dr",
                           "Credit", "A/C Dr", "Bank Cr"});
    EXPECT_TRUE(msg.done());
}

// Every click on the capture type puts the window back in the middle of the
// main window, the question answered No and the type chosen again included.
TEST_F(CashBookWindowTest, EveryClickOnTheCaptureTypeCentresTheWindow)
{
    ScriptedMsg msg(gtestMsgFailure());
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    CashBook *f = CashBook::openCashBook(db);
    f->Payments_Click();
    QWidget *frame = formWindow(f);
    ASSERT_NE(frame, f);
    const QPoint centred = frame->pos();
    struct Click {
        const char *what;
        std::optional<int> answer;
        void (CashBook::*handler)();
    };
    const Click clicks[] = {{"payments again", std::nullopt, &CashBook::Payments_Click},
                            {"receipts, answered No", vbNo, &CashBook::Receipts_Click},
                            {"receipts, answered Yes", vbYes, &CashBook::Receipts_Click},
                            {"receipts again", std::nullopt, &CashBook::Receipts_Click},
                            {"payments, answered No", vbNo, &CashBook::Payments_Click}};
    for (const Click &c : clicks) {
        SCOPED_TRACE(c.what);
        frame->move(centred + QPoint(60, 40));
        if (c.answer) msg.expect({QStringLiteral("Change CashBook Capture Type"), *c.answer});
        (f->*c.handler)();
        EXPECT_EQ(frame->pos(), centred);
    }
    EXPECT_TRUE(msg.done());
    tavtest::deleteLoadedForms();
    FormRegistry::global().setMdiArea(nullptr);
}

// A line on an account with a cost-ledger code goes through its analysis:
// the capture writes the line's rows, the line takes the total allocated (a
// debit above zero), picked back and analysed again it takes the new total,
// and the posting copies the rows.
TEST_F(CashBookWindowTest, CostLedgerLineIsAnalysedAndTakesTheTotalAllocated)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = CashBook::openJournal(db);
    f->findChild<QCheckBox *>(QStringLiteral("chkSystemJournalRef"))->setChecked(false);
    type(f, "EntryDate", date(2024, 3, 15));
    typeLine(f, QStringLiteral("5100"), QString(), "100", "");
    EXPECT_TRUE(f->entry().isEmpty());
    auto *capture = FormRegistry::global().find<JobCostLedgerCapture>(QStringLiteral("JobCostLedgerCapture"));
    ASSERT_NE(capture, nullptr);
    CostLedgerAllocationGrid *g = capture->grid();
    EXPECT_EQ(g->cellText(1, 2), QStringLiteral("5100"));
    EXPECT_EQ(g->cellText(1, 3), QStringLiteral("CL1"));
    const auto cell = [&](int row, int column, const char *text) {
        g->setItem(row - 1, column, new QTableWidgetItem(QString::fromLatin1(text)));
    };
    cell(1, 4, "JOB1");
    cell(1, 5, "LAB");
    cell(1, 6, "60");
    // Enter from the last line's Amount brings the next line.
    g->setCurrentCell(0, 6);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(g, &enter);
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->cellText(2, 0), QStringLiteral("2"));
    cell(2, 4, "JOB2");
    cell(2, 5, "MAT");
    cell(2, 6, "39.98");
    capture->btnAccept_Click();
    ASSERT_EQ(f->entry().lineCount(), 1);
    EXPECT_EQ(f->entry().line(1).amount, Currency::fromRaw(999800));

    // The line picked back and analysed again replaces its rows and takes the new total.
    f->Grid1_DblClick(0);
    type(f, "Debit", QStringLiteral("99.98"));
    capture = FormRegistry::global().find<JobCostLedgerCapture>(QStringLiteral("JobCostLedgerCapture"));
    ASSERT_NE(capture, nullptr);
    g = capture->grid();
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->cellText(2, 6), QStringLiteral("39.98"));
    cell(2, 6, "40");
    capture->btnAccept_Click();
    ASSERT_EQ(f->entry().lineCount(), 1);
    EXPECT_EQ(f->entry().line(1).amount, Currency(100));
    typeLine(f, QStringLiteral("8400"), QString(), "", "100");
    ASSERT_EQ(f->entry().lineCount(), 2);
    f->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(
            text(QStringLiteral("SELECT GROUP_CONCAT(CostCentre || '/' || CostLedgCategoryCode || '/' || Amount, ',') "
                                "FROM CostLedgerTrans")),
            QStringLiteral("JOB1/LAB/60,JOB2/MAT/40"));
    EXPECT_EQ(text(QStringLiteral("SELECT Amount FROM LedTrans WHERE Code = '5100'")), QStringLiteral("100"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CostLedgerTransTmp")).toLongLong(), 0);
    expectBooks();
}

// The cost-ledger capture is one window shared by the cash book, the journal
// and other documents: closing the cash book takes only its own entry's
// analysis with it, never a journal line's still being analysed.
TEST_F(CashBookWindowTest, ClosingTheCashBookLeavesAnotherEntrysCostLedgerAnalysisOpen)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *journal = openJournalDated();
    typeLine(journal, QStringLiteral("5100"), QString(), "100", "");
    ASSERT_NE(FormRegistry::global().find(QStringLiteral("JobCostLedgerCapture")), nullptr);

    // The cash book's small selection window, closed without a choice.
    CashBook *cashBook = CashBook::openCashBook(db);
    ASSERT_FALSE(cashBook->captureLayout());
    cashBook->close();
    EXPECT_FALSE(FormRegistry::global().isOpen(QStringLiteral("CashBook")));
    auto *capture = FormRegistry::global().find<JobCostLedgerCapture>(QStringLiteral("JobCostLedgerCapture"));
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->request().line.docKey, journal->entry().docKey());

    // A cash book entry abandoned with Exit leaves it open as well.
    cashBook = openReceipts();
    msg.expect({QStringLiteral("Abort Entry"), vbYes});
    cashBook->Exit_Click();
    EXPECT_NE(FormRegistry::global().find(QStringLiteral("JobCostLedgerCapture")), nullptr);

    // The journal's own Exit closes its analysis.
    msg.expect({QStringLiteral("Abort Entry"), vbYes});
    journal->Exit_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("JobCostLedgerCapture")), nullptr);
}

// The purchase journal of a received order: laid out by the order, posted
// as "PO" rows; the supplier's transaction stays open and the order's lines
// are marked in the same transaction.
TEST_F(CashBookWindowTest, PurchaseJournalPostsAndMarksTheOrder)
{
    exec(QStringLiteral("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, OrderNo, Supplier) VALUES ('00', '000', "
                        "'PO7', 'S1'), ('00', '000', 'PO7', 'S1')"));
    ScriptedMsg msg(gtestMsgFailure());
    std::vector<CashBookLine> lines = {
            cashbook::line(QStringLiteral("5000"), "100", QString(), QStringLiteral("GRN7")),
            cashbook::line(QStringLiteral("2210"), "14", QString(), QStringLiteral("GRN7")),
            cashbook::line(QStringLiteral("2100"), "-114", QStringLiteral("S1"), QStringLiteral("GRN7"))};
    lines[2].buckets = {};
    CashBook *f = CashBook::openPurchaseJournal(db, lines, vb::Date(2024, 3, 20),
                                                {{QStringLiteral("000"), QStringLiteral("PO7")}});
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Purchase Order"));
    EXPECT_EQ(f->tag(), QStringLiteral("PurchaseOrders"));
    EXPECT_EQ(gridLines(f).last(), QStringLiteral("2100 S1 0.00 114.00 -114.00 True 000 False"));
    f->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT [Type]) FROM LedTrans")), QStringLiteral("PO"));
    EXPECT_EQ(row(QStringLiteral("SELECT [Type], Amount, Paid, PeriodCleared FROM CrsTrans ORDER BY ID DESC LIMIT 1")),
              QStringLiteral("PO|-114|0|100"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MIN(SupplierUpdated) FROM PurchaseOrders")).toLongLong(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LastJournalNo FROM [Company Setup] WHERE BranchCode = '000'")).toLongLong(),
              12);
    expectBooks();
}

// A credit typed on the suppliers' control account in the purchase journal
// opens no allocation: the line stays open for its whole amount in the
// current bucket, not cleared, and a debit on an ordinary account beside it
// carries empty buckets and is cleared.
TEST_F(CashBookWindowTest, ASupplierCreditTypedInThePurchaseJournalStaysOpenInTheCurrentBucket)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openPurchaseJournalOfPO7(db);
    typeLine(f, QStringLiteral("2100"), QStringLiteral("S1"), "", "30");
    typeLine(f, QStringLiteral("5000"), QString(), "30", "");
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(msg.done());
    const QStringList shown = gridLines(f);
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[2], QStringLiteral("2100 S1 0.00 30.00 -30.00 True 000 False"));
    EXPECT_EQ(shown[3], QStringLiteral("5000  30.00 0.00 0.00 True 000 True"));
    EXPECT_TRUE(f->entry().line(3).allocations.empty());
}

// A purchase journal dated in a period closed to suppliers is refused before
// anything else of the posting is begun: the master pick lists keep the order
// the clerk left them in, and the journal stays open as it was.
TEST_F(CashBookWindowTest, APurchaseJournalRefusedBySuppliersPeriodLeavesThePickListsAlone)
{
    ScriptedMsg msg(gtestMsgFailure());
    masterListsInNameOrder();
    if (HasFatalFailure()) return;
    CashBook *f = openPurchaseJournalOfPO7(db);
    exec(QStringLiteral("UPDATE FinancialCalendar SET Creditors = 0 WHERE Period = 3"));
    msg.expect({QStringLiteral("Period Closed To Further Postings"), vbOK});
    f->Accept_Click();
    EXPECT_TRUE(msg.done());
    for (PickListKind k : kCashBookMasterLists) EXPECT_FALSE(isCodeOrder(pickList(k)->recordset()->name())) << int(k);
    EXPECT_EQ(f->entry().lineCount(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LedTrans")).toLongLong(), 0);
    EXPECT_TRUE(FormRegistry::global().isOpen(QStringLiteral("JournalForm")));
}

// A credit typed in the purchase journal on an account with a cost-ledger
// code goes through its analysis as in the journal: stored without it, the
// line could never pass Accept's cost-ledger check.
TEST_F(CashBookWindowTest, APurchaseJournalCreditOnACostLedgerAccountIsAnalysed)
{
    exec(QStringLiteral("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, OrderNo, Supplier) VALUES ('00', '000', "
                        "'PO7', 'S1')"));
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openPurchaseJournalOfPO7(db);
    typeLine(f, QStringLiteral("5100"), QString(), "", "30");
    EXPECT_EQ(f->entry().lineCount(), 2);
    auto *capture = FormRegistry::global().find<JobCostLedgerCapture>(QStringLiteral("JobCostLedgerCapture"));
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->request().line.docKey, f->entry().docKey());
    EXPECT_EQ(capture->request().line.lineItem, 3);
    CostLedgerAllocationGrid *g = capture->grid();
    g->setItem(0, 4, new QTableWidgetItem(QStringLiteral("JOB1")));
    g->setItem(0, 5, new QTableWidgetItem(QStringLiteral("LAB")));
    g->setItem(0, 6, new QTableWidgetItem(QStringLiteral("-30")));
    capture->btnAccept_Click();
    ASSERT_EQ(f->entry().lineCount(), 3);
    EXPECT_EQ(f->entry().line(3).amount, cur("-30"));
    typeLine(f, QStringLiteral("5000"), QString(), "30", "");
    ASSERT_EQ(f->entry().lineCount(), 4);
    f->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(FormRegistry::global().isOpen(QStringLiteral("JournalForm")));
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(LedgCode || '/' || Amount) FROM CostLedgerTrans")),
              QStringLiteral("5100/-30"));
    expectBooks();
}

// The purchase journal built again while the first is still open (the indent
// costed anew) replaces it: the lines shown and posted are the new ones, and
// only the new build's order is marked.
TEST_F(CashBookWindowTest, APurchaseJournalBuiltAgainReplacesTheOneNotPosted)
{
    exec(QStringLiteral("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, OrderNo, Supplier) VALUES ('00', '000', "
                        "'PO7', 'S1'), ('00', '001', 'PO8', 'S1')"));
    ScriptedMsg msg(gtestMsgFailure());
    const auto build = [](const char *net, const char *vat, const char *gross) {
        std::vector<CashBookLine> lines = {
                cashbook::line(QStringLiteral("5000"), net, QString(), QStringLiteral("GRN7")),
                cashbook::line(QStringLiteral("2210"), vat, QString(), QStringLiteral("GRN7")),
                cashbook::line(QStringLiteral("2100"), gross, QStringLiteral("S1"), QStringLiteral("GRN7"))};
        lines[2].buckets = {};
        return lines;
    };
    CashBook *f = CashBook::openPurchaseJournal(db, build("100", "14", "-114"), vb::Date(2024, 3, 20),
                                                {{QStringLiteral("000"), QStringLiteral("PO7")}});
    EXPECT_EQ(edit(f, "BranchCode")->text(), QStringLiteral("000"));
    CashBook *g = CashBook::openPurchaseJournal(db, build("200", "28", "-228"), vb::Date(2024, 3, 20),
                                                {{QStringLiteral("001"), QStringLiteral("PO8")}});
    ASSERT_EQ(f, g);
    // The header takes the branch of the last supplier credited.
    EXPECT_EQ(edit(g, "BranchCode")->text(), QStringLiteral("001"));
    const QStringList shown = gridLines(g);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.last(), QStringLiteral("2100 S1 0.00 228.00 -228.00 True 000 False"));
    g->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(row(QStringLiteral("SELECT [Type], Amount FROM CrsTrans ORDER BY ID DESC LIMIT 1")),
              QStringLiteral("PO|-228"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LedTrans WHERE [Type] = 'PO'")).toLongLong(), 3);
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(OrderNo || ':' || coalesce(SupplierUpdated, 0)) FROM "
                                  "PurchaseOrders")),
              QStringLiteral("PO7:0,PO8:1"));
    expectBooks();
}

// A journal being captured from the menu when the purchase journal is built:
// the clerk is asked before the typed lines go; No keeps the journal and its
// line, Yes lays the window out afresh as the purchase journal, which replaces
// the captured lines, and its Accept posts the purchase journal and marks the order.
TEST_F(CashBookWindowTest, APurchaseJournalReplacesAJournalOpenFromTheMenu)
{
    exec(QStringLiteral("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, OrderNo, Supplier) VALUES ('00', '000', "
                        "'PO7', 'S1')"));
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *menu = CashBook::openJournal(db);
    type(menu, "EntryDate", date(2024, 3, 15));
    typeLine(menu, QStringLiteral("5000"), QString(), "40", "");
    ASSERT_EQ(menu->entry().lineCount(), 1);
    std::vector<CashBookLine> lines = {
            cashbook::line(QStringLiteral("5000"), "100", QString(), QStringLiteral("GRN7")),
            cashbook::line(QStringLiteral("2100"), "-100", QStringLiteral("S1"), QStringLiteral("GRN7"))};
    lines[1].buckets = {};
    msg.expect({"Abort Entry", vbNo, QString("Are you sure that you want to abort this entry?"), MsgIcon::Question,
                MsgButtons::YesNo});
    EXPECT_EQ(CashBook::openPurchaseJournal(db, lines, vb::Date(2024, 3, 20),
                                            {{QStringLiteral("000"), QStringLiteral("PO7")}}),
              nullptr);
    ASSERT_EQ(FormRegistry::global().find(QStringLiteral("JournalForm")), menu);
    EXPECT_EQ(menu->entry().lineCount(), 1);
    msg.expect(QStringLiteral("Abort Entry"), vbYes);
    CashBook *f = CashBook::openPurchaseJournal(db, lines, vb::Date(2024, 3, 20),
                                                {{QStringLiteral("000"), QStringLiteral("PO7")}});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(FormRegistry::global().find(QStringLiteral("JournalForm")), f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Purchase Order"));
    EXPECT_EQ(f->tag(), QStringLiteral("PurchaseOrders"));
    EXPECT_EQ(f->findChild<QGroupBox *>(QStringLiteral("Frame1"))->title(),
              QStringLiteral("Edit/Capture Purchase Order Entries"));
    EXPECT_EQ(f->entry().lineCount(), 2);
    f->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT [Type]) FROM LedTrans")), QStringLiteral("PO"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MIN(SupplierUpdated) FROM PurchaseOrders")).toLongLong(), 1);
    expectBooks();
}

// A supplier's prepared payment batch: the payment is the batch's total and
// the allocation window opens over the rows taken, keeping their allocations.
TEST_F(CashBookWindowTest, PreparedBatchBecomesThePaymentLine)
{
    exec(QStringLiteral("INSERT INTO [CrsTrans Tmp] (CrsTransID, BranchCode, CompanyCode, Code, Allocate, BatchNo, "
                        "[User]) VALUES (?, '000', '00', 'S1', 200, 'AutoPay', 'RECON'), (?, '000', '00', 'S1', 300, "
                        "'AutoPay', 'RECON')"),
         {supplierInvoiceId(), supplierInvoiceId()});
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openPaymentToS1();
    f->btnRetrieveBatch_Click();
    EXPECT_EQ(edit(f, "Debit")->text(), QStringLiteral("500"));
    leave(edit(f, "Debit"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, AgingKind::CashBookCreditor);
    EXPECT_EQ(requests[0].amount, cur("500"));
    EXPECT_TRUE(requests[0].keepPreparedAllocations);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [CrsTrans Tmp] WHERE BatchNo = 'CashBook' AND [User] = "
                                    "'CLERK' AND DocKey = ?"),
                     {requests[0].docKey})
                      .toLongLong(),
              2);
    EXPECT_TRUE(msg.done());
}

// A prepared batch that cannot be read: no box, the debit and the rows as they
// were (still prepared for anyone), the failure in the error log under the
// retrieval's name; readable again, the same button takes the batch up.
TEST_F(CashBookWindowTest, APreparedBatchThatCannotBeReadIsLoggedAndTakenUpOnceReadable)
{
    exec(QStringLiteral("INSERT INTO [CrsTrans Tmp] (CrsTransID, BranchCode, CompanyCode, Code, Allocate, BatchNo, "
                        "[User]) VALUES (?, '000', '00', 'S1', 300, 'AutoPay', 'RECON')"),
         {supplierInvoiceId()});
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openPaymentToS1();
    const QString debit = edit(f, "Debit")->text();
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    exec(QStringLiteral("ALTER TABLE [CrsTrans Tmp] RENAME TO CrsTransTmpAway"));
    f->btnRetrieveBatch_Click();
    exec(QStringLiteral("ALTER TABLE CrsTransTmpAway RENAME TO [CrsTrans Tmp]"));
    ErrorLog::close();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(edit(f, "Debit")->text(), debit);
    EXPECT_EQ(scalar(QStringLiteral("SELECT BatchNo || '/' || [User] || '/' || IFNULL(DocKey, '-') FROM "
                                    "[CrsTrans Tmp]"))
                      .toText(),
              QStringLiteral("AutoPay/RECON/-"));
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_EQ(logged.count(QStringLiteral("Called From - RetrievePaymentBatch - Date")), 1) << logged.toStdString();

    f->btnRetrieveBatch_Click();
    EXPECT_EQ(edit(f, "Debit")->text(), QStringLiteral("300"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [CrsTrans Tmp] WHERE BatchNo = 'CashBook' AND [User] = "
                                    "'CLERK'"))
                      .toLongLong(),
              1);
    EXPECT_TRUE(msg.done());
}

// A credit on the creditors control account opens the supplier's allocation
// for the credit, a negative amount: from the cash book as a cash book
// creditor, from the journal as a journal creditor; a credit never takes up a
// prepared payment batch.
TEST_F(CashBookWindowTest, ACreditToASupplierOpensTheSuppliersAllocation)
{
    const struct {
        const char *name;
        bool journal;
        AgingKind kind;
    } cases[] = {{"cash book payments", false, AgingKind::CashBookCreditor},
                 {"journal", true, AgingKind::JournalCreditor}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        ScriptedMsg msg(gtestMsgFailure());
        CashBook *f = nullptr;
        if (c.journal) {
            f = openJournalDated();
        } else {
            f = CashBook::openCashBook(db);
            f->Payments_Click();
            type(f, "EntryDate", date(2024, 3, 15));
        }
        typeLine(f, QStringLiteral("2100"), QStringLiteral("S1"), "", "12");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, c.kind);
        EXPECT_EQ(requests[0].code, QStringLiteral("S1"));
        EXPECT_EQ(requests[0].amount, cur("-12"));
        EXPECT_EQ(requests[0].period, 3);
        EXPECT_FALSE(requests[0].keepPreparedAllocations);
        EXPECT_TRUE(msg.done());
    }
}

// A debit on the debtors control account in receipts asks first; Cancel
// keeps the line in the fields and opens no allocation.
TEST_F(CashBookWindowTest, DebitToACustomerInReceiptsAsksFirst)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openReceipts();
    type(f, "LedgerCode", QStringLiteral("1100"));
    type(f, "SubAccCode", QStringLiteral("C1"));
    msg.expect({QStringLiteral("Abnormal Cashbook Entry"), vbCancel, std::nullopt, MsgIcon::Question,
                MsgButtons::OKCancel});
    type(f, "Debit", QStringLiteral("50"));
    EXPECT_TRUE(requests.empty());
    msg.expect({QStringLiteral("Abnormal Cashbook Entry"), vbOK});
    type(f, "Debit", QStringLiteral("50"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].amount, cur("50"));
    EXPECT_TRUE(msg.done());
}

// Rows dragged from the lists onto the fields: a customer only on the
// debtors control account, a ledger account, a branch; anything else is
// refused.
TEST_F(CashBookWindowTest, DroppedRowsFillTheFieldsTheyBelongTo)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = CashBook::openJournal(db);
    f->dropItem({QStringLiteral("General LedgerCode"), QStringLiteral("1100"), QStringLiteral("Debtors Control"), {}});
    EXPECT_EQ(edit(f, "LedgerCode")->text(), QStringLiteral("1100"));
    EXPECT_EQ(edit(f, "AccName")->text(), QStringLiteral("Debtors Control"));
    f->dropItem({QStringLiteral("CustomersCode"), QStringLiteral("C1"), QStringLiteral("First Customer"), {}});
    EXPECT_EQ(edit(f, "SubAccCode")->text(), QStringLiteral("C1"));
    f->dropItem({QStringLiteral("Select Branch"), QStringLiteral("001"), QStringLiteral("North"), {}});
    EXPECT_EQ(edit(f, "BranchCode")->text(), QStringLiteral("001"));
    EXPECT_EQ(edit(f, "Branchname")->text(), QStringLiteral("North"));
    // A supplier while the account is the debtors control account.
    msg.expect({QStringLiteral("Drag And Drop Incompatible"), vbOK, std::nullopt, MsgIcon::None});
    f->dropItem({QStringLiteral("SuppliersCode"), QStringLiteral("S1"), QStringLiteral("First Supplier"), {}});
    EXPECT_EQ(edit(f, "SubAccCode")->text(), QStringLiteral("C1"));
    EXPECT_TRUE(msg.done());
}

// Another ledger account dropped on a line picked back takes the line's
// customer with the old account away; the same account dropped again keeps it.
TEST_F(CashBookWindowTest, AnotherAccountDroppedOnAPickedLineEmptiesItsSubAccount)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openJournalWithACustomerCredit();
    ASSERT_EQ(f->entry().lineCount(), 1);

    f->Grid1_DblClick(0);
    f->dropItem({QStringLiteral("General LedgerCode"), QStringLiteral("1100"), QStringLiteral("Debtors Control"), {}});
    EXPECT_EQ(edit(f, "SubAccCode")->text(), QStringLiteral("C1"));
    f->dropItem(
            {QStringLiteral("General LedgerCode"), QStringLiteral("2100"), QStringLiteral("Creditors Control"), {}});
    EXPECT_EQ(edit(f, "LedgerCode")->text(), QStringLiteral("2100"));
    EXPECT_EQ(edit(f, "SubAccCode")->text(), QString());
    EXPECT_TRUE(msg.done());
}

} // namespace

// The VAT analysis opens as a fixed window without minimise or maximise, at
// its designed place. A ledger account's row dropped on its bank or discount
// account takes the account with its name; a row of another list is refused
// and changes nothing.
TEST_F(CashBookWindowTest, VatAnalysisOpensFixedAtItsPlaceAndTakesOnlyLedgerAccountsDropped)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openReceipts();
    answers.push_back(cashbook::wholeAllocation(invoiceId(), cur("-100")));
    typeLine(f, QStringLiteral("1100"), QStringLiteral("C1"), "", "100");
    auto *vat = FormRegistry::global().find<CashBookVat>(QStringLiteral("CashBookVat"));
    ASSERT_NE(vat, nullptr);
    EXPECT_EQ(formBorder(vat), FormBorder::FixedSingle);
    EXPECT_EQ(formFrameButtons(vat), FrameButtons::None);
    EXPECT_EQ(formLeftTwips(vat), 1740);
    EXPECT_EQ(formTopTwips(vat), 600);

    msg.expect({QStringLiteral("Drag And Drop Incompatible"), vbOK,
                QStringLiteral("Only general ledger objects may be dropped onto this form"), MsgIcon::None});
    dropPickRow(edit(vat, "BankAccCode"),
                {QStringLiteral("CustomersCode"), QStringLiteral("C1"), QStringLiteral("First Customer"), {}});
    EXPECT_EQ(edit(vat, "BankAccCode")->text(), QStringLiteral("8400"));
    dropPickRow(edit(vat, "SettlementDiscAccount"),
                {QStringLiteral("General LedgerCode"), QStringLiteral("5000"), QStringLiteral("Expenses"), {}});
    EXPECT_EQ(edit(vat, "SettlementDiscAccount")->text(), QStringLiteral("5000"));
    EXPECT_EQ(edit(vat, "SettlementDiscName")->text(), QStringLiteral("Expenses"));
    vat->Exit_Click();
    EXPECT_TRUE(msg.done());
}

// Entering the sub-account, reference, description or an amount (the cursor
// put there by the program too) selects what the field holds, so that typing
// replaces it.
TEST_F(CashBookWindowTest, EnteringALineFieldSelectsItsText)
{
    CashBook *f = openReceipts();
    for (const char *name : {"SubAccCode", "Ref", "Description", "Debit", "Credit"}) {
        SCOPED_TRACE(name);
        QLineEdit *e = edit(f, name);
        e->setText(QStringLiteral("12.50"));
        e->deselect();
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(e, &in);
        EXPECT_EQ(e->selectedText(), QStringLiteral("12.50"));
    }
}

// An empty account takes the control account of the capture type as it gets
// the cursor, as the field's text of that setting: a company whose setting is
// blank gets the single blank every such text stands for (in a journal, with
// no proposal, the field stays empty).
TEST_F(CashBookWindowTest, AnEmptyAccountTakesTheCaptureTypesControlAccount)
{
    auto enter = [](QLineEdit *e) {
        e->clear();
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(e, &in);
        return e->text();
    };
    CashBook *f = openReceipts();
    EXPECT_EQ(enter(edit(f, "LedgerCode")), QStringLiteral("1100"));
    db->execute(QStringLiteral("UPDATE [Company Setup] SET DefaultDrsControl = NULL WHERE CompanyCode = '00'"));
    EXPECT_EQ(enter(edit(f, "LedgerCode")), QStringLiteral(" "));
    CashBook *j = openJournalDated();
    EXPECT_EQ(enter(edit(j, "LedgerCode")), QString());
}

// A line stored again on another account drops the analysis rows of its old
// account; when the database refuses that, the clerk is told to start again.
TEST_F(CashBookWindowTest, CostLedgerRowsThatCannotBeRemovedAreReported)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = CashBook::openJournal(db);
    type(f, "EntryDate", date(2024, 3, 15));
    exec(QStringLiteral("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, Amount, [User], LineItem, "
                        "DocKey) VALUES ('000', '5100', 'CL1', 10, 'CLERK', 1, ?)"),
         {f->entry().docKey()});
    exec(QStringLiteral("CREATE TRIGGER keep_cost_rows BEFORE DELETE ON CostLedgerTransTmp BEGIN SELECT "
                        "RAISE(ABORT, 'rows locked'); END"));
    msg.expect({QStringLiteral("Unable To Remove Cost Ledger Entries"), vbOK});
    typeLine(f, QStringLiteral("5000"), QString(), "10", "");
    EXPECT_TRUE(msg.done());
    ASSERT_EQ(f->entry().lineCount(), 1);
    EXPECT_EQ(gridLines(f).size(), 1);
    exec(QStringLiteral("DROP TRIGGER keep_cost_rows"));
}

// A picked line that was allocated to a customer and is moved to an ordinary
// account takes no allocation along: the invoice it settled stays open.
TEST_F(CashBookWindowTest, APickedAllocatedLineMovedToAnotherAccountSettlesNothing)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openJournalWithACustomerCredit();
    typeLine(f, QStringLiteral("8400"), QString(), "100", "");
    ASSERT_EQ(f->entry().lineCount(), 2);
    f->Grid1_DblClick(0);
    // The account typed over, as at the keyboard.
    QLineEdit *ledger = edit(f, "LedgerCode");
    ledger->setText(QStringLiteral("5000"));
    emit ledger->textEdited(ledger->text());
    leave(ledger);
    EXPECT_EQ(edit(f, "SubAccCode")->text(), QString());
    type(f, "Credit", QStringLiteral("100"));
    ASSERT_EQ(f->entry().lineCount(), 2);
    EXPECT_EQ(gridLines(f).first(), QStringLiteral("5000  0.00 100.00 0.00 True 000 True"));
    EXPECT_TRUE(f->entry().line(1).allocations.empty());
    f->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(row(QStringLiteral("SELECT Paid, PeriodCleared FROM DrsTrans WHERE ID = ?"), {invoiceId()}),
              QStringLiteral("0|100"));
    expectBooks();
}

// An entry begins dated today. When the clerk never enters the date, the
// first line that leaves the fields takes the entry's period from that date,
// as leaving the date would: the allocation is aged as at it, and a date of
// another period entered afterwards asks before the entry would post one
// line's date into another line's period. A date shown that the calendar
// refuses is told then, and the cursor goes to it with the line still in
// the fields.
TEST_F(CashBookWindowTest, TheDateAnEntryBeginsWithIsTakenByItsFirstLine)
{
    ScriptedMsg msg(gtestMsgFailure());
    // The current year moved to end with this month: today is in period 12.
    const QDate today = QDate::currentDate();
    const auto periodEnd = [&](int period) {
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(period - 12);
        return vb::Date(QDate(first.year(), first.month(), first.daysInMonth()));
    };
    const auto moveCalendar = [&] {
        for (int p = 1; p <= 12; ++p)
            exec(QStringLiteral("UPDATE FinancialCalendar SET PeriodEndDate = ? WHERE CompanyCode = '00' AND "
                                "Period = ?"),
                 {Variant(periodEnd(p)), p});
        exec(QStringLiteral("UPDATE [Company Setup] SET EndOfFinPeriod = ?"), {Variant(periodEnd(12))});
    };

    // In the 2024 calendar today is refused: the line stays in the fields.
    {
        CashBook *f = CashBook::openJournal(db);
        msg.expect({QStringLiteral("Invalid Date"), vbOK});
        typeLine(f, QStringLiteral("5000"), QString(), "40", "");
        EXPECT_TRUE(msg.done());
        EXPECT_TRUE(f->entry().isEmpty());
        EXPECT_EQ(edit(f, "Debit")->text(), QStringLiteral("40.00"));
        EXPECT_EQ(f->focusWidget(), edit(f, "EntryDate"));
        msg.expect({QStringLiteral("Abort Entry"), vbYes});
        f->Exit_Click();
    }
    moveCalendar();

    // A customer's line allocated as at today's period.
    {
        CashBook *f = CashBook::openJournal(db);
        typeLine(f, QStringLiteral("1100"), QStringLiteral("C1"), "", "100");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].period, 12);
        msg.expect({QStringLiteral("Abort Entry"), vbYes});
        f->Exit_Click();
    }

    // A date of the month before, entered after the first line, asks; Yes
    // moves the first line with it.
    CashBook *f = CashBook::openJournal(db);
    f->findChild<QCheckBox *>(QStringLiteral("chkSystemJournalRef"))->setChecked(false);
    typeLine(f, QStringLiteral("5000"), QString(), "40", "");
    ASSERT_EQ(f->entry().lineCount(), 1);
    EXPECT_EQ(f->entry().period(), 12);
    const vb::Date lastMonth(QDate(today.year(), today.month(), 1).addDays(-1));
    f->EntryDate_GotFocus();
    msg.expect({QStringLiteral("Multiple Periods In Entry"), vbYes});
    type(f, "EntryDate", vb::Format(Variant(lastMonth), QStringLiteral("Short Date")));
    typeLine(f, QStringLiteral("8400"), QString(), "", "40");
    expectPostedOn(f, msg, lastMonth, 11);
}

// A branch list that cannot be read says the window must close; while lines
// are captured the close guard holds it, and the entry stays as it was.
TEST_F(CashBookWindowTest, ABranchListThatCannotOpenClosesTheWindowThroughItsGuard)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openJournalDated();
    typeLine(f, QStringLiteral("5000"), QString(), "10", "");
    ASSERT_EQ(f->entry().lineCount(), 1);
    exec(QStringLiteral("ALTER TABLE [Company Setup] RENAME TO CompanySetupAway"));
    msg.expect({QStringLiteral("Pick List Open Error"), vbOK,
                QStringLiteral("Unable to open the branch pick list. This module must be closed"), MsgIcon::None,
                MsgButtons::OK});
    msg.expect({QStringLiteral("Tavora"), vbOK, QStringLiteral("Select either Abort or Accept!")});
    f->btnBranchCode_Click();
    exec(QStringLiteral("ALTER TABLE CompanySetupAway RENAME TO [Company Setup]"));
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(FormRegistry::global().isOpen(QStringLiteral("JournalForm")));
    EXPECT_EQ(f->entry().lineCount(), 1);
    EXPECT_EQ(f->entry().line(1).amount, cur("10"));
}

// An entry dated in the previous year is one period like any other: a date
// of this year entered after its first line asks before the entry would post
// one line's date in another line's period; No keeps the previous year's.
TEST_F(CashBookWindowTest, AnEntryOfThePreviousYearAsksBeforeItsDateMovesToThisYear)
{
    OpenDatabases::attachHistory(1, tempPath(QStringLiteral("hist1.db")));
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = CashBook::openJournal(db);
    f->findChild<QCheckBox *>(QStringLiteral("chkSystemJournalRef"))->setChecked(false);
    type(f, "EntryDate", date(2023, 10, 15));
    typeLine(f, QStringLiteral("5000"), QString(), "10", "");
    ASSERT_EQ(f->entry().period(), -2);
    f->EntryDate_GotFocus();
    msg.expect({QStringLiteral("Multiple Periods In Entry"), vbNo});
    type(f, "EntryDate", date(2024, 3, 15));
    EXPECT_EQ(edit(f, "EntryDate")->text(), date(2023, 10, 15));
    typeLine(f, QStringLiteral("8400"), QString(), "", "10");
    expectPostedOn(f, msg, vb::Date(2023, 10, 15), -2);
}

// In the purchase journal a credit typed on the suppliers' control account is
// written at once, without an allocation: it stays open for its whole amount
// in the current bucket, not marked cleared.
TEST_F(CashBookWindowTest, APurchaseJournalSupplierCreditIsWrittenOpenWithoutAllocation)
{
    ScriptedMsg msg(gtestMsgFailure());
    CashBook *f = openPurchaseJournalOfPO7(db);
    ASSERT_EQ(f->entry().lineCount(), 2);
    typeLine(f, QStringLiteral("2100"), QStringLiteral("S1"), "", "50");
    EXPECT_TRUE(requests.empty());
    ASSERT_EQ(f->entry().lineCount(), 3);
    EXPECT_EQ(gridLines(f).last(), QStringLiteral("2100 S1 0.00 50.00 -50.00 True 000 False"));
    EXPECT_EQ(f->grid()->item(2, 9)->text(), QStringLiteral("0.00"));
    EXPECT_EQ(edit(f, "LedgerCode")->text(), QString());
    EXPECT_EQ(edit(f, "Credit")->text(), QStringLiteral("0"));
    EXPECT_TRUE(msg.done());
}
