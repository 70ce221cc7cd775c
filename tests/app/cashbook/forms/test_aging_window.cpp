// The allocation window as its openers use it: a journal line's allocation
// (the account re-aged, rows double-clicked and typed, the remainder spread on
// Accept, the allocation handed back), Abort and the refused close box, and the
// account enquiry's matching carried through the window.

#include "accounts/accounts_fixture.h"

#include "accounts/forms/CustAccTrans.h"
#include "base/product.h"
#include "cashbook/forms/Aging.h"
#include "invoicing/forms/Invoice.h"

#include "ui/MdiChild.h"
#include "value/format.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <functional>

namespace {

QString currencyText(double amount) { return vb::Format(Variant(amount), QStringLiteral("Currency")); }

} // namespace

class AgingWindowTest : public AccountsFixture {
protected:
    void SetUp() override
    {
        AccountsFixture::SetUp();
        installAgingWindow();
        addDebtor("00", "000", "C1", QStringLiteral("Cobalt Traders"));
        sql("UPDATE Debtors SET AgeCurr = 999 WHERE Code = 'C1'"); // stale until re-aged
        inv1 = addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 3, 10), "INV1", "IN", Variant(100.0), 1);
        inv2 = addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 5, 2), "INV2", "IN", Variant(250.0), 3);
        sql("UPDATE DrsTrans SET AgeCurr = Amount + Paid WHERE Code = 'C1'");
        sql("UPDATE DrsTrans SET Paid = -40, AgeCurr = 210 WHERE [Transaction] = 'INV2'");
    }
    void TearDown() override
    {
        setAllocationWindowOpener({});
        setCreditNoteAllocator({});
        accountEnquiryHooks().showMatchWindow = {};
        AccountsFixture::TearDown();
    }

    Aging *window() const { return FormRegistry::global().find<Aging>(QStringLiteral("Aging")); }
    QString text(const char *name) const
    {
        if (auto *l = window()->findChild<QLabel *>(QString::fromLatin1(name))) return l->text();
        auto *e = window()->findChild<QLineEdit *>(QString::fromLatin1(name));
        return e ? e->text() : QStringLiteral("<no control>");
    }
    QString pay() const
    {
        return QStringList{text("PayCurrent"), text("Pay30Days"), text("Pay60Days"), text("Pay90Days"),
                           text("Pay120Days")}
                .join(QLatin1Char(' '));
    }
    void doubleClick(int row)
    {
        window()->grid()->setCurrentIndex(window()->grid()->model()->index(row, 0));
        window()->TDBGridS1_DblClick();
    }
    bool typeInto(int row, const QString &value)
    {
        QAbstractItemModel *m = window()->grid()->model();
        return m->setData(m->index(row, 6), value, Qt::EditRole);
    }
    QString workRows(const char *batch)
    {
        return scalar("SELECT group_concat([Transaction] || ' ' || Allocate || ' ' || DocKey, ', ') FROM (SELECT * "
                      "FROM "
                      "[DrsTrans Tmp] WHERE BatchNo = ? ORDER BY [Date])",
                      {Variant(QString::fromLatin1(batch))})
                .toText();
    }

    AllocationRequest journalLine(double amount)
    {
        AllocationRequest r;
        r.kind = AgingKind::JournalDebtor;
        r.company = QStringLiteral("00");
        r.branch = QStringLiteral("000");
        r.code = QStringLiteral("C1");
        r.name = QStringLiteral("Cobalt Traders");
        r.period = 4;
        r.amount = Currency::fromDouble(amount);
        r.docKey = QStringLiteral("S9:Journal:1");
        r.accepted = [this](const AllocationResult &a) { accepted = a; };
        r.aborted = [this] { ++aborted; };
        return r;
    }

    std::int64_t inv1 = 0, inv2 = 0;
    std::optional<AllocationResult> accepted;
    int aborted = 0;
};

