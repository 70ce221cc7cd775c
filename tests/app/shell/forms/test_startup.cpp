// The start-up: the command line, the configuration file, the databases, the
// repair mode, a new company and the first calendar, and the hand-over.

#include "test_startup_support.h"

#include "shell/core/CalendarService.h"
#include "shell/core/CompanySettings.h"
#include "db/maintenance.h"
#include "base/tav_error.h"
#include "value/locale.h"

#include <QFile>

namespace {

TEST(StartupCommandLineTest, WordsAndTheConfigurationPath)
{
    struct Case {
        QStringList args;
        QString iniPath;
        bool clothing, semiColSize, repair, primary, calibration;
    } cases[] = {
            {{"/INI=/srv/tav/TAV.INI", "Clothing", "SemiColSize"}, "/srv/tav/TAV.INI", true, true, false, false, false},
            {{"/ini=/srv/tav/TAV.INI"}, "/srv/tav/TAV.INI", false, false, false, false, false},
            {{"INI=/srv/tav/TAV.INI"}, "", false, false, false, false, false}, // at the very start: no path
            {{"/INI=/home/a b/TAV.INI"}, "/home/a b/TAV.INI", false, false, false, false, false},
            {{"/INI=/data/Clothing/TAV.INI"}, "/data/Clothing/TAV.INI", true, false, false, false, false},
            {{"semicolsize"}, "", false, true, false, false, false},
            {{"/repair", "/PRIMARYDATABASE", "Calibration"}, "", false, false, true, true, true},
            {{}, "", false, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const StartupCommandLine words = StartupCommandLine::parse(c.args);
        EXPECT_EQ(words.iniPath, c.iniPath);
        EXPECT_EQ(words.clothing, c.clothing);
        EXPECT_EQ(words.semiColSize, c.semiColSize);
        EXPECT_EQ(words.repair, c.repair);
        EXPECT_EQ(words.repairPrimary, c.primary);
        EXPECT_EQ(words.calibration, c.calibration);
    }
}

TEST_F(StartupTest, ConfigurationNamedOnTheCommandLineInAFolderWithABlank)
{
    makeCompany(tempPath("Company.MDB"));
    createReportsDatabase(tempPath("Reports.MDB"));
    const QString ini = tempPath("a b/TAV.INI");
    writeIni(ini, tempPath("Company.MDB"), tempPath("Reports.MDB"), QStringLiteral("[intl]\nsCurrency=R\n"));
    // A TAV.INI in the configuration folder is not used when one is named.
    writeIni(windirIni(), tempPath("Other.MDB"), QString());

    ScriptedMsg msg(gtestMsgFailure());
    EXPECT_EQ(start({QStringLiteral("/INI=") + ini, QStringLiteral("Clothing"), QStringLiteral("SemiColSize")}),
              std::nullopt);
    EXPECT_TRUE(msg.done());

    const ProgramState &state = programState();
    EXPECT_EQ(state.IniFilePath, ini);
    EXPECT_TRUE(state.ClothingMode);
    EXPECT_FALSE(state.SemiColSizeMode);
    EXPECT_EQ(state.PrimaryDBPath, tempPath("Company.MDB"));
    EXPECT_EQ(Locale::currencySymbol(), QStringLiteral("R"));
    EXPECT_TRUE(PrimaryDBOpen());
    ASSERT_TRUE(ReportsDB());
    EXPECT_TRUE(ReportsDB()->tableExists(QStringLiteral("Reports")));
    EXPECT_TRUE(PrimaryDB().isAttached(QStringLiteral("rpt")));
    EXPECT_FALSE(HistoryDBOpen(1));
    EXPECT_EQ(ErrorLog::path(), tempPath("Company.TXT"));
    EXPECT_TRUE(ErrorLog::isOpen());
    // The hand-over: the splash has gone.
    EXPECT_FALSE(splashVisible());
    EXPECT_TRUE(handedOver);
}

TEST_F(StartupTest, SemiColSizeAloneAndTheConfigurationFolder)
{
    makeConfiguration(); // TAV.INI in the test folder, which is the configuration folder
    ScriptedMsg msg(gtestMsgFailure());
    EXPECT_EQ(start({QStringLiteral("SemiColSize")}), std::nullopt);
    EXPECT_EQ(programState().IniFilePath, windirIni());
    EXPECT_FALSE(programState().ClothingMode);
    EXPECT_TRUE(programState().SemiColSizeMode);
}

TEST_F(StartupTest, NoConfigurationFileAnywhereEndsWithMessage1)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Missing INI Configuration"), vbOK,
                QStringLiteral("An ini file has not been specified in the parameters on the command line and a TAV.INI "
                               "file cannot be found in the Windows directory or in the Tavora directory.\n\nTavora "
                               "will now terminate."),
                MsgIcon::None, MsgButtons::OK});
    // "INI=" at the very start of the command line names no file.
    EXPECT_EQ(start({QStringLiteral("INI=") + tempPath("elsewhere/TAV.INI")}), kExitAfterError);
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(PrimaryDBOpen());
}

