#pragma once
// The work tables of two account lists:
//  - AccTrans, one account's transactions for a range of periods, as the
//    account transactions enquiry lists them: the rows of the account's own
//    company, branch and code whose Period lies in the range, in the enquiry's
//    order (date, reference without regard to case, ID), each with the running
//    balance from the opening balance the enquiry brought forward;
//  - DrsAgeAnalysis as the customer details list reads it: every Debtors column
//    of the customers the window's filters select (company; branch, area,
//    category, agent and department unless "*"), without a nil balance unless
//    nil balances are included. The buckets are those the last ageing left: the
//    list does not age.

#ifndef Q_MOC_RUN
#include "accounts/core/AccountKey.h"
#include "ledger_reports/core/ReportCriteria.h"
#endif

#include "value/currency.h"

#include <QString>

class Database;

namespace ledger_reports {

// Drops and builds rpt.AccTrans: [DATE], [Transaction], [Type], [DESC], Amount,
// Period, then Balance (the opening balance plus the amounts so far).
void stageAccountTransactions(Database &db, AccountKind kind, const AccountKey &account, int fromPeriod,
                              int toPeriod, Currency openingBalance);

// The heading of the account transactions print: "Customer Account ",
// " Supplier Account " or " Ledger Account ", the code, " - ", the name,
// "  Transactions From Period <from>  To Period <to>".
QString accountTransactionsInfo(AccountKind kind, const QString &code, const QString &name, int fromPeriod,
                                int toPeriod);

// Drops and builds rpt.DrsAgeAnalysis for the customer details list.
void stageDebtorsDetail(Database &db, const ReportCriteria &criteria);

} // namespace ledger_reports
