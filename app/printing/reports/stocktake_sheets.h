#pragma once
// The two reports of a stock take: the count sheets the counters write the
// counted quantities on (in code order, StTakCnt, or in bin location order,
// StTakCntByBin) and the reconciliation of counted against recorded
// quantities (StTakRec). Both select StockTake rows of the current company by
// the stock take window's three boxes: a branch or "*" (all branches), a
// product group or "*" (all), and the stock take ID ("*" when the window shows
// every take of the company: then every take's rows, as the window lists
// them). The count sheets may leave out rows whose recorded quantity is 0 or
// less. Both always preview, each under its own title: "Stock Take Count
// Sheets Preview" and "Stock Take Reconciliation Preview".

#include "db/criteria.h"
#include "errors/message_sink.h"

#include <QString>
#include <memory>

class Database;

struct StockTakeReportCriteria {
    QString company;
    QString branch;      // a branch code, or "*"
    QString productType; // a product group, or "*"
    QString id;          // the stock take ID, or "*"
};

// CompanyCode; BranchCode (trimmed, padded to three as the retrieval pads it)
// and ProductType (NonBlankText, trimmed) unless "*";
// QtyInStock > 0 when zeros are left out; StockTakeID (trimmed) unless "*".
Criteria stockTakeSelection(const StockTakeReportCriteria &c, bool excludeZero);

namespace StockTakeReportMessages {
MsgRequest printByBinLocation(); // "Print By Bin Location" (Yes/No)
MsgRequest excludeZeroQuantities(); // "Exclude Zero Quantities" (Yes/No)
} // namespace StockTakeReportMessages

// Asks for the bin order and whether to leave out zero quantities, then
// previews the count sheets. Failures: HandleError, "Stock Take Reports".
bool PrintStockTakeSheets(const std::shared_ptr<Database> &db, const StockTakeReportCriteria &c);
// Previews the reconciliation (no question).
bool PrintStockTakeReconciliation(const std::shared_ptr<Database> &db, const StockTakeReportCriteria &c);
