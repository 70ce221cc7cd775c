#pragma once
// A small reader of the SQL written in the program's C++ sources, for the
// standing guards: every company table a statement writes or checks is scoped
// by CompanyCode, no runtime value is pasted into SQL text, and money is added
// and summed in SQL only through money_add / money_sum.
//
// It works on the source text only (no compiler): comments are dropped, the
// string literals are found ("...", raw R"x(...)x", with u8/u/U/L prefixes),
// and a SQL text is a literal that starts with a SQL keyword, continued by
//   - adjacent literals ("SELECT a " "FROM b"),
//   - `+` (or QStringBuilder's `%`) with another literal, a literal wrapper
//     (QStringLiteral, QLatin1String, QString, QLatin1Char(')') ...) or any
//     other operand (a runtime part),
//   - `.arg(...)`, whose literal arguments are put in place of the %n markers
//     and whose other arguments are runtime parts,
//   - `name += ...`, `name.append(...)` and `name.arg(...)` when name was
//     initialised or assigned from a SQL text.
// A runtime part appears in the text as {its source text} and is listed in
// `pasted`. The reader is deliberately simple and deterministic; what it cannot
// judge is left to the explicit allowlists of the guard tests.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace sqlscan {

// The text of a source file ("" when it cannot be read).
QString readText(const QString &path);

// The source text with its comments, the contents of its string and character
// literals (raw strings and prefixed ones too) and its preprocessor lines (with
// their continuations) blanked: only code is left to read, at the same offsets
// and on the same lines. A literal keeps its quotes (`"   "`, a raw one
// `R"   "`); a "//" or "/*" inside a literal is part of the literal.
QString codeOnly(const QString &text);

struct SqlText {
    QString file;       // path relative to the repository root
    int line = 0;       // line of the first literal
    QString sql;        // the text, runtime parts as {source text}
    QStringList pasted; // the source text of each runtime part, in order
};

// Every SQL text of one C++ source.
QList<SqlText> extractSql(const QString &source, const QString &file = QString());

// The .cpp and .h files under the given folders of root, sorted, as paths
// relative to root.
QStringList sourceFiles(const QString &root, const QStringList &folders);

// Every SQL text of those files.
QList<SqlText> extractTree(const QString &root, const QStringList &folders);

// The tables of a database file that have a CompanyCode column (names as
// declared; compare case-insensitively).
QSet<QString> companyTables(const QString &databasePath);

// Company scoping (see test_company_scope.cpp for the rule). Returns one line
// per problem; empty when the statement is in order or not concerned.
// companyTables must hold lower-case names.
QStringList companyScopeProblems(const QString &sql, const QSet<QString> &companyTables);

// The money columns of database files: for each table (lower case), its
// columns declared CURRENCY (lower case).
using MoneyColumns = QHash<QString, QSet<QString>>;
MoneyColumns moneyColumns(const QStringList &databasePaths);

// Money in SQL (see test_money_sql.cpp for the rule): one line per assignment
// of a money column computed with + or - outside money_add, and per SUM or
// TOTAL over a money column. Empty when the statement is in order.
QStringList moneyProblems(const QString &sql, const MoneyColumns &money);

// Binding: one line per runtime part pasted into the text.
QStringList bindingProblems(const SqlText &text);

// "file:line: sql" for messages.
QString describe(const SqlText &text);

// An allowlist entry: a file (relative path) and a fragment of the SQL text as
// extracted (runtime parts as {source}); the reason is for the reader.
struct Exemption {
    const char *file;
    const char *fragment;
    const char *reason;
};

// Whether an entry covers the text (same file, fragment contained, whitespace
// runs compared as one blank).
bool covers(const Exemption &e, const SqlText &text);

} // namespace sqlscan
