#pragma once
// Copying one header value of the purchase order window onto every loaded
// line. Each allocation checks its value first, looks up the delivery period
// (expected date) before any write, then writes every line in one short write
// transaction: a line locked by another clerk, or any database error, rolls
// the whole allocation back and comes back as the error to report.

#include "masters/core/ChangeOrder.h"

#include "base/tav_error.h"
#include "errors/message_sink.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Database;

// The header boxes, as typed.
struct OrderHeader {
    QString orderNo;
    QString orderJobCard; // the job card the order is for ("" when none)
    QString indentNo;
    QString suppCode;
    QString branchCode;   // the supplier's branch box
    QString orderDate;
    QString expectedDate;
    QString exchangeRate;
    QString localFob;
    QString foreignFob;
};

struct HeaderAllocationRequest {
    QString company;
    std::vector<std::int64_t> lines; // the loaded lines (IDs of PurchaseOrders)
    PurchaseOrderAllocation allocation = PurchaseOrderAllocation::OrderNo;
    OrderHeader header;
    std::int64_t sessionId = 0; // the clerk's session: its own edit locks do not block
};

struct HeaderAllocationResult {
    std::optional<MsgRequest> refusal;      // the value refused: nothing changed
    std::optional<MsgRequest> periodRefusal; // the expected date has no stock period: 100 written
    std::optional<QString> exchangeRateText; // LocalFOB: the factor now shown in the ExchangeRate box
    std::optional<TavError> error;           // a lock or a database error: nothing changed
    int linesWritten = 0;
};

HeaderAllocationResult allocateHeaderValue(const std::shared_ptr<Database> &db, const HeaderAllocationRequest &request);
