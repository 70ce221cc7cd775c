#include "stock/forms/StkPurchStats.h"

#include "stock/keys.h"

#include "ui/FormRegistry.h"

StkPurchStats::StkPurchStats(std::shared_ptr<Database> db, QWidget *parent)
        : StockStatisticsWindow(StatisticsKind::Purchases, keys::stock::StkPurchStatsForm.toString(), std::move(db),
                                parent)
{}

StkPurchStats *StkPurchStats::showFor(const std::shared_ptr<Database> &db, const StockItemKey &item)
{
    const QString name = keys::stock::StkPurchStatsForm.toString();
    const bool wasOpen = FormRegistry::global().isOpen(name);
    auto *w = FormRegistry::global().instance<StkPurchStats>(name, db);
    w->setCaption(keys::stock::PurchStatsCaption.toString());
    w->fill(item);
    showFilled(w, wasOpen);
    return w;
}
