#include "test_login_fixture.h"

#include "shell/forms/Cumulative.h"
#include "shell/forms/ProgEnvironment.h"

#include "errors/error_log.h"
#include "platform/platform.h"
#include "ui/WindowPlace.h"
#include "ui/testing/frame_checks.h"

#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class EnvironmentTest : public LoginFixture {
protected:
    void TearDown() override
    {
        if (m_child > 0) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
        LoginFixture::TearDown();
    }

    // Another running program: a separate process that stays until killed.
    pid_t startOtherProcess()
    {
        m_child = fork();
        if (m_child == 0) {
            pause();
            _exit(0);
        }
        return m_child;
    }
    void stopOtherProcess()
    {
        kill(m_child, SIGKILL);
        waitpid(m_child, nullptr, 0);
        m_child = 0;
    }

    static QStringList rows(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    static QString value(QWidget *form, const char *name)
    {
        auto *l = form->findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }

    pid_t m_child = 0;
};

TEST_F(EnvironmentTest, TwoProgramsListEachOther)
{
    const QString host = platform::hostName();
    // Program 1 logs in here; program 2 is another process on the same file,
    // through a connection of its own.
    addUser(QStringLiteral("ANNA"), QStringLiteral("pw"));
    ScriptedMsg msg(gtestMsgFailure());
    ASSERT_NE(loginAs(QStringLiteral("anna"), QStringLiteral("pw")), nullptr);
    const pid_t other = startOtherProcess();
    auto db2 = Database::open(dbPath);
    db2->execute(
            QStringLiteral("INSERT INTO Sessions (HostName, UserName, ProcessId, LoginTime) VALUES (?, 'BOB', ?, ?)"),
            {Variant(host), Variant(static_cast<long long>(other)), Variant(vb::Date::now())});

    const QString anna = databaseUserRow(host, QStringLiteral("ANNA"));
    const QString bob = databaseUserRow(host, QStringLiteral("BOB"));

    // Program 1's window.
    ProgEnvironment *env = ProgEnvironment::showEnvironment(db);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(rows(env->userList()), (QStringList{anna, bob}));
    // Program 2's view of the same file.
    QListWidget list2;
    ListDatabaseUsers(&list2, *db2);
    EXPECT_EQ(rows(&list2), (QStringList{anna, bob}));

    // Program 2 ends without removing its row: the row is stale and no longer listed.
    stopOtherProcess();
    QListWidget after;
    ListDatabaseUsers(&after, *db);
    EXPECT_EQ(rows(&after), (QStringList{anna}));
    // The open window keeps its snapshot until it is opened again.
    EXPECT_EQ(env->userList()->count(), 2);
    env->Exit_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("ProgEnvironment")));
    env = ProgEnvironment::showEnvironment(db);
    EXPECT_EQ(rows(env->userList()), (QStringList{anna}));
    db2->close();
}

TEST_F(EnvironmentTest, SessionsOfOtherHostsCountAsPresent)
{
    db->execute(QStringLiteral("INSERT INTO Sessions (HostName, UserName, ProcessId) VALUES ('till-2', 'CARL', 1)"));
    db->execute(QStringLiteral("INSERT INTO Sessions (HostName, UserName, ProcessId) VALUES (?, 'DEAD', 0)"),
                {Variant(platform::hostName())});
    QListWidget list;
    ListDatabaseUsers(&list, *db);
    EXPECT_EQ(rows(&list), (QStringList{databaseUserRow(QStringLiteral("till-2"), QStringLiteral("CARL"))}));
    // The row puts the machine first, the user after 32 characters.
    EXPECT_EQ(databaseUserRow(QStringLiteral("till-2"), QStringLiteral("CARL")).indexOf(QStringLiteral("CARL")), 32);
}

