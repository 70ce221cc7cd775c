#pragma once
// The structure of a database as the database utility sees it: table
// definitions (TableDef, with its TableDef::Field and TableDef::Index) and
// stored queries (QueryDef).
//
// Everything is read from SQLite's own catalogue (PRAGMA table_info through
// tableFields(), index_list / index_xinfo, sqlite_master) and from the table
// _tav_fieldprops, which keeps the field properties SQLite cannot express
// (validation rule and text: shown and carried, never enforced):
//   Type / Size / Required      the declared type and NOT NULL (field_info.h)
//   AllowZeroLength             false when the column has an nz_<column> check
//   Attributes                  17 (fixed size + automatic number) for a counter
//   DefaultValue                the DEFAULT expression as written ("0", "'Nowhere'")
//   OrdinalPosition             the column's position in the table, from 0
// A stored query is a view: its name and the SELECT text after "AS".
//
// Tables whose names begin "sqlite_" are SQLite's own and never listed.
//
// Writing goes the other way: tableSourceSql() writes a table in the
// templates' type vocabulary (schema/README.md), which the template generator
// (generateSql) turns into the SQL that is executed, so a table the utility
// makes is declared exactly as one built from the templates.

#include "db/field_info.h"

#include <QString>
#include <QStringList>
#include <vector>

class Database;

// The attributes of an automatic number: fixed size (1) + auto-increment (16).
inline constexpr int kCounterAttributes = 17;

struct TableDef {
    // A field of a table (a Field of a TableDef; a recordset's field is class Field).
    struct Field {
        QString name;
        int type = 0; // the type code (FieldType for those this layer makes; others only shown)
        int size = 0; // TEXT(n): n; numbers: their byte width; Memo: 0
        bool required = false;
        bool allowZeroLength = true;
        int attributes = 0;   // kCounterAttributes for an automatic number, else 0
        QString defaultValue; // the DEFAULT expression as written; empty when none
        int ordinalPosition = 0;
        QString validationRule; // kept in _tav_fieldprops
        QString validationText;

        bool isCounter() const { return (attributes & 16) != 0; }
        FieldType fieldType() const { return FieldType(type); }
        bool isText() const { return type == int(FieldType::Text) || type == int(FieldType::Memo); }
    };

    struct IndexField {
        QString name;
        bool descending = false;
    };

    struct Index {
        QString name;
        bool unique = false;
        bool primary = false; // the table's PRIMARY KEY (not a counter, which is the rowid and no index)
        // Made by the table's own definition (PRIMARY KEY or UNIQUE in CREATE
        // TABLE): it cannot be dropped or created by itself, only with its table.
        bool fromTable = false;
        std::vector<IndexField> fields;
        QString sql; // the CREATE INDEX text as stored; empty for an index of the table's definition
    };

    QString name;
    std::vector<Field> fields;
    std::vector<Index> indexes;
    QString sql; // the CREATE TABLE text as stored
    // The CREATE TRIGGER texts of the table's triggers (they go with the table
    // when it is dropped, so a rebuild lays them again).
    QStringList triggers;

    // Position of the field of that name (letter case ignored), or -1.
    int fieldIndex(const QString &fieldName) const;
    const Field *field(const QString &fieldName) const;
};

struct QueryDef {
    QString name;
    QString sql; // the query's SELECT text
};

// The names of the database's tables in the order they were created, SQLite's own left out.
QStringList tableNames(Database &db);
// Position of a table in tableNames() by name, letter case ignored; the first
// of two names that differ in case only; -1 when absent.
int TableExists(const QString &table, Database &db);

// The definition of one table (name as spelt in the file). An unknown table raises 3078.
TableDef readTableDef(Database &db, const QString &table);
// The indexes of a table, in the order they were made.
std::vector<TableDef::Index> tableIndexes(Database &db, const QString &table);
// The stored queries, in the order they were created.
std::vector<QueryDef> queryDefs(Database &db);

// A stored query made (CREATE VIEW name AS sql) or deleted (DROP VIEW).
void createQueryDef(Database &db, const QString &name, const QString &sql);
void deleteQueryDef(Database &db, const QString &name);

// The name of a type code as the database window lists it (0 "Unknown" ...
// 22 "Time"); empty for the codes that name no type (13-15, 17) and outside 0-22.
QString fieldTypeName(int code);
// Whether fields of this type can be created here (the templates' vocabulary).
bool canCreateFieldType(int code);
// "The field type <name> cannot be used in this database."
QString fieldTypeRefusal(int code);

// One column in the templates' vocabulary: "[Code] TEXT(10) NONEMPTY NOT NULL
// DEFAULT 'A'", "[ID] COUNTER PRIMARY KEY". A type that cannot be created
// raises 3259 (invalid field data type) with fieldTypeRefusal() as its text.
QString fieldSourceSql(const TableDef::Field &field);
// CREATE TABLE of the fields in the given order, in the templates' vocabulary;
// a PRIMARY KEY index of the definition (other than a counter) is written as
// the table's PRIMARY KEY constraint. Run it through generateSql.
QString tableSourceSql(const QString &table, const std::vector<TableDef::Field> &fields,
                       const std::vector<TableDef::Index> &indexes = {});
// CREATE [UNIQUE] INDEX of an index on a table: the stored text when it has one
// (so directions, collations and conditions are kept), else built from its fields.
QString createIndexSql(const QString &table, const TableDef::Index &index);

// The validation rule and text of a field, kept in _tav_fieldprops (nothing is
// written when the file has no such table, or both texts are empty and none
// were kept). deleteFieldProperties forgets a field's (or, with an empty field
// name, a whole table's) properties.
void writeFieldProperties(Database &db, const QString &table, const TableDef::Field &field);
void deleteFieldProperties(Database &db, const QString &table, const QString &field = QString());
