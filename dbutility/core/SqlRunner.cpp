#include "core/SqlRunner.h"

#include "core/CsvText.h"
#include "core/RepairCommands.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/table_def.h"
#include "errors/error_texts.h"
#include "value/conversions.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

#include <sqlite3.h>

namespace {

struct CommandText {
    const char *text;
    SqlCommandWord word;
};

constexpr CommandText kCommandWords[] = {
        {"Exec:JobCardItems.RemoteTableID=JobCards.RemoteTableID", SqlCommandWord::CopyJobCardRemoteIds},
        {"Exec:updateCostEstItemsFromQuoteItems", SqlCommandWord::LinkCostEstimateItems},
        {"Exec:updateJobCardItemsFromJobCards", SqlCommandWord::CompleteJobCardItems},
        {"Exec:DELETE DUPLICATE", SqlCommandWord::DeleteDuplicateSerialNumbers},
        {"Exec:Update Debtors", SqlCommandWord::ChangeDebtorCodes},
        {"Exec:CreateQueryDef", SqlCommandWord::CreateQueryDef},
        {"Exec:CreateDebtorsCodes", SqlCommandWord::CreateGroupDebtorCodes},
};

// "Name <name> SQL <text>": the stored query the box describes.
void createStoredQuery(Database &db, const QString &text, SqlRunOutcome &outcome)
{
    const qsizetype nameAt = text.indexOf(QStringLiteral("Name "));
    const qsizetype sqlAt = text.indexOf(QStringLiteral("SQL "));
    if (nameAt < 0 || sqlAt < nameAt + 5) throw TavError(5, errorDescription(5));
    const QString name = trimBlanks(QStringView(text).mid(nameAt + 5, sqlAt - nameAt - 5)).toString();
    const QString sql = trimBlanks(QStringView(text).mid(sqlAt + 4)).toString();
    if (name.isEmpty()) throw TavError(5, errorDescription(5));
    // A name holds no control character (a line break, a tab).
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; }))
        throw TavError(3125, QStringLiteral("'%1' is not a valid name. Make sure that it does not include invalid "
                                            "characters or punctuation and that it is not too long.")
                                     .arg(name));
    createQueryDef(db, name, sql);
    outcome.replaceResults = true;
    outcome.lines = QStringList{QStringLiteral("QueryDef ") + name, QStringLiteral("With SQLText ") + sql,
                                QStringLiteral("Created Successfully")};
}

void runCommand(Database &db, SqlCommandWord word, const QString &text, SqlRunOutcome &outcome)
{
    switch (word) {
    case SqlCommandWord::None:
        return;
    case SqlCommandWord::CopyJobCardRemoteIds:
        copyJobCardRemoteIds(db);
        return;
    case SqlCommandWord::LinkCostEstimateItems:
        linkCostEstimateItemsToJobCards(db);
        return;
    case SqlCommandWord::CompleteJobCardItems:
        completeJobCardItems(db);
        return;
    case SqlCommandWord::DeleteDuplicateSerialNumbers:
        deleteDuplicateSerialNumbers(db);
        return;
    case SqlCommandWord::ChangeDebtorCodes:
        // It reports its own failures (the window's message box), no error line.
        outcome.codeChange = changeDebtorCodes(db);
        return;
    case SqlCommandWord::CreateQueryDef:
        createStoredQuery(db, text, outcome);
        return;
    case SqlCommandWord::CreateGroupDebtorCodes:
        createGroupDebtorCodes(db);
        return;
    }
}

} // namespace

SqlCommandWord findCommandWord(const QString &text)
{
    // A command word stands at the start of a line: inside a statement (a text
    // value or a comment) it is part of that statement and runs nothing.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const CommandText &c : kCommandWords)
        for (const QString &line : lines)
            if (line.trimmed().startsWith(QLatin1String(c.text), Qt::CaseSensitive)) return c.word;
    return SqlCommandWord::None;
}

QString sqlErrorLine(const QString &statement, long number, const QString &description)
{
    return QStringLiteral("%1 *** ERROR *** %2 *** Error Number : %3").arg(statement, description).arg(number);
}