TEST_F(AgingWindowTest, AJournalLineIsAllocatedRowByRowAndItsRemainderSpreadOnAccept)
{
    ScriptedMsg msg(gtestMsgFailure());
    ASSERT_TRUE(openAllocationWindow(journalLine(-300)));
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Aging"));
    EXPECT_EQ(window()->tag(), QStringLiteral("JournalDebtor"));
    EXPECT_EQ(text("Code"), QStringLiteral("C1"));
    EXPECT_EQ(text("AccName"), QStringLiteral("Cobalt Traders"));
    EXPECT_EQ(text("TotalPaid"), currencyText(-300));
    EXPECT_EQ(text("BalPaid"), currencyText(-300));
    EXPECT_EQ(text("FinPeriod"), QStringLiteral("4"));
    // The account re-aged as at period 4: INV1 (period 1) 90 days, INV2 (period 3) 30 days.
    EXPECT_EQ(QStringList({text("ActualCurr"), text("Actual30Days"), text("Actual60Days"), text("Actual90Days"),
                           text("Actual120Days")})
                      .join(QLatin1Char(' ')),
              QStringLiteral("0.00 210.00 0.00 100.00 0.00"));
    EXPECT_EQ(scalar("SELECT AgeCurr || ' ' || Age30Days || ' ' || Age90Days FROM Debtors WHERE Code = 'C1'").toText(),
              QStringLiteral("0 210 100"));
    EXPECT_EQ(workRows("Journal"), QStringLiteral("INV1 0 S9:Journal:1, INV2 0 S9:Journal:1"));

    // Newest first: INV2, then INV1.
    doubleClick(0);
    EXPECT_EQ(text("BalPaid"), currencyText(-90));
    EXPECT_EQ(pay(), QStringLiteral("0.00 -210.00 0.00 0.00 0.00"));
    EXPECT_EQ(workRows("Journal"), QStringLiteral("INV1 0 S9:Journal:1, INV2 -210 S9:Journal:1"));

    // More than INV1 still owes is refused and changes nothing.
    msg.expect(ExpectedBox{QStringLiteral("Invalid Allocation"), vbOK,
                           QStringLiteral("The allocation cannot settle more than the amount outstanding on this "
                                          "transaction."),
                           MsgIcon::Exclamation, MsgButtons::OK});
    EXPECT_FALSE(typeInto(1, QStringLiteral("-120")));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(window()->grid()->model()->index(1, 6).data().toString(), QStringLiteral("0.00"));
    EXPECT_EQ(text("BalPaid"), currencyText(-90));
    EXPECT_EQ(text("MarkAllCleared"), QStringLiteral("True"));

    EXPECT_TRUE(typeInto(1, QStringLiteral("-50")));
    EXPECT_EQ(window()->grid()->model()->index(1, 6).data().toString(), QStringLiteral("-50.00"));
    EXPECT_EQ(text("BalPaid"), currencyText(-40));
    EXPECT_EQ(pay(), QStringLiteral("0.00 -210.00 0.00 -50.00 0.00"));
    EXPECT_EQ(text("MarkAllCleared"), QStringLiteral("False"));

    // No: the window stays as it was.
    const QString question = QStringLiteral("The balance of ") + currencyText(-40) +
                             QStringLiteral(" will be allocated/apportioned against the oldest amounts.\n\nTo accept "
                                            "this select Yes, to return to the aging screen select No");
    msg.expect(ExpectedBox{QStringLiteral("Balnce To Be Aged"), vbNo, question, MsgIcon::Question, MsgButtons::YesNo});
    window()->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(text("BalPaid"), currencyText(-40));
    EXPECT_EQ(pay(), QStringLiteral("0.00 -210.00 0.00 -50.00 0.00"));

    // Yes: the 90-day bucket still has 50 open and takes the -40.
    msg.expect(ExpectedBox{QStringLiteral("Balnce To Be Aged"), vbYes});
    window()->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->buckets,
              (std::array<Currency, 5>{Currency(), Currency(-210), Currency(), Currency(-90), Currency()}));
    ASSERT_EQ(accepted->rows.size(), 2u);
    EXPECT_EQ(accepted->rows[0].transactionId, inv2);
    EXPECT_EQ(accepted->rows[0].allocate, Currency(-210));
    EXPECT_EQ(accepted->rows[1].transactionId, inv1);
    EXPECT_EQ(accepted->rows[1].allocate, Currency(-50));
    EXPECT_FALSE(accepted->markAllCleared);
    EXPECT_EQ(accepted->period, 4);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(aborted, 0);
}

