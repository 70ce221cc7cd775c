#pragma once
// The arithmetic of an order line while a cell is edited in the grid: the
// cells recomputed from the edited value, at full precision, in order; the
// user-name note; whether the received quantity starts the serial capture.
// The edited value and the other factors count as TextToNumber gives them
// (blank or text that is no number: 0).

#include "value/variant.h"

#include <QString>
#include <functional>
#include <vector>

struct CellWrite {
    QString field;
    Variant value;
};

struct LineEditSettings {
    bool addUserName = false;    // PurchaseOrdersAddUsername of the order's branch
    bool serialTracking = false; // SerialNumberTracking
    QString userName;            // the logged-in user (upper case)
};

struct LineEdit {
    std::vector<CellWrite> writes; // in the order they are made
    bool captureSerials = false;   // a received quantity with tracking on
};

// `field` is the edited column's field (compared exactly), `edited` the value
// typed, `cell` the current value of another cell of the same line.
LineEdit lineArithmetic(const QString &field, const Variant &edited,
                        const std::function<Variant(const QString &field)> &cell, const LineEditSettings &settings);

// The stock cover of a line: how far the stock exceeds six months' sales
// (zero or negative: QtyGT6Mnth) and the shortfall against them (QtyLT6Mnth).
struct StockCover {
    double overSixMonths = 0;  // QtyGT6Mnth
    double underSixMonths = 0; // QtyLT6Mnth
};
StockCover stockCover(double sixMonthSales, double inStock);
