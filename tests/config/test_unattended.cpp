// The unattended runs the main program starts: "Auto INIONLY" on a first run and
// "Auto" for a new company, with the configuration file in use passed as "INI=".

#include "tavconfig_fixture.h"

#include "DesktopEntry.h"

#include "ini/ini_file.h"
#include "platform/platform.h"
#include "schema/schema_builder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace tavconfig;

class UnattendedTest : public TavConfigTest {
protected:
    void SetUp() override
    {
        TavConfigTest::SetUp();
        QDir().mkpath(tempPath("run"));
        ini = tempPath("run/TAV.INI");
        primary = tempPath("run/Company.MDB");
        reports = tempPath("run/Repo.MDB");
        programFolderBefore = QDir(platform::programFolder()).entryList(QDir::AllEntries | QDir::Hidden);
    }

    void writeIni(const QString &primaryPath, const QString &reportsPath)
    {
        writeFile(ini, QStringLiteral("[DataBases]\nPrimaryDataBase=%1\nReportsDataBase=%2\n\n[intl]\nsCurrency=R\n")
                               .arg(primaryPath, reportsPath));
    }

    void expectProgramFolderUntouched() const
    {
        EXPECT_EQ(QDir(platform::programFolder()).entryList(QDir::AllEntries | QDir::Hidden), programFolderBefore);
    }

    QString ini, primary, reports;
    QStringList programFolderBefore;
};

TEST_F(UnattendedTest, AutoIniOnlyCreatesTheMissingDatabasesWritesTheConfigurationAndExits)
{
    writeIni(primary, reports);
    ScriptedMsg msg(gtestMsgFailure()); // no box at all
    StartConfiguration({QStringLiteral("Auto INIONLY"), QStringLiteral("INI=") + ini});

    EXPECT_EQ(exitCodes, QList<int>{ExitSuccess});
    EXPECT_TRUE(state().ended);
    EXPECT_TRUE(msg.shown().isEmpty());
    EXPECT_FALSE(ConfigurationDetails::current() && ConfigurationDetails::current()->isVisible());

    // Both databases from the templates, the company not yet named.
    EXPECT_EQ(scalar(primary, "PRAGMA user_version").toLongLong(), kSchemaVersion);
    EXPECT_EQ(scalar(primary, "SELECT count(*) FROM [Company Setup]").toLongLong(), 0);
    EXPECT_EQ(scalar(reports, "SELECT count(*) FROM sqlite_master WHERE name = 'Reports'").toLongLong(), 1);
    // The configuration passed: its paths kept, the error log's default beside it, other sections kept.
    const IniFile file(ini);
    EXPECT_EQ(file.value("DataBases", "PrimaryDataBase"), primary);
    EXPECT_EQ(file.value("DataBases", "ReportsDataBase"), reports);
    EXPECT_EQ(file.value("DataBases", "PathToErrFile"), tempPath("run/TavErr.TXT"));
    EXPECT_EQ(file.value("intl", "sCurrency"), QStringLiteral("R"));
    // The error log is only named: the main program creates it when it first writes.
    EXPECT_FALSE(QFileInfo::exists(tempPath("run/TavErr.TXT")));
    // No shortcut, nothing in the program folder or the configuration folder.
    EXPECT_FALSE(QFileInfo::exists(desktopentry::applicationsFolder()));
    EXPECT_TRUE(QDir(platform::windowsDirectory()).isEmpty());
    expectProgramFolderUntouched();
}

TEST_F(UnattendedTest, AutoCompletesTheCompanyWithoutReplacingItsDatabase)
{
    // What the main program leaves before an "Auto" run: the company's first row with a placeholder name.
    writeIni(primary, reports);
    createCompanyDatabase(primary);
    createReportsDatabase(reports);
    {
        auto db = Database::open(primary);
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName, "
                                   "Telephone) VALUES ('00', '000', 'Main Branch', 'Placeholder', '555-0100')"));
        db->close();
    }
    ScriptedMsg msg(gtestMsgFailure());
    StartConfiguration({QStringLiteral("Auto"), QStringLiteral("INI=") + ini});

    EXPECT_EQ(exitCodes, QList<int>{ExitSuccess});
    EXPECT_TRUE(msg.shown().isEmpty());
    EXPECT_EQ(scalar(primary, "SELECT count(*) FROM [Company Setup]").toLongLong(), 1);
    EXPECT_EQ(scalar(primary, "SELECT CompanyName FROM [Company Setup]").toString(), DefaultCompanyName);
    EXPECT_EQ(scalar(primary, "SELECT Telephone FROM [Company Setup]").toString(), QStringLiteral("555-0100"));
    EXPECT_FALSE(QFileInfo::exists(desktopentry::applicationsFolder()));
    expectProgramFolderUntouched();
}

