// Professional invoices and credit notes: hours x rate to the invoice history,
// the customer and the ledger in one transaction, numbered from the counters
// the stock documents use, and nothing left behind when refused.

#include "professional_fixture.h"

#include "customer_posting/core/CustomerDocumentPoster.h"

#include "errors/error_texts.h"

using namespace posting;

namespace {

// A document of total 115: 2 hours at 50 (100) and VAT at 15%.
DocumentModel pro115(DocumentKind kind, const QString &customer = QStringLiteral("C1"),
                     vb::Date date = period4Date())
{
    return proDocument(kind, {{"Consulting\nsecond row", 2, 50}}, 15, customer, date);
}

} // namespace

TEST_F(ProfessionalTest, InvoiceInAForeignCurrencyPostsHistoryCustomerAndLedgerAtTheRate)
{
    const QString no = proPostOk(pro115(DocumentKind::CustomerInvoice, QStringLiteral("F1")));
    EXPECT_EQ(no, QStringLiteral("INV42"));
    EXPECT_EQ(row("SELECT LastInvNo FROM [Company Setup] WHERE BranchCode = '000'"), QStringLiteral("42"));
    EXPECT_EQ(row("SELECT OverAllTotal, TotalExVAT, VATAmt, DocType, CurrencySymbol, Carriage, DiscPerc "
                  "FROM InvoiceHistDetails WHERE InvNo = ?",
                  {no}),
              QStringLiteral("115|100|15|IN|$|0|0"));
    EXPECT_EQ(row("SELECT i.Description, i.Quantity, i.SellPrice, i.TotalSell, i.CostPrice, i.Ledger, i.Reference "
                  "FROM InvoiceHistItems i JOIN InvoiceHistDetails h ON h.ID = i.HeaderID WHERE h.InvNo = ?",
                  {no}),
              QStringLiteral("Consulting\nsecond row|2|50|100|0|4000|INV42"));
    EXPECT_EQ(row("SELECT BalCurr, Actual4 FROM Debtors WHERE Code = 'F1'"), QStringLiteral("230|230"));
    EXPECT_EQ(row("SELECT Amount, ForexAmount, AgeCurr, Type, Period FROM DrsTrans WHERE [Transaction] = ?", {no}),
              QStringLiteral("230|115|230|IN|4"));
    EXPECT_EQ(ledgerRows(no), (QStringList{QStringLiteral("1100 000 230.00"), QStringLiteral("2200 000 -30.00"),
                                           QStringLiteral("4000 000 -200.00")}));
    EXPECT_EQ(row("SELECT Actual4 FROM GeneralLedger WHERE Code = '4000' AND BranchCode = '000'"),
              QStringLiteral("-200"));
    expectBooks();
}

