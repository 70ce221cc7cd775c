// The customer invoice accepted on the document form: the posting's questions
// are asked before its transaction, its refusals are shown after the rollback
// (no box is ever open while the file's write lock is held), and the document
// printed is the one just posted.

#include "customer_posting/forms/accept_fixture.h"

#include "customer_posting/messages.h"

#include "db/transaction.h"
#include "errors/message_sink.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <functional>

using namespace posting;
namespace Msgs = CustomerPostingMessages;

namespace {

// Sits in front of the scripted answers and notes every box shown while the
// company file is in a transaction: the form's connection has one open, or
// another clerk's connection cannot take the write lock at once.
class TransactionWatch final : public MessageSink {
public:
    TransactionWatch(std::shared_ptr<Database> db, std::shared_ptr<Database> otherClerk)
            : m_db(std::move(db)), m_other(std::move(otherClerk)), m_next(setMessageSink(this))
    {
        m_other->setBusyTimeout(0);
    }
    ~TransactionWatch() override { setMessageSink(m_next); }

    int show(const MsgRequest &box) override
    {
        bool locked = m_db->transactionDepth() != 0;
        try {
            Transaction t(*m_other);
            t.rollback();
        } catch (const TavError &) {
            locked = true;
        }
        if (locked) shownInTransaction << box.title;
        return m_next->show(box);
    }
    std::optional<QString> input(const InputRequest &box) override { return m_next->input(box); }

    QStringList shownInTransaction;

private:
    std::shared_ptr<Database> m_db;
    std::shared_ptr<Database> m_other;
    MessageSink *m_next;
};

const ExpectedBox kConfirm{QStringLiteral("Confirm Transaction Update"), vbYes};

} // namespace

class InvoiceAcceptTest : public DocumentAcceptTest {
protected:
    // A new customer invoice on the form for the customer, its lines typed.
    Invoice *typeInvoice(const QString &customer, const std::vector<std::pair<QString, QString>> &lines,
                         const QString &branch = QStringLiteral("000"))
    {
        if (!SetUpDocumentForm(DocumentKind::CustomerInvoice)) return nullptr;
        Invoice *form = documentForm(DocumentKind::CustomerInvoice);
        if (!form) return nullptr;
        type(form, "DrsBranchCode", branch);
        type(form, "CodeSelect", customer);
        type(form, "InvDate", QStringLiteral("4/15/2024"));
        for (const auto &[code, price] : lines) typeLine(form, code, QStringLiteral("1"), price);
        return form;
    }
};

