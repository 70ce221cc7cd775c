#pragma once
// The structure editor's work on one table of the utility's database: a field
// shown in the editor's boxes, and a field updated, added or deleted. Every
// change is one rebuild of the table (TableRebuild.h): all or nothing.
//
// Updating an existing field parks its old values in "Old1" beside the new
// field (the editor's leftover, marked as such and kept until the next update
// of a field of that table, which deletes the leftovers first; a field the
// clerk named "Old" and digits is none and stays).

#include "db/table_def.h"

#include "base/tav_error.h"

#include <QString>
#include <QStringList>

class Database;

// The editor's list of type names, by code 0 to 22 ("Unknown" for the codes
// that name no type).
QStringList structureTypeNames();
// The code of a type name: the last entry of the list of that name ("Unknown"
// gives 17); -1 when no entry has that name.
int structureTypeCode(const QString &name);

// What the editor's boxes show for a field, as texts.
struct FieldBoxes {
    QString name;
    QString type; // a type name of structureTypeNames()
    QString size;
    QString defaultValue;
    QString required;        // "True" or "False"
    QString allowZeroLength; // "True" or "False"
    QString ordinalPosition;
    QString validationRule;
    QString validationText;
    bool autoIncrement = false; // Attributes 17, offered for a Long
};

FieldBoxes fieldBoxes(const TableDef::Field &field);

// "False" for exactly "True", else "True" (a double click on a flag box).
QString toggledTruth(const QString &text);

// The step an update has reached, shown with its failure.
inline constexpr const char *kStepRemovingOld = "Removing Oldx field.";
inline constexpr const char *kStepRenaming = "Renaming field.";
inline constexpr const char *kStepCreating = "Creating new field.";
// The step at which an update of a field (`existing`: one the table has)
// stopped with `error`: the parked fields that could not go, the field that
// is no longer there to be rebuilt, else the new field itself.
const char *failedUpdateStep(const TavError &error, bool existing);
// The field the boxes describe. A type name that names no type, a size or
// position that is no number, or a flag that is no truth value ("True" or
// "False" in any letters, or a number) raises (13, or 3259 for a type that
// cannot be made here).
TableDef::Field fieldFromBoxes(const FieldBoxes &boxes);

// Rebuilds the table with its field `existing` replaced by `field` at the
// field's ordinal position, the old values converted into it and parked in
// "Old1" (the next free "Old<n>" when the table has a field of that name);
// the leftovers of earlier updates go. A value that cannot be
// converted changes nothing and raises an error that names it.
void updateField(Database &db, const QString &table, const QString &existing, const TableDef::Field &field);
// Adds a field at its ordinal position (the end when beyond it); a name the
// table has already is refused (3191).
void addField(Database &db, const QString &table, const TableDef::Field &field);
// Deletes a field and its data; a field that an index uses or the counter that
// keys the table is refused (3280), as is the table's last field.
void deleteField(Database &db, const QString &table, const QString &field);
