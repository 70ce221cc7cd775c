#pragma once
// The work tables of the general ledger reports, built in the session's own
// rpt database of the connection (so two clerks printing at once never see
// each other's rows), and the texts the reports print above them.
//
//  - LedgerMasterData in three shapes: the financial statements (each amount
//    times its category's ReportMult, once, rounded to four decimals), the
//    twelve-month trial balance (opening balance and twelve periods, from the
//    actuals, the budgets or an archive year's ledger) and the one-month trial
//    balance (the To period and the From..To range, actual and budget).
//  - LedgBFWD, LedgTrans and AccTrans: the ledger transactions of an account
//    range with each account's balance brought forward.
//
// Every amount is summed exactly (money_add / money_sum); column names come
// only from Periods::periodColumn / previousYearColumn; every statement is
// limited to the criteria's company. A builder refuses criteria it cannot
// build from (the refusal the window would have shown) and builds nothing;
// database failures raise TavError.

#include "printing/reports/gl_report_criteria.h"

#include "value/vbdate.h"

#include <QString>
#include <optional>

class CalendarService;
class Database;

// The end date of a period: 1..12 from the current calendar; -11..0 from the
// current calendar when it holds them (a calendar rolled into a new year), else
// from the first history calendar when one is attached, else the same period's
// end in the current calendar twelve months earlier. The zero date when none is
// known.
vb::Date ledgerPeriodEndDate(CalendarService &calendar, int period);
// A date in the regional short date form.
QString reportDate(const vb::Date &date);
// The year text of the statements and the one-month trial balance: " For The
// Year Ended " and the end of period 12 for a current-year To period, else
// " (" end of the To period ") For The Year Ended " end of period 0.
QString ledgerYearText(CalendarService &calendar, int toPeriod);

// The result of a build: a refusal (nothing built), a work table that could
// not be cleared (nothing built; the clearing reported it, the report ends
// without a message of its own) or the headings to print.
struct LedgerBuild {
    std::optional<MsgRequest> refusal;
    bool notCleared = false;
    QString heading;        // 12MnthTBHeading (the income statement's for the statements)
    QString secondHeading;  // the balance sheet's heading
    QString forPeriodEnded; // the trial balances' "<To>    <end date>"
    bool built() const { return !refusal && !notCleared; }
};

// LedgerMasterData for the income statement and balance sheet.
LedgerBuild buildStatementData(Database &db, CalendarService &calendar, const GLReportCriteria &c,
                               const vb::Date &endOfFinPeriod);
// LedgerMasterData for the twelve-month trial balance (refused: no archive
// database attached for an archive year).
LedgerBuild buildTwelveMonthData(Database &db, CalendarService &calendar, const GLReportCriteria &c,
                                 const vb::Date &endOfFinPeriod);
// LedgerMasterData for the one-month trial balances (refused: periods, or a
// data source other than the actual figures).
LedgerBuild buildMonthData(Database &db, CalendarService &calendar, const GLReportCriteria &c);
// LedgBFWD, LedgTrans and AccTrans for the ledger transactions report.
LedgerBuild buildLedgerTransactionData(Database &db, const GLReportCriteria &c);
