#pragma once
// A slice's share of a graph's total in per cent (100 x value / total), worked
// out on the amounts' whole ten-thousandths, so that a share of exactly 29 % is
// 29 and not the 28.999... the same sum gives in floating point (0.29 of 1.00).
// The stock sales graph and the stock value pies take their legends'
// percentages and their "fold the small slices" test from here.

#include "value/currency.h"

struct GraphShare {
    __int128 num; // 100 x value, in ten-thousandths
    __int128 den; // the total, in ten-thousandths (never zero: totals are at least 1)
};

GraphShare graphShareOf(const ::Currency &value, const ::Currency &total);

// The largest whole number not above the share.
long long wholePercent(const GraphShare &s);

// The share below x per cent; exact for a whole x (the usual threshold).
bool shareBelow(const GraphShare &s, double x);
