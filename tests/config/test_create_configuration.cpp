// Creating a configuration from the configuration window: the interactive run.

#include "tavconfig_fixture.h"

#include "DesktopEntry.h"

#include "db/sessions.h"
#include "ini/ini_file.h"
#include "schema/schema_builder.h"

#include <QDir>
#include <QFileInfo>

using namespace tavconfig;

namespace {

// An INI with other sections and keys that must survive.
const QString kOtherIni = QStringLiteral("; kept comment\n"
                                         "[intl]\n"
                                         "sCurrency=R\n"
                                         "\n"
                                         "[DataBases]\n"
                                         "PrimaryDataBase=/old/Company.MDB\n"
                                         "HistoryDataBase1=/old/Hist1.MDB\n"
                                         "\n"
                                         "[Printers]\n"
                                         "Default=Office\n");

} // namespace

class CreateConfigurationTest : public TavConfigTest {
protected:
    void SetUp() override
    {
        TavConfigTest::SetUp();
        details = openDetailsWindow();
        ini = tempPath("cfg/TAV.INI");
        primary = tempPath("cfg/Company.MDB");
        reports = tempPath("cfg/Reports.MDB");
        errorLog = tempPath("cfg/Errors.TXT");
        QDir().mkpath(tempPath("cfg"));
        setBox("INIFileLocation", ini);
        setBox("PrimaryDBLocation", primary);
        setBox("ReportsDBLocation", reports);
        setBox("ErrorFileLocation", errorLog);
        setBox("ProgramGroupName", QStringLiteral("Tav Books"));
        setBox("LabelForIcon", QStringLiteral("Acme Books"));
        setBox("ProgramNameLocation", QStringLiteral("/opt/tavora/Tav32"));
        // The box is read-only for the user; the test sets it as a read would.
        setBox("CompanyName", QStringLiteral("Acme Trading"));
    }

    static ExpectedBox overwrite(const QString &boxText, int answer)
    {
        ExpectedBox b;
        b.title = QStringLiteral("WARNING - OVERWRITE FILE");
        b.answer = answer;
        b.icon = MsgIcon::Critical;
        b.buttons = MsgButtons::YesNoCancel;
        Q_UNUSED(boxText); // the full texts are checked in EachFileHasItsOwnOverwriteQuestion
        return b;
    }
    static ExpectedBox created()
    {
        return {QStringLiteral("New Company Created Successfully"), vbOK,
                QStringLiteral("New Program Group / Item configured succesfully.\n"
                               "Select the new company icon from the program group."),
                MsgIcon::None, MsgButtons::OK};
    }

    // The configuration file names the two databases and the error log at their full paths.
    void expectIniNamesTheFiles() const
    {
        const IniFile file(ini);
        EXPECT_EQ(file.value("DataBases", "PrimaryDataBase"), primary);
        EXPECT_EQ(file.value("DataBases", "ReportsDataBase"), reports);
        EXPECT_EQ(file.value("DataBases", "PathToErrFile"), errorLog);
    }

    ConfigurationDetails *details = nullptr;
    QString ini, primary, reports, errorLog;
};

