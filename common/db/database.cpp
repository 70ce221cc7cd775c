#include "db/database.h"

#include "db/field_info.h"
#include "db/sql_functions.h"
#include "db/sql_names.h"
#include "platform/platform.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <cstdio>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace {

constexpr int BusyTimeoutMs = 5000;
// While opening, a file held exclusively by another program is reported after
// this wait rather than after the full busy timeout.
constexpr int OpenProbeTimeoutMs = 1000;

QString toUri(const QString &absolutePath, const char *mode)
{
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(absolutePath, "/")) +
           QStringLiteral("?mode=") + QLatin1String(mode);
}

bool validSchemaName(const QString &schema)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(schema).hasMatch();
}

// The checks that come before SQLite sees the file; they give the program's error numbers.
void checkPathBeforeOpen(const QString &path, bool mustExist, bool writable)
{
    if (path.trimmed().isEmpty()) throwTavError(3044, path);
    const QFileInfo fi(path);
    if (!QDir(fi.absolutePath()).exists()) throwTavError(3044, path);
    if (fi.exists() && fi.isDir()) throwTavError(3044, path);
    if (!fi.exists() && mustExist) throwTavError(3024, path);
    if (!networkDatabaseAllowed(path)) throwTavError(3051, path);
    if (fi.exists()) {
        if (!fi.isReadable() || (writable && !fi.isWritable())) throwTavError(3051, path);
    }
    if (writable && !QFileInfo(fi.absolutePath()).isWritable())
        throwTavError(3051, path); // the journal files cannot be created beside it
}

} // namespace

// ---- network file systems --------------------------------------------------

bool databaseLocationAllowed(bool onNetworkFileSystem)
{
    if (!onNetworkFileSystem) return true;
    return qEnvironmentVariable("TAV_ALLOW_NETWORK_DB") == QLatin1String("1");
}

bool networkDatabaseAllowed(const QString &path)
{
    return databaseLocationAllowed(platform::isNetworkFileSystem(path));
}

// ---- Database ----------------------------------------------------------------

std::shared_ptr<Database> Database::open(const QString &path, const OpenOptions &options)
{
    return std::shared_ptr<Database>(new Database(path, options));
}

Database::Database(const QString &path, const OpenOptions &options) : m_path(path), m_options(options)
{
    checkPathBeforeOpen(path, !options.create || options.readOnly, !options.readOnly);

    int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    flags |= options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (options.create && !options.readOnly) flags |= SQLITE_OPEN_CREATE;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A plain absolute path: SQLite reads it as a file name, never as a URI.
    const int rc = sqlite3_open_v2(QFile::encodeName(absolute).constData(), &m_handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        const int extended = m_handle ? sqlite3_extended_errcode(m_handle) : rc;
        const QString message = m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QString();
        sqlite3_close_v2(m_handle);
        m_handle = nullptr;
        throw engineError(extended, message, EngineContext::Opening, path);
    }
    try {
        configure();
    } catch (...) {
        m_cache.clear();
        sqlite3_close_v2(m_handle);
        m_handle = nullptr;
        throw;
    }
}

void Database::exec(const char *sql)
{
    releaseParkedRead();
    char *err = nullptr;
    const int rc = sqlite3_exec(m_handle, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) throwEngineError(m_handle, rc, EngineContext::Statement, QString::fromUtf8(sql));
}

