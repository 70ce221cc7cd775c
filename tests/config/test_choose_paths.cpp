// Choosing the paths of the configuration window and taking over an existing
// configuration file or company database.

#include "tavconfig_fixture.h"

#include "schema/schema_builder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

using namespace tavconfig;

class ChoosePathsTest : public TavConfigTest {
protected:
    void SetUp() override
    {
        TavConfigTest::SetUp();
        details = openDetailsWindow();
    }

    // A company database whose company is named.
    QString namedCompany(const QString &name, const QString &file = QStringLiteral("Named.MDB"))
    {
        const QString path = tempPath(file);
        makeCompany(path, name);
        return path;
    }

    static ExpectedBox useIni(int answer)
    {
        return {QStringLiteral("Use Information In This INI File"), answer,
                QStringLiteral("Do you want the information from this ini file to be used for setting up this "
                               "company?"),
                MsgIcon::Question, MsgButtons::YesNo};
    }
    static ExpectedBox useMdb(int answer)
    {
        ExpectedBox b;
        b.title = QStringLiteral("Use Information In This MDB File");
        b.answer = answer;
        b.icon = MsgIcon::Question;
        b.buttons = MsgButtons::YesNo;
        return b;
    }
    static ExpectedBox failure(const QString &text)
    {
        return {QStringLiteral("TavConfig"), vbOK, text, MsgIcon::None, MsgButtons::OK};
    }

    ConfigurationDetails *details = nullptr;
};

TEST_F(ChoosePathsTest, EachChooserOpensOnItsTrimmedBoxAndCancelChangesNothing)
{
    struct Case {
        const char *box;
        void (ConfigurationDetails::*click)();
        const char *title;
        const char *filter;
        bool save;
    };
    const Case cases[] = {
            {"INIFileLocation", &ConfigurationDetails::ChangeINIFilePath_Click, "Path and File Name for INI File...",
             "Initialisation (*.INI)", false},
            {"PrimaryDBLocation", &ConfigurationDetails::ChangePrimaryDBPAth_Click,
             "Path and File Name for Primary Database...", "Database (*.MDB)", true},
            {"ReportsDBLocation", &ConfigurationDetails::ChangeReportsDBPAth_Click,
             "Path and File Name for Reports Database...", "Database (*.MDB)", true},
            {"ErrorFileLocation", &ConfigurationDetails::ChangeError_Click, "Path and File Name for Error Log...",
             "Text File (*.TXT)", true},
            {"ProgramNameLocation", &ConfigurationDetails::ChangeProgram_Click, "Path and File Name for Program...",
             "Tavora (Tav32)", true},
    };
    ScriptedMsg msg(gtestMsgFailure()); // no box at all
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        setBox(c.box, QStringLiteral("  /some/where/file  "));
        dialogRequests.clear();
        dialogAnswers = {std::nullopt};
        (details->*c.click)();
        ASSERT_EQ(dialogRequests.size(), 1);
        EXPECT_EQ(dialogRequests[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(dialogRequests[0].filter, QString::fromUtf8(c.filter));
        EXPECT_EQ(dialogRequests[0].save, c.save);
        EXPECT_EQ(dialogRequests[0].fileName, QStringLiteral("/some/where/file"));
        EXPECT_EQ(box(c.box)->text(), QStringLiteral("  /some/where/file  "));
    }
}

TEST_F(ChoosePathsTest, AConfigurationFileTakenOverFillsThePathsAndTheCompanyName)
{
    const QString company = namedCompany(QStringLiteral("Acme Trading"));
    const QString ini = tempPath("Existing.INI");
    writeFile(ini, QStringLiteral("[databases]\nprimarydatabase=%1\nReportsDataBase=/data/Repo.MDB\n"
                                  "PathToErrFile=/data/Err.TXT\n")
                           .arg(company));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(useIni(vbYes));
    dialogAnswers = {ini};
    details->ChangeINIFilePath_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(box("INIFileLocation")->text(), ini);
    EXPECT_EQ(box("PrimaryDBLocation")->text(), company);
    EXPECT_EQ(box("ReportsDBLocation")->text(), QStringLiteral("/data/Repo.MDB"));
    EXPECT_EQ(box("ErrorFileLocation")->text(), QStringLiteral("/data/Err.TXT"));
    EXPECT_EQ(box("CompanyName")->text(), QStringLiteral("Acme Trading"));
    EXPECT_EQ(state().ChosenPrimaryDBPath, company);
}

TEST_F(ChoosePathsTest, AnswerNoOrAMissingFileOnlyChangesTheBox)
{
    const QString ini = tempPath("Existing.INI");
    writeFile(ini, QStringLiteral("[DataBases]\nReportsDataBase=/data/Repo.MDB\n"));
    const QString reportsBefore = box("ReportsDBLocation")->text();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(useIni(vbNo));
    dialogAnswers = {ini, tempPath("Missing.INI")};
    details->ChangeINIFilePath_Click();
    EXPECT_EQ(box("INIFileLocation")->text(), ini);
    details->ChangeINIFilePath_Click(); // no question for a file that is not there
    EXPECT_EQ(box("INIFileLocation")->text(), tempPath("Missing.INI"));
    EXPECT_EQ(box("ReportsDBLocation")->text(), reportsBefore);
    EXPECT_TRUE(msg.done());
}

// Only a plain file is offered for taking over: a hidden configuration file
// (a name starting with a dot) or a folder asks nothing and reads nothing; the
// box keeps the path picked.
TEST_F(ChoosePathsTest, AHiddenFileOrAFolderAsksNothing)
{
    const QString hidden = tempPath(".Hidden.INI");
    writeFile(hidden, QStringLiteral("[DataBases]\nReportsDataBase=/data/Repo.MDB\n"));
    const QString folder = tempPath("Folder.INI");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString reportsBefore = box("ReportsDBLocation")->text();
    ScriptedMsg msg(gtestMsgFailure()); // no question
    for (const QString &path : {hidden, folder}) {
        SCOPED_TRACE(path.toStdString());
        dialogAnswers = {path};
        details->ChangeINIFilePath_Click();
        EXPECT_EQ(box("INIFileLocation")->text(), path);
        EXPECT_EQ(box("ReportsDBLocation")->text(), reportsBefore);
    }
}

TEST_F(ChoosePathsTest, MissingKeysKeepTheirBoxesAndAnEmptyValueEmptiesOne)
{
    const QString ini = tempPath("Partial.INI");
    writeFile(ini, QStringLiteral("[DataBases]\nReportsDataBase=\n"));
    const QString primaryBefore = box("PrimaryDBLocation")->text();
    const QString errorBefore = box("ErrorFileLocation")->text();
    ScriptedMsg msg(gtestMsgFailure());
    // Without PrimaryDataBase the company name is read from "No db Specified", which cannot be opened.
    msg.expect(useIni(vbYes)).expect(failure(QStringLiteral("Could not find file.")));
    dialogAnswers = {ini};
    details->ChangeINIFilePath_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(box("PrimaryDBLocation")->text(), primaryBefore);
    EXPECT_EQ(box("ReportsDBLocation")->text(), QString());
    EXPECT_EQ(box("ErrorFileLocation")->text(), errorBefore);
    EXPECT_EQ(box("CompanyName")->text(), DefaultCompanyName);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("No db Specified")));
}

