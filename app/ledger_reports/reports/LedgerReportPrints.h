#pragma once
// The customer and supplier journals, the account transactions print, the
// customer details list and the opening balance lists.
//
// Each runs the report job's steps: the work table dropped and built (not for
// the opening balances, which read the company database), the layout opened,
// its formulas set (CompanyName from the company's main branch; the rest per
// report), the preview window, the printer choice, the tables connected, the
// run; the job is closed on every way out. Run-time errors go to HandleError
// with the report's location ("Debtors Journals", "Creditors Journals",
// "Account Transactions", "Debtors Age Analysis", "Print Debtors Opening
// Balances", "Print Creditors Opening Balances"): 1 runs the step again, 3 ends
// the program, anything else closes the job and leaves. A cancelled printer
// choice shows "Printer Selection Error": the journals with the one line
// "Unable to select the specified printer!", the others with the advice line.
//
//  PrintDebtorsJournals / PrintCreditorsJournals: the journal the criteria's
//    journal boxes choose (JournalStaging.h), for the From and To dates; a date
//    that is none is refused before anything runs; no box ticked prints nothing.
//    Titles "Debtors Journal Preview" / "Suppliers journal Preview".
//  PrintAccountTransactions: one account's rows of a period range with the
//    balance brought forward (AccTrans.rpt, "Customers Invoice Preview").
//  PrintDebtorsDetail: the customer name and address list (DrsDetai.rpt,
//    "Customers Invoice Preview").
//  PrintDebtorsOpeningBalances / PrintCreditorsOpeningBalances: the company's
//    take-on ("OB") rows (DrsOpenBalances.rpt / CrsOpenBalances.rpt, titled
//    "Debtors Opening Balances" / "Creditors Opening Balances").

#ifndef Q_MOC_RUN
#include "accounts/forms/EnquirySubject.h"
#include "ledger_reports/core/ReportCriteria.h"
#endif

#include "value/currency.h"

#include <QString>
#include <memory>

class Database;

void PrintDebtorsJournals(const std::shared_ptr<Database> &db, const ledger_reports::ReportCriteria &criteria);
void PrintCreditorsJournals(const std::shared_ptr<Database> &db, const ledger_reports::ReportCriteria &criteria);

void PrintAccountTransactions(const std::shared_ptr<Database> &db, AccountKind kind, const EnquirySubject &subject,
                              int fromPeriod, int toPeriod, Currency openingBalance);

void PrintDebtorsDetail(const std::shared_ptr<Database> &db, const ledger_reports::ReportCriteria &criteria);

void PrintDebtorsOpeningBalances(const std::shared_ptr<Database> &db, const QString &companyCode);
void PrintCreditorsOpeningBalances(const std::shared_ptr<Database> &db, const QString &companyCode);

// Registers the account enquiry's Print (accountEnquiryHooks().printTransactions)
// and the take-on lists' Print (openingBalancePrintHook(): customers, suppliers,
// and the ledger's through PrintGLOpeningBalances), on the program's database
// and current company.
void installLedgerReportPrints();
