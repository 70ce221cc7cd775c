#pragma once
// Two reports of the job costing reports window:
//
//  - the sales agent commission: each agent's commission on job-card profit,
//    product type by product type, over the agent's commission bands
//    (SalesAgentsCommission), worked out into the session's work table
//    rpt.SalesAgentsSales and printed with SalesAgentCommission.rpt;
//  - the job cost ledger, summarised (JobCostLedger.rpt) or detailed
//    (JobCostLedgerDetail.rpt), of every job cost centre or of one.
//
// Both take the window's criteria as a JobCostReportCriteria and end in a
// preview window (or a PDF file, without the printer choice).

#include "errors/message_sink.h"
#include "value/currency.h"
#include "value/vbdate.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class Database;

// What the job costing reports window gathers from its controls.
struct JobCostReportCriteria {
    enum class Completion { All, Complete, Incomplete };
    enum class Invoicing { Both, Invoiced, NotInvoiced };
    enum class Range { JobCardNumber, Date };

    // The range kind (the commission by sales agent always takes dates).
    Range range = Range::Date;
    QString fromCriteria, toCriteria;          // first and last job card number or date, as typed
    QString productType = QStringLiteral("*"); // "*": every product type
    // The commission report: the agent ("ALL": every agent). The job cost
    // ledger: "Summarised" or "Detailed".
    QString technician;
    Completion completion = Completion::All;
    Invoicing invoicing = Invoicing::Both;
    QString costCentre = QStringLiteral("* All *"); // or one job cost centre
};

inline const QString AllCostCentres = QStringLiteral("* All *");
inline const QString AllSalesAgents = QStringLiteral("ALL");

// A range field of the job costing reports as a date: an ISO date or the
// regional short date; blank or anything else is no date.
bool readCriteriaDate(const QString &text, vb::Date &out);

// One band of an agent's commission structure, in ascending threshold order.
struct CommissionBand {
    ::Currency minimumSales;
    double percentage = 0;
};
struct CommissionShare {
    ::Currency accomplished;
    ::Currency commission;
};
// Divides a profit over the bands: the band with threshold M after a band with
// threshold P (0 before the first) takes the profit above P up to M, at its
// percentage; the profit above the highest threshold earns nothing; a profit
// of 0 or less gives every band 0. One share per band, in the bands' order.
std::vector<CommissionShare> shareCommission(::Currency profit, const std::vector<CommissionBand> &bands);

// Refuses dates that are not dates with the job costing window's own messages
// ("Invalid From Date Specified" / "Invalid To Date Specified"); otherwise
// rebuilds rpt.SalesAgentsSales: the company's bands with, for every band of
// the chosen agent (every agent for "ALL") and product type ("*": every one),
// the profit of the company's job cards in the date range (not cancelled,
// completion and invoicing as chosen; Quantity x (SellPrice - Cost) of the
// items whose Brand is the product type) divided over the agent's bands of
// that product type, whatever branch each was entered under. Bands not
// computed keep 0 and 0. One transaction: a failure leaves the work table as
// it was. Raises database errors.
std::optional<MsgRequest> ComputeSalesAgentCommission(Database &db, const QString &companyCode,
                                                      const JobCostReportCriteria &criteria);

// The commission report: a refusal is shown (and nothing printed); then the
// work table is computed and previewed for the agent chosen (every agent for
// "ALL"), of the product type chosen when one is. A run-time error restores the pointer and shows its description.
bool PrintSalesAgentCommission(const std::shared_ptr<Database> &db, const QString &companyCode,
                               const JobCostReportCriteria &criteria, const QString &pdfPath = QString());

// The job cost ledger: "Detailed" prints every posting, anything else the
// totals per cost centre, cost ledger account and sub-account; costCentre "* All
// *" every job cost centre, else that one. Errors as the commission report.
bool PrintJobCostLedger(const std::shared_ptr<Database> &db, const QString &companyCode,
                        const JobCostReportCriteria &criteria, const QString &pdfPath = QString());
