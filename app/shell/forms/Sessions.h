#pragma once
// The session of this program and the work rows of its open documents. The
// session rows themselves, their liveness test and the row locks are the
// database layer's (db/sessions.h).
//
// Document keys: a per-user work row that belongs to one open document carries
// a DocKey "S<session id>:<form kind>:<instance>", so the rows of a session that
// died can be told apart and cleared at the next login of that user.

#include "db/sessions.h"

#include <QString>
#include <cstdint>
#include <memory>

class Database;

namespace Sessions {

// The document key of an open document of this program's session.
QString makeDocKey(std::int64_t sessionId, const QString &formKind, const QString &instance);
// The session id of a document key (0 when it carries none).
std::int64_t docKeySession(const QString &docKey);

// Deletes the user's document-scoped work rows whose document key belongs to no
// live session (in one transaction) and returns how many rows went.
int clearDeadSessionWorkRows(Database &db, const QString &userName);

// The session of this program: registered at login (after the dead sessions'
// rows and locks are removed), removed at the orderly end
// (also when the program ends through the error handler). The database is held
// until then; when it has been closed already the row is removed through a
// connection of its own.
void beginCurrentSession(const std::shared_ptr<Database> &db, const QString &userName);
std::int64_t currentSessionId();
void endCurrentSession();

} // namespace Sessions
