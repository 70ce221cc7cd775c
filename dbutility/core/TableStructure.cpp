#include "core/TableStructure.h"

#include "core/TableRebuild.h"

#include "db/database.h"
#include "errors/error_texts.h"
#include "value/variant.h"

#include <algorithm>
#include <limits>

using Field = TableDef::Field;
using Index = TableDef::Index;

namespace {

// A flag box read as the conversions read a truth value: "True" or "False"
// in any letters, or a number (0 false, any other true).
bool readTruth(const QString &text)
{
    try {
        return Variant(text).toBool();
    } catch (const TavError &) {
        throw TavError(13, errorDescription(13), text);
    }
}

int readWhole(const QString &text, int low, int high)
{
    bool ok = false;
    const long long n = text.trimmed().toLongLong(&ok);
    if (!ok) throw TavError(13, errorDescription(13), text);
    if (n < low || n > high) throw TavError(6, errorDescription(6), text);
    return int(n);
}

bool usesField(const Index &ix, const QString &field)
{
    return std::any_of(ix.fields.begin(), ix.fields.end(),
                       [&](const TableDef::IndexField &f) { return f.name.compare(field, Qt::CaseInsensitive) == 0; });
}

// The plan that keeps every field of the table with its values.
TableRebuildPlan keepAll(const TableDef &def)
{
    TableRebuildPlan plan;
    plan.table = def.name;
    for (const Field &f : def.fields) {
        plan.fields.push_back(f);
        plan.sources.push_back(f.name);
    }
    plan.indexes = def.indexes;
    return plan;
}

void insertAt(TableRebuildPlan &plan, Field field, const QString &source)
{
    const int at = std::clamp(field.ordinalPosition, 0, int(plan.fields.size()));
    plan.fields.insert(plan.fields.begin() + at, std::move(field));
    plan.sources.insert(plan.sources.begin() + at, source);
}

} // namespace

QStringList structureTypeNames()
{
    QStringList names;
    for (int code = 0; code <= 22; ++code) {
        const QString name = fieldTypeName(code);
        names << (name.isEmpty() ? QStringLiteral("Unknown") : name);
    }
    return names;
}

int structureTypeCode(const QString &name) { return int(structureTypeNames().lastIndexOf(name)); }

FieldBoxes fieldBoxes(const Field &field)
{
    auto truth = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    FieldBoxes b;
    b.name = field.name;
    b.type = field.type >= 0 && field.type <= 22 ? structureTypeNames().at(field.type) : QString();
    b.size = QString::number(field.size);
    b.defaultValue = field.defaultValue;
    b.required = truth(field.required);
    b.allowZeroLength = truth(field.allowZeroLength);
    b.ordinalPosition = QString::number(field.ordinalPosition);
    b.validationRule = field.validationRule;
    b.validationText = field.validationText;
    b.autoIncrement = field.attributes == kCounterAttributes;
    return b;
}

QString toggledTruth(const QString &text)
{
    return text == QLatin1String("True") ? QStringLiteral("False") : QStringLiteral("True");
}

const char *failedUpdateStep(const TavError &error, bool existing)
{
    if (existing && error.number() == kUncopiedValuesError) return kStepRemovingOld;
    if (existing && error.number() == 3265) return kStepRenaming;
    return kStepCreating;
}

Field fieldFromBoxes(const FieldBoxes &boxes)
{
    Field f;
    f.name = boxes.name.trimmed();
    if (f.name.isEmpty()) throw TavError(3259, QStringLiteral("The field needs a name."), boxes.name);
    f.type = structureTypeCode(boxes.type);
    if (f.type < 0 || !canCreateFieldType(f.type))
        throw TavError(3259, QStringLiteral("The field type %1 cannot be used in this database.").arg(boxes.type),
                       boxes.type);
    f.size = readWhole(boxes.size, 0, 255);
    if (f.isText()) f.allowZeroLength = readTruth(boxes.allowZeroLength);
    if (f.fieldType() == FieldType::Long && boxes.autoIncrement) f.attributes = kCounterAttributes;
    f.defaultValue = boxes.defaultValue;
    f.ordinalPosition =
            readWhole(boxes.ordinalPosition, std::numeric_limits<short>::min(), std::numeric_limits<short>::max());
    f.required = readTruth(boxes.required);
    f.validationRule = boxes.validationRule;
    f.validationText = boxes.validationText;
    return f;
}

