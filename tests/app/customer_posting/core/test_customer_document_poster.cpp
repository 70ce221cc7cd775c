// Posting customer invoices and credit notes: the records written, numbering,
// the questions and every refusal leaving the file exactly as it was.

#include "customer_posting/posting_fixture.h"

#include "accounts/core/StockMovements.h"
#include "customer_posting/core/CustomerDocumentPoster.h"
#include "customer_posting/messages.h"
#include "shell/messages.h"
#include "period_end/core/AgeAccounts.h"

using namespace posting;
namespace Msgs = CustomerPostingMessages;

namespace {

// 3 at 20 less 10 %, 1 at 40, overall 5 %, VAT 14 %: total 101.80.
DocumentModel firstExample(DocumentKind kind = DocumentKind::CustomerInvoice)
{
    DocumentModel m = document(kind, {line(QStringLiteral("A1"), 3, 20, 10), line(QStringLiteral("B1"), 1, 40)});
    m.header.overallDiscPerc = 5;
    recalc(m);
    return m;
}

// 1 x 50 less 10 %, 1 x 55, overall 10 %, carriage 20, VAT 15 %: total 126.50.
DocumentModel secondExample(DocumentKind kind = DocumentKind::CustomerInvoice,
                            const QString &customer = QStringLiteral("C1"))
{
    DocumentModel m = document(
            kind, {line(QStringLiteral("A1"), 1, 50, 10, 15), line(QStringLiteral("B1"), 1, 55, 0, 15)}, customer);
    m.header.overallDiscPerc = 10;
    m.header.carriage = Currency(20);
    m.header.accountVatRate = 15;
    recalc(m);
    return m;
}

void expectBox(const MsgRequest &actual, const MsgRequest &expected, const char *name)
{
    EXPECT_EQ(actual.title, expected.title) << name;
    EXPECT_EQ(actual.text, expected.text) << name;
    EXPECT_EQ(actual.icon, expected.icon) << name;
    EXPECT_EQ(actual.buttons, expected.buttons) << name;
    EXPECT_EQ(actual.helpContext, expected.helpContext) << name;
}

} // namespace

TEST_F(PostingTest, InvoiceIsNumberedAndWritesHistoryStockCustomerAndLedger)
{
    setOption("DebitTradeDisc", true);
    const DocumentModel m = firstExample();
    ASSERT_EQ(m.totals.total, cur("101.80"));
    const PostCheck checked = check(m);
    EXPECT_FALSE(checked.refused());
    EXPECT_TRUE(checked.questions.empty());
    const PostResult r = post(m);
    ASSERT_TRUE(r.posted());
    EXPECT_EQ(r.outcome->number, QStringLiteral("INV42"));
    EXPECT_EQ(r.outcome->branch, QStringLiteral("000"));
    EXPECT_EQ(number("SELECT LastInvNo FROM [Company Setup] WHERE BranchCode = '000'"), 42);
    EXPECT_EQ(number("SELECT LastInvNo FROM [Company Setup] WHERE BranchCode = '001'"), 41);

    // The history header.
    const Variant headerId = scalar("SELECT ID FROM InvoiceHistDetails WHERE InvNo = 'INV42'");
    ASSERT_FALSE(headerId.isNull());
    EXPECT_EQ(row("SELECT CustCode, DocType, BranchCode, CompanyName, CurrencySymbol, Description, Rep, Terms, "
                  "CustVATReg, [User], InvType, WayBillNo, [Date] FROM InvoiceHistDetails"),
              QStringLiteral("C1|IN|000|Tavora Trading|R|Goods sold|R1| |4999999999|CLERK|Plain A4| |2024-04-15"));
    EXPECT_EQ(money("SELECT TotalExVAT FROM InvoiceHistDetails"), cur("94"));
    EXPECT_EQ(money("SELECT OverAllDiscAmt FROM InvoiceHistDetails"), cur("4.70"));
    EXPECT_EQ(money("SELECT VATAmt FROM InvoiceHistDetails"), cur("12.50"));
    EXPECT_EQ(money("SELECT OverAllTotal FROM InvoiceHistDetails"), cur("101.80"));
    EXPECT_EQ(number("SELECT DiscPerc FROM InvoiceHistDetails"), 5);

    // The line record of the first line, and both lines under the header's ID.
    EXPECT_EQ(number("SELECT COUNT(*) FROM InvoiceHistItems WHERE HeaderID = ? AND Reference = 'INV42'", {headerId}),
              2);
    EXPECT_EQ(row("SELECT Code, Quantity, SellPrice, LineDiscount, DiscountAmount, TotalSell, CostPrice, TotalCost, "
                  "Ledger, Customer, VAT, BranchCode FROM InvoiceHistItems ORDER BY rowid LIMIT 1"),
              QStringLiteral("A1|3|20|10|2|54|10|30|4000|C1|14|000"));
    EXPECT_EQ(row("SELECT StockCode, QtyIssued, UnitCost, Cost, UnitSell, Proceeds, Period, Destination, SalesAccount, "
                  "Reference FROM Issues ORDER BY ID LIMIT 1"),
              QStringLiteral("A1|3|10|30|17.1|51.3|4|C1|4000|INV42"));
    EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'A1' AND BranchCode = '000'"), 97);
    EXPECT_EQ(number("SELECT Sales4 FROM StockMast WHERE Code = 'A1' AND BranchCode = '000'"), 3);
    EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'B1'"), 49);
    EXPECT_EQ(text("SELECT LastD FROM StockMast WHERE Code = 'B1'"), QStringLiteral("2024-04-15"));

    // The customer and its transaction.
    EXPECT_EQ(money("SELECT Actual4 FROM Debtors WHERE Code = 'C1'"), cur("101.80"));
    EXPECT_EQ(money("SELECT BalCurr FROM Debtors WHERE Code = 'C1'"), cur("101.80"));
    EXPECT_EQ(row("SELECT Type, [Transaction], Amount, AgeCurr, ForexAmount, Paid, PeriodCleared, Period, [Desc], Rep, "
                  "[User] FROM DrsTrans"),
              QStringLiteral("IN|INV42|101.8|101.8|101.8|0|100|4|Goods sold|R1|CLERK"));
    EXPECT_FALSE(scalar("SELECT [Time] FROM DrsTrans").isNull());
    // Filed under the company, the document's branch and the customer, on the document's date.
    EXPECT_EQ(row("SELECT CompanyCode, BranchCode, Code, [Date] FROM DrsTrans"), QStringLiteral("00|000|C1|2024-04-15"));

    // The ledger: rows and period columns.
    EXPECT_EQ(ledgerRows("INV42"), QStringList({"1100 000 101.80", "4900 000 10.70", "4500 000 0.00", "2200 000 -12.50",
                                                "4000 000 -100.00"}));
    EXPECT_EQ(money("SELECT Actual4 FROM GeneralLedger WHERE Code = '4000' AND BranchCode = '000'"), cur("-100"));
    EXPECT_EQ(money("SELECT Actual4 FROM GeneralLedger WHERE Code = '1100' AND BranchCode = '000'"), cur("101.80"));
    EXPECT_EQ(row("SELECT DISTINCT Type, [Desc], Period, [User] FROM LedTrans"),
              QStringLiteral("IN|Goods sold|4|CLERK"));
    expectBooks();
}