// A company database whose [Company Setup] is empty: taking it over shows the
// default name and writes nothing, however often it is picked; the first row
// is written only when the configuration is created.
TEST_F(ChoosePathsTest, AnEmptyCompanyShowsTheDefaultNameAndWritesNothing)
{
    const QString path = tempPath("Empty.MDB");
    createCompanyDatabase(path);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(useMdb(vbYes)).expect(useMdb(vbYes));
    dialogAnswers = {path, path};
    details->ChangePrimaryDBPAth_Click();
    EXPECT_EQ(box("CompanyName")->text(), DefaultCompanyName);
    setBox("CompanyName", QStringLiteral("something else"));
    details->ChangePrimaryDBPAth_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(box("CompanyName")->text(), DefaultCompanyName);
    EXPECT_EQ(scalar(path, "SELECT count(*) FROM [Company Setup]").toLongLong(), 0);
}

TEST_F(ChoosePathsTest, ACompanyDatabaseAnsweredNoOrNotThere)
{
    const QString company = namedCompany(QStringLiteral("Acme Trading"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(useMdb(vbNo));
    dialogAnswers = {company};
    details->ChangePrimaryDBPAth_Click();
    EXPECT_EQ(box("PrimaryDBLocation")->text(), company);
    EXPECT_EQ(box("CompanyName")->text(), DefaultCompanyName);

    const QString missing = tempPath("New.MDB");
    msg.expect(useMdb(vbYes)).expect(failure(QStringLiteral("Could not find file.")));
    dialogAnswers = {missing};
    details->ChangePrimaryDBPAth_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(box("PrimaryDBLocation")->text(), missing);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(ChoosePathsTest, ANullCompanyNameIsReportedAndTheBoxKept)
{
    const QString path = tempPath("NullName.MDB");
    createCompanyDatabase(path);
    {
        auto db = Database::open(path);
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode) VALUES ('00', '000')"));
        db->close();
    }
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(useMdb(vbYes)).expect(failure(QStringLiteral("Invalid use of Null")));
    dialogAnswers = {path};
    details->ChangePrimaryDBPAth_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(box("CompanyName")->text(), DefaultCompanyName);
}

// A company database of several [Company Setup] rows: the name shown is the
// company's own row (main branch of company "00", the row a creation later
// names), whichever row was added first; reading writes nothing.
TEST_F(ChoosePathsTest, SeveralCompanyRowsShowTheCompanysOwnNameAndWriteNothing)
{
    const QString path = tempPath("Several.MDB");
    createCompanyDatabase(path);
    {
        auto db = Database::open(path);
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, CompanyName, EndOfFinPeriod) "
                                   "VALUES ('01', '000', 'Other Company', '2001-02-28'), "
                                   "('00', '001', 'North Branch', '2001-02-28'), "
                                   "('00', '000', 'Acme Trading', '2001-02-28')"));
        db->close();
    }
    const char *rows = "SELECT group_concat(ID || ':' || CompanyCode || BranchCode || ':' || CompanyName || ':' || "
                       "EndOfFinPeriod, '|') FROM [Company Setup]";
    const QString rowsBefore = scalar(path, rows).toString();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(useMdb(vbYes));
    dialogAnswers = {path};
    details->ChangePrimaryDBPAth_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(box("CompanyName")->text(), QStringLiteral("Acme Trading"));
    EXPECT_EQ(scalar(path, rows).toString(), rowsBefore);
}