// Opening an allocation rebuilds the ageing of the whole ledger of the
// company as at the allocation period: every branch, nil balances included,
// whatever another window's criteria; another company's accounts stay as they
// are, and so does the other ledger.
TEST_F(AgingWindowTest, OpeningAnAllocationReAgesEveryAccountOfItsLedgerInTheCompany)
{
    addDebtor("00", "001", "C2", QStringLiteral("North Traders"));
    addTrans("DrsTrans", "00", "001", "C2", vb::DateSerial(2024, 4, 2), "INV7", "IN", Variant(70.0), 2);
    addDebtor("00", "000", "C3", QStringLiteral("Settled Ltd"));
    addDebtor("01", "000", "C1", QStringLiteral("Other Company"));
    addCreditor("00", "000", "S1", QStringLiteral("Steel"));
    CustAccTrans *enquiry = nullptr;
    // A journal line's allocation and the account enquiry's matching alike.
    const std::function<void(ScriptedMsg &)> openers[] = {
            [this](ScriptedMsg &) { ASSERT_TRUE(openAllocationWindow(journalLine(-300))); },
            [this, &enquiry](ScriptedMsg &msg) {
                enquiry = CustAccTrans::openFor(AccountKind::Customer, {key(QStringLiteral("C1")), "Cobalt"});
                ASSERT_NE(enquiry, nullptr);
                msg.expect(QStringLiteral("Invalid Date"), vbOK); // today lies outside the fixture's year
                msg.expectInput(QStringLiteral("Period To Mark Cleared"), QStringLiteral("4"));
                enquiry->MatchTransactions_Click();
            },
    };
    for (size_t i = 0; i < std::size(openers); ++i) {
        SCOPED_TRACE(i);
        // Stale buckets everywhere.
        sql("UPDATE DrsTrans SET AgeCurr = Amount WHERE [Transaction] = 'INV7'");
        sql("UPDATE Debtors SET AgeCurr = 999, Age30Days = 0, Age60Days = 0, Age90Days = 0");
        sql("UPDATE Creditors SET AgeCurr = 999");

        ScriptedMsg msg(gtestMsgFailure());
        openers[i](msg);
        EXPECT_TRUE(msg.done());
        ASSERT_NE(window(), nullptr);
        const QString ages = QStringLiteral(
                "SELECT group_concat(CompanyCode || '/' || BranchCode || '/' || Code || ' ' || AgeCurr || ' ' || "
                "Age30Days || ' ' || Age60Days || ' ' || Age90Days, ', ') FROM (SELECT * FROM %1 ORDER BY "
                "CompanyCode, BranchCode, Code)");
        EXPECT_EQ(db->scalar(ages.arg(QStringLiteral("Debtors"))).toText(),
                  QStringLiteral("00/000/C1 0 210 0 100, 00/000/C3 0 0 0 0, 00/001/C2 0 0 70 0, 01/000/C1 999 0 0 0"));
        EXPECT_EQ(db->scalar(ages.arg(QStringLiteral("Creditors"))).toText(), QStringLiteral("00/000/S1 999 0 0 0"));
        window()->Exit_Click();
    }
}

// A ledger that cannot be re-aged keeps its buckets, says so, and the
// allocation goes on over the account's rows: from a journal line and from
// the account enquiry's matching alike.
TEST_F(AgingWindowTest, AFailedReAgeingIsToldAndTheAllocationGoesOn)
{
    sql("CREATE TRIGGER no_ageing BEFORE UPDATE OF AgeCurr ON Debtors BEGIN SELECT RAISE(ABORT, 'locked'); END");
    const ExpectedBox problem{product::Title.toString(), vbOK, QStringLiteral("Problem updating debtors ages")};
    CustAccTrans *enquiry = nullptr;
    const std::function<void(ScriptedMsg &)> openers[] = {
            [this, &problem](ScriptedMsg &msg) {
                msg.expect(problem);
                ASSERT_TRUE(openAllocationWindow(journalLine(-300)));
            },
            [this, &enquiry, &problem](ScriptedMsg &msg) {
                enquiry = CustAccTrans::openFor(AccountKind::Customer, {key(QStringLiteral("C1")), "Cobalt"});
                ASSERT_NE(enquiry, nullptr);
                msg.expect(QStringLiteral("Invalid Date"), vbOK);
                msg.expectInput(QStringLiteral("Period To Mark Cleared"), QStringLiteral("4"));
                msg.expect(problem);
                enquiry->MatchTransactions_Click();
            },
    };
    for (size_t i = 0; i < std::size(openers); ++i) {
        SCOPED_TRACE(i);
        ScriptedMsg msg(gtestMsgFailure());
        openers[i](msg);
        EXPECT_TRUE(msg.done());
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(window()->grid()->model()->rowCount(), 2);
        EXPECT_EQ(text("ActualCurr"), QStringLiteral("999.00"));
        EXPECT_EQ(scalar("SELECT AgeCurr FROM Debtors WHERE Code = 'C1'").toText(), QStringLiteral("999"));
        window()->Exit_Click();
    }
}

