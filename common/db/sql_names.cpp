#include "db/sql_names.h"

namespace {

bool isBareStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isBareChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

qsizetype skipBlanks(const QString &s, qsizetype i)
{
    while (i < s.size() && s[i].isSpace()) ++i;
    return i;
}

// The keyword at i (a bare word, upper-cased), or empty.
QString wordAt(const QString &s, qsizetype i, qsizetype *end = nullptr)
{
    qsizetype j = i;
    if (j >= s.size() || !isBareStart(s[j])) return QString();
    while (j < s.size() && isBareChar(s[j])) ++j;
    if (end) *end = j;
    return s.mid(i, j - i).toUpper();
}

bool isClauseWord(const QString &w)
{
    static const QStringList words{
            QStringLiteral("WHERE"),  QStringLiteral("GROUP"),   QStringLiteral("ORDER"),     QStringLiteral("LIMIT"),
            QStringLiteral("HAVING"), QStringLiteral("WINDOW"),  QStringLiteral("UNION"),     QStringLiteral("EXCEPT"),
            QStringLiteral("JOIN"),   QStringLiteral("INNER"),   QStringLiteral("LEFT"),      QStringLiteral("RIGHT"),
            QStringLiteral("FULL"),   QStringLiteral("CROSS"),   QStringLiteral("NATURAL"),   QStringLiteral("ON"),
            QStringLiteral("USING"),  QStringLiteral("INDEXED"), QStringLiteral("INTERSECT"), QStringLiteral("NOT")};
    return words.contains(w);
}

} // namespace

QString sqlName(const QString &name)
{
    QString out;
    appendSqlName(out, name);
    return out;
}

void appendSqlName(QString &out, const QString &name)
{
    if (!name.contains(u']')) {
        out.reserve(out.size() + name.size() + 2);
        out += u'[';
        out += name;
        out += u']';
        return;
    }
    QString doubled = name;
    doubled.replace(u'"', QLatin1String("\"\""));
    out += u'"' + doubled + u'"';
}

QString sqlName(const QString &schema, const QString &name)
{
    return schema.isEmpty() ? sqlName(name) : sqlName(schema) + u'.' + sqlName(name);
}

qsizetype readSqlName(const QString &text, qsizetype at, QString *name)
{
    const qsizetype n = text.size();
    if (at >= n) return at;
    const QChar c = text[at];
    if (c == u'[') {
        const qsizetype close = text.indexOf(u']', at + 1);
        if (close < 0) return at;
        if (name) *name = text.mid(at + 1, close - at - 1);
        return close + 1;
    }
    if (c == u'"' || c == u'`') {
        QString out;
        qsizetype i = at + 1;
        for (; i < n; ++i) {
            if (text[i] == c) {
                if (i + 1 < n && text[i + 1] == c) { // a doubled quote stands for one
                    out += c;
                    ++i;
                    continue;
                }
                break;
            }
            out += text[i];
        }
        if (i >= n) return at;
        if (name) *name = out;
        return i + 1;
    }
    if (!isBareStart(c)) return at;
    qsizetype i = at;
    while (i < n && isBareChar(text[i])) ++i;
    if (name) *name = text.mid(at, i - at);
    return i;
}

SqlTableName parseTableName(const QString &text)
{
    // A name written without quotes may hold blanks ("Company Setup", "rpt.Work Table").
    if (!text.contains(u'[') && !text.contains(u'"') && !text.contains(u'`')) {
        const qsizetype dot = text.indexOf(u'.');
        SqlTableName plain;
        plain.schema = dot < 0 ? QString() : text.left(dot).trimmed();
        plain.name = (dot < 0 ? text : text.mid(dot + 1)).trimmed();
        if (plain.name.isEmpty() || plain.name.contains(u'.') || (dot >= 0 && plain.schema.isEmpty())) return {};
        return plain;
    }
    SqlTableName out;
    QString first, second;
    qsizetype i = skipBlanks(text, 0);
    qsizetype next = readSqlName(text, i, &first);
    if (next == i) return {};
    i = skipBlanks(text, next);
    if (i < text.size() && text[i] == u'.') {
        i = skipBlanks(text, i + 1);
        next = readSqlName(text, i, &second);
        if (next == i) return {};
        i = skipBlanks(text, next);
        out.schema = first;
        out.name = second;
    } else {
        out.name = first;
    }
    if (i != text.size() || out.name.isEmpty()) return {};
    return out;
}

QString quoteTableName(const QString &text)
{
    const SqlTableName t = parseTableName(text);
    return t.name.isEmpty() ? QString() : sqlName(t.schema, t.name);
}

// ---- the shape of a SELECT text

