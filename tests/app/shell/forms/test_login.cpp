#include "test_login_fixture.h"

#include "shell/forms/MainMenuCommands.h"
#include "shell/core/OpenDatabases.h"
#include "shell/forms/StartupHandOff.h"

#include "db/recordset.h"
#include "errors/error_log.h"
#include "errors/error_texts.h"
#include "shell/messages.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include "platform/platform.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

using LoginTest = LoginFixture;

const QString kFirstLoginText = QStringLiteral(
        "Login as\n  name : vole\n  password:vole\n\nYou can manage users by selecting the Setup button from the Main "
        "Menu "
        "and selecting User Access.\n\nDont forget to Grant yourself access to User Access (so that you can maintain "
        "users "
        "in future sessions) and dont forget to remove the 'vole' user to prevent people from using this user!");

const QString kOnlineHelpText =
        QStringLiteral("Tavora has a comprehesive on line help system!\n\nPress F1 or click the Help button on the "
                       "Main Menu at any time "
                       "to view the help!\n\n(This message will not appear after the Vole user is removed)");

ExpectedBox firstLoginBox()
{
    return {QStringLiteral("First Time Login"), vbOK, kFirstLoginText, MsgIcon::Information, MsgButtons::OK};
}
ExpectedBox onlineHelpBox()
{
    return {QStringLiteral("Tav Online Help"), vbOK, kOnlineHelpText, MsgIcon::Information, MsgButtons::OK};
}
QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

ExpectedBox invalidLoginBox()
{
    return {QStringLiteral("Invalid Login!"), vbOK, QStringLiteral("Invalid name or password specified"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

TEST_F(LoginTest, EmptyUsersGetsTheFirstUserWithRightsOneToFortyFour)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(firstLoginBox());
    loadLogin();
    EXPECT_TRUE(msg.done());

    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Users")), 1);
    Recordset users(*db, QStringLiteral("Users"), RecordsetType::Snapshot);
    EXPECT_EQ(users.value(QStringLiteral("UserName")).toString(), QStringLiteral("vole"));
    EXPECT_EQ(users.value(QStringLiteral("CompanyCode")).toString(), QStringLiteral("00"));
    EXPECT_EQ(users.value(QStringLiteral("BranchCode")).toString(), QStringLiteral("000"));
    for (int n = 1; n <= kRightCount; ++n) EXPECT_EQ(users.field(n + 3).value().toBool(), n <= 44) << "right " << n;

    // The stored password is a salted hash, not the word itself in any case.
    const QString stored = users.value(QStringLiteral("PassWord")).toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("vole"), Qt::CaseInsensitive));
}

TEST_F(LoginTest, FirstLoginMessageFollowsTheFirstRowOnly)
{
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(firstLoginBox());
        loadLogin()->close();
    }
    {
        // Shown again at every load while the first row is vole with its first password.
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(firstLoginBox());
        loadLogin()->close();
        EXPECT_TRUE(msg.done());
    }
    // A new password stops it.
    db->execute(QStringLiteral("UPDATE Users SET PassWord = ?"),
                {Variant(PasswordHash::hash(QStringLiteral("otter")))});
    {
        ScriptedMsg msg(gtestMsgFailure());
        loadLogin()->close();
        EXPECT_TRUE(msg.shown().isEmpty());
    }
    // With another user in the first row, a vole/vole row further down shows nothing.
    db->execute(QStringLiteral("DELETE FROM Users"));
    addUser(QStringLiteral("ANNA"), QStringLiteral("secret"));
    addUser(QStringLiteral("vole"), QStringLiteral("vole"), {}, QStringLiteral("001"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        loadLogin()->close();
        EXPECT_TRUE(msg.shown().isEmpty());
    }
}

