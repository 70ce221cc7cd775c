#include "db/sessions.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "errors/error_texts.h"
#include "platform/platform.h"

#include "base/tav_error.h"

#include <QFileInfo>

namespace {

Variant id(std::int64_t v) { return Variant(static_cast<long long>(v)); }

SessionRow readRow(Statement &st)
{
    SessionRow r;
    r.sessionId = st.readInt64(0);
    r.hostName = st.readText(1);
    r.userName = st.readText(2);
    r.processId = st.readInt64(3);
    r.processStart = st.isNull(4) ? QString() : st.readText(4);
    const Variant t = st.value(5);
    if (t.isDate()) r.loginTime = t.toDate();
    return r;
}

const QString kSelectSessions =
        QStringLiteral("SELECT SessionId, HostName, UserName, ProcessId, ProcessStart, LoginTime FROM Sessions");

// Removes a dead session's row and marks (inside the caller's transaction).
void removeDead(Database &db, std::int64_t sessionId)
{
    db.execute(QStringLiteral("DELETE FROM RecordLocks WHERE SessionId = ?"), {id(sessionId)});
    db.execute(QStringLiteral("DELETE FROM Sessions WHERE SessionId = ?"), {id(sessionId)});
}

// The holder of a row's mark, when it is another session than mine and live;
// a dead holder's marks are removed. Runs inside the caller's transaction.
std::int64_t liveOtherHolder(Database &db, const QString &table, std::int64_t rowid, std::int64_t mine, bool *held)
{
    const Variant holder =
            db.scalar(QStringLiteral("SELECT SessionId FROM RecordLocks WHERE TableName = ? AND LockedRowId = ?"),
                      {Variant(table), id(rowid)});
    *held = false;
    if (holder.isNull()) return 0;
    const std::int64_t other = holder.toLongLong();
    if (other == mine) {
        *held = true;
        return 0;
    }
    if (Sessions::isLive(db, other)) return other;
    // A dead session's marks are stale: all of them go (its row, if any, with them).
    removeDead(db, other);
    return 0;
}

} // namespace

namespace Sessions {

std::int64_t registerSession(Database &db, const QString &userName)
{
    const std::int64_t pid = platform::processId();
    const QString start = platform::processStartMark(pid);
    db.execute(QStringLiteral("INSERT INTO Sessions (HostName, UserName, ProcessId, ProcessStart, LoginTime) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {Variant(platform::hostName()), Variant(userName), id(pid), start.isEmpty() ? Variant() : Variant(start),
                Variant(vb::Date::now())});
    return db.lastInsertRowId();
}

void removeSession(Database &db, std::int64_t sessionId)
{
    db.execute(QStringLiteral("DELETE FROM Sessions WHERE SessionId = ?"), {id(sessionId)});
}

bool isLive(const SessionRow &row)
{
    if (row.hostName.compare(platform::hostName(), Qt::CaseInsensitive) != 0) return true;
    if (!platform::isProcessAlive(row.processId)) return false;
    if (row.processStart.isEmpty()) return true;
    // The id may now belong to a process that started after the row was written.
    return platform::processStartMark(row.processId) == row.processStart;
}

bool isLive(Database &db, std::int64_t sessionId)
{
    Statement st(db, kSelectSessions + QStringLiteral(" WHERE SessionId = ?"));
    st.bind(1, id(sessionId));
    return st.step() && isLive(readRow(st));
}

std::vector<SessionRow> liveSessions(Database &db)
{
    std::vector<SessionRow> rows;
    Statement st(db, kSelectSessions + QStringLiteral(" ORDER BY LoginTime, SessionId"));
    while (st.step()) {
        SessionRow r = readRow(st);
        if (isLive(r)) rows.push_back(std::move(r));
    }
    return rows;
}

void refuseReplacingInUse(const QString &path)
{
    if (!QFileInfo::exists(path)) return;
    OpenOptions exclusive;
    exclusive.exclusive = true;
    std::shared_ptr<Database> db;
    try {
        db = Database::open(path, exclusive);
    } catch (const TavError &e) {
        if (e.number() == 3045 || e.number() == 3356) throw;
        return;
    }
    const bool inUse = db->tableExists(QStringLiteral("Sessions")) && !liveSessions(*db).empty();
    db->close();
    if (inUse) throw TavError(3045, errorDescription(3045), path);
}

int removeDeadSessions(Database &db)
{
    // Decide first (no lock held while the processes are looked at), then
    // delete in one short transaction.
    std::vector<std::int64_t> dead;
    {
        Statement st(db, kSelectSessions);
        while (st.step())
            if (const SessionRow r = readRow(st); !isLive(r)) dead.push_back(r.sessionId);
    }
    if (dead.empty()) return 0;
    Transaction t(db);
    for (const std::int64_t s : dead) removeDead(db, s);
    t.commit();
    return int(dead.size());
}

} // namespace Sessions

namespace RowLocks {

bool kept(Database &db)
{
    return db.tableExists(QStringLiteral("RecordLocks")) && db.tableExists(QStringLiteral("Sessions"));
}

std::int64_t take(Database &db, const QString &table, std::int64_t rowid, std::int64_t sessionId)
{
    Transaction t(db);
    bool held = false;
    const std::int64_t other = liveOtherHolder(db, table, rowid, sessionId, &held);
    if (other != 0) {
        t.rollback();
        return other;
    }
    if (!held)
        db.execute(QStringLiteral("INSERT INTO RecordLocks (TableName, LockedRowId, SessionId, Since) "
                                  "VALUES (?, ?, ?, ?)"),
                   {Variant(table), id(rowid), id(sessionId), Variant(vb::Date::now())});
    t.commit();
    return 0;
}

std::int64_t otherHolder(Database &db, const QString &table, std::int64_t rowid, std::int64_t sessionId)
{
    Transaction t(db);
    bool held = false;
    const std::int64_t other = liveOtherHolder(db, table, rowid, sessionId, &held);
    t.commit();
    return other;
}

void release(Database &db, const QString &table, std::int64_t rowid, std::int64_t sessionId)
{
    db.execute(QStringLiteral("DELETE FROM RecordLocks WHERE TableName = ? AND LockedRowId = ? AND SessionId = ?"),
               {Variant(table), id(rowid), id(sessionId)});
}

} // namespace RowLocks
