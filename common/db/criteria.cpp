#include "criteria.h"

#include "db/engine_errors.h"
#include "db/sql_names.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

struct CriteriaNode {
    enum class Kind { All, Compare, Truth, Between, IsNull, IsBlank, TupleGe, And, Or, Not };
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
    Kind kind = Kind::All;
    Op op = Op::Eq;
    bool truthWanted = true; // Kind::Truth: column <> 0 (true) or column = 0 (false)
    std::vector<CriteriaColumn> cols;
    std::vector<int> colIndex; // filled when bound to row positions
    std::vector<Variant> vals;
    std::shared_ptr<const CriteriaNode> a, b;
};

namespace {

using Node = CriteriaNode;
using NodePtr = std::shared_ptr<const CriteriaNode>;
using Truth = Criteria::Truth;

void checkIdentifier(const QString &name)
{
    // Names come from code; a bracket would end the quoted name early.
    if (name.isEmpty() || name.contains(u']') || name.contains(u'[')) throwTavError(3265, QStringLiteral("Criteria"));
}

Variant normalised(const Variant &v)
{
    // Empty behaves as Null in a criterion: no value to compare.
    return v.isEmpty() ? Variant::null() : v;
}

std::shared_ptr<Node> makeNode(Node::Kind kind)
{
    auto n = std::make_shared<Node>();
    n->kind = kind;
    return n;
}

Criteria compare(Node::Op op, const CriteriaColumn &col, const Variant &value)
{
    checkIdentifier(col.name);
    auto n = makeNode(Node::Kind::Compare);
    const Variant v = normalised(value);
    if (v.type() == Variant::Type::Boolean && (op == Node::Op::Eq || op == Node::Op::Ne)) {
        // A Yes/No value tests the column's truth: stored 1/0, read as -1/0.
        n->kind = Node::Kind::Truth;
        n->truthWanted = (*v.get<bool>()) == (op == Node::Op::Eq);
        n->cols = {col};
        return Criteria(n);
    }
    n->op = op;
    n->cols = {col};
    n->vals = {v};
    return Criteria(n);
}

// ---- value comparison, as SQLite compares a column with a bound value ----

// ASCII case fold; the order of the rest is by code point (as SQLite's UTF-8 memcmp).
int foldCompare(const QString &x, const QString &y)
{
    const qsizetype n = std::min(x.size(), y.size());
    const char16_t *p = reinterpret_cast<const char16_t *>(x.constData());
    const char16_t *q = reinterpret_cast<const char16_t *>(y.constData());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = p[i], d = q[i];
        if (c == d) continue;
        if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
        if (d >= u'a' && d <= u'z') d = char16_t(d - 32);
        if (c == d) continue;
        // Surrogates sort after U+E000..U+FFFF in code point order.
        auto key = [](char16_t u) -> int {
            if (u >= 0xD800 && u <= 0xDFFF) return int(u) + 0x2000;
            if (u >= 0xE000) return int(u) - 0x800;
            return int(u);
        };
        return key(c) < key(d) ? -1 : 1;
    }
    if (x.size() == y.size()) return 0;
    return x.size() < y.size() ? -1 : 1;
}

enum class Storage { Null, Integer, Real, Text };

struct Stored {
    Storage kind = Storage::Null;
    std::int64_t i = 0;
    double r = 0;
    QString t;
    bool isDate = false;
    vb::Date date;
};

// The value as it is stored by the layer: Booleans 1/0, Currency REAL, dates ISO text.
Stored stored(const Variant &v)
{
    Stored s;
    switch (v.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        s.kind = Storage::Null;
        break;
    case Variant::Type::Boolean:
        s.kind = Storage::Integer;
        s.i = *v.get<bool>() ? 1 : 0;
        break;
    case Variant::Type::Long:
        s.kind = Storage::Integer;
        s.i = *v.get<std::int64_t>();
        break;
    case Variant::Type::Double:
        s.kind = Storage::Real;
        s.r = *v.get<double>();
        break;
    case Variant::Type::Currency:
        s.kind = Storage::Real;
        s.r = v.get<::Currency>()->toDouble();
        break;
    case Variant::Type::Date:
        s.kind = Storage::Text;
        s.isDate = true;
        s.date = *v.get<vb::Date>();
        s.t = s.date.toIso();
        break;
    case Variant::Type::String:
        s.kind = Storage::Text;
        s.t = *v.get<QString>();
        break;
    }
    return s;
}

