#include "tav_test.h"

#include "masters/core/MasterRecords.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/UserLogin.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "schema/schema_builder.h"

namespace {

class MasterRecordsTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        const QString path = tempPath(QStringLiteral("Tav.db"));
        createCompanyDatabase(path);
        db = Database::open(path);
        db->execute("INSERT INTO [Company Setup] (CompanyCode, BranchCode) VALUES ('00', '000'), ('00', '001'), "
                    "('00', '002'), ('01', '000')");
    }
    QString rows(const char *sql) { return db->scalar(QString::fromUtf8(sql)).toText(); }
    NewRecordRequest request(MasterRecordKind kind, const char *branch, const char *code)
    {
        NewRecordRequest r;
        r.kind = kind;
        r.companyCode = "00";
        r.branchCode = QString::fromUtf8(branch);
        r.code = QString::fromUtf8(code);
        r.name = "Name";
        return r;
    }
    std::shared_ptr<Database> db;
};

TEST_F(MasterRecordsTest, OneRecordInAnExistingBranchAndNoDuplicate)
{
    const NewRecordResult first = createMasterRecord(*db, request(MasterRecordKind::Customer, "1", "C'1"));
    EXPECT_TRUE(first.created);
    EXPECT_EQ(rows("SELECT group_concat(CompanyCode || '/' || BranchCode || '/' || Code || '/' || LedgName) FROM "
                   "Debtors"),
              "00/001/C'1/Name");

    const NewRecordResult again = createMasterRecord(*db, request(MasterRecordKind::Customer, "001", "C'1"));
    EXPECT_FALSE(again.created);
    ASSERT_TRUE(again.refusal.has_value());
    EXPECT_EQ(again.refusal->title, "Attempted Duplication Of Item");
    EXPECT_EQ(again.refusal->text,
              "This item already exists in this company / branch!\n\nTavora cannot allow duplicate items in the "
              "system.");
    // The same code in another branch is accepted.
    EXPECT_TRUE(createMasterRecord(*db, request(MasterRecordKind::Customer, "", "C'1")).created);

    const NewRecordResult noBranch = createMasterRecord(*db, request(MasterRecordKind::Customer, "9", "C2"));
    ASSERT_TRUE(noBranch.refusal.has_value());
    EXPECT_EQ(noBranch.refusal->title, "Cannot Create Item");
    EXPECT_EQ(rows("SELECT count(*) FROM Debtors"), "2");
}

TEST_F(MasterRecordsTest, AcrossBranchesAndCompaniesOnlyWhereMissing)
{
    db->execute("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName) VALUES ('00', '001', 'S1', 'Old')");
    NewRecordRequest branches = request(MasterRecordKind::StockItem, "9", "S1"); // the typed branch plays no part
    branches.acrossBranches = true;
    const NewRecordResult r = createMasterRecord(*db, branches);
    EXPECT_TRUE(r.created);
    EXPECT_EQ(r.added.size(), 2u);
    EXPECT_EQ(rows("SELECT group_concat(CompanyCode || BranchCode || StockName) FROM (SELECT * FROM StockMast ORDER BY "
                   "CompanyCode, BranchCode)"),
              "00000Name,00001Old,00002Name");

    NewRecordRequest companies = request(MasterRecordKind::StockItem, "", "S1");
    companies.acrossCompanies = true;
    companies.acrossBranches = true;
    EXPECT_EQ(createMasterRecord(*db, companies).added, (std::vector<std::pair<QString, QString>>{{"01", "000"}}));
    EXPECT_EQ(rows("SELECT count(*) FROM StockMast"), "4");
}

