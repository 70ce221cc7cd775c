#pragma once
// The header totals of a loaded order, and the header values taken from its
// first line. A request names the sums to work out: "ALL" (exactly so) every
// sum, otherwise each sum whose word ("ExpectedLocalFOB", "LocalFOB",
// "ForeignTOT", "ShippingCosts", "DutyCosts") it holds anywhere, in any case;
// a box not requested shows 0.00.

#include "purchasing/core/OrderQueries.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Database;

struct OrderTotals {
    bool hasLines = false;
    // From the first line (hasLines only).
    std::optional<QString> suppCode; // by order number only
    std::optional<QString> suppName; // when the supplier is found under the window's branch
    QString expectedDate, orderDate, jobCard, exchangeRate;
    // The boxes, formatted "Fixed".
    QString expectedLocalFob = QStringLiteral("0.00");
    QString localFob = QStringLiteral("0.00");
    QString foreignFob = QStringLiteral("0.00");
    QString shippingCosts = QStringLiteral("0.00");
    QString dutyCosts = QStringLiteral("0.00");
    QString totalCostOfIndent = QStringLiteral("0.00");
};

// `exchangeRateBox`: the box's text before (kept unless it reads 0 and both
// amounts are not 0, when it becomes local / foreign in five decimals). A
// local order's line without a factor (blank or 0) is at 1, in the box taken
// from the first line and in the local amount.
OrderTotals RetrieveTotals(Database &db, const QString &company, const PurchaseSelection &selection,
                           const QString &windowBranch, const QString &exchangeRateBox);
// The same over the lines the window loaded (IDs of PurchaseOrders, first line
// first): a costing run sums the lines it costs, also those that no longer
// match the selection they were called up by (a line checked in as received
// in full no longer owes anything).
OrderTotals RetrieveTotals(Database &db, const QString &company, const PurchaseSelection &selection,
                           const QString &windowBranch, const QString &exchangeRateBox,
                           const std::vector<std::int64_t> &lines, const QString &request = QStringLiteral("ALL"));
