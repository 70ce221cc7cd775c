// The line loop's row kinds: which lines move stock and where a line's item
// and sales account are looked for.

#include "customer_posting/posting_fixture.h"

#include "customer_posting/core/CustomerDocumentPoster.h"

#include "errors/error_texts.h"

#include <functional>

using namespace posting;

namespace {
DocumentLine nonStock(const QString &code, double supplied, double price)
{
    DocumentLine l = line(code, supplied, price);
    l.nonStock = true;
    return l;
}
} // namespace

TEST_F(PostingTest, NonStockLinesBeforeAStockLineLeaveOnlyTheStockLinesIssue)
{
    // Two non-stock lines (one whose code is an item's) and then a stock line:
    // the stock line alone issues stock, and the item named by the non-stock
    // line keeps its quantity and period sales.
    const QString doc = postOk(
            document(DocumentKind::CustomerInvoice, {nonStock(QStringLiteral("B1"), 2, 10), nonStock(QString(), 1, 5),
                                                     line(QStringLiteral("A1"), 3, 20)}));
    EXPECT_EQ(row("SELECT COUNT(*), group_concat(StockCode), group_concat(QtyIssued) FROM Issues WHERE Reference = ?",
                  {doc}),
              QStringLiteral("1|A1|3.0"));
    EXPECT_EQ(row("SELECT QtyInStock, Sales4 FROM StockMast WHERE Code = 'B1'"), QStringLiteral("50|0"));
    EXPECT_EQ(row("SELECT QtyInStock, Sales4 FROM StockMast WHERE Code = 'A1' AND BranchCode = '000'"),
              QStringLiteral("97|3"));
    EXPECT_EQ(number("SELECT COUNT(*) FROM InvoiceHistItems"), 3);
    expectBooks();
}

TEST_F(PostingTest, AnInvoicesNonStockLineOfAnItemWithoutASalesCodeAsksNothingAndLeavesTheItem)
{
    // N1 has no sales code. As a non-stock line it is no stock line: no
    // question, its sales go to the default account, the history line names
    // no account and the item keeps its stock and its missing code. A1 on two
    // stock lines moves its stock and period sales once for each line.
    const DocumentModel m = document(DocumentKind::CustomerInvoice,
                                     {nonStock(QStringLiteral("N1"), 2, 10), line(QStringLiteral("A1"), 3, 10),
                                      line(QStringLiteral("A1"), 2, 10)});
    EXPECT_TRUE(check(m).questions.empty());
    const QString doc = postOk(m);
    EXPECT_EQ(row("SELECT QtyInStock, Sales4, IFNULL(SalesCode, 'none') FROM StockMast WHERE Code = 'N1'"),
              QStringLiteral("10|0|none"));
    EXPECT_EQ(row("SELECT QtyInStock, Sales4 FROM StockMast WHERE Code = 'A1' AND BranchCode = '000'"),
              QStringLiteral("95|5"));
    EXPECT_EQ(text("SELECT group_concat(Code || ':' || Ledger) FROM (SELECT * FROM InvoiceHistItems ORDER BY rowid)"),
              QStringLiteral("N1:,A1:4000,A1:4000"));
    EXPECT_EQ(ledgerRows(doc), QStringList({"1100 000 79.80", "4500 000 0.00", "2200 000 -9.80", "4000 000 -70.00"}));
    expectBooks();
}

TEST_F(PostingTest, ACreditNotesNonStockLineOfAnItemsCodeTakesTheItemsSalesAccountAndLeavesItsStock)
{
    // A credit note reads no account on a line: a non-stock line whose code is
    // an item's goes to that item's sales account (B1's, 4100 here, not the
    // default 4000), while the item keeps its stock and period sales and no
    // issue row is written for the line.
    exec("UPDATE StockMast SET SalesCode = '4100' WHERE Code = 'B1' AND BranchCode = '000'");
    DocumentLine back = line(QStringLiteral("B1"), 2, 10);
    back.nonStock = true;
    back.account = QStringLiteral("4500");
    const QString doc = postOk(document(DocumentKind::CustomerCreditNote, {back}));
    EXPECT_EQ(ledgerRows(doc), QStringList({"1100 000 -22.80", "4500 000 0.00", "2200 000 2.80", "4100 000 20.00"}));
    EXPECT_EQ(row("SELECT QtyInStock, Sales4 FROM StockMast WHERE Code = 'B1'"), QStringLiteral("50|0"));
    EXPECT_EQ(number("SELECT COUNT(*) FROM Issues WHERE Reference = ?", {doc}), 0);
    EXPECT_EQ(text("SELECT Ledger FROM InvoiceHistItems WHERE Reference = ?", {doc}), QStringLiteral("4100"));
    expectBooks();
}

