#include "core/TableRebuild.h"

#include "db/database.h"
#include "db/field_info.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "errors/error_texts.h"
#include "schema/schema_builder.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

using Field = TableDef::Field;
using Index = TableDef::Index;

namespace {

[[noreturn]] void fail(long number, const QString &field) { throw TavError(number, errorDescription(number), field); }

Variant wholeNumber(const Variant &value, long long low, long long high, const QString &field)
{
    const long long n = value.toLongLong();
    if (n < low || n > high) fail(6, field);
    return Variant(n);
}

// The rename of the rebuilt table must not check the rest of the schema: a view
// over the dropped table names a table that is missing until the rename.
class LegacyRename {
public:
    explicit LegacyRename(Database &db) : m_db(db) { m_db.execute(QStringLiteral("PRAGMA legacy_alter_table = ON")); }
    ~LegacyRename()
    {
        try {
            m_db.execute(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        } catch (...) {}
    }
    LegacyRename(const LegacyRename &) = delete;
    LegacyRename &operator=(const LegacyRename &) = delete;

private:
    Database &m_db;
};

const QString kUncopiedProp = QStringLiteral("UncopiedValuesOf");
const QString kParkedProp = QStringLiteral("ParkedFrom");

// A mark of a field: the field, the mark's kind and the field it names.
struct FieldMark {
    QString field;
    QString prop;
    QString of;
};

// The table's marks of one kind (every kind when prop is empty).
std::vector<FieldMark> fieldMarks(Database &db, const QString &table, const QString &prop = QString())
{
    std::vector<FieldMark> marks;
    if (!db.tableExists(QStringLiteral("_tav_fieldprops"))) return marks;
    Statement st(db, QStringLiteral("SELECT FieldName, PropName, PropValue FROM [_tav_fieldprops] WHERE TableName = ? "
                                    "AND PropName IN (?, ?)"));
    st.bindAll({table, prop.isEmpty() ? kUncopiedProp : prop, prop.isEmpty() ? kParkedProp : prop});
    while (st.step()) marks.push_back({st.value(0).toText(), st.value(1).toText(), st.value(2).toText()});
    return marks;
}

// The properties of the rebuilt table: each field's own, the marks of the
// fields that carry on under their name, and new marks for `uncopied`.
void writeProperties(Database &db, const QString &table, const std::vector<Field> &fields)
{
    deleteFieldProperties(db, table);
    for (const Field &f : fields) writeFieldProperties(db, table, f);
}

void writeProperties(Database &db, const QString &table, const TableRebuildPlan &plan,
                     const std::vector<std::pair<QString, QString>> &uncopied)
{
    std::vector<FieldMark> marks;
    for (const FieldMark &mark : fieldMarks(db, table))
        for (std::size_t i = 0; i < plan.fields.size(); ++i)
            if (plan.fields[i].name.compare(mark.field, Qt::CaseInsensitive) == 0 &&
                plan.sources[i].compare(mark.field, Qt::CaseInsensitive) == 0)
                marks.push_back(mark);
    for (const auto &[field, source] : uncopied)
        for (std::size_t i = 0; i < plan.fields.size(); ++i)
            if (plan.sources[i] == source && plan.fields[i].name != field)
                marks.push_back({plan.fields[i].name, kUncopiedProp, field});
    for (const QString &parked : plan.parked)
        for (std::size_t i = 0; i < plan.fields.size(); ++i)
            if (plan.fields[i].name.compare(parked, Qt::CaseInsensitive) == 0)
                marks.push_back({plan.fields[i].name, kParkedProp, plan.sources[i]});
    // One mark of each kind a field (several rows may have left values out).
    const auto key = [](const FieldMark &m) { return std::make_pair(m.field.toLower(), m.prop); };
    std::sort(marks.begin(), marks.end(), [&](const FieldMark &a, const FieldMark &b) { return key(a) < key(b); });
    marks.erase(std::unique(marks.begin(), marks.end(),
                            [&](const FieldMark &a, const FieldMark &b) { return key(a) == key(b); }),
                marks.end());
    // A file without the field properties table (a reports file, a new one)
    // gets it when a parked field holds values the rebuilt field lacks: without
    // the marks a later change would take it for any leftover "Old" and digits,
    // and delete it with the values it alone still holds. It gets it as well
    // when a field of the table has a validation rule or text, so that what the
    // clerk gave a field is kept, not dropped in silence.
    const bool uncopiedValues =
            std::any_of(marks.begin(), marks.end(), [](const FieldMark &m) { return m.prop == kUncopiedProp; });
    const bool fieldRules = std::any_of(plan.fields.begin(), plan.fields.end(), [](const Field &f) {
        return !f.validationRule.isEmpty() || !f.validationText.isEmpty();
    });
    if (!db.tableExists(QStringLiteral("_tav_fieldprops"))) {
        if (!uncopiedValues && !fieldRules && !(plan.markParkedInAnyFile && !plan.parked.isEmpty())) return;
        ensureFieldPropertiesTable(db);
    }
    writeProperties(db, table, plan.fields);
    for (const FieldMark &m : marks)
        db.execute(QStringLiteral("INSERT INTO [_tav_fieldprops] (TableName, FieldName, PropName, PropValue) "
                                  "VALUES (?, ?, ?, ?)"),
                   {table, m.field, m.prop, m.of});
}

void layIndexes(Database &db, const QString &table, const std::vector<Index> &indexes)
{
    for (const Index &ix : indexes)
        if (!ix.fromTable) db.execute(createIndexSql(table, ix));
}

QString describeValue(const Variant &value)
{
    if (value.isNull()) return QStringLiteral("Null");
    return u'"' + value.toText() + u'"';
}

} // namespace

ForeignKeysOff::ForeignKeysOff(Database &db) : m_db(db)
{
    if (m_db.scalar(QStringLiteral("PRAGMA foreign_keys")).toLongLong() == 0) return;
    m_db.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    m_restore = m_db.scalar(QStringLiteral("PRAGMA foreign_keys")).toLongLong() == 0;
}

ForeignKeysOff::~ForeignKeysOff()
{
    if (!m_restore) return;
    try {
        m_db.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    } catch (...) {}
}

void refuseLosingUncopiedValues(Database &db, const QString &table, const QString &parked)
{
    const TableDef def = readTableDef(db, table);
    for (const auto &[field, prop, of] : fieldMarks(db, def.name, kUncopiedProp)) {
        if (field.compare(parked, Qt::CaseInsensitive) != 0 || def.fieldIndex(field) < 0) continue;
        const QString tableName = sqlName(def.name);
        const QString parkedName = sqlName(def.fields[std::size_t(def.fieldIndex(field))].name);
        const int at = def.fieldIndex(of);
        const QString ofName = at < 0 ? QString() : sqlName(def.fields[std::size_t(at)].name);
        // The field it was meant for gone: every value it holds counts.
        const Variant held =
                at < 0 ? db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NOT NULL LIMIT 1")
                                           .arg(tableName, parkedName))
                       : db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NOT NULL AND %3 IS NULL LIMIT 1")
                                           .arg(tableName, parkedName, ofName));
        if (held.isNull() || held.isEmpty()) continue;
        throw TavError(kUncopiedValuesError,
                       QStringLiteral("The field %1 of %2 still holds values that were not copied into %3. Copy them "
                                      "into %3, or delete %1 yourself, before the table is changed again.")
                               .arg(field, def.name, of),
                       QStringLiteral("Remove Old Fields"));
    }
}

