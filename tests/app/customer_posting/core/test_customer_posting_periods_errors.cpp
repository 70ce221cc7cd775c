// Periods of the current and the previous year, run-time errors with the
// step they happened in, a lock held past the timeout, and contract billing
// entries billed once.

#include "customer_posting/posting_fixture.h"

#include "customer_posting/core/CustomerDocumentPoster.h"
#include "customer_posting/messages.h"
#include "shell/messages.h"

#include "db/transaction.h"
#include "errors/error_texts.h"
#include "value/format.h"

using namespace posting;

namespace {

DocumentModel dated(DocumentKind kind, vb::Date date)
{
    DocumentModel m = document(kind, {line(QStringLiteral("A1"), 2, 50, 10), line(QStringLiteral("B1"), 1, 20)},
                               QStringLiteral("C1"), QStringLiteral("000"), date);
    m.header.overallDiscPerc = 5;
    m.header.carriage = Currency(10);
    recalc(m);
    return m;
}

// A write made to fail (by a trigger) at one step of the posting: the invoice
// and the credit note are each refused naming the step they were at, with the
// engine's description, and the file stays as it was.
struct FailingStep {
    const char *name;
    const char *trigger;
    const char *invoiceStep;
    const char *creditNoteStep;
};

void expectEachStepNamed(PostingTest &t, std::initializer_list<FailingStep> steps)
{
    for (const FailingStep &k : steps) {
        SCOPED_TRACE(k.name);
        t.exec(QStringLiteral("CREATE TRIGGER fail_step %1 BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                       .arg(QString::fromLatin1(k.trigger)));
        for (DocumentKind kind : {DocumentKind::CustomerInvoice, DocumentKind::CustomerCreditNote}) {
            const bool creditNote = kind == DocumentKind::CustomerCreditNote;
            SCOPED_TRACE(creditNote ? "credit note" : "invoice");
            const QString before = dumpAll(*t.db);
            const PostResult r = t.post(dated(kind, period3Date()));
            EXPECT_FALSE(r.posted());
            ASSERT_TRUE(r.error);
            ASSERT_EQ(r.refusal.size(), 1u);
            EXPECT_EQ(r.refusal.front().text, QString::fromUtf8(creditNote ? k.creditNoteStep : k.invoiceStep) +
                                                      QStringLiteral("  ") + errorDescription(r.error->number));
            EXPECT_EQ(dumpAll(*t.db), before);
        }
        t.exec(QStringLiteral("DROP TRIGGER fail_step"));
    }
}

} // namespace

TEST_F(PostingTest, DocumentsOfPeriodThreeAndOfThePreviousYearKeepTheBooks)
{
    setOption("DebitTradeDisc", true);
    for (DocumentKind kind : {DocumentKind::CustomerInvoice, DocumentKind::CustomerCreditNote}) {
        postOk(dated(kind, period3Date()));
        postOk(dated(kind, periodM2Date()));
    }
    expectBooks();
    // Nets 90 and 20, discount 5.50, carriage 10, VAT round(104.50 x 0.14 + 1.40) = 16.03: total 130.53.
    // Invoice and credit note cancel out, in each year's columns.
    EXPECT_EQ(money("SELECT Actual3 FROM GeneralLedger WHERE Code = '1100' AND BranchCode = '000'"), Currency());
    EXPECT_EQ(money("SELECT money_sum(Amount) FROM LedTrans WHERE Code = '1100' AND Period = 3 AND Type = 'IN'"),
              cur("130.53"));
    // -2: Actual0 and Year1Actual10 of each account, Year1Actual10 of the customer, Year1Sales10 of the items.
    EXPECT_EQ(money("SELECT money_sum(Amount) FROM LedTrans WHERE Code = '4000' AND Period = -2 AND Type = 'IN'"),
              cur("-120"));
    const QString inv = text("SELECT [Transaction] FROM LedTrans WHERE Period = -2 AND Type = 'IN' LIMIT 1");
    EXPECT_EQ(row("SELECT Period FROM DrsTrans WHERE [Transaction] = ?", {inv}), QStringLiteral("-2"));
    EXPECT_EQ(row("SELECT Period FROM Issues WHERE Reference = ? LIMIT 1", {inv}), QStringLiteral("-2"));
}

TEST_F(PostingTest, PreviousYearInvoiceMovesActualZeroAndTheYearOneColumns)
{
    postOk(dated(DocumentKind::CustomerInvoice, periodM2Date()));
    EXPECT_EQ(row("SELECT Actual0, Year1Actual10, Actual10 FROM GeneralLedger WHERE Code = '4000' AND BranchCode = "
                  "'000'"),
              QStringLiteral("-104.5|-104.5|0"));
    EXPECT_EQ(row("SELECT Year1Actual10, Actual10, BalCurr FROM Debtors WHERE Code = 'C1'"),
              QStringLiteral("130.53|0|130.53"));
    EXPECT_EQ(row("SELECT Year1Sales10, Sales10, QtyInStock, LastD FROM StockMast WHERE Code = 'A1' AND BranchCode = "
                  "'000'"),
              QStringLiteral("2|0|98|2023-10-15"));
    expectBooks();
}

TEST_F(PostingTest, ARunTimeErrorRollsBackAndNamesTheStep)
{
    exec("CREATE TRIGGER fail_drs BEFORE INSERT ON DrsTrans BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
    for (DocumentKind kind : {DocumentKind::CustomerInvoice, DocumentKind::CustomerCreditNote}) {
        const QString before = dumpAll(*db);
        const PostResult r = post(dated(kind, period3Date()));
        EXPECT_FALSE(r.posted());
        ASSERT_TRUE(r.error);
        const bool creditNote = kind == DocumentKind::CustomerCreditNote;
        EXPECT_EQ(r.error->location,
                  creditNote ? QStringLiteral("Customers Credit Note Update") : QStringLiteral("Invoice Update"));
        ASSERT_EQ(r.refusal.size(), 1u);
        EXPECT_EQ(r.refusal.front().title, creditNote ? QStringLiteral(" Aborting Credit Note Update")
                                                      : QStringLiteral("Aborting Invoice Update"));
        EXPECT_EQ(r.refusal.front().text,
                  QStringLiteral("Appending debtors transactions \n\n  ") + errorDescription(r.error->number));
        EXPECT_EQ(r.refusal.front().icon, MsgIcon::Critical);
        EXPECT_EQ(dumpAll(*db), before);
    }
}

// The look-ups that come before the transaction are the posting's too: a
// run-time error among them (a file gone) is handed back as the posting's
// own, with its location and the step it was in (one blank between them
// before the period is taken, two after), and never escapes to the window.
TEST_F(PostingTest, ARunTimeErrorInTheLookUpsIsThePostingsOwn)
{
    struct Case {
        const char *table; // renamed away
        const char *invoiceText;
        const char *creditNoteText; // before the error's own text
    } cases[] = {
            {"FinancialCalendar", " ", " "},
            // A file of the posting that cannot be opened names its opening step.
            {"Debtors", "Opening Debtors Master File  ", "Opening Debtors Master File  "},
            {"DrsTrans", "Opening Debtors Transaction File  ", "Opening Debtors Transaction File  "},
            {"StockMast", "Opening Stock Master File  ", "Opening Stock Master File  "},
            {"LedTrans", "Opening General Ledger Transaction File  ", "Opening General Ledger Transaction File  "},
            {"InvoiceHistDetails", "Appending invoice details to invoice history\n\n  ",
             "Opening Invoice History Details File  "},
            {"ForeignExchange", "Opening foreign exchange file\n\n  ", "Opening foreign exchange file\n\n  "},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.table);
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(QString::fromLatin1(k.table)));
        for (DocumentKind kind : {DocumentKind::CustomerInvoice, DocumentKind::CustomerCreditNote}) {
            const bool creditNote = kind == DocumentKind::CustomerCreditNote;
            SCOPED_TRACE(creditNote ? "credit note" : "invoice");
            const QString before = dumpAll(*db);
            PostCheck c;
            EXPECT_NO_THROW(c = check(dated(kind, period3Date())));
            ASSERT_TRUE(c.refused());
            ASSERT_TRUE(c.error);
            EXPECT_EQ(c.error->location,
                      creditNote ? QStringLiteral("Customers Credit Note Update") : QStringLiteral("Invoice Update"));
            ASSERT_EQ(c.refusal.size(), 1u);
            EXPECT_EQ(c.refusal.front().title, creditNote ? QStringLiteral(" Aborting Credit Note Update")
                                                          : QStringLiteral("Aborting Invoice Update"));
            EXPECT_EQ(c.refusal.front().icon, MsgIcon::Critical);
            EXPECT_EQ(c.refusal.front().text, QString::fromUtf8(creditNote ? k.creditNoteText : k.invoiceText) +
                                                      errorDescription(c.error->number));
            EXPECT_EQ(dumpAll(*db), before);
        }
        exec(QStringLiteral("ALTER TABLE Gone RENAME TO %1").arg(QString::fromLatin1(k.table)));
    }
}

// A file that has gone since the last posting of the session (renamed by
// another program) is met where the posting opens it, as on the first
// posting: the message names that opening step.
TEST_F(PostingTest, AFileGoneSinceTheLastPostingIsNamedByItsOpeningStep)
{
    struct Case {
        const char *table;
        const char *text; // before the error's own text
    } cases[] = {
            {"DrsTrans", "Opening Debtors Transaction File  "},
            {"LedTrans", "Opening General Ledger Transaction File  "},
            {"SalesOrders", "Opening sales orders file\n\n  "},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.table);
        TearDown();
        SetUp();
        postOk(dated(DocumentKind::CustomerInvoice, period3Date()));
        // The history file holds tables of the same names: without it the
        // name is left to the company file alone.
        exec("DETACH DATABASE hist1");
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(QString::fromLatin1(k.table)));
        const QString before = dumpAll(*db);
        PostCheck c;
        EXPECT_NO_THROW(c = check(dated(DocumentKind::CustomerInvoice, period3Date())));
        ASSERT_TRUE(c.error);
        ASSERT_EQ(c.refusal.size(), 1u);
        EXPECT_EQ(c.refusal.front().text, QString::fromUtf8(k.text) + errorDescription(c.error->number));
        EXPECT_EQ(dumpAll(*db), before);
    }
}

