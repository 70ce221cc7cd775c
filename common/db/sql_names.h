#pragma once
// Table and column names in SQL text: the one way the tree quotes and reads them.
//
// Quoting: a name is written in brackets ([Company Setup], [My.Table]) unless it
// holds a closing bracket, which brackets cannot carry; then it is written in
// double quotes with every double quote doubled ("a]""b"). Any name quoted so
// reads back as itself, so a name from a schema or a caller can never end the
// quoted part early. (Double-quoted text is always a name on the layer's
// connections: string literals in double quotes are refused.)
//
// Reading: a name is bare (letters, digits, '_', '$'), bracketed, double-quoted
// (with "" for a quote) or back-quoted (with `` for a back quote). A table is
// "name" or "schema.name"; a dot inside quotes belongs to the name, so
// "[rpt].[My.Table]" is table "My.Table" of schema "rpt". A table written
// without any quotes may hold blanks ("Company Setup").
//
// Also here: the top-level shape of a SELECT text (where its clauses start) and
// the terms of its ORDER BY, which the recordset reads to page through a source.

#include <QString>
#include <QStringList>
#include <vector>

// [name], or "name" with quotes doubled when the name holds a ']'.
QString sqlName(const QString &name);
// Appends sqlName(name) to a text being built.
void appendSqlName(QString &out, const QString &name);
// schema.name, each part quoted; an empty schema gives the quoted name alone.
QString sqlName(const QString &schema, const QString &name);

// A table named in text: its schema (empty when not given) and its name, unquoted.
struct SqlTableName {
    QString schema;
    QString name;
};
// Reads "name", "[name]", "schema.name", "[schema].[name]" ... (see above).
// Blanks around the parts are ignored. The name is empty when the text holds no
// well-formed table name (an unclosed quote, text after the name).
SqlTableName parseTableName(const QString &text);
// The text's table name quoted: parseTableName, then sqlName. Empty when the
// text holds no table name.
QString quoteTableName(const QString &text);

// Reads one name at position at of text: bare or quoted. Returns the position
// after it, or at itself when no name starts there (or a quote is not closed);
// the unquoted name goes to *name.
qsizetype readSqlName(const QString &text, qsizetype at, QString *name);

// ---- the shape of a SELECT text

// Where the top-level clauses of a SELECT text start. Quoted strings and names,
// comments and parenthesised sub-queries are skipped over.
struct SqlShape {
    bool select = false;
    bool with = false;
    bool distinct = false;
    bool grouped = false;  // GROUP BY, HAVING or WINDOW
    bool compound = false; // UNION, INTERSECT or EXCEPT
    bool limit = false;
    qsizetype from = -1;      // the top-level FROM
    qsizetype where = -1;     // the top-level WHERE
    qsizetype orderBy = -1;   // the ORDER keyword of the top-level ORDER BY
    qsizetype orderBody = -1; // first character after ORDER BY
    qsizetype orderEnd = -1;  // where the ORDER BY text ends (LIMIT or the end)
    qsizetype limitAt = -1;   // the top-level LIMIT
};
SqlShape sqlShape(const QString &sql);

// The ORDER BY text of a SELECT (without the keywords or a closing ';'); empty when none.
QString orderByText(const QString &sql, const SqlShape &shape);

// The text from FROM up to the WHERE, ORDER BY, LIMIT or the end, without a closing ';'.
QString fromText(const QString &sql, const SqlShape &shape);
// The condition of the top-level WHERE (without the keyword), up to the ORDER BY,
// LIMIT or the end; empty when none.
QString whereText(const QString &sql, const SqlShape &shape);

// One term of an ORDER BY that names a column: [qualifier.]column [COLLATE c] [ASC|DESC].
struct SqlOrderTerm {
    QString qualifier; // unquoted; empty when not given
    QString column;    // unquoted
    QString collation; // as written after COLLATE; empty when not given
    bool descending = false;
};
// The terms of an ORDER BY text; false when a term is anything but a plain
// column (an expression, a number, NULLS FIRST ...).
bool parseOrderTerms(const QString &orderBy, std::vector<SqlOrderTerm> &terms);

// The table of a FROM clause over one table: "FROM t", "FROM [s].[t] AS x", "FROM t x".
struct SqlFromTable {
    SqlTableName table;
    QString alias; // unquoted; empty when none
};
// False when the FROM text (from fromText) names anything but one table
// (a join, a sub-query, a table-valued function, INDEXED BY).
bool parseFromTable(const QString &fromClause, SqlFromTable &out);