TEST_F(StartupTest, NamedConfigurationFileMissingEndsWithMessage2)
{
    ScriptedMsg msg(gtestMsgFailure());
    const QString ini = tempPath("gone/TAV.INI");
    msg.expect({QStringLiteral("Missing INI Configuration"), vbOK,
                QStringLiteral("The ini file specified on the command line cannot be found.\n") + ini +
                        QStringLiteral("\n\nTavora will now terminate.")});
    EXPECT_EQ(start({QStringLiteral("/INI=") + ini}), kExitAfterError);
    EXPECT_TRUE(msg.done());
}

TEST_F(StartupTest, NoReportsDatabaseNamedAnsweredNoEndsTheProgram)
{
    makeCompany(tempPath("Company.MDB"));
    writeIni(windirIni(), tempPath("Company.MDB"), QString());
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Reporting Database Could Not Be Located"), vbOK);
    msg.expect({QStringLiteral("Invalid INI Configuration"), vbNo, std::nullopt, MsgIcon::Question, MsgButtons::YesNo});
    EXPECT_EQ(start({}), kExitAfterError);
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(PrimaryDBOpen());
}

TEST_F(StartupTest, NoReportsDatabaseNamedAnsweredYesStartsWithoutReports)
{
    makeCompany(tempPath("Company.MDB"));
    writeIni(windirIni(), tempPath("Company.MDB"), QString());
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Reporting Database Could Not Be Located"), vbOK);
    msg.expect(QStringLiteral("Invalid INI Configuration"), vbYes);
    EXPECT_EQ(start({}), std::nullopt);
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(PrimaryDBOpen());
    EXPECT_FALSE(ReportsDB());
    EXPECT_TRUE(PrimaryDB().isAttached(QStringLiteral("rpt"))); // work tables do not need the reports database
}

TEST_F(StartupTest, NoCompanyDatabaseNamedAsksFirstRunThenEndsWithMessage4)
{
    const QString ini = windirIni();
    writeIni(ini, QString(), QString(), QStringLiteral("[Other]\nKey=1\n"));
    ScriptedMsg msg(gtestMsgFailure());
    // No file is configured, so the question names none ("No db Specified" is no file).
    msg.expect({QStringLiteral("Cannot Locate Primary Database File"), vbNo,
                QStringLiteral("Is this the first time that Tavora has been executed?\n\n"
                               "The Primary Database file pointed to by the ini file cannot be found.\n\n"
                               "If this is the first time that Tavora is being run since installation then this is "
                               "perfectly normal. Simply click Yes and the system will complete its configuration.\n\n"
                               "If Tavora has been running succesfully in the past - you need to report this message "
                               "to your IT manager! Select No - Tavora will exit after notifying you of the problem."),
                MsgIcon::Information, MsgButtons::YesNo});
    msg.expect(QStringLiteral("Reporting Database Could Not Be Located"), vbOK);
    msg.expect(
            {QStringLiteral("Invalid INI Configuration"), vbOK,
             QStringLiteral("A primary database has not been specified in the TAV.INI file (or in the .INI file "
                            "specified by the parameters) in the Windows directory.\n\nTavora will now terminate.")});
    EXPECT_EQ(start({}), kExitAfterError);
    EXPECT_TRUE(msg.done());
}

