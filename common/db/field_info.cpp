#include "db/field_info.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/engine_errors.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

int numericSize(FieldType t)
{
    switch (t) {
    case FieldType::Boolean:
        return 1;
    case FieldType::Byte:
        return 1;
    case FieldType::Integer:
        return 2;
    case FieldType::Long:
        return 4;
    case FieldType::Currency:
        return 8;
    case FieldType::Single:
        return 4;
    case FieldType::Double:
        return 8;
    case FieldType::Date:
        return 8;
    default:
        return 0;
    }
}

Variant defaultFromSql(QString text, FieldType type)
{
    text = text.trimmed();
    while (text.size() >= 2 && text.front() == QLatin1Char('(') && text.back() == QLatin1Char(')'))
        text = text.mid(1, text.size() - 2).trimmed();
    if (text.isEmpty()) return Variant();
    if (text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return Variant::null();
    QString literal;
    bool quoted = false;
    if (text.size() >= 2 && text.front() == QLatin1Char('\'') && text.back() == QLatin1Char('\'')) {
        literal = text.mid(1, text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        quoted = true;
    } else {
        literal = text;
    }
    bool ok = false;
    const double number = literal.toDouble(&ok);
    switch (type) {
    case FieldType::Boolean:
        if (ok) return Variant(number != 0.0);
        if (literal.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return Variant(true);
        if (literal.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) return Variant(false);
        break;
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        if (ok) return Variant(static_cast<long long>(number));
        break;
    case FieldType::Currency:
        if (ok) return Variant(::Currency::fromDouble(number));
        break;
    case FieldType::Single:
    case FieldType::Double:
        if (ok) return Variant(number);
        break;
    case FieldType::Date: {
        vb::Date d;
        if (vb::Date::fromIso(literal, d)) return Variant(d);
        break;
    }
    case FieldType::Text:
    case FieldType::Memo:
        return Variant(literal);
    default:
        if (ok && !quoted)
            return literal.contains(QLatin1Char('.')) ? Variant(number) : Variant(static_cast<long long>(number));
        break;
    }
    return Variant(literal);
}

// Names of the columns that carry a CHECK constraint named nz_<column>.
QStringList zeroLengthRefused(const QString &createSql)
{
    static const QRegularExpression re(
            QStringLiteral(R"re(CONSTRAINT\s+(?:\[([^\]]+)\]|"([^"]+)"|`([^`]+)`|([^\s(]+))\s+CHECK)re"),
            QRegularExpression::CaseInsensitiveOption);
    QStringList columns;
    auto it = re.globalMatch(createSql);
    while (it.hasNext()) {
        const auto m = it.next();
        QString name;
        for (int g = 1; g <= 4 && name.isEmpty(); ++g) name = m.captured(g);
        if (name.startsWith(QLatin1String("nz_"), Qt::CaseInsensitive)) columns << name.mid(3);
    }
    return columns;
}

int characterCount(const QString &s)
{
    int n = 0;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
        ++n;
    }
    return n;
}

} // namespace

DeclaredType parseDeclaredType(const QString &declared)
{
    DeclaredType out;
    QString t = declared.trimmed().toUpper();
    if (t.isEmpty()) return out;
    int size = 0;
    const int paren = t.indexOf(QLatin1Char('('));
    if (paren >= 0) {
        const int close = t.indexOf(QLatin1Char(')'), paren);
        size = t.mid(paren + 1, close < 0 ? -1 : close - paren - 1).section(QLatin1Char(','), 0, 0).trimmed().toInt();
        t = t.left(paren).trimmed();
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+")); // compiled once: every prepared column passes here
    t.replace(blanks, QStringLiteral(" "));

    struct Word {
        const char *name;
        FieldType type;
        bool counter;
    };
    static const Word words[] = {
            {"BOOLEAN", FieldType::Boolean, false},   {"YESNO", FieldType::Boolean, false},
            {"BYTE", FieldType::Byte, false},         {"SMALLINT", FieldType::Integer, false},
            {"LONG", FieldType::Long, false},         {"COUNTER", FieldType::Long, true},
            {"CURRENCY", FieldType::Currency, false}, {"SINGLE", FieldType::Single, false},
            {"DOUBLE", FieldType::Double, false},     {"DATETIME", FieldType::Date, false},
            {"TEXT", FieldType::Text, false},         {"LONGTEXT", FieldType::Memo, false},
            {"MEMO", FieldType::Memo, false},
    };
    for (const Word &w : words) {
        if (t == QLatin1String(w.name)) {
            out.type = w.type;
            out.counter = w.counter;
            // A TEXT without a size (work tables) has no length limit.
            out.size = w.type == FieldType::Text ? std::max(size, 0) : numericSize(w.type);
            return out;
        }
    }
    // Outside the vocabulary: SQLite's affinity rules.
    if (t.contains(QLatin1String("INT")))
        out.type = FieldType::Long;
    else if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
             t.contains(QLatin1String("TEXT")))
        out.type = size > 0 ? FieldType::Text : FieldType::Memo;
    else if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
             t.contains(QLatin1String("DOUB")))
        out.type = FieldType::Double;
    else if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        out.type = FieldType::Date;
    out.size = out.type == FieldType::Text ? size : numericSize(out.type);
    return out;
}

QString workTableColumns(Database &db, const QString &table)
{
    QStringList columns;
    for (const FieldInfo &f : tableFields(db, table))
        columns << sqlName(f.name) + QLatin1Char(' ') + (f.counter ? QStringLiteral("LONG") : f.declaredType);
    return columns.join(QStringLiteral(", "));
}

std::vector<FieldInfo> tableFields(Database &db, const QString &tableText)
{
    const SqlTableName name = parseTableName(tableText);
    const QString &schema = name.schema;
    const QString &table = name.name;
    if (table.isEmpty()) throwTavError(3078, tableText);
    // Every file of the connection, since an unqualified name may resolve into an attached one.
    const std::int64_t version = db.schemaStamp();
    auto &cache = db.fieldCache();
    const QString key = schema.toLower() + QLatin1Char('.') + table.toLower();
    auto found = cache.tables.find(key);
    if (found != cache.tables.end() && cache.schemaVersion == version) return *found->second;
    if (cache.schemaVersion != version) {
        cache.tables.clear();
        cache.schemaVersion = version;
    }

    std::vector<FieldInfo> fields;
    {
        Statement info(
                db,
                schema.isEmpty()
                        ? QStringLiteral("SELECT cid, name, type, [notnull], dflt_value, pk FROM pragma_table_info(?1)")
                        : QStringLiteral(
                                  "SELECT cid, name, type, [notnull], dflt_value, pk FROM pragma_table_info(?1, ?2)"));
        info.bind(1, table);
        if (!schema.isEmpty()) info.bind(2, schema);
        while (info.step()) {
            FieldInfo f;
            f.ordinal = int(info.readInt64(0));
            f.name = info.readText(1);
            f.declaredType = info.readText(2);
            const DeclaredType dt = parseDeclaredType(f.declaredType);
            f.type = dt.type;
            f.size = dt.size;
            f.counter = dt.counter;
            f.required = info.readInt64(3) != 0;
            if (!info.isNull(4)) {
                f.defaultText = info.readText(4);
                f.defaultValue = defaultFromSql(f.defaultText, f.type);
            }
            f.primaryKeyPosition = int(info.readInt64(5));
            fields.push_back(std::move(f));
        }
    }
    if (fields.empty()) throwTavError(3078, tableText);
    // A counter is the table's rowid: declared exactly INTEGER and the sole
    // primary-key column (the schema writes COUNTER PRIMARY KEY that way).
    {
        int keyColumns = 0;
        for (const FieldInfo &f : fields) keyColumns += f.primaryKeyPosition > 0 ? 1 : 0;
        for (FieldInfo &f : fields)
            if (keyColumns == 1 && f.primaryKeyPosition == 1 &&
                f.declaredType.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
                f.counter = true;
                f.type = FieldType::Long;
                f.size = 4;
            }
    }

    const QString masterSql =
            schema.isEmpty()
                    ? QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
                    : QStringLiteral(
                              "SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
                              .arg(sqlName(schema));
    const Variant createSql = db.scalar(masterSql, {table});
    if (createSql.isText()) {
        for (const QString &col : zeroLengthRefused(*createSql.get<QString>()))
            for (FieldInfo &f : fields)
                if (f.name.compare(col, Qt::CaseInsensitive) == 0) f.allowZeroLength = false;
    }

    auto shared = std::make_shared<const std::vector<FieldInfo>>(std::move(fields));
    cache.tables[key] = shared;
    return *shared;
}

const FieldInfo *findField(const std::vector<FieldInfo> &fields, const QString &name)
{
    for (const FieldInfo &f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

int textFieldSize(const std::vector<FieldInfo> &fields, const QString &name)
{
    const FieldInfo *f = findField(fields, name);
    return f && f->type == FieldType::Text && f->size > 0 ? f->size : 0;
}

int textFieldSize(Database &db, const QString &table, const QString &name)
{
    return textFieldSize(tableFields(db, table), name);
}

void checkFieldValue(const FieldInfo &field, const Variant &value)
{
    if (value.isNull() || value.isEmpty()) {
        if (field.required && !field.counter) throwTavError(3315, field.name);
        return;
    }
    if ((field.type == FieldType::Text || field.type == FieldType::Memo) && value.isText()) {
        const QString &s = *value.get<QString>();
        if (field.type == FieldType::Text && field.size > 0 && characterCount(s) > field.size)
            throwTavError(3163, field.name);
        if (!field.allowZeroLength && s.isEmpty()) throwTavError(3315, field.name);
    }
}
