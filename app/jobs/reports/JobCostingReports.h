#pragma once
// The job costing reports of the "Job Costing Reports" window that read the
// job cards themselves:
//
//  - "Job Costs", "Work In Progress Costing" (JobCostList.rpt) and "Job Card
//    List" (JobCardList.rpt): the chosen cards copied into the session's work
//    table rpt.JobCostingReport, one row per item (work in progress: the items
//    not yet invoiced) or one row per card with its customer's name;
//  - "Technician Productivity" (JobCostTechnicianProductivity.rpt): the chosen
//    cards of one technician or of all, with their cost and sell totals,
//    selected on the company database;
//  - "Technician Commission" (JobCostTechnicianCommission.rpt): the cost of
//    the invoiced cards of the range first brought up to date from their
//    items, then the invoices and credit notes of the chosen cards staged into
//    rpt.InvoiceHistoryDetailsJobCards with each card's item cost counted once
//    and the commission at the typed rate.
//
// Every report takes the window's choices as a JobCostReportCriteria. A range
// by job card number takes whole numbers and compares them as numbers (card
// 100 is not between 1 and 20); a range by date takes two dates. The cards are
// those of the company given; the customer of a card is its Debtors row of the
// card's company, branch and code.

#include "printing/reports/job_cost_reports.h"

#include "db/criteria.h"
#include "errors/message_sink.h"

#include <QString>
#include <memory>
#include <optional>

class Database;

namespace jobcostreports {

// The entries of "What To Print", in the window's order.
inline const QString JobCosts = QStringLiteral("Job Costs");
inline const QString JobCardList = QStringLiteral("Job Card List");
inline const QString JobCostLedger = QStringLiteral("Job Cost Ledger");
inline const QString SalesAgentsReport = QStringLiteral("Sales Agents Report");
inline const QString TechnicianProductivity = QStringLiteral("Technician Productivity");
inline const QString TechnicianCommission = QStringLiteral("Technician Commission");
inline const QString WorkInProgressCosting = QStringLiteral("Work In Progress Costing");

// "All": every technician of the productivity and commission reports.
inline const QString AllTechnicians = QStringLiteral("All");

// Whether the report `kind` reads a range by job card number: the job cost
// ledger reads no range, the sales agents report always reads dates.
bool readsJobCardNumbers(const QString &kind);

// The checks of "Print", for every report kind, in this order: a blank from
// value, a blank to value; by job card number, for a report that reads the
// numbers (`numbersRead`), a from or to value that is not a whole number; by
// date a from or to value that is not a date. The refusal, or nothing.
std::optional<MsgRequest> checkRange(const JobCostReportCriteria &c, bool numbersRead = true);

// The range and the card conditions (completion, invoicing, cost centre) over
// the job card columns JobCardNo, Date, Complete, Invoiced and JobCostCentre of
// the company's cards (CompanyCode). The range must have passed checkRange.
Criteria cardSelection(const QString &companyCode, const JobCostReportCriteria &c);

// "JobCard Number Between 1 And 20, Complete JobCards, Not Invoiced JobCards,
// Cost Centre = Workshop": the description of the selection printed on the
// technician reports (the technician is not part of it).
QString selectionDescription(const JobCostReportCriteria &c);

// Rebuilds rpt.JobCostingReport for "Job Costs", "Work In Progress Costing" or
// "Job Card List" (`kind`) and returns its row count. The item columns keep
// their names (Description, UsedYesNo, Comments, Quantity, Cost, SellPrice,
// JobCategory); the card's own Quantity, Cost and SellPrice are
// JobCards_Quantity, JobCards_Cost and JobCards_SellPrice; the list adds
// LedgName. One transaction; raises database errors.
int StageJobCostingReport(Database &db, const QString &companyCode, const QString &kind,
                          const JobCostReportCriteria &c);

// Rebuilds rpt.InvoiceHistoryDetailsJobCards: one row per invoice or credit
// note whose DeliveryNote is a chosen card (range by card number, or by
// invoice date; the card conditions and the technician as chosen), with the
// columns CustCode, CustName, Date, Description, InvNo, Rep, DocType,
// TotalExVAT, Carriage, DiscPerc, OverAllDiscAmt, VATAmt, OverAllTotal,
// Details2, Details3, Cost (the card's items' cost), SellPrice, ThisJobCardNo,
// and NetExVAT (the document's total less VAT, a credit note's negative),
// CardCost (the items' cost on the card's first document only), Profit
// (NetExVAT less CardCost) and Commission (Profit at `rate` percent, to the
// cent). Returns the row count.
// One transaction; raises database errors.
int StageTechnicianCommission(Database &db, const QString &companyCode, const JobCostReportCriteria &c, double rate);

// Brings JobCards.Cost of the company's invoiced cards up to date from their
// items (the sum of quantity x cost, each item once, as saving the card works
// it out): the cards with items that a document of InvoiceHistDetails of the
// card's branch carries in DeliveryNote, by card number within the range, or
// with such a document dated within the date range. The completion, invoicing,
// cost centre and technician choices do not narrow it. One statement; returns
// the cards written; raises database errors.
int RecostInvoicedJobCards(Database &db, const QString &companyCode, const JobCostReportCriteria &c);

// The three reports built on rpt.JobCostingReport: the range checked (the
// refusal shown), the table staged, then previewed under "Job Costing Report
// Preview" after the printer choice, or written to pdfPath. A run-time error
// shows its description. True when output.
bool PrintJobCostingReport(const std::shared_ptr<Database> &db, const QString &companyCode, const QString &kind,
                           const JobCostReportCriteria &c, const QString &pdfPath = QString());

// "Technician Productivity Report Preview": the chosen cards, of the
// technician (JobCards.Technicians, the trimmed text as chosen, a blank one
// too) unless it is "All".
bool PrintTechnicianProductivityReport(const std::shared_ptr<Database> &db, const QString &companyCode,
                                       const JobCostReportCriteria &c, const QString &pdfPath = QString());

// "Technician Commission Report Preview": asks "Commission rate (%)", reads
// the rate with TextToNumber (Cancel gives an empty rate, so the report still
// runs, with no commission), recosts the invoiced cards of the range (which
// stays so when the printer choice is then cancelled), stages the commission
// and prints it.
bool PrintTechnicianCommissionReport(const std::shared_ptr<Database> &db, const QString &companyCode,
                                     const JobCostReportCriteria &c, const QString &pdfPath = QString());

} // namespace jobcostreports
