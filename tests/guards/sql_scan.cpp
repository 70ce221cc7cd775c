#include "sql_scan.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <optional>

namespace sqlscan {

namespace {

// ---------------------------------------------------------------------------
// C++ tokens

enum class Kind { String, Char, Word, Punct };

struct Token {
    Kind kind;
    QString text; // decoded contents for String and Char; the spelling otherwise
    int line;
    int begin; // offsets in the source
    int end;
};

bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

QString decodeEscapes(const QString &raw)
{
    QString out;
    out.reserve(raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size()) {
            const QChar c = raw[++i];
            if (c == QLatin1Char('n'))
                out += QLatin1Char('\n');
            else if (c == QLatin1Char('t'))
                out += QLatin1Char('\t');
            else
                out += c; // \" \' \\ and anything else: the character itself
        } else {
            out += raw[i];
        }
    }
    return out;
}

// Comments are skipped; string and character literals are read whole.
QList<Token> tokenize(const QString &s)
{
    QList<Token> out;
    int line = 1;
    int i = 0;
    const int n = s.size();
    auto countLines = [&](int from, int to) {
        for (int k = from; k < to; ++k)
            if (s[k] == QLatin1Char('\n')) ++line;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('/')) {
            while (i < n && s[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const int close = s.indexOf(QLatin1String("*/"), i + 2);
            const int stop = close < 0 ? n : close + 2;
            countLines(i, stop);
            i = stop;
            continue;
        }
        // A string literal's prefix: u8"..", L"..", R"x(..)x", u8R"(..)" ...
        int quote = -1;
        bool raw = false;
        if (isIdentStart(c)) {
            int j = i;
            while (j < n && isIdentChar(s[j])) ++j;
            static const QStringList rawPrefixes{QStringLiteral("R"), QStringLiteral("u8R"), QStringLiteral("uR"),
                                                 QStringLiteral("UR"), QStringLiteral("LR")};
            static const QStringList plainPrefixes{QStringLiteral("u8"), QStringLiteral("u"), QStringLiteral("U"),
                                                   QStringLiteral("L")};
            const QString word = s.mid(i, j - i);
            if (j < n && s[j] == QLatin1Char('"') && (rawPrefixes.contains(word) || plainPrefixes.contains(word))) {
                quote = j;
                raw = rawPrefixes.contains(word);
            }
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = i;
        }
        if (raw) {
            const int open = s.indexOf(QLatin1Char('('), quote + 1);
            const QString closing = QLatin1Char(')') + s.mid(quote + 1, open - quote - 1) + QLatin1Char('"');
            const int close = s.indexOf(closing, open + 1);
            const int stop = close < 0 ? n : close + closing.size();
            const int startLine = line;
            countLines(i, stop);
            out.push_back({Kind::String, s.mid(open + 1, (close < 0 ? n : close) - open - 1), startLine, i, stop});
            i = stop;
            continue;
        }
        if (quote >= 0) {
            const QChar q = s[quote];
            int j = quote + 1;
            while (j < n && s[j] != q && s[j] != QLatin1Char('\n')) j += s[j] == QLatin1Char('\\') ? 2 : 1;
            const int stop = qMin(j + 1, n);
            out.push_back({q == QLatin1Char('"') ? Kind::String : Kind::Char,
                           decodeEscapes(s.mid(quote + 1, j - quote - 1)), line, i, stop});
            i = stop;
            continue;
        }
        if (isIdentChar(c)) {
            // Words and numbers (with digit separators: 1'000).
            int j = i;
            const bool number = c.isDigit();
            while (j < n && (isIdentChar(s[j]) ||
                             (number && s[j] == QLatin1Char('\'') && j + 1 < n && s[j + 1].isLetterOrNumber())))
                ++j;
            out.push_back({Kind::Word, s.mid(i, j - i), line, i, j});
            i = j;
            continue;
        }
        static const QStringList twoChar{QStringLiteral("+="), QStringLiteral("++"), QStringLiteral("::"),
                                         QStringLiteral("->"), QStringLiteral("=="), QStringLiteral("!="),
                                         QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("&&"),
                                         QStringLiteral("||"), QStringLiteral("<<"), QStringLiteral(">>")};
        const QString two = s.mid(i, 2);
        if (twoChar.contains(two)) {
            out.push_back({Kind::Punct, two, line, i, i + 2});
            i += 2;
        } else {
            out.push_back({Kind::Punct, QString(c), line, i, i + 1});
            ++i;
        }
    }
    return out;
}

// A literal starts a SQL text when its first word is one of these (upper case,
// as the program writes SQL; sentences in messages are not upper case).
const QRegularExpression &sqlStart()
{
    static const QRegularExpression re(QStringLiteral(
            "^\\s*(SELECT|INSERT|UPDATE|DELETE|REPLACE|WITH|CREATE|DROP|ALTER|ATTACH|DETACH|PRAGMA|VACUUM|"
            "WHERE|AND|OR|ORDER BY|GROUP BY|HAVING|SET|VALUES|FROM|JOIN|INNER JOIN|LEFT JOIN)\\b"));
    return re;
}

// Functions that wrap a literal without changing its text.
bool isWrapper(const QString &w)
{
    static const QSet<QString> names{
            QStringLiteral("QStringLiteral"), QStringLiteral("QLatin1String"), QStringLiteral("QLatin1StringView"),
            QStringLiteral("QString"),        QStringLiteral("QStringView"),   QStringLiteral("QByteArrayLiteral"),
            QStringLiteral("QByteArray"),     QStringLiteral("QLatin1Char"),   QStringLiteral("QChar"),
            QStringLiteral("fromLatin1"),     QStringLiteral("fromUtf8"),      QStringLiteral("fromUtf16"),
            QStringLiteral("fromStdString")};
    return names.contains(w);
}

class Reader {
public:
    Reader(const QString &source, const QString &file) : m_src(source), m_file(file), m_t(tokenize(source)) {}

    QList<SqlText> run()
    {
        for (int i = 0; i < m_t.size(); ++i) {
            if (i < m_consumedTo) continue;
            // `name += ...`, `name.append(...)` and `name.arg(...)` continue a SQL text held in name.
            if (m_t[i].kind == Kind::Word && m_vars.contains(m_t[i].text)) {
                SqlText &text = m_out[m_vars.value(m_t[i].text)];
                if (isPunct(i + 1, "+=")) {
                    m_consumedTo = appendOperands(i + 2, text, true);
                    continue;
                }
                if (isPunct(i + 1, ".") && i + 3 < m_t.size() && m_t[i + 2].text == QLatin1String("append") &&
                    isPunct(i + 3, "(")) {
                    m_consumedTo = appendOperands(i + 4, text, true) + 1;
                    continue;
                }
                if (isPunct(i + 1, ".") && i + 2 < m_t.size() && m_t[i + 2].text == QLatin1String("arg")) {
                    m_consumedTo = applyArgs(i + 1, text.sql, text.pasted);
                    continue;
                }
            }
            // Assigning anything else to a name, or declaring it again, forgets the SQL text it held.
            if (m_t[i].kind == Kind::Word && (isPunct(i + 1, "=") || (i > 0 && m_t[i - 1].kind == Kind::Word &&
                                                                      (isPunct(i + 1, ";") || isPunct(i + 1, "{")))))
                m_vars.remove(m_t[i].text);
            if (m_t[i].kind != Kind::String) continue;
            int start = i;
            const std::optional<Literal> lit = literalAt(i);
            if (!lit || !sqlStart().match(lit->text).hasMatch()) continue;
            // Step back over a wrapper: QStringLiteral( "..." ), QString::fromLatin1( "..." ).
            if (isPunct(i - 1, "(") && i >= 2 && m_t[i - 2].kind == Kind::Word && isWrapper(m_t[i - 2].text)) {
                start = i - 2;
                if (isPunct(start - 1, "::") && start >= 2) start -= 2;
            }
            SqlText text;
            text.file = m_file;
            text.line = m_t[i].line;
            const std::optional<Literal> whole = literalAt(start);
            int next = whole ? whole->next : lit->next;
            text.sql = whole ? whole->text : lit->text;
            next = applyArgs(next, text.sql, text.pasted);
            next = appendOperands(next, text, false);
            m_consumedTo = next;
            if (isPunct(start - 1, "=") && start >= 2 && m_t[start - 2].kind == Kind::Word)
                m_vars.insert(m_t[start - 2].text, m_out.size());
            m_out.push_back(text);
        }
        return m_out;
    }

private:
    struct Literal {
        QString text;
        int next; // the token after it
    };

    bool isPunct(int i, const char *p) const
    {
        return i >= 0 && i < m_t.size() && m_t[i].kind == Kind::Punct && m_t[i].text == QLatin1String(p);
    }

    // A literal expression at i: adjacent string literals (with a user-defined
    // suffix such as _s), a character literal, or a wrapper around one.
    std::optional<Literal> literalAt(int i) const
    {
        if (i >= m_t.size()) return std::nullopt;
        if (m_t[i].kind == Kind::String) {
            QString text;
            int j = i;
            while (j < m_t.size() && m_t[j].kind == Kind::String) {
                text += m_t[j].text;
                ++j;
                if (j < m_t.size() && m_t[j].kind == Kind::Word && m_t[j].text.startsWith(QLatin1Char('_')) &&
                    m_t[j].begin == m_t[j - 1].end)
                    ++j;
            }
            return Literal{text, j};
        }
        if (m_t[i].kind == Kind::Char) return Literal{m_t[i].text, i + 1};
        int w = i;
        if (m_t[i].kind == Kind::Word && isPunct(i + 1, "::") && i + 2 < m_t.size()) w = i + 2;
        if (m_t[w].kind == Kind::Word && isWrapper(m_t[w].text) && isPunct(w + 1, "(")) {
            const std::optional<Literal> inner = literalAt(w + 2);
            if (inner && isPunct(inner->next, ")")) return Literal{inner->text, inner->next + 1};
        }
        return std::nullopt;
    }

    // The end (exclusive) of an operand starting at i: up to the first
    // top-level token that ends an operand.
    int operandEnd(int i) const
    {
        int depth = 0;
        for (int j = i; j < m_t.size(); ++j) {
            const Token &t = m_t[j];
            if (t.kind != Kind::Punct) continue;
            const QString &p = t.text;
            if (p == QLatin1String("(") || p == QLatin1String("[") || p == QLatin1String("{")) {
                ++depth;
            } else if (p == QLatin1String(")") || p == QLatin1String("]") || p == QLatin1String("}")) {
                if (depth == 0) return j;
                --depth;
            } else if (depth == 0 &&
                       (p == QLatin1String("+") || p == QLatin1String("%") || p == QLatin1String(",") ||
                        p == QLatin1String(";") || p == QLatin1String("?") || p == QLatin1String(":") ||
                        p == QLatin1String("+=") || p == QLatin1String("==") || p == QLatin1String("!=") ||
                        p == QLatin1String("&&") || p == QLatin1String("||") || p == QLatin1String("<<"))) {
                return j;
            }
        }
        return m_t.size();
    }

    QString sourceOf(int from, int to) const
    {
        if (from >= to) return QString();
        return m_src.mid(m_t[from].begin, m_t[to - 1].end - m_t[from].begin).simplified();
    }

    // QString::arg: each argument replaces the lowest-numbered %n left in the text.
    static void substitute(QString &text, const QString &value)
    {
        static const QRegularExpression marker(QStringLiteral("%(\\d{1,2})"));
        int lowest = 100;
        for (auto it = marker.globalMatch(text); it.hasNext();) lowest = qMin(lowest, it.next().captured(1).toInt());
        if (lowest == 100) return;
        // Built by concatenation: the pattern itself holds a % marker.
        text.replace(QRegularExpression(QStringLiteral("%0?") + QString::number(lowest) + QStringLiteral("(?!\\d)")),
                     value);
    }

    // A chain of .arg(...) calls at i; returns the token after it.
    int applyArgs(int i, QString &text, QStringList &pasted) const
    {
        while (isPunct(i, ".") && i + 2 < m_t.size() && m_t[i + 1].text == QLatin1String("arg") &&
               isPunct(i + 2, "(")) {
            int j = i + 3;
            QStringList values;
            while (j < m_t.size() && !isPunct(j, ")")) {
                const int end = operandEndForArg(j);
                const std::optional<Literal> lit = literalAt(j);
                if (lit && lit->next == end) {
                    values << lit->text;
                } else {
                    const QString src = sourceOf(j, end);
                    values << QLatin1Char('{') + src + QLatin1Char('}');
                    pasted << src;
                }
                j = isPunct(end, ",") ? end + 1 : end;
            }
            for (const QString &v : values) substitute(text, v);
            i = j + 1;
        }
        return i;
    }

    // Inside an argument list only a top-level comma or the closing parenthesis ends an argument.
    int operandEndForArg(int i) const
    {
        int depth = 0;
        for (int j = i; j < m_t.size(); ++j) {
            const QString &p = m_t[j].text;
            if (m_t[j].kind != Kind::Punct) continue;
            if (p == QLatin1String("(") || p == QLatin1String("[") || p == QLatin1String("{"))
                ++depth;
            else if (p == QLatin1String(")") || p == QLatin1String("]") || p == QLatin1String("}")) {
                if (depth == 0) return j;
                --depth;
            } else if (depth == 0 && p == QLatin1String(",")) {
                return j;
            }
        }
        return m_t.size();
    }

    // `+ operand + operand ...` at i (or, when first is true, `operand + ...`);
    // QStringBuilder's % joins as + does.
    int appendOperands(int i, SqlText &text, bool first)
    {
        while (first || isPunct(i, "+") || isPunct(i, "%")) {
            const int from = first ? i : i + 1;
            first = false;
            const std::optional<Literal> lit = literalAt(from);
            if (lit) {
                QString fragment = lit->text;
                QStringList fragmentPasted;
                const int after = applyArgs(lit->next, fragment, fragmentPasted);
                if (after >= operandEnd(from)) {
                    text.sql += fragment;
                    text.pasted += fragmentPasted;
                    i = after;
                    continue;
                }
            }
            const int end = operandEnd(from);
            const QString src = sourceOf(from, end);
            text.sql += QLatin1Char('{') + src + QLatin1Char('}');
            text.pasted << src;
            i = end;
        }
        return i;
    }

    const QString &m_src;
    QString m_file;
    QList<Token> m_t;
    QList<SqlText> m_out;
    QHash<QString, int> m_vars; // variable name -> the SQL text it holds
    int m_consumedTo = 0;
};

// ---------------------------------------------------------------------------
// SQL tokens

enum class SKind { Word, Name, Str, Param, Runtime, Punct };

struct SqlTok {
    SKind kind;
    QString text; // Name: without brackets or quotes
};

QList<SqlTok> sqlTokens(const QString &s)
{
    QList<SqlTok> out;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('{')) { // a runtime part, braces balanced
            int depth = 0, j = i;
            for (; j < n; ++j) {
                if (s[j] == QLatin1Char('{'))
                    ++depth;
                else if (s[j] == QLatin1Char('}') && --depth == 0)
                    break;
            }
            out.push_back({SKind::Runtime, s.mid(i + 1, j - i - 1)});
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('[') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            QString name;
            const qsizetype after = readSqlName(s, i, &name);
            if (after == i) { // not closed: the rest is the name
                out.push_back({SKind::Name, s.mid(i + 1)});
                i = n;
                continue;
            }
            out.push_back({SKind::Name, name});
            i = int(after);
            continue;
        }
        if (c == QLatin1Char('\'')) {
            int j = i + 1;
            while (j < n && !(s[j] == QLatin1Char('\'') && (j + 1 >= n || s[j + 1] != QLatin1Char('\''))))
                j += s[j] == QLatin1Char('\'') ? 2 : 1;
            out.push_back({SKind::Str, s.mid(i + 1, j - i - 1)});
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('?') || ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) &&
                                      i + 1 < n && isIdentStart(s[i + 1]))) {
            int j = i + 1;
            while (j < n && isIdentChar(s[j])) ++j;
            out.push_back({SKind::Param, s.mid(i, j - i)});
            i = j;
            continue;
        }
        if (isIdentChar(c)) {
            int j = i;
            while (j < n && (isIdentChar(s[j]) || s[j] == QLatin1Char('$'))) ++j;
            out.push_back({SKind::Word, s.mid(i, j - i)});
            i = j;
            continue;
        }
        const QString two = s.mid(i, 2);
        if (two == QLatin1String("<>") || two == QLatin1String("!=") || two == QLatin1String("==") ||
            two == QLatin1String("<=") || two == QLatin1String(">=")) {
            out.push_back({SKind::Punct, two});
            i += 2;
        } else {
            out.push_back({SKind::Punct, QString(c)});
            ++i;
        }
    }
    return out;
}