TEST_F(EnvironmentTest, ListingStopsQuietlyWhenTheTableIsMissing)
{
    db->execute(QStringLiteral("DROP TABLE Sessions"));
    QListWidget list;
    ListDatabaseUsers(&list, *db);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(EnvironmentTest, ShowsVersionsPathsAndCounts)
{
    ProgramState &state = programState();
    state.IniFilePath = QStringLiteral("  /etc/tav/TAV.INI  ");
    state.PrimaryDBPath = dbPath;
    state.HistoryDB1Path = QStringLiteral("No db Specified");
    state.HistoryDB2Path = QStringLiteral("No db Specified");
    state.ReportsDBPath = QStringLiteral("/data/TavReports.db");
    ErrorLog::open(tempPath(QStringLiteral("Tav.TXT")));

    ProgEnvironment *env = ProgEnvironment::showEnvironment(db);
    EXPECT_EQ(env->windowTitle(), QStringLiteral("Program Environment"));
    EXPECT_EQ(value(env, "Label1"), QStringLiteral("Present users of primary database"));
    EXPECT_EQ(value(env, "PrimaryDBVersion"), QString::number(kSchemaVersion));
    EXPECT_FALSE(value(env, "DBEngineVersion").isEmpty());
    EXPECT_EQ(value(env, "IniFile"), QStringLiteral("/etc/tav/TAV.INI"));
    EXPECT_EQ(value(env, "ExePath"), platform::programFolder());
    EXPECT_EQ(value(env, "PrimaryDatabase"), dbPath);
    EXPECT_EQ(value(env, "HistoryDatabase1"), QStringLiteral("No db Specified"));
    EXPECT_EQ(value(env, "HistoryDatabase2"), QStringLiteral("No db Specified"));
    EXPECT_EQ(value(env, "ReportsDatabase"), QStringLiteral("/data/TavReports.db"));
    EXPECT_EQ(value(env, "ErrorFilePath"), tempPath(QStringLiteral("Tav.TXT")));
    EXPECT_EQ(value(env, "DatabasesOpen"), QStringLiteral("1"));
    EXPECT_EQ(value(env, "DiskSpaceDatabase"), QStringLiteral("0"));
    EXPECT_EQ(value(env, "DiskSpaceReports"), QStringLiteral("0"));
    EXPECT_TRUE(env->userList()->isSortingEnabled());
    ErrorLog::close();
}

TEST_F(EnvironmentTest, CumulativeHasTwelveBoxesTopToBottom)
{
    Cumulative *a = Cumulative::create();
    Cumulative *b = Cumulative::create();
    EXPECT_NE(a, b); // a new window for every request
    EXPECT_EQ(a->windowTitle(), QStringLiteral("Cumulative"));
    for (int i = 0; i < Cumulative::kBoxes; ++i) {
        QLineEdit *box = a->Cum(i);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->objectName(), QStringLiteral("Cum_%1").arg(i));
        EXPECT_EQ(box->y(), twipsToPixels(120 + 360 * i));
        EXPECT_TRUE(box->alignment() & Qt::AlignRight);
    }
    EXPECT_EQ(a->Cum(12), nullptr);
    a->close();
    b->close();
}

// Shown in the main window, the totals stand at their design place in a fixed
// frame with its close box only.
TEST_F(EnvironmentTest, CumulativeShowsInAFixedFrameAtItsPlace)
{
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    Cumulative *c = Cumulative::create();
    c->showCumulative();
    EXPECT_TRUE(tavtest::hasFixedFrameWithCloseBoxOnly(c));
    EXPECT_NEAR(formLeftTwips(c), 1092, 15);
    EXPECT_NEAR(formTopTwips(c), 936, 15);
    c->close();
    FormRegistry::global().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormRegistry::global().setMdiArea(nullptr);
}

TEST_F(EnvironmentTest, DocumentKeysNameTheirSession)
{
    const QString key = Sessions::makeDocKey(42, QStringLiteral("CashBook"), QStringLiteral("7"));
    EXPECT_EQ(key, QStringLiteral("S42:CashBook:7"));
    EXPECT_EQ(Sessions::docKeySession(key), 42);
    EXPECT_EQ(Sessions::docKeySession(QStringLiteral("CashBook")), 0);
    EXPECT_EQ(Sessions::docKeySession(QString()), 0);
}

} // namespace