TEST_F(PostingTest, InvoicesTakeTheStockAnotherClerkLeftAndMayTakeItBelowNothing)
{
    // B1 has 50 in stock. Each posting takes its quantity from what the item
    // holds when it posts, whoever posted before it; no posting is refused
    // for want of stock.
    const auto other = openCompany(tempDir());
    CustomerDocumentPoster otherClerk(other);
    const DocumentModel first = document(DocumentKind::CustomerInvoice, {line(QStringLiteral("B1"), 30, 40)});
    ASSERT_FALSE(otherClerk.check(first).refused());
    ASSERT_TRUE(otherClerk.post(first, {}, std::nullopt, std::nullopt).posted());
    const QString doc = postOk(document(DocumentKind::CustomerInvoice, {line(QStringLiteral("B1"), 30, 40)}));
    EXPECT_EQ(row("SELECT QtyIssued FROM Issues WHERE Reference = ?", {doc}), QStringLiteral("30"));
    EXPECT_EQ(row("SELECT QtyInStock, Sales4 FROM StockMast WHERE Code = 'B1'"), QStringLiteral("-10|60"));
    expectBooks();
}

TEST_F(PostingTest, CreditNoteLinePickedAtAnotherBranchReturnsToTheCustomersBranch)
{
    // A credit note takes the stock back at the customer's branch and posts its
    // sales there, whatever branch the line was picked at, strict control or not.
    for (bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict" : "plain");
        setOption("StrictBranchControl", strict);
        const double before000 = number("SELECT QtyInStock FROM StockMast WHERE Code = 'A1' AND BranchCode = '000'");
        const QString doc = postOk(document(DocumentKind::CustomerCreditNote,
                                            {line(QStringLiteral("A1"), 2, 10, 0, 14, QStringLiteral("001"))}));
        EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'A1' AND BranchCode = '000'"), before000 + 2);
        EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'A1' AND BranchCode = '001'"), 40);
        EXPECT_EQ(row("SELECT BranchCode, QtyIssued FROM Issues WHERE Reference = ?", {doc}), QStringLiteral("000|-2"));
        EXPECT_EQ(text("SELECT BranchCode FROM InvoiceHistItems WHERE Reference = ?", {doc}), QStringLiteral("000"));
        EXPECT_EQ(ledgerRows(doc),
                  QStringList({"1100 000 -22.80", "4500 000 0.00", "2200 000 2.80", "4000 000 20.00"}));
    }
    expectBooks();
}

TEST_F(PostingTest, CodesTheEngineKeepsApartAreTwoItemsOnOneDocument)
{
    // Look-ups ignore the case of ASCII letters only: "CAFé" and "CAFÉ" are two
    // items, and each line moves its own (the second line used to take the
    // first one's stock and sales).
    exec(QString::fromUtf8("INSERT INTO StockMast (CompanyCode, BranchCode, Code, AvgCost, SalesCode, QtyInStock) "
                           "VALUES ('00', '000', 'CAFé', 1, '4000', 10), ('00', '000', 'CAFÉ', 1, '4000', 10)"));
    takeBooks();
    postOk(document(DocumentKind::CustomerInvoice,
                    {line(QString::fromUtf8("CAFé"), 1, 10), line(QString::fromUtf8("CAFÉ"), 2, 10)}));
    EXPECT_EQ(text(QString::fromUtf8("SELECT group_concat(Code || ':' || QtyInStock || ':' || Sales4) FROM "
                                     "(SELECT * FROM StockMast WHERE Code LIKE 'CAF_' ORDER BY ID)")),
              QString::fromUtf8("CAFé:9.0:1.0,CAFÉ:8.0:2.0"));
    expectBooks();

    // Without a sales code each item is asked about under its own key.
    EXPECT_NE(CustomerDocumentPoster::salesCodeQuestionKey(QStringLiteral("000"), QString::fromUtf8("CAFé")),
              CustomerDocumentPoster::salesCodeQuestionKey(QStringLiteral("000"), QString::fromUtf8("CAFÉ")));
}

