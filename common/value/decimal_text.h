#pragma once
// Internal: a number as exact decimal digits, for display rounding and the
// formatter. A double is taken at 15 significant digits (what the program's number
// shows and rounds), Currency and whole numbers exactly.

#include "currency.h"

#include <QString>
#include <cstdint>
#include <string>

namespace vb::detail {

struct Decimal {
    bool negative = false;
    std::string intDigits;  // no leading zeros; empty when the whole part is 0
    std::string fracDigits; // no trailing zeros

    static Decimal fromDouble(double value);
    static Decimal fromCurrency(::Currency value);
    static Decimal fromInt(std::int64_t value);

    bool isZero() const { return intDigits.empty() && fracDigits.empty(); }
    // Rounds half away from zero to the given number of decimals (>= 0).
    void roundHalfAway(int decimals);
    // Multiplies by 10^power (power may be negative); exact.
    void shift(int power);
    double toDouble() const;
    void normalise();
};

// A double as the run-time prints it: up to 15 significant digits, "E+nn" /
// "E-nn" outside 1E-5..1E15 ("0.1", "1E+15", "1E-05"), with the given decimal.
QString doubleText(double x, QChar decimal = u'.');

} // namespace vb::detail