TEST_F(StartupTest, RepairPrimaryDatabaseRepairsAndEndsWithoutLogin)
{
    const QString ini = makeConfiguration();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(
            {QStringLiteral("WARNING - Tavora Shutdown"), vbYes, std::nullopt, MsgIcon::Critical, MsgButtons::YesNo});
    msg.expect(
            {QStringLiteral("Repair Succesfull"), vbOK,
             tempPath("Company.MDB") +
                     QStringLiteral("\n\nsuccesfully repaired!\n\nYou should compact your database from within Tavora "
                                    "as soon as possible."),
             MsgIcon::Information});
    msg.expect({QStringLiteral("Exit Tavora"), vbOK, QStringLiteral("Tavora will now terminate.")});
    EXPECT_EQ(start({QStringLiteral("/REPAIR"), QStringLiteral("/PrimaryDataBase")}), 0);
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(PrimaryDBOpen());
    EXPECT_FALSE(handedOver);
    EXPECT_TRUE(checkIntegrity(tempPath("Company.MDB")).isEmpty());
    // The repaired file still holds the company.
    auto db = Database::open(tempPath("Company.MDB"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CompanyName FROM [Company Setup]")).toText(),
              QStringLiteral("Acme Ltd"));
}

// A damaged file is repaired from the rows that can still be read: after the
// repair's own message the clerk is told that rows may be missing and where
// the damaged file is kept, so the repaired file is not taken for a whole copy.
TEST_F(StartupTest, RepairOfADamagedDatabaseSaysRowsMayBeMissing)
{
    makeConfiguration();
    const QString path = tempPath("Company.MDB");
    {
        auto db = Database::open(path);
        db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                   "INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) SELECT '00', '000', "
                                   "'C' || i, 'Customer number ' || i || ' with a longer name' FROM n"));
        db->close();
    }
    // A page in the middle of the file (the customers' rows) overwritten.
    ASSERT_TRUE(tavtest::overwriteMiddlePage(path));
    ASSERT_FALSE(checkIntegrity(path).isEmpty());
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("WARNING - Tavora Shutdown"), vbYes);
    msg.expect(QStringLiteral("Repair Succesfull"), vbOK);
    msg.expect({QStringLiteral("Database Damaged"), vbOK,
                path +
                        QStringLiteral("\n\nwas damaged: only the rows that could still be read are in the repaired "
                                       "database, and rows may be missing from it.\n\nThe damaged file has been kept "
                                       "as ") +
                        path + QStringLiteral(".damaged"),
                MsgIcon::Exclamation});
    msg.expect(QStringLiteral("Exit Tavora"), vbOK);
    EXPECT_EQ(start({QStringLiteral("/REPAIR"), QStringLiteral("/PrimaryDataBase")}), 0);
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(checkIntegrity(path).isEmpty());
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".damaged")));
}

TEST_F(StartupTest, RepairDeclinedEndsWithoutRepairing)
{
    makeConfiguration();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("WARNING - Tavora Shutdown"), vbNo);
    EXPECT_EQ(start({QStringLiteral("/REPAIR /PrimaryDataBase")}), 0);
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(PrimaryDBOpen());
}

