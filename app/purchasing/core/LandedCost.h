#pragma once
// Landed costing of the loaded order lines (the Cost button's run).
//
// CrossCastOrder works out what follows from quantity and price alone:
// ExpTotC = QtyToOrder x OrdPrice, ForeignFob = QtyReceived x ForeignPri,
// ForeignTot = ForeignFob x SurchDisc (0 counts as 1) and, where QtyReceived is
// not 0, UnitLC = LandedCost / QtyReceived (the landed cost of the pass before).
// On a local order the order price stands in for a supplier's price not given.
// ApportionCosts spreads the header's local amount and shipping costs over the
// lines by their ForeignTot against the lines' current foreign total F, and
// each duty group's duty amount by ForeignTot against the group's current
// foreign total, so a typed amount lands in full; LandedCost = LocalFOB +
// CostVal + DutyVal. Shares are stored at full precision (Doubles).
//
// runCosting is the run: the header boxes are checked first (a box neither
// blank nor a number, or an amount past what money holds, stops it before any
// write) and a run without lines (no line of the order type chosen) is
// refused with a message, then exactly three passes of CrossCastOrder,
// ApportionCosts and RetrieveTotals("ALL"), each pass's line writes in one
// short write transaction; the boxes carry the figures from one pass to the
// next. Receiving and the purchase journal run it before they read
// the lines' costs, as a run for posting: the whole run is one transaction,
// and the first header value refused (or an import's missing local amount)
// undoes it and is returned as the run's refusal, so that nothing is posted
// on costs that were not landed.

#include "purchasing/core/Allocations.h"
#include "purchasing/core/DutyRates.h"
#include "purchasing/core/OrderTotals.h"
#include "purchasing/core/PurchaseSelection.h"

#include "base/tav_error.h"
#include "errors/message_sink.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class Database;

// The header boxes the costing reads, as typed.
struct CostingBoxes {
    QString foreignFob;    // "Suppliers Currency Amount"
    QString exchangeRate;  // "Exchange Rate (Factor)"
    QString localFob;      // "Local Currency Amount"
    QString shippingCosts; // "Shipping Costs"
};

// The lines' foreign totals as CrossCastOrder left them: F, and per duty rate.
struct ForeignTotals {
    double total = 0;
    std::map<double, double> byRate;
};

// Inside the caller's transaction. A line locked by another session raises 3260.
// A local order's line without a supplier's price (ForeignPri 0) is valued at
// its order price: a local order is in the company's own currency, and the
// order price is what a clerk types on it.
ForeignTotals CrossCastOrder(Database &db, const QString &company, const std::vector<std::int64_t> &lines,
                             OrderType type, std::int64_t sessionId = 0);

// Inside the caller's transaction. An imported order whose local amount reads
// 0 gets the message "You must enter a Local Currency Amount" back and no line
// changes. `boxes.localFob`, `shippingCosts` and `exchangeRate` are read with
// TextToNumber; `current` comes from CrossCastOrder of the same pass. A share,
// a landed cost or the landed costs' total past what money holds raises error
// 6 (overflow), the lines written so far left for the caller to roll back.
std::optional<MsgRequest> ApportionCosts(Database &db, const QString &company, const std::vector<std::int64_t> &lines,
                                         OrderType type, const CostingBoxes &boxes, const ForeignTotals &current,
                                         const DutyRateGroups &groups);

struct CostingRequest {
    QString company;
    std::vector<std::int64_t> lines; // the loaded lines (rowids of PurchaseOrders)
    PurchaseSelection selection;     // the loaded order's type and key
    QString windowBranch;            // the window's BranchCode box
    CostingBoxes boxes;
    // Local orders: the exchange rate, expected date and indent number boxes,
    // copied onto every line at each pass (checked each time, and a refusal
    // reported by each pass that meets it).
    OrderHeader header;
    std::int64_t sessionId = 0;
    // Before receiving or the journal: a refusal in any pass undoes the whole
    // run and becomes `refusal`.
    bool forPosting = false;
};

struct CostingResult {
    std::optional<MsgRequest> refusal; // a header box is not a number, or a run for posting refused: nothing written
    std::vector<MsgRequest> messages;  // the passes' messages, in order, to show after the run
    std::optional<TavError> error;     // a pass failed: its writes rolled back, the run stopped there
    std::optional<OrderTotals> totals; // the header boxes after the last pass that ran
    DutyRateGroups groups;             // the groups, foreign totals as the lines now hold them
};

CostingResult runCosting(const std::shared_ptr<Database> &db, const CostingRequest &request,
                         const DutyRateGroups &groups);