TEST_F(PostingTest, LedgerRowsOfTheWorkedExamplesUnderEachOption)
{
    struct Case {
        const char *name;
        bool debit, show;
        QStringList rows;
    } cases[] = {
            {"DebitTradeDisc",
             true,
             false,
             {"1100 000 101.80", "4900 000 10.70", "4500 000 0.00", "2200 000 -12.50", "4000 000 -100.00"}},
            {"ShowTradeDisc",
             false,
             true,
             {"1100 000 101.80", "4500 000 0.00", "2200 000 -12.50", "4000 000 -100.00", "4000 000 10.70"}},
            {"neither", false, false, {"1100 000 101.80", "4500 000 0.00", "2200 000 -12.50", "4000 000 -89.30"}},
    };
    for (const Case &k : cases) {
        setOption("DebitTradeDisc", k.debit);
        setOption("ShowTradeDisc", k.show);
        const QString doc = postOk(firstExample());
        EXPECT_EQ(ledgerRows(doc), k.rows) << k.name;
    }
    // Under ShowTradeDisc the sales account carries gross and discount: its period column the net.
    EXPECT_EQ(money("SELECT Actual4 FROM GeneralLedger WHERE Code = '4000' AND BranchCode = '000'"),
              cur("-100") + cur("-89.30") + cur("-100") + cur("10.70"));
    expectBooks();

    setOption("DebitTradeDisc", true);
    setOption("ShowTradeDisc", false);
    EXPECT_EQ(ledgerRows(postOk(secondExample())), QStringList({"1100 000 126.50", "4900 000 15.00", "4500 000 -20.00",
                                                                "2200 000 -16.50", "4000 000 -105.00"}));
    // At rate 2 every home amount doubles; the document currency stays on the transaction.
    const QString foreign = postOk(secondExample(DocumentKind::CustomerInvoice, QStringLiteral("F1")));
    EXPECT_EQ(ledgerRows(foreign), QStringList({"1100 000 253.00", "4900 000 30.00", "4500 000 -40.00",
                                                "2200 000 -33.00", "4000 000 -210.00"}));
    EXPECT_EQ(row("SELECT Amount, ForexAmount FROM DrsTrans WHERE [Transaction] = ?", {foreign}),
              QStringLiteral("253|126.5"));
    EXPECT_EQ(text("SELECT CurrencySymbol FROM InvoiceHistDetails WHERE InvNo = ?", {foreign}), QStringLiteral("$"));
    // The stock issue's selling figures are home currency (50 less 10 % less 10 %, at 2: 81); the history
    // line keeps the document's own price and net.
    EXPECT_EQ(row("SELECT i.UnitSell, i.Proceeds, h.SellPrice, h.TotalSell FROM Issues i JOIN InvoiceHistItems h "
                  "ON h.Reference = i.Reference AND h.Code = i.StockCode WHERE i.Reference = ? AND i.StockCode = 'A1'",
                  {foreign}),
              QStringLiteral("81|81|50|45"));
    EXPECT_EQ(money("SELECT BalCurr FROM Debtors WHERE Code = 'F1'"), cur("253"));
    expectBooks();
}