TEST_F(StartupTest, RepairOfAHistoryDatabaseThatIsNotNamedWarns)
{
    makeConfiguration();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("WARNING - Tavora Shutdown"), vbYes);
    msg.expect({QStringLiteral("Invalid INI Configuration"), vbOK, std::nullopt, MsgIcon::Exclamation});
    msg.expect(QStringLiteral("Exit Tavora"), vbOK);
    EXPECT_EQ(start({QStringLiteral("/REPAIR"), QStringLiteral("/HistoryDataBase2")}), 0);
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.shown().at(1).text.startsWith(QStringLiteral("Although you requested that the 2nd history")));
}

TEST_F(StartupTest, NamedButMissingHistoryDatabaseEndsThroughTheErrorHandler)
{
    makeConfiguration(QStringLiteral("HistoryDataBase1=") + tempPath("History1.MDB") + QLatin1Char('\n'));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Cannot Find File"), vbOK, std::nullopt, MsgIcon::Critical});
    EXPECT_EQ(start({}), kExitAfterError);
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(handedOver);
    // The error was logged.
    QFile log(tempPath("Company.TXT"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("OrvaneInit Main")));
}

TEST_F(StartupTest, CompanyDatabaseOfAnotherSchemaVersionIsRefusedByName)
{
    // A file of a later program (older files are upgraded: test_startup_upgrade.cpp).
    for (const int version : {kSchemaVersion + 1}) {
        SCOPED_TRACE(version);
        QFile::remove(tempPath("Company.MDB"));
        QFile::remove(tempPath("Reports.MDB"));
        makeConfiguration();
        {
            auto db = Database::open(tempPath("Company.MDB"));
            db->execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
        }
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Database Incompatibility"), vbOK,
                    QStringLiteral("Your database file is not compatible with this version of the program.\n\n"
                                   "Contact your supervisor to rectify this situation.\n") +
                            tempPath("Company.MDB"),
                    MsgIcon::Information});
        EXPECT_EQ(start({}), kExitAfterError);
        EXPECT_TRUE(msg.done());
        EXPECT_FALSE(handedOver);
        EXPECT_FALSE(PrimaryDBOpen());
        QFile log(tempPath("Company.TXT"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(log.readAll())
                            .contains(QStringLiteral("(database version %1; this version of Tavora needs version %2)")
                                              .arg(version)
                                              .arg(kSchemaVersion)));
        closeWindows();
        resetProgram();
    }
}

TEST_F(StartupTest, HistoryDatabasesAreAttachedReadOnly)
{
    createHistoryDatabase(tempPath("History1.MDB"));
    {
        auto h = Database::open(tempPath("History1.MDB"));
        h->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate) VALUES (5, '2023-05-31')"));
    }
    makeConfiguration(QStringLiteral("HistoryDataBase1=") + tempPath("History1.MDB") + QLatin1Char('\n'));
    ScriptedMsg msg(gtestMsgFailure());
    EXPECT_EQ(start({}), std::nullopt);
    EXPECT_TRUE(HistoryDBOpen(1));
    EXPECT_FALSE(HistoryDBOpen(2));
    EXPECT_TRUE(calendarService().hasHistory(1));
    ASSERT_EQ(calendarService().history(1).size(), 1u);
    EXPECT_THROW(PrimaryDB().execute(QStringLiteral("DELETE FROM hist1.FinancialCalendar")), TavError);
}

TEST_F(StartupTest, ErrorLogGoesWhereTheConfigurationSays)
{
    makeConfiguration(QStringLiteral("PathToErrFile=") + tempPath("logs.txt") + QLatin1Char('\n'));
    ScriptedMsg msg(gtestMsgFailure());
    EXPECT_EQ(start({}), std::nullopt);
    EXPECT_EQ(ErrorLog::path(), tempPath("logs.txt"));
}

