// The purchase journal of an indent: its lines, rounding that always
// balances, the accounts of the supplier's branch, its refusals, and the cash
// book's posting marking exactly the indent's lines.

#include "stock/movement_fixture.h"

#include "purchasing/core/PurchaseJournal.h"

#include "cashbook/core/CashBookPosting.h"

namespace {

class PurchaseJournalTest : public StockMovementTest {
protected:
    void SetUp() override
    {
        StockMovementTest::SetUp();
        db->execute("UPDATE [Company Setup] SET DefaultVatInPut = '2200', DefaultCrsControl = '2100' WHERE "
                    "CompanyCode = '00' AND BranchCode = '000'");
        db->execute("UPDATE [Company Setup] SET DefaultVatInPut = '2201', DefaultCrsControl = '2101' WHERE "
                    "CompanyCode = '00' AND BranchCode = '001'");
        for (const char *row : {"'000', '5000', 'Purchases'", "'000', '5100', 'Imports'", "'000', '2200', 'VAT'",
                                "'000', '2100', 'Creditors'", "'001', '5000', 'Purchases 1'",
                                "'001', '2201', 'VAT 1'", "'001', '2101', 'Creditors 1'"})
            db->execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES "
                                       "('00', %1)")
                                .arg(QLatin1String(row)));
        db->execute("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName, VatRate) VALUES "
                    "('00', '000', 'S1', 'Supplier One', 15), ('00', '000', 'S2', 'Supplier Two', 0), "
                    "('00', '001', 'S1', 'Supplier One (1)', 15)");
        addItem("00", "000", "A1", {{"PurchaseCode", QStringLiteral("5000")}, {"VAT", 15.0}});
        addItem("00", "000", "B1", {{"PurchaseCode", QStringLiteral("5000")}, {"VAT", 15.0}});
        addItem("00", "000", "C1", {{"PurchaseCode", QStringLiteral("5100")}, {"VAT", 0.0}});
        addItem("00", "000", "D1", {{"PurchaseCode", QStringLiteral("5000")}, {"VAT", 14.0}});
        snapshot();
    }
    std::int64_t addLine(const char *code, const char *supplier, double landed, const char *supplierBranch = "000",
                         const char *orderNo = "0042", bool updated = false)
    {
        db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, IndentNo, Supplier, "
                    "SupplierBranchCode, LandedCost, SupplierUpdated, Received) VALUES ('00', '000', ?, ?, 'IND1', "
                    "?, ?, ?, ?, 1)",
                    {QString::fromLatin1(code), QString::fromLatin1(orderNo), QString::fromLatin1(supplier),
                     QString::fromLatin1(supplierBranch), landed, updated});
        return db->lastInsertRowId();
    }
    JournalRequest request(std::vector<std::int64_t> lines)
    {
        return {"00", "IND1", "2024-03-15", "INV-77", std::move(lines)};
    }
    static QStringList text(const PurchaseJournal &j)
    {
        QStringList out;
        for (const CashBookLine &l : j.lines)
            out << QStringList{l.ledgerCode, l.subAccount, l.accountName, l.reference, l.description, l.branch,
                               l.amount.toFixed(2), l.buckets[0].toFixed(2)}
                            .join(u'|');
        return out;
    }
};

// Acceptance: one purchase line, its VAT line, the supplier's credit with the
// same amount in the current bucket; a supplier at VAT rate 0 has no VAT line.
TEST_F(PurchaseJournalTest, LinesOfAVatRegisteredSupplierAndOfOneAtRateZero)
{
    const JournalBuild b = BuildAccountsScreen(*db, request({addLine("A1", "S1", 100), addLine("B1", "S1", 50)}));
    ASSERT_TRUE(b.ok()) << b.refusal->text.toStdString();
    EXPECT_EQ(text(b.journal), (QStringList{"5000||Purchases|INV-77|Indent IND1|000|150.00|0.00",
                                            "2200||VAT INPUT|INV-77|Indent IND1|000|22.50|0.00",
                                            "2100|S1|Supplier One|INV-77|Indent IND1|000|-172.50|-172.50"}));
    EXPECT_EQ(b.journal.caption, QStringLiteral("Purchase Order"));
    EXPECT_EQ(b.journal.tag, QStringLiteral("PurchaseOrders"));
    EXPECT_EQ(b.journal.entryDate, vb::Date(QDate(2024, 3, 15)));

    db->execute("DELETE FROM PurchaseOrders");
    const JournalBuild zero = BuildAccountsScreen(*db, request({addLine("A1", "S2", 100), addLine("B1", "S2", 50)}));
    ASSERT_TRUE(zero.ok());
    EXPECT_EQ(text(zero.journal), (QStringList{"5000||Purchases|INV-77|Indent IND1|000|150.00|0.00",
                                               "2100|S2|Supplier Two|INV-77|Indent IND1|000|-150.00|-150.00"}));
}

