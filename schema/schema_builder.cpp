#include "schema/schema_builder.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "errors/error_texts.h"
#include "base/product.h"
#include "base/tav_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

[[noreturn]] void schemaError(const QString &what)
{
    // Error 5 "Invalid procedure call or argument": the template source is wrong.
    throw TavError(5, errorDescription(5) + QStringLiteral(": ") + what, QStringLiteral("schema"));
}

QString readResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) schemaError(QStringLiteral("cannot read %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

// Scanner state shared by the splitters: skips quoted texts, [names] and comments.
// Returns the index just past the quoted/comment span starting at i, or i when none starts there.
int skipSpan(const QString &s, int i)
{
    const QChar c = s.at(i);
    auto closeOn = [&](QChar close) {
        int j = i + 1;
        while (j < s.size()) {
            if (s.at(j) == close) {
                // '' and "" inside a quoted text are escapes
                if ((close == u'\'' || close == u'"') && j + 1 < s.size() && s.at(j + 1) == close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return int(s.size());
    };
    if (c == u'\'' || c == u'"') return closeOn(c);
    if (c == u'[') return closeOn(u']');
    if (c == u'-' && i + 1 < s.size() && s.at(i + 1) == u'-') {
        int j = s.indexOf(u'\n', i);
        return j < 0 ? int(s.size()) : j;
    }
    if (c == u'/' && i + 1 < s.size() && s.at(i + 1) == u'*') {
        int j = s.indexOf(QStringLiteral("*/"), i + 2);
        return j < 0 ? int(s.size()) : j + 2;
    }
    return i;
}

bool isCommentStart(const QString &s, int i)
{
    return (s.at(i) == u'-' && i + 1 < s.size() && s.at(i + 1) == u'-') ||
           (s.at(i) == u'/' && i + 1 < s.size() && s.at(i + 1) == u'*');
}

// The statement text with its comments replaced by a blank.
QString stripComments(const QString &s)
{
    QString out;
    out.reserve(s.size());
    int i = 0;
    while (i < s.size()) {
        int j = skipSpan(s, i);
        if (j == i) {
            out += s.at(i++);
            continue;
        }
        if (isCommentStart(s, i))
            out += u' ';
        else
            out += s.mid(i, j - i);
        i = j;
    }
    return out;
}

// Splits a script into statements at ';' outside quotes, names, comments and
// parentheses; a CREATE TRIGGER runs to its END.
QStringList splitStatements(const QString &script)
{
    static const QRegularExpression triggerStart(QStringLiteral("^\\s*CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression endsWithEnd(QStringLiteral("\\bEND\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    int start = 0, depth = 0, i = 0;
    while (i < script.size()) {
        int j = skipSpan(script, i);
        if (j != i) {
            i = j;
            continue;
        }
        const QChar c = script.at(i);
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == u';' && depth == 0) {
            const QString stmt = script.mid(start, i - start);
            const QString bare = stripComments(stmt).trimmed();
            if (!triggerStart.match(bare).hasMatch() || endsWithEnd.match(bare).hasMatch()) {
                if (!bare.isEmpty()) out << bare;
                start = i + 1;
            }
        }
        ++i;
    }
    const QString rest = stripComments(script.mid(start)).trimmed();
    if (!rest.isEmpty()) out << rest;
    return out;
}

// Splits a column-definition list at top-level commas.
QStringList splitDefinitions(const QString &body)
{
    QStringList out;
    int start = 0, depth = 0, i = 0;
    while (i < body.size()) {
        int j = skipSpan(body, i);
        if (j != i) {
            i = j;
            continue;
        }
        const QChar c = body.at(i);
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == u',' && depth == 0) {
            out << body.mid(start, i - start).trimmed();
            start = i + 1;
        }
        ++i;
    }
    out << body.mid(start).trimmed();
    return out;
}

QString bareName(const QString &quoted)
{
    if (quoted.startsWith(u'[') || quoted.startsWith(u'"') || quoted.startsWith(u'`'))
        return quoted.mid(1, quoted.size() - 2);
    return quoted;
}

// A constraint name: plain when the column name is a plain identifier, else bracketed.
QString constraintName(const QString &prefix, const QString &column)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString name = prefix + column;
    return plain.match(column).hasMatch() ? name : QStringLiteral("[%1]").arg(name);
}

QString rewriteColumn(const QString &table, const QString &def)
{
    static const QRegularExpression nameRe(
            QStringLiteral("^(\\[[^\\]]+\\]|\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)\\s*(.*)$"),
            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression typeRe(
            QStringLiteral("^(TEXT\\s*\\(\\s*(\\d+)\\s*\\)|LONGTEXT|BOOLEAN|BYTE|SMALLINT|LONG|COUNTER|CURRENCY|SINGLE|"
                           "DOUBLE|DATETIME)(?![A-Za-z0-9_(])\\s*(.*)$"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression nonEmptyRe(QStringLiteral("^NONEMPTY\\b\\s*(.*)$"),
                                               QRegularExpression::CaseInsensitiveOption |
                                                       QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression forbiddenRe(QStringLiteral("\\b(COLLATE|CHECK|NONEMPTY)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression primaryKeyRe(QStringLiteral("^PRIMARY\\s+KEY$"),
                                                 QRegularExpression::CaseInsensitiveOption);

    const auto nm = nameRe.match(def);
    if (!nm.hasMatch()) schemaError(QStringLiteral("%1: cannot read column \"%2\"").arg(table, def));
    const QString quotedName = nm.captured(1);
    const QString column = bareName(quotedName);
    const auto tm = typeRe.match(nm.captured(2));
    if (!tm.hasMatch())
        schemaError(QStringLiteral("%1.%2: type outside the vocabulary: \"%3\"").arg(table, column, nm.captured(2)));
    QString type = tm.captured(1).toUpper().remove(QRegularExpression(QStringLiteral("\\s")));
    QString rest = tm.captured(3).trimmed();
    bool nonEmpty = false;
    if (const auto ne = nonEmptyRe.match(rest); ne.hasMatch()) {
        nonEmpty = true;
        rest = ne.captured(1).trimmed();
    }
    // Checks on the constraint text only (a DEFAULT text may hold any word).
    QString restNoStrings;
    for (int i = 0; i < rest.size();) {
        int j = skipSpan(rest, i);
        if (j == i)
            restNoStrings += rest.at(i++);
        else {
            restNoStrings += u' ';
            i = j;
        }
    }
    if (forbiddenRe.match(restNoStrings).hasMatch())
        schemaError(QStringLiteral("%1.%2: COLLATE, CHECK and NONEMPTY are added by the generator").arg(table, column));

    const QString col = QStringLiteral("[%1]").arg(column);
    const bool isText = type.startsWith(QStringLiteral("TEXT")) || type == QStringLiteral("LONGTEXT");
    if (nonEmpty && !isText)
        schemaError(QStringLiteral("%1.%2: NONEMPTY on a column that is not text").arg(table, column));

    if (type == QStringLiteral("COUNTER")) {
        if (!primaryKeyRe.match(rest).hasMatch())
            schemaError(QStringLiteral("%1.%2: a COUNTER is written \"COUNTER PRIMARY KEY\"").arg(table, column));
        return QStringLiteral("%1 INTEGER PRIMARY KEY AUTOINCREMENT").arg(col);
    }

    QString out = QStringLiteral("%1 %2").arg(col, type);
    if (!rest.isEmpty()) out += u' ' + rest;
    if (isText) out += QStringLiteral(" COLLATE NOCASE");
    if (!tm.captured(2).isEmpty())
        out += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)")
                       .arg(constraintName(QStringLiteral("len_"), column), col, tm.captured(2));
    if (nonEmpty)
        out += QStringLiteral(" CONSTRAINT %1 CHECK (%2 <> '')")
                       .arg(constraintName(QStringLiteral("nz_"), column), col);
    return out;
}

QString rewriteCreateTable(const QString &stmt)
{
    static const QRegularExpression createRe(QStringLiteral("^CREATE\\s+TABLE\\s+(IF\\s+NOT\\s+EXISTS\\s+)?(\\[[^\\]]+"
                                                            "\\]|\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_.]*)\\s*(\\(|AS\\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tableConstraintRe(QStringLiteral("^(CONSTRAINT|PRIMARY|UNIQUE|CHECK|FOREIGN)\\b"),
                                                      QRegularExpression::CaseInsensitiveOption);
    const auto m = createRe.match(stmt);
    if (!m.hasMatch()) schemaError(QStringLiteral("cannot read \"%1\"").arg(stmt.left(60)));
    if (m.captured(3).compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0)
        return stmt; // CREATE TABLE ... AS SELECT: its columns come from the query
    const QString ifNotExists = m.captured(1).isEmpty() ? QString() : QStringLiteral("IF NOT EXISTS ");
    const QString table = bareName(m.captured(2));
    const int open = m.capturedEnd(0) - 1;
    int depth = 0, close = -1;
    for (int i = open; i < stmt.size();) {
        int j = skipSpan(stmt, i);
        if (j != i) {
            i = j;
            continue;
        }
        if (stmt.at(i) == u'(')
            ++depth;
        else if (stmt.at(i) == u')' && --depth == 0) {
            close = i;
            break;
        }
        ++i;
    }
    if (close < 0) schemaError(QStringLiteral("%1: unbalanced parentheses").arg(table));
    QStringList defs;
    for (const QString &def : splitDefinitions(stmt.mid(open + 1, close - open - 1))) {
        if (def.isEmpty()) schemaError(QStringLiteral("%1: empty column definition").arg(table));
        defs << (tableConstraintRe.match(def).hasMatch() ? def : rewriteColumn(table, def));
    }
    return QStringLiteral("CREATE TABLE %1[%2] (\n  %3\n)%4")
            .arg(ifNotExists, table, defs.join(QStringLiteral(",\n  ")), stmt.mid(close + 1));
}

QStringList folderFiles(const QString &folder)
{
    QStringList files;
    const QString root = QStringLiteral(":/schema/") + folder;
    for (const QString &name : QDir(root).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        files << root + u'/' + name;
    return files;
}

void removeDatabaseFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

} // namespace

QStringList templateSourceFiles(TemplateKind kind)
{
    switch (kind) {
    case TemplateKind::Company:
        return folderFiles(QStringLiteral("company"));
    case TemplateKind::Reports:
        return folderFiles(QStringLiteral("reports"));
    case TemplateKind::History:
        // A history database is a whole company database of an earlier year, plus
        // anything history/ adds.
        return folderFiles(QStringLiteral("company")) + folderFiles(QStringLiteral("history"));
    }
    return {};
}

QString generateSql(const QString &source)
{
    static const QRegularExpression createTableRe(QStringLiteral("^CREATE\\s+TABLE\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
    QString out;
    for (const QString &stmt : splitStatements(source)) {
        out += createTableRe.match(stmt).hasMatch() ? rewriteCreateTable(stmt) : stmt;
        out += QStringLiteral(";\n");
    }
    return out;
}

QString generateTemplateSql(TemplateKind kind)
{
    QString out;
    for (const QString &file : templateSourceFiles(kind)) {
        out += QStringLiteral("-- %1\n").arg(QFileInfo(file).fileName());
        out += generateSql(readResource(file));
    }
    return out;
}

void createTemplateDatabase(TemplateKind kind, const QString &path)
{
    if (path.trimmed().isEmpty()) throw TavError(3044, errorDescription(3044), path);
    // A left-over journal of an earlier file at this path would be replayed into
    // the new database, so it counts as an existing file too.
    for (const char *suffix : {"", "-wal", "-journal"})
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            throw TavError(58, errorDescription(58), path + QLatin1String(suffix));

    // Generate first: a faulty template creates no file at all.
    const QString sql = generateTemplateSql(kind);
    OpenOptions options;
    options.create = true;
    std::shared_ptr<Database> db;
    try {
        db = Database::open(path, options);
    } catch (...) {
        removeDatabaseFiles(path);
        throw;
    }
    try {
        db->beginTrans();
        db->executeScript(sql);
        db->executeScript(QStringLiteral("PRAGMA user_version = %1;").arg(kSchemaVersion));
        db->commitTrans();
        db->close();
    } catch (...) {
        db->rollbackAll();
        db->close();
        db.reset();
        removeDatabaseFiles(path);
        throw;
    }
}

void createCompanyDatabase(const QString &path) { createTemplateDatabase(TemplateKind::Company, path); }
void createReportsDatabase(const QString &path) { createTemplateDatabase(TemplateKind::Reports, path); }
void createHistoryDatabase(const QString &path) { createTemplateDatabase(TemplateKind::History, path); }

int templateVersion(Database &db, const QString &schema)
{
    return int(db.scalar(QStringLiteral("PRAGMA %1.user_version").arg(sqlName(schema))).toLongLong());
}

void requireCurrentTemplate(Database &db, const QString &schema) { requireTemplateVersion(templateVersion(db, schema)); }

void requireTemplateVersion(int version)
{
    if (version == 0 || version == kSchemaVersion) return;
    const QString made = version < kSchemaVersion ? QStringLiteral("an older") : QStringLiteral("a newer");
    // 3265: the error handler's "Database Incompatibility" box; the description goes to the error log.
    throw TavError(3265,
                   QStringLiteral("The database was made by %1 version of %2 (database version %3; this version "
                                  "of %2 needs version %4).")
                           .arg(made, product::Title.toString())
                           .arg(version)
                           .arg(kSchemaVersion),
                   QStringLiteral("OpenDatabase"));
}