TEST_F(CreateConfigurationTest, NewFilesCopyBothTemplatesWriteTheIniTheNameAndTheShortcut)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(created());
    details->CreateConfiguration_Click();
    EXPECT_TRUE(msg.done());

    // Both databases from the templates.
    EXPECT_EQ(scalar(primary, "PRAGMA user_version").toLongLong(), kSchemaVersion);
    EXPECT_EQ(scalar(primary, "SELECT count(*) FROM sqlite_master WHERE name = 'FinancialCalendar'").toLongLong(), 1);
    EXPECT_EQ(scalar(reports, "SELECT count(*) FROM sqlite_master WHERE name = 'Reports'").toLongLong(), 1);
    // The company name in the company's row.
    EXPECT_EQ(scalar(primary, "SELECT CompanyName FROM [Company Setup] WHERE CompanyCode = '00' AND BranchCode = '000'")
                      .toString(),
              QStringLiteral("Acme Trading"));
    EXPECT_EQ(scalar(primary, "SELECT count(*) FROM [Company Setup]").toLongLong(), 1);
    // The row starts with an invoice style, so that a posted invoice prints before anyone sets one.
    EXPECT_EQ(scalar(primary, "SELECT InvoiceType FROM [Company Setup]").toString(), QStringLiteral("Logo A4 VAT"));
    // The three keys.
    IniFile file(ini);
    EXPECT_EQ(file.value("DataBases", "PrimaryDataBase"), primary);
    EXPECT_EQ(file.value("DataBases", "ReportsDataBase"), reports);
    EXPECT_EQ(file.value("DataBases", "PathToErrFile"), errorLog);
    EXPECT_FALSE(file.value("DataBases", "HistoryDataBase1").has_value());
    // The error log is only named: the main program creates it.
    EXPECT_FALSE(QFileInfo::exists(errorLog));
    // The desktop entry starts Tav32 with this configuration.
    const QString entry = tempPath("data/applications/Tav Books/Acme Books.desktop");
    const QString text = readFile(entry);
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nName=Acme Books\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=/opt/tavora/Tav32 /INI=") + ini + u'\n')) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));
    // The window stays for another run.
    EXPECT_TRUE(details->isVisible());
    EXPECT_TRUE(exitCodes.isEmpty());
}

TEST_F(CreateConfigurationTest, ExistingIniAnsweredYesChangesOnlyTheThreeKeys)
{
    writeFile(ini, kOtherIni);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(overwrite(ini, vbYes)).expect(created());
    details->CreateConfiguration_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(readFile(ini), QStringLiteral("; kept comment\n"
                                            "[intl]\n"
                                            "sCurrency=R\n"
                                            "\n"
                                            "[DataBases]\n"
                                            "PrimaryDataBase=") +
                                     primary +
                                     QStringLiteral("\n"
                                                    "HistoryDataBase1=/old/Hist1.MDB\n"
                                                    "ReportsDataBase=") +
                                     reports + QStringLiteral("\nPathToErrFile=") + errorLog +
                                     QStringLiteral("\n"
                                                    "\n"
                                                    "[Printers]\n"
                                                    "Default=Office\n"));
}

TEST_F(CreateConfigurationTest, ExistingIniAnsweredNoIsLeftUntouched)
{
    writeFile(ini, kOtherIni);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(overwrite(ini, vbNo)).expect(created());
    details->CreateConfiguration_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(readFile(ini), kOtherIni);
    EXPECT_EQ(scalar(primary, "SELECT CompanyName FROM [Company Setup]").toString(), QStringLiteral("Acme Trading"));
    EXPECT_TRUE(QFileInfo(reports).isFile());
}

// A kept company database (a second workstation set up on it, its path typed
// by hand) keeps its own company name: the box holds another name, which the
// clerk cannot edit. Only a row without a name gets the box's name.
TEST_F(CreateConfigurationTest, ExistingCompanyDatabaseAnsweredNoIsKeptWithItsName)
{
    const struct {
        const char *before; // nullptr: the row's name is Null
        const char *after;
    } cases[] = {{"Old Name", "Old Name"}, {"  ", "Acme Trading"}, {nullptr, "Acme Trading"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before ? c.before : "Null");
        for (const QString &path : {primary, ini, reports}) QFile::remove(path);
        makeCompany(primary, QStringLiteral("Old Name"));
        {
            auto db = Database::open(primary);
            db->execute(QStringLiteral("UPDATE [Company Setup] SET CompanyName = ?"),
                        {c.before ? Variant(QString::fromUtf8(c.before)) : Variant()});
            db->close();
        }
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(overwrite(primary, vbNo)).expect(created());
        details->CreateConfiguration_Click();
        EXPECT_TRUE(msg.done());
        // The same database, its row kept.
        EXPECT_EQ(scalar(primary, "SELECT count(*) FROM [Company Setup]").toLongLong(), 1);
        EXPECT_EQ(scalar(primary, "SELECT Branchname || '/' || CompanyName FROM [Company Setup]").toString(),
                  QStringLiteral("Main Branch/") + QString::fromUtf8(c.after));
        EXPECT_EQ(IniFile(ini).value("DataBases", "PrimaryDataBase"), primary);
    }
}