// Groups in the order their lines first name them; the credit lines after
// every purchase line; each supplier branch's own VAT and control accounts;
// amounts that would not balance rounded per line balance here.
TEST_F(PurchaseJournalTest, GroupsRoundingAndTheSupplierBranchsAccounts)
{
    const JournalBuild b = BuildAccountsScreen(
            *db, request({addLine("D1", "S1", 10.005), addLine("C1", "S1", 20), addLine("D1", "S1", 10.005),
                          addLine("A1", "S1", 30, "001"), addLine("C1", "S2", 0)}));
    ASSERT_TRUE(b.ok()) << b.refusal->text.toStdString();
    EXPECT_EQ(text(b.journal), (QStringList{"5000||Purchases|INV-77|Indent IND1|000|20.01|0.00",
                                            "2200||VAT INPUT|INV-77|Indent IND1|000|2.80|0.00",
                                            "5100||Imports|INV-77|Indent IND1|000|20.00|0.00",
                                            "5000||Purchases 1|INV-77|Indent IND1|001|30.00|0.00",
                                            "2201||VAT INPUT|INV-77|Indent IND1|001|4.50|0.00",
                                            "2100|S1|Supplier One|INV-77|Indent IND1|000|-42.81|-42.81",
                                            "2101|S1|Supplier One (1)|INV-77|Indent IND1|001|-34.50|-34.50"}));
    Currency sum;
    for (const CashBookLine &l : b.journal.lines) sum += l.amount;
    EXPECT_EQ(sum, Currency());
    EXPECT_EQ(b.journal.branch, QStringLiteral("001"));
    EXPECT_EQ(b.journal.orderLines.size(), 5u);
}