// At rate 1.25, 10.03 + 1.50 = 11.53 becomes 12.54 + 1.88 = 14.42 at home,
// where the rounded total would be 14.41: the control account and the
// customer take the sum of the rounded sales and VAT, so the ledger balances.
TEST_F(ProfessionalTest, ForeignDocumentsBalanceAtHomeWhenTheRoundedPartsDoNotAddUpToTheRoundedTotal)
{
    exec(QStringLiteral("UPDATE ForeignExchange SET ExchangeRate = 1.25 WHERE ForeignCurrency = 'USD'"));
    const struct {
        DocumentKind kind;
        const char *customer; // Amount|AgeCurr|ForexAmount of its DrsTrans row
        QStringList ledger;
    } cases[] = {
            {DocumentKind::CustomerInvoice, "14.42|14.42|11.53",
             {"1100 000 14.42", "2200 000 -1.88", "4000 000 -12.54"}},
            {DocumentKind::CustomerCreditNote, "-14.42|-14.42|-11.53",
             {"1100 000 -14.42", "2200 000 1.88", "4000 000 12.54"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const DocumentModel m = proDocument(c.kind, {{"Advice", 1, 10.03}}, 15, QStringLiteral("F1"));
        ASSERT_EQ(m.totals.vat, cur("1.50"));
        // What the allocation window spreads for the credit note: the credit as the control account takes it.
        EXPECT_EQ(ProfessionalDocumentPoster(db).foreignHomeTotal(m), cur("14.42"));
        std::optional<AllocationResult> alloc;
        if (c.kind == DocumentKind::CustomerCreditNote) {
            alloc.emplace();
            alloc->buckets[0] = cur("-14.42"); // the credit at home, as the control account takes it
            alloc->markAllCleared = false;
        }
        const QString no = proPostOk(m, alloc);
        EXPECT_EQ(row("SELECT Amount, AgeCurr, ForexAmount FROM DrsTrans WHERE [Transaction] = ?", {no}),
                  QString::fromLatin1(c.customer));
        EXPECT_EQ(ledgerRows(no), c.ledger);
    }
    expectBooks();
}

TEST_F(ProfessionalTest, LinesAreRoundedToTheCentTypedTotalsCountAndEmptyLinesAreLeftOut)
{
    // 1.333 h at 10.005 = 13.336665 -> 13.34; a typed total with 0 hours;
    // a line of no value is not written.
    DocumentModel m = proDocument(DocumentKind::CustomerInvoice,
                                  {{"odd", 1.333, 10.005}, {"fixed fee", 0, 0, "20.00"}, {"note only", 0, 0}}, 15);
    const QString no = proPostOk(m);
    QStringList totals;
    Statement s(*db, QStringLiteral("SELECT TotalSell FROM InvoiceHistItems WHERE Reference = ? ORDER BY rowid"));
    s.bindAll({no});
    while (s.step()) totals << s.value(0).toCurrency().toFixed(2);
    EXPECT_EQ(totals, (QStringList{"13.34", "20.00"}));
    // Sub total 33.34, VAT round(5.001) = 5.00, total 38.34.
    EXPECT_EQ(row("SELECT TotalExVAT, VATAmt, OverAllTotal FROM InvoiceHistDetails WHERE InvNo = ?", {no}),
              QStringLiteral("33.34|5|38.34"));
    expectBooks();
}

TEST_F(ProfessionalTest, CreditNoteAllocatedAndSettledClosesItselfAndTheAllocatedInvoices)
{
    const QString a = proPostOk(proDocument(DocumentKind::CustomerInvoice, {{"a", 1, 35}}, 0));
    const QString b = proPostOk(proDocument(DocumentKind::CustomerInvoice, {{"b", 1, 80}}, 0));
    const auto idOf = [&](const QString &no) {
        return scalar("SELECT ID FROM DrsTrans WHERE [Transaction] = ?", {no}).toLongLong();
    };
    // Move the invoices' ageing as the ageing run would: 80 now 30 days old.
    exec("UPDATE DrsTrans SET Age30Days = AgeCurr, AgeCurr = 0 WHERE [Transaction] = ?", {b});
    exec("UPDATE Debtors SET Bal30Days = money_add(Bal30Days, 80), BalCurr = money_add(BalCurr, -80) WHERE Code = 'C1'");
    takeBooks();
    const QString balBefore = row("SELECT BalCurr, Bal30Days, Actual4 FROM Debtors WHERE Code = 'C1'");
    EXPECT_EQ(balBefore, QStringLiteral("35|80|115"));

    AllocationResult alloc;
    alloc.buckets[0] = cur("-35");
    alloc.buckets[1] = cur("-80");
    alloc.rows = {{idOf(a), cur("-35")}, {idOf(b), cur("-80")}};
    alloc.markAllCleared = true;
    const QString cn = proPostOk(pro115(DocumentKind::CustomerCreditNote), alloc);
    EXPECT_EQ(cn, QStringLiteral("CRN42"));
    EXPECT_EQ(row("SELECT LastCreditNoteNo, LastInvNo FROM [Company Setup] WHERE BranchCode = '000'"),
              QStringLiteral("42|43"));
    EXPECT_EQ(row("SELECT OverAllTotal, TotalExVAT, VATAmt, DocType FROM InvoiceHistDetails WHERE InvNo = ?", {cn}),
              QStringLiteral("115|100|15|CN"));
    EXPECT_EQ(row("SELECT BalCurr, Bal30Days, Actual4 FROM Debtors WHERE Code = 'C1'"), QStringLiteral("0|0|0"));
    EXPECT_EQ(row("SELECT Amount, AgeCurr, Age30Days, Paid, PeriodCleared, ForexAmount FROM DrsTrans WHERE "
                  "[Transaction] = ?",
                  {cn}),
              QStringLiteral("-115|-35|-80|115|4|-115"));
    EXPECT_EQ(ledgerRows(cn), (QStringList{QStringLiteral("1100 000 -115.00"), QStringLiteral("2200 000 15.00"),
                                           QStringLiteral("4000 000 100.00")}));
    // The allocation reaches the invoices, settling both.
    EXPECT_EQ(row("SELECT Paid, PeriodCleared FROM DrsTrans WHERE [Transaction] = ?", {a}), QStringLiteral("-35|4"));
    EXPECT_EQ(row("SELECT Paid, PeriodCleared FROM DrsTrans WHERE [Transaction] = ?", {b}), QStringLiteral("-80|4"));
    expectBooks();
}

// A second clerk settles the allocated invoice (a receipt) while the credit
// note's allocation window is open: the credit note is refused whole, with the
// ageing box, and leaves nothing behind; the receipt stands.
TEST_F(ProfessionalTest, CreditNoteRefusedWhenItsAllocatedInvoiceWasSettledMeanwhile)
{
    const QString a = proPostOk(proDocument(DocumentKind::CustomerInvoice, {{"a", 1, 115}}, 0));
    const std::int64_t id = scalar("SELECT ID FROM DrsTrans WHERE [Transaction] = ?", {a}).toLongLong();
    AllocationResult alloc;
    alloc.buckets[0] = cur("-115");
    alloc.rows = {{id, cur("-115")}};
    alloc.markAllCleared = true;
    exec("UPDATE DrsTrans SET Paid = -115, PeriodCleared = 4 WHERE ID = ?", {static_cast<long long>(id)});
    takeBooks();
    const QString before = dumpAll(*db);
    const PostResult r = proPost(pro115(DocumentKind::CustomerCreditNote), alloc);
    ASSERT_FALSE(r.posted());
    ASSERT_EQ(r.refusal.size(), 1u);
    EXPECT_EQ(r.refusal.front().title, QStringLiteral("Aging Error"));
    EXPECT_EQ(dumpAll(*db), before);
    expectBooks();
}

TEST_F(ProfessionalTest, CreditNoteApportionedByTheWindowLeavesItsPeriodClearedOpen)
{
    AllocationResult alloc;
    alloc.buckets[0] = cur("-230"); // the allocation window works in home currency
    alloc.markAllCleared = false;
    const QString cn = proPostOk(pro115(DocumentKind::CustomerCreditNote, QStringLiteral("F1")), alloc);
    // Rate 2: everything moves by twice the document's amounts; ForexAmount, the credit in the
    // customer's currency, carries the sign of Amount.
    EXPECT_EQ(row("SELECT Amount, AgeCurr, Paid, PeriodCleared, ForexAmount FROM DrsTrans WHERE [Transaction] = ?",
                  {cn}),
              QStringLiteral("-230|-230|230|100|-115"));
    EXPECT_EQ(ledgerRows(cn), (QStringList{QStringLiteral("1100 000 -230.00"), QStringLiteral("2200 000 30.00"),
                                           QStringLiteral("4000 000 200.00")}));
    // An allocation that does not add up to the credit at home is refused:
    // the credit in dollars among them.
    alloc.buckets[0] = cur("-115");
    const QString before = dumpAll(*db);
    const PostResult r = proPost(pro115(DocumentKind::CustomerCreditNote, QStringLiteral("F1")), alloc);
    EXPECT_FALSE(r.posted());
    EXPECT_EQ(dumpAll(*db), before);
    expectBooks();
}

// A credit note with no charged line still posts from its totals: the header,
// the customer's transaction and the three ledger pairs, each of nothing (the
// VAT pair too). With no credit-note prefix the number is the counter alone.
TEST_F(ProfessionalTest, ACreditNoteWithoutAChargedLinePostsHeaderCustomerAndThreeLedgerPairsOfNothing)
{
    exec("UPDATE [Company Setup] SET CrnPrefix = NULL WHERE BranchCode = '000'");
    AllocationResult alloc;
    alloc.markAllCleared = true;
    const QString cn = proPostOk(proDocument(DocumentKind::CustomerCreditNote, {{"note only", 0, 0}}, 15), alloc);
    EXPECT_EQ(cn, QStringLiteral("42"));
    EXPECT_EQ(row("SELECT LastCreditNoteNo FROM [Company Setup] WHERE BranchCode = '000'"), QStringLiteral("42"));
    EXPECT_EQ(row("SELECT OverAllTotal, TotalExVAT, VATAmt, DocType FROM InvoiceHistDetails WHERE InvNo = ?", {cn}),
              QStringLiteral("0|0|0|CN"));
    EXPECT_EQ(row("SELECT COUNT(*) FROM InvoiceHistItems WHERE Reference = ?", {cn}), QStringLiteral("0"));
    EXPECT_EQ(row("SELECT Type, Amount, Paid FROM DrsTrans WHERE [Transaction] = ?", {cn}), QStringLiteral("CN|0|0"));
    EXPECT_EQ(ledgerRows(cn), (QStringList{QStringLiteral("1100 000 0.00"), QStringLiteral("2200 000 0.00"),
                                           QStringLiteral("4000 000 0.00")}));
    expectBooks();
}

TEST_F(ProfessionalTest, PreviousYearMovesActual0AndTheYear1Columns)
{
    const QString no = proPostOk(pro115(DocumentKind::CustomerInvoice, QStringLiteral("C1"), periodM2Date()));
    EXPECT_EQ(row("SELECT Period FROM DrsTrans WHERE [Transaction] = ?", {no}), QStringLiteral("-2"));
    EXPECT_EQ(row("SELECT Year1Actual10, BalCurr FROM Debtors WHERE Code = 'C1'"), QStringLiteral("115|115"));
    EXPECT_EQ(row("SELECT Actual0, Year1Actual10 FROM GeneralLedger WHERE Code = '1100' AND BranchCode = '000'"),
              QStringLiteral("115|115"));
    EXPECT_EQ(row("SELECT Actual0, Year1Actual10 FROM GeneralLedger WHERE Code = '4000' AND BranchCode = '000'"),
              QStringLiteral("-100|-100"));
    expectBooks();
}

TEST_F(ProfessionalTest, StockAndProfessionalDocumentsShareOneCounterPerKind)
{
    const QString a = proPostOk(pro115(DocumentKind::CustomerInvoice));
    const QString b = postOk(document(DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 1, 10)}));
    const QString c = proPostOk(pro115(DocumentKind::CustomerInvoice));
    EXPECT_EQ((QStringList{a, b, c}), (QStringList{"INV42", "INV43", "INV44"}));
    // A blank prefix gives the number alone.
    exec("UPDATE [Company Setup] SET InvPrefix = NULL WHERE BranchCode = '000'");
    EXPECT_EQ(proPostOk(pro115(DocumentKind::CustomerInvoice)), QStringLiteral("45"));
    // A posted model is refused, by check and by post.
    DocumentModel posted = pro115(DocumentKind::CustomerInvoice);
    posted.posted = true;
    EXPECT_EQ(proCheck(posted).refusal.front().title, QStringLiteral("Invoice Already Printed"));
    EXPECT_FALSE(proPost(posted).posted());
    expectBooks();
}

