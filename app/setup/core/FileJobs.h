#pragma once
// Backup, compaction and restore of the database files. Every check runs
// before the shutdown question, so a refused job has changed nothing:
//   1. a path is stored for the job (the settings field holds a value);
//   2. the box's path is absolute and names none of the databases the job
//      touches (the copy of a database onto itself would lose its only copy),
//      and no backup or old copy falls on another database of the program;
//   3. the question before the job (overwrite an existing backup or old copy;
//      replace the company database by the restore file): nothing is deleted;
//   4. a restore file is a sound company database of this program's template
//      version, or of an older one the next start upgrades (one too old or too
//      new would be refused at the next start);
//   5. no other live session works in the company database.
// Then the shutdown question; after Yes the caller closes every database and
// runs the job (runFileJob), which reports success or failure as messages;
// the program then ends the orderly way. A restore first keeps the database
// it replaces beside it (restoreOldCopyPath).

#include "errors/message_sink.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class Database;
class QDateTime;

enum class FileJob { Backup, Compact, Restore };

// A database the compaction handles: its path and the path of its old copy.
struct CompactTarget {
    QString path;
    QString oldCopy;
};

struct FileJobRequest {
    FileJob job = FileJob::Backup;
    bool pathStored = false; // the job's settings field holds a value
    QString path;            // the box's path: backup, old copy of the company database, or restore file
    QString databasePath;    // the company database
    // Compaction: the history and reports databases ticked and configured, in
    // order (their old copies go into the folder of path under their own name).
    QStringList otherDatabases;
    // Every other database the program works with (the history and reports
    // databases configured), ticked or not: no backup or old copy may replace one.
    QStringList programDatabases;
};

// Restore: where the company database being replaced is kept, beside it,
// e.g. "Books before restore 2026-12-14 15.30.00.db".
QString restoreOldCopyPath(const QString &databasePath, const QDateTime &when);

// The compaction's databases: the company database first, then the others.
std::vector<CompactTarget> compactTargets(const FileJobRequest &request);

// Steps 1 and 2: the refusal, if any.
std::optional<MsgRequest> fileJobRefusal(const FileJobRequest &request);
// Step 3: the questions asked before the job (Yes/No), in order; any answer
// but Yes stops it.
std::vector<MsgRequest> fileJobQuestions(const FileJobRequest &request);
// Step 4 (restore only): the refusal of a file that is no sound company database.
std::optional<MsgRequest> restoreFileRefusal(const QString &path);
// Step 5: the refusal when other live sessions work in the database.
std::optional<MsgRequest> databaseInUseRefusal(Database &db, std::int64_t ownSessionId);

MsgRequest shutdownQuestion();

// Hands on each message of a file job as it comes: the database it reports
// on (its index among compactTargets for a compaction; 0 for a backup or a
// restore), or -1 for the compaction's closing message.
using FileJobReport = std::function<void(const MsgRequest &message, int target)>;

// After the databases are closed: does the job and returns the messages to
// show, in order (the success or failure of each database, then the end).
// With `report`, each message is also handed on at once, before the next
// database is touched (a compaction reports each database as it is done).
std::vector<MsgRequest> runFileJob(const FileJobRequest &request, const FileJobReport &report = {});