// The supplier's credit, and its current bucket, is the sum of the rounded
// purchase and VAT lines, never the rounded sum of the unrounded amounts, so
// the journal sums to nothing.
TEST_F(PurchaseJournalTest, TheCreditIsTheRoundedNetPlusTheRoundedVat)
{
    const struct {
        const char *name;
        std::vector<std::pair<const char *, double>> lines; // item, landed cost (supplier S1)
        QStringList journal;
    } cases[] = {
            {"10.0045 at 14 %: 10.00 + 1.40, where 11.405 would round to 11.41",
             {{"D1", 10.0045}},
             {"5000||Purchases|INV-77|Indent IND1|000|10.00|0.00", "2200||VAT INPUT|INV-77|Indent IND1|000|1.40|0.00",
              "2100|S1|Supplier One|INV-77|Indent IND1|000|-11.40|-11.40"}},
            {"two accounts, each rounded down",
             {{"D1", 10.0045}, {"C1", 5.0045}},
             {"5000||Purchases|INV-77|Indent IND1|000|10.00|0.00", "2200||VAT INPUT|INV-77|Indent IND1|000|1.40|0.00",
              "5100||Imports|INV-77|Indent IND1|000|5.00|0.00",
              "2100|S1|Supplier One|INV-77|Indent IND1|000|-16.40|-16.40"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db->execute("DELETE FROM PurchaseOrders");
        std::vector<std::int64_t> ids;
        for (const auto &[item, landed] : c.lines) ids.push_back(addLine(item, "S1", landed));
        const JournalBuild b = BuildAccountsScreen(*db, request(ids));
        ASSERT_TRUE(b.ok()) << b.refusal->text.toStdString();
        EXPECT_EQ(text(b.journal), c.journal);
        Currency sum;
        for (const CashBookLine &l : b.journal.lines) sum += l.amount;
        EXPECT_EQ(sum.toFixed(2), QStringLiteral("0.00"));
    }
}

TEST_F(PurchaseJournalTest, Refusals)
{
    struct Case {
        const char *name;
        JournalRequest request;
        const char *title;
        const char *text;
    };
    const std::int64_t good = addLine("A1", "S1", 10);
    JournalRequest blankIndent = request({good});
    blankIndent.indentNo = "  ";
    JournalRequest badDate = request({good});
    badDate.receivedDate = "30/02/2024x";
    JournalRequest noReference = request({good});
    noReference.supplierReference = " ";
    // Loaded, then deleted by another clerk before Accounts was pressed.
    const std::int64_t gone = addLine("B1", "S1", 10);
    db->execute("DELETE FROM PurchaseOrders WHERE ID = ?", {Variant(static_cast<long long>(gone))});
    const Case cases[] = {
            {"indent", blankIndent, "No Indent Number Specified", "You must enter an Indent number"},
            {"date", badDate, "No Received Date Specified", "You must specify a received date!"},
            {"reference", noReference, "Invalid Supplier Reference", "You must enter a valid Supplier Reference!"},
            {"no lines", request({}), "No Order Lines", "There are no order lines to build the journal from."},
            {"lines gone", request({gone}), "No Order Lines", "There are no order lines to build the journal from."},
            {"item", request({good, addLine("ZZ", "S1", 1)}), "Tavora", "Cannot find Stock Item : 00-000-ZZ"},
            {"account", request({addLine("A1", "S1", 1, "002")}), "Invalid Purchase Account Code",
             "Cannot find Purchase Account : 5000"},
            {"supplier", request({addLine("A1", "S9", 1)}), "Invalid Creditor Account Code", "Cannot find Creditor : S9"},
    };
    for (const Case &c : cases) {
        const JournalBuild b = BuildAccountsScreen(*db, c.request);
        ASSERT_TRUE(b.refusal) << c.name;
        EXPECT_EQ(b.refusal->title.toStdString(), c.title) << c.name;
        EXPECT_TRUE(b.refusal->text.startsWith(QString::fromLatin1(c.text))) << c.name << " " << b.refusal->text.toStdString();
    }
}

// A line already flagged asks its question; the journal is still built.
TEST_F(PurchaseJournalTest, FlaggedLinesAskEach)
{
    const std::int64_t first = addLine("A1", "S1", 10, "000", "0042", true);
    const std::int64_t open = addLine("B1", "S1", 10);
    const std::int64_t last = addLine("C1", "S1", 10, "000", "0043", true);
    const JournalBuild b = BuildAccountsScreen(*db, request({first, open, last}));
    ASSERT_TRUE(b.ok());
    ASSERT_EQ(b.alreadyUpdated.size(), 2u);
    EXPECT_EQ(b.alreadyUpdated[0].title, QStringLiteral("Accounts Already Updated"));
    EXPECT_TRUE(b.alreadyUpdated[1].text.contains(QStringLiteral("S1   Order # 0043")));
    // The lines a Yes covers: those asked for, not the line that was open.
    EXPECT_EQ(b.alreadyUpdatedLines, (std::vector<std::int64_t>{first, last}));
}

// The received date must fall in a period open for stock: a closed one stops
// the build with the period's own message, before any line is looked at (no
// question for a flagged line) and with no journal; the ledger being open for
// that period changes nothing.
TEST_F(PurchaseJournalTest, AReceivedDateInAPeriodClosedForStockBuildsNoJournal)
{
    db->execute("UPDATE FinancialCalendar SET Stock = 0 WHERE CompanyCode = '00' AND Period = 3");
    const JournalBuild b = BuildAccountsScreen(*db, request({addLine("A1", "S1", 10, "000", "0042", true)}));
    ASSERT_TRUE(b.refusal);
    EXPECT_EQ(b.refusal->title, QStringLiteral("Period Closed To Further Postings"));
    EXPECT_TRUE(b.alreadyUpdated.empty());
    EXPECT_TRUE(b.journal.lines.empty());
    EXPECT_TRUE(b.journal.orderLines.empty());
    // The period open again, the same indent builds its journal.
    db->execute("UPDATE FinancialCalendar SET Stock = 1 WHERE CompanyCode = '00' AND Period = 3");
    const JournalBuild again = BuildAccountsScreen(*db, request({addLine("A1", "S1", 10)}));
    EXPECT_TRUE(again.ok());
    EXPECT_FALSE(again.journal.lines.empty());
}

// Posted by the cash book, the journal balances the books and marks the
// indent's lines only, not another line of the same order.
TEST_F(PurchaseJournalTest, PostingMarksExactlyTheIndentsLines)
{
    const std::int64_t a = addLine("A1", "S1", 100);
    const std::int64_t b = addLine("B1", "S1", 50);
    const std::int64_t other = addLine("C1", "S1", 70); // same order, not loaded
    const JournalBuild build = BuildAccountsScreen(*db, request({a, b}));
    ASSERT_TRUE(build.ok());
    CashBookEntry entry(CashBookMode::PurchaseOrder);
    for (const CashBookLine &l : build.journal.lines) entry.store(l);
    entry.addOrder({QString(), QString(), build.journal.orderLines});
    CashBookPostRequest post;
    post.company = "00";
    post.user = "clerk";
    post.period = 3;
    const CashBookPostResult r = postCashBookEntry(*db, entry, post);
    ASSERT_TRUE(r.posted) << (r.refusal ? r.refusal->text.toStdString() : std::string());
    EXPECT_EQ(rows("SELECT rowid, SupplierUpdated FROM PurchaseOrders ORDER BY rowid"),
              (Rows{std::to_string(a) + "|1", std::to_string(b) + "|1", std::to_string(other) + "|0"}));
    EXPECT_EQ(one("SELECT money_sum(Amount) FROM CrsTrans WHERE [Type] = 'PO'"), "-172.5");
    EXPECT_TRUE(booksHold(*db, *books));
}

} // namespace
