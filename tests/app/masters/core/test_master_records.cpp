#include "tav_test.h"

#include "masters/core/MasterRecords.h"
#include "shell/core/PasswordHash.h"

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

TEST_F(MasterRecordsTest, AFailureLeavesNoRowOfTheSet)
{
    db->executeScript("CREATE TRIGGER fail_002 BEFORE INSERT ON Creditors WHEN NEW.BranchCode = '002' BEGIN SELECT "
                      "RAISE(ABORT, 'injected'); END;");
    NewRecordRequest r = request(MasterRecordKind::Supplier, "000", "S9");
    r.acrossBranches = true;
    EXPECT_ANY_THROW(createMasterRecord(*db, r));
    EXPECT_EQ(rows("SELECT count(*) FROM Creditors"), "0");
}

} // namespace
