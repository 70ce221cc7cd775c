// Self-tests of the scenario runner, on its own fixture form (fixture_program.cpp):
// what each command does to a live form, that every kind of mismatch fails the
// script at the right line, that modal dialogs are driven by the script's next
// commands, and that a second clerk runs in its own process.

#include "engine.h"
#include "program_driver.h"
#include "script.h"
#include "tav_test.h"

#include <QDir>
#include <QFileInfo>

using ScenarioRunner = TavTest;

namespace {

struct Outcome {
    bool passed = false;
    QString failure;
};

// Runs a script (read from scriptPath when given, its includes found from there)
// in a fresh scenario folder under dir (with its own TAV_WINDIR).
Outcome runScript(const QString &dir, const QString &text, const QString &scriptPath = QString())
{
    static int runs = 0;
    const QString folder = QDir(dir).filePath(QStringLiteral("run%1").arg(++runs));
    QDir().mkpath(folder);
    tavtest::pointEnvironmentAt(folder);
    const QList<scenario::Command> commands = scenario::parseScript(text, scriptPath);
    std::unique_ptr<scenario::ProgramDriver> driver = scenario::makeFixtureDriver();
    scenario::EngineOptions options;
    options.scenarioDir = folder;
    options.sourceDir = QStringLiteral(TAV_SOURCE_DIR);
    options.runnerPath = QStringLiteral(TAV_SCENARIO_BINARY);
    options.clerkTimeoutMs = 30000;
    scenario::Engine engine(*driver, options);
    Outcome o;
    o.passed = engine.run(commands);
    o.failure = engine.failure();
    return o;
}

// Writes a script file under dir.
QString writeScript(const QString &dir, const QString &name, const QString &text)
{
    const QString path = QDir(dir).filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return path;
}

} // namespace

