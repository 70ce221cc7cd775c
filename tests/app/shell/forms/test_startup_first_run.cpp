// The first run end to end: a configuration naming a company database that
// does not exist yet, the first-run question answered Yes, and the real
// TavConfig creating the databases from the templates; start-up then sets up
// the new company and its first calendar and hands over. A second start opens
// what the first created without a question.

#include "test_startup_support.h"

#include "shell/core/CalendarService.h"
#include "setup/keys.h"
#include "shell/core/CompanySettings.h"
#include "ini/ini_file.h"

#include <QCoreApplication>

namespace {

// TavConfig of the same build: build/config/TavConfig beside build/tests/app/.
QString builtTavConfig()
{
    const QString path =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../../config/TavConfig"));
    const QFileInfo fi(path);
    return fi.isFile() && fi.isExecutable() ? path : QString();
}

using FirstRunEndToEndTest = StartupTest;

TEST_F(FirstRunEndToEndTest, FirstRunCreatesTheCompanyAndASecondRunOpensIt)
{
    const QString tavConfig = builtTavConfig();
    if (tavConfig.isEmpty()) GTEST_SKIP() << "TavConfig is not built beside this test (build the TavConfig target)";
    FirstRun::setTavConfigProgram(tavConfig);

    // As the run script prepares it: TAV.INI in the configuration folder naming
    // databases that do not exist yet.
    const QString run = tempPath("run dir");
    QDir().mkpath(run);
    const QString ini = windirIni();
    writeIni(ini, run + QStringLiteral("/Company.MDB"), run + QStringLiteral("/Reports.MDB"),
             QStringLiteral("PathToErrFile=") + run + QStringLiteral("/TavErr.TXT\n[Other]\nKept=yes\n"));

    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Cannot Locate Primary Database File"), vbYes);
        msg.expect(QStringLiteral("Check Your Regional Settings"), vbOK);
        ASSERT_EQ(start({}), std::nullopt);
        EXPECT_TRUE(msg.done());
    }
    EXPECT_TRUE(handedOver);
    EXPECT_TRUE(QFileInfo::exists(run + QStringLiteral("/Company.MDB")));
    EXPECT_TRUE(QFileInfo::exists(run + QStringLiteral("/Reports.MDB")));
    ASSERT_TRUE(ReportsDB());
    EXPECT_TRUE(ReportsDB()->tableExists(QStringLiteral("Reports")));
    EXPECT_EQ(IniFile(ini).value(QStringLiteral("Other"), QStringLiteral("Kept")).value_or(QString()),
              QStringLiteral("yes"));

    // Company "00", branch "000" "Main Branch", named by TavConfig.
    CompanySettings settings = companySettings(QStringLiteral("00"));
    ASSERT_TRUE(settings.exists());
    EXPECT_EQ(settings.Branchname(), QStringLiteral("Main Branch"));
    EXPECT_FALSE(settings.CompanyName().trimmed().isEmpty());
    EXPECT_NE(settings.CompanyName(), FirstRun::PlaceholderCompanyName);
    // It starts with an invoice style whose layout prints.
    EXPECT_EQ(settings.text(QStringLiteral("InvoiceType")), keys::setup::DefaultInvoiceType.toString());
    EXPECT_EQ(PrimaryDB().scalar(QStringLiteral("SELECT COUNT(*) FROM [Company Setup]")).toLongLong(), 1);

    // Twelve periods from this month, each ending on a month end.
    const auto periods = calendarService().current();
    ASSERT_EQ(periods.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(periods[i].period, i + 1);
        const QDate end = periods[i].endDate->toQDate();
        EXPECT_EQ(end, QDate(2024, 3, 1).addMonths(i + 1).addDays(-1));
    }
    EXPECT_EQ(settings.EndOfFinPeriod(), vb::Date(2025, 2, 28));

    // A second start opens what the first created, with no question.
    const QString companyName = settings.CompanyName();
    resetProgram();
    handedOver = false;
    ScriptedMsg none(gtestMsgFailure());
    ASSERT_EQ(start({}), std::nullopt);
    EXPECT_TRUE(handedOver);
    EXPECT_EQ(calendarService().current().size(), 12u);
    EXPECT_EQ(companySettings(QStringLiteral("00")).CompanyName(), companyName);
}

} // namespace
