#pragma once
// Working amounts out within what money holds.

#include "base/tav_error.h"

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
