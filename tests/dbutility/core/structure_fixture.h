#pragma once
// Small databases for the structure tests: built from SQL in the templates'
// vocabulary, read back as text to compare "as before" and "as wanted".

#include "tav_test.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/table_def.h"
#include "db/workspace.h"
#include "schema/schema_builder.h"

#include <memory>

// Runs fn and returns the number of the TavError it raised, 0 when none.
template <class F> long errorNumberOf(F &&fn)
{
    try {
        fn();
    } catch (const TavError &e) {
        return e.number();
    }
    return 0;
}

class StructureTest : public TavTest {
protected:
    // A new file at the temporary path `name`, holding the generated form of `source`.
    std::shared_ptr<Database> makeDb(const QString &name, const char *source)
    {
        OpenOptions o;
        o.create = true;
        auto db = ws.openDatabase(tempPath(name), o);
        db->executeScript(generateSql(QString::fromUtf8(source)));
        return db;
    }

    // The rows of a table, in row order, as "a|b|c" lines (Null as "<null>").
    static QStringList rows(Database &db, const QString &table)
    {
        QStringList out;
        Statement s(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(sqlName(table)));
        while (s.step()) {
            QStringList cells;
            for (int i = 0; i < s.columnCount(); ++i) cells << (s.isNull(i) ? QStringLiteral("<null>") : s.readText(i));
            out << cells.join(u'|');
        }
        return out;
    }

    // The columns of a table as "Name TYPE size" in column order.
    static QStringList columns(Database &db, const QString &table)
    {
        QStringList out;
        for (const TableDef::Field &f : readTableDef(db, table).fields)
            out << QStringLiteral("%1 %2 %3").arg(f.name).arg(f.type).arg(f.size);
        return out;
    }

    // Every table with its fields (all their properties) and indexes, and every
    // view with its text: the structure as text, whatever the order of creation.
    static QString structure(Database &db)
    {
        QStringList tables = tableNames(db);
        tables.sort(Qt::CaseInsensitive);
        QString out;
        for (const QString &t : tables) {
            const TableDef def = readTableDef(db, t);
            out += QStringLiteral("table %1\n").arg(def.name);
            for (const TableDef::Field &f : def.fields)
                out += QStringLiteral("  %1 %2 %3 req=%4 azl=%5 attr=%6 def=%7 pos=%8 rule=%9 text=%10\n")
                               .arg(f.name)
                               .arg(f.type)
                               .arg(f.size)
                               .arg(f.required)
                               .arg(f.allowZeroLength)
                               .arg(f.attributes)
                               .arg(f.defaultValue)
                               .arg(f.ordinalPosition)
                               .arg(f.validationRule, f.validationText);
            QStringList indexes;
            for (const TableDef::Index &ix : def.indexes) {
                QString line = QStringLiteral("  index %1 unique=%2").arg(ix.name).arg(ix.unique);
                for (const auto &c : ix.fields) line += u' ' + c.name + (c.descending ? QStringLiteral(" DESC") : QString());
                indexes << line;
            }
            indexes.sort();
            out += indexes.join(u'\n') + u'\n';
            out += QStringLiteral("  triggers %1\n").arg(def.triggers.size());
        }
        for (const QueryDef &q : queryDefs(db)) out += QStringLiteral("view %1 %2\n").arg(q.name, q.sql);
        return out;
    }

    Workspace ws;
};
