#pragma once
// One database file opened through the layer (one SQLite connection).
//
// Every connection is set up the same way: WAL journal, synchronous=NORMAL, a
// 5 second busy timeout, foreign keys on, double-quoted string literals refused
// (so a leftover "value" fails loudly instead of naming a column), and the SQL
// functions of sql_functions.h registered (vb_week, vb_int, and money_add /
// money_sum, through which every relative update and SQL sum of money goes).
//
// Opening failures raise these error numbers:
//   3024 file not found; 3044 not a valid path (its folder does not exist or the
//   name is empty); 3045 the file is in use and cannot be opened exclusively;
//   3356 the file is opened exclusively by another user; 3051 the file cannot be
//   opened (permission, or it lies on a network file system, which is refused
//   unless TAV_ALLOW_NETWORK_DB=1); 3043 the file is not a database or is damaged.
//
// Attached files: attach() adds another file under a schema name (reports "rpt",
// history "hist1"/"hist2" read-only, export target "dest"); full paths are used
// as given. A table of a file attached read-only is read only by a statement
// that names its schema ("hist1.DrsTrans"): SQLite would take an unqualified
// name that the main file lacks from an attached file, so a company table
// missing from the company file would silently read last year's rows; such a
// statement fails with 3078 (table not found) instead, naming the table. A transaction locks the main file only: BEGIN IMMEDIATE when nothing
// writable is attached, otherwise BEGIN and a write that touches no row of the
// main file, so an attached work file (rpt) is never locked by it. A file
// attached and written inside a transaction joins it, atomic per file only (WAL
// mode): write the company database's rows in one transaction and stage work
// tables (rpt) outside it.
//
// A connection is used from one thread. Statements and recordsets refer to
// their Database by pointer: whoever keeps one keeps the shared_ptr too. A
// Database closed while statements still exist is released when the last one
// is finalised.

#include "db/engine_errors.h"
#include "db/statement.h"
#include "value/variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;

struct OpenOptions {
    bool exclusive = false; // SQLite's exclusive locking mode: no other connection may use the file
    bool readOnly = false;
    bool create = false; // create the file when it does not exist (new databases, tests)
    // False: the workspace's transactions leave this database out (the shared
    // reports database, which a posting must never lock).
    bool inTransactions = true;
};

enum class AttachMode {
    ReadWrite, // the file must exist
    ReadOnly,  // the file must exist; opened with mode=ro
    Create,    // created when missing (the per-session rpt file)
};

class Database : public std::enable_shared_from_this<Database> {
public:
    // Opens a database file. Prefer Workspace::openDatabase, which also enrols
    // the database in the workspace's transactions.
    static std::shared_ptr<Database> open(const QString &path, const OpenOptions &options = {});
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &path() const { return m_path; }
    // Name: the file path as opened.
    const QString &name() const { return m_path; }
    bool isReadOnly() const { return m_options.readOnly; }
    bool isExclusive() const { return m_options.exclusive; }
    bool inTransactions() const { return m_options.inTransactions; }
    bool isOpen() const { return m_handle != nullptr; }

    // Runs one statement with bound values and returns the rows it changed
    // (also kept as recordsAffected()). With failOnError false a constraint
    // failure (duplicate key, field rules) is ignored: the statement changes
    // nothing and 0 is returned; every other failure still raises.
    int execute(const QString &sql, const Binds &binds = {}, bool failOnError = true);
    int recordsAffected() const { return m_recordsAffected; }
    // Runs several ';'-separated statements without parameters (schema scripts).
    void executeScript(const QString &sql);

    // The first column of the first row (Null when there is no row), typed as Statement::value.
    Variant scalar(const QString &sql, const Binds &binds = {});

    // A prepared statement from the connection's cache (prepared once per SQL text).
    // The returned statement is reset and its bindings cleared; it stays valid
    // until the database closes. Do not keep two uses of the same SQL text
    // stepping at once; prepare a Statement directly for that.
    Statement &cached(const QString &sql);

    std::int64_t lastInsertRowId() const;
    int changes() const;
    bool tableExists(const QString &table, const QString &schema = QStringLiteral("main"));
    // PRAGMA data_version: changes when another connection commits.
    std::int64_t dataVersion();
    // PRAGMA schema_version of the main file (changes with every DDL).
    std::int64_t schemaVersion();

