#pragma once
// The customer and supplier age analyses, customer statements (with the
// detailed customer age analysis) and supplier remittance advices (with the
// detailed supplier age analysis), each on its own ReportCriteria: the
// accounts re-aged for the period, the work tables built (ledger_reports/core/
// LedgerReportStaging.h), the layout opened with its headings, the printer
// chosen and the preview shown. A run-time error goes to HandleError with
// "Debtors Age Analysis" / "Creditors Age Analysis"; 1 retries the failed
// step, 3 ends the program, any other answer leaves. The print job is closed
// on every way out.
//
// pdfPath: the report goes to that PDF file instead, without a printer choice
// (the tests). Each returns true when the report was output.

#include "ledger_reports/core/ReportCriteria.h"

#include <QString>
#include <memory>

class Database;

namespace ledger_reports {

bool PrintDebtorsAgeAnalysis(const std::shared_ptr<Database> &db, const ReportCriteria &c, const QString &pdfPath = {});
bool PrintCreditorsAgeAnalysis(const std::shared_ptr<Database> &db, const ReportCriteria &c,
                               const QString &pdfPath = {});
bool PrintDebtorsStatements(const std::shared_ptr<Database> &db, const ReportCriteria &c, const QString &pdfPath = {});
bool PrintCreditorsRemittance(const std::shared_ptr<Database> &db, const ReportCriteria &c,
                              const QString &pdfPath = {});

// The age analyses build-only (their work tables, no print job): what the
// trust-accounts trial balance runs first. True when the table was built.
bool buildDebtorsAgeAnalysis(const std::shared_ptr<Database> &db, const ReportCriteria &c);
bool buildCreditorsAgeAnalysis(const std::shared_ptr<Database> &db, const ReportCriteria &c);

// The layout and preview title a statement or remittance run prints with.
struct StatementLayout {
    QString layout;
    QString title;
};
StatementLayout statementLayout(const ReportCriteria &c, const QString &statementType);

// Gives the general ledger report window's trust accounts their age analyses.
void installTrustAccountAgeAnalyses();

} // namespace ledger_reports