bool isKw(const SqlTok &t, const char *kw)
{
    return t.kind == SKind::Word && t.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
}

bool isP(const QList<SqlTok> &t, int i, const char *p)
{
    return i >= 0 && i < t.size() && t[i].kind == SKind::Punct && t[i].text == QLatin1String(p);
}

bool isNameTok(const SqlTok &t) { return t.kind == SKind::Word || t.kind == SKind::Name; }

bool isReserved(const SqlTok &t)
{
    static const QSet<QString> words{QStringLiteral("where"),   QStringLiteral("set"),       QStringLiteral("on"),
                                     QStringLiteral("join"),    QStringLiteral("left"),      QStringLiteral("right"),
                                     QStringLiteral("inner"),   QStringLiteral("outer"),     QStringLiteral("cross"),
                                     QStringLiteral("natural"), QStringLiteral("full"),      QStringLiteral("order"),
                                     QStringLiteral("group"),   QStringLiteral("limit"),     QStringLiteral("values"),
                                     QStringLiteral("select"),  QStringLiteral("using"),     QStringLiteral("union"),
                                     QStringLiteral("except"),  QStringLiteral("intersect"), QStringLiteral("default"),
                                     QStringLiteral("having"),  QStringLiteral("as"),        QStringLiteral("indexed"),
                                     QStringLiteral("not"),     QStringLiteral("returning"), QStringLiteral("window")};
    return t.kind == SKind::Word && words.contains(t.text.toLower());
}

