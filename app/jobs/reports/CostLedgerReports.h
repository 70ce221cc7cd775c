#pragma once
// The two cost ledger reports of the "Cost Ledger Reports" window, over the
// cost ledger postings of the view CostLedgerTransactionsQuery:
//
//  - "Cost Ledger Transactions" (CostLedgerTransactionListing.rpt): the
//    postings dated between two dates;
//  - "Condensed Costing Report" (CostLedgerTotals.rpt): the totals of the
//    postings of one financial period and of every earlier one (earlier years'
//    periods, 0 and below, included).
//
// Both limit the postings to a range of cost ledger accounts (CostLedger_Code)
// and of sub-accounts (CategoryCode), compared as text, and, unless the
// contract is exactly "All" (case-sensitive, before trimming), to the trimmed
// contract (CostCentre). "Summarise" leaves the posting lines out and prints
// the totals only. Both preview under "Job Cost Ledger Transactions".

#include "db/criteria.h"
#include "errors/message_sink.h"

#include <QString>
#include <memory>
#include <optional>

class Database;

struct CostLedgerReportCriteria {
    bool condensed = false;
    QString fromAccount, toAccount, fromSub, toSub;
    QString fromDate; // the listing's from date; the condensed report's period
    QString toDate;
    QString contract = QStringLiteral("All");
    bool summarise = false;
};

namespace costledgerreports {

// The checks of "Print Selected Report", in this order: the listing's from
// date not a date; the from field blank, or for the condensed report not a
// whole period number or the refused period 100 ("You must specify a valid
// period to print for!"); the listing's to date not a date.
std::optional<MsgRequest> check(const CostLedgerReportCriteria &c);

// The selection over the view's columns (the criteria must have passed check).
Criteria selection(const CostLedgerReportCriteria &c);

// "From Cost Ledger A1 To Cost Ledger A2  From Sub Account S1 To Sub Account S2
// Between D1 And D2 For Contracts C", printed under the heading.
QString selectionText(const CostLedgerReportCriteria &c);

// Checks (the refusal shown, nothing printed), then previews the chosen report
// after the printer choice, or writes it to pdfPath. A run-time error shows
// its description. True when output.
bool PrintCostLedgerReport(const std::shared_ptr<Database> &db, const QString &companyCode,
                           const CostLedgerReportCriteria &c, const QString &pdfPath = QString());

} // namespace costledgerreports