// The real file dialog: neither the Open nor the Save dialog insists that the
// file exists, so a new configuration file's name can be typed in the Open
// dialog, and the box receives it.
TEST_F(ChoosePathsTest, TheRealDialogsTakeAFileThatDoesNotExistYet)
{
    struct Case {
        const char *box;
        void (ConfigurationDetails::*click)();
        QFileDialog::AcceptMode mode;
    };
    const Case cases[] = {
            {"INIFileLocation", &ConfigurationDetails::ChangeINIFilePath_Click, QFileDialog::AcceptOpen},
            {"ReportsDBLocation", &ConfigurationDetails::ChangeReportsDBPAth_Click, QFileDialog::AcceptSave},
    };
    ConfigurationDetails::setFileDialog({});
    ScriptedMsg msg(gtestMsgFailure()); // a new file: no question follows
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        const QString wanted = tempPath("NotYet.INI");
        ASSERT_FALSE(QFileInfo::exists(wanted));
        const QString before = box(c.box)->text();
        QString seen;
        QString offered;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                seen = QStringLiteral("no file dialog");
                return;
            }
            seen = QStringLiteral("%1 %2").arg(int(dialog->acceptMode())).arg(int(dialog->fileMode()));
            offered = dialog->selectedFiles().value(0);
            // A dialog that insists on an existing file would stop Accept with a box of its own.
            if (dialog->fileMode() != QFileDialog::AnyFile) {
                dialog->reject();
                return;
            }
            dialog->selectFile(wanted);
            static_cast<QDialog *>(dialog)->accept();
        });
        (details->*c.click)();
        EXPECT_EQ(seen, QStringLiteral("%1 %2").arg(int(c.mode)).arg(int(QFileDialog::AnyFile)));
        // The dialog opens on the path its box held.
        EXPECT_EQ(offered, before);
        EXPECT_EQ(box(c.box)->text(), wanted);
        EXPECT_FALSE(QFileInfo::exists(wanted));
    }
}

// A file that is no company database: the failure's own description, and
// the company name kept; nothing is made of the file.
TEST_F(ChoosePathsTest, AFileThatIsNoCompanyDatabaseIsReportedAndTheNameKept)
{
    const QString text = tempPath("Notes.MDB");
    writeFile(text, QStringLiteral("not a database at all\n"));
    const QString noTable = tempPath("Other.MDB");
    {
        OpenOptions create;
        create.create = true;
        auto db = Database::open(noTable, create);
        db->execute(QStringLiteral("CREATE TABLE Something (ID INTEGER)"));
        db->close();
    }
    for (const QString &path : {text, noTable}) {
        SCOPED_TRACE(path.toStdString());
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(useMdb(vbYes));
        ExpectedBox reported;
        reported.title = QStringLiteral("TavConfig");
        reported.answer = vbOK;
        reported.icon = MsgIcon::None;
        reported.buttons = MsgButtons::OK;
        msg.expect(reported);
        setBox("CompanyName", QStringLiteral("Kept"));
        dialogAnswers = {path};
        details->ChangePrimaryDBPAth_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(box("CompanyName")->text(), QStringLiteral("Kept"));
        EXPECT_EQ(box("PrimaryDBLocation")->text(), path);
    }
}