struct TableRef {
    QString table; // lower case; empty when named at run time
    QString alias; // lower case
    bool insertTarget = false;
    bool writeTarget = false;
    int pos = 0;               // token index of the name
    bool companySchema = true; // unqualified, or in a company database's schema
};

// The schemas that hold company databases: the main file and the history files.
// Report work tables (rpt) and export targets (dest) are not company tables.
const QSet<QString> &companySchemas()
{
    static const QSet<QString> names{QStringLiteral("main"), QStringLiteral("hist1"), QStringLiteral("hist2")};
    return names;
}

// A [schema.]name at i; returns the name and moves i past it.
std::optional<QString> qualifiedName(const QList<SqlTok> &t, int &i, bool &runtime, QString &schema)
{
    runtime = false;
    schema.clear();
    if (i >= t.size()) return std::nullopt;
    auto part = [&](int k) -> std::optional<QString> {
        if (k >= t.size()) return std::nullopt;
        if (t[k].kind == SKind::Runtime) return QString();
        if (isNameTok(t[k]) && !isReserved(t[k])) return t[k].text;
        if (isP(t, k, "%") && k + 1 < t.size() && t[k + 1].kind == SKind::Word) return QString();
        return std::nullopt;
    };
    auto width = [&](int k) { return isP(t, k, "%") ? 2 : 1; };
    std::optional<QString> name = part(i);
    if (!name) return std::nullopt;
    bool rt = name->isEmpty();
    i += width(i);
    if (isP(t, i, ".")) {
        const std::optional<QString> second = part(i + 1);
        if (second) {
            schema = name->toLower();
            rt = second->isEmpty();
            const int w = width(i + 1);
            name = second;
            i += 1 + w;
        }
    }
    runtime = rt;
    return name->toLower();
}