SqlShape sqlShape(const QString &sql)
{
    SqlShape s;
    int depth = 0;
    QString prevWord;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    bool firstWord = true;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'') { // a string literal, '' for a quote
            ++i;
            while (i < n && !(sql[i] == u'\'' && (i + 1 >= n || sql[i + 1] != u'\''))) i += sql[i] == u'\'' ? 2 : 1;
            ++i;
            continue;
        }
        if (c == u'[' || c == u'"' || c == u'`') {
            const qsizetype after = readSqlName(sql, i, nullptr);
            i = after == i ? n : after;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype e = sql.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? n : e + 2;
            continue;
        }
        if (c == u'(' || c == u')') {
            depth += c == u'(' ? 1 : -1;
            ++i;
            continue;
        }
        if (isBareStart(c)) {
            const qsizetype start = i;
            while (i < n && isBareChar(sql[i])) ++i;
            if (depth != 0) continue;
            const QString w = sql.mid(start, i - start).toUpper();
            if (firstWord) {
                s.select = w == QLatin1String("SELECT");
                s.with = w == QLatin1String("WITH");
                firstWord = false;
            } else if (w == QLatin1String("DISTINCT") && prevWord == QLatin1String("SELECT")) {
                s.distinct = true;
            } else if (w == QLatin1String("FROM") && s.from < 0) {
                s.from = start;
            } else if (w == QLatin1String("WHERE") && s.where < 0 && s.from >= 0) {
                s.where = start;
            } else if (w == QLatin1String("GROUP") || w == QLatin1String("HAVING") || w == QLatin1String("WINDOW")) {
                s.grouped = true;
            } else if (w == QLatin1String("UNION") || w == QLatin1String("INTERSECT") || w == QLatin1String("EXCEPT")) {
                s.compound = true;
            } else if (w == QLatin1String("ORDER")) {
                s.orderBy = start;
            } else if (w == QLatin1String("BY") && prevWord == QLatin1String("ORDER")) {
                s.orderBody = i;
                s.orderEnd = n;
            } else if (w == QLatin1String("LIMIT")) {
                s.limit = true;
                s.limitAt = start;
                if (s.orderBody >= 0) s.orderEnd = start;
            }
            prevWord = w;
            continue;
        }
        ++i;
    }
    if (s.orderBody < 0) s.orderBy = -1;
    return s;
}

namespace {

QString withoutClosingSemicolons(QString t)
{
    t = t.trimmed();
    while (t.endsWith(u';')) t = t.chopped(1).trimmed();
    return t;
}

} // namespace

QString orderByText(const QString &sql, const SqlShape &shape)
{
    if (shape.orderBody < 0) return QString();
    return withoutClosingSemicolons(sql.mid(shape.orderBody, shape.orderEnd - shape.orderBody));
}

namespace {

// Where the text after a clause starting at `at` ends: the next of WHERE (when
// stopAtWhere), ORDER BY, LIMIT, or the end.
qsizetype clauseEnd(const QString &sql, const SqlShape &shape, qsizetype at, bool stopAtWhere)
{
    qsizetype end = sql.size();
    for (const qsizetype next : {stopAtWhere ? shape.where : qsizetype(-1), shape.orderBy, shape.limitAt})
        if (next > at && next < end) end = next;
    return end;
}

} // namespace

QString fromText(const QString &sql, const SqlShape &shape)
{
    if (shape.from < 0) return QString();
    return withoutClosingSemicolons(sql.mid(shape.from, clauseEnd(sql, shape, shape.from, true) - shape.from));
}

QString whereText(const QString &sql, const SqlShape &shape)
{
    if (shape.where < 0) return QString();
    const qsizetype body = shape.where + 5; // after WHERE
    return withoutClosingSemicolons(sql.mid(body, clauseEnd(sql, shape, shape.where, false) - body));
}

bool parseOrderTerms(const QString &orderBy, std::vector<SqlOrderTerm> &terms)
{
    terms.clear();
    const qsizetype n = orderBy.size();
    qsizetype i = skipBlanks(orderBy, 0);
    while (i < n) {
        SqlOrderTerm t;
        QString first;
        qsizetype next = readSqlName(orderBy, i, &first);
        if (next == i) return false;
        i = skipBlanks(orderBy, next);
        if (i < n && orderBy[i] == u'.') {
            i = skipBlanks(orderBy, i + 1);
            next = readSqlName(orderBy, i, &t.column);
            if (next == i) return false;
            t.qualifier = first;
            i = skipBlanks(orderBy, next);
        } else {
            t.column = first;
        }
        qsizetype end = 0;
        QString w = wordAt(orderBy, i, &end);
        if (w == QLatin1String("COLLATE")) {
            i = skipBlanks(orderBy, end);
            next = readSqlName(orderBy, i, &t.collation);
            if (next == i) return false;
            i = skipBlanks(orderBy, next);
            w = wordAt(orderBy, i, &end);
        }
        if (w == QLatin1String("ASC") || w == QLatin1String("DESC")) {
            t.descending = w == QLatin1String("DESC");
            i = skipBlanks(orderBy, end);
        }
        terms.push_back(t);
        if (i >= n) break;
        if (orderBy[i] != u',') return false; // an expression, NULLS FIRST, ...
        i = skipBlanks(orderBy, i + 1);
    }
    return !terms.empty();
}

bool parseFromTable(const QString &fromClause, SqlFromTable &out)
{
    out = {};
    const qsizetype n = fromClause.size();
    qsizetype end = 0;
    qsizetype i = skipBlanks(fromClause, 0);
    if (wordAt(fromClause, i, &end) != QLatin1String("FROM")) return false;
    i = skipBlanks(fromClause, end);
    // schema.name
    QString first, second;
    qsizetype next = readSqlName(fromClause, i, &first);
    if (next == i) return false;
    i = skipBlanks(fromClause, next);
    if (i < n && fromClause[i] == u'.') {
        i = skipBlanks(fromClause, i + 1);
        next = readSqlName(fromClause, i, &second);
        if (next == i) return false;
        out.table = {first, second};
        i = skipBlanks(fromClause, next);
    } else {
        out.table = {QString(), first};
    }
    if (i < n && fromClause[i] == u'(') return false; // a table-valued function
    // [AS] alias
    QString w = wordAt(fromClause, i, &end);
    if (w == QLatin1String("AS")) {
        i = skipBlanks(fromClause, end);
        next = readSqlName(fromClause, i, &out.alias);
        if (next == i) return false;
        i = skipBlanks(fromClause, next);
    } else if (i < n && !isClauseWord(w) && fromClause[i] != u',') {
        next = readSqlName(fromClause, i, &out.alias);
        if (next != i) i = skipBlanks(fromClause, next);
    }
    // Only a WHERE may follow.
    w = wordAt(fromClause, i, &end);
    return i >= n || w == QLatin1String("WHERE");
}