void copyFieldMarks(Database &db, const QString &schema, const QStringList &tables)
{
    // A properties table without the columns of the marks holds none.
    const QString props = QStringLiteral("_tav_fieldprops");
    if (!db.tableExists(props)) return;
    QStringList columns;
    for (const FieldInfo &f : tableFields(db, props)) columns << f.name;
    for (const char *needed : {"TableName", "FieldName", "PropName", "PropValue"})
        if (!columns.contains(QLatin1String(needed), Qt::CaseInsensitive)) return;
    std::vector<std::pair<QString, FieldMark>> marks;
    for (const QString &table : tables)
        for (const FieldMark &m : fieldMarks(db, table)) marks.emplace_back(table, m);
    if (marks.empty()) return;
    Transaction t(db);
    if (!db.tableExists(props, schema))
        db.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                           .arg(sqlName(schema, props), workTableColumns(db, sqlName(props))));
    for (const auto &[table, m] : marks)
        db.execute(QStringLiteral("INSERT INTO %1 (TableName, FieldName, PropName, PropValue) VALUES (?, ?, ?, ?)")
                           .arg(sqlName(schema, props)),
                   {table, m.field, m.prop, m.of});
    t.commit();
}

void ensureFieldPropertiesTable(Database &db)
{
    if (db.tableExists(QStringLiteral("_tav_fieldprops"))) return;
    db.executeScript(generateSql(QStringLiteral(
            "CREATE TABLE [_tav_fieldprops] ([TableName] TEXT(64) NONEMPTY NOT NULL, [FieldName] TEXT(64) "
            "NONEMPTY NOT NULL, [PropName] TEXT(64) NONEMPTY NOT NULL, [PropValue] LONGTEXT);\n"
            "CREATE UNIQUE INDEX [_tav_fieldprops_Key] ON [_tav_fieldprops] ([TableName], [FieldName], "
            "[PropName]);")));
}

