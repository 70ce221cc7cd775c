// A customer quotation onto a new customer invoice: the lines (itemised with
// the hidden items passed over, or one summary line of every item), the sales
// account of the job cost centre or the default after asking, the header's
// references, the invoiced customer's VAT rate; nothing written to the
// quotation; an open invoice the clerk keeps is left as it was.

#include "sales_orders/orders_fixture.h"
#include "ui/testing/close_forms.h"

#include "invoicing/forms/Invoice.h"
#include "invoicing/forms/InvoiceSetup.h"
#include "sales_orders/forms/Quotes.h"

#include "db/statement.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "shell/core/program_state.h"
#include "db/workspace.h"
#include "ui/FormRegistry.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

class QuoteInvoiceTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        db.reset();
        OpenDatabases::openPrimary(QDir(tempDir()).filePath(QStringLiteral("company.db")));
        db = PrimaryDBPtr();
        programState().CurrentCompanyCode = QStringLiteral("00");
        programState().CurrentUserName = QStringLiteral("CLERK");
        programState().UserRights = allRightsString();
        exec(QStringLiteral("UPDATE [Company Setup] SET DefaultSalesAccount = '1000', JobCostingInvoiceItemised = 1"));
        exec(QStringLiteral("INSERT INTO JobCostCentres (JobCostCentre, SalesAccountCode) "
                            "VALUES ('Workshop', '4000'), ('Blank', '  ')"));
        exec(QStringLiteral("INSERT INTO Quotes (CompanyCode, BranchCode, QuoteNo, StockCode, CustCode, [Date], "
                            "JobCostCentre, CustomerOrderNo, InternalOrderNo, Details2) VALUES ('00', '000', 'Q0012', "
                            "'Customer', 'C001', '2024-04-02', 'Workshop', 'PO-7', '', 'Fit the pump')"));
        const long long id = scalar(QStringLiteral("SELECT ID FROM Quotes")).toLongLong();
        exec(QStringLiteral("INSERT INTO QuoteItems (CompanyCode, BranchCode, QuoteNo, Description, Comments, "
                            "Quantity, SellPrice, Invoiced, RemoteTableID) VALUES "
                            "('00', '000', 'Q0012', 'A1', 'Pump', 2, 75.25, 0, ?), "
                            "('00', '000', 'Q0012', 'Labour', 'Hours', 1, 100, 1, ?), "
                            "('00', '000', 'Q0012', 'Parts', 'Seals', 3, 10, 0, ?)"),
             {id, id, id});
    }
    void TearDown() override
    {
        tavtest::deleteLoadedForms();
        db.reset();
        OpenDatabases::closeAll();
        MainWorkspace().closeAll();
        programState().reset();
        OrdersTest::TearDown();
    }
    QString dumpQuotes()
    {
        QString out;
        for (const char *table : {"Quotes", "QuoteItems"}) {
            Statement s(*db, QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QString::fromLatin1(table)));
            while (s.step())
                for (int c = 0; c < s.columnCount(); ++c) out += s.value(c).toText() + QLatin1Char('|');
        }
        return out;
    }
    Quotes *loadQuote()
    {
        if (!Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012"))) return nullptr;
        return FormRegistry::global().find<Quotes>(QStringLiteral("Quotes"));
    }
    static Invoice *invoice() { return documentForm(DocumentKind::CustomerInvoice); }
    // Loads the quotation and converts it where no question is asked; the
    // invoice it fills (nullptr when none opened).
    Invoice *convertWithoutQuestions()
    {
        Quotes *q = loadQuote();
        if (!q) return nullptr;
        ScriptedMsg msg(gtestMsgFailure());
        q->ConvertQuoteToInvoice();
        EXPECT_TRUE(msg.done());
        return invoice();
    }
    // Converts the quotation answering Yes to summarising; the invoice's
    // lines that carry a code (none when no invoice opened).
    std::vector<DocumentLine> summarisedLines(Quotes *q)
    {
        {
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect(QStringLiteral("Summarise Or Detailed"), vbYes);
            q->ConvertQuoteToInvoice();
            EXPECT_TRUE(msg.done());
        }
        std::vector<DocumentLine> lines;
        if (invoice())
            for (const DocumentLine &l : invoice()->model().lines)
                if (!l.code.trimmed().isEmpty()) lines.push_back(l);
        return lines;
    }
};