// The trade discount entry follows DebitTradeDisc alone: without it a
// discounted document makes none and its account is never looked for; with
// it a document without any discount still gets its row of 0, as carriage of
// 0 gets its row, and both accounts' period columns stand where they were.
TEST_F(PostingTest, TradeDiscountEntryFollowsTheOptionAndZeroEntriesStillPost)
{
    const struct {
        const char *name;
        bool debitTradeDisc;
        bool discounted;
        DocumentKind kind;
        QStringList rows;
    } cases[] = {
            {"discounted invoice, no option, no trade discount account",
             false,
             true,
             DocumentKind::CustomerInvoice,
             {"1100 000 101.80", "4500 000 0.00", "2200 000 -12.50", "4000 000 -89.30"}},
            {"plain invoice under the option",
             true,
             false,
             DocumentKind::CustomerInvoice,
             {"1100 000 57.00", "4900 000 0.00", "4500 000 0.00", "2200 000 -7.00", "4000 000 -50.00"}},
            {"plain credit note under the option",
             true,
             false,
             DocumentKind::CustomerCreditNote,
             {"1100 000 -57.00", "4900 000 0.00", "4500 000 0.00", "2200 000 7.00", "4000 000 50.00"}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        setOption("DebitTradeDisc", k.debitTradeDisc);
        if (!k.debitTradeDisc) exec("DELETE FROM GeneralLedger WHERE Code = '4900'");
        DocumentModel m = k.discounted ? firstExample(k.kind) : document(k.kind, {line(QStringLiteral("A1"), 2, 25)});
        const QString doc = postOk(m);
        EXPECT_EQ(ledgerRows(doc), k.rows);
        EXPECT_EQ(money("SELECT Actual4 FROM GeneralLedger WHERE Code = '4500' AND BranchCode = '000'"), Currency());
        if (k.debitTradeDisc) {
            EXPECT_EQ(money("SELECT Actual4 FROM GeneralLedger WHERE Code = '4900' AND BranchCode = '000'"),
                      Currency());
        }
        expectBooks();
    }
}

TEST_F(PostingTest, CreditNoteMirrorsTheInvoiceWithItsSigns)
{
    setOption("DebitTradeDisc", true);
    AllocationResult allocation;
    allocation.buckets = {cur("-100"), Currency(), Currency(), Currency(), cur("-26.50")};
    allocation.markAllCleared = true;
    const QString doc = postOk(secondExample(DocumentKind::CustomerCreditNote), allocation);
    EXPECT_EQ(doc, QStringLiteral("CRN42"));
    EXPECT_EQ(number("SELECT LastCreditNoteNo FROM [Company Setup] WHERE BranchCode = '000'"), 42);
    EXPECT_EQ(number("SELECT LastInvNo FROM [Company Setup] WHERE BranchCode = '000'"), 41);
    EXPECT_EQ(ledgerRows(doc), QStringList({"1100 000 -126.50", "4900 000 -15.00", "4500 000 20.00", "2200 000 16.50",
                                            "4000 000 105.00"}));
    // The customer balance example: Actual4 falls by 126.50, BalCurr by 100, Bal120Days by 26.50.
    EXPECT_EQ(row("SELECT Actual4, BalCurr, Bal30Days, Bal120Days FROM Debtors WHERE Code = 'C1'"),
              QStringLiteral("-126.5|-100|0|-26.5"));
    EXPECT_EQ(row("SELECT Type, Amount, AgeCurr, Age120Days, Paid, ForexAmount, PeriodCleared FROM DrsTrans"),
              QStringLiteral("CN|-126.5|-100|-26.5|126.5|-126.5|4"));
    // History: the header negated, the lines positive; stock comes back.
    EXPECT_EQ(row("SELECT DocType, OverAllTotal, TotalExVAT, Carriage, VATAmt, DiscPerc, CustVatRate, Terms FROM "
                  "InvoiceHistDetails"),
              QStringLiteral("CN|-126.5|-100|-20|-16.5|10|15|null"));
    EXPECT_EQ(row("SELECT Quantity, TotalSell FROM InvoiceHistItems ORDER BY rowid LIMIT 1"), QStringLiteral("1|45"));
    EXPECT_EQ(row("SELECT QtyIssued, Cost, UnitSell, Proceeds FROM Issues ORDER BY ID LIMIT 1"),
              QStringLiteral("-1|-10|40.5|-40.5"));
    EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'A1' AND BranchCode = '000'"), 101);
    EXPECT_EQ(number("SELECT Sales4 FROM StockMast WHERE Code = 'A1' AND BranchCode = '000'"), -1);
    // The customer's code runs into the description of each ledger row.
    EXPECT_EQ(text("SELECT DISTINCT [Desc] FROM LedTrans"), QStringLiteral("C1Goods sold"));
    expectBooks();
}

// A foreign customer's credit note stands against its invoice in the
// customer's own currency too: the ageing in that currency converts each
// transaction by ForexAmount / Amount, so ForexAmount carries Amount's sign.
TEST_F(PostingTest, ForeignCreditNoteCancelsItsInvoiceInTheCustomersCurrency)
{
    const QString invoice = postOk(secondExample(DocumentKind::CustomerInvoice, QStringLiteral("F1")));
    AllocationResult allocation;
    allocation.buckets[0] = cur("-253"); // in home currency, as the open items
    const QString credit = postOk(secondExample(DocumentKind::CustomerCreditNote, QStringLiteral("F1")), allocation);
    EXPECT_EQ(row("SELECT Amount, ForexAmount FROM DrsTrans WHERE [Transaction] = ?", {invoice}),
              QStringLiteral("253|126.5"));
    EXPECT_EQ(row("SELECT Amount, ForexAmount FROM DrsTrans WHERE [Transaction] = ?", {credit}),
              QStringLiteral("-253|-126.5"));
    AgeingFilter f;
    f.company = QStringLiteral("00");
    f.period = 4;
    f.foreignCurrency = true;
    AgeAccounts(*db, f);
    EXPECT_EQ(row("SELECT AgeCurr, Age30Days FROM Debtors WHERE Code = 'F1'"), QStringLiteral("0|0"));
    expectBooks();
}

TEST_F(PostingTest, BlankBoxesAreStoredAsEachKindStoresThemAndAZeroDocumentStillPosts)
{
    // A customer without a VAT number; every optional box blank or padded; a
    // line at price 0, so the document's total is 0.
    exec("UPDATE Debtors SET VATReg = NULL WHERE Code = 'C1'");
    struct Case {
        DocumentKind kind;
        const char
                *header; // Description, Rep, InvoiceMessage, WayBillNo, DispatchedVia, DeliveryNote, Terms, CustVATReg
    } cases[] = {
            {DocumentKind::CustomerInvoice, "IN| || |WB 7| | | | |"},
            {DocumentKind::CustomerCreditNote, "CN||| |WB 7| | |null| |"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.header);
        DocumentModel m = document(k.kind, {line(QStringLiteral("A1"), 1, 0)});
        m.header.description = QString();
        m.header.rep = QStringLiteral("   ");
        m.header.message = QString();
        m.header.wayBillNo = QStringLiteral("  WB 7 ");
        m.header.dispatchedVia = QStringLiteral("  ");
        m.header.deliveryNote = QString();
        m.header.creditTerms = QString();
        const QString doc = postOk(m);
        EXPECT_EQ(
                row("SELECT DocType, Description, Rep, InvoiceMessage, WayBillNo, DispatchedVia, DeliveryNote, Terms, "
                    "CustVATReg, OverAllTotal FROM InvoiceHistDetails WHERE InvNo = ?",
                    {doc}),
                QString::fromLatin1(k.header) + QStringLiteral("0"));
        // The customer's transaction is written with a zero amount; its texts are the boxes' as typed.
        EXPECT_EQ(row("SELECT Amount, [Desc], Rep FROM DrsTrans WHERE [Transaction] = ? AND Type = ?",
                      {doc, k.kind == DocumentKind::CustomerInvoice ? QStringLiteral("IN") : QStringLiteral("CN")}),
                  QStringLiteral("0||"));
        // A document without VAT still gets its VAT output row, of 0.
        EXPECT_TRUE(ledgerRows(doc).contains(QStringLiteral("2200 000 0.00")))
                << ledgerRows(doc).join(u',').toStdString();
    }
    expectBooks();
}

TEST_F(PostingTest, CreditNoteWithEmptyPrefixIsNumberedWithoutABlank)
{
    setOption("CrnPrefix", Variant::null());
    setOption("InvPrefix", QStringLiteral(" "));
    EXPECT_EQ(postOk(firstExample(DocumentKind::CustomerCreditNote)), QStringLiteral("42"));
    EXPECT_EQ(postOk(firstExample()), QStringLiteral("42"));
    EXPECT_EQ(text("SELECT group_concat(InvNo || DocType) FROM InvoiceHistDetails"), QStringLiteral("42CN,42IN"));
    expectBooks();
}

// The counter is read as the invoice window reads it: a counter that holds
// the text "1,234" goes on at 1235, not back at 2 (a number the branch used
// long ago), and one that holds no number starts again at 1. A counter at the
// most its Long column holds posts nothing: the document is refused with the
// overflow, the counter and the books as they were.
TEST_F(PostingTest, TheCounterIsReadAsANumberAndNeverSetBack)
{
    struct Case {
        DocumentKind kind;
        const char *field;
        const char *stored;
        const char *number;
    };
    const Case cases[] = {
            {DocumentKind::CustomerInvoice, "LastInvNo", "1,234", "INV1235"},
            {DocumentKind::CustomerCreditNote, "LastCreditNoteNo", "1,234", "CRN1235"},
            {DocumentKind::CustomerInvoice, "LastInvNo", "no number", "INV1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        setOption(c.field, QString::fromLatin1(c.stored));
        EXPECT_EQ(postOk(firstExample(c.kind)), QString::fromLatin1(c.number));
        EXPECT_EQ(text(QStringLiteral("SELECT %1 FROM [Company Setup] WHERE BranchCode = '000'").arg(c.field)),
                  QString::fromLatin1(c.number).mid(3));
    }
    setOption("LastInvNo", 2147483647);
    const QString before = dumpAll(*db);
    const PostResult r = post(firstExample());
    EXPECT_FALSE(r.posted());
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->number, 6);
    EXPECT_EQ(dumpAll(*db), before);
    expectBooks();
}

TEST_F(PostingTest, CounterIsTheRowOfTheCurrentCompanyAndTheDocumentsBranch)
{
    // Another company with the same branch code, listed first, must not lend its counter.
    exec("UPDATE [Company Setup] SET ID = ID + 100");
    exec("INSERT INTO [Company Setup] (ID, CompanyCode, BranchCode, InvPrefix, LastInvNo) VALUES (1, '01', '000', "
         "'X', 900)");
    exec("INSERT INTO [Company Setup] (ID, CompanyCode, BranchCode, InvPrefix, LastInvNo) VALUES (2, '01', '001', "
         "'Y', 700)");
    setOption("InvPrefix", QStringLiteral("NTH"), QStringLiteral("001"));
    setOption("LastInvNo", 7, QStringLiteral("001"));
    EXPECT_EQ(postOk(firstExample()), QStringLiteral("INV42"));
    const DocumentModel north =
            document(DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 1, 30, 0, 14, QStringLiteral("001"))},
                     QStringLiteral("C2"), QStringLiteral("001"));
    const PostResult r = post(north);
    ASSERT_TRUE(r.posted());
    EXPECT_EQ(r.outcome->number, QStringLiteral("NTH8"));
    EXPECT_EQ(r.outcome->branch, QStringLiteral("001"));
    EXPECT_EQ(number("SELECT LastInvNo FROM [Company Setup] WHERE CompanyCode = '01' AND BranchCode = '000'"), 900);
    EXPECT_EQ(text("SELECT CompanyName FROM InvoiceHistDetails WHERE InvNo = 'NTH8'"),
              QStringLiteral("Tavora Trading North"));
    expectBooks();
}