TEST_F(StartupTest, CompanyWithoutCalendarGetsTheFirstCalendarOnly)
{
    makeCompany(tempPath("Company.MDB"), true, false);
    createReportsDatabase(tempPath("Reports.MDB"));
    writeIni(windirIni(), tempPath("Company.MDB"), tempPath("Reports.MDB"));
    {
        auto db = Database::open(tempPath("Company.MDB"));
        db->execute(
                QStringLiteral("INSERT INTO Users (CompanyCode, UserName, BranchCode) VALUES ('00', 'ANN', '000')"));
    }
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Check Your Regional Settings"), vbOK, std::nullopt, MsgIcon::Information});
    EXPECT_EQ(start({}), std::nullopt); // TavConfig is not started (it would fail here)
    EXPECT_TRUE(msg.done());

    const auto periods = calendarService().current();
    ASSERT_EQ(periods.size(), 12u);
    EXPECT_EQ(*periods.front().endDate, vb::Date(2024, 3, 31));
    EXPECT_EQ(*periods.back().endDate, vb::Date(2025, 2, 28));
    CompanySettings settings = companySettings(QStringLiteral("00"));
    EXPECT_EQ(settings.CompanyName(), QStringLiteral("Acme Ltd")); // the company is kept
    EXPECT_EQ(settings.EndOfFinPeriod(), vb::Date(2025, 2, 28));
    EXPECT_EQ(PrimaryDB().scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toLongLong(), 1);
    EXPECT_EQ(programState().CurrentCompanyCode, QStringLiteral("00"));
}

TEST_F(StartupTest, EmptyCompanyTableIsSetUpAsANewCompanyWithTavConfig)
{
    makeCompany(tempPath("Company.MDB"), false, true); // a stale calendar, no company
    createReportsDatabase(tempPath("Reports.MDB"));
    writeIni(windirIni(), tempPath("Company.MDB"), tempPath("Reports.MDB"));
    {
        auto db = Database::open(tempPath("Company.MDB"));
        db->execute(
                QStringLiteral("INSERT INTO Users (CompanyCode, UserName, BranchCode) VALUES ('00', 'OLD', '000')"));
    }
    fakeTavConfig(0);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Check Your Regional Settings"), vbOK);
    EXPECT_EQ(start({}), std::nullopt);
    EXPECT_TRUE(msg.done());

    // TavConfig was asked to complete the company, with the configuration in use.
    EXPECT_EQ(fakeTavConfigArguments(), (QStringList{QStringLiteral("Auto"), QStringLiteral("INI=") + windirIni()}));
    CompanySettings settings = companySettings(QStringLiteral("00"));
    ASSERT_TRUE(settings.exists());
    EXPECT_EQ(settings.Branchname(), QStringLiteral("Main Branch"));
    EXPECT_EQ(settings.CompanyName(), FirstRun::PlaceholderCompanyName);
    EXPECT_EQ(PrimaryDB().scalar(QStringLiteral("SELECT COUNT(*) FROM [Company Setup]")).toLongLong(), 1);
    EXPECT_EQ(PrimaryDB().scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toLongLong(), 0);
    // The stale calendar was replaced by a new one starting this month.
    const auto periods = calendarService().current();
    ASSERT_EQ(periods.size(), 12u);
    EXPECT_EQ(*periods.front().endDate, vb::Date(2024, 3, 31));
}

TEST_F(StartupTest, TavConfigFailureIsReportedAndEndsTheProgram)
{
    makeCompany(tempPath("Company.MDB"), false, false);
    createReportsDatabase(tempPath("Reports.MDB"));
    writeIni(windirIni(), tempPath("Company.MDB"), tempPath("Reports.MDB"));
    fakeTavConfig(1);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("Configuration Not Completed"), vbOK, std::nullopt, MsgIcon::Critical});
    EXPECT_EQ(start({}), kExitAfterError);
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.shown().at(0).text.contains(QStringLiteral("exit code 1")));
}

