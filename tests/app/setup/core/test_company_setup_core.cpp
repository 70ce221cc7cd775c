#include "tav_test.h"

#include "setup/core/CompanySetupCore.h"
#include "setup/core/UserAccessCore.h"
#include "shell/core/CalendarService.h"
#include "shell/core/PasswordHash.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "schema/schema_builder.h"
#include "value/vbdate.h"

#include <set>

namespace {

class CompanySetupCoreTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        const QString path = tempPath(QStringLiteral("Tav.db"));
        createCompanyDatabase(path);
        db = Database::open(path);
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, DefaultDrsControl) VALUES "
                                   "('00', '000', '1000'), ('00', '001', '1000'), ('01', '000', '9000')"));
    }
    QString column(const char *field)
    {
        QStringList out;
        Statement st(*db, QStringLiteral("SELECT CompanyCode || '/' || BranchCode || '=' || IFNULL(%1, '-') FROM "
                                         "[Company Setup] ORDER BY CompanyCode, BranchCode")
                                  .arg(QLatin1String(field)));
        while (st.step()) out << st.value(0).toText();
        return out.join(' ');
    }
    std::shared_ptr<Database> db;
};

// An edit on any branch row ends on every row of the company; another company is untouched.
TEST_F(CompanySetupCoreTest, CompanyWideColumnsAreWrittenToEveryRowOfTheCompany)
{
    EXPECT_EQ(applyFieldToAllBranches(*db, QStringLiteral("00"), QStringLiteral("DefaultDrsControl"), Variant(QStringLiteral("2000"))), 2);
    EXPECT_EQ(column("DefaultDrsControl"), QStringLiteral("00/000=2000 00/001=2000 01/000=9000"));
    applyFieldToAllBranches(*db, QStringLiteral("00"), QStringLiteral("insetupmode"), Variant(true));
    EXPECT_EQ(column("InSetupMode"), QStringLiteral("00/000=1 00/001=1 01/000=0"));
    for (const char *f : {"DefaultDrsControl", "DefaultCrsControl", "DefaultVatInPut", "DefaultVatOutPut", "InSetupMode"})
        EXPECT_TRUE(isCompanyWideColumn(QLatin1String(f))) << f;
    EXPECT_FALSE(isCompanyWideColumn(QStringLiteral("DefaultSalesAccount")));
    try {
        applyFieldToAllBranches(*db, QStringLiteral("00"), QStringLiteral("NoSuchColumn"), Variant(1));
        FAIL() << "no error";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 3265);
    }
}

TEST_F(CompanySetupCoreTest, ADefaultAccountMustBeALedgerAccountOfTheCompanyAndBranchOrBlank)
{
    db->execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES "
                               "('00', '000', '8400', 'Bank'), ('01', '001', '8500', 'Other')"));
    struct Case {
        const char *company, *branch, *code;
        bool ok;
    } cases[] = {{"00", "000", "8400", true},  {"00", "000", " 8400 ", true}, {"00", "000", "", true},
                 {"00", "001", "8400", false}, {"00", "000", "8500", false},   {"01", "001", "8500", true},
                 {"00", "000", "TEST00", false}};
    for (const Case &c : cases)
        EXPECT_EQ(isLedgerAccountOrBlank(*db, QLatin1String(c.company), QLatin1String(c.branch), QLatin1String(c.code)), c.ok)
                << c.company << c.branch << c.code;
}