    // Transactions on this connection (Workspace uses these; postings use
    // Transaction). Depth 0 takes the main file's write lock at once (waiting up
    // to the busy timeout: 3260), deeper levels SAVEPOINT tN.
    void beginTrans();
    void commitTrans();
    void rollback();
    int transactionDepth() const { return m_depth; }
    // Rolls every open level back (program end, failed postings).
    void rollbackAll();

    // Attaches another file under a schema name (letters, digits and '_' only).
    void attach(const QString &path, const QString &schema, AttachMode mode = AttachMode::ReadWrite);
    void detach(const QString &schema);
    bool isAttached(const QString &schema);

    // Copies the whole database (all its data as of now) to another file with
    // SQLite's backup API. The target is replaced only when the copy is complete.
    void backupTo(const QString &targetPath);
    // Copies the WAL into the main file as far as readers allow, without waiting.
    void checkpoint();
    // How long a statement waits for another connection's lock before failing
    // with 3260/3186 (5000 ms unless changed).
    void setBusyTimeout(int milliseconds);
    // Closes the connection: open levels of transaction are rolled back, the
    // statement cache dropped and the WAL checkpointed (the last connection to
    // close folds the WAL into the file). Compaction needs every connection closed.
    void close();

    sqlite3 *handle() const { return m_handle; }

    // Changes whenever the schema of the main file or of an attached one
    // changes, or a file is attached or detached (what cached plans depend on).
    std::int64_t schemaStamp();
    // Where the recordset keeps its plans of sources (recordset_source.cpp).
    std::shared_ptr<void> &recordsetPlanCache() { return m_recordsetPlans; }

    // A read left stepping between two calls of its owner: a recordset walking
    // forward parks the read of its last chunk and goes on with it at the next
    // chunk, instead of seeking past the last key again. Whatever runs next on
    // the connection through this layer (a statement, a transaction, a pragma,
    // closing) resets it first, and so does the event loop when it next runs,
    // so a parked read never holds a snapshot while anything else happens.
    // parkRead returns the ticket takeParkedRead asks for; takeParkedRead is
    // true when the read is still parked, and hands it back running.
    std::uint64_t parkRead(Statement &st);
    bool takeParkedRead(Statement &st, std::uint64_t ticket);
    void releaseParkedRead();

    // Cache of field metadata, used by tableFields().
    struct FieldCache {
        std::int64_t schemaVersion = -1;
        std::map<QString, std::shared_ptr<const std::vector<FieldInfo>>> tables;
    };
    FieldCache &fieldCache() { return m_fieldCache; }

private:
    friend class Statement;
    Database(const QString &path, const OpenOptions &options);
    // The guard of read-only attached files (see above): SQLite's authorizer,
    // active while such a file is attached, sees every table a statement
    // being prepared reads or writes, with its schema.
    static int guardAttached(void *self, int action, const char *table, const char *, const char *schema,
                             const char *);
    void updateAttachedGuard();
    // After a statement's text was prepared: the table of a read-only attached
    // file it reached without naming its schema (empty when none), and the
    // guard's notes cleared.
    QString takeUnqualifiedAttached(const QString &sql);
    bool hasTable(const QString &schema, const QString &table) const;
    // The text being prepared (Statement, executeScript); nullptr otherwise.
    const QString *m_preparing = nullptr;
    // The table of a read-only attached file a statement read a column of without its schema.
    QString m_unqualifiedAttached;
    // Tables a statement reads no column of (count(*)): SQLite does not say their schema.
    QStringList m_readWithoutColumns;
    QStringList m_guardedSchemas;
    void configure();
    void exec(const char *sql);
    bool hasWritableAttachment() const;
    void beginMainWrite();
    QString m_path;
    OpenOptions m_options;
    sqlite3 *m_handle = nullptr;
    int m_depth = 0;
    int m_recordsAffected = 0;
    std::map<QString, std::unique_ptr<Statement>> m_cache;
    FieldCache m_fieldCache;
    std::shared_ptr<void> m_recordsetPlans;
    std::int64_t m_attachEpoch = 0;
    Statement *m_parked = nullptr; // see parkRead
    std::uint64_t m_parkTicket = 0;
    bool m_releasePosted = false; // the event loop's release of a parked read is on its way
};

// The network-file-system refusal: a database on a network file system
// (platform's isNetworkFileSystem) may be opened only when TAV_ALLOW_NETWORK_DB=1.
bool networkDatabaseAllowed(const QString &path);
// The decision itself, given what the file system is.
bool databaseLocationAllowed(bool onNetworkFileSystem);
