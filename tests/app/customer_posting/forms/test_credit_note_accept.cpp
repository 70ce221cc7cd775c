// The customer credit note accepted on the document form: Accept hands the
// credit note to the open-item allocation window, where the clerk allocates it
// to the customer's open items; the window's Accept posts it with that
// allocation, the form prints it under the number the posting gave and closes.
// A refused posting leaves the window open with its allocations.

#include "customer_posting/forms/accept_fixture.h"

#include "cashbook/forms/Aging.h"

#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QTableView>

#include <functional>

using namespace posting;

class CreditNoteAcceptTest : public DocumentAcceptTest {
protected:
    void SetUp() override
    {
        DocumentAcceptTest::SetUp();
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
        DocumentAcceptTest::TearDown();
    }

    // An open invoice of 114.00 for C1 (100 and VAT 14%), or for another
    // customer (F1: 114.00 US dollars, 228.00 at home); its DrsTrans ID.
    std::int64_t invoice(const QString &customer = QStringLiteral("C1"))
    {
        const QString number =
                postOk(document(DocumentKind::CustomerInvoice, {line(QStringLiteral("A1"), 1, 100, 0, 14)}, customer));
        return scalar("SELECT ID FROM DrsTrans WHERE [Transaction] = ?", {number}).toLongLong();
    }

    // The file without the allocation's work rows, which the window drops as
    // it closes (left behind, they would stand for a settlement under way),
    // and how many of the credit note's work rows stand.
    QString booksWithoutWorkRows() { return dumpAll(*db, {QStringLiteral("DrsTrans Tmp")}); }
    long long creditWorkRows()
    {
        return scalar("SELECT COUNT(*) FROM [DrsTrans Tmp] WHERE BatchNo = 'CustCredit'").toLongLong();
    }

    // A credit note of one A1 at 100 (or of the lines given, one of each code
    // at its price) typed on the form and accepted: the allocation window opens.
    Aging *acceptCreditNote(ScriptedMsg &msg, const QString &customer = QStringLiteral("C1"),
                            const std::vector<std::pair<QString, QString>> &lines = {
                                    {QStringLiteral("A1"), QStringLiteral("100")}})
    {
        if (!SetUpDocumentForm(DocumentKind::CustomerCreditNote)) return nullptr;
        Invoice *form = documentForm(DocumentKind::CustomerCreditNote);
        type(form, "CodeSelect", customer);
        type(form, "InvDate", QStringLiteral("4/15/2024"));
        for (const auto &[code, price] : lines) typeLine(form, code, QStringLiteral("1"), price);
        total = form->model().totals.total;
        msg.expect(ExpectedBox{QStringLiteral("Confirm Transaction Update"), vbYes});
        form->Accept_Click();
        return FormRegistry::global().find<Aging>(QStringLiteral("Aging"));
    }

    static void doubleClick(Aging *w, int row)
    {
        w->grid()->setCurrentIndex(w->grid()->model()->index(row, 0));
        w->TDBGridS1_DblClick();
    }
    // The grid row of a transaction.
    static int rowOf(Aging *w, std::int64_t id)
    {
        for (std::size_t i = 0; i < w->allocation().rows().size(); ++i)
            if (w->allocation().row(i).transactionId == id) return int(i);
        return -1;
    }
    // A credit note of A1 and X9 (an item added for it) at 50 each, accepted,
    // and allocated in full to the invoice: the allocation window, open.
    Aging *acceptCreditNoteWithItemNine(ScriptedMsg &msg, std::int64_t invoiceId)
    {
        exec("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, SalesCode, QtyInStock) VALUES "
             "('00', '000', 'X9', 'Item Nine', 1, '4000', 10)");
        takeBooks();
        Aging *w = acceptCreditNote(
                msg, QStringLiteral("C1"),
                {{QStringLiteral("A1"), QStringLiteral("50")}, {QStringLiteral("X9"), QStringLiteral("50")}});
        if (w) doubleClick(w, rowOf(w, invoiceId));
        return w;
    }
    QString item(std::int64_t id) { return row("SELECT Paid, PeriodCleared FROM DrsTrans WHERE ID = ?", {id}); }

    QStringList printed;
    Currency total;
};