TEST_F(QuoteInvoiceTest, ItemisedLinesPassHiddenItemsOverAndWriteNothing)
{
    Quotes *q = loadQuote();
    ASSERT_TRUE(q);
    const QString before = dumpQuotes();
    {
        ScriptedMsg msg(gtestMsgFailure());
        q->findChild<QPushButton *>(QStringLiteral("btnConvertToOrder"))->click();
        EXPECT_TRUE(msg.done());
    }
    Invoice *inv = invoice();
    ASSERT_TRUE(inv);
    const DocumentModel &m = inv->model();
    EXPECT_EQ(m.header.accountCode, QStringLiteral("C001"));
    EXPECT_EQ(m.header.deliveryNote, QStringLiteral("Q0012"));
    EXPECT_EQ(m.header.description, QStringLiteral("Quotation : Q0012"));
    EXPECT_EQ(m.header.customerOrderNo, QStringLiteral("PO-7"));
    std::vector<DocumentLine> lines;
    for (const DocumentLine &l : m.lines)
        if (!l.code.trimmed().isEmpty()) lines.push_back(l);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].code, QStringLiteral("A1"));
    EXPECT_EQ(lines[0].description, QStringLiteral("Pump"));
    EXPECT_DOUBLE_EQ(lines[0].supplied, 2);
    EXPECT_EQ(lines[0].net, Currency::fromDouble(150.5));
    EXPECT_EQ(lines[0].total, Currency::fromDouble(173.08)); // 173.075 to the cent
    EXPECT_DOUBLE_EQ(lines[0].vatPerc, 15);
    EXPECT_EQ(lines[1].code, QStringLiteral("Parts"));
    for (const DocumentLine &l : lines) {
        EXPECT_EQ(l.account, QStringLiteral("4000"));
        EXPECT_TRUE(l.nonStock);
        EXPECT_EQ(l.stockBranch, QStringLiteral("000"));
        EXPECT_EQ(l.unit, QStringLiteral("Each"));
    }
    EXPECT_EQ(m.totals.goods, Currency::fromDouble(180.5));
    // The quotation is neither saved nor marked invoiced.
    EXPECT_EQ(dumpQuotes(), before);
}

// An item picked for the quotation at another branch is invoiced as a line
// of that branch (where its sales are posted); the others are of the
// quotation's branch.
TEST_F(QuoteInvoiceTest, AnItemPickedAtAnotherBranchKeepsItsBranchOnTheInvoice)
{
    exec(QStringLiteral("UPDATE QuoteItems SET BranchCode = '001' WHERE Description = 'Parts'"));
    Invoice *inv = convertWithoutQuestions();
    ASSERT_TRUE(inv);
    std::vector<std::pair<QString, QString>> lines;
    for (const DocumentLine &l : inv->model().lines)
        if (!l.code.trimmed().isEmpty()) lines.emplace_back(l.code, l.stockBranch);
    const std::vector<std::pair<QString, QString>> expected{{QStringLiteral("A1"), QStringLiteral("000")},
                                                            {QStringLiteral("Parts"), QStringLiteral("001")}};
    EXPECT_EQ(lines, expected);
}