TEST_F(ScenarioRunner, DrivesTheFixtureFormThroughEveryKindOfCommand)
{
    const Outcome o = runScript(tempDir(), QStringLiteral(R"(
# typing, Enter as Tab, a length limit
start
expect window Fixture Form
expect focus Name
set Name Ann
key Name Enter
expect focus Other
set Other abcdefgh
expect text Other abcde
expect text Fixture.Name Ann

# a message box answered and checked
answer OK
click Greet
expect box Greeting | Hello Ann\nWelcome | information OK
expect text Result greeted

# menu bar command and a button in a frame
answer OK
menu File/Greet
expect box Greeting
menu CUSTOMERS/Master File
expect text Result customers
expect match Result ^cust

# a grid cell, double-clicked
doubleclick Grid 1 0
expect text Result picked r1c0

# input boxes: typed text and Cancel
answer OK Bob Smith
click Ask
expect input Your Name | Type your name:
expect text Result got: Bob Smith
answer Cancel
click Ask
expect input Your Name
expect text Result cancelled

# a modal dialog, driven from inside its loop
click OpenDialog
expect window Fixture Dialog
set DialogText hello
click OK
expect no window Fixture Dialog
expect text Result dialog: hello

expect disabled Disabled
expect enabled Greet
process-events
wait 20

# No keeps the program, Yes ends it
answer No
click Quit
expect box Quit Fixture | Really quit? | question YesNo
expect text Result still here
answer Yes
click Quit
expect box Quit Fixture
expect ended 0
expect no window Fixture Form
)"));
    EXPECT_TRUE(o.passed) << o.failure.toStdString();
}

TEST_F(ScenarioRunner, ARightClickOpensTheContextMenuOfTheCellAndItsCommandsAreNamed)
{
    const Outcome o = runScript(tempDir(), QStringLiteral(R"(
start
rightclick Grid 1 1
expect enabled NInsert
expect disabled GridMenu.NDelete
expect text NInsert &Insert / Add
menu Insert \/ Add
expect text Result insert at r1c1

# the open menu's command wins over the button and the menu bar command of the same caption
rightclick Grid 0 1
menu Greet
expect text Result greeted at r0c1
expect text Greet &Greet

# without a cell: the middle of the grid, in its cell area
rightclick Grid
menu Insert \/ Add
expect match Result ^insert at 
)"));
    EXPECT_TRUE(o.passed) << o.failure.toStdString();
}

// A drag by hand from one cell onto another: the program's own drag starts
// from the press and the move, and its data is dropped on the second cell.
TEST_F(ScenarioRunner, ADragCarriesACellOntoAnotherWithTheButtonTheScriptNames)
{
    const Outcome o = runScript(tempDir(), QStringLiteral(R"(
start
drag Grid 0 0 1 1 right
expect text Result dropped r0c0 on r1c1
drag Grid 1 0 0 1 right
expect text Result dropped r1c0 on r0c1
# the fixture drags with the right button only: a left-button drag starts nothing
drag Grid 0 0 1 1
expect text Result dropped r1c0 on r0c1
# onto another control: the name box takes the cell
drag Grid 1 1 onto Name right
expect text Result dropped r1c1 on Name
)"));
    EXPECT_TRUE(o.passed) << o.failure.toStdString();

    struct Case {
        const char *script;
        const char *failure;
    };
    const Case cases[] = {
            {"start\ndrag Grid 0 0 5 1 right\n", "Grid has no cell at row 5, column 1"},
            {"start\ndrag Name 0 0 1 1 right\n", "Name is not a list or grid"},
            {"start\ndrag Grid 0 0 onto Nowhere right\n", "no control named Nowhere"},
    };
    for (const Case &c : cases) {
        const Outcome failing = runScript(tempDir(), QString::fromUtf8(c.script));
        EXPECT_FALSE(failing.passed) << c.script;
        EXPECT_TRUE(failing.failure.contains(QString::fromUtf8(c.failure))) << failing.failure.toStdString();
    }
}

TEST_F(ScenarioRunner, MenuPathsSplitAtEachSlashNotAtAnEscapedOne)
{
    struct Case {
        const char *path;
        QStringList parts;
    };
    const Case cases[] = {
            {"Master File", {"Master File"}},
            {"CUSTOMERS/Master File", {"CUSTOMERS", "Master File"}},
            {R"(Insert \/ Add)", {"Insert / Add"}},
            {R"(Edit/Insert \/ Add)", {"Edit", "Insert / Add"}},
            {R"(Back\\/Slash)", {"Back\\", "Slash"}},
            {R"(C:\Temp)", {"C:\\Temp"}},
    };
    for (const Case &c : cases) EXPECT_EQ(scenario::splitMenuPath(QString::fromUtf8(c.path)), c.parts) << c.path;
}

TEST_F(ScenarioRunner, ConfigBuildsTheCompanyDatabaseAndQueriesSeeTheProgramsWrites)
{
    const Outcome o = runScript(tempDir(), QStringLiteral(R"(
config
company data/Company.MDB
reports Reports.MDB
errlog Tav.err
ini intl sCurrency R
sql CREATE TABLE FixtureNames (Name TEXT)

expect query SELECT count(*) FROM Users
----
0

start
set Name O'Brien
click Save
expect text Result saved
sql INSERT INTO FixtureNames VALUES (NULL), ('')
expect query SELECT Name,
  length(Name) FROM FixtureNames
  ORDER BY rowid
----
O'Brien	7
NULL	NULL
(empty)	0

expect query SELECT Name FROM FixtureNames WHERE Name = 'nobody'
)"));
    ASSERT_TRUE(o.passed) << o.failure.toStdString();
    // The scenario folder holds the configuration folder.
    const QDir run = QFileInfo(qEnvironmentVariable("TAV_WINDIR")).dir();
    const QString ini = QDir(qEnvironmentVariable("TAV_WINDIR")).filePath(QStringLiteral("TAV.INI"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("PrimaryDataBase=") + run.filePath(QStringLiteral("data/Company.MDB"))));
    EXPECT_TRUE(text.contains(QStringLiteral("ReportsDataBase=") + run.filePath(QStringLiteral("Reports.MDB"))));
    EXPECT_TRUE(text.contains(QStringLiteral("PathToErrFile=") + run.filePath(QStringLiteral("Tav.err"))));
    EXPECT_TRUE(text.contains(QStringLiteral("sCurrency=R")));
    EXPECT_TRUE(QFile::exists(run.filePath(QStringLiteral("Reports.MDB"))));
}

// Each script fails at the line given, with a reason that names the mismatch.
TEST_F(ScenarioRunner, EveryMismatchFailsTheScriptAtItsLine)
{
    struct Case {
        const char *name;
        const char *script;
        int line;
        const char *reason;
    };
    const Case cases[] = {
            {"unexpected box", "start\nclick Greet\n", 2, "unexpected message box \"Greeting\""},
            {"box not checked", "start\nanswer OK\nclick Greet\nclick Greet\n", 4, "does not check it"},
            {"box never shown", "start\nexpect box Greeting\n", 2, "no message box was shown"},
            {"wrong title", "start\nanswer OK\nclick Greet\nexpect box Hello\n", 4,
             "expected the message box \"Hello\""},
            {"wrong text", "start\nanswer OK\nclick Greet\nexpect box Greeting | Hello\n", 4, "and the script expects"},
            {"wrong icon", "start\nanswer OK\nclick Greet\nexpect box Greeting | Hello \\nWelcome | critical\n", 4,
             "has the icon information, not critical"},
            {"answer not a button", "start\nanswer Yes\nclick Greet\n", 3, "is not a button of the message"},
            {"typed answer to a message", "start\nanswer OK Ann\nclick Greet\n", 3,
             "types a text, but the box shown is a message"},
            {"Yes to an input box", "start\nanswer Yes\nclick Ask\n", 3, "is not OK or Cancel"},
            {"input where a box is", "start\nanswer OK\nclick Ask\nexpect box Your Name\n", 4,
             "expected a message box"},
            {"answer never used", "start\nanswer OK\n", 0, "was never used"},
            {"box left at the end", "start\nanswer OK\nclick Greet\n", 0, "does not check it"},
            {"wrong text in control", "start\nset Name Ann\nexpect text Name Anne\n", 3, "shows \"Ann\""},
            {"wrong focus", "start\nexpect focus Other\n", 2, "the focus is in Fixture.Name"},
            {"disabled button", "start\nclick Disabled\n", 2, "Disabled is disabled"},
            {"unknown control", "start\nclick Nothing\n", 2, "no control named Nothing"},
            {"control outside the dialog", "start\nclick OpenDialog\nclick Greet\n", 3,
             "is not in the dialog \"Fixture Dialog\""},
            {"script ends in a dialog", "start\nclick OpenDialog\nset DialogText x\n", 3, "was still open"},
            {"failure inside a dialog", "start\nclick OpenDialog\nexpect text DialogText x\nclick OK\n", 3,
             "shows \"\""},
            {"missing window", "start\nexpect window Other Form\n", 2, "open windows: \"Fixture Form\""},
            {"window still open", "start\nexpect no window Fixture Form\n", 2, "is open"},
            {"still running", "start\nexpect ended\n", 2, "still running"},
            {"wrong exit code", "start\nend\nexpect ended 3\n", 3, "exit code 0, not 3"},
            {"acting after the end", "start\nend\nclick Greet\n", 3, "the program has ended"},
            {"not started", "click Greet\n", 1, "has not been started"},
            {"menu command unknown", "start\nmenu File/Print\n", 2, "no menu command or button"},
            {"query rows differ", "config\ncompany C.MDB\n\nexpect query SELECT 1, 'a'\n----\n1\tb\n", 4,
             "the query gives"},
            {"query error", "config\ncompany C.MDB\n\nexpect query SELECT * FROM NoSuchTable\n", 4, "no such table"},
            {"query without database", "expect query SELECT 1\n----\n1\n", 1, "no company database"},
            {"unknown variable", "start\nset Name ${NOPE}\n", 2, "unknown variable"},
            {"typing into a label", "start\nset Result x\n", 2, "takes no typed text"},
            {"unknown key", "start\nkey Name Hyper+Q\n", 2, "unknown key"},
            {"two commands of one caption", "start\nmenu Greet\n", 2, "names 2 commands"},
            {"disabled menu command", "start\nrightclick Grid 0 0\nmenu Delete\n", 3, "\"Delete\" is disabled"},
            {"menu command not disabled", "start\nrightclick Grid 0 0\nexpect disabled NInsert\n", 3,
             "NInsert (\"Insert / Add\") is enabled"},
            {"right click beside the cells", "start\nrightclick Grid 5 0\n", 2, "has no cell at row 5"},
            {"check box not ticked", "start\nexpect checked Paid\n", 2, "Paid is unchecked"},
            {"option ticked", "start\nclick PayCash\nexpect unchecked PayCash\n", 3, "PayCash is checked"},
            {"no check box", "start\nexpect checked Greet\n", 2, "Greet is no check box or option button"},
            {"a menu held in its own loop", "start\nclick HeldMenu\nmenu Choose\n", 2,
             "the menu ExecMenu holds the command in a loop of its own"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = runScript(tempDir(), QString::fromUtf8(c.script));
        EXPECT_FALSE(o.passed);
        const QString prefix =
                c.line > 0 ? QStringLiteral("line %1: ").arg(c.line) : QStringLiteral("at the end of the script");
        EXPECT_TRUE(o.failure.startsWith(prefix)) << o.failure.toStdString();
        EXPECT_TRUE(o.failure.contains(QString::fromUtf8(c.reason))) << o.failure.toStdString();
    }
}

TEST_F(ScenarioRunner, TheProgramsEndInsideADialogOrDuringItsStartIsSeen)
{
    const Outcome inDialog = runScript(tempDir(), QStringLiteral(R"(
start
answer Yes
click OpenDialog
click QuitFromDialog
expect box Quit Fixture | Really quit?
expect ended 0
expect no window Fixture Dialog
)"));
    EXPECT_TRUE(inDialog.passed) << inDialog.failure.toStdString();

    const Outcome atStart = runScript(tempDir(), QStringLiteral(R"(
answer OK
start fail-start
expect box Fixture | Cannot start. | critical OK
expect ended 1
)"));
    EXPECT_TRUE(atStart.passed) << atStart.failure.toStdString();
}

TEST_F(ScenarioRunner, ScriptErrorsNameTheirLine)
{
    struct Case {
        const char *script;
        int line;
        const char *reason;
    };
    const Case cases[] = {
            {"start\n\nfrobnicate X\n", 3, "unknown command"},
            {"expect colour X red\n", 1, "unknown expectation"},
            {"click\n", 1, "needs a control name"},
            {"click Grid 1\n", 1, "optionally a row and a column"},
            {"rightclick Grid 1 x\n", 1, "optionally a row and a column"},
            {"@bob sql SELECT 1\n", 1, "takes no clerk"},
            {"wait soon\n", 1, "milliseconds"},
            {"expect box A | B | C | D\n", 1, "too many"},
            {"layout except Form1\n", 1, "needs the reason"},
            {"layout keep Form1 why\n", 1, "is followed by \"except"},
            {"expect no frame now\n", 1, "takes nothing more"},
            {"closebox\n", 1, "needs a window caption"},
            {"drag Grid 0 0 1\n", 1, "the row and column dropped on"},
            {"drag Grid 0 0 1 1 middle\n", 1, "optionally the button (left or right)"},
            {"drag Grid 0 x onto Name\n", 1, "onto and the control dropped on"},
            {"drag Grid 0 0 onto\n", 1, "the row and column dropped on"},
            {"drag Grid 0 x 1 1\n", 1, "the row and column dragged from"},
            {"expect frame Small wide\n", 1, "fixed or sizable, then min and max"},
            {"expect frame Small fixed max min\n", 1, "fixed or sizable, then min and max"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        try {
            scenario::parseScript(QString::fromUtf8(c.script));
            ADD_FAILURE() << "no script error";
        } catch (const scenario::ScriptError &e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.message().toStdString();
        }
    }
}

TEST_F(ScenarioRunner, TypingWithoutSelectingAndTheScreenExpectationsWorkOffscreenToo)
{
    const Outcome o = runScript(tempDir(), QStringLiteral(R"(
start
set Name Ann
key Name Home
type Name Jo
expect text Name JoAnn
key Name Ctrl+A
expect selection Name JoAnn
expect closebox Fixture Form
expect no frame
expect layout
expect layout Fixture Form
)"));
    EXPECT_TRUE(o.passed) << o.failure.toStdString();

    const Outcome wrong = runScript(tempDir(), QStringLiteral("start\nset Name Ann\nkey Name End\nexpect selection Name Ann\n"));
    EXPECT_FALSE(wrong.passed);
    EXPECT_TRUE(wrong.failure.contains(QStringLiteral("Name shows \"Ann\" with \"\" selected, the script expects \"Ann\" selected")))
            << wrong.failure.toStdString();
}

// Offscreen a script's keys and clicks do what a clerk's do at the screen:
// typing into a grid goes on into the cell editor its first key opened; a
// letter key gives its small letter and with Shift its capital; a click on an
// option button or check box, as wide as the window, lands on its indicator;
// an access key (Alt+letter) clicks its button before the next command.
TEST_F(ScenarioRunner, KeysAndClicksReachGridCellsOptionsAndAccessKeysAsAClerksDo)
{
    struct Case {
        const char *what;
        const char *script;
    };
    const Case cases[] = {
            {"typing into a grid cell", R"(
click Grid 0 0
type Grid Ab c
key Grid Enter
doubleclick Grid 0 0
expect text Result picked Ab c
)"},
            {"letter keys in a grid cell", R"(
click Grid 1 1
key Grid Shift+A
key Grid b
key Grid Enter
doubleclick Grid 1 1
expect text Result picked Ab
)"},
            {"letter keys in a text box", R"(
key Name Shift+Z
key Name z
expect text Name Zz
)"},
            {"a click on an option button", R"(
click PayCash
expect text Result paid by cash
expect checked PayCash
expect unchecked PayBank
click PayBank
expect text Result paid by bank
expect checked PayBank
expect unchecked PayCash
)"},
            {"a check box clicked and set", R"(
click Paid
expect text Result paid
expect checked Paid
set Paid off
expect text Result unpaid
expect unchecked Paid
set Paid on
expect text Result paid
)"},
            {"access keys of an option, a check box and a button", R"(
key Name Alt+C
expect text Result paid by cash
expect focus PayCash
key PayCash Alt+P
expect text Result paid
set Name Ann
answer OK
key Name Alt+G
expect box Greeting | Hello Ann\nWelcome | information OK
expect text Result greeted
)"},
    };
    for (const Case &c : cases) {
        const Outcome o = runScript(tempDir(), QStringLiteral("start\n") + QString::fromLatin1(c.script));
        EXPECT_TRUE(o.passed) << c.what << ": " << o.failure.toStdString();
    }
}

// A choice set in a fixed list runs the program's handler as a clerk's choice
// does, even of the item already shown.
TEST_F(ScenarioRunner, SetInAFixedListRunsTheProgramsHandlerOfTheChoice)
{
    const Outcome o = runScript(tempDir(), QStringLiteral(R"(
start
set Colour Green
expect text Result chose Green
expect text Colour Green
answer OK
click Greet
expect box Greeting
expect text Result greeted
set Colour Green
expect text Result chose Green
)"));
    EXPECT_TRUE(o.passed) << o.failure.toStdString();
}

TEST_F(ScenarioRunner, CloseboxClosesAnMdiChildAsAClerksClickDoes)
{
    // The child's title bar learns which of its buttons the pointer is over
    // from the pointer's moves, as a clerk's mouse goes there before it clicks.
    const Outcome o = runScript(tempDir(), QStringLiteral(R"(
start
click OpenChildren
expect window Fixture Child
expect closebox Fixture Child
closebox Fixture Child
expect no window Fixture Child
expect window Fixture Children
closebox Fixture Children
expect no window Fixture Children
)"));
    EXPECT_TRUE(o.passed) << o.failure.toStdString();
}

// A window's frame: its border (fixed or sizable) and the buttons of its title bar.
TEST_F(ScenarioRunner, ExpectFrameChecksTheBorderAndTheTitleBarsButtons)
{
    const Outcome o = runScript(tempDir(), QStringLiteral(R"(
start
expect frame Fixture sizable min max
expect frame Name sizable min max
click OpenSmall
expect frame Small fixed min
)"));
    EXPECT_TRUE(o.passed) << o.failure.toStdString();

    struct Case {
        const char *expectation;
        const char *failure;
    };
    for (const Case &c : {Case{"expect frame Small sizable min", "Small's frame is fixed min, the script expects sizable min"},
                          Case{"expect frame Small fixed", "Small's frame is fixed min, the script expects fixed"},
                          Case{"expect frame Small fixed min max", "the script expects fixed min max"},
                          Case{"expect frame Fixture fixed min max", "Fixture's frame is sizable min max"}}) {
        SCOPED_TRACE(c.expectation);
        const Outcome wrong =
                runScript(tempDir(), QStringLiteral("start\nclick OpenSmall\n%1\n").arg(QString::fromUtf8(c.expectation)));
        EXPECT_FALSE(wrong.passed);
        EXPECT_TRUE(wrong.failure.contains(QString::fromUtf8(c.failure))) << wrong.failure.toStdString();
    }
}

TEST_F(ScenarioRunner, ALayoutExceptionThatHidNoFaultFailsTheScriptAtItsEnd)
{
    // The fixture form is laid out well: an exception for its name box hides nothing.
    const Outcome o = runScript(tempDir(), QStringLiteral(R"(
start
layout except Fixture.Name the box was once too narrow
set Name Ann
expect layout
expect text Name Ann
)"));
    EXPECT_FALSE(o.passed);
    EXPECT_TRUE(o.failure.contains(QStringLiteral("at the end of the script:\n    a layout exception hid no layout fault "
                                                  "in the whole script (remove it):\n    line 3: layout except Fixture.Name")))
            << o.failure.toStdString();
}

TEST_F(ScenarioRunner, ASecondClerkRunsItsOwnProgramOnTheSameDatabase)
{
    const Outcome o = runScript(tempDir(), QStringLiteral(R"(
config
company Company.MDB
sql CREATE TABLE FixtureNames (Name TEXT)

start
set Name Ann
click Save
@bob start
@bob set Name Bob
@bob click Save
@bob expect text Result saved
expect text Name Ann

expect query SELECT Name FROM FixtureNames ORDER BY Name
----
Ann
Bob

# the clerk's own boxes and dialogs
@bob answer OK
@bob click Greet
@bob expect box Greeting | Hello Bob\nWelcome
@bob click OpenDialog
@bob set DialogText x
@bob click OK
@bob expect text Result dialog: x
@bob answer Yes
@bob click Quit
@bob expect box Quit Fixture
@bob expect ended
expect window Fixture Form
)"));
    EXPECT_TRUE(o.passed) << o.failure.toStdString();

    const Outcome failing = runScript(tempDir(), QStringLiteral("@bob start\n@bob expect text Result nope\n"));
    EXPECT_FALSE(failing.passed);
    EXPECT_TRUE(failing.failure.startsWith(QStringLiteral("clerk bob: line 2: @bob expect text Result nope")))
            << failing.failure.toStdString();

    const Outcome unstarted = runScript(tempDir(), QStringLiteral("@carol click Greet\n"));
    EXPECT_TRUE(unstarted.failure.startsWith(QStringLiteral("clerk carol: line 1: @carol click Greet\n")))
            << unstarted.failure.toStdString();
    EXPECT_TRUE(unstarted.failure.contains(QStringLiteral("the program has not been started")))
            << unstarted.failure.toStdString();

    // A clerk of another program is named in the config, by a program the runner has.
    const Outcome unknownProgram = runScript(tempDir(), QStringLiteral("config\nclerk dan spreadsheet\n"));
    EXPECT_FALSE(unknownProgram.passed);
    EXPECT_TRUE(unknownProgram.failure.contains(QStringLiteral("takes a clerk's name and a program (tav32, dbutility)")))
            << unknownProgram.failure.toStdString();
}

TEST_F(ScenarioRunner, IncludedFilesAreFoundFromTheFileThatIncludesThem)
{
    const QString dir = QDir(tempDir()).filePath(QStringLiteral("scripts"));
    writeScript(dir, QStringLiteral("preamble/open.inc"),
                QStringLiteral("# the form, greeted\nstart\ninclude greet.inc\n"));
    writeScript(dir, QStringLiteral("preamble/greet.inc"),
                QStringLiteral("set Name Ann\nanswer OK\nclick Greet\nexpect box Greeting | Hello Ann\\nWelcome\n"));
    const QString script = QStringLiteral("include ../preamble/open.inc\nexpect text Result greeted\n");
    const QString path = writeScript(dir, QStringLiteral("area/greeting.test"), script);

    const QList<scenario::Command> commands = scenario::parseScript(script, path);
    QStringList where;
    for (const scenario::Command &c : commands) where << c.location();
    EXPECT_EQ(where, (QStringList{QStringLiteral("../preamble/open.inc, line 2"),
                                  QStringLiteral("../preamble/greet.inc, line 1"),
                                  QStringLiteral("../preamble/greet.inc, line 2"),
                                  QStringLiteral("../preamble/greet.inc, line 3"),
                                  QStringLiteral("../preamble/greet.inc, line 4"), QStringLiteral("line 2")}));
    const Outcome o = runScript(tempDir(), script, path);
    EXPECT_TRUE(o.passed) << o.failure.toStdString();

    // A failure inside an included file names that file and its line.
    writeScript(dir, QStringLiteral("preamble/greet.inc"),
                QStringLiteral("set Name Ann\nanswer OK\nclick Greet\nexpect box Farewell\n"));
    const Outcome failing = runScript(tempDir(), script, path);
    EXPECT_FALSE(failing.passed);
    EXPECT_TRUE(failing.failure.startsWith(QStringLiteral("../preamble/greet.inc, line 4: expect box Farewell")))
            << failing.failure.toStdString();
}

TEST_F(ScenarioRunner, IncludeErrorsNameTheirFileAndLine)
{
    const QString dir = QDir(tempDir()).filePath(QStringLiteral("scripts"));
    writeScript(dir, QStringLiteral("bad.inc"), QStringLiteral("start\nfrobnicate X\n"));
    writeScript(dir, QStringLiteral("loop.inc"), QStringLiteral("include again.inc\n"));
    writeScript(dir, QStringLiteral("again.inc"), QStringLiteral("\ninclude loop.inc\n"));
    struct Case {
        const char *script;
        const char *file;
        int line;
        const char *reason;
    };
    const Case cases[] = {
            {"start\ninclude bad.inc\n", "bad.inc", 2, "unknown command"},
            {"\ninclude missing.inc\n", "", 2, "cannot read the included file"},
            {"include loop.inc\n", "again.inc", 2, "loop.inc includes itself"},
            {"include\n", "", 1, "needs a file name"},
            {"@bob include bad.inc\n", "", 1, "not to a clerk"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        try {
            scenario::parseScript(QString::fromUtf8(c.script), QDir(dir).filePath(QStringLiteral("main.test")));
            ADD_FAILURE() << "no script error";
        } catch (const scenario::ScriptError &e) {
            EXPECT_EQ(e.file(), QString::fromUtf8(c.file));
            EXPECT_EQ(e.line(), c.line);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.message().toStdString();
        }
    }
}
