#pragma once
// A folder of dBase tables opened in the utility: read-only. Its tables are
// listed and viewed through the import's own dBase reader; every other action
// needs a database file.

#include "core/ImportData.h"

#include <QString>
#include <QStringList>

// The refusal of an action a dBase folder cannot take.
QString needsDatabaseFileText();

// The folder a path opens as a dBase folder: the path itself when it is a
// folder, the table's folder when it names a dBase table ("<folder>/<name>.DBF");
// empty for any other path.
QString dbaseFolderOf(const QString &path);

// The folder's dBase tables (files ending ".dbf", any letter case), by name
// without the extension, letter case ignored.
QStringList dbaseTableNames(const QString &folder);

// Reads one table of the folder (named as dbaseTableNames lists it): its field
// names and records not marked deleted. A table the folder lacks raises 3078.
ImportSource readDbaseTable(const QString &folder, const QString &table);