void Database::configure()
{
    sqlite3_extended_result_codes(m_handle, 1);
    // Double-quoted text is an identifier, never a string literal.
    sqlite3_db_config(m_handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_db_config(m_handle, SQLITE_DBCONFIG_ENABLE_FKEY, 1, nullptr);

    sqlite3_busy_timeout(m_handle, OpenProbeTimeoutMs);

    auto openFailure = [this](int rc) {
        const int extended = sqlite3_extended_errcode(m_handle);
        const int primary = extended & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            throwTavError(m_options.exclusive ? 3045 : 3356, m_path);
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) throwTavError(3043, m_path);
        if (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM)
            throwTavError(3051, m_path);
        throwEngineError(m_handle, rc, EngineContext::Opening, m_path);
    };
    auto run = [&](const char *sql) {
        char *err = nullptr;
        const int rc = sqlite3_exec(m_handle, sql, nullptr, nullptr, &err);
        sqlite3_free(err);
        if (rc != SQLITE_OK) openFailure(rc);
    };

    if (m_options.exclusive) run("PRAGMA locking_mode=EXCLUSIVE");
    // Reading the schema is the first touch of the file: it tells a damaged
    // file or a file held exclusively by another program.
    run("SELECT count(*) FROM sqlite_master");
    if (!m_options.readOnly) {
        run("PRAGMA journal_mode=WAL");
        if (m_options.exclusive) {
            // Take the lock now and keep it: no other connection may use the file.
            run("BEGIN EXCLUSIVE");
            run("COMMIT");
        }
    }
    run("PRAGMA synchronous=NORMAL");
    // A 32 MB page cache per connection: pick lists and reports walk large
    // tables repeatedly, and the default 2 MB cache sends most reads to the disk.
    run("PRAGMA cache_size=-32768");
    sqlite3_busy_timeout(m_handle, BusyTimeoutMs);

    registerSqlFunctions(m_handle);
}

Database::~Database()
{
    try {
        close();
    } catch (...) {}
}

int Database::execute(const QString &sql, const Binds &binds, bool failOnError)
{
    Statement *stmt = &cached(sql);
    std::unique_ptr<Statement> own;
    if (sqlite3_stmt_busy(stmt->handle())) { // the cached one is stepping elsewhere
        own = std::make_unique<Statement>(*this, sql);
        stmt = own.get();
    }
    stmt->bindAll(binds);
    try {
        m_recordsAffected = stmt->execute();
    } catch (const TavError &) {
        stmt->reset();
        const int primary = sqlite3_errcode(m_handle) & 0xff;
        m_recordsAffected = 0;
        if (!failOnError && primary == SQLITE_CONSTRAINT) return 0;
        throw;
    }
    return m_recordsAffected;
}

void Database::executeScript(const QString &sql)
{
    releaseParkedRead();
    const QByteArray utf8 = sql.toUtf8();
    char *err = nullptr;
    m_preparing = &sql;
    const int rc = sqlite3_exec(m_handle, utf8.constData(), nullptr, nullptr, &err);
    m_preparing = nullptr;
    sqlite3_free(err);
    // (A statement of a script that reads no column of such a table is found only after it ran.)
    if (const QString table = takeUnqualifiedAttached(sql); !table.isEmpty()) throwTavError(3078, table);
    if (rc != SQLITE_OK) throwEngineError(m_handle, rc, EngineContext::Statement, sql.left(200));
}