TEST_F(LoginTest, FirstUserLogsInWhateverTheCase)
{
    struct Case {
        const char *name;
        const char *password;
    };
    {
        // The first load creates the user.
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(firstLoginBox());
        loadLogin()->close();
    }
    for (const Case &c : {Case{"vole", "vole"}, Case{"VOLE", "VOLE"}, Case{"Vole", "vOlE"}}) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(firstLoginBox()); // every load while vole/vole is the first row
        msg.expect(onlineHelpBox());
        TaMainMenu *menu = loginAs(QString::fromLatin1(c.name), QString::fromLatin1(c.password));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(msg.done());
        const ProgramState &state = programState();
        EXPECT_EQ(state.CurrentUserName, QString::fromLatin1(c.name).toUpper());
        EXPECT_EQ(state.CurrentCompanyCode, QStringLiteral("00"));
        EXPECT_EQ(state.UserRights, QStringLiteral("-1").repeated(44) + QStringLiteral(" 0"));
        EXPECT_TRUE(IsFormLoaded(QStringLiteral("TaMainMenu")));
        EXPECT_FALSE(IsFormLoaded(QStringLiteral("TaLogin")));
        // Back to the start for the next case.
        Sessions::endCurrentSession();
        delete TavDIMain::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        programState().reset();
    }
}

