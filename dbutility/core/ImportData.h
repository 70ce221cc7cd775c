#pragma once
// Bringing the records of an outside file into a table: comma-separated text
// (RFC 4180; its first line names the fields and is never imported) or a
// dBase table (read through shapelib). Each source field is mapped to a field
// of the table, or left out; every record becomes one INSERT with bound
// values, all in one transaction.
//
// Values are read by the target field's type: numbers by the regional rules,
// with a currency symbol or another leading letter or symbol dropped ("R12.50"
// is 12.5; a digit, sign or separator is never dropped, "1-2" is no number);
// dates as the regional short date or yyyy-mm-dd, either with a time of day
// or without; Yes/No as True/Yes/False/No or a number. A blank or
// missing number is 0, a missing Yes/No is False (a blank one is no value of
// it), a blank or missing date is Null; a dBase logical in a number field is
// -1 (True) or 0. A value that is no value of its field's type (text "abc"
// for a number) is never written as 0, and a number the field cannot hold
// (70000 for an Integer) is not written either: the record cannot be
// imported, and the caller is asked whether to try it again.

#include "value/variant.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class Database;
struct FieldInfo;

struct ImportSource {
    QStringList fields; // the source's field names (a text file: the texts of its first line)
    // The records to import; a record shorter than the field list lacks its
    // last fields (a missing field is not an empty one). A text line's last
    // field after a comma that ends the line is missing too: Null.
    std::vector<std::vector<Variant>> records;
};

// A file whose name ends ".DBF" (any letter case) is a dBase table.
bool isDbaseImportPath(const QString &path);
// Reads a comma-separated text file (UTF-8, else code page 1252). A file that cannot be read raises
// 53 (missing) or 75.
ImportSource readTextImportSource(const QString &path);
// Reads a dBase table: its field names and every record not marked deleted
// (texts in the code page the table names: Windows 1252, UTF-8, else Latin-1),
// numbers as numbers, dates as dates, logicals as Yes/No, blanks as Null. A
// table that cannot be read raises 3051.
ImportSource readDbaseImportSource(const QString &path);

// Reads the file by its kind: a dBase table when isDbaseImportPath, else text.
ImportSource readImportSource(const QString &path);

// The records with more fields than the source's field list has names, plus
// one (the import ignores the extra fields).
int inconsistentRecords(const ImportSource &source);

// One mapped field: the source field's position (0-based) and the target field.
struct ImportColumn {
    int source = 0;
    QString field;
};

// The value a source value (nullptr: the record lacks the field) writes into
// a field; nullopt when it is no value of the field's type. A field declared
// NUMERIC or DECIMAL takes numbers, as a Double does.
std::optional<Variant> importValue(const Variant *source, const FieldInfo &field);

// Asked when a record cannot be imported, with the question's text and no
// transaction open; true (Yes) tries again (a lasting failure asks again),
// false (No) ends the import with nothing written.
using ImportQuestion = std::function<bool(const QString &text)>;

struct ImportResult {
    bool completed = false; // committed (false: rolled back, nothing imported)
    int imported = 0;
};

// Imports the records into the table: every record's values are read first,
// then all are written in one transaction (a record the engine refuses rolls
// it back before the question). A target field the table lacks, or no
// mapped field at all, raises before anything is written (3265 / 5, the
// latter saying that no field is mapped).
ImportResult importRecords(Database &db, const QString &table, const ImportSource &source,
                           const std::vector<ImportColumn> &columns, const ImportQuestion &ask);

// The "Continue" question's text: the failure, what was being written, and
// "Continue Yes / No?".
QString importQuestionText(const QString &description, const QString &writing);
inline const QString kImportQuestionTitle = QStringLiteral("Continue");