QList<TableRef> tableRefs(const QList<SqlTok> &t)
{
    QList<TableRef> refs;
    for (int i = 0; i < t.size(); ++i) {
        const bool from = isKw(t[i], "FROM") || isKw(t[i], "JOIN");
        const bool into = isKw(t[i], "INTO");
        const bool update = isKw(t[i], "UPDATE") && (i == 0 || !isKw(t[i - 1], "DO"));
        if (!from && !into && !update) continue;
        int k = i + 1;
        if (update && k + 1 < t.size() && isKw(t[k], "OR")) k += 2; // UPDATE OR REPLACE
        const bool deleteTarget = from && i > 0 && isKw(t[i - 1], "DELETE");
        for (;;) {
            bool runtime = false;
            QString schema;
            const int at = k;
            const std::optional<QString> name = qualifiedName(t, k, runtime, schema);
            if (!name) break;
            TableRef ref;
            ref.table = runtime ? QString() : *name;
            ref.companySchema = schema.isEmpty() || companySchemas().contains(schema);
            ref.pos = at;
            ref.insertTarget = into;
            ref.writeTarget = into || update || deleteTarget;
            if (k < t.size() && isKw(t[k], "AS")) ++k;
            if (k < t.size() && isNameTok(t[k]) && !isReserved(t[k]) && !isP(t, k, "("))
                ref.alias = t[k++].text.toLower();
            refs.push_back(ref);
            if (!from || !isP(t, k, ",")) break;
            ++k; // FROM a, b
        }
    }
    return refs;
}

