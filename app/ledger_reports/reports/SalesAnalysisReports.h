#pragma once
// Sales by agent with commission (RepSales) and supplier documents by buyer
// (BuySales), from the customer and supplier report windows.

#include "ledger_reports/core/ReportCriteria.h"

#include <memory>

class Database;

namespace ledger_reports {

// The company's invoice and credit note headers of the branch (compared as
// typed, trimmed: no text of the box stands for every branch) and agent ("*":
// every agent) dated From to To (both days), grouped by agent with the net
// sales without VAT and the commission at the typed rate.
// A date that is no date, or a rate that is no number, is refused before
// anything runs. Run-time errors go to HandleError as "Account Transactions".
// True when the report was shown.
bool PrintSalesAgentSales(const std::shared_ptr<Database> &db, const ReportCriteria &criteria);

// The company's supplier transactions that have a ledger line on the input-VAT
// account (DefaultVatInPut of the criteria's set-up row, reportSettings) of
// the same branch, date, reference and type, for the buyer ("*": every buyer;
// else the transaction's Rep). The statement that builds the work table is
// shown in a plain box, with its values written in, before it runs.
bool PrintBuyerSales(const std::shared_ptr<Database> &db, const ReportCriteria &criteria);

// The computed fields of RepSales: NetExVAT (a credit note as a reduction) and
// RepsCommAmount (the commission of the row's agent, from the job's parameter
// agentCommissionParam(Rep)).
void registerSalesAgentFields();
QString agentCommissionParam(const QString &rep);

} // namespace ledger_reports