// SQLite's text form of a number (TEXT affinity applied to a bound number).
QString numberText(const Stored &s)
{
    if (s.kind == Storage::Integer) return QString::number(s.i);
    if (std::isfinite(s.r) && s.r == std::floor(s.r) && std::fabs(s.r) < 1e15) return QString::number(s.r, 'f', 1);
    QString t = QString::number(s.r, 'g', 15);
    return t;
}

// NUMERIC affinity applied to a text: a well-formed number becomes one.
bool textAsNumber(const QString &text, Stored &out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    const qlonglong i = t.toLongLong(&ok);
    if (ok) {
        out.kind = Storage::Integer;
        out.i = i;
        return true;
    }
    const double d = t.toDouble(&ok);
    if (ok && std::isfinite(d)) {
        for (QChar c : t)
            if (c.isLetter() && c != u'e' && c != u'E') return false;
        out.kind = Storage::Real;
        out.r = d;
        return true;
    }
    return false;
}

int numericCompare(const Stored &a, const Stored &b)
{
    if (a.kind == Storage::Integer && b.kind == Storage::Integer) return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
    const double x = a.kind == Storage::Integer ? double(a.i) : a.r;
    const double y = b.kind == Storage::Integer ? double(b.i) : b.r;
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool isNumber(const Stored &s) { return s.kind == Storage::Integer || s.kind == Storage::Real; }

CriteriaCompare compareStored(const Stored &row, const Stored &val)
{
    CriteriaCompare r;
    if (row.kind == Storage::Null || val.kind == Storage::Null) {
        r.unknown = true;
        return r;
    }
    if (row.isDate && val.isDate) {
        r.sign = row.date < val.date ? -1 : (val.date < row.date ? 1 : 0);
        return r;
    }
    if (isNumber(row) && isNumber(val)) {
        r.sign = numericCompare(row, val);
        return r;
    }
    if (row.kind == Storage::Text && val.kind == Storage::Text) {
        r.sign = foldCompare(row.t, val.t);
        return r;
    }
    if (row.isDate) {
        r.sign = 1;
        return r;
    } // stored date text sorts after any number
    if (row.kind == Storage::Text) {
        // A text column turns the number into text before comparing.
        r.sign = foldCompare(row.t, numberText(val));
        return r;
    }
    // A numeric column: a text that reads as a number compares as one; other text sorts after numbers.
    Stored asNumber;
    if (textAsNumber(val.t, asNumber)) {
        r.sign = numericCompare(row, asNumber);
        return r;
    }
    r.sign = -1;
    return r;
}

// CAST(x AS INTEGER) as SQLite does it.
Variant castToInteger(const Variant &v)
{
    const Stored s = stored(v);
    switch (s.kind) {
    case Storage::Null:
        return Variant::null();
    case Storage::Integer:
        return Variant(static_cast<long long>(s.i));
    case Storage::Real: {
        if (!std::isfinite(s.r)) return Variant(0);
        if (s.r >= 9.2233720368547758e18) return Variant(static_cast<long long>(INT64_MAX));
        if (s.r <= -9.2233720368547758e18) return Variant(static_cast<long long>(INT64_MIN));
        return Variant(static_cast<long long>(std::trunc(s.r)));
    }
    case Storage::Text: {
        const QString &t = s.t;
        qsizetype i = 0;
        while (i < t.size() && (t[i] == u' ' || t[i] == u'\t' || t[i] == u'\n' || t[i] == u'\r')) ++i;
        bool neg = false;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
            neg = t[i] == u'-';
            ++i;
        }
        std::int64_t n = 0;
        bool overflow = false;
        for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
            const int d = t[i].unicode() - u'0';
            if (n > (INT64_MAX - d) / 10) {
                overflow = true;
                break;
            }
            n = n * 10 + d;
        }
        if (overflow) return Variant(static_cast<long long>(neg ? INT64_MIN : INT64_MAX));
        return Variant(static_cast<long long>(neg ? -n : n));
    }
    }
    return Variant::null();
}

Truth fromBool(bool b) { return b ? Truth::True : Truth::False; }

Truth opTruth(Node::Op op, const CriteriaCompare &c)
{
    if (c.unknown) return Truth::Unknown;
    switch (op) {
    case Node::Op::Eq:
        return fromBool(c.sign == 0);
    case Node::Op::Ne:
        return fromBool(c.sign != 0);
    case Node::Op::Lt:
        return fromBool(c.sign < 0);
    case Node::Op::Le:
        return fromBool(c.sign <= 0);
    case Node::Op::Gt:
        return fromBool(c.sign > 0);
    case Node::Op::Ge:
        return fromBool(c.sign >= 0);
    }
    return Truth::Unknown;
}