struct Condition {
    QString qualifier; // lower case; empty when unqualified
    enum { Bound, Literal, Column } other;
    QString otherQualifier;
};

// CompanyCode compared with something (=, ==, IN, IS), outside an UPDATE's SET list.
QList<Condition> companyConditions(const QList<SqlTok> &t)
{
    QList<Condition> out;
    bool inSet = false;
    auto isCompanyCode = [&](int k) {
        return k >= 0 && k < t.size() && isNameTok(t[k]) &&
               t[k].text.compare(QLatin1String("CompanyCode"), Qt::CaseInsensitive) == 0;
    };
    auto qualifierOf = [&](int k) {
        return isP(t, k - 1, ".") && k >= 2 && isNameTok(t[k - 2]) ? t[k - 2].text.toLower() : QString();
    };
    auto kindOf = [&](int k, Condition &c) {
        if (k >= t.size()) return false;
        if (t[k].kind == SKind::Param || t[k].kind == SKind::Runtime) {
            c.other = Condition::Bound;
            return true;
        }
        if (t[k].kind == SKind::Str || (t[k].kind == SKind::Word && t[k].text.at(0).isDigit())) {
            c.other = Condition::Literal;
            return true;
        }
        if (isP(t, k, "(")) { // IN (?, ?) or IN (SELECT ...)
            c.other = Condition::Literal;
            for (int j = k + 1; j < t.size() && !isP(t, j, ")"); ++j)
                if (t[j].kind == SKind::Param || t[j].kind == SKind::Runtime || isKw(t[j], "SELECT"))
                    c.other = Condition::Bound;
            return true;
        }
        if (isNameTok(t[k])) {
            c.other = Condition::Column;
            int j = k;
            if (isP(t, j + 1, ".") && j + 2 < t.size()) { c.otherQualifier = t[j].text.toLower(); }
            return true;
        }
        return false;
    };
    for (int i = 0; i < t.size(); ++i) {
        if (isKw(t[i], "SET")) inSet = true;
        if (isKw(t[i], "WHERE") || isKw(t[i], "FROM")) inSet = false;
        if (inSet || !isCompanyCode(i)) continue;
        Condition c{qualifierOf(i), Condition::Literal, QString()};
        int k = i + 1;
        const bool compared = isP(t, k, "=") || isP(t, k, "==") || isKw(t[qMin(k, int(t.size()) - 1)], "IN") ||
                              isKw(t[qMin(k, int(t.size()) - 1)], "IS");
        if (compared && k < t.size()) {
            ++k;
            if (k < t.size() && isKw(t[k], "NOT")) ++k;
            if (kindOf(k, c)) out.push_back(c);
            continue;
        }
        // other = CompanyCode: the condition seen from its right-hand side
        const int before = c.qualifier.isEmpty() ? i - 1 : i - 3;
        if (isP(t, before, "=") || isP(t, before, "==")) {
            Condition r{c.qualifier, Condition::Literal, QString()};
            int k2 = before - 1;
            if (k2 >= 0 && (t[k2].kind == SKind::Param || t[k2].kind == SKind::Runtime))
                r.other = Condition::Bound;
            else if (k2 >= 0 && isNameTok(t[k2])) {
                r.other = Condition::Column;
                if (isP(t, k2 - 1, ".") && k2 >= 2) r.otherQualifier = t[k2 - 2].text.toLower();
            }
            out.push_back(r);
        }
    }
    return out;
}

} // namespace

QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

QString codeOnly(const QString &text)
{
    QString out = text;
    const qsizetype n = text.size();
    auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k)
            if (out[k] != u'\n') out[k] = u' ';
    };
    // Blanks the quoted literal opening at `at`; the offset after it.
    auto skipLiteral = [&](qsizetype at) {
        const QChar quote = text[at];
        qsizetype e = at + 1;
        while (e < n && text[e] != quote && text[e] != u'\n') e += text[e] == u'\\' ? 2 : 1;
        blank(at + 1, e);
        return e + 1;
    };
    bool lineStart = true;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (lineStart && c == u'#') {
            // A preprocessor line, with its continuation lines.
            qsizetype e = i;
            while (e < n && !(text[e] == u'\n' && text[e - 1] != u'\\')) ++e;
            blank(i, e);
            i = e;
            continue;
        }
        if (c == u'/' && next == u'/') {
            qsizetype e = text.indexOf(u'\n', i);
            if (e < 0) e = n;
            blank(i, e);
            i = e;
            continue;
        }
        if (c == u'/' && next == u'*') {
            qsizetype e = text.indexOf(QStringLiteral("*/"), i + 2);
            e = e < 0 ? n : e + 2;
            blank(i, e);
            i = e;
            continue;
        }
        if (isIdentStart(c)) {
            // A word, or the prefix of a literal (u8"..", L'x', R"x(..)x", u8R"(..)").
            qsizetype j = i;
            while (j < n && isIdentChar(text[j])) ++j;
            const QString word = text.mid(i, j - i);
            static const QStringList rawPrefixes{QStringLiteral("R"), QStringLiteral("u8R"), QStringLiteral("uR"),
                                                 QStringLiteral("UR"), QStringLiteral("LR")};
            if (j < n && text[j] == u'"' && rawPrefixes.contains(word)) {
                const qsizetype open = text.indexOf(u'(', j + 1);
                const QString closing = u')' + text.mid(j + 1, open - j - 1) + u'"';
                const qsizetype close = open < 0 ? -1 : text.indexOf(closing, open + 1);
                const qsizetype e = close < 0 ? n : close + closing.size();
                blank(j + 1, e - 1);
                i = e;
                lineStart = false;
                continue;
            }
            static const QStringList plainPrefixes{QStringLiteral("u8"), QStringLiteral("u"), QStringLiteral("U"),
                                                   QStringLiteral("L")};
            i = j < n && (text[j] == u'"' || text[j] == u'\'') && plainPrefixes.contains(word) ? skipLiteral(j) : j;
            lineStart = false;
            continue;
        }
        if (c == u'"' || (c == u'\'' && !(i > 0 && text[i - 1].isLetterOrNumber()))) {
            // A literal (a digit separator 1'000 is none).
            i = skipLiteral(i);
            lineStart = false;
            continue;
        }
        if (c == u'\n')
            lineStart = true;
        else if (!c.isSpace())
            lineStart = false;
        ++i;
    }
    return out;
}

QList<SqlText> extractSql(const QString &source, const QString &file) { return Reader(source, file).run(); }