TEST_F(CreditNoteAcceptTest, TheWindowPostsTheCreditNoteWithTheClerksAllocationAndTheFormPrintsIt)
{
    const std::int64_t inv = invoice();
    ScriptedMsg msg(gtestMsgFailure());
    Aging *w = acceptCreditNote(msg);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(msg.done());
    ASSERT_EQ(total, cur("114")); // the credit note settles the invoice exactly
    EXPECT_EQ(w->tag(), QStringLiteral("CustCreditNote"));
    EXPECT_EQ(w->allocation().totalPaid(), -total);
    EXPECT_EQ(w->allocation().finPeriod(), 4);

    doubleClick(w, rowOf(w, inv));
    EXPECT_TRUE(w->allocation().balPaid().isZero());
    msg.expect(ExpectedBox{QStringLiteral("Customer Credit Note Succesfully Updated"), vbOK,
                           QStringLiteral("Customers Credit Note updated successfully!"), MsgIcon::Information,
                           MsgButtons::OK});
    w->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());

    EXPECT_EQ(row("SELECT InvNo, OverAllTotal FROM InvoiceHistDetails WHERE DocType = 'CN'"),
              QStringLiteral("CRN42|-114"));
    EXPECT_EQ(item(inv), QStringLiteral("-114|4"));
    EXPECT_EQ(row("SELECT Amount, Paid, PeriodCleared, AgeCurr FROM DrsTrans WHERE Type = 'CN'"),
              QStringLiteral("-114|114|4|-114"));
    EXPECT_EQ(printed, QStringList({QStringLiteral("CRN42 Original Credit Note")}));
    EXPECT_EQ(documentForm(DocumentKind::CustomerCreditNote), nullptr); // the posted credit note's window has gone
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Aging")), nullptr);
    expectBooks();
}

// More than one copy asked for on the form: the posted credit note is
// printed as the original, then once more as the copy.
TEST_F(CreditNoteAcceptTest, ACreditNoteOfThreeCopiesIsPrintedAsTheOriginalThenAsTheCopy)
{
    const std::int64_t inv = invoice();
    ScriptedMsg msg(gtestMsgFailure());
    ASSERT_TRUE(SetUpDocumentForm(DocumentKind::CustomerCreditNote));
    Invoice *form = documentForm(DocumentKind::CustomerCreditNote);
    type(form, "CodeSelect", QStringLiteral("C1"));
    type(form, "InvDate", QStringLiteral("4/15/2024"));
    typeLine(form, QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("100"));
    type(form, "PrintCopies", QStringLiteral("3"));
    msg.expect(ExpectedBox{QStringLiteral("Confirm Transaction Update"), vbYes});
    form->Accept_Click();
    Aging *w = FormRegistry::global().find<Aging>(QStringLiteral("Aging"));
    ASSERT_NE(w, nullptr);
    doubleClick(w, rowOf(w, inv));
    msg.expect(QStringLiteral("Customer Credit Note Succesfully Updated"), vbOK);
    w->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(printed,
              QStringList({QStringLiteral("CRN42 Original Credit Note"), QStringLiteral("CRN42 Copy Credit Note")}));
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Aging")), nullptr);
    expectBooks();
}

