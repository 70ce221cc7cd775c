// What a recordset's source is: its columns, its base table, its order and the
// SQL that reads it in chunks (recordset_internal.h). Plans are cached per
// database, by source, kind and index, until a schema of the connection changes.

#include "db/recordset_internal.h"

#include "db/database.h"
#include "db/engine_errors.h"
#include "db/sql_names.h"

#include <algorithm>
#include <unordered_map>

using namespace recordset_internal;

namespace {

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool isRowidName(const QString &name)
{
    return sameName(name, QStringLiteral("rowid")) || sameName(name, QStringLiteral("_rowid_")) ||
           sameName(name, QStringLiteral("oid"));
}

bool collationOf(const QString &name, Collation &out)
{
    if (name.isEmpty() || sameName(name, QStringLiteral("BINARY")))
        out = Collation::Binary;
    else if (sameName(name, QStringLiteral("NOCASE")))
        out = Collation::NoCase;
    else if (sameName(name, QStringLiteral("RTRIM")))
        out = Collation::RTrim;
    else
        return false;
    return true;
}

struct PlanCache {
    std::int64_t stamp = -1;
    std::unordered_map<QString, std::shared_ptr<const RecordsetPlan>> plans;
};

PlanCache &planCache(Database &db)
{
    std::shared_ptr<void> &slot = db.recordsetPlanCache();
    if (!slot) slot = std::make_shared<PlanCache>();
    auto &cache = *static_cast<PlanCache *>(slot.get());
    const std::int64_t stamp = db.schemaStamp();
    if (cache.stamp != stamp) {
        cache.plans.clear();
        cache.stamp = stamp;
    }
    return cache;
}

QString cacheKey(const QString &source, RecordsetType type, const QString &index = QString())
{
    return QString::number(int(type)) + u'\x1f' + index + u'\x1f' + source;
}

// The declared collation of a column of a table (BINARY when none).
QString columnCollation(Database &db, const SqlTableName &table, const QString &column)
{
    const char *type = nullptr, *coll = nullptr;
    int notNull = 0, pk = 0, autoinc = 0;
    const QByteArray schema = table.schema.toUtf8(), name = table.name.toUtf8(), col = column.toUtf8();
    if (sqlite3_table_column_metadata(db.handle(), table.schema.isEmpty() ? nullptr : schema.constData(),
                                      name.constData(), col.constData(), &type, &coll, &notNull, &pk,
                                      &autoinc) != SQLITE_OK)
        return QString();
    return coll ? QString::fromUtf8(coll) : QStringLiteral("BINARY");
}

// The key columns of the table's indexes that can serve an order: whole
// (not partial) indexes on plain columns, one direction throughout.
struct IndexInfo {
    QString name;
    std::vector<QString> columns;
    std::vector<QString> collations;
    bool valid = true;
    bool unique = false;
};

std::vector<IndexInfo> indexesOf(Database &db, const SqlTableName &table)
{
    std::vector<IndexInfo> out;
    const bool qualified = !table.schema.isEmpty();
    {
        Statement list(db, qualified ? QStringLiteral("SELECT name, partial, [unique] FROM pragma_index_list(?1, ?2)")
                                     : QStringLiteral("SELECT name, partial, [unique] FROM pragma_index_list(?1)"));
        list.bind(1, table.name);
        if (qualified) list.bind(2, table.schema);
        while (list.step())
            if (list.readInt64(1) == 0) out.push_back({list.readText(0), {}, {}, true, list.readInt64(2) != 0});
    }
    for (IndexInfo &ix : out) {
        Statement info(db, qualified ? QStringLiteral("SELECT name, coll, desc FROM pragma_index_xinfo(?1, ?2) "
                                                      "WHERE key = 1 ORDER BY seqno")
                                     : QStringLiteral("SELECT name, coll, desc FROM pragma_index_xinfo(?1) "
                                                      "WHERE key = 1 ORDER BY seqno"));
        info.bind(1, ix.name);
        if (qualified) info.bind(2, table.schema);
        while (info.step()) {
            if (info.isNull(0) || info.readInt64(2) != 0) ix.valid = false; // an expression, or a DESC column
            ix.columns.push_back(info.readText(0));
            ix.collations.push_back(info.readText(1));
        }
        if (ix.columns.empty()) ix.valid = false;
    }
    return out;
}

// The order terms of a primary key (or the rowid when there is none).
std::vector<SqlOrderTerm> primaryKeyTerms(const std::vector<FieldInfo> &fields)
{
    std::vector<const FieldInfo *> pk;
    for (const auto &f : fields)
        if (f.primaryKeyPosition > 0) pk.push_back(&f);
    std::sort(pk.begin(), pk.end(), [](auto a, auto b) { return a->primaryKeyPosition < b->primaryKeyPosition; });
    std::vector<SqlOrderTerm> terms;
    for (auto f : pk) terms.push_back({QString(), f->name, QString(), false});
    if (terms.empty()) terms.push_back({QString(), QStringLiteral("rowid"), QString(), false});
    return terms;
}

// "[a], [b]" of order terms (qualified when given), as the old keyset's ORDER BY.
QString termsText(const std::vector<SqlOrderTerm> &terms, const QString &qualifier)
{
    QString out;
    for (const auto &t : terms) {
        if (!out.isEmpty()) out += QStringLiteral(", ");
        if (!qualifier.isEmpty()) out += qualifier + u'.';
        out += isRowidName(t.column) ? QStringLiteral("rowid") : sqlName(t.column);
    }
    return out;
}

// Decides how the rows are keyed: the rowid, an index's columns, or neither.
void chooseOrder(Database &db, RecordsetPlan &p, const SqlTableName &table, const QString &alias,
                 const std::vector<FieldInfo> &fields, const std::vector<SqlOrderTerm> &terms)
{
    p.order = KeyOrder::Ordinal;
    if (terms.empty()) return;
    const bool descending = terms.front().descending;
    for (const SqlOrderTerm &t : terms) {
        if (t.descending != descending) return;
        if (!t.qualifier.isEmpty() && !sameName(t.qualifier, alias) && !sameName(t.qualifier, table.name)) return;
    }
    p.descending = descending;
    if (terms.size() == 1) {
        const FieldInfo *f = findField(fields, terms.front().column);
        if ((isRowidName(terms.front().column) && !f) || (f && f->counter)) {
            p.order = KeyOrder::Rowid;
            return;
        }
    }
    // Each column in its own collation (a comparison of the column then uses
    // the index, as the order does).
    std::vector<KeyColumn> keys;
    for (const SqlOrderTerm &t : terms) {
        const FieldInfo *f = findField(fields, t.column);
        if (!f) return; // a result alias, or the rowid beside other columns
        KeyColumn k;
        k.origin = f->name;
        k.required = f->required;
        const QString coll = columnCollation(db, table, f->name);
        if (!collationOf(coll, k.collation)) return;
        Collation asked;
        if (!t.collation.isEmpty() && (!collationOf(t.collation, asked) || asked != k.collation)) return;
        keys.push_back(k);
    }
    for (const IndexInfo &ix : indexesOf(db, table)) {
        if (!ix.valid || ix.columns.size() != keys.size()) continue;
        bool same = true;
        for (size_t i = 0; i < keys.size() && same; ++i) {
            Collation c;
            same = sameName(ix.columns[i], keys[i].origin) && collationOf(ix.collations[i], c) &&
                   c == keys[i].collation;
        }
        if (same) {
            p.order = KeyOrder::Columns;
            p.keys = keys;
            // A unique index over required columns orders every row by itself:
            // the rowid need not follow (reading along the index then filters nothing).
            bool required = ix.unique;
            for (const KeyColumn &k : keys) required = required && findField(fields, k.origin)->required;
            p.rowidInKey = !required;
            return;
        }
    }
}

// Tries a statement: false when it does not prepare.
bool prepares(Database &db, const QString &sql)
{
    try {
        Statement test(db, sql);
        return true;
    } catch (const TavError &) {
        return false;
    }
}

// The Ordinal keyset's statement can carry the row's columns after its key
// (the first page then comes with the keyset): keyEnd is where its key ends.
void allowRowsWithKeyset(Database &db, RecordsetPlan &p, qsizetype keyEnd)
{
    if (p.cols.empty() || !prepares(db, p.keysetWith(p.columnList(), keyEnd))) return;
    p.keysetKeyEnd = keyEnd;
}

std::shared_ptr<const RecordsetPlan> analyse(Database &db, const QString &source, RecordsetType type)
{
    auto plan = std::make_shared<RecordsetPlan>();
    RecordsetPlan &p = *plan;
    p.type = type;
    const QString text = source.trimmed();
    const SqlShape shape = sqlShape(text);

    if (!shape.select && !shape.with) {
        // A table or view opened by name, ordered by its primary key.
        const SqlTableName name = parseTableName(text);
        if (name.name.isEmpty()) throwTavError(3078, source);
        const std::vector<FieldInfo> fields = tableFields(db, text); // 3078 when missing
        p.table = name.schema.isEmpty() ? name.name : name.schema + u'.' + name.name;
        p.quotedTable = sqlName(name.schema, name.name);
        p.qualifier = p.quotedTable;
        for (const auto &f : fields) p.cols.push_back({f.name, f.name, f});
        const bool isView =
                db.scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'view' AND "
                                         "name = ? COLLATE NOCASE")
                                  .arg(sqlName(name.schema.isEmpty() ? QStringLiteral("main") : name.schema)),
                          {name.name})
                        .toLongLong() > 0;
        if (isView) {
            p.materialised = true;
            p.copySql = QStringLiteral("SELECT * FROM %1").arg(p.quotedTable);
            p.type = RecordsetType::Snapshot;
            return plan;
        }
        p.fromPart = QStringLiteral("FROM ") + p.quotedTable;
        const std::vector<SqlOrderTerm> terms = primaryKeyTerms(fields);
        p.orderBy = termsText(terms, QString());
        chooseOrder(db, p, name, QString(), fields, terms);
        if (p.order == KeyOrder::Ordinal) {
            p.keysetSql = QStringLiteral("SELECT rowid FROM %1 ORDER BY %2").arg(p.quotedTable, p.orderBy);
            allowRowsWithKeyset(db, p, QStringLiteral("SELECT rowid").size());
        }
        p.updatable = type != RecordsetType::Snapshot;
        return plan;
    }

    Statement probe(db, text); // syntax, missing tables and columns raise here
    p.paramCount = sqlite3_bind_parameter_count(probe.handle());
    const int n = probe.columnCount();
    QString baseTable;
    bool keyable = shape.select && !shape.distinct && !shape.grouped && !shape.compound && shape.from > 0 && n > 0;
    for (int i = 0; i < n && keyable; ++i) {
        const QString t = probe.tableName(i);
        if (t.isEmpty() || (!baseTable.isEmpty() && !sameName(t, baseTable))) keyable = false;
        baseTable = t;
    }
    std::vector<FieldInfo> fields;
    SqlFromTable from;
    if (keyable) {
        const bool single = parseFromTable(fromText(text, shape), from) && sameName(from.table.name, baseTable);
        fields = tableFields(db, single ? sqlName(from.table.schema, from.table.name) : sqlName(baseTable));
        // The table as the source names it (with its schema); an alias stands for it.
        const SqlTableName table = single ? from.table : SqlTableName{QString(), baseTable};
        p.table = table.schema.isEmpty() ? table.name : table.schema + u'.' + table.name;
        p.quotedTable = sqlName(table.schema, table.name);
        p.qualifier = from.alias.isEmpty() ? p.quotedTable : sqlName(from.alias);
        for (int i = 0; i < n; ++i) {
            SourceColumn c{probe.columnName(i), probe.originName(i), {}};
            if (const FieldInfo *f = findField(fields, c.origin)) c.info = *f;
            c.info.name = c.name;
            p.cols.push_back(std::move(c));
        }
        std::vector<SqlOrderTerm> terms;
        const QString order = orderByText(text, shape);
        if (order.isEmpty()) {
            if (!shape.limit) terms = primaryKeyTerms(fields);
        } else if (!parseOrderTerms(order, terms)) {
            terms.clear();
        }
        p.orderBy = order.isEmpty() && !shape.limit ? termsText(terms, QString()) : order;
        if (single && !shape.limit && !shape.with) {
            p.fromPart = fromText(text, shape);
            p.wherePart = whereText(text, shape);
            chooseOrder(db, p, table, from.alias, fields, terms);
            // The chunk must read as the source does (a view's column, an odd FROM: not keyed).
            if (p.order != KeyOrder::Ordinal &&
                !prepares(db, QStringLiteral("SELECT %1, %2 %3").arg(p.keyList(), p.columnList(), p.fromPart)))
                p.order = KeyOrder::Ordinal;
        }
        if (p.order == KeyOrder::Ordinal) {
            // The whole keyset at open: the source's own text from FROM on, with its rowid.
            QString rest = text.mid(shape.from).trimmed();
            while (rest.endsWith(u';')) rest = rest.chopped(1).trimmed();
            const QString primary = order.isEmpty() && !shape.limit ? termsText(terms, p.qualifier) : QString();
            for (const QString &key : {p.qualifier + QStringLiteral(".rowid"), QStringLiteral("rowid")}) {
                QString sql = QStringLiteral("SELECT %1 ").arg(key) + rest;
                if (!primary.isEmpty()) sql += QStringLiteral(" ORDER BY ") + primary;
                if (prepares(db, sql)) {
                    p.keysetSql = sql;
                    allowRowsWithKeyset(db, p, QStringLiteral("SELECT ").size() + key.size());
                    break;
                }
            }
            keyable = !p.keysetSql.isEmpty();
        }
    }
    if (keyable) {
        p.updatable = type != RecordsetType::Snapshot;
        if (p.type == RecordsetType::Table) p.type = RecordsetType::Dynaset;
        return plan;
    }
    // Joins, aggregates, DISTINCT, compound queries and views: the rows are copied.
    p = RecordsetPlan();
    p.materialised = true;
    p.copySql = text;
    p.type = RecordsetType::Snapshot;
    p.paramCount = sqlite3_bind_parameter_count(probe.handle());
    for (int i = 0; i < n; ++i) {
        SourceColumn c{probe.columnName(i), QString(), {}};
        c.info.name = c.name;
        c.info.type = probe.columnType(i);
        c.info.size = probe.columnSize(i);
        const QString t = probe.tableName(i);
        if (!t.isEmpty()) {
            try {
                const std::vector<FieldInfo> tf = tableFields(db, sqlName(t));
                if (const FieldInfo *f = findField(tf, probe.originName(i))) {
                    c.info = *f;
                    c.info.name = c.name;
                }
            } catch (const TavError &) {}
        }
        p.cols.push_back(std::move(c));
    }
    return plan;
}

} // namespace

