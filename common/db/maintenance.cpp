#include "db/maintenance.h"

#include "db/database.h"
#include "db/engine_errors.h"
#include "db/sql_names.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

QString tempBeside(const QString &path, const char *what)
{
    const QString t =
            QFileInfo(path).absoluteFilePath() + QLatin1Char('.') + QLatin1String(what) + QStringLiteral(".tmp");
    QFile::remove(t);
    QFile::remove(t + QStringLiteral("-wal"));
    QFile::remove(t + QStringLiteral("-shm"));
    return t;
}

QStringList integrityOf(Database &db)
{
    QStringList problems;
    Statement check(db, QStringLiteral("PRAGMA integrity_check"));
    try {
        while (check.step()) {
            const QString line = check.readText(0);
            if (line != QLatin1String("ok")) problems << line;
        }
    } catch (const TavError &e) {
        problems << e.source();
    }
    return problems;
}

// Refuses (3045) a file that another connection still holds open, idle ones
// included: the file system lets a file be replaced under a connection, which
// then goes on working on the replaced file, and all it writes is lost. A file
// that cannot be read as a database says nothing about that and passes.
void requireOutOfUse(const QString &path)
{
    if (!QFileInfo::exists(path)) return;
    OpenOptions o;
    o.exclusive = true;
    try {
        Database::open(path, o)->close();
    } catch (const TavError &e) {
        if (e.number() == 3045) throw;
    }
}

// Replaces `path` by `fresh` in one rename, once no connection holds the old
// file. Its WAL must be empty so that no stale frames are replayed onto the new
// file. The new file takes the old one's permissions: the clerks who shared the
// old file can write to the new one.
void replaceFile(const QString &fresh, const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    try {
        requireOutOfUse(absolute);
    } catch (const TavError &) {
        QFile::remove(fresh);
        throw;
    }
    if (QFileInfo::exists(absolute)) QFile::setPermissions(fresh, QFile::permissions(absolute));
    const QString wal = absolute + QStringLiteral("-wal");
    if (QFileInfo::exists(wal) && QFileInfo(wal).size() > 0) {
        QFile::remove(fresh);
        throwTavError(3045, path); // still in use by another connection
    }
    QFile::remove(wal);
    QFile::remove(absolute + QStringLiteral("-shm"));
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(absolute).constData()) != 0) {
        QFile::remove(fresh);
        throwTavError(3051, path);
    }
}

void vacuumInto(Database &db, const QString &target)
{
    Statement vacuum(db, QStringLiteral("VACUUM INTO ?"));
    vacuum.bind(1, QFileInfo(target).absoluteFilePath());
    vacuum.execute();
}

bool fileIsSound(const QString &path)
{
    OpenOptions o;
    o.readOnly = true;
    auto db = Database::open(path, o);
    return integrityOf(*db).isEmpty();
}

// Copies what can still be read of a damaged database into a new file: the
// schema first, then each table's rows, row by row where a whole copy fails.
void salvageInto(Database &src, const QString &target)
{
    OpenOptions o;
    o.create = true;
    auto dst = Database::open(target, o);
    Statement schema(
            src, QStringLiteral(
                         "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' "
                         "ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 ELSE 2 END"));
    QStringList tables;
    QStringList later;
    try {
        while (schema.step()) {
            const QString type = schema.readText(0);
            if (type == QLatin1String("table")) {
                dst->executeScript(schema.readText(2));
                tables << schema.readText(1);
            } else {
                later << schema.readText(2);
            }
        }
    } catch (const TavError &) {
        // A damaged schema page: keep the tables found so far.
    }
    for (const QString &table : tables) {
        const QString quoted = sqlName(table);
        dst->beginTrans();
        try {
            Statement read(src, QStringLiteral("SELECT * FROM ") + quoted);
            const int n = read.columnCount();
            QString marks;
            for (int i = 0; i < n; ++i) marks += i ? QStringLiteral(",?") : QStringLiteral("?");
            Statement write(*dst, QStringLiteral("INSERT OR IGNORE INTO ") + quoted + QStringLiteral(" VALUES (") +
                                          marks + QLatin1Char(')'));
            while (read.step()) {
                for (int i = 0; i < n; ++i) write.bind(i + 1, read.valueAs(i, FieldType::Unknown));
                write.execute();
            }
        } catch (const TavError &) {
            // The rest of this table is unreadable; keep the rows copied so far.
        }
        dst->commitTrans();
    }
    for (const QString &sql : later) {
        try {
            dst->executeScript(sql);
        } catch (const TavError &) {
            // An index that the salvaged rows break (duplicates) is left out.
        }
    }
    dst->close();
}

} // namespace

