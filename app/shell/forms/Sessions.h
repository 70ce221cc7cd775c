#pragma once
// The program sessions working in a company database (table Sessions): one row
// per logged-in program, written at login and removed at the orderly end. A row
// whose process no longer runs on this host is stale and ignored (clerks work on
// one host; a row of another host cannot be checked and counts as live).
//
// Document keys: a per-user work row that belongs to one open document carries
// a DocKey "S<session id>:<form kind>:<instance>", so the rows of a session that
// died can be told apart and cleared at the next login of that user.

#include "value/vbdate.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class Database;

struct SessionRow {
    std::int64_t sessionId = 0;
    QString hostName;
    QString userName;
    std::int64_t processId = 0;
    vb::Date loginTime;
};

namespace Sessions {

// Writes this program's row (host, user, process id, login time) and returns its id.
std::int64_t registerSession(Database &db, const QString &userName);
// Removes a session's row (nothing when it is gone already).
void removeSession(Database &db, std::int64_t sessionId);

// True when the row belongs to a program that still runs (see above).
bool isLive(const SessionRow &row);
bool isLive(Database &db, std::int64_t sessionId);
// The live sessions, in the order they logged in; stale rows are skipped.
std::vector<SessionRow> liveSessions(Database &db);

// The document key of an open document of this program's session.
QString makeDocKey(std::int64_t sessionId, const QString &formKind, const QString &instance);
// The session id of a document key (0 when it carries none).
std::int64_t docKeySession(const QString &docKey);

// Deletes the user's document-scoped work rows whose document key belongs to no
// live session (in one transaction) and returns how many rows went.
int clearDeadSessionWorkRows(Database &db, const QString &userName);

// The session of this program: registered at login, removed at the orderly end
// (also when the program ends through the error handler). The database is held
// until then; when it has been closed already the row is removed through a
// connection of its own.
void beginCurrentSession(const std::shared_ptr<Database> &db, const QString &userName);
std::int64_t currentSessionId();
void endCurrentSession();

} // namespace Sessions