bool isBlankValue(const Variant &v)
{
    if (v.isNull() || v.isEmpty()) return true;
    if (v.type() != Variant::Type::String) return false;
    for (QChar c : *v.get<QString>())
        if (c != u' ') return false; // SQL TRIM strips spaces only
    return true;
}

using Getter = std::function<Variant(const Node &, size_t)>;

Variant operandValue(const Node &n, size_t i, const Getter &get)
{
    Variant v = get(n, i);
    return n.cols[i].castInt ? castToInteger(v) : v;
}

Truth eval(const Node &n, const Getter &get)
{
    switch (n.kind) {
    case Node::Kind::All:
        return Truth::True;
    case Node::Kind::Compare:
        return opTruth(n.op, compareValues(operandValue(n, 0, get), n.vals[0]));
    case Node::Kind::Truth: {
        const CriteriaCompare c = compareValues(operandValue(n, 0, get), Variant(0));
        if (c.unknown) return Truth::Unknown;
        return fromBool((c.sign != 0) == n.truthWanted);
    }
    case Node::Kind::Between: {
        const Variant v = operandValue(n, 0, get);
        const Truth lo = opTruth(Node::Op::Ge, compareValues(v, n.vals[0]));
        const Truth hi = opTruth(Node::Op::Le, compareValues(v, n.vals[1]));
        if (lo == Truth::False || hi == Truth::False) return Truth::False;
        if (lo == Truth::Unknown || hi == Truth::Unknown) return Truth::Unknown;
        return Truth::True;
    }
    case Node::Kind::IsNull: {
        const Variant v = operandValue(n, 0, get);
        return fromBool(v.isNull() || v.isEmpty());
    }
    case Node::Kind::IsBlank:
        return fromBool(isBlankValue(operandValue(n, 0, get)));
    case Node::Kind::TupleGe: {
        // Left to right: the first unequal pair decides; a Null before that leaves it unknown.
        for (size_t i = 0; i < n.cols.size(); ++i) {
            const CriteriaCompare c = compareValues(operandValue(n, i, get), n.vals[i]);
            if (c.unknown) return Truth::Unknown;
            if (c.sign != 0) return fromBool(c.sign > 0);
        }
        return Truth::True;
    }
    case Node::Kind::And: {
        const Truth x = eval(*n.a, get);
        if (x == Truth::False) return Truth::False;
        const Truth y = eval(*n.b, get);
        if (y == Truth::False) return Truth::False;
        return (x == Truth::True && y == Truth::True) ? Truth::True : Truth::Unknown;
    }
    case Node::Kind::Or: {
        const Truth x = eval(*n.a, get);
        if (x == Truth::True) return Truth::True;
        const Truth y = eval(*n.b, get);
        if (y == Truth::True) return Truth::True;
        return (x == Truth::False && y == Truth::False) ? Truth::False : Truth::Unknown;
    }
    case Node::Kind::Not: {
        const Truth x = eval(*n.a, get);
        if (x == Truth::Unknown) return x;
        return fromBool(x == Truth::False);
    }
    }
    return Truth::Unknown;
}

// Appends a column operand to the text being built (finds build one per call:
// no temporaries).
void appendOperand(QString &sql, const CriteriaColumn &c)
{
    if (c.castInt) sql += QLatin1String("CAST(");
    appendSqlName(sql, c.name);
    if (c.castInt) sql += QLatin1String(" AS INTEGER)");
}

// "(operand" followed by the rest of a comparison.
void appendTest(QString &sql, const CriteriaColumn &c, QLatin1String rest)
{
    sql += u'(';
    appendOperand(sql, c);
    sql += rest;
}

// Values go to SQLite as the layer stores them: Booleans 1/0, dates ISO text.
void addValue(std::vector<Variant> &values, const Variant &v)
{
    if (v.type() == Variant::Type::Boolean)
        values.push_back(Variant(*v.get<bool>() ? 1 : 0));
    else
        values.push_back(v);
}

void toSql(const Node &n, QString &sql, std::vector<Variant> &values);