TEST_F(CompanySetupCoreTest, TheYearEndIsAcceptedOnlyOnTheCalendarsLastPeriodEnd)
{
    CalendarService calendar(db);
    // No calendar: the whole company goes into setup mode.
    YearEndCheck r = checkFinancialYearEnd(*db, calendar, QStringLiteral("00"), QStringLiteral("2024-12-31"));
    EXPECT_EQ(r.outcome, YearEndOutcome::NoCalendar);
    EXPECT_EQ(column("InSetupMode"), QStringLiteral("00/000=1 00/001=1 01/000=0"));
    db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate) VALUES (1, '2024-06-30'), "
                               "(2, '2024-12-31')"));
    EXPECT_EQ(checkFinancialYearEnd(*db, calendar, QStringLiteral("00"), QString()).outcome, YearEndOutcome::NotADate);
    EXPECT_EQ(checkFinancialYearEnd(*db, calendar, QStringLiteral("00"), QStringLiteral("no date")).outcome,
              YearEndOutcome::NotADate);
    r = checkFinancialYearEnd(*db, calendar, QStringLiteral("00"), QStringLiteral("2025-01-01"));
    EXPECT_EQ(r.outcome, YearEndOutcome::Differs);
    EXPECT_EQ(r.date, vb::DateSerial(2024, 12, 31));
    EXPECT_EQ(column("EndOfFinPeriod"), QStringLiteral("00/000=- 00/001=- 01/000=-"));
    r = checkFinancialYearEnd(*db, calendar, QStringLiteral("00"), QStringLiteral("2024-12-31"));
    EXPECT_EQ(r.outcome, YearEndOutcome::Accepted);
    // Written to the company's "000" row by key, nowhere else.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM [Company Setup] WHERE EndOfFinPeriod IS NOT NULL")).toLongLong(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT EndOfFinPeriod FROM [Company Setup] WHERE CompanyCode = '00' AND "
                                        "BranchCode = '000'"))
                      .toDate(),
              vb::DateSerial(2024, 12, 31));
}

class UserAccessCoreTest : public CompanySetupCoreTest {
protected:
    void SetUp() override
    {
        CompanySetupCoreTest::SetUp();
        db->execute(QStringLiteral("INSERT INTO Users (CompanyCode, UserName, PassWord, BranchCode) VALUES "
                                   "('00', 'ANN', 'old', '000'), ('00', 'ANN', 'old', '001'), ('01', 'ANN', 'other', '000'), "
                                   "('00', 'BOB', 'bob', '000')"));
    }
    QString rights(const char *field)
    {
        return column2(QStringLiteral("SELECT CompanyCode || '/' || UserName || '/' || BranchCode || '=' || %1 FROM "
                                      "Users ORDER BY CompanyCode, UserName, BranchCode")
                               .arg(QLatin1String(field)));
    }
    QString column2(const QString &sql)
    {
        QStringList out;
        Statement st(*db, sql);
        while (st.step()) out << st.value(0).toText();
        return out.join(' ');
    }
};

// The boxes name the rights of the catalogue: "Areas" is right 7, "Sales Agents" right 6.
TEST_F(UserAccessCoreTest, EachBoxWritesItsOwnRightOfTheShownRowOnly)
{
    struct Case {
        int box;
        const char *caption, *field;
    } cases[] = {{5, "Areas", "CustSetupAreas"}, {6, "Categories", "CustSetupCategories"},
                 {7, "Sales Agents", "CustSetupReps"}, {31, "See Costs", "StockViewCosts"},
                 {36, "User Access", "SystemUserAccess"}, {42, "Reopen Job", "ReOpenJobs"}};
    const UserKey ann{QStringLiteral("00"), QStringLiteral("ANN"), QStringLiteral("001")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        const UserAccessBox *b = userAccessBox(c.box);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(QString::fromUtf16(b->caption), QLatin1String(c.caption));
        EXPECT_EQ(rightFieldName(b->right), QLatin1String(c.field));
        EXPECT_TRUE(markSelected(*db, ann, c.box, true));
        EXPECT_EQ(rights(c.field), QStringLiteral("00/ANN/000=0 00/ANN/001=1 00/BOB/000=0 01/ANN/000=0"));
        EXPECT_TRUE(findUser(*db, ann)->boxes[size_t(c.box)]);
    }
    EXPECT_EQ(userAccessBox(32), nullptr);
    EXPECT_FALSE(markSelected(*db, ann, 32, true));
    EXPECT_FALSE(findUser(*db, {QStringLiteral("00"), QStringLiteral("ANN"), QStringLiteral("002")}).has_value());
    // 42 boxes, every shown right once, 16, 30 and 31 never.
    std::set<int> shown;
    for (const UserAccessBox &b : UserAccessCatalogue()) shown.insert(rightNumber(b.right));
    EXPECT_EQ(shown.size(), 42u);
    for (int hidden : {16, 30, 31}) EXPECT_EQ(shown.count(hidden), 0u);
}

