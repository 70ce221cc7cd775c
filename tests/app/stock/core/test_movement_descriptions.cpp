// The long descriptions of the stock movements.

#include "stock/stock_fixture.h"

#include "stock/core/MovementDescriptions.h"

namespace {

class MovementDescriptionsTest : public StockDbTest {
protected:
    void SetUp() override
    {
        StockDbTest::SetUp();
        db->execute("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname) VALUES "
                    "('00', '000', 'Main Branch'), ('00', '001', 'North'), ('01', '000', 'Other Main')");
        db->execute("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES "
                    "('00', '000', 'C1', '  Acme  '), ('00', '001', 'C1', 'Acme North'), ('00', '000', 'C2', '  '),"
                    "('01', '000', 'C9', 'Other Company')");
        db->execute("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES "
                    "('00', '000', 'S1', 'Supplies Ltd')");
        db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES "
                    "('00', '000', '105', 'C1'), ('00', '000', '106', 'C7')");
    }
    void issue(const QString &company, const QString &branch, const QString &kind, const Variant &destination,
               const QString &desc = QString())
    {
        db->execute("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, IssueType, Destination, [Desc]) "
                    "VALUES (?, ?, 'A1', ?, ?, ?)",
                    {company, branch, kind, destination, desc});
    }
    void receipt(const QString &company, const QString &branch, const QString &kind, const Variant &destination)
    {
        db->execute("INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, ReceiptType, Destination) "
                    "VALUES (?, ?, 'A1', ?, ?)",
                    {company, branch, kind, destination});
    }
};

TEST_F(MovementDescriptionsTest, EachKindGetsTheOtherPartysName)
{
    issue("00", "000", "IssueToDebtor", "C1");
    issue("00", "000", "IssueToDebtor", "C9");
    issue("00", "000", "IssueToDebtor", "C2");
    issue("00", "000", "IssueToCreditor", "S1");
    issue("00", "000", "IssueToJob", "105");
    issue("00", "000", "IssueToJob", "999");
    issue("00", "000", "IssueToJob", "106");
    issue("00", "000", "InterBranch", "1");
    issue("00", "000", "InterBranch", "007");
    issue("00", "000", "W/OFF", "W/OFF");
    issue("00", "000", "Other", "C1", "kept");
    issue("00", "001", "IssueToDebtor", "C1"); // no strict branch control: looked up at branch 000
    issue("01", "000", "IssueToDebtor", "C9", "untouched");
    receipt("00", "000", "ReceiptCreditor", "S1");
    receipt("00", "000", "ReceiptDebtor", "C1");
    receipt("00", "000", "ReceiptJob", "105");
    receipt("00", "001", "InterBranch", "000");
    receipt("00", "000", "W/OFF", "W/OFF");

    const DescriptionsResult r = FillMovementDescriptions(*db, "00");
    EXPECT_TRUE(r.completed);
    EXPECT_FALSE(r.failure);
    EXPECT_EQ(r.issuesChanged, 11);
    EXPECT_EQ(r.receiptsChanged, 5);
    EXPECT_EQ(rows("SELECT [Desc] FROM Issues ORDER BY ID"),
              Rows({"Acme", "C9 NOT FOUND", " ", "Supplies Ltd", "Acme", " NOT FOUND", "C7 NOT FOUND", "North",
                           "007 NOT FOUND", "Write Off", "kept", "Acme", "untouched"}));
    EXPECT_EQ(rows("SELECT [Desc] FROM Receipts ORDER BY ID"),
              Rows({"Supplies Ltd", "Acme", "Acme", "Main Branch", "Write Off"}));

    // A second run changes nothing.
    const DescriptionsResult again = FillMovementDescriptions(*db, "00");
    EXPECT_TRUE(again.completed);
    EXPECT_EQ(again.issuesChanged, 0);
    EXPECT_EQ(again.receiptsChanged, 0);
}

TEST_F(MovementDescriptionsTest, StrictBranchControlLooksUpAtTheRowsBranch)
{
    db->execute("UPDATE [Company Setup] SET StrictBranchControl = 1 WHERE CompanyCode = '00' AND BranchCode = '000'");
    issue("00", "001", "IssueToDebtor", "C1");
    issue("00", "000", "IssueToDebtor", "C1");
    issue("00", "001", "IssueToCreditor", "S1");
    EXPECT_TRUE(FillMovementDescriptions(*db, "00").completed);
    EXPECT_EQ(rows("SELECT [Desc] FROM Issues ORDER BY ID"), Rows({"Acme North", "Acme", "S1 NOT FOUND"}));
}

TEST_F(MovementDescriptionsTest, AFailingTableIsRolledBack)
{
    issue("00", "000", "IssueToDebtor", "C1");
    receipt("00", "000", "ReceiptDebtor", "C1");
    receipt("00", "000", "W/OFF", "W/OFF");
    db->execute("CREATE TRIGGER refuse BEFORE UPDATE OF [Desc] ON Receipts WHEN new.[Desc] = 'Write Off' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const DescriptionsResult r = FillMovementDescriptions(*db, "00");
    EXPECT_FALSE(r.completed);
    ASSERT_TRUE(r.failure);
    EXPECT_EQ(r.failure->title, "Update NOT COMPLETED");
    EXPECT_TRUE(r.failure->text.startsWith("Unable to complete update!\n\n"));
    // Issues were done; no receipt changed.
    EXPECT_EQ(one("SELECT [Desc] FROM Issues"), "Acme");
    EXPECT_EQ(rows("SELECT [Desc] FROM Receipts ORDER BY ID"), Rows({"<null>", "<null>"}));
    EXPECT_EQ(db->transactionDepth(), 0);
}

} // namespace
