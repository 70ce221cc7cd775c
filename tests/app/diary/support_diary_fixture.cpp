#include "diary/diary_fixture.h"

#include "schema/schema_builder.h"
#include "value/locale.h"

#include <QDir>

void DiaryTest::SetUp()
{
    TavTest::SetUp();
    tavtest::pointEnvironmentAt(tempDir(), QStringLiteral("en_GB"));
    Locale::reset();
    const QString path = QDir(tempDir()).filePath(QStringLiteral("company.db"));
    createCompanyDatabase(path);
    db = Database::open(path);
    exec(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, "
                        "EndOfFinPeriod) VALUES ('00', '000', 'Main', 'Tavora Trading', ?), ('00', '001', 'North', "
                        "'Tavora Trading', ?)"),
         {Variant(vb::Date(2001, 12, 31)), Variant(vb::Date(2001, 12, 31))});
    exec(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'C1', "
                        "'First Customer'), ('00', '001', 'C1', 'First Customer North'), ('00', '001', 'C7', "
                        "'North Customer'), ('01', '000', 'X9', 'Other Company Customer')"));
    exec(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode, [Date]) VALUES "
                        "('00', '000', '123', 'C1', ?), ('01', '000', '123', 'X9', ?)"),
         {Variant(vb::Date(2001, 3, 1)), Variant(vb::Date(2001, 3, 1))});
}

void DiaryTest::TearDown()
{
    db.reset();
    tavtest::pointEnvironmentAt(tempDir());
    Locale::reset();
    TavTest::TearDown();
}

std::int64_t DiaryTest::add(const vb::Date &from, const vb::Date &to, const QString &customer, const QString &details,
                            const Variant &jobCardNo)
{
    exec(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, CustomerCode, Details, JobCardNo) "
                        "VALUES (?, ?, ?, ?, ?)"),
         {Variant(from), Variant(to), customer, details, jobCardNo});
    return db->lastInsertRowId();
}