TEST_F(AgingWindowTest, ARowTheWorkTableDoesNotTakeIsWrittenAgainOnRetryOrElseGivenUp)
{
    ScriptedMsg msg(gtestMsgFailure());
    ASSERT_TRUE(openAllocationWindow(journalLine(-300)));
    ASSERT_NE(window(), nullptr);

    // Another clerk holds the database while INV2 is double-clicked; the clerk
    // retries once it is free and the row is written.
    auto other = Database::open(dbPath);
    other->execute(QStringLiteral("BEGIN IMMEDIATE"));
    db->setBusyTimeout(20);
    QTimer::singleShot(0, [&other] { other->execute(QStringLiteral("ROLLBACK")); });
    msg.expect(QStringLiteral("Data Contention"), vbYes);
    doubleClick(0);
    db->setBusyTimeout(5000);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(text("BalPaid"), currencyText(-90));
    EXPECT_EQ(workRows("Journal"), QStringLiteral("INV1 0 S9:Journal:1, INV2 -210 S9:Journal:1"));

    // A write the handler gives up (double click or typed) leaves the row, its
    // bucket and the amount to allocate as they were, and Accept hands it not over.
    sql("CREATE TABLE Refusals (Reason TEXT NOT NULL)");
    sql("CREATE TRIGGER refuse_allocate BEFORE UPDATE OF Allocate ON [DrsTrans Tmp] "
        "BEGIN INSERT INTO Refusals VALUES (NULL); END");
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "double click");
        msg.expect(QStringLiteral("Compulsory Data Not Entered"), vbOK);
        if (typed)
            EXPECT_FALSE(typeInto(1, QStringLiteral("-50")));
        else
            doubleClick(1);
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(window()->grid()->model()->index(1, 6).data().toString(), QStringLiteral("0.00"));
        EXPECT_EQ(text("BalPaid"), currencyText(-90));
        EXPECT_EQ(pay(), QStringLiteral("0.00 -210.00 0.00 0.00 0.00"));
        EXPECT_EQ(text("MarkAllCleared"), QStringLiteral("True"));
        EXPECT_EQ(workRows("Journal"), QStringLiteral("INV1 0 S9:Journal:1, INV2 -210 S9:Journal:1"));
    }
    const AllocationResult handedOver = window()->allocation().result();
    ASSERT_EQ(handedOver.rows.size(), 1u);
    EXPECT_EQ(handedOver.rows[0].transactionId, inv2);
}

TEST_F(AgingWindowTest, ADoubleClickAllocatesAtMostWhatIsLeftAndAcceptAsksNothing)
{
    ScriptedMsg msg(gtestMsgFailure());
    ASSERT_TRUE(openAllocationWindow(journalLine(-100)));
    doubleClick(0); // INV2 owes 210: only the 100 left is allocated
    EXPECT_EQ(text("BalPaid"), currencyText(0));
    EXPECT_EQ(pay(), QStringLiteral("0.00 -100.00 0.00 0.00 0.00"));
    EXPECT_EQ(workRows("Journal"), QStringLiteral("INV1 0 S9:Journal:1, INV2 -100 S9:Journal:1"));
    doubleClick(1); // nothing left for INV1
    EXPECT_EQ(workRows("Journal"), QStringLiteral("INV1 0 S9:Journal:1, INV2 -100 S9:Journal:1"));
    window()->ButtonAccept_Click(); // no remainder to spread: no question
    EXPECT_TRUE(msg.done());
    ASSERT_TRUE(accepted);
    ASSERT_EQ(accepted->rows.size(), 1u);
    EXPECT_EQ(accepted->rows[0].transactionId, inv2);
    EXPECT_EQ(accepted->rows[0].allocate, Currency(-100));
    EXPECT_FALSE(accepted->markAllCleared);
}