// A run-time error among the look-ups is the posting's own: check() (and post(),
// past the period) return it for the error handler under the posting's location, with the box
// naming the step the posting was in: none before the period, then the opening
// of each file the posting writes (the later ones' texts end in two line
// breaks), the credit note's history under its own text. Nothing is written.
TEST_F(ProfessionalTest, ARunTimeErrorAmongTheLookUpsIsReturnedWithItsStep)
{
    struct Case {
        const char *table;
        const char *invoiceStep;
        const char *creditNoteStep;
    };
    for (const Case &c : {Case{"FinancialCalendar", "", ""},
                          Case{"Debtors", "Opening Debtors Master File", "Opening Debtors Master File"},
                          Case{"DrsTrans", "Opening Debtors Transaction File", "Opening Debtors Transaction File"},
                          Case{"InvoiceHistItems", "Opening Saved Invoices - line items",
                               "Opening Saved Invoices - line items"},
                          Case{"GeneralLedger", "Opening General Ledger Master File",
                               "Opening General Ledger Master File"},
                          Case{"LedTrans", "Opening General Ledger Transaction File",
                               "Opening General Ledger Transaction File"},
                          Case{"InvoiceHistDetails", "Appending invoice details to invoice history\n\n",
                               "Appending Credit Note details to Credit Note history\n\n"},
                          Case{"ForeignExchange", "Opening foreign exchange file\n\n",
                               "Opening foreign exchange file\n\n"}}) {
        SCOPED_TRACE(c.table);
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(QString::fromLatin1(c.table)));
        for (DocumentKind kind : {DocumentKind::CustomerInvoice, DocumentKind::CustomerCreditNote}) {
            const bool creditNote = kind == DocumentKind::CustomerCreditNote;
            SCOPED_TRACE(creditNote ? "credit note" : "invoice");
            const QString before = dumpAll(*db);
            const PostCheck checked = proCheck(pro115(kind));
            std::vector<std::pair<std::optional<PostError>, std::vector<MsgRequest>>> results{
                    {checked.error, checked.refusal}};
            // The posting itself reads the period under the counter's step, where its write lock is taken.
            if (QLatin1String(c.table) != QLatin1String("FinancialCalendar")) {
                const PostResult posted = proPost(pro115(kind));
                results.emplace_back(posted.error, posted.refusal);
            }
            for (const auto &[error, refusal] : results) {
                ASSERT_TRUE(error.has_value());
                EXPECT_EQ(error->number, 3078);
                EXPECT_EQ(error->location,
                          creditNote ? QStringLiteral("Credit Note Update") : QStringLiteral("Invoice Update"));
                ASSERT_EQ(refusal.size(), 1u);
                EXPECT_EQ(refusal.front().text, QString::fromUtf8(creditNote ? c.creditNoteStep : c.invoiceStep) +
                                                        QStringLiteral("  ") + errorDescription(3078));
            }
            EXPECT_EQ(dumpAll(*db), before);
        }
        exec(QStringLiteral("ALTER TABLE Gone RENAME TO %1").arg(QString::fromLatin1(c.table)));
    }
    // The document posts once the tables are back.
    EXPECT_EQ(proPostOk(pro115(DocumentKind::CustomerInvoice)), QStringLiteral("INV42"));
    expectBooks();
}