TEST_F(PostingTest, LinesShareASalesEntryByAccountAndTheBranchItWasLookedUpUnder)
{
    // Both branches' A1 name account 4000, B1 names 4100. Under strict branch
    // control each line's account is its stock branch's, so one code in two
    // branches is two sales rows; without it both lines take the document
    // branch's account and share one row. A line of quantity 0 still makes its
    // entry (a row of 0.00) and dates its item's last sale, moving no quantity.
    exec("UPDATE StockMast SET SalesCode = '4000' WHERE Code = 'A1'");
    exec("UPDATE StockMast SET SalesCode = '4100' WHERE Code = 'B1'");
    takeBooks();
    const DocumentModel m =
            document(DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 1, 100),
                                                     line(QStringLiteral("A1"), 1, 50, 0, 14, QStringLiteral("001")),
                                                     line(QStringLiteral("B1"), 0, 20)});
    struct Case {
        bool strict;
        QStringList rows;
    } cases[] = {
            {true,
             {"1100 000 171.00", "4500 000 0.00", "2200 000 -21.00", "4000 000 -100.00", "4000 001 -50.00",
              "4100 000 0.00"}},
            {false, {"1100 000 171.00", "4500 000 0.00", "2200 000 -21.00", "4000 000 -150.00", "4100 000 0.00"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.strict ? "strict" : "plain");
        setOption("StrictBranchControl", k.strict);
        exec("UPDATE StockMast SET LastD = NULL WHERE Code = 'B1'");
        const QString doc = postOk(m);
        EXPECT_EQ(ledgerRows(doc), k.rows);
        EXPECT_EQ(row("SELECT QtyInStock, Sales4, LastD FROM StockMast WHERE Code = 'B1'"),
                  QStringLiteral("50|0|2024-04-15"));
    }
    // The 4000 rows of both documents moved each branch's period column by their own amounts.
    EXPECT_EQ(row("SELECT Actual4 FROM GeneralLedger WHERE Code = '4000' AND BranchCode = '001'"),
              QStringLiteral("-50"));
    EXPECT_EQ(row("SELECT Actual4 FROM GeneralLedger WHERE Code = '4000' AND BranchCode = '000'"),
              QStringLiteral("-250"));
    expectBooks();
}

