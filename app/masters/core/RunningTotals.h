#pragma once
// The running totals of a period frame, as the "Cumulative" window shows them
// (the context menu's Memo Edit on a frame of twelve period figures).
//
// Each figure is read with TextToNumber (regional number rules; an empty text
// or one that is no number counts 0), added in Currency (exact to the
// ten-thousandth, no binary drift however many periods), and the total after
// each period is written with the named format "Fixed": at least one digit
// before the decimal separator, exactly two after it, no thousands separator,
// a leading minus for a negative total. 100, -20, 0, 5.5 give "100.00",
// "80.00", "80.00", "85.50".

#include <QString>
#include <QStringList>

inline constexpr int kRunningTotalPeriods = 12;

// Twelve totals; figures beyond the twelfth are ignored, missing ones count 0.
QStringList runningTotals(const QStringList &figures);

// True when the context's totals go to the one shared Cumulative window
// ("DrsSalesCurrent"); every other frame opens a window of its own.
bool usesSharedCumulativeWindow(const QString &context);
