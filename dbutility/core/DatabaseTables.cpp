#include "core/DatabaseTables.h"

#include "core/TableRebuild.h"

#include "core/UtilityState.h"

#include "schema/schema_builder.h"

#include "db/database.h"
#include "db/engine_errors.h"
#include "db/field_info.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/table_def.h"
#include "db/transaction.h"

#include "base/tav_error.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The tables the program keeps for itself in a database: the programs logged
// in to it, the rows they are editing and the fields' validation properties.
// They describe the file they are in, as the engine's own tables do, so they
// never go into a copy of its data (a copied login would make the new file
// look in use by a program that never opened it).
bool isBookkeepingTableOfTheFile(const QString &table)
{
    for (const char *own : {"Sessions", "RecordLocks", "_tav_fieldprops"})
        if (table.compare(QLatin1String(own), Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

QStringList listedTableNames(Database &db)
{
    QStringList names;
    Statement s(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name COLLATE NOCASE"));
    while (s.step()) names << s.readText(0);
    return names;
}

QString tableViewSource(Database &db, const QString &table)
{
    if (hasTableField(db, QStringLiteral("ID"), table))
        return QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(sqlName(table));
    return table;
}

QString fieldNamesText(Database &db, const QString &table)
{
    QString text;
    for (const FieldInfo &f : tableFields(db, sqlName(table))) text += f.name + QStringLiteral(", ");
    return text;
}

std::vector<StructureRow> tableStructure(Database &db, const QString &table)
{
    std::vector<StructureRow> rows;
    for (const FieldInfo &f : tableFields(db, sqlName(table)))
        rows.push_back({f.name, fieldTypeName(f.typeNumber()), f.size});
    return rows;
}

std::vector<IndexRow> indexListRows(Database &db, const QString &table)
{
    std::vector<IndexRow> rows;
    for (const TableDef::Index &index : tableIndexes(db, table)) {
        QStringList fields;
        for (const TableDef::IndexField &f : index.fields)
            fields << (f.descending ? QStringLiteral("-") : QStringLiteral("+")) + f.name;
        rows.push_back({index.name, fields.join(QLatin1Char(';'))});
    }
    return rows;
}

void dropTable(Database &db, const QString &table)
{
    // The tables the database keeps for itself stand where the engine keeps
    // its own records: dropping one would take every table's validation rules,
    // or the logins and row locks of the programs working in the file, with it.
    if (isBookkeepingTableOfTheFile(table))
        throw TavError(
                3033,
                QStringLiteral("The table '%1' holds the database's own records and cannot be dropped.").arg(table),
                table);
    // Dropping a table deletes its rows first, and the rows of other tables
    // that refer to them would be deleted or blanked with them (or be left
    // pointing at nothing): a table other tables refer to stays. A table that
    // refers only to itself goes as any other.
    const Variant referring = db.scalar(
            QStringLiteral("SELECT m.name FROM sqlite_master AS m, pragma_foreign_key_list(m.name) AS f "
                           "WHERE m.type = 'table' AND f.[table] = ?1 COLLATE NOCASE AND m.name <> ?1 COLLATE NOCASE "
                           "LIMIT 1"),
            {table});
    if (!referring.isNull())
        throw TavError(3303,
                       QStringLiteral("Cannot delete or change the table '%1' because it participates in one or more "
                                      "relationships.")
                               .arg(table),
                       table);
    // The table's validation rules go with it, so a later table of that name starts clean.
    Transaction t(db);
    db.execute(QStringLiteral("DROP TABLE %1").arg(sqlName(table)));
    deleteFieldProperties(db, table);
    t.commit();
}

void dropIndex(Database &db, const QString &index, const QString &table)
{
    // The index name stands in the statement as it is, unbracketed: a name with
    // a blank in it breaks the statement and is refused, the index kept.
    if (std::any_of(index.begin(), index.end(), [](QChar c) { return c.isSpace(); }))
        throw TavError(3295, QStringLiteral("Syntax error in DROP TABLE or DROP INDEX."), index);
    const Variant owner =
            db.scalar(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?"), {index});
    if (owner.isNull() || owner.toText().compare(table, Qt::CaseInsensitive) != 0)
        throw TavError(3265, QStringLiteral("Item not found in this collection."), index);
    db.execute(QStringLiteral("DROP INDEX %1").arg(sqlName(index)));
}

void createTable(Database &db, const QString &typed)
{
    // The name stands in the statement as typed, unbracketed: blanks around it
    // are only blanks between the statement's words, while a name of blanks
    // alone, or one with a blank inside it, breaks the statement and is
    // refused. It is still quoted below, so no other typed text reaches the SQL.
    const QString name = typed.trimmed();
    if (name.isEmpty() || std::any_of(name.begin(), name.end(), [](QChar c) { return c.isSpace(); }))
        throw TavError(3290, QStringLiteral("Syntax error in CREATE TABLE statement."), typed);
    db.execute(QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY AUTOINCREMENT)").arg(sqlName(name)));
}

void copyTableStructure(Database &db, const QString &source, const QString &newName)
{
    if (listedTableNames(db).contains(newName)) throwTavError(3010, newName);
    // The fields alone, declared as the templates declare them: no key or unique
    // constraint of the source's definition comes along, as no index does.
    const TableDef def = readTableDef(db, source);
    Transaction t(db);
    db.executeScript(generateSql(tableSourceSql(newName, def.fields)));
    // Each field's validation rule goes with it; its validation text does not.
    for (TableDef::Field field : def.fields) {
        if (field.validationRule.isEmpty()) continue;
        field.validationText.clear();
        writeFieldProperties(db, newName, field);
    }
    t.commit();
}

QStringList copyAllData(Database &db, const QString &targetPath)
{
    if (QFileInfo::exists(targetPath)) throw TavError(58, QStringLiteral("%1 already exists.").arg(targetPath));
    static const QString schema = QStringLiteral("dest");
    db.attach(targetPath, schema, AttachMode::Create);
    QStringList copied;
    try {
        for (const QString &table : tableNames(db)) {
            // The engine's own tables an old file carries ("MSys...") stay
            // behind, as do the program's own.
            if (table.startsWith(QLatin1String("MSy")) || isBookkeepingTableOfTheFile(table) ||
                db.tableExists(table, schema))
                continue;
            Transaction t(db);
            db.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                               .arg(sqlName(schema, table), workTableColumns(db, sqlName(table))));
            db.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
                               .arg(sqlName(schema, table), sqlName(QStringLiteral("main"), table)));
            t.commit();
            copied << table;
        }
        // Which copied fields a rebuild parked is part of what they hold.
        copyFieldMarks(db, schema, copied);
    } catch (...) {
        db.detach(schema);
        throw;
    }
    db.detach(schema);
    return copied;
}
