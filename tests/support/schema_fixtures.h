#pragma once
// The templates of every older template version this program upgrades, kept as
// they were under tests/schema/fixtures/v<n>/ (company/, reports/, history/),
// and files built from them: what a user's file of that version holds.
// Header only: the tests that include it link tav_schema.

#include "schema/schema_builder.h"

#include "db/database.h"
#include "db/statement.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace schema_fixtures {

inline QString folder(int version)
{
    return QStringLiteral(TAV_SOURCE_DIR "/tests/schema/fixtures/v%1").arg(version);
}

// The SQL of a kind's templates at that version, generated as the program of
// that version did (the generator has not changed its output since).
inline QString templateSql(int version, TemplateKind kind)
{
    QStringList folders;
    if (kind == TemplateKind::Reports)
        folders << QStringLiteral("reports");
    else
        folders << QStringLiteral("company");
    if (kind == TemplateKind::History) folders << QStringLiteral("history");
    QString sql;
    for (const QString &sub : folders) {
        const QDir dir(folder(version) + QLatin1Char('/') + sub);
        for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly)) sql += generateSql(QString::fromUtf8(f.readAll()));
        }
    }
    return sql;
}

// A new file of that version's template (PRAGMA user_version = version), as
// createTemplateDatabase made it then.
inline void createDatabase(int version, TemplateKind kind, const QString &path)
{
    OpenOptions o;
    o.create = true;
    auto db = Database::open(path, o);
    db->beginTrans();
    db->executeScript(templateSql(version, kind));
    db->executeScript(QStringLiteral("PRAGMA user_version = %1;").arg(version));
    db->commitTrans();
    db->close();
}

// What upgraded files are compared by.
// A schema object's SQL with its layout taken out (blank runs as one blank, no
// blank beside parentheses and commas): an added column or a rebuilt table
// reads as the template wrote it.
inline QString layoutFree(QString sql)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression aroundPunct(QStringLiteral("\\s*([(),])\\s*"));
    return sql.replace(blanks, QStringLiteral(" ")).replace(aroundPunct, QStringLiteral("\\1")).trimmed();
}

// The structure of a file: every table, index, view and trigger with its SQL
// (declared types, defaults, checks, collations, index columns), and every
// table's columns as SQLite reads them, in order.
inline QStringList structureOf(Database &db)
{
    QStringList out;
    Statement objects(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE "
                                         "'sqlite_%' ORDER BY type, name"));
    while (objects.step()) {
        const QString type = objects.readText(0), name = objects.readText(1);
        out << QStringLiteral("%1 %2 on %3: %4").arg(type, name, objects.readText(2), layoutFree(objects.readText(3)));
        if (type != QLatin1String("table")) continue;
        Statement columns(db, QStringLiteral("SELECT cid, name, type, \"notnull\", dflt_value, pk FROM "
                                             "pragma_table_xinfo(?)"));
        columns.bind(1, name);
        while (columns.step()) {
            QStringList parts;
            for (int i = 0; i < 6; ++i) parts << columns.readText(i);
            out << QStringLiteral("  column of %1: %2").arg(name, parts.join(QLatin1Char('|')));
        }
    }
    return out;
}

inline QStringList structureOfFile(const QString &path)
{
    OpenOptions o;
    o.readOnly = true;
    auto db = Database::open(path, o);
    return structureOf(*db);
}

// Every row of every table, as text (the rows of a table sorted).
inline QString rowsOf(const QString &path)
{
    OpenOptions o;
    o.readOnly = true;
    auto db = Database::open(path, o);
    QString out;
    Statement tables(*db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                         "'sqlite_%' ORDER BY name"));
    while (tables.step()) {
        const QString table = tables.readText(0);
        Statement rows(*db, QStringLiteral("SELECT * FROM [%1]").arg(table));
        QStringList lines;
        while (rows.step()) {
            QString line = table + QLatin1Char(':');
            for (int i = 0; i < rows.columnCount(); ++i) line += rows.readText(i) + QLatin1Char('|');
            lines << line;
        }
        lines.sort();
        for (const QString &line : lines) out += line + QLatin1Char('\n');
    }
    return out;
}

} // namespace schema_fixtures