SqlRunOutcome runSqlText(Database &db, const QString &text, bool populateGrid,
                         const std::function<void(const QString &)> &lineDone)
{
    SqlRunOutcome outcome;
    const auto addLine = [&outcome, &lineDone](const QString &line) {
        outcome.lines << line;
        if (lineDone) lineDone(line);
    };
    if (const SqlCommandWord word = findCommandWord(text); word != SqlCommandWord::None) {
        try {
            runCommand(db, word, text, outcome);
        } catch (const TavError &e) {
            outcome.failed = true;
            outcome.replaceResults = false;
            outcome.lines = QStringList{sqlErrorLine(QString(), e.number(), e.description())};
        }
        return outcome;
    }

    QString statement;
    qsizetype statementStart = 0;
    qsizetype lineStart = 0; // where the run's cursor stands: the start of the line being run
    try {
        for (QString line : text.split(QLatin1Char('\n'))) {
            const qsizetype next = lineStart + line.size() + 1;
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
            // The statement is selected, the cursor at its end, before it
            // runs, so a failing statement is left selected.
            outcome.caret = lineStart + line.size();
            statementStart = lineStart;
            lineStart = next;
            if (line.trimmed().isEmpty()) continue;
            statement = line;
            // Each line is a grid query by its own start: a query later in a
            // script fills the grid, and an action line or a comment after a
            // query runs as such.
            if (populateGrid && statement.startsWith(QLatin1String("SELECT"), Qt::CaseSensitive)) {
                // Opened as a query: it must give rows and change nothing (an
                // action statement is refused, one with a RETURNING clause too).
                Statement query(db, statement);
                if (query.columnCount() == 0 || !sqlite3_stmt_readonly(query.handle()))
                    throw TavError(3219, errorDescription(3219), statement);
                // A parameter (?, :name) is given no value here: refused
                // (3061) as an executed statement's is, rather than compared
                // with Null and shown as a query that found no rows.
                query.bindAll({});
                // Its rows are read as the grid will read them: a query that
                // fails only at a row fails here, where it stands.
                while (query.step()) {}
                outcome.gridSql = statement;
            } else if (!statement.startsWith(QLatin1String("//"))) {
                {
                    const Statement probe(db, statement);
                    if (probe.columnCount() > 0)
                        throw TavError(3065, QStringLiteral("Cannot execute a select query."), statement);
                }
                const bool autocommit = sqlite3_get_autocommit(db.handle()) != 0;
                db.execute(statement);
                if (autocommit && sqlite3_get_autocommit(db.handle()) == 0) {
                    // A statement that opened a transaction (BEGIN, SAVEPOINT):
                    // the lines after it would take effect only on a commit
                    // the window never makes, and be lost when the program
                    // ends. Every statement takes effect by itself, so it is
                    // refused, and the transaction it opened (empty) undone.
                    db.execute(QStringLiteral("ROLLBACK"));
                    throw TavError(3129, errorDescription(3129), statement);
                }
                addLine(QStringLiteral("OK : ") + statement);
            }
            addLine(QString::number(db.recordsAffected()));
        }
        outcome.caret = text.size();
    } catch (const TavError &e) {
        outcome.failed = true;
        outcome.selectionStart = statementStart;
        addLine(sqlErrorLine(statement, e.number(), e.description()));
    }
    return outcome;
}

QString readScriptFile(const QString &path)
{
    QFile file(path);
    if (!file.exists()) throw TavError(53, errorDescription(53), path);
    if (!file.open(QIODevice::ReadOnly)) throw TavError(75, errorDescription(75), path);
    // UTF-8, or the Windows code page a script of a Windows program is saved in.
    QString text = csvFileText(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.isEmpty()) return text;
    if (!text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
    return text;
}

void writeScriptFile(const QString &path, const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    out += QStringLiteral("\r\n");
    QSaveFile file(path);
    const QByteArray bytes = out.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw TavError(75, errorDescription(75), path);
}
