// Start-up and login writes carry the company they are made for: the first
// user, the first calendar, and the year end of a company without a main
// branch row (which must never land on another company's row).

#include "tav_test.h"

#include "shell/forms/FirstRun.h"
#include "shell/core/UserLogin.h"

#include "db/database.h"
#include "db/statement.h"
#include "shell/core/program_state.h"
#include "schema/schema_builder.h"

#include <memory>

namespace {

class CompanyScopedWritesTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        programState().reset();
        createCompanyDatabase(tempPath(QStringLiteral("c.db")));
        db = Database::open(tempPath(QStringLiteral("c.db")));
    }
    void TearDown() override
    {
        db->close();
        db.reset();
        programState().reset();
        TavTest::TearDown();
    }

    QStringList column(const QString &sql)
    {
        QStringList out;
        Statement st(*db, sql);
        while (st.step()) out << (st.isNull(0) ? QStringLiteral("<null>") : st.readText(0));
        return out;
    }

    std::shared_ptr<Database> db;
};

TEST_F(CompanyScopedWritesTest, FirstUserBelongsToTheLoginCompany)
{
    // "3" is the company box's text; the code is normalised as every company code is.
    CreateFirstUser(*db, QStringLiteral("3"));
    EXPECT_EQ(column(QStringLiteral("SELECT CompanyCode || '/' || UserName FROM Users")),
              QStringList{QStringLiteral("03/vole")});
}

TEST_F(CompanyScopedWritesTest, FirstCalendarCarriesTheCurrentCompany)
{
    programState().CurrentCompanyCode = QStringLiteral("04");
    ASSERT_TRUE(FirstRun::BuildInitialFinancialCalendar(*db, vb::Date(2024, 3, 15)));
    const QStringList codes = column(QStringLiteral("SELECT CompanyCode FROM FinancialCalendar ORDER BY Period"));
    EXPECT_EQ(codes.size(), 12);
    EXPECT_EQ(codes.count(QStringLiteral("04")), 12) << codes.join(u',').toStdString();
}

TEST_F(CompanyScopedWritesTest, YearEndWithoutMainBranchStaysInTheCompany)
{
    // Company "01" sorts first; "02" has branches but no main branch "000".
    for (const char *row : {"('01', '000')", "('02', '003')", "('02', '001')"})
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode) VALUES ") +
                    QLatin1String(row));
    const vb::Date yearEnd(2025, 2, 28);
    FirstRun::setEndOfFinPeriod(*db, QStringLiteral("2"), yearEnd);
    const QString written = QStringLiteral(
            "SELECT CompanyCode || '/' || BranchCode FROM [Company Setup] WHERE EndOfFinPeriod = ? ORDER BY ID");
    Statement st(*db, written);
    st.bind(1, Variant(yearEnd));
    QStringList rows;
    while (st.step()) rows << st.readText(0);
    EXPECT_EQ(rows, QStringList{QStringLiteral("02/001")});

    // A company with no row at all changes nothing.
    FirstRun::setEndOfFinPeriod(*db, QStringLiteral("05"), vb::Date(2030, 1, 31));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM [Company Setup] WHERE EndOfFinPeriod = ?"),
                         {Variant(vb::Date(2030, 1, 31))})
                      .toLongLong(),
              0);
}

} // namespace
