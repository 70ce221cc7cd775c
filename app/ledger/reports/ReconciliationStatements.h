#pragma once
// The two reconciliation statements, BankReconciliationStatement and
// CreditorsReconciliation: the company name, the statement date (the To Date
// as typed for the bank, "5 March 2024" for a supplier) and the balance per
// books to the To Date, computed from the stored rows as the window's figure
// is; the layout lists the account's transactions dated up to the statement
// date that the period's statement has not wholly seen, each with its unseen
// amount, then the balance per books, the unseen total and the balance per
// statement (the window's "Balance per Bank Statement"). Only the current
// company's rows of the branch and account are read. The job is closed on
// every path.

#ifndef Q_MOC_RUN
#include "ledger/core/Reconciliation.h"
#endif

#include <QString>
#include <memory>

class Database;

// The statement date as the mode's layout prints it.
QString statementAsAt(const ReconSelection &selection, const QString &toDateText);

// Prints to the preview after the printer choice, or to a PDF file when pdfPath
// is given; false when nothing was output (the printer choice cancelled).
bool printReconciliationStatement(const std::shared_ptr<Database> &db, const ReconSelection &selection,
                                  const QString &toDateText, const QString &pdfPath = QString());