TEST_F(InvoiceAcceptTest, RefusalsAreShownAfterTheRollbackAndLeaveNothingWritten)
{
    struct Case {
        const char *name;
        QString customer;
        std::vector<std::pair<QString, QString>> lines;
        // What changes between typing the invoice and its Accept (another clerk's work).
        std::function<void(InvoiceAcceptTest &)> meanwhile;
        std::vector<ExpectedBox> boxes; // after the confirmation
        int helpContext = 0;            // of the last box
        bool asked = true;              // the confirmation comes first
    } cases[] = {
            // A customer gone is said before the question, as leaving its code says it.
            {"customer C9 gone",
             QStringLiteral("C9"),
             {{QStringLiteral("A1"), QStringLiteral("10")}},
             [](InvoiceAcceptTest &t) { t.exec("DELETE FROM Debtors WHERE Code = 'C9'"); },
             {{QStringLiteral("Invalid Customer Code Specified"), vbOK,
               QStringLiteral("Customer Code - C9 - Not Found!")}},
             0,
             false},
            {"rate 0",
             QStringLiteral("C1"),
             {{QStringLiteral("A1"), QStringLiteral("10")}},
             [](InvoiceAcceptTest &t) { t.exec("UPDATE Debtors SET ExchangeRate = 'EUR' WHERE Code = 'C1'"); },
             {{QStringLiteral("Aborting Invoice Update"), vbOK, Msgs::exchangeRateNotSet(QStringLiteral("EUR")).text}}},
            {"item missing on line 3 of 3",
             QStringLiteral("C1"),
             {{QStringLiteral("A1"), QStringLiteral("10")},
              {QStringLiteral("B1"), QStringLiteral("20")},
              {QStringLiteral("X9"), QStringLiteral("30")}},
             [](InvoiceAcceptTest &t) { t.exec("DELETE FROM StockMast WHERE Code = 'X9'"); },
             {{QStringLiteral("Error Detected"), vbOK, Msgs::stockItemNotFound(QStringLiteral("X9")).text}}},
            // Accepted with no line typed: told so plainly, nothing posted.
            {"no lines",
             QStringLiteral("C1"),
             {},
             {},
             {{QStringLiteral("Aborting Invoice Update"), vbOK, Msgs::documentWithoutLines(false).text}}},
            {"No to Q1: no further box",
             QStringLiteral("C1"),
             {{QStringLiteral("A1"), QStringLiteral("10")}, {QStringLiteral("N1"), QStringLiteral("20")}},
             {},
             {{QStringLiteral("Invalid account specified"), vbNo,
               Msgs::salesCodeQuestion(QStringLiteral("N1"), false).text}}},
            {"VAT output account missing",
             QStringLiteral("C1"),
             {{QStringLiteral("A1"), QStringLiteral("10")}},
             [](InvoiceAcceptTest &t) { t.exec("DELETE FROM GeneralLedger WHERE Code = '2200'"); },
             {{QStringLiteral("Aborting Invoice Update"), vbOK, Msgs::vatOutputMissing().text}},
             Msgs::kHelpAbortingUpdate},
            {"Yes to Q1, then the VAT output account missing",
             QStringLiteral("C1"),
             {{QStringLiteral("N1"), QStringLiteral("20")}},
             [](InvoiceAcceptTest &t) { t.exec("DELETE FROM GeneralLedger WHERE Code = '2200'"); },
             {{QStringLiteral("Invalid account specified"), vbYes}, {QStringLiteral("Aborting Invoice Update"), vbOK}},
             Msgs::kHelpAbortingUpdate},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        // The customer C9 and the item X9 exist while the invoice is typed.
        exec("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, VatRate) VALUES ('00', '000', 'C9', "
             "'Customer Nine', 14)");
        exec("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, SalesCode, QtyInStock) "
             "VALUES ('00', '000', 'X9', 'Item Nine', 1, '4000', 10)");
        Invoice *form = typeInvoice(k.customer, k.lines);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->model().lines.size(), k.lines.size());
        if (k.meanwhile) k.meanwhile(*this);
        const QString before = dumpAll(*db);

        ScriptedMsg msg(gtestMsgFailure());
        TransactionWatch watch(db, openCompany(tempDir()));
        if (k.asked) msg.expect(kConfirm);
        for (const ExpectedBox &b : k.boxes) msg.expect(b);
        form->Accept_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(msg.shown().size(), k.boxes.size() + (k.asked ? 1 : 0)); // nothing after the refusal or the No
        EXPECT_EQ(msg.last().helpContext, k.helpContext);
        EXPECT_TRUE(watch.shownInTransaction.isEmpty()) << watch.shownInTransaction.join(u',').toStdString();

        EXPECT_EQ(dumpAll(*db), before);
        EXPECT_EQ(number("SELECT LastInvNo FROM [Company Setup] WHERE BranchCode = '000'"), 41);
        EXPECT_EQ(documentForm(DocumentKind::CustomerInvoice), form); // the invoice stays on the form
    }
}

