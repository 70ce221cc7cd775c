#pragma once
// The year-end close of income and expense: once a new financial year exists,
// every income-statement ledger account of the current company is brought to
// nil before period 1 by one "YE" entry of period 0, and the net of those
// balances goes to the retained income account of the company's first branch
// (its lowest branch code: the main branch "000" where it has one).
// The entries of one close sum to 0 and are written in one transaction; a
// second close finds nothing left to close.

#include "errors/message_sink.h"
#include "value/currency.h"

#include <QString>
#include <optional>

class CalendarService;
class Database;

struct YearEndCloseResult {
    // Why nothing was written (no period 0, no retained income account, an
    // account that does not exist); none when the close ran.
    std::optional<MsgRequest> refusal;
    int accountsClosed = 0;
    Currency transferred;         // the amount written to retained income
    bool retainedWritten = false; // false when the balances netted to exactly 0
};

// The checks made before the question: none when the close may go on.
std::optional<MsgRequest> yearEndCloseRefusal(Database &db, CalendarService &calendar, const QString &company);

// The question asked before the close (Yes / No).
MsgRequest yearEndCloseQuestion();

// Closes the year (the checks again, then the entries, one transaction).
// Database errors raise after the rollback.
YearEndCloseResult CloseOffIncomeExpense(Database &db, CalendarService &calendar, const QString &company,
                                         const QString &user);

// The messages after the commit: "Balances Transferred" (only when the
// retained-income entry was written) and "Close Off Successful".
MsgRequest balancesTransferred(const Currency &transferred);
MsgRequest closeOffSuccessful();