namespace {

// Whether a statement's text names a schema as the qualifier of a name:
// hist1.X, [hist1].X, "hist1".X, `hist1`.X (any letter case).
bool namesSchema(const QString &sql, const QString &schema)
{
    const QRegularExpression re(QStringLiteral("(^|[^A-Za-z0-9_$])[\\[\"`]?%1[\\]\"`]?\\s*\\.")
                                        .arg(QRegularExpression::escape(schema)),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

} // namespace

int Database::guardAttached(void *self, int action, const char *table, const char *, const char *schema,
                            const char *)
{
    if (action != SQLITE_READ && action != SQLITE_INSERT && action != SQLITE_UPDATE && action != SQLITE_DELETE)
        return SQLITE_OK;
    auto *db = static_cast<Database *>(self);
    // A statement SQLite prepares again by itself (after a schema change) was checked when first prepared.
    if (!db->m_preparing || !table) return SQLITE_OK;
    if (!schema) {
        // A table read for its rows only (count(*)): checked once the statement is prepared.
        if (action == SQLITE_READ && *table) db->m_readWithoutColumns << QString::fromUtf8(table);
        return SQLITE_OK;
    }
    const QString name = QString::fromUtf8(schema);
    if (!db->m_guardedSchemas.contains(name, Qt::CaseInsensitive) || namesSchema(*db->m_preparing, name))
        return SQLITE_OK;
    db->m_unqualifiedAttached = QString::fromUtf8(table);
    return SQLITE_DENY;
}

bool Database::hasTable(const QString &schema, const QString &table) const
{
    return sqlite3_table_column_metadata(m_handle, schema.toUtf8().constData(), table.toUtf8().constData(), nullptr,
                                         nullptr, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString Database::takeUnqualifiedAttached(const QString &sql)
{
    const QString found = std::exchange(m_unqualifiedAttached, QString());
    const QStringList withoutColumns = std::exchange(m_readWithoutColumns, QStringList());
    if (!found.isEmpty()) return found;
    for (const QString &table : withoutColumns) {
        if (hasTable(QStringLiteral("main"), table) || hasTable(QStringLiteral("temp"), table)) continue;
        for (const QString &schema : m_guardedSchemas)
            if (hasTable(schema, table) && !namesSchema(sql, schema)) return table;
    }
    return {};
}

void Database::updateAttachedGuard()
{
    if (m_guardedSchemas.isEmpty())
        sqlite3_set_authorizer(m_handle, nullptr, nullptr);
    else
        sqlite3_set_authorizer(m_handle, &Database::guardAttached, this);
}

Variant Database::scalar(const QString &sql, const Binds &binds)
{
    Statement &stmt = cached(sql);
    if (sqlite3_stmt_busy(stmt.handle())) {
        Statement own(*this, sql);
        own.bindAll(binds);
        return own.step() ? own.value(0) : Variant::null();
    }
    stmt.bindAll(binds);
    Variant result = Variant::null();
    try {
        if (stmt.step()) result = stmt.value(0);
    } catch (...) {
        stmt.reset();
        throw;
    }
    stmt.reset();
    return result;
}

Statement &Database::cached(const QString &sql)
{
    releaseParkedRead();
    auto it = m_cache.find(sql);
    if (it == m_cache.end()) {
        auto stmt = std::make_unique<Statement>(*this, sql);
        it = m_cache.emplace(sql, std::move(stmt)).first;
    } else if (!sqlite3_stmt_busy(it->second->handle())) {
        it->second->reset();
        it->second->clearBindings();
    }
    return *it->second;
}

std::int64_t Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_handle); }

int Database::changes() const { return sqlite3_changes(m_handle); }

bool Database::tableExists(const QString &table, const QString &schema)
{
    if (!validSchemaName(schema)) return false;
    const QString sql =
            QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE")
                    .arg(sqlName(schema));
    return !scalar(sql, {table}).isNull();
}

namespace {

// schemaStamp()'s last reading of a connection, and the files' data versions
// it was read at (dropped when the connection closes).
struct SchemaStampReading {
    bool valid = false;
    std::int64_t attachEpoch = 0;
    std::vector<unsigned> dataVersions;
    std::int64_t stamp = 0;
};

std::mutex schemaStampLock;

std::unordered_map<sqlite3 *, SchemaStampReading> &schemaStampReadings()
{
    static std::unordered_map<sqlite3 *, SchemaStampReading> readings;
    return readings;
}

// dataVersion()'s last reading of a connection inside a snapshot of its main
// file, and the pager version it was read at (dropped when the connection closes).
struct DataVersionReading {
    unsigned pagerVersion = 0;
    std::int64_t value = 0;
};

std::unordered_map<sqlite3 *, DataVersionReading> &dataVersionReadings()
{
    static std::unordered_map<sqlite3 *, DataVersionReading> readings;
    return readings;
}

} // namespace

std::int64_t Database::schemaStamp()
{
    // Reading a file's schema cookie is a statement, with a read transaction of
    // its own. A schema change is a commit, and every commit moves the file's
    // data version (this connection's at once, another's when this one next
    // reads), which is read without a statement: outside a transaction, while
    // no file's data version moved and nothing was attached or detached, the
    // cookies read last still hold. Inside one, this connection's own
    // uncommitted schema changes count, so the cookies are read every time.
    std::vector<unsigned> versions;
    for (int i = 0; const char *name = sqlite3_db_name(m_handle, i); ++i) {
        if (i == 1) continue; // temp
        unsigned version = 0;
        if (sqlite3_file_control(m_handle, name, SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK) {
            versions.clear();
            break;
        }
        versions.push_back(version);
    }
    const bool outside = sqlite3_get_autocommit(m_handle) != 0;
    {
        const std::lock_guard<std::mutex> guard(schemaStampLock);
        const SchemaStampReading &last = schemaStampReadings()[m_handle];
        if (outside && last.valid && last.attachEpoch == m_attachEpoch && !versions.empty() &&
            last.dataVersions == versions)
            return last.stamp;
    }

    std::int64_t stamp = m_attachEpoch;
    for (int i = 0; const char *name = sqlite3_db_name(m_handle, i); ++i) {
        if (i == 1) continue; // temp
        stamp = stamp * 1000003 +
                scalar(QStringLiteral("PRAGMA %1.schema_version").arg(sqlName(QString::fromUtf8(name)))).toLongLong();
    }
    // The versions as read before the cookies: a commit in between is seen next time.
    const std::lock_guard<std::mutex> guard(schemaStampLock);
    SchemaStampReading &reading = schemaStampReadings()[m_handle];
    reading.valid = outside && !versions.empty();
    reading.attachEpoch = m_attachEpoch;
    reading.dataVersions = std::move(versions);
    reading.stamp = stamp;
    return stamp;
}

std::int64_t Database::dataVersion()
{
    // Inside a transaction that holds a snapshot of the main file no other
    // connection's commit can show, and every commit this connection sees (its
    // own included) moves the file's pager version, read without a statement:
    // while that version has not moved since the value was read in a
    // snapshot, the value still holds. Outside a transaction the pragma is run,
    // as it is the read that notices another connection's commit.
    const auto pagerVersion = [this](unsigned &version) {
        return sqlite3_txn_state(m_handle, "main") != SQLITE_TXN_NONE &&
               sqlite3_file_control(m_handle, "main", SQLITE_FCNTL_DATA_VERSION, &version) == SQLITE_OK;
    };
    unsigned version = 0;
    {
        const std::lock_guard<std::mutex> guard(schemaStampLock);
        const auto it = dataVersionReadings().find(m_handle);
        if (it != dataVersionReadings().end() && pagerVersion(version) && version == it->second.pagerVersion)
            return it->second.value;
    }
    const std::int64_t value = scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    const std::lock_guard<std::mutex> guard(schemaStampLock);
    if (pagerVersion(version))
        dataVersionReadings()[m_handle] = {version, value};
    else
        dataVersionReadings().erase(m_handle);
    return value;
}

std::int64_t Database::schemaVersion() { return scalar(QStringLiteral("PRAGMA schema_version")).toLongLong(); }

bool Database::hasWritableAttachment() const
{
    // Schema 0 is main, 1 temp; attached files follow.
    for (int i = 2; const char *name = sqlite3_db_name(m_handle, i); ++i)
        if (sqlite3_db_readonly(m_handle, name) == 0) return true;
    return false;
}

// BEGIN IMMEDIATE would take the write lock of every attached file too. A
// deferred BEGIN followed by a DELETE that matches no row takes the main file's
// write lock alone, waiting for it as BEGIN IMMEDIATE does (the DELETE is the
// transaction's first statement, so there is no older read snapshot to upgrade).
void Database::beginMainWrite()
{
    // The table is looked up and the statement prepared before BEGIN, so no
    // read of the file comes before the write.
    const Variant table = scalar(QStringLiteral(
            "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
            "AND sql NOT LIKE 'CREATE VIRTUAL%' ORDER BY rootpage LIMIT 1"));
    if (table.isNull()) { // nothing in the main file to protect: lock it the plain way
        exec("BEGIN IMMEDIATE");
        return;
    }
    Statement &lock =
            cached(QStringLiteral("DELETE FROM %1 WHERE 0").arg(sqlName(QStringLiteral("main"), table.toText())));
    exec("BEGIN");
    try {
        lock.execute();
    } catch (...) {
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Database::beginTrans()
{
    if (!m_handle) throwTavError(3420, m_path);
    if (m_depth == 0) {
        if (!sqlite3_get_autocommit(m_handle)) throwTavError(3034, m_path); // a transaction was begun outside the layer
        if (m_options.readOnly)
            exec("BEGIN");
        else if (hasWritableAttachment())
            beginMainWrite();
        else
            exec("BEGIN IMMEDIATE");
    } else {
        exec(QStringLiteral("SAVEPOINT t%1").arg(m_depth + 1).toUtf8().constData());
    }
    ++m_depth;
}

void Database::commitTrans()
{
    if (m_depth == 0) throwTavError(3034, m_path); // commit without BeginTrans
    if (m_depth == 1) {
        if (!sqlite3_get_autocommit(m_handle)) exec("COMMIT");
    } else {
        exec(QStringLiteral("RELEASE t%1").arg(m_depth).toUtf8().constData());
    }
    --m_depth;
}

void Database::rollback()
{
    if (m_depth == 0) throwTavError(3034, m_path);
    const int level = m_depth;
    --m_depth;
    if (sqlite3_get_autocommit(m_handle)) {
        // SQLite already rolled the whole transaction back (a failed statement
        // such as a full disk); nothing of it remains at any level.
        m_depth = 0;
        return;
    }
    if (level == 1) {
        exec("ROLLBACK");
    } else {
        const QByteArray name = QStringLiteral("t%1").arg(level).toUtf8();
        exec(("ROLLBACK TO " + name).constData());
        exec(("RELEASE " + name).constData());
    }
}

void Database::rollbackAll()
{
    releaseParkedRead();
    if (!m_handle) {
        m_depth = 0;
        return;
    }
    if (!sqlite3_get_autocommit(m_handle)) sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
    m_depth = 0;
}

void Database::attach(const QString &path, const QString &schema, AttachMode mode)
{
    if (!validSchemaName(schema)) throwTavError(3075, schema);
    const bool readOnly = mode == AttachMode::ReadOnly;
    checkPathBeforeOpen(path, mode != AttachMode::Create, !readOnly);
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (mode == AttachMode::Create && !QFileInfo::exists(absolute)) {
        // SQLite refuses an ATTACH whose URI mode asks for more than the main
        // connection was opened with ("rwc" on a connection opened without
        // create), so a new file is made by a connection of its own first.
        sqlite3 *created = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(absolute).constData(), &created,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) sqlite3_exec(created, "PRAGMA user_version=0", nullptr, nullptr, nullptr);
        sqlite3_close_v2(created);
        if (rc != SQLITE_OK) throwTavError(3051, path);
    }
    const char *uriMode = readOnly ? "ro" : "rw";
    ++m_attachEpoch;
    Statement stmt(*this, QStringLiteral("ATTACH DATABASE ? AS %1").arg(sqlName(schema)), EngineContext::Opening);
    stmt.bind(1, toUri(absolute, uriMode));
    try {
        stmt.execute();
    } catch (const TavError &e) {
        if (e.number() == 3051 || e.number() == 3024) throwTavError(e.number(), path);
        throw;
    }
    if (!readOnly) {
        exec(QStringLiteral("PRAGMA %1.journal_mode=WAL").arg(sqlName(schema)).toUtf8().constData());
        exec(QStringLiteral("PRAGMA %1.synchronous=NORMAL").arg(sqlName(schema)).toUtf8().constData());
    } else {
        m_guardedSchemas << schema;
        updateAttachedGuard();
    }
}

void Database::detach(const QString &schema)
{
    if (!validSchemaName(schema)) throwTavError(3075, schema);
    // Cached statements are reset between uses, so they do not hold the file;
    // one that names the schema fails with 3078 when used after this.
    ++m_attachEpoch;
    exec(QStringLiteral("DETACH DATABASE %1").arg(sqlName(schema)).toUtf8().constData());
    m_guardedSchemas.removeAll(schema);
    updateAttachedGuard();
}

bool Database::isAttached(const QString &schema)
{
    // The connection's own list of files, read without a statement: the main
    // file and the attached ones (never the temporary one).
    for (int i = 0; const char *name = sqlite3_db_name(m_handle, i); ++i)
        if (i != 1 && schema.compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0) return true;
    return false;
}

void Database::backupTo(const QString &targetPath)
{
    releaseParkedRead();
    const QFileInfo target(targetPath);
    if (!QDir(target.absolutePath()).exists()) throwTavError(3044, targetPath);
    const QString temp = target.absoluteFilePath() + QStringLiteral(".tmp-backup");
    QFile::remove(temp);
    sqlite3 *dest = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(dest);
        throwTavError(3051, targetPath);
    }
    sqlite3_backup *backup = sqlite3_backup_init(dest, "main", m_handle, "main");
    if (!backup) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(dest));
        sqlite3_close_v2(dest);
        QFile::remove(temp);
        throw engineError(SQLITE_ERROR, message, EngineContext::Statement, targetPath);
    }
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    // The copy is a plain file: no WAL of its own to carry along.
    sqlite3_exec(dest, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_close_v2(dest);
    if (rc != SQLITE_DONE) {
        QFile::remove(temp);
        throw engineError(rc, QString::fromUtf8(sqlite3_errstr(rc)), EngineContext::Statement, targetPath);
    }
    QFile::remove(target.absoluteFilePath() + QStringLiteral("-wal"));
    QFile::remove(target.absoluteFilePath() + QStringLiteral("-shm"));
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) !=
        0) {
        QFile::remove(temp);
        throwTavError(3051, targetPath);
    }
}