// A credit note whose posting stops on a line (its item gone since it was
// typed) leaves the credit note's line grid standing on that line, in its
// first column, when the refusal is shown; the allocation window stays open,
// and posts the credit note once the line is put right.
TEST_F(CreditNoteAcceptTest, APostingStoppedOnALineLeavesTheCreditNotesGridOnIt)
{
    const std::int64_t inv = invoice();
    ScriptedMsg msg(gtestMsgFailure());
    Aging *w = acceptCreditNoteWithItemNine(msg, inv);
    ASSERT_NE(w, nullptr);
    auto *grid = documentForm(DocumentKind::CustomerCreditNote)->findChild<QTableView *>(QStringLiteral("Grid1"));
    ASSERT_NE(grid, nullptr);
    grid->setCurrentIndex(grid->model()->index(0, 3));
    exec("DELETE FROM StockMast WHERE Code = 'X9'");
    const QString before = dumpAll(*db);

    msg.expect(ExpectedBox{QStringLiteral("Error Detected"), vbOK,
                           QStringLiteral("Could not locate stock item X9 - Aborting invoice update")});
    {
        GridCellWatch watch(grid);
        w->ButtonAccept_Click();
        EXPECT_EQ(watch.seen, QStringList{QStringLiteral("Error Detected 1,0")});
    }
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(dumpAll(*db), before);
    EXPECT_EQ(FormRegistry::global().find<Aging>(QStringLiteral("Aging")), w);

    // The line then changed on the credit note (another item of the same
    // price typed over it): the allocation still fits the credit note, and its
    // Accept posts the lines as they now stand.
    takeBooks();
    Invoice *form = documentForm(DocumentKind::CustomerCreditNote);
    form->takeLineBack(1);
    typeLine(form, QStringLiteral("B1"), QStringLiteral("1"), QStringLiteral("50"));
    ASSERT_EQ(form->model().lines.size(), 2u);
    msg.expect(QStringLiteral("Customer Credit Note Succesfully Updated"), vbOK);
    w->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(row("SELECT group_concat(Code) FROM (SELECT Code FROM InvoiceHistItems WHERE Reference = 'CRN42' "
                  "ORDER BY rowid)"),
              QStringLiteral("A1,B1"));
    EXPECT_EQ(row("SELECT group_concat(StockCode || ':' || QtyIssued) FROM (SELECT * FROM Issues WHERE "
                  "Reference = 'CRN42' ORDER BY ID)"),
              QStringLiteral("A1:-1.0,B1:-1.0"));
    EXPECT_EQ(item(inv), QStringLiteral("-114|4"));
    expectBooks();
}

TEST_F(CreditNoteAcceptTest, AnAllocationAnotherClerkOvertookIsAnAgingErrorAndTheWindowStaysOpen)
{
    const std::int64_t inv = invoice();
    ScriptedMsg msg(gtestMsgFailure());
    Aging *w = acceptCreditNote(msg);
    ASSERT_NE(w, nullptr);
    doubleClick(w, rowOf(w, inv));
    // Another clerk settles 40 of it meanwhile.
    exec("UPDATE DrsTrans SET Paid = -40 WHERE ID = ?", {inv});
    const QString before = dumpAll(*db);

    msg.expect(ExpectedBox{QStringLiteral("Aging Error"), vbOK,
                           QStringLiteral("An error has occurred in the aging / clearing procedure relating to C1. "
                                          "Correct the above and try again!"),
                           MsgIcon::Critical, MsgButtons::OK});
    w->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(dumpAll(*db), before);
    ASSERT_EQ(FormRegistry::global().find<Aging>(QStringLiteral("Aging")), w);
    EXPECT_EQ(w->allocation().row(std::size_t(rowOf(w, inv))).allocate, cur("-114"));
    ASSERT_NE(documentForm(DocumentKind::CustomerCreditNote), nullptr);
    EXPECT_TRUE(printed.isEmpty());

    // Abort: the credit note stays on its form, unposted; its work rows go.
    const QString books = booksWithoutWorkRows();
    w->Exit_Click();
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Aging")), nullptr);
    ASSERT_NE(documentForm(DocumentKind::CustomerCreditNote), nullptr);
    EXPECT_FALSE(documentForm(DocumentKind::CustomerCreditNote)->model().posted);
    EXPECT_EQ(booksWithoutWorkRows(), books);
    EXPECT_EQ(creditWorkRows(), 0);
}

TEST_F(CreditNoteAcceptTest, AllocationsOfAtMostNineTenthsOfACentAreNotWritten)
{
    const std::int64_t a = invoice();
    const std::int64_t b = invoice();
    ScriptedMsg msg(gtestMsgFailure());
    Aging *w = acceptCreditNote(msg);
    ASSERT_NE(w, nullptr);
    QAbstractItemModel *m = w->grid()->model();
    ASSERT_TRUE(m->setData(m->index(rowOf(w, a), 6), QStringLiteral("-0.009"), Qt::EditRole));
    ASSERT_TRUE(m->setData(m->index(rowOf(w, b), 6), QStringLiteral("-0.0091"), Qt::EditRole));

    // The rest is spread: nothing older is open against it, so it all lies current.
    msg.expect(ExpectedBox{QStringLiteral("Balnce To Be Aged"), vbYes});
    msg.expect(QStringLiteral("Customer Credit Note Succesfully Updated"), vbOK);
    w->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(item(a), QStringLiteral("0|100"));
    EXPECT_EQ(item(b), QStringLiteral("-0.0091|100"));
    EXPECT_EQ(row("SELECT Amount, Paid, PeriodCleared, AgeCurr FROM DrsTrans WHERE Type = 'CN'"),
              QStringLiteral("-114|114|100|-114"));
    expectBooks();
}