// A write that fails at each stretch of the posting names that stretch in
// the message; the file stays as it was.
TEST_F(PostingTest, EachStretchOfThePostingIsNamedByTheErrorMetThere)
{
    expectEachStepNamed(*this, {
            {"history header", "BEFORE INSERT ON InvoiceHistDetails",
             "Appending invoice details to invoice history\n\n",
             "Appending Credit Note details to invoice history\n\n"},
            {"history line", "BEFORE INSERT ON InvoiceHistItems", "Finding ledger accounts\n\n",
             "Appending Credit Note items to saved invoices - line items\n\n"},
            {"customer", "BEFORE UPDATE ON Debtors", "Updating debtors master \n\n", "Updating debtors master \n\n"},
            {"customer transaction", "BEFORE INSERT ON DrsTrans", "Appending debtors transactions \n\n",
             "Appending debtors transactions \n\n"},
            {"debtors control row", "BEFORE INSERT ON LedTrans WHEN NEW.Code = '1100'",
             "Appending ledger transactions - debtors master \n\n",
             "Appending ledger transactions - debtors master \n\n"},
            {"carriage row", "BEFORE INSERT ON LedTrans WHEN NEW.Code = '4500'",
             "Appending ledger transactions - Carriage out \n\n", "Appending ledger transactions - Carriage out \n\n"},
            {"VAT row", "BEFORE INSERT ON LedTrans WHEN NEW.Code = '2200'",
             "Appending ledger transactions - VAT Output \n\n", "Appending ledger transactions - VAT Output \n\n"},
            {"sales row", "BEFORE INSERT ON LedTrans WHEN NEW.Code = '4000'",
             "Appending ledger transactions - Sales line# 1\n\n", "Appending ledger transactions - Sales \n\n"},
            {"debtors control account", "BEFORE UPDATE ON GeneralLedger WHEN OLD.Code = '1100'",
             "Updating debtors control in general ledger \n\n", "Updating debtors control in general ledger \n\n"},
            {"VAT account", "BEFORE UPDATE ON GeneralLedger WHEN OLD.Code = '2200'",
             "Updating VAT output in general ledger \n\n", "Updating VAT output in general ledger \n\n"},
            // The sales account's period total moves with the lines, under the
            // step of its entry's first line; the sales rows' own step moves no account.
            {"sales account", "BEFORE UPDATE ON GeneralLedger WHEN OLD.Code = '4000'",
             "Adding invoice line items to update array line#  1", "Updating General Ledger \n\n"},
    });
    expectBooks();
}