namespace recordset_internal {

QString RecordsetPlan::keyList() const
{
    QString out;
    if (order == KeyOrder::Columns)
        for (const KeyColumn &k : keys) out += qualifier + u'.' + sqlName(k.origin) + QStringLiteral(", ");
    return out + qualifier + QStringLiteral(".rowid");
}

QString RecordsetPlan::keysetWith(const QString &columns, qsizetype keyEnd) const
{
    if (keyEnd == 0) keyEnd = keysetKeyEnd;
    return keysetSql.left(keyEnd) + QStringLiteral(", ") + columns + keysetSql.mid(keyEnd);
}

QString RecordsetPlan::columnList() const
{
    QString out;
    for (const SourceColumn &c : cols) {
        if (!out.isEmpty()) out += QStringLiteral(", ");
        out += qualifier + u'.' + sqlName(c.origin);
    }
    return out;
}

namespace {

// The key as compared and ordered: each column (compared under its own
// collation, which is the index's), then the rowid.
QStringList keyTerms(const RecordsetPlan &p)
{
    QStringList out;
    if (p.order == KeyOrder::Columns)
        for (const KeyColumn &k : p.keys) out << p.qualifier + u'.' + sqlName(k.origin);
    if (p.order != KeyOrder::Columns || p.rowidInKey) out << p.qualifier + QStringLiteral(".rowid");
    return out;
}

} // namespace

QString RecordsetPlan::orderClause(bool reversed) const
{
    const bool desc = descending != reversed;
    QStringList terms = keyTerms(*this);
    if (desc)
        for (QString &t : terms) t += QStringLiteral(" DESC");
    return QStringLiteral("ORDER BY ") + terms.join(QStringLiteral(", "));
}

const QString &RecordsetPlan::readSql(const Read &r) const
{
    // The key: the flags as one character, then the columns and the condition.
    const char16_t flags =
            char16_t(0x100 | (r.rows ? 1 : 0) | (r.rowidEquals ? 2 : 0) | (r.forward ? 4 : 0) | (r.one ? 0x80 : 0) |
                     (r.rowidBound ? 0x400 : 0) | (r.count ? 0x800 : 0) |
                     (r.keyValues ? 0 : 0x200));
    const KeyPart &part = r.part;
    QString key;
    key.reserve(r.columns.size() + r.condition.size() + 3);
    key += QChar(flags);
    // Which bound the shared values come from changes what is bound, not the text.
    key += QChar(char16_t(0x100 + part.shared * 16 + part.low * 4 + part.high));
    key += r.columns;
    key += u'\x1f';
    key += r.condition;
    auto &texts = m_readTexts.texts;
    auto found = texts.find(key);
    if (found != texts.end()) return found->second;
    // Finds with criteria of many shapes could grow it without end: start again.
    if (texts.size() >= 256) texts.clear();
    return texts.emplace(std::move(key), buildReadSql(r)).first->second;
}

QString RecordsetPlan::buildReadSql(const Read &r) const
{
    const QString key = r.keyValues ? keyList() : qualifier + QStringLiteral(".rowid");
    const QString columns =
            r.count  ? QStringLiteral("count(*)")
            : r.rows ? key + QStringLiteral(", ") + (r.columns.isEmpty() ? columnList() : r.columns)
                     : key;
    QString sql = QStringLiteral("SELECT %1 %2 WHERE ").arg(columns, fromPart);
    if (!wherePart.isEmpty()) sql += QStringLiteral("(%1) AND ").arg(wherePart);
    if (!r.condition.isEmpty()) sql += QStringLiteral("%1 AND ").arg(r.condition);
    if (r.rowidEquals) sql += QStringLiteral("%1.rowid = ? AND ").arg(qualifier);
    // The rows present at open. Along the rowid the bound ends the range; along
    // other keys the unary + keeps the planner from reading by rowid instead.
    if (!r.rowidBound)
        sql += QStringLiteral("1");
    else if (order == KeyOrder::Rowid)
        sql += QStringLiteral("%1.rowid <= ?").arg(qualifier);
    else
        sql += QStringLiteral("+%1.rowid <= ?").arg(qualifier);
    // The range of keys: the values shared, then the one compared (each
    // column under its own collation, which is the index's).
    const KeyPart &k = r.part;
    if (k.shared > 0 || k.low || k.high) {
        const QStringList terms = keyTerms(*this);
        for (int i = 0; i < k.shared; ++i) sql += QStringLiteral(" AND %1 IS ?").arg(terms[i]);
        static const char *const lows[] = {"", " > ?", " >= ?", " IS NOT NULL"};
        static const char *const highs[] = {"", " < ?", " <= ?", " IS NULL"};
        if (k.low) sql += QStringLiteral(" AND ") + terms[k.shared] + QLatin1String(lows[k.low]);
        if (k.high) sql += QStringLiteral(" AND ") + terms[k.shared] + QLatin1String(highs[k.high]);
    }
    if (r.count) return sql;
    sql += QStringLiteral(" %1").arg(orderClause(!r.forward));
    if (r.one)
        sql += QStringLiteral(" LIMIT 1");
    else
        sql += QStringLiteral(" LIMIT ?");
    return sql;
}

std::shared_ptr<const RecordsetPlan> recordsetPlan(Database &db, const QString &source, RecordsetType type)
{
    PlanCache &cache = planCache(db);
    const QString key = cacheKey(source, type);
    auto found = cache.plans.find(key);
    if (found != cache.plans.end()) return found->second;
    auto plan = analyse(db, source, type);
    cache.plans[key] = plan;
    return plan;
}

std::shared_ptr<const RecordsetPlan> indexPlan(Database &db, const QString &source,
                                               const std::shared_ptr<const RecordsetPlan> &table,
                                               const QString &indexName)
{
    PlanCache &cache = planCache(db);
    const QString key = cacheKey(source, RecordsetType::Table, indexName.toLower());
    auto found = cache.plans.find(key);
    if (found != cache.plans.end()) return found->second;

    const SqlTableName name = parseTableName(table->quotedTable);
    std::vector<FieldInfo> fields;
    for (const SourceColumn &c : table->cols) fields.push_back(c.info);
    std::vector<SqlOrderTerm> terms;
    QString indexFound;
    if (sameName(indexName, QStringLiteral("PrimaryKey"))) {
        bool any = false;
        for (const auto &f : fields) any = any || f.primaryKeyPosition > 0;
        if (!any) throwTavError(3015, indexName);
        terms = primaryKeyTerms(fields);
        indexFound = QStringLiteral("PrimaryKey");
    } else {
        for (const IndexInfo &ix : indexesOf(db, name)) {
            if (!sameName(ix.name, indexName)) continue;
            indexFound = indexName;
            for (size_t i = 0; i < ix.columns.size(); ++i)
                terms.push_back({QString(), ix.columns[i], ix.collations[i], false});
        }
        if (indexFound.isEmpty() || terms.empty()) throwTavError(3015, indexName);
    }
    auto plan = std::make_shared<RecordsetPlan>(*table);
    RecordsetPlan &p = *plan;
    p.index = indexName;
    p.indexColumns.clear();
    for (const auto &t : terms) p.indexColumns.push_back(t.column);
    p.orderBy = termsText(terms, QString());
    p.keys.clear();
    p.descending = false;
    chooseOrder(db, p, name, QString(), fields, terms);
    p.keysetSql.clear();
    p.keysetKeyEnd = 0;
    if (p.order == KeyOrder::Ordinal) {
        p.keysetSql = QStringLiteral("SELECT rowid FROM %1 ORDER BY %2, rowid").arg(p.quotedTable, p.orderBy);
        allowRowsWithKeyset(db, p, QStringLiteral("SELECT rowid").size());
    }
    cache.plans[key] = plan;
    return plan;
}

} // namespace recordset_internal
