#include "masters/core/RunningTotals.h"

#include "masters/keys.h"

#include "value/conversions.h"
#include "value/currency.h"
#include "value/format.h"

QStringList runningTotals(const QStringList &figures)
{
    QStringList totals;
    Currency total;
    for (int i = 0; i < kRunningTotalPeriods; ++i) {
        if (i < figures.size()) total += Currency::fromDouble(TextToNumber(Variant(figures[i])));
        totals << vb::Format(Variant(total), QStringLiteral("Fixed"));
    }
    return totals;
}

bool usesSharedCumulativeWindow(const QString &context) { return context == keys::masters::SharedCumulativeContext; }
