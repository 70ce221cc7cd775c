#include "db/table_def.h"

#include "db/database.h"
#include "db/engine_errors.h"
#include "db/sql_names.h"
#include "db/statement.h"

#include <QRegularExpression>

using Field = TableDef::Field;
using Index = TableDef::Index;
using IndexField = TableDef::IndexField;

namespace {

const QString kPropsTable = QStringLiteral("_tav_fieldprops");
const QString kValidationRule = QStringLiteral("ValidationRule");
const QString kValidationText = QStringLiteral("ValidationText");

// A default the user typed, as an SQL literal: numbers, quoted strings, NULL,
// TRUE/FALSE and the CURRENT_ keywords stay as they are (a "double-quoted"
// text becomes a single-quoted one); anything else is taken as a text, so no
// typed default can add SQL of its own.
QString defaultLiteral(const QString &typed)
{
    QString t = typed.trimmed();
    static const QRegularExpression number(QStringLiteral(R"(^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$)"));
    static const QRegularExpression single(QStringLiteral(R"(^'([^']|'')*'$)"));
    static const QRegularExpression keyword(
            QStringLiteral("^(NULL|TRUE|FALSE|CURRENT_TIMESTAMP|CURRENT_DATE|CURRENT_TIME)$"),
            QRegularExpression::CaseInsensitiveOption);
    // SQLite stores a parenthesised default as written: "(0)".
    while (t.size() >= 2 && t.front() == u'(' && t.back() == u')') {
        const QString inner = t.mid(1, t.size() - 2).trimmed();
        if (!number.match(inner).hasMatch() && !single.match(inner).hasMatch()) break;
        t = inner;
    }
    if (number.match(t).hasMatch() || single.match(t).hasMatch() || keyword.match(t).hasMatch()) return t;
    if (t.size() >= 2 && t.front() == u'"' && t.back() == u'"') t = t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return u'\'' + QString(t).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString typeWord(const Field &f)
{
    switch (f.fieldType()) {
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN");
    case FieldType::Byte:
        return QStringLiteral("BYTE");
    case FieldType::Integer:
        return QStringLiteral("SMALLINT");
    case FieldType::Long:
        return QStringLiteral("LONG");
    case FieldType::Currency:
        return QStringLiteral("CURRENCY");
    case FieldType::Single:
        return QStringLiteral("SINGLE");
    case FieldType::Double:
        return QStringLiteral("DOUBLE");
    case FieldType::Date:
        return QStringLiteral("DATETIME");
    case FieldType::Text:
        // A text without a size (a work table's) is written at the largest text size (255).
        return QStringLiteral("TEXT(%1)").arg(f.size > 0 ? f.size : 255);
    case FieldType::Memo:
        return QStringLiteral("LONGTEXT");
    default:
        return QString();
    }
}

bool hasPropsTable(Database &db) { return db.tableExists(kPropsTable); }

} // namespace

int TableDef::fieldIndex(const QString &fieldName) const
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

const Field *TableDef::field(const QString &fieldName) const
{
    const int at = fieldIndex(fieldName);
    return at < 0 ? nullptr : &fields[std::size_t(at)];
}

QStringList tableNames(Database &db)
{
    QStringList names;
    Statement s(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                   "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY rowid"));
    while (s.step()) names << s.readText(0);
    return names;
}