// The history header keeps the company details of the document's branch as
// they stood at the posting: its street address (not the postal one), its
// numbers and advertisement lines, whichever branch's row was read before.
TEST_F(PostingTest, TheHeaderCarriesTheDocumentBranchsCompanyDetails)
{
    exec("UPDATE [Company Setup] SET CompanyName = 'North Ltd', CompanyNameLine2 = 'North two', Address1 = 'N1', "
         "Address2 = 'N2', Address3 = 'N3', PostCode = '9001', PostalAddress1 = 'PO 1', PostalAddress2 = 'PO 2', "
         "PostalAddress3 = 'PO 3', PostalCode = '9999', Telephone = 'N tel', Facsimile = 'N fax', Advert1 = 'NA1', "
         "Advert2 = 'NA2', Advert3 = 'NA3', Advert4 = 'NA4', CompanyRegNo = 'Nreg', VATReg = 'N vat', "
         "InvoiceType = 'North style' WHERE CompanyCode = '00' AND BranchCode = '001'");
    const QString main = postOk(firstExample());
    const QString north = postOk(document(DocumentKind::CustomerInvoice,
                                          {line(QStringLiteral("A1"), 1, 30, 0, 14, QStringLiteral("001"))},
                                          QStringLiteral("C2"), QStringLiteral("001")));
    // A later change of the branch's details leaves the posted header as it was.
    exec("UPDATE [Company Setup] SET Address1 = 'moved' WHERE CompanyCode = '00' AND BranchCode = '001'");
    const char *fields = "SELECT CompanyName, CompanyNameLine2, CompanyAddress1, CompanyAddress2, CompanyAddress3, "
                         "CompanyPostCode, CompanyTelephone, CompanyFacsimile, Advert1, Advert2, Advert3, "
                         "CompanyRegNo, VATReg, InvType FROM InvoiceHistDetails WHERE InvNo = ? AND BranchCode = ?";
    EXPECT_EQ(row(fields, {north, QStringLiteral("001")}),
              QStringLiteral("North Ltd|North two|N1|N2|N3|9001|N tel|N fax|NA1|NA2|NA3|Nreg|N vat|North style"));
    EXPECT_EQ(row(fields, {main, QStringLiteral("000")}),
              QStringLiteral("Tavora Trading|Line Two|1 High Street|Town|Region|8001|021 555 0100|021 555 "
                             "0101|Advert one|Advert two|Advert three|2001/1|4100000001|Plain A4"));
    expectBooks();
}

TEST_F(PostingTest, EveryRefusalLeavesTheFileAsItWas)
{
    struct Case {
        const char *name;
        std::function<void(PostingTest &, DocumentModel &)> prepare;
        MsgRequest expected;
    } cases[] = {
            {"customer missing", [](PostingTest &, DocumentModel &m) { m.header.accountCode = QStringLiteral("C9"); },
             Msgs::customerNotFound(QStringLiteral("C9"))},
            {"rate 0",
             [](PostingTest &t, DocumentModel &) {
                 t.exec("UPDATE Debtors SET ExchangeRate = 'EUR' WHERE Code = 'C1'");
             },
             Msgs::exchangeRateNotSet(QStringLiteral("EUR"))},
            {"currency without a row",
             [](PostingTest &t, DocumentModel &) {
                 t.exec("UPDATE Debtors SET ExchangeRate = 'GBP' WHERE Code = 'C1'");
             },
             Msgs::exchangeRateNotSet(QStringLiteral("GBP"))},
            // A rate typed with a minus by mistake would credit the customer
            // for an invoice: it is no rate either.
            {"rate below 0",
             [](PostingTest &t, DocumentModel &) {
                 t.exec("UPDATE ForeignExchange SET ExchangeRate = -2 WHERE ForeignCurrency = 'EUR'");
                 t.exec("UPDATE Debtors SET ExchangeRate = 'EUR' WHERE Code = 'C1'");
             },
             Msgs::exchangeRateNotSet(QStringLiteral("EUR"))},
            {"item missing on line 3 of 3",
             [](PostingTest &, DocumentModel &m) {
                 m.addLine(line(QStringLiteral("X9"), 1, 5));
                 recalc(m);
             },
             Msgs::stockItemNotFound(QStringLiteral("X9"))},
            {"no lines",
             [](PostingTest &, DocumentModel &m) {
                 m.lines.clear();
                 recalc(m);
             },
             Msgs::documentWithoutLines(false)},
            {"VAT output account missing",
             [](PostingTest &t, DocumentModel &) { t.exec("DELETE FROM GeneralLedger WHERE Code = '2200'"); },
             Msgs::vatOutputMissing()},
            {"debtors control missing",
             [](PostingTest &t, DocumentModel &) { t.setOption("DefaultDrsControl", Variant::null()); },
             Msgs::debtorsControlMissing()},
            {"carriage account missing",
             [](PostingTest &t, DocumentModel &) { t.setOption("DefaultCarriageIn", QStringLiteral("4999")); },
             Msgs::carriageMissing()},
            {"trade discount account missing",
             [](PostingTest &t, DocumentModel &) {
                 t.setOption("DebitTradeDisc", true);
                 t.exec("DELETE FROM GeneralLedger WHERE Code = '4900'");
             },
             Msgs::tradeDiscountMissing()},
            {"branch row missing",
             [](PostingTest &t, DocumentModel &m) {
                 t.exec("INSERT INTO Debtors (CompanyCode, BranchCode, Code) VALUES ('00', '002', 'C1')");
                 m.header.accountBranch = QStringLiteral("002");
             },
             Msgs::branchNotFound(QStringLiteral("002"))},
            {"ledger empty", [](PostingTest &t, DocumentModel &) { t.exec("DELETE FROM GeneralLedger"); },
             Msgs::systemNotConfigured()},
            {"posted already", [](PostingTest &, DocumentModel &m) { m.posted = true; }, Msgs::alreadyPosted(false)},
            {"total differs by 0.005", [](PostingTest &, DocumentModel &m) { m.totals.total += Currency::fromRaw(50); },
             Msgs::totalsDisagree(QStringLiteral("101.81"), QStringLiteral("101.80"))},
            {"period closed",
             [](PostingTest &t, DocumentModel &) {
                 t.exec("UPDATE FinancialCalendar SET Debtors = 0 WHERE Period = 4");
             },
             StartupMessages::periodClosed()},
            {"non-stock line to a missing account",
             [](PostingTest &, DocumentModel &m) {
                 DocumentLine l = line(QStringLiteral("JOB"), 1, 10);
                 l.nonStock = true;
                 l.account = QStringLiteral("8888");
                 m.addLine(l);
                 recalc(m);
             },
             Msgs::nonStockAccountNotFound(false)},
            {"order row gone",
             [](PostingTest &, DocumentModel &m) {
                 m.lines[1].salesOrder = SalesOrderSource{QStringLiteral("PO-1"), QString()};
             },
             Msgs::salesOrderNotFound(QStringLiteral("B1"))},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        DocumentModel m = firstExample();
        k.prepare(*this, m);
        const QString before = dumpAll(*db);

        const PostCheck checked = check(m);
        ASSERT_EQ(checked.refusal.size(), 1u) << k.name;
        expectBox(checked.refusal.front(), k.expected, k.name);
        EXPECT_TRUE(checked.questions.empty()) << k.name;

        // post() repeats every look-up and refuses the same way, after its rollback.
        const PostResult r = post(m);
        EXPECT_FALSE(r.posted()) << k.name;
        ASSERT_EQ(r.refusal.size(), 1u) << k.name;
        expectBox(r.refusal.front(), k.expected, k.name);
        EXPECT_FALSE(r.error) << k.name;
        EXPECT_EQ(dumpAll(*db), before) << k.name;
        EXPECT_EQ(number("SELECT LastInvNo FROM [Company Setup] WHERE BranchCode = '000'"), 41) << k.name;
    }
}

