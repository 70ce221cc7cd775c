// A second clerk for the multi-process tests: opens the same database file and
// runs one scripted job, then exits. Used only by tests_db.
//
//   tav_db_child hold    <db> <readyFile> <holdMs>   increment the counter in a posting and hold it open
//   tav_db_child bump    <db>                        increment the counter in a posting (waits for the lock)
//   tav_db_child reserve <db> <count>                reserve numbers one posting each
//   tav_db_child crash   <db> <readyFile>            write to several tables, then wait to be killed
//   tav_db_child report  <db> <rpt> <reports>         stage the accounts in a work file attached as rpt
//                                                     and log the run in the reports database (500 ms busy timeout)

#include "db/database.h"
#include "db/transaction.h"
#include "db/workspace.h"

#include <QFile>
#include <QString>

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

void touch(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("ready");
}

std::int64_t bumpCounter(Database &db)
{
    db.execute(QStringLiteral("UPDATE Counters SET Value = Value + 1 WHERE Name = ?"), {QStringLiteral("Doc")});
    return db.scalar(QStringLiteral("SELECT Value FROM Counters WHERE Name = ?"), {QStringLiteral("Doc")}).toLongLong();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) return 2;
    const QString command = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    try {
        Workspace ws;
        auto db = ws.openDatabase(path);
        if (command == QLatin1String("hold") && argc >= 5) {
            Transaction t(ws);
            const auto value = bumpCounter(*db);
            touch(QString::fromLocal8Bit(argv[3]));
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[4])));
            t.commit();
            std::printf("%lld\n", static_cast<long long>(value));
            return 0;
        }
        if (command == QLatin1String("bump")) {
            Transaction t(ws);
            const auto value = bumpCounter(*db);
            t.commit();
            std::printf("%lld\n", static_cast<long long>(value));
            return 0;
        }
        if (command == QLatin1String("reserve") && argc >= 4) {
            const int count = std::atoi(argv[3]);
            for (int i = 0; i < count; ++i) {
                Transaction t(ws);
                const auto value = bumpCounter(*db);
                db->execute(QStringLiteral("INSERT INTO Reserved (Number, Pid) VALUES (?, ?)"),
                            {static_cast<long long>(value), static_cast<long long>(::getpid())});
                t.commit();
            }
            return 0;
        }
        if (command == QLatin1String("report") && argc >= 5) {
            db->setBusyTimeout(500);
            db->attach(QString::fromLocal8Bit(argv[3]), QStringLiteral("rpt"), AttachMode::Create);
            db->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS rpt.Work (Code TEXT, Balance CURRENCY)"));
            db->execute(QStringLiteral("INSERT INTO rpt.Work (Code, Balance) SELECT Code, Balance FROM main.Accounts"));
            auto reports = Database::open(QString::fromLocal8Bit(argv[4]));
            reports->setBusyTimeout(500);
            reports->execute(QStringLiteral("INSERT INTO Runs (Pid) VALUES (?)"), {static_cast<long long>(::getpid())});
            std::printf("%lld\n", static_cast<long long>(
                                          db->scalar(QStringLiteral("SELECT count(*) FROM rpt.Work")).toLongLong()));
            return 0;
        }
        if (command == QLatin1String("crash") && argc >= 4) {
            Transaction t(ws);
            bumpCounter(*db);
            for (int i = 0; i < 50; ++i)
                db->execute(QStringLiteral("INSERT INTO Reserved (Number, Pid) VALUES (?, ?)"), {100000 + i, 1});
            db->execute(QStringLiteral("UPDATE Accounts SET Balance = money_add(Balance, 10)"));
            db->execute(QStringLiteral("DELETE FROM Accounts WHERE Code = 'B'"));
            touch(QString::fromLocal8Bit(argv[3]));
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    } catch (const TavError &e) {
        std::fprintf(stderr, "%ld %s\n", e.number(), e.what());
        return 10;
    }
    return 2;
}
