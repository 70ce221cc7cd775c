#pragma once
// What the SQL window's Execute does with the text of its box: a command word
// ("Exec:...") runs its fixed procedure alone; otherwise the text runs line by
// line, one SQLite statement a line, and gives the lines the window appends to
// its result box.
//
// Statements: blank lines are skipped; a line starting "//" is a comment. A
// line starting "SELECT" is a grid query when the window's "SELECT Query
// populates grid" is ticked: it is opened as a query (the window shows the
// last one; a parameter, which no value is given for, is refused as in an
// executed line). Every other line is executed, and gives
// "OK : <statement>". After each line, comments and queries included,
// the database's count of records affected by its latest action statement
// follows. The first failure ends the run with the error line:
// "<statement> *** ERROR *** <description> *** Error Number : <n>"
// (no statement for a failing command word). A run opens no transaction:
// statements done before a failure stay done, and a statement that would
// open one (BEGIN, SAVEPOINT) is refused (3129).

#include "core/DebtorCodeChange.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;

enum class SqlCommandWord {
    None,
    CopyJobCardRemoteIds,
    LinkCostEstimateItems,
    CompleteJobCardItems,
    DeleteDuplicateSerialNumbers,
    ChangeDebtorCodes,
    CreateQueryDef,
    CreateGroupDebtorCodes,
};

// The first command word the text holds, searched in their fixed order with
// letter case significant, at the start of any of its lines (blanks before it
// allowed); one standing inside a statement's text is no command.
SqlCommandWord findCommandWord(const QString &text);

struct SqlRunOutcome {
    QStringList lines;           // to append to the result box, one line each
    bool replaceResults = false; // a stored query was made: lines replace the box's whole text
    bool failed = false;
    QString gridSql; // the query the grid shows now (empty: the grid keeps what it had)
    // Where the text's cursor stands after the run: the end of the statement
    // that failed, else the end of the text (the start after a command word).
    qsizetype caret = 0;
    // A failing statement stays selected, from here to the caret (-1: nothing selected).
    qsizetype selectionStart = -1;
    // "Exec:Update Debtors" ran: its result, for the window's boxes.
    std::optional<DebtorCodeChangeResult> codeChange;
};

// lineDone, when given, receives each line of the statements as soon as its
// statement has run (the lines are in the outcome's lines as well), so the
// window can show them while the rest of the text runs.
SqlRunOutcome runSqlText(Database &db, const QString &text, bool populateGrid,
                         const std::function<void(const QString &)> &lineDone = {});

// The error line of a failure.
QString sqlErrorLine(const QString &statement, long number, const QString &description);

// Script files (".scr"): what Open Script appends to the box, every line of
// the file followed by a line break (CR LF or LF in the file). The file is
// UTF-8 or, when it is not, in the Windows code page 1252. A file that
// cannot be read raises 53 (missing) or 75.
QString readScriptFile(const QString &path);
// Save Script: the box's whole text, each line ending with CR LF, replacing
// the file. A file that cannot be written raises 75.
void writeScriptFile(const QString &path, const QString &text);