int TableExists(const QString &table, Database &db)
{
    const QStringList names = tableNames(db);
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(table, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

std::vector<Index> tableIndexes(Database &db, const QString &table)
{
    std::vector<Index> out;
    // index_list gives uniqueness and origin; sqlite_master the order of making.
    Statement list(db, QStringLiteral("SELECT l.name, l.[unique], l.origin FROM pragma_index_list(?1) AS l "
                                      "LEFT JOIN sqlite_master AS m ON m.type = 'index' AND m.name = l.name "
                                      "ORDER BY m.rowid, l.seq DESC"));
    list.bind(1, table);
    while (list.step()) {
        Index ix;
        ix.name = list.readText(0);
        ix.unique = list.readInt64(1) != 0;
        const QString origin = list.readText(2);
        ix.primary = origin == QLatin1String("pk");
        ix.fromTable = origin != QLatin1String("c");
        out.push_back(std::move(ix));
    }
    for (Index &ix : out) {
        Statement cols(db, QStringLiteral("SELECT name, [desc] FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno"));
        cols.bind(1, ix.name);
        while (cols.step()) ix.fields.push_back({cols.readText(0), cols.readInt64(1) != 0});
        if (!ix.fromTable)
            ix.sql = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"),
                               {ix.name})
                             .toText();
    }
    return out;
}

TableDef readTableDef(Database &db, const QString &table)
{
    TableDef def;
    const Variant stored = db.scalar(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {table});
    if (!stored.isText()) throwTavError(3078, table);
    def.name = stored.toText();
    def.sql = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {def.name})
                      .toText();
    for (const FieldInfo &info : tableFields(db, sqlName(def.name))) {
        Field f;
        f.name = info.name;
        f.type = int(info.type);
        f.size = info.size;
        f.required = info.required && !info.counter;
        f.allowZeroLength = info.allowZeroLength;
        f.attributes = info.counter ? kCounterAttributes : 0;
        f.defaultValue = info.defaultText;
        f.ordinalPosition = info.ordinal;
        def.fields.push_back(std::move(f));
    }
    if (hasPropsTable(db)) {
        Statement props(db, QStringLiteral("SELECT FieldName, PropName, PropValue FROM [_tav_fieldprops] "
                                           "WHERE TableName = ?1 AND PropName IN ('ValidationRule', 'ValidationText')"));
        props.bind(1, def.name);
        while (props.step()) {
            const int at = def.fieldIndex(props.readText(0));
            if (at < 0) continue;
            Field &f = def.fields[std::size_t(at)];
            (props.readText(1).compare(kValidationRule, Qt::CaseInsensitive) == 0 ? f.validationRule
                                                                                   : f.validationText) =
                    props.isNull(2) ? QString() : props.readText(2);
        }
    }
    def.indexes = tableIndexes(db, def.name);
    Statement triggers(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 "
                                          "COLLATE NOCASE ORDER BY rowid"));
    triggers.bind(1, def.name);
    while (triggers.step()) def.triggers << triggers.readText(0);
    return def;
}

