// Sessions and row locks: a session is dead when its process is gone or its
// process id now belongs to a later process; dead sessions lock nothing and
// are removed, with their locks, by the next program that starts.

#include "db_fixture.h"

#include "db/sessions.h"
#include "platform/platform.h"

#include <QProcess>

namespace {

const char *kSessionTables = R"SQL(
CREATE TABLE Sessions (
  SessionId INTEGER PRIMARY KEY AUTOINCREMENT,
  HostName TEXT(255) NOT NULL,
  UserName TEXT(20),
  ProcessId LONG NOT NULL DEFAULT 0,
  ProcessStart TEXT(64),
  LoginTime DATETIME);
CREATE TABLE RecordLocks (
  TableName TEXT(64) NOT NULL,
  LockedRowId LONG NOT NULL DEFAULT 0,
  SessionId LONG NOT NULL DEFAULT 0,
  Since DATETIME);
CREATE UNIQUE INDEX RecordLocks_Row ON RecordLocks (TableName, LockedRowId);
)SQL";

Variant num(std::int64_t v) { return Variant(static_cast<long long>(v)); }

class SessionsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db = createDb();
        db->executeScript(QString::fromUtf8(kSessionTables));
        me = platform::processId();
        myStart = platform::processStartMark(me);
        ASSERT_FALSE(myStart.isEmpty());
        // A process that has ended: its id is free.
        QProcess child;
        child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")});
        ASSERT_TRUE(child.waitForStarted());
        gone = child.processId();
        ASSERT_TRUE(child.waitForFinished());
    }

    std::int64_t addSession(const QString &user, std::int64_t pid, const Variant &start,
                            const QString &host = platform::hostName())
    {
        db->execute(QStringLiteral("INSERT INTO Sessions (HostName, UserName, ProcessId, ProcessStart, LoginTime) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {Variant(host), Variant(user), num(pid), start, Variant(vb::Date::now())});
        return db->lastInsertRowId();
    }
    void lock(std::int64_t row, std::int64_t session)
    {
        db->execute(
                QStringLiteral("INSERT INTO RecordLocks (TableName, LockedRowId, SessionId) VALUES ('Debtors', ?, ?)"),
                {num(row), num(session)});
    }
    QString rows(const char *sql) const
    {
        QStringList out;
        Statement st(*db, QString::fromLatin1(sql));
        while (st.step()) out << st.readText(0);
        return out.join(u',');
    }

    std::shared_ptr<Database> db;
    std::int64_t me = 0;
    std::int64_t gone = 0;
    QString myStart;
};

TEST_F(SessionsTest, ASessionIsDeadWhenItsProcessIsGoneOrItsIdWasReused)
{
    struct Case {
        const char *what;
        std::int64_t pid;
        Variant start;
        QString host;
        bool live;
    };
    const Case cases[] = {
            {"this process", me, Variant(myStart), platform::hostName(), true},
            {"this process, start not recorded", me, Variant(), platform::hostName(), true},
            {"an earlier process that held this id", me, Variant(QStringLiteral("other-boot 4711")),
             platform::hostName(), false},
            {"a process that has ended", gone, Variant(QStringLiteral("x 1")), platform::hostName(), false},
            {"a process that has ended, start not recorded", gone, Variant(), platform::hostName(), false},
            {"no process id", 0, Variant(), platform::hostName(), false},
            {"another host (cannot be checked)", gone, Variant(), QStringLiteral("till-2-elsewhere"), true},
    };
    for (const Case &c : cases) {
        const std::int64_t id = addSession(QStringLiteral("U"), c.pid, c.start, c.host);
        EXPECT_EQ(Sessions::isLive(*db, id), c.live) << c.what;
    }
    EXPECT_FALSE(Sessions::isLive(*db, 999)); // no row
}

TEST_F(SessionsTest, TheNextProgramRemovesDeadSessionsAndTheirLocks)
{
    const std::int64_t live = addSession(QStringLiteral("ANNA"), me, Variant(myStart));
    const std::int64_t reused = addSession(QStringLiteral("BEN"), me, Variant(QStringLiteral("other-boot 4711")));
    const std::int64_t ended = addSession(QStringLiteral("CARL"), gone, Variant());
    const std::int64_t remote = addSession(QStringLiteral("DORA"), gone, Variant(), QStringLiteral("till-2-elsewhere"));
    lock(1, live);
    lock(2, reused);
    lock(3, reused);
    lock(4, ended);
    lock(5, remote);
    lock(6, 424242); // a session without a row
    EXPECT_EQ(Sessions::liveSessions(*db).size(), 2u);

    // The next program to start: the dead rows and their locks go, in one step.
    const std::int64_t next = [&] {
        Sessions::removeDeadSessions(*db);
        return Sessions::registerSession(*db, QStringLiteral("EMMA"));
    }();
    EXPECT_EQ(rows("SELECT UserName FROM Sessions ORDER BY SessionId"), QStringLiteral("ANNA,DORA,EMMA"));
    EXPECT_EQ(rows("SELECT LockedRowId FROM RecordLocks ORDER BY LockedRowId"), QStringLiteral("1,5,6"));
    // The new row records this process and its start, so it is live.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ProcessStart FROM Sessions WHERE SessionId = ?"), {num(next)}).toText(),
              myStart);
    QStringList users;
    for (const SessionRow &s : Sessions::liveSessions(*db)) users << s.userName;
    EXPECT_EQ(users, (QStringList{QStringLiteral("ANNA"), QStringLiteral("DORA"), QStringLiteral("EMMA")}));
    EXPECT_EQ(Sessions::removeDeadSessions(*db), 0);
}

TEST_F(SessionsTest, ARowLockedByALiveSessionRefusesOthersAndADeadOneLocksNothing)
{
    const std::int64_t anna = addSession(QStringLiteral("ANNA"), me, Variant(myStart));
    const std::int64_t ben = addSession(QStringLiteral("BEN"), me, Variant(myStart));
    const QString t = QStringLiteral("Debtors");

    EXPECT_EQ(RowLocks::take(*db, t, 7, anna), 0);
    EXPECT_EQ(RowLocks::take(*db, t, 7, anna), 0); // held already: nothing more is written
    EXPECT_EQ(RowLocks::take(*db, t, 7, ben), anna);
    EXPECT_EQ(RowLocks::otherHolder(*db, t, 7, ben), anna);
    EXPECT_EQ(RowLocks::otherHolder(*db, t, 7, anna), 0);
    RowLocks::release(*db, t, 7, ben); // not ben's: stays
    EXPECT_EQ(rows("SELECT SessionId FROM RecordLocks"), QString::number(anna));
    RowLocks::release(*db, t, 7, anna);
    EXPECT_EQ(rows("SELECT SessionId FROM RecordLocks"), QString());

    // Anna's process id is taken over by a later process: her locks no longer hold.
    EXPECT_EQ(RowLocks::take(*db, t, 8, anna), 0);
    EXPECT_EQ(RowLocks::take(*db, t, 9, anna), 0);
    db->execute(QStringLiteral("UPDATE Sessions SET ProcessStart = 'other-boot 4711' WHERE SessionId = ?"),
                {num(anna)});
    EXPECT_EQ(RowLocks::take(*db, t, 8, ben), 0);
    EXPECT_EQ(rows("SELECT LockedRowId || ':' || SessionId FROM RecordLocks"), QStringLiteral("8:%1").arg(ben));
    EXPECT_EQ(rows("SELECT UserName FROM Sessions"), QStringLiteral("BEN"));
}

} // namespace