TEST_F(AgingWindowTest, OnlyAbortOrAcceptCloseTheWindowAndAbortKeepsTheRowsAllocations)
{
    ScriptedMsg msg(gtestMsgFailure());
    ASSERT_TRUE(openAllocationWindow(journalLine(-100)));
    doubleClick(1);
    msg.expect(ExpectedBox{QStringLiteral("Incorrect Exit Method - Aging"), vbOK,
                           QStringLiteral("The only options available are Abort or Accept")});
    EXPECT_FALSE(formWindow(window())->close());
    EXPECT_TRUE(msg.done());
    ASSERT_NE(window(), nullptr);

    // A second allocation gives the first one up, as Abort would.
    ASSERT_TRUE(openAllocationWindow(journalLine(-50)));
    EXPECT_EQ(aborted, 1);
    EXPECT_EQ(text("TotalPaid"), currencyText(-50));
    // The same document's rows, made afresh with nothing allocated.
    EXPECT_EQ(workRows("Journal"), QStringLiteral("INV1 0 S9:Journal:1, INV2 0 S9:Journal:1"));

    doubleClick(1); // INV1 owes 100; the 50 left is allocated
    window()->Exit_Click();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(aborted, 2);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(workRows("Journal"), QStringLiteral("INV1 -50 S9:Journal:1, INV2 0 S9:Journal:1"));
}

// A credit note's, a return's or a match's allocation given up (Abort / Exit,
// or another allocation opened over it) takes its work rows with it: the next
// one is made afresh, and rows left standing would read as a settlement still
// under way (the supplier's reconciliation keeps what they name out of its
// payment batch). A journal line's rows stay with its entry (above).
TEST_F(AgingWindowTest, AGivenUpCreditNoteReturnOrMatchLeavesNoWorkRows)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCreditor("00", "000", "S1", QStringLiteral("Steel Supplies"));
    addTrans("CrsTrans", "00", "000", "S1", vb::DateSerial(2024, 4, 3), "GRN7", "CI", Variant(-50.0), 2);
    sql("UPDATE CrsTrans SET AgeCurr = Amount WHERE Code = 'S1'");
    struct Case {
        AgingKind kind;
        bool customer;
        const char *batch;
        double amount;
    };
    const Case cases[] = {
            {AgingKind::CustCreditNote, true, "CustCredit", -1140},
            {AgingKind::SuppCreditNote, false, "SuppCredit", 30},
            {AgingKind::CrsNonStockReturns, false, "CrsNonStock", 30},
            {AgingKind::CustAdjust, true, "CustAdjust", 0},
            {AgingKind::SuppAdjust, false, "SuppAdjust", 0},
    };
    for (const Case &c : cases) {
        for (const bool overOpened : {false, true}) {
            SCOPED_TRACE(std::string(c.batch) + (overOpened ? " given up by another allocation" : " Exit"));
            Aging::Session s;
            s.kind = c.kind;
            s.source = AllocationSource{c.customer ? AccountKind::Customer : AccountKind::Supplier,
                                        key(QString::fromLatin1(c.customer ? "C1" : "S1")), QStringLiteral("ANNA"),
                                        QString::fromLatin1(c.batch), QStringLiteral("S9:Invoice:1")};
            s.period = 4;
            s.amount = Currency::fromDouble(c.amount);
            s.accept = [](const AllocationResult &) { return false; };
            ASSERT_NE(Aging::open(std::move(s)), nullptr);
            doubleClick(0);
            const std::string rows = std::string("SELECT COUNT(*) FROM ") +
                                     (c.customer ? "[DrsTrans Tmp]" : "[CrsTrans Tmp]") + " WHERE BatchNo = ?";
            ASSERT_EQ(
                    scalar((rows + " AND Allocate <> 0").c_str(), {Variant(QString::fromLatin1(c.batch))}).toLongLong(),
                    1);
            if (overOpened) {
                ASSERT_TRUE(openAllocationWindow(journalLine(-50)));
                window()->Exit_Click();
            } else {
                window()->Exit_Click();
            }
            EXPECT_EQ(window(), nullptr);
            EXPECT_EQ(scalar(rows.c_str(), {Variant(QString::fromLatin1(c.batch))}).toLongLong(), 0);
        }
    }
    EXPECT_TRUE(msg.done());
}