TEST_F(StartupTest, TavConfigThatDoesNotFinishInTimeIsStopped)
{
    makeCompany(tempPath("Company.MDB"), false, false);
    createReportsDatabase(tempPath("Reports.MDB"));
    writeIni(windirIni(), tempPath("Company.MDB"), tempPath("Reports.MDB"));
    fakeTavConfig(0, QStringLiteral("exec sleep 30"));
    FirstRun::setTavConfigTimeoutMs(1000);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Configuration Not Completed"), vbOK);
    EXPECT_EQ(start({}), kExitAfterError);
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.shown().at(0).text.contains(QStringLiteral("did not finish")));
}

TEST_F(StartupTest, FirstRunStartsTavConfigForTheConfigurationInUse)
{
    // TavConfig's stand-in creates the databases the configuration names.
    createCompanyDatabase(tempPath("template-company.db"));
    createReportsDatabase(tempPath("template-reports.db"));
    const QString ini = windirIni();
    writeIni(ini, tempPath("Company.MDB"), tempPath("Reports.MDB"));
    fakeTavConfig(0, QStringLiteral("[ -f '%1' ] || cp '%2' '%1'; [ -f '%3' ] || cp '%4' '%3'")
                             .arg(tempPath("Company.MDB"), tempPath("template-company.db"), tempPath("Reports.MDB"),
                                  tempPath("template-reports.db")));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Cannot Locate Primary Database File"), vbYes);
    msg.expect(QStringLiteral("Check Your Regional Settings"), vbOK);
    EXPECT_EQ(start({}), std::nullopt);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(fakeTavConfigArguments(),
              (QStringList{QStringLiteral("Auto"), QStringLiteral("INIONLY"), QStringLiteral("INI=") + ini,
                           QStringLiteral("Auto"), QStringLiteral("INI=") + ini}));
    EXPECT_TRUE(companySettings(QStringLiteral("00")).exists());
    EXPECT_EQ(calendarService().current().size(), 12u);
    EXPECT_TRUE(handedOver);
}

TEST_F(StartupTest, FirstRunDeclinedEndsWhenTheCompanyDatabaseCannotBeOpened)
{
    createReportsDatabase(tempPath("Reports.MDB"));
    writeIni(windirIni(), tempPath("Company.MDB"), tempPath("Reports.MDB"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Cannot Locate Primary Database File"), vbNo);
    msg.expect(QStringLiteral("Cannot Find File"), vbOK);
    EXPECT_EQ(start({}), kExitAfterError);
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(QFileInfo::exists(tempPath("Company.MDB")));
}

} // namespace

namespace {

using SplashTest = TavTest;

TEST_F(SplashTest, TheUserCannotCloseTheSplash)
{
    TaLoad splash;
    EXPECT_EQ(splash.windowTitle(), QStringLiteral("Tav is loading ...."));
    EXPECT_EQ(splash.panelCaption(), QStringLiteral("Tav is loading...."));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    splash.showAndPaint();
    splash.close();
    EXPECT_TRUE(splash.isVisible());
    splash.setPanelCaption(StartupCaptions::NewCompany);
    EXPECT_EQ(splash.panelCaption(), StartupCaptions::NewCompany);
    splash.unload();
    EXPECT_FALSE(splash.isVisible());
}

// The splash stands in the middle of the screen, or against its left or top
// edge where the screen is not wider or taller than the splash.
TEST_F(SplashTest, TheSplashIsCentredOrPinnedToTheScreensEdge)
{
    const QSize splash(496, 382);
    const struct {
        QRect screen;
        QPoint place;
    } cases[] = {
            {QRect(0, 0, 1280, 1024), QPoint(392, 321)},    {QRect(0, 0, 400, 1024), QPoint(0, 321)},
            {QRect(0, 0, 1280, 300), QPoint(392, 0)},       {QRect(0, 0, 496, 382), QPoint(0, 0)},
            {QRect(100, 50, 1280, 1024), QPoint(492, 371)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TaLoad::placeOnScreen(c.screen, splash), c.place) << c.screen.width() << "x" << c.screen.height();
}

} // namespace
