#include "core/UtilityState.h"

#include "core/DbaseFolder.h"

#include "db/database.h"
#include "db/engine_errors.h"
#include "db/field_info.h"
#include "db/sql_names.h"

#include "base/tav_error.h"

#include <QFile>
#include <QFileInfo>

bool UtilityDatabase::isOpen() const { return db && db->isOpen(); }

UtilityDatabase &UtilityDB()
{
    static UtilityDatabase state;
    return state;
}

QString databasePathFromCommandLine(const QString &commandLine)
{
    const QString trimmed = commandLine.trimmed();
    if (trimmed.isEmpty()) return QString();
    if (!trimmed.contains(QLatin1Char('"'))) return commandLine;
    QString path = trimmed;
    if (path.startsWith(QLatin1Char('"'))) path.remove(0, 1);
    if (path.endsWith(QLatin1Char('"'))) path.chop(1);
    return path;
}

bool namesOneFile(const QString &path)
{
    return !path.trimmed().isEmpty() && !path.contains(QLatin1Char('*')) && !path.contains(QLatin1Char('?'));
}

bool isDBaseTablePath(const QString &path) { return path.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive); }

void openUtilityDatabase(const QString &path)
{
    if (!namesOneFile(path)) throwTavError(3044, path);
    if (const QString folder = dbaseFolderOf(path); !folder.isEmpty()) {
        if (!QFileInfo(folder).isDir()) throwTavError(3044, path);
        closeUtilityDatabase();
        UtilityDB().dbaseFolder = folder;
        // A dBase table's path names its folder: that is what is open.
        UtilityDB().path = isDBaseTablePath(path) ? folder : path;
        return;
    }
    // Opened before the one open now is closed: a refused open leaves that one as it was.
    auto db = Database::open(path);
    closeUtilityDatabase();
    UtilityDB().db = std::move(db);
    UtilityDB().path = path;
}

void createUtilityDatabase(const QString &path)
{
    if (!namesOneFile(path)) throwTavError(3044, path);
    // A left-over journal of an earlier file at this path would be replayed
    // into the new database, so it counts as an existing file too.
    for (const char *suffix : {"", "-wal", "-journal"})
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            throw TavError(58, QStringLiteral("%1 already exists.").arg(path));
    OpenOptions options;
    options.create = true;
    std::shared_ptr<Database> db;
    try {
        db = Database::open(path, options);
        // A new file stays empty until its first change: write the header now,
        // so the file is a database for every program from the start.
        db->execute(QStringLiteral("PRAGMA user_version = 0"));
    } catch (...) {
        if (db) db->close();
        for (const char *suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
        throw;
    }
    closeUtilityDatabase();
    UtilityDB().db = std::move(db);
    UtilityDB().path = path;
}

void closeUtilityDatabase()
{
    UtilityDatabase &u = UtilityDB();
    if (u.db) u.db->close();
    u.db.reset();
    u.path.clear();
    u.dbaseFolder.clear();
}

bool hasTableField(Database &db, const QString &field, const QString &table)
{
    // The name is taken whole, as the table list shows it: a dot in it names no schema.
    for (const FieldInfo &f : tableFields(db, sqlName(table)))
        if (f.name == field) return true;
    return false;
}