QStringList parkedLeftovers(Database &db, const TableDef &def)
{
    QStringList out;
    if (db.tableExists(QStringLiteral("_tav_fieldprops"))) {
        for (const FieldMark &m : fieldMarks(db, def.name, kParkedProp))
            if (const Field *f = def.field(m.field)) out << f->name;
        return out;
    }
    static const QRegularExpression named(QStringLiteral("^Old\\d+$"));
    for (const Field &f : def.fields)
        if (named.match(f.name).hasMatch()) out << f.name;
    return out;
}

Variant convertForField(const Variant &value, const Field &field)
{
    if (value.isNull() || value.isEmpty()) {
        if (field.required && !field.isCounter()) fail(3315, field.name);
        return Variant::null();
    }
    switch (field.fieldType()) {
    case FieldType::Boolean:
        return Variant(value.toBool());
    case FieldType::Byte:
        return wholeNumber(value, 0, 255, field.name);
    case FieldType::Integer:
        return wholeNumber(value, -32768, 32767, field.name);
    case FieldType::Long:
        return wholeNumber(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                           field.name);
    case FieldType::Currency:
        return Variant(value.toCurrency());
    case FieldType::Single: {
        const double d = value.toDouble();
        if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max())) fail(6, field.name);
        // The value as it stands: a Single is stored as the double written to it,
        // so rounding it to single precision here would change the figures of
        // every Single field of a rebuilt table (0.1 read back as 0.100000001490116).
        return Variant(d);
    }
    case FieldType::Double:
        return Variant(value.toDouble());
    case FieldType::Date:
        return Variant(value.toDate());
    case FieldType::Text:
    case FieldType::Memo: {
        const QString text = value.toText();
        if (field.fieldType() == FieldType::Text && field.size > 0 && text.size() > field.size) {
            // Characters, not UTF-16 units: a character outside the BMP counts once.
            if (text.toUcs4().size() > field.size) fail(3163, field.name);
        }
        if (text.isEmpty() && !field.allowZeroLength) fail(3315, field.name);
        return Variant(text);
    }
    default:
        return value;
    }
}

void createTableFromDef(Database &db, const QString &table, const std::vector<Field> &fields,
                        const std::vector<Index> &indexes, const QStringList &triggers)
{
    Transaction t(db);
    db.executeScript(generateSql(tableSourceSql(table, fields, indexes)));
    writeProperties(db, table, fields);
    layIndexes(db, table, indexes);
    for (const QString &trigger : triggers) db.execute(trigger);
    t.commit();
}