// With the trade discount debited to its own account, a write that fails on
// that account's row or its update names the trade discount's step.
TEST_F(PostingTest, TheTradeDiscountStepsAreNamedByTheErrorMetThere)
{
    setOption("DebitTradeDisc", true);
    expectEachStepNamed(*this, {
            {"trade discount row", "BEFORE INSERT ON LedTrans WHEN NEW.Code = '4900'",
             "Appending ledger transactions - Trade discount \n\n",
             "Appending ledger transactions - Trade discount \n\n"},
            {"trade discount account", "BEFORE UPDATE ON GeneralLedger WHEN OLD.Code = '4900'",
             "Updating trade discount allowed in general ledger \n\n",
             "Updating trade discount allowed in general ledger \n\n"},
    });
    expectBooks();
}

// A line's history row and stock issue set no step of their own: an error
// met while they are written names the step set last, on an invoice the
// line's account look-up, on a credit note the line records' step for the
// first line and the ledger update for every later line.
TEST_F(PostingTest, ALinesRecordsAreNamedByTheStepSetLast)
{
    // The trigger fails on the first line's item (A1) or the second's (B1).
    expectEachStepNamed(*this, {
            {"history row, first line", "BEFORE INSERT ON InvoiceHistItems WHEN NEW.Code = 'A1'",
             "Finding ledger accounts\n\n", "Appending Credit Note items to saved invoices - line items\n\n"},
            {"history row, second line", "BEFORE INSERT ON InvoiceHistItems WHEN NEW.Code = 'B1'",
             "Finding ledger accounts\n\n", "Updating General Ledger \n\n"},
            {"stock issue, first line", "BEFORE INSERT ON Issues WHEN NEW.StockCode = 'A1'",
             "Finding ledger accounts\n\n", "Appending Credit Note items to saved invoices - line items\n\n"},
            {"stock issue, second line", "BEFORE INSERT ON Issues WHEN NEW.StockCode = 'B1'",
             "Finding ledger accounts\n\n", "Updating General Ledger \n\n"},
    });
    expectBooks();
}