// A default account of the document-level entries that the ledger does not
// hold refuses an invoice and a credit note alike, with the same box: the
// account's own sentence and "Aborting invoice update." under "Aborting
// Invoice Update", OK and the help button, no icon. The carriage account is
// met after the debtors control and trade discount accounts were found: the
// document is refused all the same, with nothing written.
TEST_F(PostingTest, AMissingDocumentAccountRefusesEitherKindWithItsOwnSentence)
{
    const struct {
        const char *name;
        std::function<void(PostingTest &)> prepare;
        const char *sentence;
    } cases[] = {
            {"debtors control", [](PostingTest &t) { t.setOption("DefaultDrsControl", QStringLiteral("1199")); },
             "The default debtors control account code specified in the system setup does not exist."},
            {"trade discount",
             [](PostingTest &t) {
                 t.setOption("DebitTradeDisc", true);
                 t.setOption("DefaultTradeDisc", Variant::null());
             },
             "The default trade discount account code specified in the system setup does not exist."},
            {"carriage after the others",
             [](PostingTest &t) {
                 t.setOption("DebitTradeDisc", true);
                 t.exec("DELETE FROM GeneralLedger WHERE Code = '4500' AND BranchCode = '000'");
             },
             "The default carriage account code specified in the system setup does not exist."},
    };
    for (const DocumentKind kind : {DocumentKind::CustomerInvoice, DocumentKind::CustomerCreditNote}) {
        for (const auto &k : cases) {
            SCOPED_TRACE(k.name);
            TearDown();
            SetUp();
            k.prepare(*this);
            const QString before = dumpAll(*db);
            const PostResult r = post(secondExample(kind));
            EXPECT_FALSE(r.posted());
            EXPECT_FALSE(r.error);
            ASSERT_EQ(r.refusal.size(), 1u);
            expectBox(r.refusal.front(),
                      {QStringLiteral("Aborting Invoice Update"),
                       QString::fromLatin1(k.sentence) + QStringLiteral("\n\nAborting invoice update."), MsgIcon::None,
                       MsgButtons::OK, 160},
                      k.name);
            EXPECT_EQ(dumpAll(*db), before);
        }
    }
}

TEST_F(PostingTest, OnlyTheInvoiceRefusesAnEmptyLedgerAsNotConfigured)
{
    exec("DELETE FROM GeneralLedger");
    const PostCheck invoice = check(firstExample());
    ASSERT_EQ(invoice.refusal.size(), 1u);
    EXPECT_EQ(invoice.refusal.front().title, QStringLiteral("System Not Configured"));
    // The credit note passes that point (it goes on to its questions and to
    // the accounts it misses), and nothing is posted.
    const DocumentModel note = firstExample(DocumentKind::CustomerCreditNote);
    const PostCheck credit = check(note);
    for (const MsgRequest &box : credit.refusal) EXPECT_NE(box.title, QStringLiteral("System Not Configured"));
    const PostResult r = post(note);
    EXPECT_FALSE(r.posted());
    for (const MsgRequest &box : r.refusal) EXPECT_NE(box.title, QStringLiteral("System Not Configured"));
    EXPECT_EQ(number("SELECT LastCreditNoteNo FROM [Company Setup] WHERE BranchCode = '000'"), 41);
}

// The ledger is looked at as soon as its own file is open: a file opened
// after it that cannot be read does not hide an empty ledger, one opened
// before it ends the invoice first, as a run-time error at its opening step.
TEST_F(PostingTest, TheEmptyLedgerIsMetRightAfterItsFileIsOpened)
{
    struct Case {
        const char *table;
        bool runTimeError;
    } cases[] = {
            {"LedTrans", false},
            {"ForeignExchange", false},
            {"StockMast", true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.table);
        TearDown();
        SetUp();
        exec("DELETE FROM GeneralLedger");
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(QString::fromLatin1(k.table)));
        const PostCheck c = check(firstExample());
        ASSERT_EQ(c.refusal.size(), 1u);
        EXPECT_EQ(c.error.has_value(), k.runTimeError);
        EXPECT_EQ(c.refusal.front().title,
                  k.runTimeError ? QStringLiteral("Aborting Invoice Update") : QStringLiteral("System Not Configured"));
    }
}

TEST_F(PostingTest, TotalWithinHalfACentIsAccepted)
{
    DocumentModel m = firstExample();
    m.totals.total += Currency::fromRaw(49);
    EXPECT_FALSE(check(m).refused());
    EXPECT_TRUE(post(m).posted());
    EXPECT_EQ(money("SELECT OverAllTotal FROM InvoiceHistDetails"), cur("101.80"));
    expectBooks();
}

TEST_F(PostingTest, MissingSalesCodeIsAskedOncePerItemAndAdoptedOnYes)
{
    DocumentModel m = document(
            DocumentKind::CustomerInvoice,
            {line(QStringLiteral("N1"), 1, 10), line(QStringLiteral("A1"), 1, 10), line(QStringLiteral("N1"), 2, 10)});
    const PostCheck checked = check(m);
    EXPECT_FALSE(checked.refused());
    ASSERT_EQ(checked.questions.size(), 1u);
    const PostQuestion &q = checked.questions.front();
    EXPECT_EQ(q.key, CustomerDocumentPoster::salesCodeQuestionKey(QStringLiteral("000"), QStringLiteral("N1")));
    EXPECT_EQ(q.box.title, QStringLiteral("Invalid account specified"));
    EXPECT_EQ(q.box.text, QStringLiteral("The sales code for stock item N1 is not set or is not valid. \n\nTavora will "
                                         "use the default sales account code as specified in the setup and enter "
                                         "this code into the stock item for future use.\n\nTo abort the invoice "
                                         "select No, to continue as specified select Yes."));
    EXPECT_EQ(q.box.buttons, MsgButtons::YesNo);
    EXPECT_EQ(q.box.icon, MsgIcon::Question);
    EXPECT_EQ(q.stopAnswers, std::vector<int>{vbNo});

    // No: nothing posted and nothing further to show.
    const QString before = dumpAll(*db);
    PostAnswers no;
    no.set(q.key, vbNo);
    const PostResult stopped = post(m, no);
    EXPECT_FALSE(stopped.posted());
    EXPECT_TRUE(stopped.refusal.empty());
    EXPECT_EQ(dumpAll(*db), before);

    // Not asked at all (the books changed after the check): refused, nothing written.
    const PostResult unasked = post(m);
    ASSERT_EQ(unasked.refusal.size(), 1u);
    expectBox(unasked.refusal.front(), Msgs::questionNotAnswered(QStringLiteral("N1")), "unasked");
    EXPECT_EQ(dumpAll(*db), before);

    PostAnswers yes;
    yes.set(q.key, vbYes);
    ASSERT_TRUE(post(m, yes).posted());
    EXPECT_EQ(text("SELECT SalesCode FROM StockMast WHERE Code = 'N1'"), QStringLiteral("4000"));
    EXPECT_EQ(text("SELECT group_concat(Ledger) FROM InvoiceHistItems"), QStringLiteral("4000,4000,4000"));
    EXPECT_TRUE(check(m).questions.empty()); // the item keeps its code
    expectBooks();
}

