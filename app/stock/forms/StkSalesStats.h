#pragma once
// The stock sales window "Stock - Sales and Budget Information": Sales,
// SaleBud and Year1Sales of one item (StockStatisticsWindow).

#include "stock/forms/StockStatisticsWindow.h"

class StkSalesStats : public StockStatisticsWindow {
    Q_OBJECT

public:
    explicit StkSalesStats(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    // The one instance, loaded when needed, filled for the item and shown.
    static StkSalesStats *showFor(const std::shared_ptr<Database> &db, const StockItemKey &item);
};