// Another company's row of the same user and branch is neither shown nor
// written: the window holds the current company's users only.
TEST_F(UserAccessCoreTest, AUsersRowIsLookedUpInTheCurrentCompanyOnly)
{
    db->execute(QStringLiteral("INSERT INTO Users (CompanyCode, UserName, PassWord, BranchCode, CustSetupAreas) "
                               "VALUES ('01', 'ANN', 'other', '002', 1)"));
    const UserKey ann{QStringLiteral("00"), QStringLiteral("ANN"), QStringLiteral("002")};
    EXPECT_FALSE(findUser(*db, ann).has_value());
    EXPECT_FALSE(markSelected(*db, ann, 5, false));
    EXPECT_EQ(rights("CustSetupAreas"),
              QStringLiteral("00/ANN/000=0 00/ANN/001=0 00/BOB/000=0 01/ANN/000=0 01/ANN/002=1"));
    const std::optional<UserRow> other =
            findUser(*db, {QStringLiteral("01"), QStringLiteral("ANN"), QStringLiteral("002")});
    ASSERT_TRUE(other.has_value());
    EXPECT_TRUE(other->boxes[5]);
}

TEST_F(UserAccessCoreTest, ApplyToAllWritesTheHashAndRightsToTheUsersRowsOfTheCompanyOnly)
{
    std::array<bool, 43> boxes{};
    boxes[5] = boxes[36] = true;
    const UserKey ann{QStringLiteral("00"), QStringLiteral("ANN"), QStringLiteral("000")};
    EXPECT_EQ(applyAccessToAllBranches(*db, ann, QStringLiteral("secret"), boxes), 2);
    EXPECT_EQ(rights("CustSetupAreas"), QStringLiteral("00/ANN/000=1 00/ANN/001=1 00/BOB/000=0 01/ANN/000=0"));
    EXPECT_EQ(rights("SystemUserAccess"), QStringLiteral("00/ANN/000=1 00/ANN/001=1 00/BOB/000=0 01/ANN/000=0"));
    const Variant stored = db->scalar(QStringLiteral("SELECT PassWord FROM Users WHERE CompanyCode = '00' AND BranchCode = '001' AND UserName = 'ANN'"));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("secret"), stored));
    EXPECT_NE(stored.toText(), QStringLiteral("secret"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT PassWord FROM Users WHERE CompanyCode = '01'")).toText(), QStringLiteral("other"));
    // An empty password box keeps the shown row's hash.
    boxes[5] = false;
    applyAccessToAllBranches(*db, ann, QString(), boxes);
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("secret"), db->scalar(QStringLiteral("SELECT PassWord FROM Users WHERE CompanyCode = '00' AND BranchCode = '000' AND UserName = 'ANN'"))));
    EXPECT_EQ(rights("CustSetupAreas"), QStringLiteral("00/ANN/000=0 00/ANN/001=0 00/BOB/000=0 01/ANN/000=0"));
    EXPECT_EQ(userAccessHolders(*db, QStringLiteral("00")), 2);
    EXPECT_EQ(userAccessHolders(*db, QStringLiteral("01")), 0);
}