TEST_F(CreditNoteAcceptTest, ACreditNoteChangedWhileItsAllocationIsOpenIsNotPostedWithThatAllocation)
{
    // The allocation window is modeless: the clerk can go back to the credit
    // note and change it after handing it over. The window's allocation was
    // made for the credit note as it was: its customer's open items and
    // ageing, its amount and its period.
    exec("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, VatRate) VALUES ('00', '000', 'C3', "
         "'Third Customer', 14)");
    // C1 owes an invoice of the previous year: its 120-day bucket.
    exec("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Type, Amount, AgeCurr, Period) "
         "VALUES ('00', '000', 'C1', '2023-05-10', 'INV9', 'IN', 114, 114, -8)");
    const struct Case {
        const char *name;
        std::function<void(Invoice *)> change;
    } cases[] = {
            {"customer", [](Invoice *f) { type(f, "CodeSelect", QStringLiteral("C3")); }},
            {"amount",
             [](Invoice *f) { typeLine(f, QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("10")); }},
            {"date", [](Invoice *f) { type(f, "InvDate", QStringLiteral("5/15/2024")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        Aging *w = acceptCreditNote(msg);
        ASSERT_NE(w, nullptr);
        Invoice *form = documentForm(DocumentKind::CustomerCreditNote);
        ASSERT_NE(form, nullptr);
        c.change(form);
        const QString before = booksWithoutWorkRows();

        // Nothing allocated row by row: the rest is spread over C1's buckets.
        msg.expect(ExpectedBox{QStringLiteral("Balnce To Be Aged"), vbYes});
        msg.expect(ExpectedBox{QStringLiteral("Credit Note Changed"), vbOK,
                               QStringLiteral("The credit note has been changed since it was handed to the "
                                              "allocation window.\n\nAccept the credit note again to allocate it "
                                              "as it now stands."),
                               MsgIcon::Exclamation, MsgButtons::OK});
        w->ButtonAccept_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(booksWithoutWorkRows(), before);
        EXPECT_EQ(creditWorkRows(), 0);
        // The stale allocation has gone; the credit note waits on its form.
        EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Aging")), nullptr);
        ASSERT_EQ(documentForm(DocumentKind::CustomerCreditNote), form);
        EXPECT_FALSE(form->model().posted);
        tavtest::deleteLoadedForms();
    }
}

TEST_F(CreditNoteAcceptTest, AbandoningTheCreditNoteTakesItsAllocationWindowWithIt)
{
    const std::int64_t inv = invoice();
    ScriptedMsg msg(gtestMsgFailure());
    Aging *w = acceptCreditNote(msg);
    ASSERT_NE(w, nullptr);
    doubleClick(w, rowOf(w, inv));
    const QString before = booksWithoutWorkRows();

    // The clerk goes back to the credit note and abandons it.
    Invoice *form = documentForm(DocumentKind::CustomerCreditNote);
    ASSERT_NE(form, nullptr);
    msg.expect(ExpectedBox{QStringLiteral("Credit Note Abort"), vbYes});
    form->ButtonAbort_Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(documentForm(DocumentKind::CustomerCreditNote), nullptr);
    // No allocation is left open for a credit note that is no longer there,
    // nor its work rows.
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Aging")), nullptr);
    EXPECT_EQ(booksWithoutWorkRows(), before);
    EXPECT_EQ(creditWorkRows(), 0);
}

// A customer billed in US dollars (F1, rate 2): the invoice of 114.00 dollars
// stands at 228.00 at home, as do its open item and the customer's ageing. The
// window spreads the credit note's 114.00 dollars as the 228.00 at home that
// its posting credits the customer with, so a double click settles the invoice
// in full, and the posting applies the window's figures as they stand: the
// invoice closed, the balance 0, the open items and the ageing agreeing.
TEST_F(CreditNoteAcceptTest, AForeignCustomersCreditNoteIsAllocatedAndPostedInHomeCurrency)
{
    const std::int64_t inv = invoice(QStringLiteral("F1"));
    ASSERT_EQ(row("SELECT Amount, ForexAmount FROM DrsTrans WHERE ID = ?", {inv}), QStringLiteral("228|114"));
    ScriptedMsg msg(gtestMsgFailure());
    Aging *w = acceptCreditNote(msg, QStringLiteral("F1"));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(total, cur("114"));
    EXPECT_EQ(w->allocation().totalPaid(), cur("-228"));
    EXPECT_EQ(w->allocation().accountAgeing()[0], cur("228"));

    doubleClick(w, rowOf(w, inv));
    EXPECT_EQ(w->allocation().row(std::size_t(rowOf(w, inv))).allocate, cur("-228"));
    EXPECT_TRUE(w->allocation().balPaid().isZero());
    EXPECT_EQ(w->allocation().pay()[0], cur("-228"));
    msg.expect(QStringLiteral("Customer Credit Note Succesfully Updated"), vbOK);
    w->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());

    EXPECT_EQ(item(inv), QStringLiteral("-228|4"));
    EXPECT_EQ(row("SELECT Amount, ForexAmount, Paid, PeriodCleared, AgeCurr FROM DrsTrans WHERE Type = 'CN'"),
              QStringLiteral("-228|-114|228|4|-228"));
    // The ageing, the balance and the open items agree: nothing is left open.
    EXPECT_EQ(account(QStringLiteral("F1")), QStringLiteral("0|0|0|0|0|0 open: 0"));
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Aging")), nullptr);
    expectBooks();
}

// The flows beside it for a foreign customer: the allocation put aside and
// the credit note accepted again opens on the same home amount; the rate
// changed while the window is open (its amount is no longer the credit's) and
// another clerk's settlement of the invoice meanwhile post nothing.
TEST_F(CreditNoteAcceptTest, AForeignCreditNotesAllocationPutAsideOvertakenOrOutOfDateByTheRatePostsNothing)
{
    const std::int64_t inv = invoice(QStringLiteral("F1"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        Aging *w = acceptCreditNote(msg, QStringLiteral("F1"));
        ASSERT_NE(w, nullptr);
        doubleClick(w, rowOf(w, inv));
        const QString before = booksWithoutWorkRows();
        w->Exit_Click();
        EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Aging")), nullptr);
        Invoice *form = documentForm(DocumentKind::CustomerCreditNote);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(booksWithoutWorkRows(), before);
        EXPECT_EQ(creditWorkRows(), 0);

        // Taken up again: the window opens afresh on the credit in home currency.
        msg.expect(ExpectedBox{QStringLiteral("Confirm Transaction Update"), vbYes});
        form->Accept_Click();
        w = FormRegistry::global().find<Aging>(QStringLiteral("Aging"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->allocation().totalPaid(), cur("-228"));
        EXPECT_EQ(w->allocation().row(std::size_t(rowOf(w, inv))).allocate, Currency());
        doubleClick(w, rowOf(w, inv));

        // Another clerk settles 100.00 of the invoice meanwhile: the allocation
        // would take it past what is owed.
        exec("UPDATE DrsTrans SET Paid = -100 WHERE ID = ?", {inv});
        const QString overtaken = dumpAll(*db);
        msg.expect(ExpectedBox{QStringLiteral("Aging Error"), vbOK});
        w->ButtonAccept_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(dumpAll(*db), overtaken);
        EXPECT_EQ(FormRegistry::global().find<Aging>(QStringLiteral("Aging")), w);
        exec("UPDATE DrsTrans SET Paid = 0 WHERE ID = ?", {inv});

        // The dollar's rate moves while the window is open: the credit is
        // another amount at home than the window spreads.
        exec("UPDATE ForeignExchange SET ExchangeRate = 2.5 WHERE ForeignCurrency = 'USD'");
        const QString rateMoved = booksWithoutWorkRows();
        msg.expect(ExpectedBox{QStringLiteral("Credit Note Changed"), vbOK});
        w->ButtonAccept_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(booksWithoutWorkRows(), rateMoved);
        EXPECT_EQ(creditWorkRows(), 0);
        EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Aging")), nullptr);
        ASSERT_EQ(documentForm(DocumentKind::CustomerCreditNote), form);
        EXPECT_FALSE(form->model().posted);

        // Accepted again, at the new rate the credit is 285.00 at home, more than
        // the invoice owes: the rest lies current.
        msg.expect(ExpectedBox{QStringLiteral("Confirm Transaction Update"), vbYes});
        form->Accept_Click();
        w = FormRegistry::global().find<Aging>(QStringLiteral("Aging"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->allocation().totalPaid(), cur("-285"));
        doubleClick(w, rowOf(w, inv));
        EXPECT_EQ(w->allocation().balPaid(), cur("-57"));
        msg.expect(ExpectedBox{QStringLiteral("Balnce To Be Aged"), vbYes});
        msg.expect(QStringLiteral("Customer Credit Note Succesfully Updated"), vbOK);
        w->ButtonAccept_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(item(inv), QStringLiteral("-228|100"));
    EXPECT_EQ(row("SELECT Amount, ForexAmount, Paid, AgeCurr FROM DrsTrans WHERE Type = 'CN'"),
              QStringLiteral("-285|-114|285|-285"));
    EXPECT_EQ(row("SELECT BalCurr, Actual4 FROM Debtors WHERE Code = 'F1'"), QStringLiteral("-57|-57"));
    expectBooks();
}

// The credit note posted, the customer and stock pick lists the clerk had out
// are put away (minimised, still there for the next document); the supplier
// list is no business of a customer document and stays as it was.
TEST_F(CreditNoteAcceptTest, APostedCreditNotePutsTheCustomerAndStockListsAway)
{
    const std::int64_t inv = invoice();
    ScriptedMsg msg(gtestMsgFailure());
    Aging *w = acceptCreditNote(msg);
    ASSERT_NE(w, nullptr);
    bringOutPickLists({PickListKind::Customers, PickListKind::StockItems, PickListKind::Suppliers});
    doubleClick(w, rowOf(w, inv));
    msg.expect(QStringLiteral("Customer Credit Note Succesfully Updated"), vbOK);
    w->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(documentForm(DocumentKind::CustomerCreditNote), nullptr);
    expectPickListsPutAway(
            {{PickListKind::Customers, true}, {PickListKind::StockItems, true}, {PickListKind::Suppliers, false}});
    expectBooks();
}

// A credit note accepted with no line reaches its allocation window like any
// other; the window's Accept is refused plainly, nothing is written, no number
// is taken, and the window stays for the clerk to give the allocation up.
TEST_F(CreditNoteAcceptTest, ACreditNoteWithoutLinesIsRefusedPlainlyAtItsAllocationsAccept)
{
    ScriptedMsg msg(gtestMsgFailure());
    Aging *w = acceptCreditNote(msg, QStringLiteral("C1"), {});
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(msg.done());
    const QString before = dumpAll(*db);
    msg.expect(ExpectedBox{QStringLiteral("Aborting Invoice Update"), vbOK,
                           QStringLiteral("The credit note has no lines to post.\n\nAborting invoice update."),
                           MsgIcon::Exclamation, MsgButtons::OK});
    w->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(dumpAll(*db), before);
    EXPECT_EQ(number("SELECT LastCreditNoteNo FROM [Company Setup] WHERE BranchCode = '000'"), 41);
    EXPECT_EQ(FormRegistry::global().find<Aging>(QStringLiteral("Aging")), w);
    EXPECT_TRUE(printed.isEmpty());
}

// A credit note refused on its second line (the item taken away by a second
// clerk, who posts a credit note of her own meanwhile), its allocation given
// up, the line put right,
// allocated afresh and posted: both credit notes stand once each, the counter
// taken once for each, the invoice settled by this one alone.
TEST_F(CreditNoteAcceptTest, ALineRefusedPutRightAndPostedBesideAnotherClerksCreditNote)
{
    const std::int64_t inv = invoice();
    ScriptedMsg msg(gtestMsgFailure());
    Aging *w = acceptCreditNoteWithItemNine(msg, inv);
    ASSERT_NE(w, nullptr);
    {
        std::shared_ptr<Database> anna = openCompany(tempDir());
        anna->execute(QStringLiteral("DELETE FROM StockMast WHERE CompanyCode = '00' AND Code = 'X9'"));
        CustomerDocumentPoster poster(anna);
        const DocumentModel hers = document(DocumentKind::CustomerCreditNote, {line(QStringLiteral("B1"), 1, 20)});
        ASSERT_FALSE(poster.check(hers).refused());
        const PostResult r = poster.post(hers, {}, std::nullopt, std::nullopt);
        ASSERT_TRUE(r.posted());
        EXPECT_EQ(r.outcome->number, QStringLiteral("CRN42"));
    }
    msg.expect(ExpectedBox{QStringLiteral("Error Detected"), vbOK,
                           QStringLiteral("Could not locate stock item X9 - Aborting invoice update")});
    w->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    auto *grid = documentForm(DocumentKind::CustomerCreditNote)->findChild<QTableView *>(QStringLiteral("Grid1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(number("SELECT LastCreditNoteNo FROM [Company Setup] WHERE BranchCode = '000'"), 42);
    EXPECT_EQ(item(inv), QStringLiteral("0|100"));

    // The allocation given up: the credit note stays on its form, unposted,
    // its lines as typed (the menu would start it afresh).
    w->Exit_Click();
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Aging")), nullptr);
    Invoice *form = documentForm(DocumentKind::CustomerCreditNote);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->model().posted);
    ASSERT_EQ(form->model().lines.size(), 2u);
    EXPECT_EQ(form->model().lines[1].code, QStringLiteral("X9"));

    // The line put right and the credit note accepted again: a fresh allocation.
    form->takeLineBack(1);
    typeLine(form, QStringLiteral("B1"), QStringLiteral("1"), QStringLiteral("50"));
    ASSERT_EQ(form->model().lines.size(), 2u);
    msg.expect(ExpectedBox{QStringLiteral("Confirm Transaction Update"), vbYes});
    form->Accept_Click();
    w = FormRegistry::global().find<Aging>(QStringLiteral("Aging"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->allocation().balPaid() == -cur("114"));
    doubleClick(w, rowOf(w, inv));
    EXPECT_TRUE(w->allocation().balPaid().isZero());
    msg.expect(QStringLiteral("Customer Credit Note Succesfully Updated"), vbOK);
    w->ButtonAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(printed, QStringList({QStringLiteral("CRN43 Original Credit Note")}));

    EXPECT_EQ(number("SELECT LastCreditNoteNo FROM [Company Setup] WHERE BranchCode = '000'"), 43);
    EXPECT_EQ(item(inv), QStringLiteral("-114|4"));
    EXPECT_EQ(row("SELECT group_concat([Transaction] || ':' || Amount || ':' || Paid || ':' || PeriodCleared) FROM "
                  "(SELECT * FROM DrsTrans WHERE Code = 'C1' ORDER BY ID)"),
              QStringLiteral("INV42:114:-114:4,CRN42:-22.8:22.8:100,CRN43:-114:114:4"));
    EXPECT_EQ(row("SELECT group_concat(Code || ':' || QtyInStock || ':' || Sales4 || ':' || AvgCost) FROM (SELECT * "
                  "FROM StockMast WHERE BranchCode = '000' AND Code IN ('A1', 'B1') ORDER BY Code)"),
              QStringLiteral("A1:100.0:0.0:10.0,B1:52.0:-2.0:20.0"));
    EXPECT_EQ(ledgerRows(QStringLiteral("CRN43")),
              QStringList({QStringLiteral("1100 000 -114.00"), QStringLiteral("4500 000 0.00"),
                           QStringLiteral("2200 000 14.00"), QStringLiteral("4000 000 100.00")}));
    EXPECT_EQ(row("SELECT group_concat(Code || ':' || Actual4) FROM (SELECT * FROM GeneralLedger WHERE BranchCode = "
                  "'000' AND Code IN ('1100', '2200', '4000') ORDER BY Code)"),
              QStringLiteral("1100:-22.8,2200:2.8,4000:20"));
    // The second clerk's credit stands unallocated in the current bucket.
    EXPECT_EQ(account(QStringLiteral("C1")), QStringLiteral("-22.8|0|0|0|0|-22.8 open: 0"));
    expectBooks();
}