// The questions before the invoice is touched, and what each answer gives.
// Yes to the default sales account while none is set up is told so (a plain
// box under the program's title) and stops there: no line names no account.
TEST_F(QuoteInvoiceTest, SalesAccountAndLayoutFollowTheAnswers)
{
    const QString noDefault = QStringLiteral("No default sales code specified in the system settings.");
    struct Case {
        const char *costCentre;
        const char *defaultAccount; // nullptr: none set up
        bool userChooses;
        std::vector<std::pair<const char *, int>> answers;
        bool opened;
        const char *account;
        int lines;         // lines carrying a code
        double firstPrice; // the first line's price
    };
    const Case cases[] = {
            {"", "1000", false, {{"Use Default Sales Account", vbYes}}, true, "1000", 2, 75.25},
            {"", "1000", false, {{"Use Default Sales Account", vbNo}}, false, "", 0, 0},
            {"", nullptr, false, {{"Use Default Sales Account", vbYes}, {"", vbOK}}, false, "", 0, 0},
            {"Blank", "1000", false, {{"Use Default Sales Account Code", vbYes}}, true, "1000", 2, 75.25},
            {"Blank", "   ", false, {{"Use Default Sales Account Code", vbYes}, {"", vbOK}}, false, "", 0, 0},
            {"Nowhere", "1000", false, {{"Use Default Sales Account Code", vbNo}}, false, "", 0, 0},
            // The summary line is every item's total, the hidden one included.
            {"Workshop", "1000", true, {{"Summarise Or Detailed", vbYes}}, true, "4000", 1, 280.5},
            {"Workshop", "1000", true, {{"Summarise Or Detailed", vbNo}}, true, "4000", 2, 75.25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                             .arg(QString::fromLatin1(c.costCentre),
                                  QString::fromLatin1(c.defaultAccount ? c.defaultAccount : "null"))
                             .arg(c.userChooses)
                             .toStdString());
        exec(QStringLiteral("UPDATE Quotes SET JobCostCentre = ?"), {QString::fromLatin1(c.costCentre)});
        exec(QStringLiteral("UPDATE [Company Setup] SET UserChoosesInvoiceFormat = ?, DefaultSalesAccount = ?"),
             {c.userChooses, c.defaultAccount ? Variant(QString::fromLatin1(c.defaultAccount)) : Variant::null()});
        Quotes *q = loadQuote();
        ASSERT_TRUE(q);
        auto *items = q->findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(items);
        items->setCurrentCell(0, 0);
        {
            ScriptedMsg msg(gtestMsgFailure());
            for (const auto &[title, answer] : c.answers) {
                ExpectedBox box{QString::fromLatin1(title), answer};
                if (box.title.isEmpty()) box = {QString(), vbOK, noDefault, MsgIcon::None, MsgButtons::OK};
                msg.expect(box);
            }
            q->ConvertQuoteToInvoice();
            EXPECT_TRUE(msg.done());
        }
        // The item grid's current cell moves to row 1, column 1 only once the
        // invoice is being filled: a No to the question leaves the quotation
        // as it was.
        EXPECT_EQ(items->currentRow(), c.opened ? 1 : 0);
        EXPECT_EQ(items->currentColumn(), c.opened ? 1 : 0);
        Invoice *inv = invoice();
        ASSERT_EQ(inv != nullptr, c.opened);
        if (inv) {
            std::vector<DocumentLine> lines;
            for (const DocumentLine &l : inv->model().lines)
                if (!l.code.trimmed().isEmpty()) lines.push_back(l);
            ASSERT_EQ(int(lines.size()), c.lines);
            EXPECT_EQ(lines[0].account, QString::fromLatin1(c.account));
            EXPECT_EQ(lines[0].price, Currency::fromDouble(c.firstPrice));
            if (c.lines == 1) {
                EXPECT_EQ(lines[0].code, QStringLiteral("Q0012"));
                EXPECT_EQ(lines[0].description, QStringLiteral("Fit the pump"));
                EXPECT_EQ(lines[0].stockBranch, QStringLiteral("000"));
            }
        }
        tavtest::deleteLoadedForms();
    }
}