// An empty company database taken over by its "..." button shows the default
// name and is left as it is; kept when the configuration is created, it then
// gets its company's first row, named as the box shows.
TEST_F(CreateConfigurationTest, AnEmptyCompanyTakenOverGetsItsFirstRowWhenCreated)
{
    createCompanyDatabase(primary);
    ScriptedMsg msg(gtestMsgFailure());
    ExpectedBox useMdb;
    useMdb.title = QStringLiteral("Use Information In This MDB File");
    useMdb.answer = vbYes;
    msg.expect(useMdb);
    dialogAnswers = {primary};
    details->ChangePrimaryDBPAth_Click();
    EXPECT_EQ(box("CompanyName")->text(), DefaultCompanyName);
    EXPECT_EQ(scalar(primary, "SELECT count(*) FROM [Company Setup]").toLongLong(), 0);

    msg.expect(overwrite(primary, vbNo)).expect(created());
    details->CreateConfiguration_Click();
    EXPECT_TRUE(msg.done());
    ASSERT_EQ(scalar(primary, "SELECT count(*) FROM [Company Setup]").toLongLong(), 1);
    EXPECT_EQ(scalar(primary, "SELECT CompanyCode || '|' || BranchCode || '|' || CompanyName || '|' || "
                              "(EndOfFinPeriod IS NOT NULL) FROM [Company Setup]")
                      .toString(),
              QStringLiteral("00|000|") + DefaultCompanyName + QStringLiteral("|1"));
}

TEST_F(CreateConfigurationTest, ExistingCompanyDatabaseAnsweredYesIsReplacedByANewOne)
{
    makeCompany(primary, QStringLiteral("Old Name"));
    {
        auto db = Database::open(primary);
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode) VALUES ('01', '000')"));
        db->close();
    }
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(overwrite(primary, vbYes)).expect(created());
    details->CreateConfiguration_Click();
    EXPECT_TRUE(msg.done());
    // A fresh database: only the row the name needed.
    EXPECT_EQ(scalar(primary, "SELECT count(*) FROM [Company Setup]").toLongLong(), 1);
    EXPECT_EQ(scalar(primary, "SELECT CompanyName FROM [Company Setup]").toString(), QStringLiteral("Acme Trading"));
    // Nothing left beside it.
    const QStringList left = QDir(tempPath("cfg")).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : left) EXPECT_FALSE(name.contains(QLatin1String(".new-"))) << name.toStdString();
}

// The window stays after a run and Create starts again from the first check:
// the files the first run made are now asked about one by one, and the answers
// of one run count for nothing in the next.
TEST_F(CreateConfigurationTest, CreateAgainAsksAboutTheFilesTheFirstRunMade)
{
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(created());
        details->CreateConfiguration_Click();
        EXPECT_TRUE(msg.done());
    }
    // Work done in the new company after the first run, and a configuration
    // file changed by hand since.
    {
        auto db = Database::open(primary);
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode) VALUES ('01', '000')"));
        db->close();
    }
    writeFile(ini, readFile(ini) + QStringLiteral("\n[intl]\nsCurrency=R\n"));
    const QString iniBefore = readFile(ini);

    // Second run: No to each file kept; the error log was only named, so it is not asked about.
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(overwrite(primary, vbNo))
                .expect(overwrite(ini, vbNo))
                .expect(overwrite(reports, vbNo))
                .expect(created());
        details->CreateConfiguration_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(readFile(ini), iniBefore);
    EXPECT_EQ(scalar(primary, "SELECT count(*) FROM [Company Setup]").toLongLong(), 2);

    // Third run: Yes to the company database, then Cancel: nothing replaced, nothing written.
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(overwrite(primary, vbYes)).expect(overwrite(ini, vbCancel));
        details->CreateConfiguration_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(scalar(primary, "SELECT count(*) FROM [Company Setup]").toLongLong(), 2);
    EXPECT_EQ(readFile(ini), iniBefore);
    EXPECT_TRUE(details->isVisible());
    EXPECT_TRUE(exitCodes.isEmpty());
}