// A line's stock item is saved at the end of the line: an invoice line has
// gone on to its ledger entry (the step names the line, with a blank before
// its number) or, when it leaves the rest on order, to that order; a credit
// note line is still in its ledger update.
TEST_F(PostingTest, ALinesStockItemIsNamedByTheStepItsLineReachedLast)
{
    expectEachStepNamed(*this, {
            {"stock item, first line", "BEFORE UPDATE ON StockMast WHEN OLD.Code = 'A1'",
             "Adding invoice line items to update array line#  1", "Updating General Ledger \n\n"},
            {"stock item, second line", "BEFORE UPDATE ON StockMast WHEN OLD.Code = 'B1'",
             "Adding invoice line items to update array line#  2", "Updating General Ledger \n\n"},
    });
    // A line that leaves the rest on order names the new order's step.
    exec("CREATE TRIGGER fail_step BEFORE UPDATE ON StockMast WHEN OLD.Code = 'B1' BEGIN SELECT RAISE(ABORT, "
         "'refused by test'); END");
    DocumentModel m = dated(DocumentKind::CustomerInvoice, period3Date());
    m.lines[1].ordered = 3;
    recalc(m);
    const QString before = dumpAll(*db);
    const PostResult r = post(m);
    ASSERT_TRUE(r.error);
    ASSERT_EQ(r.refusal.size(), 1u);
    EXPECT_EQ(r.refusal.front().text,
              QStringLiteral("Updating Customers Orders - new order  ") + errorDescription(r.error->number));
    EXPECT_EQ(dumpAll(*db), before);
    expectBooks();
}

// A disk that fills during a posting: the engine's own "database or disk is
// full" (the file may not grow past its page limit; the trigger's large row
// needs new pages) is 3026 at the step that met it, and nothing is written.
TEST_F(PostingTest, AFullDiskIs3026AtItsStepAndLeavesTheBooksWhole)
{
    exec("CREATE TABLE Filler (Data BLOB)");
    exec("CREATE TRIGGER fill_drs AFTER INSERT ON DrsTrans BEGIN INSERT INTO Filler VALUES (zeroblob(1000000)); END");
    const qint64 pages = db->scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    db->execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 4));
    takeBooks();
    const QString before = dumpAll(*db);
    const PostResult r = post(dated(DocumentKind::CustomerInvoice, period3Date()));
    EXPECT_FALSE(r.posted());
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->number, 3026);
    ASSERT_EQ(r.refusal.size(), 1u);
    EXPECT_EQ(r.refusal.front().text, QStringLiteral("Appending debtors transactions \n\n  Not enough space on disk."));
    EXPECT_EQ(dumpAll(*db), before);
    expectBooks();

    // Space again: the same invoice posts with the number the failed one did not use.
    exec("DROP TRIGGER fill_drs");
    EXPECT_EQ(postOk(dated(DocumentKind::CustomerInvoice, period3Date())), QStringLiteral("INV42"));
    expectBooks();
}

