// Nested transactions, the posting scope, and several clerks on one file.

#include "child_test.h"
#include "db_fixture.h"

#include "errors/program_end.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <set>
#include <signal.h>

using TransactionTest = DbTest;

namespace {

std::int64_t counter(Database &db)
{
    return db.scalar(QStringLiteral("SELECT Value FROM Counters WHERE Name = 'Doc'")).toLongLong();
}

void startChild(QProcess &p, const QStringList &args)
{
    p.setProgram(QStringLiteral(TAV_DB_CHILD));
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start();
    ASSERT_TRUE(p.waitForStarted(5000));
}

} // namespace

TEST_F(TransactionTest, InnerRollbackKeepsOuterWritesOuterRollbackDropsAll)
{
    auto db = createDb();
    const QString add = QStringLiteral("INSERT INTO Accounts (Code, Balance) VALUES (?, 0)");
    ws.beginTrans();
    db->execute(add, {QStringLiteral("OUTER")});
    ws.beginTrans();
    EXPECT_EQ(ws.transactionDepth(), 2);
    db->execute(add, {QStringLiteral("INNER")});
    ws.rollback();
    ws.beginTrans();
    db->execute(add, {QStringLiteral("INNER2")});
    ws.commitTrans(); // released into the outer level, not yet durable
    ws.commitTrans();
    EXPECT_EQ(ws.transactionDepth(), 0);
    EXPECT_EQ(
            db->scalar(QStringLiteral("SELECT group_concat(Code, ',') FROM (SELECT Code FROM Accounts ORDER BY Code)")),
            Variant(QStringLiteral("A,B,C,INNER2,OUTER")));

    const QString before = dump(*db);
    ws.beginTrans();
    db->execute(add, {QStringLiteral("X1")});
    ws.beginTrans();
    db->execute(add, {QStringLiteral("X2")});
    ws.commitTrans();
    ws.rollback();
    EXPECT_EQ(dump(*db), before);
}

TEST_F(TransactionTest, PostingScopeRollsBackWhenLeftUncommitted)
{
    auto db = createDb();
    const QString before = dump(*db);
    try {
        Transaction t(ws);
        db->execute(QStringLiteral("UPDATE Accounts SET Balance = money_add(Balance, 5)"));
        db->execute(QStringLiteral("INSERT INTO Accounts (Code) VALUES ('A')")); // duplicate: 3022
        t.commit();
        FAIL() << "the duplicate key was accepted";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 3022);
    }
    EXPECT_EQ(ws.transactionDepth(), 0);
    EXPECT_EQ(dump(*db), before);

    {
        Transaction t(ws);
        db->execute(QStringLiteral("UPDATE Accounts SET Balance = money_add(Balance, 5)"));
        t.commit();
        EXPECT_FALSE(t.isActive());
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Balance FROM Accounts WHERE Code = 'A'")).toCurrency(), Currency(105));

    EXPECT_EQ(errorNumberOf([&] { ws.commitTrans(); }), 3034);
    EXPECT_EQ(errorNumberOf([&] { ws.rollback(); }), 3034);
}

TEST_F(TransactionTest, ProgramEndRollsBackOpenTransactions)
{
    auto db = createDb();
    const QString before = dump(*db);
    ws.beginTrans();
    ws.beginTrans();
    db->execute(QStringLiteral("DELETE FROM Accounts"));
    Workspace::rollbackAllWorkspaces();
    EXPECT_EQ(ws.transactionDepth(), 0);
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_EQ(dump(*db), before);
}