QStringList sourceFiles(const QString &root, const QStringList &folders)
{
    QStringList files;
    const QDir base(root);
    for (const QString &folder : folders) {
        QDirIterator it(base.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) files << base.relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

QList<SqlText> extractTree(const QString &root, const QStringList &folders)
{
    QList<SqlText> all;
    const QDir base(root);
    for (const QString &rel : sourceFiles(root, folders)) all += extractSql(readText(base.filePath(rel)), rel);
    return all;
}

QSet<QString> companyTables(const QString &databasePath)
{
    QSet<QString> out;
    auto db = Database::open(databasePath);
    QStringList tables;
    {
        Statement st(*db, QStringLiteral(
                                  "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        while (st.step()) tables << st.readText(0);
    }
    for (const QString &table : tables) {
        const Variant has = db->scalar(
                QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = 'CompanyCode' COLLATE NOCASE"),
                {Variant(table)});
        if (has.toLongLong() > 0) out.insert(table);
    }
    db->close();
    return out;
}

QStringList companyScopeProblems(const QString &sql, const QSet<QString> &companyTables)
{
    const QList<SqlTok> t = sqlTokens(sql);
    if (t.isEmpty()) return {};
    bool write = false;
    for (int i = 0; i < t.size() && !write; ++i)
        write = isKw(t[i], "INSERT") || isKw(t[i], "REPLACE") || isKw(t[i], "DELETE") ||
                (isKw(t[i], "UPDATE") && (i == 0 || !isKw(t[i - 1], "DO")));
    // A read is any statement with a SELECT in it (CREATE TABLE ... AS SELECT feeds reports too).
    bool read = false;
    for (const SqlTok &tok : t) read = read || isKw(tok, "SELECT");
    bool filtered = false;
    for (const SqlTok &tok : t) filtered = filtered || isKw(tok, "WHERE") || isKw(tok, "JOIN");
    if (!write && !(read && filtered)) return {};

    const QList<TableRef> refs = tableRefs(t);
    const QList<Condition> conds = companyConditions(t);
    QStringList problems;

    // A write to a table named at run time: the scanner cannot tell whether it
    // is a company table, so it must carry the condition or be reviewed.
    for (const TableRef &r : refs)
        if (r.writeTarget && r.table.isEmpty() && conds.isEmpty())
            problems << QStringLiteral("writes a table named at run time without a CompanyCode condition");

    QList<TableRef> needing;
    for (const TableRef &r : refs) {
        if (r.table.isEmpty() || !r.companySchema || !companyTables.contains(r.table)) continue;
        if (r.insertTarget) {
            // The column list must name CompanyCode.
            int k = r.pos + 1;
            while (k < t.size() && !isP(t, k, "(") && !isKw(t[k], "SELECT") && !isKw(t[k], "VALUES") &&
                   !isKw(t[k], "DEFAULT"))
                ++k;
            bool named = false;
            if (isP(t, k, "("))
                for (int j = k + 1; j < t.size() && !isP(t, j, ")"); ++j)
                    named = named || (isNameTok(t[j]) &&
                                      t[j].text.compare(QLatin1String("CompanyCode"), Qt::CaseInsensitive) == 0);
            if (!named) problems << QStringLiteral("%1: INSERT does not write CompanyCode").arg(r.table);
            continue;
        }
        needing << r;
    }
    if (needing.isEmpty()) return problems;

    // A condition qualified by a table's alias (or name) covers it; each
    // unqualified condition covers one of the rest.
    int unqualified = 0;
    for (const Condition &c : conds) unqualified += c.qualifier.isEmpty() ? 1 : 0;
    for (const TableRef &r : needing) {
        bool covered = false;
        for (const Condition &c : conds)
            if (!c.qualifier.isEmpty() && (c.qualifier == r.alias || c.qualifier == r.table)) covered = true;
        for (const Condition &c : conds) // a.CompanyCode = b.CompanyCode covers b too
            if (c.other == Condition::Column && !c.otherQualifier.isEmpty() &&
                (c.otherQualifier == r.alias || c.otherQualifier == r.table))
                covered = true;
        if (!covered && unqualified > 0) {
            --unqualified;
            covered = true;
        }
        if (!covered) problems << QStringLiteral("%1: no CompanyCode condition").arg(r.table);
    }
    bool bound = false, literal = false;
    for (const Condition &c : conds) {
        bound = bound || c.other == Condition::Bound;
        literal = literal || c.other == Condition::Literal;
    }
    if (!conds.isEmpty() && !bound)
        problems << (literal ? QStringLiteral(
                                       "CompanyCode is compared with a literal, not the bound current company code")
                             : QStringLiteral("CompanyCode is never compared with a bound value"));
    return problems;
}

MoneyColumns moneyColumns(const QStringList &databasePaths)
{
    MoneyColumns out;
    for (const QString &path : databasePaths) {
        auto db = Database::open(path);
        {
            Statement st(*db, QStringLiteral("SELECT m.name, c.name, upper(c.type) = 'CURRENCY' FROM sqlite_master "
                                             "AS m, pragma_table_info(m.name) AS c WHERE m.type = 'table'"));
            while (st.step()) {
                QSet<QString> &columns = out[st.readText(0).toLower()]; // every table, with or without money
                if (st.readInt64(2) != 0) columns.insert(st.readText(1).toLower());
            }
        }
        db->close();
    }
    return out;
}

QStringList moneyProblems(const QString &sql, const MoneyColumns &money)
{
    const QList<SqlTok> t = sqlTokens(sql);
    // The money columns the statement can mean: those of the tables it names;
    // every money column of the schema when a table is named at run time or
    // is not in the schema (a report work table).
    QSet<QString> columns;
    const QList<TableRef> refs = tableRefs(t);
    bool everyTable = refs.isEmpty(); // a piece of a statement
    for (const TableRef &r : refs) {
        if (r.table.isEmpty() || !money.contains(r.table))
            everyTable = true;
        else
            columns.unite(money.value(r.table));
    }
    if (everyTable)
        for (auto it = money.constBegin(); it != money.constEnd(); ++it) columns.unite(it.value());
    auto isMoney = [&](int k) { return k < t.size() && isNameTok(t[k]) && columns.contains(t[k].text.toLower()); };
    auto closing = [&](int open) { // the index of the parenthesis that closes the one at open
        int depth = 0;
        for (int j = open; j < t.size(); ++j) {
            if (isP(t, j, "("))
                ++depth;
            else if (isP(t, j, ")") && --depth == 0)
                return j;
        }
        return int(t.size());
    };
    auto isFunction = [&](int k, const char *name) { return isKw(t[k], name) && isP(t, k + 1, "("); };

    QStringList problems;
    for (int i = 0; i < t.size(); ++i) {
        // SUM / TOTAL over an expression that names a money column.
        if (isFunction(i, "SUM") || isFunction(i, "TOTAL")) {
            const int end = closing(i + 1);
            for (int j = i + 2; j < end; ++j)
                if (isMoney(j)) {
                    problems << QStringLiteral("%1(%2) sums money in REAL arithmetic: use money_sum")
                                        .arg(t[i].text.toUpper(), t[j].text);
                    break;
                }
            continue;
        }
        if (!isKw(t[i], "SET")) continue;
        // The SET list: name = expression, ... up to the clause after it.
        int k = i + 1;
        while (k < t.size()) {
            const int target = k;
            if (!isNameTok(t[k]) || !isP(t, k + 1, "=")) break;
            int depth = 0;
            int j = k + 2;
            bool arithmetic = false;
            for (; j < t.size(); ++j) {
                if (isP(t, j, "(")) {
                    if (j > 0 && isKw(t[j - 1], "money_add")) { // its arguments are added exactly
                        j = closing(j);
                        continue;
                    }
                    ++depth;
                } else if (isP(t, j, ")")) {
                    if (depth-- == 0) break;
                } else if (depth == 0 &&
                           (isP(t, j, ",") || isKw(t[j], "WHERE") || isKw(t[j], "FROM") || isKw(t[j], "RETURNING"))) {
                    break;
                } else if (isP(t, j, "+") || isP(t, j, "-")) {
                    // A binary + or -: after an operand (a name, a value, a closing parenthesis).
                    static const QSet<QString> beforeOperand{
                            QStringLiteral("case"), QStringLiteral("when"),   QStringLiteral("then"),
                            QStringLiteral("else"), QStringLiteral("and"),    QStringLiteral("or"),
                            QStringLiteral("not"),  QStringLiteral("is"),     QStringLiteral("in"),
                            QStringLiteral("like"), QStringLiteral("between")};
                    const SqlTok &prev = t[j - 1];
                    const bool operand = prev.kind == SKind::Name || prev.kind == SKind::Param ||
                                         prev.kind == SKind::Runtime || prev.kind == SKind::Str ||
                                         (prev.kind == SKind::Word && !isReserved(prev) &&
                                          !beforeOperand.contains(prev.text.toLower())) ||
                                         isP(t, j - 1, ")");
                    arithmetic = arithmetic || operand;
                }
            }
            if (arithmetic && isMoney(target))
                problems << QStringLiteral("SET %1 = ... adds money in REAL arithmetic: use money_add")
                                    .arg(t[target].text);
            if (!isP(t, j, ",")) break;
            k = j + 1;
        }
    }
    return problems;
}

QStringList bindingProblems(const SqlText &text)
{
    QStringList out;
    for (const QString &p : text.pasted) out << QStringLiteral("runtime text pasted into SQL: %1").arg(p);
    return out;
}

QString describe(const SqlText &text)
{
    return QStringLiteral("%1:%2: %3").arg(text.file).arg(text.line).arg(text.sql.simplified());
}

bool covers(const Exemption &e, const SqlText &text)
{
    return text.file == QLatin1String(e.file) &&
           text.sql.simplified().contains(QString::fromUtf8(e.fragment).simplified());
}

} // namespace sqlscan