// A charged line whose hours or rate is blank or no number is a run-time
// error (type mismatch) of the line rows: it goes to the error handler under
// the posting's location and its box names the step, the line rows' own when
// no charged line comes before it, "Updating General Ledger " when one does.
// The customer and its currency are looked up before the lines, so a missing
// customer is refused first. Nothing is written.
TEST_F(ProfessionalTest, AChargedLineWithoutReadableHoursOrRateTakesTheErrorPathOfTheLineRows)
{
    const DocumentKind inv = DocumentKind::CustomerInvoice;
    const DocumentKind crn = DocumentKind::CustomerCreditNote;
    auto badLine = [](DocumentModel &m, bool first) {
        ServiceLine l;
        l.details = QStringLiteral("Travel");
        l.typedTotal = cur("30");
        l.hoursOrRateUnreadable = true;
        m.serviceLines.insert(first ? m.serviceLines.begin() : m.serviceLines.end(), l);
        m.totals = computeTotals(m);
    };
    struct Case {
        DocumentKind kind;
        bool first;
        const char *step;
    };
    for (const Case &c : {Case{inv, true, "Appending invoice items to saved invoices - line items\n\n"},
                          Case{inv, false, "Updating General Ledger \n\n"},
                          Case{crn, true, "Appending Credit Note items to saved invoices - line items\n\n"}}) {
        const bool creditNote = c.kind == crn;
        SCOPED_TRACE(c.step);
        DocumentModel m = pro115(c.kind);
        badLine(m, c.first);
        const QString before = dumpAll(*db);
        const PostCheck checked = proCheck(m);
        AllocationResult alloc;
        alloc.buckets[0] = -m.totals.total;
        alloc.markAllCleared = true;
        const PostResult posted = proPost(m, creditNote ? std::optional(alloc) : std::nullopt);
        EXPECT_FALSE(posted.posted());
        for (const auto &[error, refusal] :
             {std::pair{checked.error, checked.refusal}, std::pair{posted.error, posted.refusal}}) {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->number, 13);
            EXPECT_EQ(error->location,
                      creditNote ? QStringLiteral("Credit Note Update") : QStringLiteral("Invoice Update"));
            ASSERT_EQ(refusal.size(), 1u);
            EXPECT_EQ(refusal.front().title, creditNote ? QStringLiteral("Aborting Credit Note Update")
                                                        : QStringLiteral("Aborting Invoice Update"));
            EXPECT_EQ(refusal.front().text, QString::fromUtf8(c.step) + QStringLiteral("  ") + errorDescription(13));
            EXPECT_EQ(refusal.front().icon, MsgIcon::Critical);
        }
        EXPECT_EQ(dumpAll(*db), before);
    }
    DocumentModel unknown = pro115(inv, QStringLiteral("C9"));
    badLine(unknown, true);
    const PostCheck checked = proCheck(unknown);
    EXPECT_FALSE(checked.error);
    ASSERT_EQ(checked.refusal.size(), 1u);
    EXPECT_EQ(checked.refusal.front().title, QStringLiteral("Error Detected"));
    expectBooks();
}