std::vector<QueryDef> queryDefs(Database &db)
{
    // CREATE [TEMP] VIEW [IF NOT EXISTS] name AS select
    static const QRegularExpression head(
            QStringLiteral(R"(^\s*CREATE\s+(?:TEMP(?:ORARY)?\s+)?VIEW\s+(?:IF\s+NOT\s+EXISTS\s+)?)"),
            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression as(QStringLiteral(R"(^\s*AS\s+)"), QRegularExpression::CaseInsensitiveOption);
    std::vector<QueryDef> out;
    Statement s(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view' ORDER BY rowid"));
    while (s.step()) {
        QueryDef q;
        q.name = s.readText(0);
        const QString sql = s.readText(1);
        q.sql = sql;
        if (const auto m = head.match(sql); m.hasMatch()) {
            QString name;
            qsizetype at = readSqlName(sql, m.capturedEnd(0), &name);
            if (at < sql.size() && sql.at(at) == u'.') at = readSqlName(sql, at + 1, &name);
            if (const auto a = as.match(QStringView(sql).mid(at)); a.hasMatch())
                q.sql = sql.mid(at + a.capturedEnd(0)).trimmed();
        }
        out.push_back(std::move(q));
    }
    return out;
}

void createQueryDef(Database &db, const QString &name, const QString &sql)
{
    QString body = sql.trimmed();
    while (body.endsWith(u';')) body.chop(1);
    db.execute(QStringLiteral("CREATE VIEW %1 AS %2").arg(sqlName(name), body));
}

void deleteQueryDef(Database &db, const QString &name)
{
    db.execute(QStringLiteral("DROP VIEW %1").arg(sqlName(name)));
}

QString fieldTypeName(int code)
{
    static const char *const names[23] = {"Unknown",     "Boolean", "Byte", "Integer",     "Long", "Currency",
                                          "Single",      "Double",  "Date", "Binary",      "Text", "Long Binary",
                                          "Memo",        "",        "",     "",            "Big Integer",
                                          "",            "Character", "Numeric", "Decimal", "Float", "Time"};
    return code >= 0 && code < 23 ? QString::fromLatin1(names[code]) : QString();
}

bool canCreateFieldType(int code)
{
    Field f;
    f.type = code;
    return !typeWord(f).isEmpty();
}

QString fieldTypeRefusal(int code)
{
    return QStringLiteral("The field type %1 cannot be used in this database.").arg(fieldTypeName(code));
}

QString fieldSourceSql(const Field &field)
{
    const QString word = typeWord(field);
    if (word.isEmpty()) throw TavError(3259, fieldTypeRefusal(field.type), field.name);
    QString out = sqlName(field.name) + u' ';
    if (field.isCounter()) return out + QStringLiteral("COUNTER PRIMARY KEY");
    out += word;
    if (field.isText() && !field.allowZeroLength) out += QStringLiteral(" NONEMPTY");
    if (field.required) out += QStringLiteral(" NOT NULL");
    if (!field.defaultValue.trimmed().isEmpty()) out += QStringLiteral(" DEFAULT ") + defaultLiteral(field.defaultValue);
    return out;
}

QString tableSourceSql(const QString &table, const std::vector<Field> &fields, const std::vector<Index> &indexes)
{
    QStringList defs;
    for (const Field &f : fields) defs << fieldSourceSql(f);
    for (const Index &ix : indexes) {
        if (!ix.fromTable || ix.fields.empty()) continue;
        QStringList cols;
        for (const IndexField &c : ix.fields) cols << sqlName(c.name) + (c.descending ? QStringLiteral(" DESC") : QString());
        defs << (ix.primary ? QStringLiteral("PRIMARY KEY (") : QStringLiteral("UNIQUE (")) + cols.join(QStringLiteral(", ")) +
                        u')';
    }
    const QString columns = defs.join(QStringLiteral(",\n  "));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(sqlName(table), columns);
}

QString createIndexSql(const QString &table, const Index &index)
{
    if (!index.sql.trimmed().isEmpty()) return index.sql;
    QStringList cols;
    for (const IndexField &c : index.fields) cols << sqlName(c.name) + (c.descending ? QStringLiteral(" DESC") : QString());
    const QString kind = index.unique ? QStringLiteral("UNIQUE ") : QString();
    const QString columns = cols.join(QStringLiteral(", "));
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)").arg(kind, sqlName(index.name), sqlName(table), columns);
}

void writeFieldProperties(Database &db, const QString &table, const Field &field)
{
    if (!hasPropsTable(db)) return;
    db.execute(QStringLiteral("DELETE FROM [_tav_fieldprops] WHERE TableName = ? AND FieldName = ? "
                              "AND PropName IN ('ValidationRule', 'ValidationText')"),
               {table, field.name});
    const std::pair<const QString &, const QString &> props[] = {{kValidationRule, field.validationRule},
                                                                  {kValidationText, field.validationText}};
    for (const auto &[prop, value] : props)
        if (!value.isEmpty())
            db.execute(QStringLiteral("INSERT INTO [_tav_fieldprops] (TableName, FieldName, PropName, PropValue) "
                                      "VALUES (?, ?, ?, ?)"),
                       {table, field.name, prop, value});
}

void deleteFieldProperties(Database &db, const QString &table, const QString &field)
{
    if (!hasPropsTable(db)) return;
    if (field.isEmpty())
        db.execute(QStringLiteral("DELETE FROM [_tav_fieldprops] WHERE TableName = ?"), {table});
    else
        db.execute(QStringLiteral("DELETE FROM [_tav_fieldprops] WHERE TableName = ? AND FieldName = ?"),
                   {table, field});
}