// New customers, suppliers and stock items (a style too) start at the VAT
// rate of their branch's set-up row (a branch at 0 % keeps 0), not at the
// column's 0 %.
TEST_F(MasterRecordsTest, NewCustomersSuppliersAndStockItemsTakeTheCompanysVatRate)
{
    db->execute("UPDATE [Company Setup] SET DefaultTaxRate = 15 WHERE CompanyCode = '00' AND BranchCode = '000'");
    db->execute("UPDATE [Company Setup] SET DefaultTaxRate = 14 WHERE CompanyCode = '00' AND BranchCode = '001'");
    const struct {
        MasterRecordKind kind;
        const char *branch;
        const char *sql;
        const char *rate;
    } cases[] = {
            {MasterRecordKind::Customer, "000", "SELECT VatRate FROM Debtors WHERE BranchCode = '000'", "15"},
            {MasterRecordKind::Customer, "001", "SELECT VatRate FROM Debtors WHERE BranchCode = '001'", "14"},
            {MasterRecordKind::Supplier, "000", "SELECT VATRate FROM Creditors WHERE BranchCode = '000'", "15"},
            {MasterRecordKind::Supplier, "002", "SELECT VATRate FROM Creditors WHERE BranchCode = '002'", "0"},
            {MasterRecordKind::StockItem, "000", "SELECT VAT FROM StockMast WHERE BranchCode = '000' AND Code = 'A1'",
             "15"},
            {MasterRecordKind::StockItem, "001", "SELECT VAT FROM StockMast WHERE BranchCode = '001' AND Code = 'A1'",
             "14"},
            {MasterRecordKind::Style, "000", "SELECT VAT FROM StockMast WHERE BranchCode = '000' AND Code = 'A2'",
             "15"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const char *code = c.kind == MasterRecordKind::Style ? "A2" : "A1";
        ASSERT_TRUE(createMasterRecord(*db, request(c.kind, c.branch, code)).created);
        EXPECT_EQ(rows(c.sql), c.rate);
    }
}

TEST_F(MasterRecordsTest, EveryKindWritesItsTableAndUsersGetAHashedPassword)
{
    struct Case {
        MasterRecordKind kind;
        const char *check;
    };
    const Case cases[] = {
            {MasterRecordKind::Supplier, "SELECT LedgName FROM Creditors WHERE Code = 'K1'"},
            {MasterRecordKind::LedgerAccount, "SELECT LedgName FROM GeneralLedger WHERE Code = 'K1'"},
            {MasterRecordKind::FinishedProduct, "SELECT Description FROM BillOfMaterials WHERE FinishedGoods = 'K1'"},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(createMasterRecord(*db, request(c.kind, "000", "K1")).created);
        EXPECT_EQ(rows(c.check), "Name");
    }
    NewRecordRequest user = request(MasterRecordKind::User, "000", "ANNA");
    user.name = "secret";
    EXPECT_TRUE(createMasterRecord(*db, user).created);
    const Variant stored = db->scalar("SELECT PassWord FROM Users WHERE UserName = 'ANNA'");
    EXPECT_TRUE(PasswordHash::verify("SECRET", stored));
    EXPECT_FALSE(stored.toText().contains("secret", Qt::CaseInsensitive));
    EXPECT_EQ(masterRecordKindOfTable("debtors"), MasterRecordKind::Customer);
    EXPECT_EQ(masterRecordKindOfHeading("Stock Master File"), MasterRecordKind::StockItem);
}

// The login takes a user's name without regard to case over all of Unicode:
// a new user whose name differs from a user of the branch only in the case of
// a letter the database does not fold (É, é) is that user again, refused as a
// duplicate, so the first user keeps logging in with their own password. In
// another branch the name is taken.
TEST_F(MasterRecordsTest, ANewUserWhoseNameTheLoginTakesForABranchsUserIsADuplicate)
{
    NewRecordRequest first = request(MasterRecordKind::User, "000", "\u00e9mile");
    first.name = "first";
    ASSERT_TRUE(createMasterRecord(*db, first).created);
    NewRecordRequest second = request(MasterRecordKind::User, "000", "\u00c9MILE");
    second.name = "second";
    const NewRecordResult again = createMasterRecord(*db, second);
    EXPECT_FALSE(again.created);
    ASSERT_TRUE(again.refusal.has_value());
    EXPECT_EQ(again.refusal->title, "Attempted Duplication Of Item");
    EXPECT_EQ(rows("SELECT count(*) FROM Users"), "1");
    const LoginResult login = CheckLogin(*db, "00", QStringLiteral("\u00e9mile"), "FIRST");
    EXPECT_FALSE(login.refusal.has_value());

    second.branchCode = "001";
    EXPECT_TRUE(createMasterRecord(*db, second).created);
    EXPECT_EQ(rows("SELECT count(*) FROM Users"), "2");
}

TEST_F(MasterRecordsTest, AFailureLeavesNoRowOfTheSet)
{
    db->executeScript("CREATE TRIGGER fail_002 BEFORE INSERT ON Creditors WHEN NEW.BranchCode = '002' BEGIN SELECT "
                      "RAISE(ABORT, 'injected'); END;");
    NewRecordRequest r = request(MasterRecordKind::Supplier, "000", "S9");
    r.acrossBranches = true;
    EXPECT_ANY_THROW(createMasterRecord(*db, r));
    EXPECT_EQ(rows("SELECT count(*) FROM Creditors"), "0");
}

TEST_F(MasterRecordsTest, DuplicatesIgnoreLetterCaseAndBlanksAndQuotesAreSafe)
{
    ASSERT_TRUE(createMasterRecord(*db, request(MasterRecordKind::Customer, "000", "C001")).created);
    struct Case {
        const char *branch;
        const char *code;
        bool created;
        const char *refusalTitle;
    };
    const Case cases[] = {
            {"000", "C001", false, "Attempted Duplication Of Item"},
            {"000", "c001", false, "Attempted Duplication Of Item"},
            {"000", " C001 ", false, "Attempted Duplication Of Item"}, // the code is trimmed
            {"1", "C001", true, nullptr},
            {"7", "C002", false, "Cannot Create Item"}, // no branch 007
            {"000", "O'NEIL", true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.branch) + "/" + c.code);
        const NewRecordResult r = createMasterRecord(*db, request(MasterRecordKind::Customer, c.branch, c.code));
        EXPECT_EQ(r.created, c.created);
        if (c.refusalTitle) {
            ASSERT_TRUE(r.refusal.has_value());
            EXPECT_EQ(r.refusal->title, QString::fromLatin1(c.refusalTitle));
        } else {
            EXPECT_FALSE(r.refusal.has_value());
        }
    }
    EXPECT_EQ(rows("SELECT group_concat(BranchCode || Code, ',') FROM (SELECT * FROM Debtors ORDER BY ID)"),
              "000C001,001C001,000O'NEIL");
    EXPECT_FALSE(db->scalar("SELECT 1 FROM Debtors WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?",
                            {Variant("00"), Variant("000"), Variant("o'neil")})
                         .isNull());
}