// A second clerk removed the row shown meanwhile: with no password typed there
// is no password to keep, so nothing is written (before, every other row of the
// name lost its password and the user could no longer log in anywhere).
TEST_F(UserAccessCoreTest, ApplyToAllWithoutATypedPasswordRefusesWhenTheShownRowIsGone)
{
    std::array<bool, 43> boxes{};
    boxes[5] = true;
    const UserKey ann{QStringLiteral("00"), QStringLiteral("ANN"), QStringLiteral("001")};
    db->execute(QStringLiteral("DELETE FROM Users WHERE CompanyCode = '00' AND UserName = 'ANN' AND BranchCode = '001'"));
    EXPECT_THROW(applyAccessToAllBranches(*db, ann, QString(), boxes), TavError);
    EXPECT_EQ(rights("PassWord"), QStringLiteral("00/ANN/000=old 00/BOB/000=bob 01/ANN/000=other"));
    EXPECT_EQ(rights("CustSetupAreas"), QStringLiteral("00/ANN/000=0 00/BOB/000=0 01/ANN/000=0"));
    // A password typed is written to the rows left.
    EXPECT_EQ(applyAccessToAllBranches(*db, ann, QStringLiteral("new"), boxes), 1);
    EXPECT_EQ(rights("CustSetupAreas"), QStringLiteral("00/ANN/000=1 00/BOB/000=0 01/ANN/000=0"));
}

// The login takes "émile" for "Émile" and "ÉMILE" (case aside over all of
// Unicode, not only ASCII): the window finds, writes and deletes those rows too,
// rather than offering to make a second "émile" whose rights the login never reads.
TEST_F(UserAccessCoreTest, AUserNameIsMatchedAsTheLoginMatchesIt)
{
    db->execute(QStringLiteral("INSERT INTO Users (CompanyCode, UserName, PassWord, BranchCode) VALUES "
                               "('00', 'Émile', 'e0', '000'), ('00', 'ÉMILE', 'e1', '001'), ('01', 'émile', 'x', '000')"));
    const std::optional<UserRow> row = findUser(*db, {QStringLiteral("00"), QStringLiteral("émile"), QStringLiteral("000")});
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->userName, QStringLiteral("Émile"));
    EXPECT_TRUE(findUser(*db, {QStringLiteral("00"), QStringLiteral("émile"), QStringLiteral("001")}).has_value());
    EXPECT_FALSE(findUser(*db, {QStringLiteral("00"), QStringLiteral("émil"), QStringLiteral("000")}).has_value());

    std::array<bool, 43> boxes{};
    boxes[5] = true;
    const UserKey shown{QStringLiteral("00"), row->userName, QStringLiteral("000")};
    EXPECT_EQ(applyAccessToAllBranches(*db, shown, QStringLiteral("pw"), boxes), 2);
    EXPECT_EQ(rights("CustSetupAreas"), QStringLiteral("00/ANN/000=0 00/ANN/001=0 00/BOB/000=0 00/Émile/000=1 "
                                                       "00/ÉMILE/001=1 01/ANN/000=0 01/émile/000=0"));
    EXPECT_EQ(deleteUser(*db, {QStringLiteral("00"), QStringLiteral("émile"), QStringLiteral("000")}, true), 2);
    EXPECT_EQ(rights("UserName"), QStringLiteral("00/ANN/000=ANN 00/ANN/001=ANN 00/BOB/000=BOB 01/ANN/000=ANN "
                                                 "01/émile/000=émile"));
}

TEST_F(UserAccessCoreTest, DeleteRemovesTheRowOrTheUserAtEveryBranchOfTheCompany)
{
    const UserKey ann{QStringLiteral("00"), QStringLiteral("ANN"), QStringLiteral("001")};
    EXPECT_EQ(deleteUser(*db, ann, false), 1);
    EXPECT_EQ(rights("UserName"), QStringLiteral("00/ANN/000=ANN 00/BOB/000=BOB 01/ANN/000=ANN"));
    EXPECT_EQ(deleteUser(*db, ann, true), 1);
    EXPECT_EQ(rights("UserName"), QStringLiteral("00/BOB/000=BOB 01/ANN/000=ANN"));
    EXPECT_EQ(companyUsers(*db, QStringLiteral("00")).size(), 1u);
}

} // namespace