TEST_F(AgingWindowTest, AnAllocationOpenedAgainShowsTheAccountAsItIsNow)
{
    ScriptedMsg msg(gtestMsgFailure());
    ASSERT_TRUE(openAllocationWindow(journalLine(-300)));
    doubleClick(0);
    window()->Exit_Click();

    // Meanwhile other clerks' receipts settle INV2 in full and 30 of INV1, and an invoice is posted.
    sql("UPDATE DrsTrans SET Paid = -250, AgeCurr = 0 WHERE [Transaction] = 'INV2'");
    sql("UPDATE DrsTrans SET Paid = -30, AgeCurr = 70 WHERE [Transaction] = 'INV1'");
    addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 6, 1), "INV3", "IN", Variant(80.0), 4);

    // The same line's allocation opened again: INV3 is there, INV2 shows its
    // settlement, and a double click on INV1 takes what it still owes.
    ASSERT_TRUE(openAllocationWindow(journalLine(-300)));
    EXPECT_EQ(workRows("Journal"), QStringLiteral("INV1 0 S9:Journal:1, INV2 0 S9:Journal:1, INV3 0 S9:Journal:1"));
    QAbstractItemModel *m = window()->grid()->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("INV3"));
    EXPECT_EQ(m->index(1, 5).data().toString(), QStringLiteral("-250.00"));
    doubleClick(0);
    doubleClick(2);
    EXPECT_EQ(text("BalPaid"), currencyText(-150));
    EXPECT_EQ(pay(), QStringLiteral("-80.00 0.00 0.00 -70.00 0.00"));
    EXPECT_TRUE(msg.done());
}

TEST_F(AgingWindowTest, ACreditNotesAmountToAllocateReadsAsItsTotalUntilTheGridChanges)
{
    ScriptedMsg msg(gtestMsgFailure());
    Aging::Session s;
    s.kind = AgingKind::CustCreditNote;
    s.source = AllocationSource{AccountKind::Customer, key(QStringLiteral("C1")), QStringLiteral("ANNA"),
                                QStringLiteral("CustCredit"), QStringLiteral("S9:Invoice:1")};
    s.period = 4;
    s.amount = Currency(-1140);
    s.accept = [](const AllocationResult &) { return false; };
    ASSERT_NE(Aging::open(std::move(s)), nullptr);
    // The credit note's start amount in the "Fixed" format, the same text in both.
    EXPECT_EQ(text("TotalPaid"), QStringLiteral("-1140.00"));
    EXPECT_EQ(text("BalPaid"), QStringLiteral("-1140.00"));

    // Accept asks about the amount as the window shows it.
    msg.expect(ExpectedBox{QStringLiteral("Balnce To Be Aged"), vbNo,
                           QStringLiteral("The balance of -1140.00 will be allocated/apportioned against the oldest "
                                          "amounts.\n\nTo accept this select Yes, to return to the aging screen "
                                          "select No")});
    window()->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    ASSERT_NE(window(), nullptr);

    // A change in the grid shows it in the currency format.
    doubleClick(0);
    EXPECT_EQ(text("BalPaid"), currencyText(-930));
    EXPECT_EQ(text("TotalPaid"), QStringLiteral("-1140.00"));
    window()->Exit_Click();
}