TEST_F(MasterRecordsTest, AnotherClerksCommittedRowMakesTheWholeRequestARefusal)
{
    // The row of the clerk who was quicker appears under the unique key just
    // before this request's insert of branch 002 (as a commit between the test
    // and the insert would): 3022, nothing of the request stays.
    db->executeScript("CREATE TRIGGER quicker BEFORE INSERT ON Debtors WHEN NEW.BranchCode = '002' AND NEW.LedgName "
                      "= 'Name' BEGIN INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES "
                      "(NEW.CompanyCode, NEW.BranchCode, NEW.Code, 'Quicker'); END;");
    NewRecordRequest r = request(MasterRecordKind::Customer, "000", "K7");
    r.acrossBranches = true;
    const NewRecordResult result = createMasterRecord(*db, r);
    EXPECT_FALSE(result.created);
    EXPECT_TRUE(result.added.empty());
    ASSERT_TRUE(result.refusal.has_value());
    EXPECT_EQ(result.refusal->title, "Attempted Duplication Of Item");
    EXPECT_EQ(rows("SELECT count(*) FROM Debtors"), "0");

    // Two clerks one after the other on two connections: one row, one refusal.
    auto second = Database::open(db->path());
    EXPECT_TRUE(createMasterRecord(*db, request(MasterRecordKind::Supplier, "000", "S1")).created);
    EXPECT_TRUE(createMasterRecord(*second, request(MasterRecordKind::Supplier, "000", "s1")).refusal.has_value());
    EXPECT_EQ(rows("SELECT count(*) FROM Creditors"), "1");
}