// A posting stopped on a line leaves the line grid standing on that line, in
// its first column, from the box on: the line whose item is missing, the line
// a question is about. One stopped before the lines leaves the grid as it was.
TEST_F(InvoiceAcceptTest, APostingStoppedOnALineLeavesTheGridOnIt)
{
    struct Case {
        const char *name;
        std::vector<std::pair<QString, QString>> lines;
        std::function<void(InvoiceAcceptTest &)> meanwhile;
        std::vector<ExpectedBox> boxes; // after the confirmation
        QStringList seen;               // each box with the grid's current cell
        const char *after;              // the current cell once Accept is over
    } cases[] = {
            {"item missing on line 2 of 3",
             {{QStringLiteral("A1"), QStringLiteral("10")},
              {QStringLiteral("X9"), QStringLiteral("20")},
              {QStringLiteral("B1"), QStringLiteral("30")}},
             [](InvoiceAcceptTest &t) { t.exec("DELETE FROM StockMast WHERE Code = 'X9'"); },
             {{QStringLiteral("Error Detected"), vbOK}},
             {QStringLiteral("Confirm Transaction Update 0,3"), QStringLiteral("Error Detected 1,0")},
             "1,0"},
            {"No to the question about line 3",
             {{QStringLiteral("A1"), QStringLiteral("10")},
              {QStringLiteral("B1"), QStringLiteral("20")},
              {QStringLiteral("N1"), QStringLiteral("30")}},
             {},
             {{QStringLiteral("Invalid account specified"), vbNo}},
             {QStringLiteral("Confirm Transaction Update 0,3"), QStringLiteral("Invalid account specified 2,0")},
             "2,0"},
            {"exchange rate missing, before the lines",
             {{QStringLiteral("A1"), QStringLiteral("10")}, {QStringLiteral("B1"), QStringLiteral("20")}},
             [](InvoiceAcceptTest &t) { t.exec("UPDATE Debtors SET ExchangeRate = 'EUR' WHERE Code = 'C1'"); },
             {{QStringLiteral("Aborting Invoice Update"), vbOK}},
             {QStringLiteral("Confirm Transaction Update 0,3"), QStringLiteral("Aborting Invoice Update 0,3")},
             "0,3"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        exec("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, SalesCode, QtyInStock) "
             "VALUES ('00', '000', 'X9', 'Item Nine', 1, '4000', 10)");
        Invoice *form = typeInvoice(QStringLiteral("C1"), k.lines);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->model().lines.size(), k.lines.size());
        if (k.meanwhile) k.meanwhile(*this);
        auto *grid = form->findChild<QTableView *>(QStringLiteral("Grid1"));
        ASSERT_NE(grid, nullptr);
        // The clerk left the grid on the first line's description.
        grid->setCurrentIndex(grid->model()->index(0, 3));

        ScriptedMsg msg(gtestMsgFailure());
        GridCellWatch watch(grid);
        msg.expect(kConfirm);
        for (const ExpectedBox &b : k.boxes) msg.expect(b);
        form->Accept_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(watch.seen, k.seen);
        const QModelIndex cell = grid->currentIndex();
        EXPECT_EQ(QStringLiteral("%1,%2").arg(cell.row()).arg(cell.column()), QString::fromLatin1(k.after));
        EXPECT_EQ(number("SELECT LastInvNo FROM [Company Setup] WHERE BranchCode = '000'"), 41);
    }
}

// A run-time error in the posting's look-ups (the calendar gone after the
// invoice was typed) is handled by the posting: the error's own box, then
// "Aborting Invoice Update" with the step; the invoice stays on the form.
TEST_F(InvoiceAcceptTest, ARunTimeErrorInThePostingsLookUpsIsShownByThePosting)
{
    Invoice *form = typeInvoice(QStringLiteral("C1"), {{QStringLiteral("A1"), QStringLiteral("10")}});
    ASSERT_NE(form, nullptr);
    exec("ALTER TABLE FinancialCalendar RENAME TO Gone");
    const QString before = dumpAll(*db);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(kConfirm);
    msg.expect(QStringLiteral("Tavora"), vbOK); // HandleError's own box
    msg.expect(ExpectedBox{QStringLiteral("Aborting Invoice Update"), vbOK});
    EXPECT_NO_THROW(form->Accept_Click());
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(msg.last().icon, MsgIcon::Critical);
    EXPECT_EQ(dumpAll(*db), before);
    EXPECT_EQ(documentForm(DocumentKind::CustomerInvoice), form);
}