TEST_F(AgingWindowTest, MatchingGoesThroughTheWindowWithoutTheSpreadingQuestion)
{
    ScriptedMsg msg(gtestMsgFailure());
    sql("UPDATE DrsTrans SET Paid = -40 WHERE [Transaction] = 'INV1'");
    CustAccTrans *enquiry = CustAccTrans::openFor(AccountKind::Customer, {key(QStringLiteral("C1")), "Cobalt"});
    ASSERT_NE(enquiry, nullptr);
    msg.expect(QStringLiteral("Invalid Date"), vbOK); // today lies outside the fixture's year
    msg.expectInput(QStringLiteral("Period To Mark Cleared"), QStringLiteral("4"));
    enquiry->MatchTransactions_Click();
    EXPECT_TRUE(msg.done());
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->tag(), QStringLiteral("CustAdjust"));
    EXPECT_EQ(text("TotalPaid"), currencyText(0));

    doubleClick(1); // INV1: 100 with 40 paid
    EXPECT_EQ(window()->grid()->model()->index(1, 6).data().toString(), QStringLiteral("-60.00"));
    EXPECT_EQ(text("BalPaid"), currencyText(60));
    window()->ButtonAccept_Click(); // 60 left to allocate: no question for a match
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(window(), nullptr);
    // The match applied, its work rows are gone with it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM [DrsTrans Tmp] WHERE BatchNo = 'CustAdjust'").toLongLong(), 0);
    EXPECT_EQ(scalar("SELECT group_concat(Paid || ' ' || PeriodCleared, ', ') FROM DrsTrans WHERE ID IN (?, ?)",
                     {Variant(static_cast<long long>(inv1)), Variant(static_cast<long long>(inv2))})
                      .toText(),
              QStringLiteral("-100 4, -40 100"));

    // A failure on the second row leaves the first as it was, and the window open.
    const std::int64_t inv3 =
            addTrans("DrsTrans", "00", "000", "C1", vb::DateSerial(2024, 6, 2), "INV3", "IN", Variant(70.0), 4);
    sql("CREATE TRIGGER fail_inv2 BEFORE UPDATE OF Paid ON DrsTrans WHEN NEW.Amount = 250 "
        "BEGIN SELECT RAISE(ABORT, 'locked'); END");
    msg.expect(QStringLiteral("Invalid Date"), vbOK);
    msg.expectInput(QStringLiteral("Period To Mark Cleared"), QStringLiteral("4"));
    enquiry->MatchTransactions_Click();
    ASSERT_NE(window(), nullptr);
    doubleClick(0); // INV3, written first
    doubleClick(1); // INV2, which fails
    // The failed statement goes to the error handler (its box, its log line).
    msg.expect(ExpectedBox{QStringLiteral("Tavora"), vbOK, std::nullopt, MsgIcon::Critical});
    window()->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(scalar("SELECT group_concat(Paid || ' ' || PeriodCleared, ', ') FROM DrsTrans WHERE ID IN (?, ?)",
                     {Variant(static_cast<long long>(inv2)), Variant(static_cast<long long>(inv3))})
                      .toText(),
              QStringLiteral("-40 100, 0 100"));
    EXPECT_EQ(db->transactionDepth(), 0);
}

TEST_F(AgingWindowTest, APreparedSupplierBatchOpensWithItsAllocationsStanding)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCreditor("00", "000", "S1", QStringLiteral("Steel Supplies"));
    const std::int64_t grn =
            addTrans("CrsTrans", "00", "000", "S1", vb::DateSerial(2024, 4, 3), "GRN7", "CI", Variant(-50.0), 2);
    addTrans("CrsTrans", "00", "000", "S1", vb::DateSerial(2024, 6, 3), "GRN8", "CI", Variant(-70.0), 4);
    // The batch as the cash book took it up: the user's "CashBook" row under the entry's key.
    sql("INSERT INTO [CrsTrans Tmp] (CrsTransID, CompanyCode, BranchCode, Code, [Date], [Transaction], [Type], Amount, "
        "Period, [User], BatchNo, DocKey, Allocate) VALUES (?, '00', '000', 'S1', '2024-04-03', 'GRN7', 'CI', -50, 2, "
        "'ANNA', 'CashBook', 'S9:CashBook:1', 50)",
        {Variant(static_cast<long long>(grn))});

    AllocationRequest r = journalLine(50);
    r.kind = AgingKind::CashBookCreditor;
    r.code = QStringLiteral("S1");
    r.name = QStringLiteral("Steel Supplies");
    r.docKey = QStringLiteral("S9:CashBook:1");
    r.keepPreparedAllocations = true;
    ASSERT_TRUE(openAllocationWindow(r));
    EXPECT_EQ(window()->tag(), QStringLiteral("CashBookCreditor"));
    EXPECT_EQ(text("AccName"), QStringLiteral("Steel Supplies"));
    EXPECT_EQ(text("BalPaid"), currencyText(0));
    EXPECT_EQ(pay(), QStringLiteral("0.00 0.00 50.00 0.00 0.00"));
    EXPECT_EQ(text("MarkAllCleared"), QStringLiteral("True"));
    EXPECT_EQ(window()->grid()->model()->rowCount(), 1); // the batch's rows only

    window()->ButtonAccept_Click(); // nothing left to allocate: no question
    EXPECT_TRUE(msg.done());
    ASSERT_TRUE(accepted);
    ASSERT_EQ(accepted->rows.size(), 1u);
    EXPECT_EQ(accepted->rows[0].transactionId, grn);
    EXPECT_EQ(accepted->rows[0].allocate, Currency(50));
    EXPECT_TRUE(accepted->markAllCleared);
    EXPECT_EQ(accepted->bucketTotal(), Currency(50));
}