TEST_F(TransactionTest, SecondClerkWaitsForThePostingThenSeesItsCounter)
{
    auto db = createDb();
    const QString ready = tempPath(QStringLiteral("ready"));
    QProcess first;
    startChild(first, {QStringLiteral("hold"), db->path(), ready, QStringLiteral("1500")});
    ASSERT_TRUE(tavtest::waitForFile(ready)) << first.readAllStandardError().toStdString();

    // The first clerk's posting is open: readers still see the committed value.
    EXPECT_EQ(counter(*db), 0);

    QElapsedTimer waited;
    waited.start();
    QProcess second;
    startChild(second, {QStringLiteral("bump"), db->path()});
    ASSERT_TRUE(second.waitForFinished(15000));
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(first.readAllStandardOutput().trimmed(), QByteArray("1"));
    EXPECT_EQ(second.readAllStandardOutput().trimmed(), QByteArray("2")); // saw the first's value
    EXPECT_GE(waited.elapsed(), 500);                                     // it had to wait for the first posting
    EXPECT_EQ(counter(*db), 2);
}

TEST_F(TransactionTest, EightClerksReserveNumbersWithoutDuplicatesOrGaps)
{
    auto db = createDb();
    constexpr int clerks = 8, each = 1000;
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < clerks; ++i) {
        children.push_back(std::make_unique<QProcess>());
        startChild(*children.back(), {QStringLiteral("reserve"), db->path(), QString::number(each)});
    }
    for (auto &c : children) {
        ASSERT_TRUE(c->waitForFinished(120000));
        EXPECT_EQ(c->exitCode(), 0) << c->readAllStandardError().toStdString();
    }
    EXPECT_EQ(counter(*db), clerks * each);
    std::set<std::int64_t> numbers;
    std::set<std::int64_t> pids;
    Statement s(*db, QStringLiteral("SELECT Number, Pid FROM Reserved"));
    while (s.step()) {
        numbers.insert(s.readInt64(0));
        pids.insert(s.readInt64(1));
    }
    EXPECT_EQ(numbers.size(), std::size_t(clerks * each));
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), clerks * each);
    EXPECT_EQ(pids.size(), std::size_t(clerks));
}

TEST_F(TransactionTest, KilledClerkInTheMiddleOfAPostingLeavesTheFileAsBefore)
{
    auto db = createDb();
    const QString before = dump(*db);
    const QString ready = tempPath(QStringLiteral("ready"));
    QProcess child;
    startChild(child, {QStringLiteral("crash"), db->path(), ready});
    ASSERT_TRUE(tavtest::waitForFile(ready)) << child.readAllStandardError().toStdString();
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(5000));

    EXPECT_EQ(dump(*db), before);
    // The file is free for the next posting at once.
    Transaction t(ws);
    db->execute(QStringLiteral("UPDATE Counters SET Value = Value + 1"));
    t.commit();
    EXPECT_EQ(counter(*db), 1);
    db->close();
    auto reopened = Database::open(tempPath(QStringLiteral("company.db")));
    EXPECT_TRUE(reopened->scalar(QStringLiteral("PRAGMA integrity_check")) == Variant(QStringLiteral("ok")));
}

TEST_F(TransactionTest, LockWaitPastTheTimeoutGivesTheRetryNumbers)
{
    auto db = createDb();
    auto other = Database::open(db->path());
    other->setBusyTimeout(100);
    Transaction posting(*db);
    db->execute(QStringLiteral("UPDATE Counters SET Value = Value + 1"));

    EXPECT_EQ(errorNumberOf([&] { Transaction t(*other); }), 3260);
    EXPECT_EQ(other->transactionDepth(), 0);
    EXPECT_EQ(errorNumberOf([&] {
                  Statement save(*other, QStringLiteral("UPDATE Accounts SET Balance = 1 WHERE Code = 'A'"),
                                 EngineContext::SavingRecord);
                  save.execute();
              }),
              3186);
    // Readers are not blocked by the open posting and see the committed value.
    EXPECT_EQ(counter(*other), 0);
    posting.commit();
    EXPECT_EQ(counter(*other), 1);
}