long long rebuildTable(Database &db, const TableRebuildPlan &plan, const ValueFailureHandler &onFailure,
                       const RowProgress &progress)
{
    const ForeignKeysOff keysOff(db);
    Transaction t(db);
    const TableDef old = readTableDef(db, plan.table);
    const QString work = QStringLiteral("_tav_rebuild_") + old.name;
    db.executeScript(generateSql(tableSourceSql(work, plan.fields, plan.indexes)));

    // The columns copied: each new field that has a source.
    bool counter = false;
    QStringList targets, sources, marks;
    std::vector<std::size_t> copied;
    for (std::size_t i = 0; i < plan.fields.size(); ++i) {
        counter = counter || plan.fields[i].isCounter();
        const QString source = i < plan.sources.size() ? plan.sources[i] : QString();
        if (source.isEmpty()) continue;
        targets << sqlName(plan.fields[i].name);
        sources << sqlName(source);
        marks << QStringLiteral("?");
        copied.push_back(i);
    }
    // Without a counter the rows keep their row numbers (and so their order).
    const bool keepRowid = !counter;
    const QString sourceList =
            sources.isEmpty() ? QString() : QStringLiteral(", ") + sources.join(QStringLiteral(", "));
    if (keepRowid) {
        targets.prepend(QStringLiteral("rowid"));
        marks.prepend(QStringLiteral("?"));
    }
    const QString targetList = targets.join(QStringLiteral(", "));
    const QString markList = marks.join(QStringLiteral(", "));
    const QString oldTable = sqlName(old.name);
    const QString workTable = sqlName(work);
    const long long rows = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(oldTable)).toLongLong();

    Statement read(db, QStringLiteral("SELECT rowid%1 FROM %2 ORDER BY rowid").arg(sourceList, oldTable));
    Statement write(db,
                    targets.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(workTable)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(workTable, targetList, markList));
    long long row = 0;
    std::vector<std::pair<QString, QString>> uncopied; // new field, its source
    while (read.step()) {
        if (progress) progress(row, rows);
        int at = 1;
        if (keepRowid) write.bind(at++, read.value(0));
        for (std::size_t c = 0; c < copied.size(); ++c) {
            const Field &field = plan.fields[copied[c]];
            const Variant value = read.value(int(c) + 1);
            Variant converted;
            for (;;) {
                try {
                    converted = convertForField(value, field);
                    break;
                } catch (const TavError &e) {
                    const ValueFailure failure{old.name, field.name, plan.sources[copied[c]], value, row, e};
                    const ValueAction action = onFailure ? onFailure(failure) : ValueAction::Stop;
                    if (action == ValueAction::Retry) continue;
                    if (action == ValueAction::LeaveNull) {
                        converted = Variant::null();
                        uncopied.emplace_back(field.name, plan.sources[copied[c]]);
                        break;
                    }
                    throw ValueCopyError(
                            e.number(),
                            QStringLiteral("%1 Field %2, record %3: %4.")
                                    .arg(e.description(), field.name, QString::number(row + 1), describeValue(value)),
                            old.name);
                }
            }
            write.bind(at++, converted);
        }
        write.execute();
        write.reset();
        ++row;
    }

    // Where the automatic number had got to, so no number is given twice.
    Variant sequence;
    if (counter && db.tableExists(QStringLiteral("sqlite_sequence")))
        sequence = db.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {old.name});

    db.execute(QStringLiteral("DROP TABLE %1").arg(oldTable));
    {
        LegacyRename legacy(db);
        db.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(workTable, oldTable));
    }
    if (!sequence.isNull() && !sequence.isEmpty())
        db.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"),
                   {sequence, old.name, sequence});
    writeProperties(db, old.name, plan, uncopied);
    layIndexes(db, old.name, plan.indexes);
    for (const QString &trigger : plan.triggers ? *plan.triggers : old.triggers) db.execute(trigger);
    t.commit();
    return rows;
}