TEST_F(PostingTest, AnswerDependentRefusalsComeFromThePostAfterTheQuestion)
{
    struct Case {
        const char *name;
        DocumentKind kind;
        const char *itemSalesCode; // nullptr: none
        Variant defaultSales;
        MsgRequest question;
        MsgRequest refusal;
    } cases[] = {
            {"F2: no default", DocumentKind::CustomerInvoice, nullptr, Variant::null(),
             Msgs::salesCodeQuestion(QStringLiteral("N1"), false), Msgs::noDefaultSalesCode()},
            {"F3: no default on a credit note", DocumentKind::CustomerCreditNote, nullptr, Variant::null(),
             Msgs::salesCodeQuestion(QStringLiteral("N1"), false), Msgs::defaultSalesAccountNotSpecified()},
            {"F6: default not in the ledger, asked once", DocumentKind::CustomerInvoice, nullptr,
             QStringLiteral("7777"), Msgs::salesCodeQuestion(QStringLiteral("N1"), false),
             Msgs::defaultSalesAccountMissing()},
            {"Q2 then F6 on a credit note", DocumentKind::CustomerCreditNote, "9999", QStringLiteral("7777"),
             Msgs::salesCodeQuestion(QStringLiteral("N1"), true), Msgs::defaultSalesAccountMissing()},
            // A blank code is a code that names no account, not a missing
            // one: without a default it is the default account that is missing.
            {"blank code, no default: F6", DocumentKind::CustomerInvoice, "", Variant::null(),
             Msgs::salesCodeQuestion(QStringLiteral("N1"), false), Msgs::defaultSalesAccountMissing()},
            {"blank code on a credit note, no default: Q2 then F6", DocumentKind::CustomerCreditNote, "",
             Variant::null(), Msgs::salesCodeQuestion(QStringLiteral("N1"), true), Msgs::defaultSalesAccountMissing()},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        exec("UPDATE StockMast SET SalesCode = ? WHERE Code = 'N1'",
             {k.itemSalesCode ? Variant(QString::fromLatin1(k.itemSalesCode)) : Variant::null()});
        setOption("DefaultSalesAccount", k.defaultSales);
        // A later line that would refuse on its own still waits for the answer.
        const DocumentModel m =
                document(k.kind, {line(QStringLiteral("N1"), 1, 10), line(QStringLiteral("X9"), 1, 10)});
        const PostCheck checked = check(m);
        EXPECT_FALSE(checked.refused());
        ASSERT_EQ(checked.questions.size(), 1u);
        expectBox(checked.questions.front().box, k.question, k.name);
        const QString before = dumpAll(*db);
        PostAnswers yes;
        yes.set(checked.questions.front().key, vbYes);
        const PostResult r = post(m, yes);
        ASSERT_EQ(r.refusal.size(), 1u);
        expectBox(r.refusal.front(), k.refusal, k.name);
        EXPECT_EQ(dumpAll(*db), before);
    }
}

TEST_F(PostingTest, SalesCodeNamingNoAccountIsAskedAndReplacedByTheDefault)
{
    // A blank code names no account either.
    for (const QString &code : {QStringLiteral("9999"), QStringLiteral("")}) {
        for (DocumentKind kind : {DocumentKind::CustomerInvoice, DocumentKind::CustomerCreditNote}) {
            SCOPED_TRACE(code.toStdString());
            exec("UPDATE StockMast SET SalesCode = ? WHERE Code = 'B1'", {code});
            ASSERT_EQ(number("SELECT COUNT(*) FROM StockMast WHERE Code = 'B1' AND SalesCode IS NOT NULL"), 1);
            const DocumentModel m = document(kind, {line(QStringLiteral("B1"), 1, 10)});
            const PostCheck checked = check(m);
            ASSERT_EQ(checked.questions.size(), 1u);
            expectBox(checked.questions.front().box,
                      Msgs::salesCodeQuestion(QStringLiteral("B1"), kind == DocumentKind::CustomerCreditNote), "Q");
            postOk(m);
            EXPECT_EQ(text("SELECT SalesCode FROM StockMast WHERE Code = 'B1'"), QStringLiteral("4000"));
        }
    }
    expectBooks();
}

TEST_F(PostingTest, NonStockLinesPostToTheirAccountWithoutCostOrIssue)
{
    DocumentLine job = line(QStringLiteral("A1"), 2, 25);
    job.nonStock = true;
    job.account = QStringLiteral(" 4100 ");
    DocumentLine service = line(QString(), 1, 30);
    service.nonStock = true;
    const QString doc = postOk(document(DocumentKind::CustomerInvoice, {job, service}));
    // Both are history lines; neither issues stock; the job line's account is its own.
    EXPECT_EQ(row("SELECT Ledger, CostPrice, TotalCost FROM InvoiceHistItems ORDER BY rowid"),
              QStringLiteral("4100|0|0"));
    // The service line names no account: its history line names none either,
    // while its sales go to the default account.
    EXPECT_EQ(row("SELECT Ledger, CostPrice, TotalCost FROM InvoiceHistItems ORDER BY rowid DESC"),
              QStringLiteral("|0|0"));
    EXPECT_EQ(number("SELECT COUNT(*) FROM Issues"), 0);
    EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'A1' AND BranchCode = '000'"), 100);
    EXPECT_EQ(ledgerRows(doc), QStringList({"1100 000 91.20", "4500 000 0.00", "2200 000 -11.20", "4100 000 -50.00",
                                            "4000 000 -30.00"}));
    expectBooks();
}

TEST_F(PostingTest, CreditNoteNonStockLinesPostToTheMatchingItemsCodeOrTheDefaultWithoutCost)
{
    // A credit note reads no account of its own on a line: a non-stock line
    // whose code is an item's goes to that item's sales code, any other to the
    // default; its history line names the account posted and carries no cost.
    exec("UPDATE StockMast SET SalesCode = '4100' WHERE Code = 'A1' AND BranchCode = '000'");
    DocumentLine job = line(QStringLiteral("JOB"), 1, 25);
    job.nonStock = true;
    job.account = QStringLiteral("4900");
    DocumentLine returned = line(QStringLiteral("A1"), 1, 10);
    returned.nonStock = true;
    const QString doc = postOk(document(DocumentKind::CustomerCreditNote, {job, returned}));
    EXPECT_EQ(row("SELECT Code, Ledger, CostPrice, TotalCost FROM InvoiceHistItems ORDER BY rowid"),
              QStringLiteral("JOB|4000|0|0"));
    EXPECT_EQ(row("SELECT Code, Ledger, CostPrice, TotalCost FROM InvoiceHistItems ORDER BY rowid DESC"),
              QStringLiteral("A1|4100|0|0"));
    EXPECT_EQ(number("SELECT COUNT(*) FROM Issues"), 0);
    EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'A1' AND BranchCode = '000'"), 100);
    EXPECT_EQ(ledgerRows(doc),
              QStringList({"1100 000 -39.90", "4500 000 0.00", "2200 000 4.90", "4000 000 25.00", "4100 000 10.00"}));
    expectBooks();
}