// Neither asking for the layout nor itemising job costing invoices: the
// quotation goes onto one summary line without a question, at the total of
// every item (the hidden one included).
TEST_F(QuoteInvoiceTest, WithoutTheItemisedSettingTheQuotationIsSummarisedUnasked)
{
    exec(QStringLiteral("UPDATE [Company Setup] SET UserChoosesInvoiceFormat = 0, JobCostingInvoiceItemised = 0"));
    Invoice *inv = convertWithoutQuestions();
    ASSERT_TRUE(inv);
    std::vector<DocumentLine> lines;
    for (const DocumentLine &l : inv->model().lines)
        if (!l.code.trimmed().isEmpty()) lines.push_back(l);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].code, QStringLiteral("Q0012"));
    EXPECT_EQ(lines[0].description, QStringLiteral("Fit the pump"));
    EXPECT_DOUBLE_EQ(lines[0].supplied, 1);
    EXPECT_EQ(lines[0].price, Currency::fromDouble(280.5));
    EXPECT_EQ(lines[0].account, QStringLiteral("4000"));
    EXPECT_EQ(inv->model().totals.goods, Currency::fromDouble(280.5));
}

TEST_F(QuoteInvoiceTest, AQuotationWithoutItemsIsSummarisedAtItsHeadersTotal)
{
    // The window shows the header's total sell when no item stands under it;
    // the summary line charges that, not nothing.
    exec(QStringLiteral("DELETE FROM QuoteItems"));
    exec(QStringLiteral("UPDATE Quotes SET SellPrice = 500"));
    exec(QStringLiteral("UPDATE [Company Setup] SET UserChoosesInvoiceFormat = 1"));
    Quotes *q = loadQuote();
    ASSERT_TRUE(q);
    EXPECT_EQ(q->findChild<QLineEdit *>(QStringLiteral("Sell"))->text(), QStringLiteral("500.00"));
    const std::vector<DocumentLine> lines = summarisedLines(q);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].code, QStringLiteral("Q0012"));
    EXPECT_EQ(lines[0].price, Currency::fromDouble(500));
    EXPECT_EQ(lines[0].supplied, 1);
}

// The summary line stands on the branch of the quotation's item under the
// item grid's row 1 (its second item, in the quotation's order), whether
// marked "Hide" or not: the marks do not touch the summary. A quotation of
// one item takes that item's branch, one without a branch the quotation's.
TEST_F(QuoteInvoiceTest, TheSummaryLineTakesTheBranchOfTheItemUnderRowOne)
{
    exec(QStringLiteral("UPDATE [Company Setup] SET UserChoosesInvoiceFormat = 1"));
    struct Case {
        const char *name;
        const char *a1, *labour, *parts; // the items' branches (Labour is the hidden one)
        bool onlyFirst;                  // the quotation keeps its first item alone
        const char *branch;
    };
    const Case cases[] = {
            {"second item hidden, of another branch", "000", "001", "000", false, "001"},
            {"first item of another branch", "002", "000", "000", false, "000"},
            {"third item of another branch", "000", "000", "002", false, "000"},
            {"one item of another branch", "002", "000", "000", true, "002"},
            {"one item without a branch", " ", "000", "000", true, "000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tavtest::deleteLoadedForms();
        const char *branches[][2] = {{"A1", c.a1}, {"Labour", c.labour}, {"Parts", c.parts}};
        for (const auto &[item, branch] : branches)
            exec(QStringLiteral("UPDATE QuoteItems SET BranchCode = ? WHERE Description = ?"),
                 {QString::fromLatin1(branch), QString::fromLatin1(item)});
        // Only the first item stays under the quotation, or all three.
        exec(QStringLiteral("UPDATE QuoteItems SET RemoteTableID = CASE WHEN ? AND Description <> 'A1' THEN -1 "
                            "ELSE (SELECT ID FROM Quotes) END"),
             {c.onlyFirst});
        Quotes *q = loadQuote();
        ASSERT_TRUE(q);
        const std::vector<DocumentLine> lines = summarisedLines(q);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].stockBranch, QString::fromLatin1(c.branch));
    }
}