// Inside the transaction the customer and its currency are looked up after
// the number is taken: an error met there names the number's step, for the
// credit note as for the invoice (not the blank the credit note holds between
// its period and the opening of its files).
TEST_F(PostingTest, AnErrorInTheLookUpsAfterTheNumberNamesTheNumbersStep)
{
    exec("ALTER TABLE Debtors RENAME TO Gone");
    for (DocumentKind kind : {DocumentKind::CustomerInvoice, DocumentKind::CustomerCreditNote}) {
        const bool creditNote = kind == DocumentKind::CustomerCreditNote;
        SCOPED_TRACE(creditNote ? "credit note" : "invoice");
        const QString before = dumpAll(*db);
        const PostResult r = post(dated(kind, period3Date()));
        EXPECT_FALSE(r.posted());
        ASSERT_TRUE(r.error);
        ASSERT_EQ(r.refusal.size(), 1u);
        EXPECT_EQ(r.refusal.front().text, (creditNote ? QStringLiteral("Updating last credit note number used  ")
                                                      : QStringLiteral("Updating last invoice number used  ")) +
                                                  errorDescription(r.error->number));
        EXPECT_EQ(dumpAll(*db), before);
    }
    exec("ALTER TABLE Gone RENAME TO Debtors");
}

TEST_F(PostingTest, ALockHeldPastTheTimeoutIs3260AtTheNumbersStep)
{
    auto other = openCompany(tempDir());
    db->setBusyTimeout(100);
    Transaction held(*other);
    other->execute(QStringLiteral("UPDATE [Company Setup] SET LastInvNo = LastInvNo + 1 WHERE BranchCode = '000'"));
    const PostResult r = post(dated(DocumentKind::CustomerInvoice, period3Date()));
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->number, 3260);
    ASSERT_EQ(r.refusal.size(), 1u);
    EXPECT_EQ(r.refusal.front().text, QStringLiteral("Updating last invoice number used  ") + errorDescription(3260));
    held.rollback();
    EXPECT_EQ(postOk(dated(DocumentKind::CustomerInvoice, period3Date())), QStringLiteral("INV42"));
}

TEST_F(PostingTest, ContractBillingEntryIsBilledOnceForItsDate)
{
    exec("INSERT INTO ContractBillingDetails (CompanyCode, BranchCode, CustCode, InvNo, [Date]) VALUES ('00', "
         "'000', 'C1', 'MONTHLY', '2024-03-15')");
    const ContractEntryRef entry{QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"),
                                 QStringLiteral(" MONTHLY "), period3Date()};
    const DocumentModel m = dated(DocumentKind::CustomerInvoice, period3Date());
    const PostResult first = post(m, {}, std::nullopt, entry);
    ASSERT_TRUE(first.posted());
    EXPECT_EQ(row("SELECT LastBilledDate FROM ContractBillingDetails"), QStringLiteral("2024-03-15"));

    const QString before = dumpAll(*db);
    const PostResult again = post(m, {}, std::nullopt, entry);
    EXPECT_FALSE(again.posted());
    ASSERT_EQ(again.refusal.size(), 1u);
    EXPECT_EQ(again.refusal.front().text, CustomerPostingMessages::contractEntryAlreadyBilled(
                                                  QStringLiteral("MONTHLY"), QStringLiteral("C1"),
                                                  vb::Format(Variant(period3Date()), QStringLiteral("Short Date")))
                                                  .text);
    EXPECT_EQ(dumpAll(*db), before);
}

TEST_F(PostingTest, ACounterSetBackNeverHandsOutANumberTwice)
{
    EXPECT_EQ(postOk(dated(DocumentKind::CustomerInvoice, period3Date())), QStringLiteral("INV42"));
    exec("UPDATE [Company Setup] SET LastInvNo = 41 WHERE BranchCode = '000'");
    const QString before = dumpAll(*db);
    const PostResult r = post(dated(DocumentKind::CustomerInvoice, period3Date()));
    EXPECT_FALSE(r.posted());
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->number, 3022); // the header's number is unique per company, branch and kind
    EXPECT_EQ(dumpAll(*db), before);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM InvoiceHistDetails WHERE InvNo = 'INV42'").toLongLong(), 1);
}

// With no financial calendar a posting puts the company into set-up mode, as
// its message says: every branch of it, the flag being the company's (as the
// window's own period look-up and the accounts set-up keep it).
TEST_F(PostingTest, AnEmptyCalendarPutsEveryBranchIntoSetUpMode)
{
    exec("DELETE FROM FinancialCalendar");
    for (DocumentKind kind : {DocumentKind::CustomerInvoice, DocumentKind::CustomerCreditNote}) {
        exec("UPDATE [Company Setup] SET InSetupMode = 0");
        // The window's check before the posting meets the empty calendar.
        const PostCheck c = check(dated(kind, period3Date()));
        ASSERT_FALSE(c.refusal.empty());
        EXPECT_EQ(c.refusal.front().text, StartupMessages::setToSetupMode().text);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM [Company Setup] WHERE CompanyCode = '00' AND InSetupMode = 0").toLongLong(),
                  0);
    }
}
