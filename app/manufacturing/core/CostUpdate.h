#pragma once
// The bills-of-material cost update: for the lines of the company's bills whose
// finished good lies in a range, the material's unit cost (CostValue) is taken
// from the stock item of the line's own company, branch and code (its weighted
// average cost, last price paid or projected cost) and, when asked, its foreign
// price (ForeignPrice). A line whose material has no stock item at its branch
// keeps its costs; descriptions, quantities and totals are never touched.
//
// Everything one run writes is one transaction; the messages to show come back
// to be shown after the commit (or after the rollback, for the failure).

#include "errors/message_sink.h"

#include <QString>
#include <vector>

class Database;

namespace manufacturing {

// Where the local cost comes from; None copies no local cost.
enum class LocalCostSource { None, LastPaid, Projected, Weighted };

struct CostUpdateRequest {
    QString company;
    // The range of finished goods as typed: each bound is trimmed, an empty one
    // is a single blank (which sorts before every code).
    QString fromItem, toItem;
    bool foreignCosts = false;
    LocalCostSource local = LocalCostSource::None;
};

struct CostUpdateResult {
    bool written = false;          // the transaction committed and changed the range's lines
    std::vector<MsgRequest> shown; // in order: the success messages, or the one refusal or failure
};

// The range bound the update compares: the trimmed text, a blank when empty.
QString rangeBound(const QString &typed);

// Runs the update. Neither box chosen: nothing is written and nothing shown.
// No line of the company in the range, or none whose material has a stock
// item at its branch: "Nothing Updated" alone, nothing written.
// A failing statement rolls the whole run back and gives the failure message.
CostUpdateResult UpdateBillOfMaterialsCosts(Database &db, const CostUpdateRequest &request);

} // namespace manufacturing