TEST_F(PostingTest, StrictBranchControlTakesTheLineBranchForSalesAndTheLastLinesForTheRest)
{
    setOption("StrictBranchControl", true);
    const DocumentModel m =
            document(DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 1, 100),
                                                     line(QStringLiteral("A1"), 1, 50, 0, 14, QStringLiteral("001"))});
    const QString doc = postOk(m);
    EXPECT_EQ(ledgerRows(doc), QStringList({"1100 000 171.00", "4500 001 0.00", "2200 001 -21.00", "4000 000 -100.00",
                                            "4100 001 -50.00"}));
    EXPECT_EQ(text("SELECT group_concat(BranchCode) FROM InvoiceHistItems"), QStringLiteral("000,001"));
    EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'A1' AND BranchCode = '001'"), 39);
    expectBooks();

    // Without it the item is still the line branch's, the account the document branch's.
    setOption("StrictBranchControl", false);
    const QString plain = postOk(m);
    EXPECT_EQ(ledgerRows(plain), QStringList({"1100 000 171.00", "4500 000 0.00", "2200 000 -21.00", "4000 000 -100.00",
                                              "4100 000 -50.00"}));
    expectBooks();
}

// The trade discount follows the carriage to the last line's branch; a credit
// note keeps all three document entries under its own branch, whatever branch
// its lines were picked at. Without "Debit Trade Discount" the trade discount
// account is never looked for: a branch without one posts.
TEST_F(PostingTest, StrictBranchControlPutsTheTradeDiscountWithTheCarriageAndACreditNoteAtHome)
{
    setOption("StrictBranchControl", true);
    setOption("DebitTradeDisc", true);
    const std::vector<DocumentLine> lines{line(QStringLiteral("A1"), 2, 50, 10),
                                          line(QStringLiteral("A1"), 1, 40, 5, 14, QStringLiteral("001"))};
    const QString invoice = postOk(document(DocumentKind::CustomerInvoice, lines));
    EXPECT_EQ(ledgerRows(invoice), QStringList({"1100 000 145.92", "4900 001 12.00", "4500 001 0.00", "2200 001 -17.92",
                                                "4000 000 -100.00", "4100 001 -40.00"}));
    const QString credit = postOk(document(DocumentKind::CustomerCreditNote, lines));
    EXPECT_EQ(ledgerRows(credit), QStringList({"1100 000 -145.92", "4900 000 -12.00", "4500 000 0.00", "2200 000 17.92",
                                               "4000 000 140.00"}));
    expectBooks();

    setOption("DebitTradeDisc", false);
    setOption("DefaultTradeDisc", QStringLiteral("4999"));
    const QString plain = postOk(document(DocumentKind::CustomerInvoice, lines));
    EXPECT_EQ(ledgerRows(plain), QStringList({"1100 000 145.92", "4500 001 0.00", "2200 001 -17.92", "4000 000 -90.00",
                                              "4100 001 -38.00"}));
    expectBooks();
}

// In the summary mode a summarised line's code is the item's own code (its
// first six characters) followed by the attributes picked. The stock that
// moves is the item's: its issue (and a credit note's return) is kept under
// the item's code, as every reader of the movements looks for it, while the
// history line keeps the whole code the document shows.
TEST_F(PostingTest, SummarisedLineOfASemiColSizeCodeUsesTheItemOfItsFirstSixCharacters)
{
    exec("INSERT INTO StockMast (CompanyCode, BranchCode, Code, AvgCost, SalesCode, QtyInStock) VALUES ('00', "
         "'000', 'SHIRT1', 7, '4000', 20)");
    takeBooks();
    DocumentLine l = line(QStringLiteral("SHIRT1-RED-L"), 2, 30);
    l.summarise = true;
    const DocumentModel m = document(DocumentKind::CustomerInvoice, {l});
    CustomerDocumentPoster::Options semi;
    semi.semiColSizeMode = true;
    CustomerDocumentPoster poster(db, semi);
    EXPECT_FALSE(poster.check(m).refused());
    const PostResult invoice = poster.post(m, {}, std::nullopt, std::nullopt);
    ASSERT_TRUE(invoice.posted());
    EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'SHIRT1'"), 18);
    EXPECT_EQ(row("SELECT Code, CostPrice FROM InvoiceHistItems"), QStringLiteral("SHIRT1-RED-L|7"));
    EXPECT_EQ(row("SELECT StockCode, QtyIssued, Cost FROM Issues"), QStringLiteral("SHIRT1|2|14"));

    // One of them comes back on a credit note.
    DocumentLine back = line(QStringLiteral("SHIRT1-RED-L"), 1, 30);
    back.summarise = true;
    const DocumentModel cn = document(DocumentKind::CustomerCreditNote, {back});
    EXPECT_FALSE(poster.check(cn).refused());
    const PostResult credit = poster.post(cn, {}, std::nullopt, std::nullopt);
    ASSERT_TRUE(credit.posted());
    EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'SHIRT1'"), 19);
    EXPECT_EQ(row("SELECT Code, Quantity FROM InvoiceHistItems ORDER BY rowid DESC"), QStringLiteral("SHIRT1-RED-L|1"));
    EXPECT_EQ(row("SELECT StockCode, QtyIssued, Cost FROM Issues ORDER BY ID DESC"), QStringLiteral("SHIRT1|-1|-7"));
    expectBooks();

    // The item's movements list both, and so do the customer's.
    const auto listed = [&](MovementMode mode, const QString &code) {
        QStringList out;
        Statement st = pageStatement(
                *db, movementQuery(mode, {QStringLiteral("00"), QStringLiteral("000"), code}, 1, 12, false), 0, 100);
        while (st.step()) {
            const QStringList cells = movementCells(st, mode, true);
            out << QStringList{cells[0], cells[2], cells[3]}.join(u' ');
        }
        return out;
    };
    const QStringList item{QStringLiteral("C1 2 ") + invoice.outcome->number,
                           QStringLiteral("C1 -1 ") + credit.outcome->number};
    EXPECT_EQ(listed(MovementMode::StockIssues, QStringLiteral("SHIRT1")), item);
    const QStringList customer{QStringLiteral("SHIRT1 2 ") + invoice.outcome->number,
                               QStringLiteral("SHIRT1 -1 ") + credit.outcome->number};
    EXPECT_EQ(listed(MovementMode::CustomerIssues, QStringLiteral("C1")), customer);

    // Without the mode the whole code is looked for.
    ASSERT_EQ(check(m).refusal.size(), 1u);
    expectBox(check(m).refusal.front(), Msgs::stockItemNotFound(QStringLiteral("SHIRT1-RED-L")), "whole code");
}

TEST_F(PostingTest, QuotesInCodesAndTextsAreValuesNotSql)
{
    exec("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'O''B;--', 'x')");
    exec("INSERT INTO StockMast (CompanyCode, BranchCode, Code, AvgCost, SalesCode, QtyInStock) VALUES ('00', "
         "'000', 'Q\"1''', 1, '4000', 5)");
    takeBooks();
    DocumentModel m =
            document(DocumentKind::CustomerInvoice, {line(QStringLiteral("Q\"1'"), 1, 10)}, QStringLiteral("O'B;--"));
    m.header.description = QStringLiteral("it's \"quoted\"; --");
    EXPECT_EQ(postOk(m), QStringLiteral("INV42"));
    EXPECT_EQ(text("SELECT [Desc] FROM DrsTrans WHERE Code = 'O''B;--'"), QStringLiteral("it's \"quoted\"; --"));
    EXPECT_EQ(number("SELECT QtyInStock FROM StockMast WHERE Code = 'Q\"1'''"), 4);
    expectBooks();
}