TEST_F(CreateConfigurationTest, CancelStopsBeforeAnythingIsWritten)
{
    writeFile(ini, kOtherIni);
    writeFile(errorLog, QStringLiteral("old line\n"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(overwrite(ini, vbYes)).expect(overwrite(errorLog, vbCancel));
    details->CreateConfiguration_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(readFile(ini), kOtherIni);
    EXPECT_EQ(readFile(errorLog), QStringLiteral("old line\n"));
    EXPECT_FALSE(QFileInfo::exists(primary));
    EXPECT_FALSE(QFileInfo::exists(reports));
    EXPECT_FALSE(QFileInfo::exists(desktopentry::applicationsFolder()));
}

TEST_F(CreateConfigurationTest, AnExistingErrorLogIsKeptWhateverTheAnswer)
{
    // The clerks' log is never emptied or written: Yes and No both go on and keep it.
    for (const int answer : {vbNo, vbYes}) {
        SCOPED_TRACE(answer);
        writeFile(errorLog, QStringLiteral("old line\n"));
        QFile::remove(primary);
        QFile::remove(reports);
        QFile::remove(ini);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(overwrite(errorLog, answer)).expect(created());
        details->CreateConfiguration_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(readFile(errorLog), QStringLiteral("old line\n"));
        EXPECT_EQ(IniFile(ini).value("DataBases", "PathToErrFile"), errorLog);
    }
}

TEST_F(CreateConfigurationTest, TheOverwriteQuestionQuotesThePathAsTyped)
{
    writeFile(reports, QStringLiteral("x"));
    const QString typed = QStringLiteral("  ") + reports + QStringLiteral(" ");
    setBox("ReportsDBLocation", typed);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("WARNING - OVERWRITE FILE"), vbCancel,
                typed + QStringLiteral(" already exists! Do you want to overwrite this file?\n\n"
                                       "This file may belong to another set of accounts from the Tavora system!\n\n"
                                       "Select Yes to Over Write\n"
                                       "Select No to save settings to the existing file\n"
                                       "Select Cancel to change the location of the Reports Database"),
                MsgIcon::Critical, MsgButtons::YesNoCancel});
    details->CreateConfiguration_Click();
    EXPECT_TRUE(msg.done());
}

// Each of the four files has its own last lines in the question: what No does
// to it and where Cancel sends the user back to. Cancel stops the run with
// nothing written.
TEST_F(CreateConfigurationTest, EachFileHasItsOwnOverwriteQuestion)
{
    struct Case {
        const char *box;
        QString *path;
        const char *selectNo;
        const char *selectCancel;
    };
    const Case cases[] = {
            {"PrimaryDBLocation", &primary, "Select No to save settings to the existing file",
             "Select Cancel to change the location of the Primary Database"},
            {"INIFileLocation", &ini, "Select No to save settings to the existing file",
             "Select Cancel to change the location of the INI File"},
            {"ReportsDBLocation", &reports, "Select No to save settings to the existing file",
             "Select Cancel to change the location of the Reports Database"},
            {"ErrorFileLocation", &errorLog, "Select No to use the existing file",
             "Select Cancel to change the location of the Error Log"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        for (const QString *p : {&primary, &ini, &reports, &errorLog}) QFile::remove(*p);
        writeFile(*c.path, QStringLiteral("x"));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("WARNING - OVERWRITE FILE"), vbCancel,
                    *c.path +
                            QStringLiteral(" already exists! Do you want to overwrite this file?\n\n"
                                           "This file may belong to another set of accounts from the Tavora "
                                           "system!\n\n"
                                           "Select Yes to Over Write\n") +
                            QString::fromLatin1(c.selectNo) + u'\n' + QString::fromLatin1(c.selectCancel),
                    MsgIcon::Critical, MsgButtons::YesNoCancel});
        details->CreateConfiguration_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(readFile(*c.path), QStringLiteral("x"));
        for (const QString *p : {&primary, &ini, &reports, &errorLog})
            if (p != c.path) { EXPECT_FALSE(QFileInfo::exists(*p)) << p->toStdString(); }
    }
}