QStringList checkIntegrity(const QString &path)
{
    OpenOptions o;
    o.readOnly = true;
    auto db = Database::open(path, o);
    return integrityOf(*db);
}

void compactDatabase(const QString &path)
{
    OpenOptions o;
    o.exclusive = true;
    auto db = Database::open(path, o);
    if (!integrityOf(*db).isEmpty()) throwTavError(3043, path);
    const QString temp = tempBeside(path, "compact");
    try {
        vacuumInto(*db, temp);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    db->close();
    if (!fileIsSound(temp)) {
        QFile::remove(temp);
        throwTavError(3043, path);
    }
    replaceFile(temp, path);
}

QStringList repairDatabase(const QString &path)
{
    QStringList problems;
    {
        OpenOptions o;
        o.exclusive = true;
        std::shared_ptr<Database> db;
        try {
            db = Database::open(path, o);
        } catch (const TavError &e) {
            if (e.number() != 3043) throw;
        }
        if (db) {
            problems = integrityOf(*db);
            if (problems.isEmpty()) {
                db->close();
                compactDatabase(path);
                return problems;
            }
            const QString temp = tempBeside(path, "repair");
            bool copied = false;
            try {
                vacuumInto(*db, temp);
                copied = fileIsSound(temp);
            } catch (const TavError &) {
                copied = false;
            }
            if (!copied) {
                QFile::remove(temp);
                salvageInto(*db, temp);
            }
            db->close();
            const QString damaged = QFileInfo(path).absoluteFilePath() + QStringLiteral(".damaged");
            QFile::remove(damaged);
            if (!QFile::copy(path, damaged)) {
                QFile::remove(temp);
                throwTavError(3051, path);
            }
            replaceFile(temp, path);
            return problems;
        }
    }
    // Not even readable as a database: nothing can be salvaged, and the file is left as it was.
    throwTavError(3043, path);
}

QStringList compactTo(const QString &sourcePath, const QString &destinationPath)
{
    const QString destination = QFileInfo(destinationPath).absoluteFilePath();
    for (const char *suffix : {"", "-wal", "-journal"})
        if (QFileInfo::exists(destination + QLatin1String(suffix))) throwTavError(3204, destinationPath);
    if (!QFileInfo(sourcePath).isFile()) throwTavError(3024, sourcePath);
    if (QFileInfo(sourcePath).absoluteFilePath() == destination) throwTavError(3204, destinationPath);
    OpenOptions o;
    o.readOnly = true;
    auto src = Database::open(sourcePath, o);
    const QStringList problems = integrityOf(*src);
    const QString temp = tempBeside(destination, "compact");
    try {
        bool copied = false;
        if (problems.isEmpty()) {
            vacuumInto(*src, temp);
            copied = fileIsSound(temp);
        }
        if (!copied) {
            QFile::remove(temp);
            salvageInto(*src, temp);
        }
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    src->close();
    if (!fileIsSound(temp)) {
        QFile::remove(temp);
        throwTavError(3043, sourcePath);
    }
    QFile::remove(temp + QStringLiteral("-wal"));
    QFile::remove(temp + QStringLiteral("-shm"));
    // QFile::rename refuses an existing name: a destination made meanwhile is never replaced.
    if (!QFile::rename(temp, destination)) {
        QFile::remove(temp);
        throwTavError(3204, destinationPath);
    }
    return problems;
}

void backupDatabase(const QString &path, const QString &targetPath)
{
    OpenOptions o;
    o.readOnly = true;
    auto db = Database::open(path, o);
    db->backupTo(targetPath);
}

void restoreDatabase(const QString &sourcePath, const QString &path)
{
    if (!QFileInfo(sourcePath).isFile()) throwTavError(3024, sourcePath);
    if (QFileInfo(sourcePath).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) throwTavError(3051, path);
    if (!checkIntegrity(sourcePath).isEmpty()) throwTavError(3043, sourcePath);
    const QString temp = tempBeside(path, "restore");
    try {
        backupDatabase(sourcePath, temp);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    if (!fileIsSound(temp)) {
        QFile::remove(temp);
        throwTavError(3043, sourcePath);
    }
    replaceFile(temp, path);
}