TEST_F(UnattendedTest, TheNameGoesToTheMainBranchOfCompany00)
{
    writeIni(primary, reports);
    createCompanyDatabase(primary);
    {
        auto db = Database::open(primary);
        db->execute(
                QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, CompanyName) VALUES "
                               "('00', '001', 'Branch One'), ('00', '000', 'Placeholder'), ('01', '000', 'Other')"));
        db->close();
    }
    ScriptedMsg msg(gtestMsgFailure());
    StartConfiguration({QStringLiteral("auto"), QStringLiteral("INI=") + ini});
    EXPECT_EQ(exitCodes, QList<int>{ExitSuccess});
    EXPECT_EQ(scalar(primary, "SELECT group_concat(CompanyCode || BranchCode || '=' || CompanyName, ',') FROM "
                              "(SELECT * FROM [Company Setup] ORDER BY CompanyCode, BranchCode)")
                      .toString(),
              QStringLiteral("00000=") + DefaultCompanyName + QStringLiteral(",00001=Branch One,01000=Other"));
}

TEST_F(UnattendedTest, WithoutAConfigurationFileTheConfigurationFolderIsUsed)
{
    ScriptedMsg msg(gtestMsgFailure());
    StartConfiguration({QStringLiteral("AUTO")});

    const QString folder = platform::windowsDirectory();
    EXPECT_EQ(exitCodes, QList<int>{ExitSuccess});
    const IniFile file(folder + "/TAV.INI");
    EXPECT_EQ(file.value("DataBases", "PrimaryDataBase"), folder + "/Tav.MDB");
    EXPECT_EQ(file.value("DataBases", "ReportsDataBase"), folder + "/TavRepo.MDB");
    EXPECT_EQ(file.value("DataBases", "PathToErrFile"), folder + "/TavErr.TXT");
    // An empty company gets its first row with the name.
    EXPECT_EQ(scalar(folder + "/Tav.MDB",
                     "SELECT CompanyCode || '/' || BranchCode || '/' || Branchname || '/' || CompanyName "
                     "FROM [Company Setup]")
                      .toString(),
              QStringLiteral("00/000/Main Branch/") + DefaultCompanyName);
    expectProgramFolderUntouched();
}

TEST_F(UnattendedTest, SettingsNotNamedTakeTheDefaultsBesideTheConfigurationFile)
{
    writeFile(ini, QStringLiteral("[DataBases]\nPrimaryDataBase=%1\nReportsDataBase=\nPathToErrFile=No db Specified\n")
                           .arg(primary));
    ScriptedMsg msg(gtestMsgFailure());
    StartConfiguration({QStringLiteral("Auto"), QStringLiteral("INIONLY"), QStringLiteral("INI=") + ini});
    EXPECT_EQ(exitCodes, QList<int>{ExitSuccess});
    const IniFile file(ini);
    EXPECT_EQ(file.value("DataBases", "ReportsDataBase"), tempPath("run/TavRepo.MDB"));
    EXPECT_EQ(file.value("DataBases", "PathToErrFile"), tempPath("run/TavErr.TXT"));
    EXPECT_TRUE(QFileInfo(tempPath("run/TavRepo.MDB")).isFile());
}

TEST_F(UnattendedTest, AFailureIsShownAndTheProgramEndsWithoutConfiguring)
{
    writeIni(tempPath("nowhere/Company.MDB"), reports);
    const QString before = readFile(ini);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("TavConfig"), vbOK, std::nullopt, MsgIcon::None, MsgButtons::OK});
    StartConfiguration({QStringLiteral("Auto INIONLY"), QStringLiteral("INI=") + ini});
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(exitCodes, QList<int>{ExitNotConfigured});
    EXPECT_EQ(readFile(ini), before);
}

// The program itself, as the main program runs it: arguments, exit code, files.
TEST_F(UnattendedTest, TheProgramRunsUnattendedAndExitsWithZero)
{
    const QString program = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../../config/TavConfig");
    if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "TavConfig is not built: " << program.toStdString();
    writeIni(primary, reports);

    const platform::RunResult first =
            platform::runAndWait(program, {QStringLiteral("Auto INIONLY"), QStringLiteral("INI=") + ini}, 60000);
    EXPECT_TRUE(first.succeeded()) << first.errorText.toStdString() << " exit " << first.exitCode;
    EXPECT_EQ(scalar(primary, "SELECT count(*) FROM [Company Setup]").toLongLong(), 0);
    EXPECT_EQ(IniFile(ini).value("DataBases", "PathToErrFile"), tempPath("run/TavErr.TXT"));

    const platform::RunResult second =
            platform::runAndWait(program, {QStringLiteral("Auto"), QStringLiteral("INI=") + ini}, 60000);
    EXPECT_TRUE(second.succeeded()) << second.errorText.toStdString() << " exit " << second.exitCode;
    EXPECT_EQ(scalar(primary, "SELECT CompanyName FROM [Company Setup]").toString(), DefaultCompanyName);
}