void updateField(Database &db, const QString &table, const QString &existing, const Field &field)
{
    const TableDef def = readTableDef(db, table);
    const int at = def.fieldIndex(existing);
    if (at < 0) throwTavError(3265, existing);
    // What earlier updates parked goes; a field the clerk named so stays.
    const QStringList leftovers = parkedLeftovers(db, def);
    const auto isParked = [&leftovers](const QString &name) { return leftovers.contains(name, Qt::CaseInsensitive); };
    TableRebuildPlan plan;
    plan.table = def.name;
    for (const Field &f : def.fields) {
        if (f.name.compare(existing, Qt::CaseInsensitive) == 0) continue;
        if (isParked(f.name)) {
            // A parked field still holding values a copy left out is not thrown away.
            refuseLosingUncopiedValues(db, def.name, f.name);
            continue;
        }
        plan.fields.push_back(f);
        plan.sources.push_back(f.name);
    }
    const Field &old = def.fields[std::size_t(at)];
    insertAt(plan, field, old.name);
    // The old values parked under "Old1" (a free "Old<n>" when the field is itself so named).
    Field parked = old;
    int n = 1;
    while (plan.fields.end() != std::find_if(plan.fields.begin(), plan.fields.end(), [&](const Field &f) {
               return f.name.compare(QStringLiteral("Old%1").arg(n), Qt::CaseInsensitive) == 0;
           }))
        ++n;
    parked.name = QStringLiteral("Old%1").arg(n);
    parked.required = false;
    parked.allowZeroLength = true;
    parked.attributes = 0;
    parked.defaultValue.clear();
    parked.validationRule.clear();
    parked.validationText.clear();
    plan.fields.push_back(parked);
    plan.sources.push_back(old.name);
    plan.parked << parked.name;
    plan.markParkedInAnyFile = true;
    // Indexes over a parked field go with it; the others are laid again over the data.
    for (const Index &ix : def.indexes) {
        bool overParked = false;
        for (const TableDef::IndexField &c : ix.fields)
            overParked = overParked || (isParked(c.name) && c.name != old.name);
        if (!overParked) plan.indexes.push_back(ix);
    }
    rebuildTable(db, plan);
}

void addField(Database &db, const QString &table, const Field &field)
{
    const TableDef def = readTableDef(db, table);
    if (def.fieldIndex(field.name) >= 0)
        throw TavError(3191, QStringLiteral("Can't define field more than once."), field.name);
    TableRebuildPlan plan = keepAll(def);
    insertAt(plan, field, QString());
    rebuildTable(db, plan);
}

void deleteField(Database &db, const QString &table, const QString &field)
{
    const TableDef def = readTableDef(db, table);
    const Field *doomed = def.field(field);
    if (!doomed) throwTavError(3265, field);
    // The counter is the table's key (the rowid, kept in no index of its own).
    bool indexed = doomed->isCounter();
    for (const Index &ix : def.indexes) indexed = indexed || usesField(ix, field);
    if (indexed)
        throw TavError(3280,
                       QStringLiteral("Can't delete a field that is part of an index or is needed by the system."),
                       field);
    if (def.fields.size() == 1)
        throw TavError(3280,
                       QStringLiteral("Can't delete a field that is part of an index or is needed by the system."),
                       field);
    TableRebuildPlan plan = keepAll(def);
    for (std::size_t i = 0; i < plan.fields.size(); ++i)
        if (plan.fields[i].name.compare(field, Qt::CaseInsensitive) == 0) {
            plan.fields.erase(plan.fields.begin() + long(i));
            plan.sources.erase(plan.sources.begin() + long(i));
            break;
        }
    rebuildTable(db, plan);
}
