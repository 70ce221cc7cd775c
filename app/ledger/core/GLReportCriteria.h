#pragma once
// What the "General Ledger Reports" window hands to the ledger report
// procedures: the report chosen and the criteria of its enabled controls. A
// control the chosen report has disabled contributes nothing (its default), so
// text left in a disabled box never narrows a report.

#include <QString>

enum class GLReport { TrialBalance, FinancialStatements, GeneralLedger, CashJournal, AuditTrail, TrustAccounts };
enum class GLDataSource { Actual, Budget, Archive1, Archive2 };

// The department entry that means every department.
inline const QString AllDepartments = QStringLiteral("* All *");

struct GLReportCriteria {
    GLReport report = GLReport::TrialBalance;
    QString companyCode;    // every statement is limited to this company
    QString companyName;    // printed as CompanyName (trimmed)
    QString branchCode;     // blank: every branch (trial balances, statements)
    QString branchName;     // printed in the selection line
    QString fromAccount;    // the account range: used when both ends hold text
    QString toAccount;
    QString department = AllDepartments;
    QString fromPeriod;     // period numbers, or dates in the regional short form
    QString toPeriod;
    bool byPeriod = true;   // the two range boxes hold period numbers (else dates)
    GLDataSource dataSource = GLDataSource::Actual;
    bool groupByBranchDepartment = false; // one-month trial balance by branch and department
    bool printFromLastPrinted = false;    // audit trail: only IDs above lastPrintedId
    QString lastPrintedId;                // audit trail: the "Last Printed ID" box
    bool includeNil = true;               // print accounts whose figures are all zero
};
