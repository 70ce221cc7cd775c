#pragma once
// The cells of an order line filled from a stock item, in the order they are
// written: the item's code, names and figures, its six- and twelve-period
// sales, stock cover and demand, prices and duty, and the header's dates.
// The supplier of the line and the defaults of blank cells are the window's.

#include "purchasing/core/LineArithmetic.h"

#include "value/vbdate.h"

#include <QString>
#include <optional>
#include <vector>

class CalendarService;
class Database;

struct StockLineRequest {
    QString company;
    QString itemBranch;   // the stock item's branch
    QString code;
    QString orderNo;      // the window's order number
    QString orderDate;    // the window's date boxes, as typed
    QString expectedDate;
    vb::Date today;
};

// No value when the company's branch has no such item.
std::optional<std::vector<CellWrite>> stockLineCells(Database &db, CalendarService &calendar,
                                                     const StockLineRequest &request);
