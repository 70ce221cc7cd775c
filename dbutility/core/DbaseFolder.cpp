#include "core/DbaseFolder.h"

#include "core/UtilityState.h"

#include "db/engine_errors.h"

#include "base/tav_error.h"

#include <QDir>
#include <QFileInfo>

QString needsDatabaseFileText() { return QStringLiteral("This action needs a database file."); }

QString dbaseFolderOf(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir()) return info.absoluteFilePath();
    if (isDBaseTablePath(path)) return info.absolutePath();
    return QString();
}

namespace {

QFileInfoList dbaseFiles(const QString &folder)
{
    QFileInfoList files;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
        if (f.suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) == 0) files << f;
    return files;
}

} // namespace

QStringList dbaseTableNames(const QString &folder)
{
    QStringList names;
    for (const QFileInfo &f : dbaseFiles(folder)) names << f.completeBaseName();
    return names;
}

ImportSource readDbaseTable(const QString &folder, const QString &table)
{
    for (const QFileInfo &f : dbaseFiles(folder))
        if (f.completeBaseName() == table) return readDbaseImportSource(f.absoluteFilePath());
    throwTavError(3078, table);
}