TEST_F(LoginTest, WrongPasswordOrUnknownNameRefusesAndAllowsRetries)
{
    addUser(QStringLiteral("ANNA"), QStringLiteral("Secret1"));
    ScriptedMsg msg(gtestMsgFailure());
    TaLogin *login = loadLogin();
    QLineEdit *name = box(login, "UserName");

    // Wrong passwords, an unknown name and names that would have broken a
    // query built from text: each is refused the same way, as often as typed.
    const char *attempts[][2] = {
            {"ANNA", "secret2"},     {"BOB", "Secret1"},     {"ANNA\" OR \"1\"=\"1", "x"},
            {"PassWord", "Secret1"}, {"O'Brien", "Secret1"}, {"ANNA", ""},
    };
    for (const auto &a : attempts) {
        SCOPED_TRACE(a[0]);
        msg.expect(invalidLoginBox());
        box(login, "UserPassWord")->setFocus();
        attempt(login, QString::fromLatin1(a[0]), QString::fromLatin1(a[1]));
        EXPECT_EQ(login->focusWidget(), name);
        // The typed name is selected, so typing replaces it.
        EXPECT_EQ(name->selectedText(), QString::fromLatin1(a[0]));
        EXPECT_EQ(login->mainMenu(), nullptr);
        EXPECT_TRUE(programState().UserRights.isEmpty());
        EXPECT_TRUE(programState().CurrentUserName.isEmpty());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Sessions")), 0);

    // The right password still works after all that (name in another case).
    attempt(login, QStringLiteral("anna"), QStringLiteral("SECRET1"));
    ASSERT_NE(login->mainMenu(), nullptr);
    EXPECT_EQ(programState().CurrentUserName, QStringLiteral("ANNA"));
    EXPECT_TRUE(msg.done());
}

TEST_F(LoginTest, EnterMovesOnLikeTabAndLogsInFromTheButton)
{
    addUser(QStringLiteral("ANNA"), QStringLiteral("pw"));
    ScriptedMsg msg(gtestMsgFailure());
    TaLogin *login = loadLogin();
    login->activateWindow();
    auto enter = [](QWidget *w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(w, &release);
    };
    QLineEdit *name = box(login, "UserName");
    QLineEdit *password = box(login, "UserPassWord");
    name->setFocus();
    name->setText(QStringLiteral("anna"));
    enter(name);
    EXPECT_EQ(login->focusWidget(), password);
    password->setText(QStringLiteral("pw"));
    enter(password);
    auto *button = login->findChild<QPushButton *>(QStringLiteral("Command2"));
    ASSERT_EQ(login->focusWidget(), button); // the disabled company box is passed over
    enter(button);
    EXPECT_NE(login->mainMenu(), nullptr);
    EXPECT_EQ(programState().CurrentUserName, QStringLiteral("ANNA"));
}

// User Access stores a password of any length: the login takes it whole, so a
// password longer than ten characters logs its user in.
TEST_F(LoginTest, PasswordBoxTakesTheWholePasswordShownHidden)
{
    addUser(QStringLiteral("ANNA"), QStringLiteral("ABCDEFGHIJKLMN"));
    ScriptedMsg msg(gtestMsgFailure());
    TaLogin *login = loadLogin();
    QLineEdit *password = box(login, "UserPassWord");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    password->clear();
    password->insert(QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_EQ(password->text(), QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_EQ(login->windowTitle(), QStringLiteral("Tavora Login"));
    auto *company = login->findChild<QComboBox *>(QStringLiteral("Combo1"));
    ASSERT_NE(company, nullptr);
    EXPECT_FALSE(company->isEnabled());
    EXPECT_EQ(company->currentText(), QStringLiteral("00"));
    attempt(login, QStringLiteral("anna"), QStringLiteral("abcdefghijklmn"));
    EXPECT_NE(login->mainMenu(), nullptr);
    EXPECT_EQ(programState().CurrentUserName, QStringLiteral("ANNA"));
}

TEST_F(LoginTest, LabelsAndButtonsCarryTheirTexts)
{
    addUser(QStringLiteral("ANNA"), QStringLiteral("x"));
    ScriptedMsg msg(gtestMsgFailure());
    TaLogin *login = loadLogin();
    const char *labels[][2] = {{"Label1", "Tav Login"},
                               {"Label3", "Tavora"},
                               {"Label5", "User Name"},
                               {"Label2", "Password"},
                               {"Label4", "Company"}};
    for (const auto &l : labels) {
        auto *label = login->findChild<QLabel *>(QString::fromLatin1(l[0]));
        ASSERT_NE(label, nullptr) << l[0];
        EXPECT_EQ(label->text(), QString::fromLatin1(l[1])) << l[0];
    }
    const char *buttons[][2] = {{"Command1", "Quit"}, {"Command2", "Login"}};
    for (const auto &b : buttons) {
        auto *button = login->findChild<QPushButton *>(QString::fromLatin1(b[0]));
        ASSERT_NE(button, nullptr) << b[0];
        EXPECT_EQ(button->text(), QString::fromLatin1(b[1])) << b[0];
    }
}

TEST_F(LoginTest, RightsComeFromTheFirstRowOfTheUser)
{
    // Added after the row of another branch: the lowest branch still decides.
    addUser(QStringLiteral("ANNA"), QStringLiteral("pw"), {}, QStringLiteral("001"));
    addUser(QStringLiteral("ANNA"), QStringLiteral("pw"), {3, 17});
    ScriptedMsg msg(gtestMsgFailure());
    ASSERT_NE(loginAs(QStringLiteral("Anna"), QStringLiteral("pw")), nullptr);
    EXPECT_EQ(programState().UserRights, rightsStringWithout({3, 17}));
    EXPECT_EQ(programState().UserRights.size(), 90);
}

TEST_F(LoginTest, UsersOfAnotherCompanyDoNotLogIn)
{
    addUser(QStringLiteral("ANNA"), QStringLiteral("pw"), {}, QStringLiteral("000"), QStringLiteral("01"));
    ScriptedMsg msg(gtestMsgFailure());
    TaLogin *login = loadLogin();
    msg.expect(invalidLoginBox());
    attempt(login, QStringLiteral("ANNA"), QStringLiteral("pw"));
    EXPECT_EQ(login->mainMenu(), nullptr);
    EXPECT_TRUE(msg.done());
}

TEST_F(LoginTest, CompanyCodeIsPaddedOnTheLeft)
{
    const char *cases[][2] = {{"", "00"}, {"  ", "00"}, {"7", "07"}, {" 5 ", "05"}, {"00", "00"}, {"12", "12"}};
    for (const auto &c : cases)
        EXPECT_EQ(TaLogin::companyCodeFrom(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

TEST_F(LoginTest, LoginWritesTheSessionAndClearsWorkRowsOfDeadSessions)
{
    addUser(QStringLiteral("ANNA"), QStringLiteral("pw"));
    const QString host = platform::hostName();
    // A session of this host whose process has gone, and one that still runs (this process).
    pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    db->execute(QStringLiteral("INSERT INTO Sessions (HostName, UserName, ProcessId) VALUES (?, 'ANNA', ?)"),
                {Variant(host), Variant(static_cast<long long>(child))});
    const qint64 dead = db->lastInsertRowId();
    const qint64 live = Sessions::registerSession(*db, QStringLiteral("BOB"));
    auto addRow = [&](const char *table, const QString &user, const QString &docKey) {
        db->execute(QStringLiteral("INSERT INTO ") + QString::fromLatin1(table) +
                            QStringLiteral(" ([User], BatchNo, DocKey) VALUES (?, 'CashBook', ?)"),
                    {Variant(user), docKey.isEmpty() ? Variant::null() : Variant(docKey)});
    };
    const QString deadKey = Sessions::makeDocKey(dead, QStringLiteral("CashBook"), QStringLiteral("1"));
    const QString liveKey = Sessions::makeDocKey(live, QStringLiteral("CashBook"), QStringLiteral("1"));
    addRow("[DrsTrans Tmp]", QStringLiteral("ANNA"), deadKey);   // goes
    addRow("[CrsTrans Tmp]", QStringLiteral("ANNA"), deadKey);   // goes
    addRow("[CrsTrans Tmp]", QStringLiteral("ANNA"), liveKey);   // a live session's document stays
    addRow("[CrsTrans Tmp]", QStringLiteral("ANNA"), QString()); // a batch meant to outlive the session stays
    addRow("[CrsTrans Tmp]", QStringLiteral("CARL"), deadKey);   // another user's rows stay
    db->execute(
            QStringLiteral("INSERT INTO SerialNumberCapture (StockCode, SerialNumber, DocKey) VALUES ('A', '1', ?)"),
            {Variant(deadKey)});

    ScriptedMsg msg(gtestMsgFailure());
    ASSERT_NE(loginAs(QStringLiteral("anna"), QStringLiteral("pw")), nullptr);

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [DrsTrans Tmp]")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CrsTrans Tmp] WHERE [User] = 'ANNA'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CrsTrans Tmp] WHERE [User] = 'CARL'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SerialNumberCapture")), 0);

    // This program's session row: this host, this process, the user upper-cased.
    const qint64 mine = Sessions::currentSessionId();
    ASSERT_NE(mine, 0);
    EXPECT_EQ(
            db->scalar(QStringLiteral("SELECT UserName FROM Sessions WHERE SessionId = ?"), {Variant(mine)}).toString(),
            QStringLiteral("ANNA"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ProcessId FROM Sessions WHERE SessionId = ?"), {Variant(mine)})
                      .toLongLong(),
              platform::processId());
}

TEST_F(LoginTest, ProgramEndedByAnErrorStillRemovesTheSessionRow)
{
    addUser(QStringLiteral("ANNA"), QStringLiteral("pw"));
    ScriptedMsg msg(gtestMsgFailure());
    ASSERT_NE(loginAs(QStringLiteral("anna"), QStringLiteral("pw")), nullptr);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Sessions")), 1);
    int exitCode = -1;
    ScopedExitFunction exit([&](int code) { exitCode = code; });
    terminateProgram(kExitAfterError); // the databases close before the session's own step runs
    EXPECT_EQ(exitCode, kExitAfterError);
    EXPECT_FALSE(db->isOpen());
    auto check = Database::open(dbPath);
    EXPECT_EQ(check->scalar(QStringLiteral("SELECT COUNT(*) FROM Sessions")).toLongLong(), 0);
    check->close();
    EXPECT_EQ(Sessions::currentSessionId(), 0);
}

TEST_F(LoginTest, PendingLoginStepsAreSkippedWithoutMessageAndNotReportedDone)
{
    addUser(QStringLiteral("ANNA"), QStringLiteral("pw"));
    ScriptedMsg msg(gtestMsgFailure());
    TaLogin *login = loadLogin();
    box(login, "UserName")->setFocus();
    box(login, "UserPassWord")->setFocus();
    attempt(login, QStringLiteral("ANNA"), QStringLiteral("pw"));
    ASSERT_NE(login->mainMenu(), nullptr);
    EXPECT_TRUE(msg.shown().isEmpty());
    EXPECT_FALSE(programState().SupplierPickListReady);
    EXPECT_FALSE(programState().StockPickListReady);

    QStringList names;
    for (const PendingStep &s : pendingSteps()) names << s.name;
    for (const char *step : {"BuildCustomerPickGrid", "BuildSupplierPickGrid", "BuildLedgerPickGrid",
                             "BuildStockPickGrid", "CalendarApptView"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(step))) << step;
    // The record-creation dialog is no step of the login: it is never listed as one.
    EXPECT_FALSE(names.contains(QStringLiteral("CreateNewRecord")));
}

TEST_F(LoginTest, SuppliedLoginStepsRunInTheirPlaces)
{
    addUser(QStringLiteral("ANNA"), QStringLiteral("pw"));
    QStringList ran;
    ProgramSteps &steps = programSteps();
    const ProgramSteps before = steps;
    steps.BuildLedgerPickGrid = [&] {
        ran << QStringLiteral("ledger");
        return true;
    };
    steps.BuildStockPickGrid = [&] {
        ran << QStringLiteral("stock menu=%1").arg(IsFormLoaded(QStringLiteral("TaMainMenu")));
        return true;
    };
    steps.ShowAppointmentView = [&](const QString &caption) { ran << caption; };
    ScriptedMsg msg(gtestMsgFailure());
    loginAs(QStringLiteral("ANNA"), QStringLiteral("pw"));
    steps = before;
    EXPECT_EQ(ran, (QStringList{QStringLiteral("ledger"), QStringLiteral("stock menu=1"),
                                QStringLiteral("View Of Appointments - Acme Trading")}));
}

TEST_F(LoginTest, QuitEndsTheProgram)
{
    addUser(QStringLiteral("ANNA"), QStringLiteral("pw"));
    ScriptedMsg msg(gtestMsgFailure());
    TaLogin *login = loadLogin();
    int exitCode = -1;
    ScopedExitFunction exit([&](int code) { exitCode = code; });
    login->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(exitCode, 0);
}

TEST_F(LoginTest, FailedLoadAsksToRetryAndNoEndsTheProgram)
{
    ErrorLog::open(tempPath(QStringLiteral("Tav.err")));
    db->execute(QStringLiteral("DROP TABLE Users"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Error Initialising Program"), vbYes, std::nullopt, MsgIcon::Question,
                           MsgButtons::YesNo});
    msg.expect(QStringLiteral("Error Initialising Program"), vbNo);
    int exitCode = -1;
    ScopedExitFunction exit([&](int code) { exitCode = code; });
    auto *login = new TaLogin(db);
    EXPECT_FALSE(login->Form_Load());
    EXPECT_EQ(exitCode, kExitAfterError);
    EXPECT_TRUE(msg.done());
    // The error's text, the database file on its own line, the question.
    EXPECT_EQ(msg.last().text,
              errorDescription(3078) + QLatin1Char('\n') + dbPath + QStringLiteral("\n Retry (Y/N) ?"));
    // Each failure is logged.
    ErrorLog::close();
    const QStringList lines = readLines(tempPath(QStringLiteral("Tav.err")));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" - Error number -  3078 - Called From - TaLogin Form_Load - ")));
    delete login;
}

TEST_F(LoginTest, DamagedUsersTableAtLoginGoesToTheErrorHandlerNamingTheFile)
{
    ErrorLog::open(tempPath(QStringLiteral("Tav.err")));
    addUser(QStringLiteral("ANNA"), QStringLiteral("pw"));
    ScriptedMsg msg(gtestMsgFailure());
    TaLogin *login = loadLogin();
    db->execute(QStringLiteral("ALTER TABLE Users RENAME TO UsersGone"));
    // 3078 (table not found) ends the program once its message is read.
    msg.expect(QStringLiteral("Tavora"), vbOK);
    int exitCode = -1;
    ScopedExitFunction exit([&](int code) { exitCode = code; });
    attempt(login, QStringLiteral("ANNA"), QStringLiteral("pw"));
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(msg.last().text.startsWith(QStringLiteral("The program is unable to locate a table")));
    EXPECT_TRUE(msg.last().text.endsWith(QLatin1Char('\n') + dbPath));
    EXPECT_EQ(exitCode, kExitAfterError);
    EXPECT_EQ(login->mainMenu(), nullptr);
    EXPECT_TRUE(programState().CurrentUserName.isEmpty());
    ErrorLog::close();
    const QStringList lines = readLines(tempPath(QStringLiteral("Tav.err")));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" - Error number -  3078 - Called From - TaLogin Login - ")));
}

