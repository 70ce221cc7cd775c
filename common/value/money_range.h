#pragma once
// Working amounts out within what money holds.

#include "base/tav_error.h"
#include "value/currency.h"

// Runs `figure`, which works amounts out, and tells whether they stayed within
// what money holds: false when it raised the overflow error (6), which the
// program would otherwise answer by ending; any other error goes on.
template <class Figure>
bool fitsInMoney(Figure &&figure)
{
    try {
        figure();
        return true;
    } catch (const TavError &e) {
        if (e.number() != 6) throw;
        return false;
    }
}

// Whether an amount (one typed, or worked out as a double) is one money holds
// once rounded to its four decimals: within +/-922,337,203,685,477.5807.
inline bool amountFitsInMoney(double amount)
{
    return fitsInMoney([amount] { (void)Currency::fromDouble(amount); });
}