// The terms of a chain of one connective (a OR b OR c ...), in order: a list
// of many alternatives is built one term at a time, into a tree as deep as
// the list is long.
void collectChainTerms(const Node &n, Node::Kind kind, std::vector<const Node *> &terms)
{
    std::vector<const Node *> pending{&n};
    while (!pending.empty()) {
        const Node *top = pending.back();
        pending.pop_back();
        if (top->kind != kind) {
            terms.push_back(top);
            continue;
        }
        pending.push_back(top->b.get());
        pending.push_back(top->a.get());
    }
}

// Writes terms [from, to) of a chain halved at each level: the engine limits
// how deeply a statement may nest (its parser and its expression tree), and
// a chain written as it was built reaches that limit at about a hundred
// terms. The same terms and values, in the same order, mean the same.
void balancedChainSql(const std::vector<const Node *> &terms, std::size_t from, std::size_t to, Node::Kind kind,
                      QString &sql, std::vector<Variant> &values)
{
    if (to - from == 1) {
        toSql(*terms[from], sql, values);
        return;
    }
    const std::size_t middle = from + (to - from + 1) / 2;
    sql += u'(';
    balancedChainSql(terms, from, middle, kind, sql, values);
    sql += kind == Node::Kind::And ? QLatin1String(" AND ") : QLatin1String(" OR ");
    balancedChainSql(terms, middle, to, kind, sql, values);
    sql += u')';
}

void toSql(const Node &n, QString &sql, std::vector<Variant> &values)
{
    static const char *const ops[] = {" = ", " <> ", " < ", " <= ", " > ", " >= "};
    switch (n.kind) {
    case Node::Kind::All:
        sql += QLatin1String("1");
        return;
    case Node::Kind::Compare:
        appendTest(sql, n.cols[0], QLatin1String(ops[int(n.op)]));
        sql += QLatin1String("?)");
        addValue(values, n.vals[0]);
        return;
    case Node::Kind::Truth:
        appendTest(sql, n.cols[0], n.truthWanted ? QLatin1String(" <> 0)") : QLatin1String(" = 0)"));
        return;
    case Node::Kind::Between:
        appendTest(sql, n.cols[0], QLatin1String(" BETWEEN ? AND ?)"));
        addValue(values, n.vals[0]);
        addValue(values, n.vals[1]);
        return;
    case Node::Kind::IsNull:
        appendTest(sql, n.cols[0], QLatin1String(" IS NULL)"));
        return;
    case Node::Kind::IsBlank:
        sql += QLatin1String("(TRIM(COALESCE(");
        appendOperand(sql, n.cols[0]);
        sql += QLatin1String(", '')) = '')");
        return;
    case Node::Kind::TupleGe: {
        if (n.cols.size() == 1) {
            appendTest(sql, n.cols[0], QLatin1String(" >= ?)"));
            addValue(values, n.vals[0]);
            return;
        }
        sql += QLatin1String("((");
        for (size_t i = 0; i < n.cols.size(); ++i) {
            if (i) sql += QLatin1String(", ");
            appendOperand(sql, n.cols[i]);
            addValue(values, n.vals[i]);
        }
        sql += QLatin1String(") >= (");
        for (size_t i = 0; i < n.cols.size(); ++i) sql += i ? QLatin1String(", ?") : QLatin1String("?");
        sql += QLatin1String("))");
        return;
    }
    case Node::Kind::And:
    case Node::Kind::Or: {
        std::vector<const Node *> terms;
        collectChainTerms(n, n.kind, terms);
        balancedChainSql(terms, 0, terms.size(), n.kind, sql, values);
        return;
    }
    case Node::Kind::Not:
        sql += QLatin1String("(NOT ");
        toSql(*n.a, sql, values);
        sql += u')';
        return;
    }
}

// A criterion names a few columns: each is compared with those already listed.
void collectColumns(const Node &n, std::vector<QString> &out)
{
    for (const auto &c : n.cols)
        if (std::none_of(out.begin(), out.end(),
                         [&](const QString &seen) { return seen.compare(c.name, Qt::CaseInsensitive) == 0; }))
            out.push_back(c.name);
    if (n.a) collectColumns(*n.a, out);
    if (n.b) collectColumns(*n.b, out);
}

NodePtr bindNode(const NodePtr &n, const std::function<int(const QString &)> &indexOf)
{
    auto copy = std::make_shared<Node>(*n);
    copy->colIndex.clear();
    for (const auto &c : n->cols) {
        const int ix = indexOf(c.name);
        if (ix < 0) throwTavError(3265, QStringLiteral("Criteria"));
        copy->colIndex.push_back(ix);
    }
    if (n->a) copy->a = bindNode(n->a, indexOf);
    if (n->b) copy->b = bindNode(n->b, indexOf);
    return copy;
}

} // namespace

