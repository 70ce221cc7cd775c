#pragma once
// The stock purchases window "Stock - Purchase and Budget Information":
// Purch, PurchBud and Year1Purch of one item (StockStatisticsWindow).

#include "stock/forms/StockStatisticsWindow.h"

class StkPurchStats : public StockStatisticsWindow {
    Q_OBJECT

public:
    explicit StkPurchStats(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    // The one instance, loaded when needed, filled for the item and shown.
    static StkPurchStats *showFor(const std::shared_ptr<Database> &db, const StockItemKey &item);
};