TEST_F(PostingTest, ANonStockLineWithoutAnAccountOfItsOwnNeedsTheDefaultSalesAccount)
{
    // An invoice's non-stock line that names no account, and a credit note's
    // non-stock line whose code is no item's, post to the default sales
    // account: without one set the document is refused as having no default,
    // with one that is not in the ledger as a missing account for non-stock
    // items (each document its own first sentence). Nothing is written.
    const QString noDefault =
            QStringLiteral("No default sales code specified in the system settings.\n\nAborting Invoice");
    const QString tail = QStringLiteral("\n\nThis account is required to post entries in respect of non stock items "
                                        "(possibly from a Job Card)\n\nPlease create this account and try the "
                                        "invoice again.");
    struct Case {
        const char *name;
        DocumentKind kind;
        Variant defaultSales;
        QString title;
        QString text;
        MsgIcon icon;
    } cases[] = {
            {"invoice, no default", DocumentKind::CustomerInvoice, Variant::null(), QStringLiteral("Aborting Invoice"),
             noDefault, MsgIcon::Exclamation},
            {"credit note, no default", DocumentKind::CustomerCreditNote, Variant::null(),
             QStringLiteral("Aborting Invoice"), noDefault, MsgIcon::Exclamation},
            {"invoice, default not in the ledger", DocumentKind::CustomerInvoice, QStringLiteral("7777"),
             QStringLiteral("Default Sales Account Code Not Found"),
             QStringLiteral("The default sales account code specified in the system settings does not exist OR the "
                            "sales account specified in the Invoice does not exist!") +
                     tail,
             MsgIcon::Critical},
            {"credit note, default not in the ledger", DocumentKind::CustomerCreditNote, QStringLiteral("7777"),
             QStringLiteral("Default Sales Account Code Not Found"),
             QStringLiteral("The default sales account code specified in the system settings does not exist!") + tail,
             MsgIcon::Critical},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        setOption("DefaultSalesAccount", k.defaultSales);
        // The credit note reads no account on a line: the one named here is passed over.
        DocumentLine job = nonStock(QStringLiteral("JOB"), 1, 25);
        if (k.kind == DocumentKind::CustomerCreditNote) job.account = QStringLiteral("4100");
        const DocumentModel m = document(k.kind, {line(QStringLiteral("A1"), 1, 10), job});
        const QString before = dumpAll(*db);
        const PostCheck checked = check(m);
        ASSERT_EQ(checked.refusal.size(), 1u);
        const PostResult r = post(m);
        EXPECT_FALSE(r.posted());
        ASSERT_EQ(r.refusal.size(), 1u);
        for (const MsgRequest &box : {checked.refusal.front(), r.refusal.front()}) {
            EXPECT_EQ(box.title, k.title);
            EXPECT_EQ(box.text, k.text);
            EXPECT_EQ(box.icon, k.icon);
            EXPECT_EQ(box.buttons, MsgButtons::OK);
        }
        EXPECT_EQ(dumpAll(*db), before);
    }
}

