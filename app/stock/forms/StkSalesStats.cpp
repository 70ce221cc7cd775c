#include "stock/forms/StkSalesStats.h"

#include "stock/keys.h"

#include "ui/FormRegistry.h"

StkSalesStats::StkSalesStats(std::shared_ptr<Database> db, QWidget *parent)
        : StockStatisticsWindow(StatisticsKind::Sales, keys::stock::StkSalesStatsForm.toString(), std::move(db), parent)
{}

StkSalesStats *StkSalesStats::showFor(const std::shared_ptr<Database> &db, const StockItemKey &item)
{
    const QString name = keys::stock::StkSalesStatsForm.toString();
    const bool wasOpen = FormRegistry::global().isOpen(name);
    auto *w = FormRegistry::global().instance<StkSalesStats>(name, db);
    w->setCaption(keys::stock::SalesStatsCaption.toString());
    w->fill(item);
    showFilled(w, wasOpen);
    return w;
}