TEST_F(InvoiceAcceptTest, ThePostedInvoiceIsPrintedUnderItsOwnNumberAndBranch)
{
    // The second branch counts its own invoices; without strict branch control
    // the print must still be of the document just posted, not of the first branch's counter.
    setOption("InvPrefix", QStringLiteral("NTH"), QStringLiteral("001"));
    setOption("LastInvNo", 7, QStringLiteral("001"));
    QStringList printed;
    setInvoicePrinter([&](const QString &company, const QString &branch, const QString &number, const QString &copyKind,
                          bool preview, const QString &kindWord, double copies) {
        printed << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                           .arg(company, branch, number, copyKind, kindWord)
                           .arg(preview)
                           .arg(copies);
        return QString();
    });

    exec("UPDATE StockMast SET VAT = 14 WHERE BranchCode = '001'");
    takeBooks();
    Invoice *form = typeInvoice(QStringLiteral("C2"), {}, QStringLiteral("001"));
    ASSERT_NE(form, nullptr);
    type(form, "StkBranchCode", QStringLiteral("001"));
    typeLine(form, QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("30"));
    ASSERT_EQ(form->model().lines.size(), 1u);

    ScriptedMsg msg(gtestMsgFailure());
    TransactionWatch watch(db, openCompany(tempDir()));
    msg.expect(kConfirm);
    msg.expect(ExpectedBox{QStringLiteral("Invoice Processed"), vbOK, QStringLiteral("Invoice Processed - NTH8")});
    form->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(watch.shownInTransaction.isEmpty());

    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(printed.front(), QStringLiteral("00 001 NTH8 Original Invoice 0 1"));
    EXPECT_EQ(row("SELECT InvNo, BranchCode, CustCode FROM InvoiceHistDetails"), QStringLiteral("NTH8|001|C2"));
    EXPECT_EQ(number("SELECT LastInvNo FROM [Company Setup] WHERE BranchCode = '000'"), 41);
    EXPECT_EQ(documentForm(DocumentKind::CustomerInvoice), nullptr);
    expectBooks();
}

// A rep longer than the box takes as typed comes from the customer's master,
// is shown whole and posted whole: on the document's history and on the
// customer's transaction, whose ledger rows still balance.
TEST_F(InvoiceAcceptTest, ALongRepFromTheCustomerReachesThePostedRowsWhole)
{
    const QString rep = QStringLiteral("Maximiliana Featherstonehaugh-Cholmondeley"); // 42 characters
    exec(QStringLiteral("UPDATE Debtors SET Rep = ? WHERE Code = 'C1'"), {Variant(rep)});
    takeBooks();
    Invoice *form = typeInvoice(QStringLiteral("C1"), {{QStringLiteral("A1"), QStringLiteral("30")}});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->findChild<QLineEdit *>(QStringLiteral("Rep"))->text(), rep);

    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(kConfirm);
    msg.expect(ExpectedBox{QStringLiteral("Invoice Processed"), vbOK});
    form->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(row("SELECT Rep FROM InvoiceHistDetails"), rep);
    EXPECT_EQ(row("SELECT Rep FROM DrsTrans WHERE Code = 'C1'"), rep);
    expectBooks();
}