// The grid shows the seven columns of the allocation, the amounts on the
// right, and only "Allocate" takes typing. An account without transactions
// opens on an empty grid, its boxes in the "Standard" format.
TEST_F(AgingWindowTest, TheGridShowsSevenColumnsOnlyAllocateEditableAndAnEmptyAccountShowsZeros)
{
    ScriptedMsg msg(gtestMsgFailure());
    ASSERT_TRUE(openAllocationWindow(journalLine(-300)));
    QAbstractItemModel *m = window()->grid()->model();
    ASSERT_EQ(m->columnCount(), 7);
    QStringList headings;
    for (int c = 0; c < 7; ++c) headings << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headings, (QStringList{"Date", "Ref", "Type", "Amount", "Description", "Pd To Date", "Allocate"}));
    ASSERT_EQ(m->rowCount(), 2);
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(bool(m->flags(m->index(0, c)) & Qt::ItemIsEditable), c == 6);
        const bool right = c == 3 || c == 5 || c == 6;
        EXPECT_EQ(Qt::Alignment(m->index(0, c).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
                  right ? Qt::AlignRight : Qt::AlignLeft);
    }
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("INV2"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("IN"));
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("250.00"));
    EXPECT_EQ(m->index(0, 5).data().toString(), QStringLiteral("-40.00"));
    EXPECT_EQ(m->index(0, 6).data().toString(), QStringLiteral("0.00"));
    window()->Exit_Click();

    addDebtor("00", "000", "C2", QStringLiteral("Empty Account"));
    AllocationRequest r = journalLine(-75);
    r.code = QStringLiteral("C2");
    r.name = QStringLiteral("Empty Account");
    ASSERT_TRUE(openAllocationWindow(r));
    EXPECT_EQ(window()->grid()->model()->rowCount(), 0);
    EXPECT_EQ(text("AccName"), QStringLiteral("Empty Account"));
    EXPECT_EQ(pay(), QStringLiteral("0.00 0.00 0.00 0.00 0.00"));
    EXPECT_EQ(QStringList({text("ActualCurr"), text("Actual30Days"), text("Actual60Days"), text("Actual90Days"),
                           text("Actual120Days")})
                      .join(QLatin1Char(' ')),
              QStringLiteral("0.00 0.00 0.00 0.00 0.00"));
    EXPECT_EQ(text("BalPaid"), currencyText(-75));
    window()->Exit_Click();
    EXPECT_TRUE(msg.done());
}

// Work rows that cannot be prepared (their table gone) are reported with the
// error's description and the window opens without rows, but on the account
// as it was re-aged: its name and buckets, over which Accept spreads the
// amount, oldest first.
TEST_F(AgingWindowTest, RowsThatCannotBePreparedLeaveTheAccountShownAsReAged)
{
    sql("DROP TABLE [DrsTrans Tmp]");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QString(), vbOK, std::nullopt, MsgIcon::None, MsgButtons::OK});
    ASSERT_TRUE(openAllocationWindow(journalLine(-300)));
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.last().text.startsWith(QStringLiteral("The database engine cannot find the input table")));
    EXPECT_EQ(window()->grid()->model()->rowCount(), 0);
    EXPECT_EQ(text("Code"), QStringLiteral("C1"));
    EXPECT_EQ(text("AccName"), QStringLiteral("Cobalt Traders"));
    // As at period 4: INV1 (period 1) 90 days, INV2 (period 3) 30 days.
    EXPECT_EQ(QStringList({text("ActualCurr"), text("Actual30Days"), text("Actual60Days"), text("Actual90Days"),
                           text("Actual120Days")})
                      .join(QLatin1Char(' ')),
              QStringLiteral("0.00 210.00 0.00 100.00 0.00"));
    msg.expect(QStringLiteral("Balnce To Be Aged"), vbYes);
    window()->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->buckets[3], Currency(-100));
    EXPECT_EQ(accepted->buckets[1], Currency(-200));
}