TEST_F(PostingTest, TheLineLoopsRefusalsReadAsTheClerkSeesThem)
{
    // Each box in its own words: a typo in a message would pass any test that
    // compares a box with the function that builds it.
    const QString abortingLine = QStringLiteral("\n\nAborting invoice update.");
    struct Case {
        const char *name;
        DocumentKind kind;
        const char *code;   // the document's one line
        bool nullSalesCode; // the item has no sales code (asked, answered Yes)
        Variant defaultSales;
        MsgRequest expected;
    } cases[] = {
            {"item missing",
             DocumentKind::CustomerInvoice,
             "X9",
             false,
             QStringLiteral("4000"),
             {QStringLiteral("Error Detected"),
              QStringLiteral("Could not locate stock item X9 - Aborting invoice update"), MsgIcon::None, MsgButtons::OK,
              0}},
            {"invoice, Yes without a default",
             DocumentKind::CustomerInvoice,
             "N1",
             true,
             Variant::null(),
             {QStringLiteral("Aborting Invoice"),
              QStringLiteral("No default sales code specified in the system settings.\n\nAborting Invoice"),
              MsgIcon::Exclamation, MsgButtons::OK, 0}},
            {"credit note, Yes without a default",
             DocumentKind::CustomerCreditNote,
             "N1",
             true,
             Variant::null(),
             {QStringLiteral("Aborting Invoice Update"),
              QStringLiteral("The default sales account code is not specified. Correct this and repost the invoice."),
              MsgIcon::None, MsgButtons::OK, 0}},
            {"Yes with a default not in the ledger",
             DocumentKind::CustomerInvoice,
             "N1",
             true,
             QStringLiteral("7777"),
             {QStringLiteral("Aborting Invoice Update"),
              QStringLiteral("The default sales account code specified in the system setup does not exist.") +
                      abortingLine,
              MsgIcon::None, MsgButtons::OK, 160}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        if (!k.nullSalesCode) exec("UPDATE StockMast SET SalesCode = '4000' WHERE Code = 'N1'");
        setOption("DefaultSalesAccount", k.defaultSales);
        const DocumentModel m = document(k.kind, {line(QString::fromLatin1(k.code), 1, 10)});
        const QString before = dumpAll(*db);
        PostAnswers yes;
        for (const PostQuestion &q : check(m).questions) yes.set(q.key, vbYes);
        const PostResult r = post(m, yes);
        EXPECT_FALSE(r.posted());
        ASSERT_EQ(r.refusal.size(), 1u);
        const MsgRequest &box = r.refusal.front();
        EXPECT_EQ(box.title, k.expected.title);
        EXPECT_EQ(box.text, k.expected.text);
        EXPECT_EQ(box.icon, k.expected.icon);
        EXPECT_EQ(box.buttons, k.expected.buttons);
        EXPECT_EQ(box.helpContext, k.expected.helpContext);
        EXPECT_EQ(dumpAll(*db), before);
    }
}

// A posting stopped by a line names that line (1-based), so that the window
// stands on it: the line of a refusal or of a question in the line loop, the
// last line for a refusal after the loop, none for one before the lines.
TEST_F(PostingTest, APostingStoppedInTheLinesNamesTheLineItStoppedOn)
{
    struct Case {
        const char *name;
        std::vector<DocumentLine> lines;
        std::function<void(PostingTest &, DocumentModel &)> prepare;
        int questionLine; // the line of the one question asked, 0: none asked
        int line;         // the line the refusal names (check, else post after Yes)
        // A write the engine refuses (a trigger's condition), for the run-time error's line.
        const char *refusedWrite = nullptr;
    } cases[] = {
            {"customer missing, before the lines",
             {line(QStringLiteral("A1"), 1, 10), line(QStringLiteral("B1"), 1, 10)},
             [](PostingTest &, DocumentModel &m) { m.header.accountCode = QStringLiteral("C9"); },
             0,
             0},
            {"item missing on line 2 of 3",
             {line(QStringLiteral("A1"), 1, 10), line(QStringLiteral("X9"), 1, 10), line(QStringLiteral("B1"), 1, 10)},
             {},
             0,
             2},
            {"non-stock account missing on line 3",
             {line(QStringLiteral("A1"), 1, 10), line(QStringLiteral("B1"), 1, 10),
              nonStock(QStringLiteral("JOB"), 1, 10)},
             [](PostingTest &, DocumentModel &m) { m.lines[2].account = QStringLiteral("8888"); },
             0,
             3},
            {"VAT output account missing, after the lines",
             {line(QStringLiteral("A1"), 1, 10), line(QStringLiteral("B1"), 1, 10)},
             [](PostingTest &t, DocumentModel &) { t.exec("DELETE FROM GeneralLedger WHERE Code = '2200'"); },
             0,
             2},
            {"question on line 2, Yes, default not in the ledger",
             {line(QStringLiteral("A1"), 1, 10), line(QStringLiteral("N1"), 1, 10), line(QStringLiteral("B1"), 1, 10)},
             [](PostingTest &t, DocumentModel &) { t.setOption("DefaultSalesAccount", QStringLiteral("7777")); },
             2,
             2},
            {"the stock issue of line 2 refused by the engine",
             {line(QStringLiteral("A1"), 1, 10), line(QStringLiteral("B1"), 1, 10), line(QStringLiteral("A1"), 1, 10)},
             {},
             0,
             2,
             "BEFORE INSERT ON Issues WHEN NEW.StockCode = 'B1'"},
            {"the number's counter refused by the engine, before the lines",
             {line(QStringLiteral("A1"), 1, 10), line(QStringLiteral("B1"), 1, 10)},
             {},
             0,
             0,
             "BEFORE UPDATE ON [Company Setup]"},
            {"the customer's balance refused by the engine, after the lines",
             {line(QStringLiteral("A1"), 1, 10), line(QStringLiteral("B1"), 1, 10)},
             {},
             0,
             2,
             "BEFORE UPDATE ON Debtors"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        DocumentModel m = document(DocumentKind::CustomerInvoice, k.lines);
        if (k.prepare) k.prepare(*this, m);
        recalc(m);
        if (k.refusedWrite)
            exec(QStringLiteral("CREATE TRIGGER refused_write %1 BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                         .arg(QString::fromLatin1(k.refusedWrite)));
        const PostCheck checked = check(m);
        if (checked.refused()) { EXPECT_EQ(checked.line, k.line); }
        ASSERT_EQ(checked.questions.size(), k.questionLine ? 1u : 0u);
        PostAnswers yes;
        for (const PostQuestion &q : checked.questions) {
            EXPECT_EQ(q.line, k.questionLine);
            yes.set(q.key, vbYes);
        }
        const PostResult r = post(m, yes);
        ASSERT_FALSE(r.posted());
        EXPECT_EQ(bool(r.error), k.refusedWrite != nullptr);
        EXPECT_EQ(r.line, k.line);
    }
}

// A line of no quantity still makes its sales entry, at the row of its first
// line, and under "Show Transaction For Trade Discount" an entry without any
// discount still gets its discount row of nothing; the stock line beside it
// moves its item as usual.
TEST_F(PostingTest, AZeroQuantityLineStillMakesItsSalesEntryWithItsShownDiscount)
{
    setOption("ShowTradeDisc", true);
    DocumentLine zero = line(QStringLiteral("A1"), 0, 25);
    zero.nonStock = true;
    zero.account = QStringLiteral("4100");
    const QString doc = postOk(document(DocumentKind::CustomerInvoice, {zero, line(QStringLiteral("B1"), 2, 10)}));
    EXPECT_EQ(ledgerRows(doc), QStringList({"1100 000 22.80", "4500 000 0.00", "2200 000 -2.80", "4100 000 0.00",
                                            "4100 000 0.00", "4000 000 -20.00", "4000 000 0.00"}));
    EXPECT_EQ(row("SELECT QtyInStock, Sales4 FROM StockMast WHERE Code = 'B1' AND BranchCode = '000'"),
              QStringLiteral("48|2"));
    expectBooks();
}

// Two lines of one item each write their own history line and stock issue,
// with the line's description, unit and the document's date, and move the
// item's stock and period sales by their sum: out on an invoice, back on a
// credit note. A customer document's issue names no document or issue type
// and no description of its own: its reference tells it apart.
TEST_F(PostingTest, TwoLinesOfOneItemEachWriteTheirRecordsAndMoveTheStockByTheirSum)
{
    struct Case {
        DocumentKind kind;
        const char *issues;
        const char *stock;
    } cases[] = {
            {DocumentKind::CustomerInvoice, "3.0|30|2.0|20", "95|5"},
            {DocumentKind::CustomerCreditNote, "-3.0|-30|-2.0|-20", "100|0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind == DocumentKind::CustomerInvoice ? "invoice" : "credit note");
        DocumentLine first = line(QStringLiteral("A1"), 3, 20);
        first.description = QStringLiteral("Widget, boxed");
        first.unit = QStringLiteral("BOX");
        DocumentLine second = line(QStringLiteral("A1"), 2, 20);
        second.description = QStringLiteral("Widget, loose");
        second.unit = QStringLiteral("EA");
        const QString doc = postOk(document(c.kind, {first, second}));
        EXPECT_EQ(row("SELECT group_concat(Description || '/' || Unit || '/' || Quantity || '/' || [Date], '|') "
                      "FROM (SELECT * FROM InvoiceHistItems WHERE Reference = ? ORDER BY rowid)",
                      {doc}),
                  QStringLiteral("Widget, boxed/BOX/3.0/2024-04-15|Widget, loose/EA/2.0/2024-04-15"));
        EXPECT_EQ(row("SELECT group_concat(QtyIssued || '|' || Cost, '|') FROM (SELECT * FROM Issues WHERE "
                      "Reference = ? ORDER BY ID)",
                      {doc}),
                  QString::fromLatin1(c.issues));
        EXPECT_EQ(row("SELECT COUNT(*) FROM Issues WHERE Reference = ? AND DocType IS NULL AND IssueType IS NULL "
                      "AND [Desc] IS NULL AND [Date] = '2024-04-15'",
                      {doc}),
                  QStringLiteral("2"));
        EXPECT_EQ(row("SELECT QtyInStock, Sales4 FROM StockMast WHERE Code = 'A1' AND BranchCode = '000'"),
                  QString::fromLatin1(c.stock));
        expectBooks();
    }
}

// A stock item that takes the default sales account is saved with it at the
// end of its own line: an error met writing that code stops on that line
// (the window's grid stands on it) under the step the line had reached, as
// an error saving the item's stock does; nothing is written.
TEST_F(PostingTest, AnErrorSavingAnAdoptedSalesCodeStopsOnTheItemsLine)
{
    exec("CREATE TRIGGER refused_write BEFORE UPDATE OF SalesCode ON StockMast BEGIN SELECT RAISE(ABORT, "
         "'refused by test'); END");
    struct Case {
        DocumentKind kind;
        const char *step;
    } cases[] = {
            {DocumentKind::CustomerInvoice, "Adding invoice line items to update array line#  2"},
            {DocumentKind::CustomerCreditNote, "Updating General Ledger \n\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.kind == DocumentKind::CustomerInvoice ? "invoice" : "credit note");
        const DocumentModel m = document(k.kind, {line(QStringLiteral("A1"), 1, 10), line(QStringLiteral("N1"), 1, 10),
                                                  line(QStringLiteral("B1"), 1, 10)});
        const QString before = dumpAll(*db);
        const PostCheck checked = check(m);
        ASSERT_EQ(checked.questions.size(), 1u);
        EXPECT_EQ(checked.questions.front().line, 2);
        PostAnswers yes;
        yes.set(checked.questions.front().key, vbYes);
        const PostResult r = post(m, yes);
        ASSERT_FALSE(r.posted());
        ASSERT_TRUE(r.error);
        ASSERT_EQ(r.refusal.size(), 1u);
        EXPECT_EQ(r.refusal.front().text,
                  QString::fromUtf8(k.step) + QStringLiteral("  ") + errorDescription(r.error->number));
        EXPECT_EQ(r.line, 2);
        EXPECT_EQ(dumpAll(*db), before);
    }
}

// An error met looking up a line's stock item names the step the posting is
// in at that moment: the line loop's own step on the first line, the step the
// line before reached on a later line (an invoice names "Finding ledger
// accounts" only once the item is in hand). Here the item's sales code cannot
// be read (its column is gone), which stops the posting at the first stock line.
TEST_F(PostingTest, AnErrorLookingUpALinesItemNamesTheStepTheLoopIsIn)
{
    exec("ALTER TABLE StockMast RENAME COLUMN SalesCode TO SalesCodeGone");
    struct Case {
        const char *name;
        DocumentKind kind;
        std::vector<DocumentLine> lines;
        const char *step;
    } cases[] = {
            {"invoice, first line", DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 1, 10)},
             "Appending invoice items to saved invoices - line items\n\n"},
            {"invoice, second line", DocumentKind::CustomerInvoice,
             {nonStock(QString(), 1, 10), line(QStringLiteral("A1"), 1, 10)},
             "Adding invoice line items to update array line#  1"},
            {"credit note, first line", DocumentKind::CustomerCreditNote, {line(QStringLiteral("A1"), 1, 10)},
             "Appending Credit Note items to saved invoices - line items\n\n"},
            {"credit note, second line", DocumentKind::CustomerCreditNote,
             {nonStock(QString(), 1, 10), line(QStringLiteral("A1"), 1, 10)}, "Updating General Ledger \n\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const DocumentModel m = document(k.kind, k.lines);
        const QString before = dumpAll(*db);
        const PostCheck checked = check(m);
        ASSERT_TRUE(checked.error);
        ASSERT_EQ(checked.refusal.size(), 1u);
        EXPECT_EQ(checked.refusal.front().text,
                  QString::fromUtf8(k.step) + QStringLiteral("  ") + errorDescription(checked.error->number));
        EXPECT_EQ(checked.line, int(k.lines.size()));
        const PostResult r = post(m);
        ASSERT_FALSE(r.posted());
        ASSERT_TRUE(r.error);
        ASSERT_EQ(r.refusal.size(), 1u);
        EXPECT_EQ(r.refusal.front().text,
                  QString::fromUtf8(k.step) + QStringLiteral("  ") + errorDescription(r.error->number));
        EXPECT_EQ(r.line, int(k.lines.size()));
        EXPECT_EQ(dumpAll(*db), before);
    }
}

TEST_F(PostingTest, OnlyASummarisedLineInTheSummaryModeLooksForTheItemOfItsFirstSixCharacters)
{
    // The item SHIRT1 exists, SHIRT1-RED-L does not: the line finds its item
    // only when both the mode and the line's Summarise flag say so; otherwise
    // the whole code is looked for and the line is refused under that code.
    exec("INSERT INTO StockMast (CompanyCode, BranchCode, Code, AvgCost, SalesCode, QtyInStock) VALUES ('00', "
         "'000', 'SHIRT1', 7, '4000', 20)");
    takeBooks();
    struct Case {
        const char *name;
        bool mode;
        bool summarise;
        bool found;
    } cases[] = {
            {"mode on, summarised", true, true, true},
            {"mode on, not summarised", true, false, false},
            {"mode off, summarised", false, true, false},
    };
    for (DocumentKind kind : {DocumentKind::CustomerInvoice, DocumentKind::CustomerCreditNote}) {
        for (const Case &k : cases) {
            SCOPED_TRACE(k.name);
            DocumentLine l = line(QStringLiteral("SHIRT1-RED-L"), 1, 30);
            l.summarise = k.summarise;
            CustomerDocumentPoster::Options options;
            options.semiColSizeMode = k.mode;
            CustomerDocumentPoster poster(db, options);
            const QString before = dumpAll(*db);
            const PostResult r = poster.post(document(kind, {l}), {}, std::nullopt, std::nullopt);
            if (k.found) {
                ASSERT_TRUE(r.posted());
                EXPECT_EQ(text("SELECT Code FROM InvoiceHistItems ORDER BY rowid DESC"),
                          QStringLiteral("SHIRT1-RED-L"));
            } else {
                EXPECT_FALSE(r.posted());
                ASSERT_EQ(r.refusal.size(), 1u);
                EXPECT_EQ(r.refusal.front().text,
                          QStringLiteral("Could not locate stock item SHIRT1-RED-L - Aborting invoice update"));
                EXPECT_EQ(dumpAll(*db), before);
            }
        }
    }
    // One out on the invoice, one back on the credit note.
    EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'SHIRT1'"), 20);
    expectBooks();
}

// An item that takes the default sales account on two lines of one document
// (its code missing, blank or naming no account) is asked about once, saved
// with the default once, and both its lines are sold (or taken back) under
// the default; the books hold.
TEST_F(PostingTest, AnItemTakingTheDefaultOnTwoLinesIsAskedOnceAndPostsBothLinesUnderIt)
{
    struct Case {
        const char *name;
        DocumentKind kind;
        Variant code; // N1's sales code before
        double stockAfter;
    } cases[] = {
            {"invoice, no code", DocumentKind::CustomerInvoice, Variant(), 7},
            {"invoice, blank code", DocumentKind::CustomerInvoice, Variant(QStringLiteral("")), 7},
            {"credit note, code naming no account", DocumentKind::CustomerCreditNote, Variant(QStringLiteral("9999")),
             13},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        exec("UPDATE StockMast SET SalesCode = ? WHERE Code = 'N1'", {k.code});
        takeBooks();
        const DocumentModel m = document(k.kind, {line(QStringLiteral("N1"), 1, 10), line(QStringLiteral("A1"), 1, 10),
                                                  line(QStringLiteral("N1"), 2, 10)});
        const PostCheck checked = check(m);
        ASSERT_FALSE(checked.refused());
        ASSERT_EQ(checked.questions.size(), 1u);
        EXPECT_EQ(checked.questions.front().line, 1);
        const QString doc = postOk(m);
        EXPECT_EQ(text("SELECT SalesCode FROM StockMast WHERE Code = 'N1'"), QStringLiteral("4000"));
        EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'N1'"), k.stockAfter);
        EXPECT_EQ(row("SELECT group_concat(Code || ':' || Ledger) FROM (SELECT i.Code, i.Ledger FROM InvoiceHistItems i "
                      "JOIN InvoiceHistDetails h ON h.ID = i.HeaderID WHERE h.InvNo = ? ORDER BY i.rowid)",
                      {doc}),
                  QStringLiteral("N1:4000,A1:4000,N1:4000"));
        expectBooks();
    }
}