TEST_F(LoginTest, HandOverShowsTheLoginWithTheMainWindowHidden)
{
    OpenDatabases::openPrimary(dbPath);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(firstLoginBox());
    showLoginOrMainWindow();
    EXPECT_TRUE(msg.done());
    auto *login = qobject_cast<TaLogin *>(FormRegistry::global().find(QStringLiteral("TaLogin")));
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(login->focusWidget(), box(login, "UserName"));
    ASSERT_NE(TavDIMain::instance(), nullptr);
    EXPECT_FALSE(TavDIMain::instance()->isVisible());
    EXPECT_EQ(TavDIMain::instance()->windowTitle(), QStringLiteral("Tavora"));

    msg.expect(onlineHelpBox());
    attempt(login, QStringLiteral("vole"), QStringLiteral("vole"));
    EXPECT_TRUE(TavDIMain::instance()->isVisible());
    EXPECT_EQ(TavDIMain::instance()->windowTitle(), QStringLiteral("Acme Trading - Tavora"));
    OpenDatabases::closeAll();
}

TEST_F(LoginTest, DeveloperStartShowsTheMenuWithoutLogin)
{
    OpenDatabases::openPrimary(dbPath);
    ProgramState &state = programState();
    state.CurrentCompanyCode = QStringLiteral("00");
    state.CurrentUserName = QStringLiteral("Developer");
    state.UserRights = allRightsString();
    ScriptedMsg msg(gtestMsgFailure());
    showMainMenuWithoutLogin();
    EXPECT_TRUE(msg.shown().isEmpty());
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("TaMainMenu")));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("TaLogin")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Users")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Sessions WHERE UserName = 'Developer'")), 1);
    OpenDatabases::closeAll();
}

