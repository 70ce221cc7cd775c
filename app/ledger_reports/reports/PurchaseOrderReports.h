#pragma once
// The purchase orders of a period (PurchaseOrdersList with its subreport
// PurchaseOrdersPreviousMonths), the receipts summary (POReceiptsSummary) and
// the payment batch waiting (PaymentsBatch), from the supplier report window.
//
// These reports show a run-time error's own description in a plain message
// box and leave; a cancelled printer choice shows the one line "Unable to
// select the specified printer!".

#include "ledger_reports/core/ReportCriteria.h"

#include <memory>

class Database;

namespace ledger_reports {

// The period typed in "Period To Report (1-12)" as the selections read it
// (TextToNumber): a text that is no number gives 0, one that is no whole
// number selects no order line.
double reportPeriodNumber(const QString &periodText);

// The company's order lines placed in the period, by branch and supplier, each
// supplier with the lines of earlier periods due in this period and received.
// True when the report was shown.
bool PrintPurchaseOrdersList(const std::shared_ptr<Database> &db, const ReportCriteria &criteria);

// The summary of the company's order lines placed in the period ("Summary
// Receipts Only").
bool PrintPOReceiptsSummary(const std::shared_ptr<Database> &db, const ReportCriteria &criteria);

// Every user's "AutoPay" rows of the company's supplier payment batch.
bool PrintPaymentsBatch(const std::shared_ptr<Database> &db, const ReportCriteria &criteria);

} // namespace ledger_reports
