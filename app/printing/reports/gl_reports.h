#pragma once
// The general ledger reports the "General Ledger Reports" window starts, each
// from a GLReportCriteria:
//
//  - PrintFinancialStatements: the income statement ("Income Statement
//    Preview", IncomeStatement) and then the balance sheet ("Balance Sheet
//    Preview", BalanceSheet) from one LedgerMasterData, from the actual
//    figures only (another data source ends it without output); a failure
//    shows its description (title "Tavora", no icon).
//  - PrintTwelveMonthTrialBalance: 12MNTHTB ("12 Month Trial Balance
//    Preview"), from the actuals, the budgets or an archive year (its history
//    database attached read-only; none: "No Archive Database"); a run-time
//    error ends it without a message (nothing printed, nothing logged).
//  - PrintMonthTrialBalance: 1MNTHTB, 1MNTHTBByDepartment (grouped by branch
//    and department) or, for the trust accounts, 1MNTHTrustAccounts after the
//    customer and supplier age analyses have built their work tables ("1 Month
//    Trial Balance Preview"); a failure shows "Problem Generating Trial Balance".
//  - PrintLedgerTransactions: LedTrans over AccTrans, each account's rows under
//    its balance brought forward ("Ledger Transactions Preview"); failures go to
//    HandleError ("Ledger Account Transactions").
//  - PrintLedgerAuditTrail: LedgerAuditTrail over the company's LedTrans rows,
//    limited to IDs above the last printed ID and/or a period or date range
//    ("General Ledger Export Preview"); failures go to HandleError ("Ledger
//    Audit Trail"). The last printed ID is only read, never written.
//
// Each refuses criteria it cannot print from with the window's message and
// prints nothing. The trial balances and statements print every account of
// their work table, a nil balance too: none of them reads includeNil. A
// cancelled printer choice shows the printer warning and ends the report.

#include "printing/reports/gl_report_criteria.h"

#include <functional>
#include <memory>

class CalendarService;
class Database;

void PrintFinancialStatements(const std::shared_ptr<Database> &db, CalendarService &calendar,
                              const GLReportCriteria &c);
void PrintTwelveMonthTrialBalance(const std::shared_ptr<Database> &db, CalendarService &calendar,
                                  const GLReportCriteria &c);
void PrintMonthTrialBalance(const std::shared_ptr<Database> &db, CalendarService &calendar,
                            const GLReportCriteria &c);
void PrintLedgerTransactions(const std::shared_ptr<Database> &db, const GLReportCriteria &c);
void PrintLedgerAuditTrail(const std::shared_ptr<Database> &db, const GLReportCriteria &c);

// The trial balance and trust accounts: the twelve-month report for the texts
// "1" and "12", else the one-month report.
void PrintTrialBalance(const std::shared_ptr<Database> &db, CalendarService &calendar, const GLReportCriteria &c);

// The customer and supplier age analyses the trust-accounts trial balance runs
// first, build-only (their work tables DrsAgeAnalysis and CrsAgeAnalysis for
// the criteria's branch, To period and department). Supplied by the customer
// and supplier ledger reports; while either is unset the trust accounts cannot
// be printed and the window keeps the option disabled. Each returns false when
// its tables were not rebuilt (its failure already reported).
struct TrustAccountAgeAnalyses {
    std::function<bool(const GLReportCriteria &)> buildDebtorsAgeAnalysis;
    std::function<bool(const GLReportCriteria &)> buildCreditorsAgeAnalysis;
    bool ready() const { return buildDebtorsAgeAnalysis && buildCreditorsAgeAnalysis; }
};
TrustAccountAgeAnalyses &trustAccountAgeAnalyses();