// Itemised with every item marked "Hide": the invoice opens for the
// quotation's customer with no line and nothing to charge, without a refusal
// (a job card without items is refused; a quotation is not).
TEST_F(QuoteInvoiceTest, EveryItemHiddenGivesAnItemisedInvoiceWithoutLines)
{
    exec(QStringLiteral("UPDATE QuoteItems SET Invoiced = 1"));
    Invoice *inv = convertWithoutQuestions();
    ASSERT_TRUE(inv);
    const DocumentModel &m = inv->model();
    EXPECT_EQ(m.header.accountCode, QStringLiteral("C001"));
    EXPECT_EQ(m.header.deliveryNote, QStringLiteral("Q0012"));
    for (const DocumentLine &l : m.lines) EXPECT_TRUE(l.code.trimmed().isEmpty()) << l.code.toStdString();
    EXPECT_EQ(m.totals.goods, Currency());
}

// The summary line charges the total the window shows: each item's quantity
// times its price to the ten-thousandth, added exactly. Added up in binary
// floating point instead, 5.00475 + 0.00015 came to 5.0049 and the invoice
// charged 5.00 for a quotation showing 5.005.
TEST_F(QuoteInvoiceTest, TheSummaryLineChargesTheTotalTheWindowShowsToTheCent)
{
    exec(QStringLiteral("UPDATE QuoteItems SET Quantity = 0.5, SellPrice = 10.0095 WHERE Description = 'A1'"));
    exec(QStringLiteral("UPDATE QuoteItems SET Quantity = 0.5, SellPrice = 0.0003 WHERE Description = 'Labour'"));
    exec(QStringLiteral("DELETE FROM QuoteItems WHERE Description = 'Parts'"));
    exec(QStringLiteral("UPDATE [Company Setup] SET UserChoosesInvoiceFormat = 1"));
    Quotes *q = loadQuote();
    ASSERT_TRUE(q);
    EXPECT_EQ(q->findChild<QLineEdit *>(QStringLiteral("Sell"))->text(), QStringLiteral("5.005"));
    const std::vector<DocumentLine> lines = summarisedLines(q);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].price, Currency::fromRaw(50050));
    EXPECT_EQ(lines[0].net, Currency::fromRaw(50100));
}

TEST_F(QuoteInvoiceTest, CustomerMissingStopsWithTheInvoiceEmpty)
{
    exec(QStringLiteral("UPDATE Quotes SET CustCode = 'C9'")); // C9 is only in branch 001
    Quotes *q = loadQuote();
    ASSERT_TRUE(q);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Customer Does Not Exist"), vbOK);
        q->ConvertQuoteToInvoice();
        EXPECT_TRUE(msg.done());
    }
    ASSERT_TRUE(invoice());
    EXPECT_TRUE(invoice()->model().header.accountCode.trimmed().isEmpty());
}

TEST_F(QuoteInvoiceTest, AGroupMemberIsInvoicedThroughItsHeadAccountAndTheRepIsTheClerk)
{
    exec(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, VatRate) "
                        "VALUES ('00', '000', 'HEAD', 'Head Office', 0)"));
    exec(QStringLiteral("UPDATE Debtors SET InvoiceGroup = 1, GroupOfCompanies = 'HEAD' WHERE Code = 'C001'"));
    exec(QStringLiteral("UPDATE [Company Setup] SET InvoiceRepNotSpecific = 1"));
    ASSERT_TRUE(convertWithoutQuestions());
    const DocumentModel &m = invoice()->model();
    EXPECT_EQ(m.header.accountCode, QStringLiteral("HEAD"));
    EXPECT_EQ(m.header.rep, QStringLiteral("CLERK"));
    // The lines take the invoiced (head) account's rate.
    ASSERT_FALSE(m.lines.empty());
    EXPECT_DOUBLE_EQ(m.lines.front().vatPerc, 0);
}