TEST_F(TransactionTest, WorkspaceTransactionSpansItsWritableDatabases)
{
    auto company = createDb();
    auto second = createDb(QStringLiteral("second.db"));
    OpenOptions ro;
    ro.readOnly = true;
    auto history = ws.openDatabase(tempPath(QStringLiteral("second.db")), ro);
    const QString before1 = dump(*company), before2 = dump(*second);
    {
        Transaction t(ws);
        company->execute(QStringLiteral("DELETE FROM Accounts"));
        second->execute(QStringLiteral("DELETE FROM Customers"));
        second->execute(QStringLiteral("UPDATE Counters SET Value = 9"));
        EXPECT_EQ(history->transactionDepth(), 0); // read-only files take no part
    }
    EXPECT_EQ(dump(*company), before1);
    EXPECT_EQ(dump(*second), before2);
    {
        Transaction t(ws);
        company->execute(QStringLiteral("UPDATE Counters SET Value = 5"));
        second->execute(QStringLiteral("UPDATE Counters SET Value = 6"));
        t.commit();
    }
    EXPECT_EQ(counter(*company), 5);
    EXPECT_EQ(counter(*history), 6);
}

TEST_F(TransactionTest, APostingLocksTheCompanyDatabaseOnlyNotTheReportsDatabaseNorTheWorkFiles)
{
    auto company = createDb();
    // This program's own report work file, attached to the company database as start-up does.
    const QString ownWork = tempPath(QStringLiteral("own-rpt.db"));
    company->attach(ownWork, QStringLiteral("rpt"), AttachMode::Create);
    company->execute(QStringLiteral("CREATE TABLE rpt.Work (Code TEXT, Balance CURRENCY)"));
    // The shared reports database, opened in the workspace outside its transactions.
    OpenOptions shared;
    shared.create = true;
    shared.inTransactions = false;
    auto reports = ws.openDatabase(tempPath(QStringLiteral("reports.db")), shared);
    reports->executeScript(QStringLiteral("CREATE TABLE Runs (Pid LONG);"));

    Transaction posting(ws);
    company->execute(QStringLiteral("UPDATE Counters SET Value = Value + 1"));
    EXPECT_EQ(company->transactionDepth(), 1);
    EXPECT_EQ(reports->transactionDepth(), 0);

    // Another program prints meanwhile: it stages its own work file and writes the
    // reports database; a second run even writes this program's work file.
    for (const QString &work : {tempPath(QStringLiteral("other-rpt.db")), ownWork}) {
        SCOPED_TRACE(work.toStdString());
        QProcess other;
        startChild(other, {QStringLiteral("report"), company->path(), work, reports->path()});
        ASSERT_TRUE(other.waitForFinished(15000));
        EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
        EXPECT_EQ(other.readAllStandardOutput().trimmed(), QByteArray("3")); // the committed accounts
    }
    // This program writes both too while its posting is open.
    reports->execute(QStringLiteral("INSERT INTO Runs (Pid) VALUES (0)"));
    posting.commit();
    EXPECT_EQ(counter(*company), 1);
    EXPECT_EQ(reports->scalar(QStringLiteral("SELECT count(*) FROM Runs")), Variant(3));
    EXPECT_EQ(company->scalar(QStringLiteral("SELECT count(*) FROM rpt.Work")), Variant(3));

    // The company database itself stays locked for the other program's posting.
    auto other = Database::open(company->path());
    other->setBusyTimeout(100);
    Transaction again(ws);
    EXPECT_EQ(errorNumberOf([&] { Transaction t(*other); }), 3260);
    EXPECT_EQ(errorNumberOf([&] { other->execute(QStringLiteral("UPDATE Counters SET Value = 7")); }), 3260);
}

TEST_F(TransactionTest, OrderlyProgramEndRollsBackAndClosesTheDatabases)
{
    auto db = createDb();
    const QString path = db->path();
    const QString before = dump(*db);
    ws.beginTrans();
    db->execute(QStringLiteral("DELETE FROM Accounts"));
    {
        ScopedExitFunction noExit;
        EXPECT_THROW(terminateProgram(kExitAfterError), ProgramEnded);
    }
    EXPECT_FALSE(db->isOpen());
    EXPECT_EQ(ws.transactionDepth(), 0);
    auto reopened = Database::open(path);
    EXPECT_EQ(dump(*reopened), before);
}