// A clerk's invoice refused on its second line (the item taken away by a
// second clerk, who posts an invoice of her own meanwhile), put aside and
// called up again, the line put right and posted: the books carry the
// second clerk's invoice and this one once each, the counter taken once per
// invoice, and the sales code the first line's item adopts is saved only by
// the posting that stands.
TEST_F(InvoiceAcceptTest, ALineRefusedThenPutRightPostsBesideAnotherClerksInvoice)
{
    exec("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, SalesCode, QtyInStock) "
         "VALUES ('00', '000', 'X9', 'Item Nine', 1, '4000', 10)");
    takeBooks();
    Invoice *form = typeInvoice(QStringLiteral("C1"), {{QStringLiteral("N1"), QStringLiteral("10")},
                                                       {QStringLiteral("X9"), QStringLiteral("20")},
                                                       {QStringLiteral("A1"), QStringLiteral("30")}});
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->model().lines.size(), 3u);

    // The second clerk, on her own connection, takes X9 away and posts two B1.
    {
        std::shared_ptr<Database> anna = openCompany(tempDir());
        anna->execute(QStringLiteral("DELETE FROM StockMast WHERE CompanyCode = '00' AND Code = 'X9'"));
        CustomerDocumentPoster poster(anna);
        const DocumentModel hers = document(DocumentKind::CustomerInvoice, {line(QStringLiteral("B1"), 2, 20)});
        ASSERT_FALSE(poster.check(hers).refused());
        const PostResult r = poster.post(hers, {}, std::nullopt, std::nullopt);
        ASSERT_TRUE(r.posted());
        EXPECT_EQ(r.outcome->number, QStringLiteral("INV42"));
    }
    auto *grid = form->findChild<QTableView *>(QStringLiteral("Grid1"));
    ASSERT_NE(grid, nullptr);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(kConfirm);
        // The first line's question comes before the second line is read.
        msg.expect(ExpectedBox{QStringLiteral("Invalid account specified"), vbYes});
        msg.expect(ExpectedBox{QStringLiteral("Error Detected"), vbOK,
                               QStringLiteral("Could not locate stock item X9 - Aborting invoice update")});
        form->Accept_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(number("SELECT LastInvNo FROM [Company Setup] WHERE BranchCode = '000'"), 42);
    EXPECT_EQ(row("SELECT group_concat(InvNo) FROM InvoiceHistDetails"), QStringLiteral("INV42"));
    EXPECT_EQ(row("SELECT SalesCode FROM StockMast WHERE Code = 'N1'"), QStringLiteral("null"));

    // Put aside, then called up again from the menu: the same invoice, its lines kept.
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Invoice Abort"), vbYes});
        form->InvAbort_Click();
        EXPECT_TRUE(msg.done());
        // No: back to the invoice as it stands.
        msg.expect(ExpectedBox{QStringLiteral("Invoice Already Exists"), vbNo});
        SetUpDocumentForm(DocumentKind::CustomerInvoice);
        EXPECT_TRUE(msg.done());
    }
    form = documentForm(DocumentKind::CustomerInvoice);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->model().lines.size(), 3u);
    EXPECT_EQ(form->model().lines[1].code, QStringLiteral("X9"));

    // The line put right: one B1 at 20 typed over it.
    form->takeLineBack(1);
    typeLine(form, QStringLiteral("B1"), QStringLiteral("1"), QStringLiteral("20"));
    ASSERT_EQ(form->model().lines.size(), 3u);
    EXPECT_EQ(form->model().lines[1].code, QStringLiteral("B1"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(kConfirm);
        msg.expect(ExpectedBox{QStringLiteral("Invalid account specified"), vbYes});
        msg.expect(ExpectedBox{QStringLiteral("Invoice Processed"), vbOK, QStringLiteral("Invoice Processed - INV43")});
        form->Accept_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(documentForm(DocumentKind::CustomerInvoice), nullptr);

    EXPECT_EQ(number("SELECT LastInvNo FROM [Company Setup] WHERE BranchCode = '000'"), 43);
    EXPECT_EQ(row("SELECT group_concat(Code) FROM (SELECT i.Code FROM InvoiceHistItems i JOIN InvoiceHistDetails h "
                  "ON h.ID = i.HeaderID WHERE h.InvNo = 'INV43' ORDER BY i.rowid)"),
              QStringLiteral("N1,B1,A1"));
    // Quantities out, sales of period 4, average costs unchanged by a sale.
    EXPECT_EQ(row("SELECT group_concat(Code || ':' || QtyInStock || ':' || Sales4 || ':' || AvgCost) FROM (SELECT * "
                  "FROM StockMast WHERE BranchCode = '000' AND Code IN ('A1', 'B1', 'N1') ORDER BY Code)"),
              QStringLiteral("A1:99.0:1.0:10.0,B1:47.0:3.0:20.0,N1:9.0:1.0:5.0"));
    EXPECT_EQ(row("SELECT SalesCode FROM StockMast WHERE Code = 'N1'"), QStringLiteral("4000"));
    EXPECT_EQ(ledgerRows(QStringLiteral("INV43")),
              QStringList({QStringLiteral("1100 000 68.40"), QStringLiteral("4500 000 0.00"),
                           QStringLiteral("2200 000 -8.40"), QStringLiteral("4000 000 -60.00")}));
    EXPECT_EQ(row("SELECT group_concat(Code || ':' || Actual4) FROM (SELECT * FROM GeneralLedger WHERE BranchCode = "
                  "'000' AND Code IN ('1100', '2200', '4000') ORDER BY Code)"),
              QStringLiteral("1100:114,2200:-14,4000:-100"));
    EXPECT_EQ(row("SELECT group_concat([Transaction] || ':' || Amount || ':' || Paid || ':' || Period) FROM (SELECT * "
                  "FROM DrsTrans WHERE Code = 'C1' ORDER BY ID)"),
              QStringLiteral("INV42:45.6:0:4,INV43:68.4:0:4"));
    EXPECT_EQ(account(QStringLiteral("C1")), QStringLiteral("114|0|0|0|0|114 open: 2"));
    expectBooks();
}

// A second clerk holds the file's write lock past the timeout while the clerk
// accepts: the error is met where the number is taken, before any line, so
// the grid stays where the clerk left it and nothing is written. Once she
// lets go, Accept posts the invoice under the next number, taken once.
TEST_F(InvoiceAcceptTest, ANumberHeldByAnotherClerkStopsBeforeTheLinesAndAcceptAgainPostsOnce)
{
    Invoice *form = typeInvoice(QStringLiteral("C1"), {{QStringLiteral("A1"), QStringLiteral("10")},
                                                       {QStringLiteral("B1"), QStringLiteral("20")}});
    ASSERT_NE(form, nullptr);
    auto *grid = form->findChild<QTableView *>(QStringLiteral("Grid1"));
    ASSERT_NE(grid, nullptr);
    grid->setCurrentIndex(grid->model()->index(0, 3));
    db->setBusyTimeout(50);
    std::shared_ptr<Database> anna = openCompany(tempDir());
    {
        Transaction held(*anna);
        anna->execute(QStringLiteral("UPDATE [Company Setup] SET LastInvNo = LastInvNo WHERE CompanyCode = '00'"));
        ScriptedMsg msg(gtestMsgFailure());
        GridCellWatch watch(grid);
        msg.expect(kConfirm);
        msg.expect(ExpectedBox{QStringLiteral("Data Contention"), vbNo});
        msg.expect(ExpectedBox{QStringLiteral("Aborting Invoice Update"), vbOK});
        form->Accept_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(watch.seen, QStringList({QStringLiteral("Confirm Transaction Update 0,3"),
                                           QStringLiteral("Data Contention 0,3"),
                                           QStringLiteral("Aborting Invoice Update 0,3")}));
        EXPECT_EQ(msg.last().text,
                  QStringLiteral("Updating last invoice number used  Could not update; currently locked by another user."));
        held.rollback();
    }
    EXPECT_EQ(number("SELECT LastInvNo FROM [Company Setup] WHERE BranchCode = '000'"), 41);
    EXPECT_EQ(number("SELECT COUNT(*) FROM InvoiceHistDetails"), 0);
    EXPECT_EQ(documentForm(DocumentKind::CustomerInvoice), form);

    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(kConfirm);
    msg.expect(ExpectedBox{QStringLiteral("Invoice Processed"), vbOK, QStringLiteral("Invoice Processed - INV42")});
    form->Accept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(number("SELECT LastInvNo FROM [Company Setup] WHERE BranchCode = '000'"), 42);
    EXPECT_EQ(ledgerRows(QStringLiteral("INV42")),
              QStringList({QStringLiteral("1100 000 34.20"), QStringLiteral("4500 000 0.00"),
                           QStringLiteral("2200 000 -4.20"), QStringLiteral("4000 000 -30.00")}));
    EXPECT_EQ(row("SELECT group_concat(Code || ':' || QtyInStock) FROM (SELECT * FROM StockMast WHERE BranchCode = "
                  "'000' AND Code IN ('A1', 'B1') ORDER BY Code)"),
              QStringLiteral("A1:99.0,B1:49.0"));
    EXPECT_EQ(account(QStringLiteral("C1")), QStringLiteral("34.2|0|0|0|0|34.2 open: 1"));
    expectBooks();
}