// Paths typed with blanks around them are used trimmed: the configuration file
// and the databases are made at the trimmed paths and the configuration file
// names them so; the company name is written as it stands in its box.
TEST_F(CreateConfigurationTest, PathsTypedWithBlanksAroundThemAreUsedTrimmed)
{
    for (const char *name : {"INIFileLocation", "PrimaryDBLocation", "ReportsDBLocation", "ErrorFileLocation"})
        setBox(name, QStringLiteral("  ") + box(name)->text() + QStringLiteral("  "));
    setBox("CompanyName", QStringLiteral("Acme Trading "));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(created());
    details->CreateConfiguration_Click();
    EXPECT_TRUE(msg.done());
    expectIniNamesTheFiles();
    EXPECT_EQ(scalar(primary, "SELECT CompanyName FROM [Company Setup]").toString(), QStringLiteral("Acme Trading "));
    EXPECT_TRUE(QFileInfo(reports).isFile());
    EXPECT_EQ(QDir(tempPath("cfg")).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("Company.MDB"), QStringLiteral("Reports.MDB"), QStringLiteral("TAV.INI")}));
}

// Paths typed relative to the folder TavConfig runs in: the files are made
// there, and the configuration file names them in full, so that the main
// program, started from its shortcut in another folder, opens the files made
// here and not others of the same name beside it.
TEST_F(CreateConfigurationTest, RelativePathsAreWrittenInFullToTheConfigurationFile)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tempPath("cfg")));
    setBox("PrimaryDBLocation", QStringLiteral("Company.MDB"));
    setBox("ReportsDBLocation", QStringLiteral(" Reports.MDB"));
    setBox("ErrorFileLocation", QStringLiteral("Errors.TXT"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(created());
    details->CreateConfiguration_Click();
    QDir::setCurrent(before);
    EXPECT_TRUE(msg.done());
    expectIniNamesTheFiles();
    EXPECT_EQ(scalar(primary, "SELECT CompanyName FROM [Company Setup]").toString(), QStringLiteral("Acme Trading"));
    EXPECT_TRUE(QFileInfo(reports).isFile());
}

TEST_F(CreateConfigurationTest, BlankBoxesStopWithTheirMessage)
{
    struct Case {
        const char *box;
        const char *title;
        const char *text;
    };
    const Case cases[] = {
            {"CompanyName", "No Company Name Specified",
             "You must specify a Company Name in order to setup a new company!"},
            {"PrimaryDBLocation", "No Location For Primary Database Specified",
             "You must specify a Location for the Primary Database in order to setup a new company!"},
            {"INIFileLocation", "No Location For INI File Specified",
             "You must specify a Location for the ini file in order to setup a new company!"},
            {"ReportsDBLocation", "No Location For Reports Database Specified",
             "You must specify a Location for the Reports Database in order to setup a new company!"},
            {"ErrorFileLocation", "No Location For Error Log Specified",
             "You must specify a Location for the Error Log in order to setup a new company!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        const QString before = box(c.box)->text();
        setBox(c.box, QStringLiteral("   "));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QString::fromUtf8(c.title), vbOK, QString::fromUtf8(c.text), MsgIcon::Critical, MsgButtons::OK});
        details->CreateConfiguration_Click();
        EXPECT_TRUE(msg.done());
        setBox(c.box, before);
    }
    EXPECT_TRUE(QDir(tempPath("cfg")).isEmpty());
}

