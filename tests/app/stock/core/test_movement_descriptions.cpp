// The long descriptions of the stock movements.

#include "stock/stock_fixture.h"

#include "stock/core/MovementDescriptions.h"

#include "db/transaction.h"
#include "shell/core/master_lookups.h"

#include <random>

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
               const Variant &desc = Variant::null())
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
    EXPECT_EQ(r.issuesWritten, 11);
    EXPECT_EQ(r.receiptsWritten, 5);
    EXPECT_EQ(rows("SELECT [Desc] FROM Issues ORDER BY ID"),
              Rows({"Acme", "C9 NOT FOUND", " ", "Supplies Ltd", "Acme", " NOT FOUND", "C7 NOT FOUND", "North",
                    "007 NOT FOUND", "Write Off", "kept", "Acme", "untouched"}));
    EXPECT_EQ(rows("SELECT [Desc] FROM Receipts ORDER BY ID"),
              Rows({"Supplies Ltd", "Acme", "Acme", "Main Branch", "Write Off"}));

    // A second run changes nothing.
    const Rows issues = rows("SELECT ID, [Desc] FROM Issues ORDER BY ID");
    const Rows receipts = rows("SELECT ID, [Desc] FROM Receipts ORDER BY ID");
    EXPECT_TRUE(FillMovementDescriptions(*db, "00").completed);
    EXPECT_EQ(rows("SELECT ID, [Desc] FROM Issues ORDER BY ID"), issues);
    EXPECT_EQ(rows("SELECT ID, [Desc] FROM Receipts ORDER BY ID"), receipts);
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

// A company whose branches start at 001: without strict branch control its
// customers are looked up at its first branch (as the name services do), with
// it at each row's own branch, the option read from that first branch's row.
TEST_F(MovementDescriptionsTest, ACompanyWithoutBranch000LooksUpAtItsFirstBranch)
{
    db->execute("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, StrictBranchControl) VALUES "
                "('02', '001', 'North', 0), ('02', '002', 'South', 0)");
    db->execute("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES "
                "('02', '001', 'C3', 'North C3'), ('02', '002', 'C3', 'South C3')");
    issue("02", "002", "IssueToDebtor", "C3");
    EXPECT_TRUE(FillMovementDescriptions(*db, "02").completed);
    EXPECT_EQ(rows("SELECT [Desc] FROM Issues ORDER BY ID"), Rows({"North C3"}));
    db->execute("UPDATE [Company Setup] SET StrictBranchControl = 1 WHERE CompanyCode = '02' AND BranchCode = '001'");
    EXPECT_TRUE(FillMovementDescriptions(*db, "02").completed);
    EXPECT_EQ(rows("SELECT [Desc] FROM Issues ORDER BY ID"), Rows({"South C3"}));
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

TEST_F(MovementDescriptionsTest, TheSetBasedFillEqualsTheNameServicesRowByRow)
{
    for (bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict branch control" : "main branch look-ups");
        db->execute("DELETE FROM Issues");
        db->execute("DELETE FROM Receipts");
        db->execute("UPDATE [Company Setup] SET StrictBranchControl = ? WHERE CompanyCode = '00'", {strict});
        // 2,000 movements of every kind over known and unknown codes, branches, job cards and companies.
        std::mt19937 random(7);
        const char *issueKinds[] = {"IssueToDebtor", "IssueToCreditor", "IssueToJob", "InterBranch", "W/OFF", "Other"};
        const char *receiptKinds[] = {"ReceiptDebtor", "ReceiptCreditor", "ReceiptJob", "InterBranch", "W/OFF", ""};
        const char *destinations[] = {"C1", "C2", "c1", "C9", "S1", "105", "106", "999", "1", "000", "7", "", "C'1"};
        const char *branches[] = {"000", "001"};
        {
            Transaction t(*db);
            for (int i = 0; i < 1000; ++i) {
                const QString company = random() % 10 == 0 ? "01" : "00";
                const QString branch = branches[random() % 2];
                const QString dest = destinations[random() % std::size(destinations)];
                issue(company, branch, issueKinds[random() % std::size(issueKinds)], dest);
                receipt(company, branch, receiptKinds[random() % std::size(receiptKinds)], dest);
            }
            t.commit();
        }
        ASSERT_TRUE(FillMovementDescriptions(*db, "00").completed);

        // The name services, one row at a time.
        auto expected = [&](const QString &table, const QString &kindColumn) {
            Rows out;
            Statement st(*db, "SELECT CompanyCode, BranchCode, " + kindColumn + ", Destination, [Desc] FROM " + table +
                                      " ORDER BY ID");
            while (st.step()) {
                const QString company = st.readText(0), kind = st.readText(2), dest = st.readText(3);
                QString branch = st.readText(1);
                QString name = st.isNull(4) ? QString("<null>") : st.readText(4);
                if (company == "00") {
                    if (kind == "W/OFF")
                        name = "Write Off";
                    else if (kind == "IssueToDebtor" || kind == "ReceiptDebtor")
                        name = GetDebtorName(*db, company, dest, branch);
                    else if (kind == "IssueToCreditor" || kind == "ReceiptCreditor")
                        name = GetCreditorName(*db, company, dest, branch);
                    else if (kind == "IssueToJob" || kind == "ReceiptJob")
                        name = GetDebtorName(*db, company,
                                             db->scalar("SELECT CustCode FROM JobCards WHERE CompanyCode = ? AND "
                                                        "JobCardNo = ?",
                                                        {company, dest})
                                                     .toText(),
                                             branch);
                    else if (kind == "InterBranch")
                        name = LookupBranchName(*db, company, dest);
                }
                out.push_back(name.toStdString());
            }
            return out;
        };
        EXPECT_EQ(rows("SELECT COALESCE([Desc], '<null>') FROM Issues ORDER BY ID"), expected("Issues", "IssueType"));
        EXPECT_EQ(rows("SELECT COALESCE([Desc], '<null>') FROM Receipts ORDER BY ID"),
                  expected("Receipts", "ReceiptType"));
    }
}

} // namespace
