#pragma once
// Placing an order: the header is checked (expected date, order date, order
// number, supplier, then that there are lines), the stock periods of both
// dates every line will get are looked up before any write (a message for
// every refused look-up of every line; a refused date places with period
// 100), then one short
// write transaction stamps every loaded line that is not received yet: its
// own valid dates kept (the header's otherwise), order number, supplier and
// its branch, the job card (when the order has one), both periods, placed,
// not received, BalOwing = QtyToOrder. Received lines are left as they are;
// an order whose loaded lines are all received (or gone) is refused as one
// without lines.
// The stock items' quantity on order is not touched.

#include "purchasing/core/Allocations.h"

#include "base/tav_error.h"
#include "errors/message_sink.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Database;

struct PlacingRequest {
    QString company;
    std::vector<std::int64_t> lines; // the loaded lines (rowids of PurchaseOrders)
    OrderHeader header;              // expectedDate, orderDate, orderNo, orderJobCard, suppCode, branchCode
    std::int64_t sessionId = 0;      // the clerk's own edit locks do not block
};

struct PlacingResult {
    std::optional<MsgRequest> refusal;      // a header check failed: nothing written
    std::vector<MsgRequest> periodRefusals; // per line, one per refused date (stored as 100)
    std::optional<TavError> error;          // a locked line or a database error: nothing written
    int linesPlaced = 0;
    bool placed() const { return !refusal && !error; }
};

PlacingResult placeOrder(const std::shared_ptr<Database> &db, const PlacingRequest &request);