TEST_F(CreateConfigurationTest, BlankGroupMakesNoShortcutAndShowsNothing)
{
    setBox("ProgramGroupName", QStringLiteral("  "));
    ScriptedMsg msg(gtestMsgFailure());
    details->CreateConfiguration_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar(primary, "SELECT CompanyName FROM [Company Setup]").toString(), QStringLiteral("Acme Trading"));
    EXPECT_FALSE(QFileInfo::exists(desktopentry::applicationsFolder()));
}

TEST_F(CreateConfigurationTest, BlankProgramStartsTav32BesideTavConfig)
{
    setBox("ProgramNameLocation", QString());
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(created());
    details->CreateConfiguration_Click();
    const QString text = readFile(desktopentry::entryPath(QStringLiteral("Tav Books"), QStringLiteral("Acme Books")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=") + desktopentry::quoteExecArgument(defaultTav32Path()) + u' '))
            << text.toStdString();
    EXPECT_TRUE(defaultTav32Path().endsWith(QLatin1String("/Tav32")));
}

TEST_F(CreateConfigurationTest, IniOnlyEndsRightAfterTheConfigurationFile)
{
    state().commandLine.iniOnly = true;
    ScriptedMsg msg(gtestMsgFailure());
    details->CreateConfiguration_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(exitCodes, QList<int>{ExitSuccess});
    EXPECT_EQ(IniFile(ini).value("DataBases", "PrimaryDataBase"), primary);
    // The company name is not written, no shortcut.
    EXPECT_EQ(scalar(primary, "SELECT count(*) FROM [Company Setup]").toLongLong(), 0);
    EXPECT_FALSE(QFileInfo::exists(desktopentry::applicationsFolder()));
}

TEST_F(CreateConfigurationTest, AMissingFolderIsReportedAndNothingElseWritten)
{
    setBox("PrimaryDBLocation", tempPath("missing/Company.MDB"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("TavConfig"), vbOK);
    details->CreateConfiguration_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(QFileInfo::exists(ini));
    EXPECT_TRUE(details->isVisible());
    EXPECT_TRUE(exitCodes.isEmpty());
}

// Any file at a path counts, a hidden one too: nothing is replaced without the question.
TEST_F(CreateConfigurationTest, AHiddenFileIsNotReplacedWithoutAsking)
{
    const QString hidden = tempPath("cfg/.Company.MDB");
    writeFile(hidden, QStringLiteral("not a database"));
    setBox("PrimaryDBLocation", hidden);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(overwrite(hidden, vbCancel));
    details->CreateConfiguration_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(readFile(hidden), QStringLiteral("not a database"));
}

// Two boxes naming one file would write one file over the other (the
// configuration file's keys into the company database, the reports database
// over the company database): refused before anything is written.
TEST_F(CreateConfigurationTest, OneFileNamedInTwoBoxesIsRefusedAndNothingWritten)
{
    const struct {
        const char *box;
        const char *sameAs; // the box whose path it is given
    } cases[] = {{"INIFileLocation", "PrimaryDBLocation"},
                 {"ReportsDBLocation", "PrimaryDBLocation"},
                 {"ErrorFileLocation", "INIFileLocation"},
                 {"ErrorFileLocation", "ReportsDBLocation"}};
    const std::pair<const char *, QString> paths[] = {{"INIFileLocation", ini},
                                                      {"PrimaryDBLocation", primary},
                                                      {"ReportsDBLocation", reports},
                                                      {"ErrorFileLocation", errorLog}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        for (const auto &[name, path] : paths) setBox(name, path);
        QString shared;
        for (const auto &[name, path] : paths)
            if (qstrcmp(name, c.sameAs) == 0) shared = path;
        // Typed another way: spaces around it and a "." step in the folder.
        const QFileInfo fi(shared);
        setBox(c.box,
               QStringLiteral("  ") + fi.absolutePath() + QStringLiteral("/./") + fi.fileName() + QStringLiteral(" "));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Same File In Two Boxes"), vbOK);
        details->CreateConfiguration_Click();
        EXPECT_TRUE(msg.done());
        for (const auto &[name, path] : paths) EXPECT_FALSE(QFileInfo::exists(path)) << name;
        EXPECT_FALSE(QFileInfo::exists(desktopentry::applicationsFolder()));
        EXPECT_TRUE(exitCodes.isEmpty());
    }
}

// A company database that a clerk's program works in is not replaced under it
// (answered Yes): the run stops before anything is written; once that program
// has ended, the same answer replaces it.
TEST_F(CreateConfigurationTest, ACompanyDatabaseInUseIsNotReplaced)
{
    makeCompany(primary, QStringLiteral("Old Name"));
    auto clerk = Database::open(primary);
    const std::int64_t session = Sessions::registerSession(*clerk, QStringLiteral("clerk"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(overwrite(primary, vbYes)).expect(QStringLiteral("TavConfig"), vbOK);
        details->CreateConfiguration_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(scalar(primary, "SELECT CompanyName FROM [Company Setup]").toString(), QStringLiteral("Old Name"));
        EXPECT_FALSE(QFileInfo::exists(ini));
        EXPECT_FALSE(QFileInfo::exists(reports));
        EXPECT_TRUE(details->isVisible());
    }
    Sessions::removeSession(*clerk, session);
    clerk->close();
    clerk.reset();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(overwrite(primary, vbYes)).expect(created());
    details->CreateConfiguration_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar(primary, "SELECT CompanyName FROM [Company Setup]").toString(), QStringLiteral("Acme Trading"));
}

// The reports database keeps no sessions: a program that has it open keeps it
// from being replaced all the same.
TEST_F(CreateConfigurationTest, AnOpenReportsDatabaseIsNotReplaced)
{
    createTemplateDatabase(TemplateKind::Reports, reports);
    auto open = Database::open(reports);
    open->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(overwrite(reports, vbYes)).expect(QStringLiteral("TavConfig"), vbOK);
    details->CreateConfiguration_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(QFileInfo::exists(primary));
    EXPECT_FALSE(QFileInfo::exists(ini));
    open->close();
}

// The accounts program reads a database path of the configuration file at no
// more than 79 characters and the error log's at 119: a longer location is
// refused before anything is written, one of exactly that length is taken.
TEST_F(CreateConfigurationTest, ALocationLongerThanTheAccountsProgramReadsIsRefused)
{
    // A path of `length` characters in a folder of its own under cfg.
    const auto pathOf = [this](int length, const QString &file) {
        const QString base = tempPath("cfg") + QLatin1Char('/');
        const int folder = length - int(base.size()) - 1 - int(file.size());
        if (folder < 1) return QString();
        const QString dir = base + QString(folder, QLatin1Char('d'));
        QDir().mkpath(dir);
        return dir + QLatin1Char('/') + file;
    };
    const struct {
        const char *box;
        int most;
        const char *file;
    } cases[] = {{"PrimaryDBLocation", 79, "Company.MDB"},
                 {"ReportsDBLocation", 79, "Reports.MDB"},
                 {"ErrorFileLocation", 119, "Errors.TXT"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        const QString tooLong = pathOf(c.most + 1, QString::fromLatin1(c.file));
        if (tooLong.isEmpty()) GTEST_SKIP() << "the temporary folder's path is too long for this case";
        setBox(c.box, tooLong);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Location Too Long"), vbOK);
        details->CreateConfiguration_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_FALSE(QFileInfo::exists(tooLong));
        EXPECT_FALSE(QFileInfo::exists(ini));
        EXPECT_TRUE(exitCodes.isEmpty());
    }
    // The longest locations each field holds are taken and written whole.
    primary = pathOf(79, QStringLiteral("Company.MDB"));
    reports = pathOf(79, QStringLiteral("Reports.MDB"));
    errorLog = pathOf(119, QStringLiteral("Errors.TXT"));
    setBox("PrimaryDBLocation", primary);
    setBox("ReportsDBLocation", reports);
    setBox("ErrorFileLocation", errorLog);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(created());
    details->CreateConfiguration_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(QFileInfo::exists(primary));
    expectIniNamesTheFiles();
}

// An existing configuration file taken over (its paths read into the boxes),
// the configuration created from them, the program started again: the file
// picked once more gives the same paths and the company's own name. A folder
// or a hidden configuration file picked afterwards reads nothing: the boxes
// keep the stored paths and the file on disk is left as it was.
TEST_F(CreateConfigurationTest, AConfigurationTakenOverIsReadBackAfterARestartAndAFolderOrHiddenFileChangesNothing)
{
    // The file picked and taken over: its paths and the company's name fill the boxes.
    const auto takeOver = [this] {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Use Information In This INI File"), vbYes});
        dialogAnswers = {ini};
        details->ChangeINIFilePath_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(box("PrimaryDBLocation")->text(), primary);
        EXPECT_EQ(box("ReportsDBLocation")->text(), reports);
        EXPECT_EQ(box("ErrorFileLocation")->text(), errorLog);
        EXPECT_EQ(box("CompanyName")->text(), QStringLiteral("Old Name"));
    };
    makeCompany(primary, QStringLiteral("Old Name"));
    writeFile(ini, QStringLiteral("[DataBases]\nPrimaryDataBase=%1\nReportsDataBase=%2\nPathToErrFile=%3\n")
                           .arg(primary, reports, errorLog));
    for (const char *name : {"PrimaryDBLocation", "ReportsDBLocation", "ErrorFileLocation", "CompanyName"})
        setBox(name, QString());
    takeOver();
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(overwrite(ini, vbYes)).expect(overwrite(primary, vbNo)).expect(created());
        details->CreateConfiguration_Click();
        EXPECT_TRUE(msg.done());
    }
    expectIniNamesTheFiles();
    EXPECT_EQ(scalar(primary, "SELECT CompanyName FROM [Company Setup]").toString(), QStringLiteral("Old Name"));
    EXPECT_EQ(scalar(reports, "SELECT count(*) FROM sqlite_master WHERE name = 'Reports'").toLongLong(), 1);
    const QString stored = readFile(ini);

    // The program started again: fresh boxes until the file is picked.
    delete ConfigurationDetails::current();
    delete ConfigurationOptions::current();
    tavconfig::state().reset();
    details = openDetailsWindow();
    ASSERT_NE(details, nullptr);
    takeOver();

    const QString hidden = tempPath("cfg/.Other.INI");
    writeFile(hidden, QStringLiteral("[DataBases]\nPrimaryDataBase=/elsewhere/Company.MDB\n"
                                     "ReportsDataBase=/elsewhere/Reports.MDB\n"));
    const QString folder = tempPath("cfg/Folder.INI");
    ASSERT_TRUE(QDir().mkpath(folder));
    ScriptedMsg msg(gtestMsgFailure()); // no question
    for (const QString &path : {hidden, folder}) {
        SCOPED_TRACE(path.toStdString());
        dialogAnswers = {path};
        details->ChangeINIFilePath_Click();
        EXPECT_EQ(box("INIFileLocation")->text(), path);
        EXPECT_EQ(box("PrimaryDBLocation")->text(), primary);
        EXPECT_EQ(box("ReportsDBLocation")->text(), reports);
        EXPECT_EQ(box("CompanyName")->text(), QStringLiteral("Old Name"));
    }
    EXPECT_EQ(readFile(ini), stored);
    EXPECT_EQ(tavconfig::state().ChosenPrimaryDBPath, primary);
}