// The developer start has no login to build the pick lists: it builds all four
// itself, customers, suppliers, ledger and stock in that order, and leaves the
// focus on the customers' Master File; a list that cannot be built stops the
// ones after it.
TEST_F(LoginTest, DeveloperStartBuildsTheFourPickListsInOrder)
{
    struct Case {
        const char *failing; // the build that reports failure ("" none)
        QStringList built;
        bool focusOnMasterFile;
    } cases[] = {
            {"", {"customers", "suppliers", "ledger", "stock"}, true},
            {"suppliers", {"customers", "suppliers"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failing);
        OpenDatabases::openPrimary(dbPath);
        ProgramState &state = programState();
        state.CurrentCompanyCode = QStringLiteral("00");
        state.CurrentUserName = QStringLiteral("Developer");
        state.UserRights = allRightsString();
        QStringList built;
        ProgramSteps &steps = programSteps();
        const ProgramSteps before = steps;
        const auto step = [&](const char *name) {
            return [&built, &c, name] {
                built << QString::fromLatin1(name);
                return qstrcmp(name, c.failing) != 0;
            };
        };
        steps.BuildCustomerPickGrid = step("customers");
        steps.BuildSupplierPickGrid = step("suppliers");
        steps.BuildLedgerPickGrid = step("ledger");
        steps.BuildStockPickGrid = step("stock");
        ScriptedMsg msg(gtestMsgFailure());
        showMainMenuWithoutLogin();
        steps = before;
        EXPECT_EQ(built, c.built);
        auto *menu = qobject_cast<TaMainMenu *>(FormRegistry::global().find(QStringLiteral("TaMainMenu")));
        ASSERT_NE(menu, nullptr);
        QWidget *masterFile = menu->findChild<QWidget *>(QStringLiteral("DrsMaster"));
        ASSERT_NE(masterFile, nullptr);
        EXPECT_EQ(menu->focusWidget() == masterFile, c.focusOnMasterFile);
        dropWindowsAndDatabases(); // the next case starts afresh
    }
}

} // namespace