std::uint64_t Database::parkRead(Statement &st)
{
    if (m_parked && m_parked != &st) releaseParkedRead();
    m_parked = &st;
    const std::uint64_t ticket = ++m_parkTicket;
    // The event loop's next turn ends it: a clerk idling in a window must not
    // keep a snapshot that stops other connections' checkpoints.
    if (QCoreApplication *app = QCoreApplication::instance();
        !m_releasePosted && app && QThread::currentThread() == app->thread()) {
        m_releasePosted = true;
        QMetaObject::invokeMethod(
                app,
                [self = weak_from_this()] {
                    if (const auto db = self.lock()) {
                        db->m_releasePosted = false;
                        db->releaseParkedRead();
                    }
                },
                Qt::QueuedConnection);
    }
    return ticket;
}

bool Database::takeParkedRead(Statement &st, std::uint64_t ticket)
{
    if (m_parked != &st || m_parkTicket != ticket) return false;
    m_parked = nullptr;
    return true;
}

void Database::releaseParkedRead()
{
    if (!m_parked) return;
    Statement *st = m_parked;
    m_parked = nullptr;
    st->reset();
}

void Database::checkpoint()
{
    releaseParkedRead();
    if (m_handle && !m_options.readOnly)
        sqlite3_wal_checkpoint_v2(m_handle, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void Database::setBusyTimeout(int milliseconds)
{
    if (m_handle) sqlite3_busy_timeout(m_handle, milliseconds);
}

void Database::close()
{
    releaseParkedRead();
    if (!m_handle) return;
    rollbackAll();
    m_cache.clear();
    {
        const std::lock_guard<std::mutex> guard(schemaStampLock);
        schemaStampReadings().erase(m_handle);
        dataVersionReadings().erase(m_handle);
    }
    checkpoint();
    // close_v2 waits for statements still held elsewhere (recordsets) before
    // really closing, instead of failing.
    sqlite3_close_v2(m_handle);
    m_handle = nullptr;
}