TEST_F(MasterRecordsTest, StylesBranchesAndCompanies)
{
    // A style: the stock row of its code, without a name, refused when there.
    NewRecordRequest style = request(MasterRecordKind::Style, "1", "ST1");
    style.name = "ignored";
    EXPECT_TRUE(createMasterRecord(*db, style).created);
    EXPECT_EQ(rows("SELECT BranchCode || '/' || Code || '/' || ifnull(StockName, 'NULL') FROM StockMast"),
              "001/ST1/NULL");
    EXPECT_TRUE(createMasterRecord(*db, style).refusal.has_value());
    EXPECT_EQ(masterRecordKindOfTable("Clothing"), MasterRecordKind::Style);
    EXPECT_EQ(masterRecordKindOfHeading("Master File"), std::nullopt);

    // A branch: the code box carries its name; a second one refused.
    NewRecordRequest branch = request(MasterRecordKind::Branch, "5", "Dock Road");
    branch.companyCode = "01";
    const NewRecordResult made = createMasterRecord(*db, branch);
    EXPECT_TRUE(made.created);
    EXPECT_EQ(made.added, (std::vector<std::pair<QString, QString>>{{"01", "005"}}));
    EXPECT_EQ(rows("SELECT Branchname || '/' || LastInvNo FROM [Company Setup] WHERE CompanyCode = '01' AND "
                   "BranchCode = '005'"),
              "Dock Road/0");
    EXPECT_EQ(createMasterRecord(*db, branch).refusal->title, "Attempted Duplication Of Item");

    const NewRecordResult company = createMasterRecord(*db, request(MasterRecordKind::Company, "000", "New"));
    ASSERT_TRUE(company.refusal.has_value());
    EXPECT_EQ(company.refusal->title, "Cannot Create Item");
    EXPECT_EQ(company.refusal->text, "Every company has its own database: create a new company with the "
                                     "configuration program TavConfig.");
    EXPECT_EQ(rows("SELECT count(*) FROM [Company Setup]"), "5");
}

TEST_F(MasterRecordsTest, AFinishedGoodIsRenamedInItsCompanyOnly)
{
    db->execute("INSERT INTO BillOfMaterials (CompanyCode, BranchCode, FinishedGoods, Description, MaterialCode) "
                "VALUES ('00', '000', 'FG1', 'Old', 'M1'), ('00', '001', 'FG1', 'Old', 'M2'), "
                "('01', '000', 'FG1', 'Old', 'M1'), ('00', '000', 'FG2', 'Other', 'M1')");
    EXPECT_FALSE(renameFinishedGood(*db, "00", "FG1", "   ").changed);
    const NameChange r = renameFinishedGood(*db, "00", "FG1", " O\"Brien & Sons ");
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(rows("SELECT group_concat(CompanyCode || FinishedGoods || ':' || Description, ',') FROM (SELECT * "
                   "FROM BillOfMaterials ORDER BY ID)"),
              "00FG1:O\"Brien & Sons,00FG1:O\"Brien & Sons,01FG1:Old,00FG2:Other");
    const NameChange tooLong = renameFinishedGood(*db, "00", "FG1", QString(51, QLatin1Char('x')));
    EXPECT_FALSE(tooLong.changed);
    ASSERT_TRUE(tooLong.refusal.has_value());
    EXPECT_EQ(tooLong.refusal->title, "Unable To Update Name");
}

} // namespace
