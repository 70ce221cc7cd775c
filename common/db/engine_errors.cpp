#include "db/engine_errors.h"

#include "errors/error_texts.h"

#include <sqlite3.h>

#include <QRegularExpression>

namespace {

bool contains(const QString &message, const char *text)
{
    return message.contains(QLatin1String(text), Qt::CaseInsensitive);
}

// The name of the constraint in "CHECK constraint failed: <name>" (SQLite 3.40
// reports the constraint's name, or its expression when it has none).
QString checkName(const QString &message)
{
    const int colon = message.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : message.mid(colon + 1).trimmed();
}

long constraintNumber(int extended, const QString &message)
{
    switch (extended) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        return 3022;
    case SQLITE_CONSTRAINT_NOTNULL:
        return 3315;
    case SQLITE_CONSTRAINT_CHECK: {
        const QString name = checkName(message);
        if (name.startsWith(QLatin1String("len_"), Qt::CaseInsensitive)) return 3163;
        if (name.startsWith(QLatin1String("nz_"), Qt::CaseInsensitive)) return 3315;
        return 3317; // a validation rule was broken
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return 3201; // a related record is required / still exists
    default:
        break;
    }
    if (contains(message, "UNIQUE constraint") || contains(message, "PRIMARY KEY")) return 3022;
    return 3317;
}

// True when the last clause keyword before the error is FROM (or a join of it).
bool errorInFromClause(const QString &sqlBeforeError)
{
    static const QRegularExpression keyword(
            QStringLiteral("\\b(SELECT|FROM|JOIN|ON|WHERE|GROUP|ORDER|HAVING|SET|VALUES|INTO|UNION|LIMIT)\\b"),
            QRegularExpression::CaseInsensitiveOption);
    QString last;
    auto it = keyword.globalMatch(sqlBeforeError);
    while (it.hasNext()) last = it.next().captured(1).toUpper();
    return last == QLatin1String("FROM") || last == QLatin1String("JOIN") || last == QLatin1String("ON");
}

} // namespace

long engineErrorNumber(int sqliteResult, const QString &message, EngineContext context, const QString &sqlBeforeError)
{
    const int primary = sqliteResult & 0xff;
    switch (primary) {
    case SQLITE_CONSTRAINT:
        return constraintNumber(sqliteResult, message);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        if (context == EngineContext::Opening) return 3356;
        return context == EngineContext::SavingRecord ? 3186 : 3260;
    case SQLITE_CANTOPEN:
        return context == EngineContext::Opening ? 3024 : 3051;
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_READONLY:
        return 3051;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_IOERR:
        return 3043;
    case SQLITE_FULL:
        return 3026; // not enough space on disk
    case SQLITE_TOOBIG:
        return 3163;
    case SQLITE_ERROR:
    default:
        break;
    }
    // A run-time error raised inside one of the layer's SQL functions (sql_functions.h).
    static const QRegularExpression functionError(QStringLiteral("^error (\\d+): "));
    if (const QRegularExpressionMatch m = functionError.match(message); m.hasMatch()) return m.captured(1).toLong();
    if (contains(message, "no such table") || contains(message, "no such view")) return 3078;
    if (contains(message, "no such column")) return 3061;
    if (contains(message, "syntax error")) {
        if (contains(message, "near \"FROM\"") || contains(message, "near \"JOIN\"") ||
            contains(message, "near \"ON\"") || errorInFromClause(sqlBeforeError))
            return 3131;
        return 3075;
    }
    if (contains(message, "no such function") || contains(message, "incomplete input") ||
        contains(message, "unrecognized token") || contains(message, "wrong number of arguments"))
        return 3075;
    if (contains(message, "has no column named")) return 3265;
    // A table created under the name of a table the file has; any other name
    // already in use (a view, an index, a trigger) is an object that exists.
    if (contains(message, "already exists") || contains(message, "there is already"))
        return message.startsWith(QLatin1String("table ")) ? 3010 : 3012;
    return 3075;
}

TavError engineError(int sqliteResult, const QString &message, EngineContext context, const QString &source,
                     const QString &sqlBeforeError)
{
    const long number = engineErrorNumber(sqliteResult, message, context, sqlBeforeError);
    QString src = source;
    if (!message.isEmpty()) src = src.isEmpty() ? message : src + QStringLiteral(" [") + message + QStringLiteral("]");
    return TavError(number, errorDescription(number), src);
}

void throwEngineError(sqlite3 *handle, int sqliteResult, EngineContext context, const QString &source)
{
    int rc = sqliteResult;
    QString message;
    QString before;
    if (handle) {
        const int offset = sqlite3_error_offset(handle);
        if (offset >= 0) before = QString::fromUtf8(source.toUtf8().left(offset));
        const int extended = sqlite3_extended_errcode(handle);
        if ((extended & 0xff) == (sqliteResult & 0xff)) rc = extended;
        message = QString::fromUtf8(sqlite3_errmsg(handle));
    } else {
        message = QString::fromUtf8(sqlite3_errstr(sqliteResult));
    }
    throw engineError(rc, message, context, source, before);
}

void throwTavError(long number, const QString &source) { throw TavError(number, errorDescription(number), source); }