// A charged line's history row is written under the step "Updating General
// Ledger ", set once the row's fields are filled and before the row is saved:
// a write of the first charged line refused by the database names that step
// as well as a later line's does. Nothing is written.
TEST_F(ProfessionalTest, AHistoryLineRefusedOnItsWriteIsNamedUnderTheLedgerStep)
{
    struct Case {
        const char *trigger;
        DocumentKind kind;
    };
    for (const Case &c :
         {Case{"BEFORE INSERT ON InvoiceHistItems", DocumentKind::CustomerInvoice},
          Case{"BEFORE INSERT ON InvoiceHistItems", DocumentKind::CustomerCreditNote},
          Case{"BEFORE INSERT ON InvoiceHistItems WHEN NEW.Description = 'Travel'", DocumentKind::CustomerInvoice}}) {
        SCOPED_TRACE(c.trigger);
        const bool creditNote = c.kind == DocumentKind::CustomerCreditNote;
        SCOPED_TRACE(creditNote ? "credit note" : "invoice");
        exec(QStringLiteral("CREATE TRIGGER fail_line %1 BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                     .arg(QString::fromLatin1(c.trigger)));
        const DocumentModel m = proDocument(c.kind, {{"Consulting", 2, 50}, {"Travel", 1, 30}}, 15);
        AllocationResult alloc;
        alloc.buckets[0] = -m.totals.total;
        alloc.markAllCleared = true;
        const QString before = dumpAll(*db);
        ASSERT_FALSE(proCheck(m).refused());
        const PostResult r = proPost(m, creditNote ? std::optional(alloc) : std::nullopt);
        EXPECT_FALSE(r.posted());
        ASSERT_TRUE(r.error.has_value());
        ASSERT_EQ(r.refusal.size(), 1u);
        EXPECT_EQ(r.refusal.front().text,
                  QStringLiteral("Updating General Ledger \n\n  ") + errorDescription(r.error->number));
        EXPECT_EQ(dumpAll(*db), before);
        exec(QStringLiteral("DROP TRIGGER fail_line"));
    }
    expectBooks();
}

// The header, and an invoice's move of its sales account, belong to the steps
// after the line rows: a write of either refused by the database is named
// under the step the line rows leave, "Updating General Ledger " after a
// charged line, the line rows' own when there is none. Nothing is written.
TEST_F(ProfessionalTest, AHeaderOrInvoiceSalesWriteRefusedIsNamedUnderTheStepTheLinesLeft)
{
    const QString ledgerStep = QStringLiteral("Updating General Ledger \n\n");
    struct Case {
        const char *trigger;
        DocumentKind kind;
        bool lines;
        QString step;
    };
    for (const Case &c :
         {Case{"BEFORE INSERT ON InvoiceHistDetails", DocumentKind::CustomerInvoice, true, ledgerStep},
          Case{"BEFORE INSERT ON InvoiceHistDetails", DocumentKind::CustomerInvoice, false,
               QStringLiteral("Appending invoice items to saved invoices - line items\n\n")},
          Case{"BEFORE INSERT ON InvoiceHistDetails", DocumentKind::CustomerCreditNote, true, ledgerStep},
          Case{"BEFORE INSERT ON InvoiceHistDetails", DocumentKind::CustomerCreditNote, false,
               QStringLiteral("Appending Credit Note items to saved invoices - line items\n\n")},
          Case{"BEFORE UPDATE ON GeneralLedger WHEN NEW.Code = '4000'", DocumentKind::CustomerInvoice, true, ledgerStep},
          Case{"BEFORE UPDATE ON GeneralLedger WHEN NEW.Code = '4000'", DocumentKind::CustomerInvoice, false,
               QStringLiteral("Appending invoice items to saved invoices - line items\n\n")},
          // A credit note moves its sales account in a step of its own.
          Case{"BEFORE UPDATE ON GeneralLedger WHEN NEW.Code = '4000'", DocumentKind::CustomerCreditNote, true,
               QStringLiteral("Updating sales in general ledger \n\n")}}) {
        const bool creditNote = c.kind == DocumentKind::CustomerCreditNote;
        SCOPED_TRACE(c.trigger);
        SCOPED_TRACE(creditNote ? "credit note" : "invoice");
        SCOPED_TRACE(c.lines ? "with lines" : "without a charged line");
        exec(QStringLiteral("CREATE TRIGGER fail_write %1 BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                     .arg(QString::fromLatin1(c.trigger)));
        DocumentModel m = proDocument(c.kind, {{"Consulting", 2, 50}}, 15);
        if (!c.lines) {
            m.serviceLines.clear();
            m.totals = computeTotals(m);
        }
        AllocationResult alloc;
        alloc.buckets[0] = -m.totals.total;
        alloc.markAllCleared = true;
        const QString before = dumpAll(*db);
        const PostResult r = proPost(m, creditNote ? std::optional(alloc) : std::nullopt);
        EXPECT_FALSE(r.posted());
        ASSERT_TRUE(r.error.has_value());
        ASSERT_EQ(r.refusal.size(), 1u);
        EXPECT_EQ(r.refusal.front().text, c.step + QStringLiteral("  ") + errorDescription(r.error->number));
        EXPECT_EQ(dumpAll(*db), before);
        exec(QStringLiteral("DROP TRIGGER fail_write"));
    }
    expectBooks();
}

struct RefusalCase {
    const char *name;
    DocumentKind kind;
    std::function<void(ProfessionalTest &, DocumentModel &)> arrange;
    const char *title;
    const char *textStart;
    int help = 0;
    std::optional<MsgIcon> icon = std::nullopt;
};

class ProfessionalRefusals : public ProfessionalTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ProfessionalRefusals, RefusedWithItsMessageAndNothingWritten)
{
    const RefusalCase &c = GetParam();
    DocumentModel m = pro115(c.kind);
    c.arrange(*this, m);
    takeBooks();
    const QString before = dumpAll(*db);
    const PostCheck checked = proCheck(m);
    ASSERT_TRUE(checked.refused());
    AllocationResult alloc;
    alloc.buckets[0] = -m.totals.total;
    alloc.markAllCleared = true;
    const PostResult r = proPost(m, c.kind == DocumentKind::CustomerCreditNote ? std::optional(alloc) : std::nullopt);
    ASSERT_FALSE(r.posted());
    ASSERT_EQ(r.refusal.size(), 1u);
    for (const MsgRequest &box : {checked.refusal.front(), r.refusal.front()}) {
        if (*c.title == '\0') continue; // the calendar's own refusal
        EXPECT_EQ(box.title, QString::fromUtf8(c.title));
        EXPECT_TRUE(box.text.startsWith(QString::fromUtf8(c.textStart))) << box.text.toStdString();
        EXPECT_EQ(box.helpContext, c.help);
        if (c.icon) {
            EXPECT_EQ(box.icon, *c.icon);
        }
    }
    EXPECT_EQ(dumpAll(*db), before);
    expectBooks();
}

const auto inv = DocumentKind::CustomerInvoice;
const auto crn = DocumentKind::CustomerCreditNote;
auto customer(const char *code)
{
    return [code](ProfessionalTest &, DocumentModel &m) { m.header.accountCode = QString::fromLatin1(code); };
}
auto setup(const char *field, Variant value)
{
    return [field, value](ProfessionalTest &t, DocumentModel &) { t.setOption(field, value); };
}
auto dropAccount(const char *code)
{
    return [code](ProfessionalTest &t, DocumentModel &) {
        t.exec("DELETE FROM GeneralLedger WHERE Code = ? AND BranchCode = '000'", {QString::fromLatin1(code)});
    };
}

INSTANTIATE_TEST_SUITE_P(
        Cases, ProfessionalRefusals,
        ::testing::Values(
                RefusalCase{"R1Invoice", inv, customer("C9"), "Error Detected",
                            "Could not locate customer C9 - Aborting invoice update"},
                RefusalCase{"R1CreditNote", crn, customer("C9"), "Error Detected",
                            "Could not locate customer C9 - Aborting Credit Note update"},
                RefusalCase{"R1OtherBranch", inv, customer("C2"), "Error Detected", "Could not locate customer C2"},
                RefusalCase{"R2Invoice", inv,
                            [](ProfessionalTest &t, DocumentModel &) {
                                t.exec("UPDATE Debtors SET ExchangeRate = 'EUR' WHERE Code = 'C1'");
                            },
                            "Aborting Invoice Update", "Exchange Rate for EUR is not set!"},
                RefusalCase{"R2MissingCurrency", crn,
                            [](ProfessionalTest &t, DocumentModel &) {
                                t.exec("UPDATE Debtors SET ExchangeRate = 'GBP' WHERE Code = 'C1'");
                            },
                            "Aborting Credit Note Update", "Exchange Rate for GBP is not set!"},
                RefusalCase{"R3Invoice", inv, setup("DefaultSalesAccount", Variant::null()), "Aborting Invoice",
                            "No default sales code specified in the system settings."},
                RefusalCase{"R3CreditNote", crn, setup("DefaultSalesAccount", Variant::null()), "Aborting Credit Note",
                            "No default sales code specified in the system settings.", 0, MsgIcon::Exclamation},
                RefusalCase{"R4EmptyCreditNote", crn, setup("DefaultSalesAccount", QStringLiteral("")),
                            "Default Sales Account Code Not Found",
                            "The default sales account code specified in the system settings does not exist!\n\nThis "
                            "account is required to post entries in respect of non stock items (possibly from a Job "
                            "Card)\n\nPlease create this account and try the Credit Note again.",
                            0, MsgIcon::Critical},
                RefusalCase{"R4EmptyInvoice", inv, setup("DefaultSalesAccount", QStringLiteral("")),
                            "Aborting Invoice Update", "The sales account code specified for a stock item"},
                RefusalCase{"R4CreditNote", crn, dropAccount("4000"), "Default Sales Account Code Not Found",
                            "The default sales account code specified in the system settings does not exist!", 0,
                            MsgIcon::Critical},
                RefusalCase{"R5Invoice", inv, dropAccount("1100"), "Aborting Invoice Update",
                            "The default debtors control account code specified in the system setup does not exist.",
                            160},
                RefusalCase{"R6CreditNote", crn, dropAccount("2200"), "Aborting Credit Note Update",
                            "The default VAT output account code specified in the system setup does not exist.", 160},
                RefusalCase{"ClosedPeriod", inv,
                            [](ProfessionalTest &t, DocumentModel &) {
                                t.exec("UPDATE FinancialCalendar SET Debtors = 0 WHERE Period = 4");
                            },
                            "", ""},
                RefusalCase{"TotalsStale", crn,
                            [](ProfessionalTest &, DocumentModel &m) { m.serviceLines[0].hours = 3; },
                            "Aborting Credit Note Update", "The document's total of"}),
        [](const ::testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });
