#include "tav_test.h"

#include "shell/core/master_lookups.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/recordset.h"
#include "schema/schema_builder.h"

namespace {

class MasterLookupsTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        const QString path = tempPath(QStringLiteral("Tav.db"));
        createCompanyDatabase(path);
        db = Database::open(path);
        exec("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, StrictBranchControl) VALUES "
             "('00', '000', 'Main Branch', 1), ('00', '007', 'Seven', 0), ('01', '000', 'Other', 0)");
        exec("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'C1', 'Main C1'), "
             "('00', '007', 'C1', 'Seven C1'), ('00', '007', 'O''NEIL', 'Apostrophe'), ('01', '007', 'C2', 'Other'), "
             "('00', '000', 'BLANK', NULL)");
    }
    void exec(const char *sql) { db->execute(QString::fromUtf8(sql)); }
    std::shared_ptr<Database> db;
};

TEST_F(MasterLookupsTest, FindMasterRecordPadsTheBranchAndComparesEachColumn)
{
    Recordset rs(*db, "SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, Code");
    rs.moveFirst();
    QString branch = "7";
    EXPECT_TRUE(FindMasterRecord(rs, "00", "Code", "C1", branch));
    EXPECT_EQ(branch, "007");
    EXPECT_EQ(rs.value("LedgName").toText(), "Seven C1");

    QString apostrophe = "007";
    EXPECT_TRUE(FindMasterRecord(rs, "00", "Code", "O'NEIL", apostrophe));
    EXPECT_EQ(rs.value("LedgName").toText(), "Apostrophe");

    // Another company's row is not found; the recordset stays where it was.
    QString seven = "7";
    EXPECT_FALSE(FindMasterRecord(rs, "00", "Code", "C2", seven));
    EXPECT_EQ(rs.value("LedgName").toText(), "Apostrophe");

    QString blank = "  ";
    EXPECT_TRUE(FindMasterRecord(rs, "00", "Code", "C1", blank));
    EXPECT_EQ(blank, "000");
    EXPECT_EQ(rs.value("LedgName").toText(), "Main C1");
    // A field the recordset lacks is no error, only not found.
    EXPECT_FALSE(FindMasterRecord(rs, "00", "NoSuchField", "C1", blank));
    EXPECT_FALSE(isClothingRecordset(rs));
}

TEST_F(MasterLookupsTest, FindMasterRecordOnAnEmptyRecordset)
{
    Recordset rs(*db, "SELECT * FROM Creditors ORDER BY CompanyCode, BranchCode, Code");
    QString branch = "1";
    EXPECT_FALSE(FindMasterRecord(rs, "00", "Code", "X", branch));
    EXPECT_EQ(branch, "001");
}

TEST_F(MasterLookupsTest, DebtorNameFollowsTheCompanysStrictBranchControl)
{
    QString branch = "7";
    // Company 00 has strict branch control: the given branch counts.
    EXPECT_EQ(GetDebtorName(*db, "00", "C1", branch), "Seven C1");
    EXPECT_EQ(branch, "007");
    QString b2 = "000";
    EXPECT_EQ(GetDebtorName(*db, "00", "BLANK", b2), " ");
    QString b3 = "000";
    EXPECT_EQ(GetDebtorName(*db, "00", "NONE", b3), "NONE NOT FOUND");
    // Company 01 has none: the main branch is used and handed back.
    QString b4 = "007";
    EXPECT_EQ(GetDebtorName(*db, "01", "C2", b4), "C2 NOT FOUND");
    EXPECT_EQ(b4, "000");
    exec("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('01', '000', 'S1', 'Supplier')");
    QString b5 = "005";
    EXPECT_EQ(GetCreditorName(*db, "01", "S1", b5), "Supplier");
}

// A company whose branches start at 001 (no branch 000): its first branch's
// row holds the option, and with the option off every name is looked up at
// that first branch and handed back; on, the given branch counts.
TEST_F(MasterLookupsTest, ACompanyWithoutBranch000LooksUpAtItsFirstBranch)
{
    exec("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, StrictBranchControl) VALUES "
         "('02', '001', 'North', 0), ('02', '002', 'South', 0)");
    exec("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('02', '001', 'C3', 'North C3'), "
         "('02', '002', 'C3', 'South C3')");
    exec("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('02', '001', 'S3', 'North S3')");
    QString branch = "002";
    EXPECT_EQ(GetDebtorName(*db, "02", "C3", branch), "North C3");
    EXPECT_EQ(branch, "001");
    QString blank;
    EXPECT_EQ(GetCreditorName(*db, "02", "S3", blank), "North S3");
    EXPECT_EQ(blank, "001");
    exec("UPDATE [Company Setup] SET StrictBranchControl = 1 WHERE CompanyCode = '02' AND BranchCode = '001'");
    QString south = "2";
    EXPECT_EQ(GetDebtorName(*db, "02", "C3", south), "South C3");
    EXPECT_EQ(south, "002");
}

TEST_F(MasterLookupsTest, BranchNamePads)
{
    EXPECT_EQ(LookupBranchName(*db, "00", "7"), "Seven");
    EXPECT_EQ(LookupBranchName(*db, "00", "9"), "009 NOT FOUND");
    EXPECT_EQ(LookupBranchName(*db, "01", "7"), "007 NOT FOUND");
}

TEST_F(MasterLookupsTest, HasNoTransactionsByKindCompanyBranchAndCode)
{
    exec("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code) VALUES ('01', '000', 'C1')");
    exec("INSERT INTO CrsTrans (CompanyCode, BranchCode, Code) VALUES ('00', '000', 'S1')");
    exec("INSERT INTO LedTrans (CompanyCode, BranchCode, Code) VALUES ('00', '001', '1000')");
    exec("INSERT INTO Receipts (CompanyCode, BranchCode, StockCode) VALUES ('00', '000', 'R1')");
    exec("INSERT INTO Issues (CompanyCode, BranchCode, StockCode) VALUES ('00', '000', 'I1')");
    struct Case {
        const char *company, *kind, *branch, *code;
        bool none;
    };
    const Case cases[] = {
            {"00", "Debtors", "000", "C1", true},        {"01", "Debtors", "0", "C1", false},
            {"00", "Creditors", "000", "S1", false},     {"00", "Creditors", "001", "S1", true},
            {"00", "GeneralLedger", "1", "1000", false}, {"00", "GeneralLedger", "000", "1000", true},
            {"00", "StockMast", "000", "R1", false},     {"00", "StockMast", "000", "I1", false},
            {"00", "StockMast", "000", "X1", true},      {"01", "StockMast", "000", "R1", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HasNoTransactions(*db, c.company, c.kind, c.branch, c.code), c.none)
                << c.company << " " << c.kind << " " << c.code;
    EXPECT_THROW(HasNoTransactions(*db, "00", "Stock", "000", "R1"), TavError);
}

TEST_F(MasterLookupsTest, LedgerCodesAndCostLedgerReferences)
{
    exec("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, CostLedgerCode) VALUES ('00', '000', '1000', "
         "'CL1'), ('00', '000', '2000', NULL)");
    EXPECT_EQ(ValidateLedgerCode(*db, "00", "", "1000").costLedgerCode, "CL1");
    const LedgerCodeCheck none = ValidateLedgerCode(*db, "00", "000", "2000");
    EXPECT_TRUE(none.found);
    EXPECT_EQ(none.costLedgerCode, " ");
    EXPECT_FALSE(ValidateLedgerCode(*db, "01", "000", "1000").found);

    exec("INSERT INTO CostLedgerCategories (CostLedgerCode, CategoryCode) VALUES ('CL1', 'LAB')");
    exec("INSERT INTO CostLedgerContracts (Contract) VALUES (' '), ('K''9')");
    EXPECT_TRUE(CostLedgerCategoryExists(*db, "CL1", "LAB"));
    EXPECT_FALSE(CostLedgerCategoryExists(*db, "CL1", "MAT"));
    EXPECT_TRUE(CostLedgerContractExists(*db, "K'9"));
    EXPECT_TRUE(CostLedgerContractExists(*db, "")); // an empty contract looks for " "
}

TEST_F(MasterLookupsTest, CurrencyAndSerialLists)
{
    EXPECT_TRUE(foreignCurrencies(*db).isEmpty());
    exec("INSERT INTO ForeignExchange (ForeignCurrency) VALUES ('USD'), ('EUR')");
    EXPECT_EQ(foreignCurrencies(*db), QStringList({"EUR", "USD"}));
    exec("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo) VALUES ('00', '000', 'S', 'B2'), "
         "('00', '000', 'S', 'A1'), ('01', '000', 'S', 'A0'), ('00', '000', 'T', 'A1')");
    // A serial number held by two units (two stock items) is listed twice.
    EXPECT_EQ(serialNumberList(*db, "00"), QStringList({"A1", "A1", "B2"}));
    EXPECT_EQ(serialNumberList(*db, "01"), QStringList({"A0"}));
}

} // namespace
