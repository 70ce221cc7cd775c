#pragma once
// The programs working in a company database and the rows they edit.
//
// Sessions (table Sessions): one row per logged-in program, written at login
// with its host, user, process id and the process's start (platform::
// processStartMark), removed at its orderly end. A session is dead when, on this
// host, its process no longer runs or its process id now belongs to another
// process (one that started since: the id was reused). A row of another host
// cannot be checked and counts as live (clerks work on one host). The next
// program that starts on the database removes the dead rows and their locks.
//
// Row locks (table RecordLocks): a row being edited is marked with its table,
// rowid and the editing session, in a short transaction; no transaction stays
// open while the clerk types. A mark of a dead session does not lock.
// Databases without these two tables (reports, history) keep no marks.

#include "value/vbdate.h"

#include <QString>
#include <cstdint>
#include <vector>

class Database;

struct SessionRow {
    std::int64_t sessionId = 0;
    QString hostName;
    QString userName;
    std::int64_t processId = 0;
    QString processStart; // empty: not known (only the process id is checked)
    vb::Date loginTime;
};

namespace Sessions {

// Writes this program's row and returns its id.
std::int64_t registerSession(Database &db, const QString &userName);
// Removes a session's row (nothing when it is gone already).
void removeSession(Database &db, std::int64_t sessionId);

// The one liveness test (see above).
bool isLive(const SessionRow &row);
// False also when the session has no row.
bool isLive(Database &db, std::int64_t sessionId);
// The live sessions, in the order they logged in; dead rows are skipped.
std::vector<SessionRow> liveSessions(Database &db);
// Removes the rows of dead sessions and their row locks, in one transaction;
// returns how many sessions went.
int removeDeadSessions(Database &db);

// Before an existing file is deleted or replaced: a database a running program
// works in (a live session in it, or a connection that keeps it from being
// opened exclusively) is refused with TavError 3045 (3356 as the open gives
// it), as that program would go on writing into a file no longer there and its
// clerk's work would be lost. A missing file, or one that is no database, passes.
void refuseReplacingInUse(const QString &path);

} // namespace Sessions

namespace RowLocks {

// Whether the database keeps row locks (it has the RecordLocks and Sessions tables).
bool kept(Database &db);
// Locks a row for a session in a short transaction. Returns the live session
// that holds it already (nothing is taken then), else 0: the lock is the
// session's (taken now or before). A dead holder's marks are removed.
std::int64_t take(Database &db, const QString &table, std::int64_t rowid, std::int64_t sessionId);
// The live session other than sessionId that holds the row's lock, else 0
// (a dead holder's marks are removed). Takes nothing.
std::int64_t otherHolder(Database &db, const QString &table, std::int64_t rowid, std::int64_t sessionId);
// Releases the session's lock of a row (nothing when it holds none).
void release(Database &db, const QString &table, std::int64_t rowid, std::int64_t sessionId);

} // namespace RowLocks
