#include "core/UtilityState.h"

#include "core/DbaseFolder.h"

#include "db/database.h"
#include "db/engine_errors.h"
#include "db/field_info.h"
#include "schema/schema_builder.h"

#include "base/tav_error.h"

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
        UtilityDB().path = path;
        return;
    }
    closeUtilityDatabase();
    auto db = Database::open(path);
    UtilityDB().db = std::move(db);
    UtilityDB().path = path;
}

void createUtilityDatabase(const QString &path)
{
    if (!namesOneFile(path)) throwTavError(3044, path);
    if (QFileInfo::exists(path)) throw TavError(58, QStringLiteral("%1 already exists.").arg(path));
    try {
        createTemplateDatabase(TemplateKind::Company, path);
    } catch (const TavError &e) {
        if (e.number() == 58) throw TavError(58, QStringLiteral("%1 already exists.").arg(path));
        throw;
    }
    openUtilityDatabase(path);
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
    for (const FieldInfo &f : tableFields(db, table))
        if (f.name == field) return true;
    return false;
}