TEST_F(PostingTest, CreditNoteNamesItsCustomerInEachLedgerRowButTheSalesRowBeforeItsDiscount)
{
    setOption("ShowTradeDisc", true);
    const QString doc = postOk(firstExample(DocumentKind::CustomerCreditNote));
    QStringList descs;
    Statement s(*db, QStringLiteral("SELECT Code, [Desc] FROM LedTrans WHERE [Transaction] = ? ORDER BY ID"));
    s.bindAll({doc});
    while (s.step()) descs << s.readText(0) + QLatin1Char(':') + s.readText(1);
    EXPECT_EQ(descs, QStringList({"1100:C1Goods sold", "4500:C1Goods sold", "2200:C1Goods sold", "4000:Goods sold",
                                  "4000:C1Goods sold"}));
    EXPECT_EQ(ledgerRows(doc), QStringList({"1100 000 -101.80", "4500 000 0.00", "2200 000 12.50", "4000 000 100.00",
                                            "4000 000 -10.70"}));
    expectBooks();
}

// A document without a line writes no row, so it takes no number: the invoice
// and the credit note are refused and leave every table (their counters
// included) as it was, also where the totals agree at nothing. The clerk is
// told plainly that the document has no lines, not about a stock item with
// no code.
TEST_F(PostingTest, DocumentWithoutALineTakesNoNumber)
{
    for (const DocumentKind kind : {DocumentKind::CustomerInvoice, DocumentKind::CustomerCreditNote}) {
        SCOPED_TRACE(int(kind));
        const bool creditNote = kind == DocumentKind::CustomerCreditNote;
        const MsgRequest noItem{QStringLiteral("Aborting Invoice Update"),
                                (creditNote ? QStringLiteral("The credit note has no lines to post.")
                                            : QStringLiteral("The invoice has no lines to post.")) +
                                        QStringLiteral("\n\nAborting invoice update."),
                                MsgIcon::Exclamation, MsgButtons::OK, 0};
        DocumentModel m = document(kind, {});
        recalc(m);
        const QString before = dumpAll(*db);
        const PostCheck checked = check(m);
        ASSERT_EQ(checked.refusal.size(), 1u);
        expectBox(checked.refusal.front(), noItem, "check");
        const PostResult r = post(m);
        EXPECT_FALSE(r.posted());
        ASSERT_EQ(r.refusal.size(), 1u);
        expectBox(r.refusal.front(), noItem, "post");
        EXPECT_EQ(dumpAll(*db), before);
    }
    EXPECT_EQ(number("SELECT LastInvNo FROM [Company Setup] WHERE BranchCode = '000'"), 41);
    EXPECT_EQ(number("SELECT LastCreditNoteNo FROM [Company Setup] WHERE BranchCode = '000'"), 41);
}

// Goods returned by a customer in another currency, on two lines of one item:
// the stock movement carries the proceeds in home money (the grid's price less
// both discounts, times the rate), negative with the quantity, while the
// history lines keep the grid's figures as captured, positive.
TEST_F(PostingTest, ForeignCreditNoteLinesConvertTheProceedsButNotTheHistory)
{
    AllocationResult allocation;
    DocumentModel m = document(DocumentKind::CustomerCreditNote,
                               {line(QStringLiteral("A1"), 3, 20, 10), line(QStringLiteral("A1"), 3, 20, 10)},
                               QStringLiteral("F1"));
    m.header.overallDiscPerc = 5;
    recalc(m);
    // The credit at home, as the allocation window spreads it.
    allocation.buckets[0] = -CustomerDocumentPoster(db).foreignHomeTotal(m).value();
    const QString doc = postOk(m, allocation);
    for (const char *order : {"ASC", "DESC"}) {
        SCOPED_TRACE(order);
        EXPECT_EQ(row(QStringLiteral("SELECT QtyIssued, UnitCost, Cost, UnitSell, Proceeds, Period FROM Issues "
                                     "WHERE Reference = ? ORDER BY ID %1")
                              .arg(QLatin1String(order)),
                      {doc}),
                  QStringLiteral("-3|10|-30|34.2|-102.6|4"));
        EXPECT_EQ(row(QStringLiteral("SELECT Quantity, SellPrice, DiscountAmount, TotalSell, CostPrice, TotalCost "
                                     "FROM InvoiceHistItems WHERE Reference = ? ORDER BY rowid %1")
                              .arg(QLatin1String(order)),
                      {doc}),
                  QStringLiteral("3|20|2|54|10|30"));
    }
    EXPECT_EQ(row("SELECT QtyInStock, Sales4, AvgCost, LastD FROM StockMast WHERE Code = 'A1' AND BranchCode = '000'"),
              QStringLiteral("106|-6|10|2024-04-15"));
    expectBooks();
}

// The cost and proceeds of a stock line are the products as they come, kept
// to the four decimals money holds, not rounded to the cent: a report that
// adds up many lines' costs or proceeds adds no cent rounding of each line.
TEST_F(PostingTest, LineCostAndProceedsAreTheUnroundedProducts)
{
    exec("UPDATE StockMast SET AvgCost = 10.3333 WHERE Code = 'A1' AND BranchCode = '000'");
    takeBooks();
    const struct {
        DocumentKind kind;
        const char *issue; // QtyIssued|UnitCost|Cost|UnitSell|Proceeds
    } cases[] = {
            {DocumentKind::CustomerInvoice, "3|10.3333|30.9999|0.3333|0.9999"},
            {DocumentKind::CustomerCreditNote, "-3|10.3333|-30.9999|0.3333|-0.9999"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind == DocumentKind::CustomerCreditNote ? "credit note" : "invoice");
        const QString doc = postOk(document(c.kind, {line(QStringLiteral("A1"), 3, 0.3333, 0, 0)}));
        EXPECT_EQ(row("SELECT QtyIssued, UnitCost, Cost, UnitSell, Proceeds FROM Issues WHERE Reference = ?", {doc}),
                  QString::fromLatin1(c.issue));
        // The history line: the same positive figures on both documents.
        EXPECT_EQ(row("SELECT Quantity, SellPrice, TotalSell, CostPrice, TotalCost FROM InvoiceHistItems "
                      "WHERE Reference = ?",
                      {doc}),
                  QStringLiteral("3|0.3333|1|10.3333|30.9999"));
    }
    expectBooks();
}

// Under strict branch control with the discount shown on the sales account,
// each entry's sales row and its discount row stand on the entry's own branch
// (the two halves of one entry never part), the VAT row on the last line's.
// A sales account whose code is longer than six characters is found whole.
TEST_F(PostingTest, StrictShownDiscountKeepsEachEntryOnItsBranchAndLongSalesCodesPost)
{
    setOption("StrictBranchControl", true);
    setOption("ShowTradeDisc", true);
    exec("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', '4000SERV', "
         "'Service sales')");
    exec("UPDATE StockMast SET SalesCode = '4000SERV' WHERE Code = 'B1' AND BranchCode = '000'");
    takeBooks();
    const DocumentModel m =
            document(DocumentKind::CustomerInvoice, {line(QStringLiteral("B1"), 1, 40, 10),
                                                     line(QStringLiteral("A1"), 2, 50, 10, 14, QStringLiteral("001"))});
    const QString doc = postOk(m);
    EXPECT_EQ(ledgerRows(doc),
              QStringList({"1100 000 143.64", "4500 001 0.00", "2200 001 -17.64", "4000SERV 000 -40.00",
                           "4000SERV 000 4.00", "4100 001 -100.00", "4100 001 10.00"}));
    EXPECT_EQ(money("SELECT Actual4 FROM GeneralLedger WHERE Code = '4000SERV' AND BranchCode = '000'"), cur("-36"));
    EXPECT_EQ(money("SELECT Actual4 FROM GeneralLedger WHERE Code = '2200' AND BranchCode = '001'"), cur("-17.64"));
    expectBooks();
}