CriteriaCompare compareValues(const Variant &rowValue, const Variant &value)
{
    return compareStored(stored(rowValue), stored(value));
}

CriteriaColumn castInt(const QString &column)
{
    CriteriaColumn c(column);
    c.castInt = true;
    return c;
}

Criteria::Criteria() : m_node(makeNode(Node::Kind::All)) {}

bool Criteria::isTrue() const { return m_node->kind == Node::Kind::All; }

Criteria::Sql Criteria::toSql() const
{
    Sql s;
    s.where.reserve(128);
    s.values.reserve(4);
    appendSql(s.where, s.values);
    return s;
}

void Criteria::appendSql(QString &sql, std::vector<Variant> &values) const { ::toSql(*m_node, sql, values); }

Criteria::Truth Criteria::evaluate(const RowFunction &row) const
{
    return eval(*m_node, [&](const Node &n, size_t i) { return row(n.cols[i].name); });
}

bool Criteria::matches(const RowFunction &row) const { return evaluate(row) == Truth::True; }

Criteria::Bound Criteria::bind(const std::function<int(const QString &)> &indexOf) const
{
    Bound b;
    b.m_node = bindNode(m_node, indexOf);
    return b;
}

bool Criteria::Bound::matches(const RowByIndex &row) const
{
    return eval(*m_node, [&](const Node &n, size_t i) { return row(n.colIndex[i]); }) == Truth::True;
}

std::vector<QString> Criteria::columns() const
{
    std::vector<QString> out;
    collectColumns(*m_node, out);
    return out;
}

Criteria eq(const CriteriaColumn &c, const Variant &v) { return compare(Node::Op::Eq, c, v); }
Criteria ne(const CriteriaColumn &c, const Variant &v) { return compare(Node::Op::Ne, c, v); }
Criteria lt(const CriteriaColumn &c, const Variant &v) { return compare(Node::Op::Lt, c, v); }
Criteria le(const CriteriaColumn &c, const Variant &v) { return compare(Node::Op::Le, c, v); }
Criteria gt(const CriteriaColumn &c, const Variant &v) { return compare(Node::Op::Gt, c, v); }
Criteria ge(const CriteriaColumn &c, const Variant &v) { return compare(Node::Op::Ge, c, v); }

Criteria between(const CriteriaColumn &c, const Variant &low, const Variant &high)
{
    checkIdentifier(c.name);
    auto n = makeNode(Node::Kind::Between);
    n->cols = {c};
    n->vals = {normalised(low), normalised(high)};
    return Criteria(n);
}

Criteria isNull(const CriteriaColumn &c)
{
    checkIdentifier(c.name);
    auto n = makeNode(Node::Kind::IsNull);
    n->cols = {c};
    return Criteria(n);
}

Criteria isBlank(const CriteriaColumn &c)
{
    checkIdentifier(c.name);
    auto n = makeNode(Node::Kind::IsBlank);
    n->cols = {c};
    return Criteria(n);
}

Criteria tupleGe(std::vector<CriteriaColumn> columns, std::vector<Variant> values)
{
    if (columns.empty() || columns.size() != values.size()) throwTavError(5, QStringLiteral("Criteria"));
    for (const auto &c : columns) checkIdentifier(c.name);
    auto n = makeNode(Node::Kind::TupleGe);
    n->cols = std::move(columns);
    for (auto &v : values) n->vals.push_back(normalised(v));
    return Criteria(n);
}

Criteria And(const Criteria &a, const Criteria &b)
{
    if (a.isTrue()) return b;
    if (b.isTrue()) return a;
    auto n = makeNode(Node::Kind::And);
    n->a = a.node();
    n->b = b.node();
    return Criteria(n);
}

Criteria Or(const Criteria &a, const Criteria &b)
{
    auto n = makeNode(Node::Kind::Or);
    n->a = a.node();
    n->b = b.node();
    return Criteria(n);
}

Criteria Not(const Criteria &a)
{
    auto n = makeNode(Node::Kind::Not);
    n->a = a.node();
    return Criteria(n);
}

Criteria operator&&(const Criteria &a, const Criteria &b) { return And(a, b); }
Criteria operator||(const Criteria &a, const Criteria &b) { return Or(a, b); }
Criteria operator!(const Criteria &a) { return Not(a); }

QString noCaseKey(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z') c = QChar(char16_t(c.unicode() - 32));
    return out;
}