// A member of a group whose head account is not in the quotation's branch
// (none named, or one kept in another branch only): the clerk is asked
// whether to invoice the member itself; No leaves the invoice without a
// customer or lines.
TEST_F(QuoteInvoiceTest, AGroupMemberWithoutItsHeadInTheBranchIsInvoicedOnlyWhenTheClerkSaysSo)
{
    exec(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) "
                        "VALUES ('00', '001', 'HEAD', 'Head Office North')"));
    const struct {
        const char *group;
        int answer;
        const char *invoiced;
    } cases[] = {
            {"", vbYes, "C001"},
            {"HEAD", vbYes, "C001"},
            {"HEAD", vbNo, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.group) + (c.answer == vbYes ? " yes" : " no"));
        exec(QStringLiteral("UPDATE Debtors SET InvoiceGroup = 1, GroupOfCompanies = ? WHERE Code = 'C001'"),
             {QString::fromLatin1(c.group)});
        Quotes *q = loadQuote();
        ASSERT_TRUE(q);
        {
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect({QStringLiteral("Invoice Selected Customer"), c.answer,
                        QStringLiteral("The customer selected for this Quotation has been specified as a member of a "
                                       "Group Of Companies, however a group has not been specified!\n\nWould you "
                                       "like to invoice the selected customer?"),
                        MsgIcon::Question, MsgButtons::YesNo});
            q->ConvertQuoteToInvoice();
            EXPECT_TRUE(msg.done());
        }
        ASSERT_TRUE(invoice());
        const DocumentModel &m = invoice()->model();
        EXPECT_EQ(m.header.accountCode.trimmed(), QString::fromLatin1(c.invoiced));
        int coded = 0;
        for (const DocumentLine &l : m.lines) coded += l.code.trimmed().isEmpty() ? 0 : 1;
        EXPECT_EQ(coded, c.answer == vbYes ? 2 : 0);
        tavtest::deleteLoadedForms();
    }
}

// Order numbers the quotation leaves blank reach the invoice as a single
// blank, as every text the conversion writes does; the numbers it holds
// arrive trimmed.
TEST_F(QuoteInvoiceTest, BlankOrderNumbersReachTheInvoiceAsASingleBlank)
{
    const struct {
        const char *customerOrderNo;
        const char *internalOrderNo;
        const char *invoiceCustomerOrderNo;
        const char *invoiceInternalOrderNo;
    } cases[] = {
            {"", "", " ", " "},
            {"   ", "  ", " ", " "},
            {" PO-7 ", "I-9", "PO-7", "I-9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("[") + c.customerOrderNo + "] [" + c.internalOrderNo + "]");
        exec(QStringLiteral("UPDATE Quotes SET CustomerOrderNo = ?, InternalOrderNo = ?"),
             {QString::fromLatin1(c.customerOrderNo), QString::fromLatin1(c.internalOrderNo)});
        ASSERT_TRUE(convertWithoutQuestions());
        EXPECT_EQ(invoice()->model().header.customerOrderNo, QString::fromLatin1(c.invoiceCustomerOrderNo));
        EXPECT_EQ(invoice()->model().header.internalOrderNo, QString::fromLatin1(c.invoiceInternalOrderNo));
        EXPECT_EQ(invoice()->findChild<QLineEdit *>(QStringLiteral("CustomerOrderNo"))->text(),
                  QString::fromLatin1(c.invoiceCustomerOrderNo));
        tavtest::deleteLoadedForms();
    }
}

TEST_F(QuoteInvoiceTest, AnOpenInvoiceTheClerkKeepsIsLeftUntouched)
{
    Quotes *q = loadQuote();
    ASSERT_TRUE(q);
    {
        ScriptedMsg msg(gtestMsgFailure());
        q->ConvertQuoteToInvoice();
        EXPECT_TRUE(msg.done());
    }
    ASSERT_TRUE(invoice());
    DocumentHeader h = invoice()->model().header;
    h.description = QStringLiteral("Kept");
    invoice()->applyHeader(h);
    const std::size_t lines = invoice()->model().lines.size();
    exec(QStringLiteral("UPDATE Quotes SET CustomerOrderNo = 'PO-8'"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Invoice Already Exists"), vbNo);
        q->ConvertQuoteToInvoice();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(invoice()->model().header.description, QStringLiteral("Kept"));
    EXPECT_EQ(invoice()->model().header.customerOrderNo, QStringLiteral("PO-7"));
    EXPECT_EQ(invoice()->model().lines.size(), lines);
}

} // namespace
