#pragma once
// The named tolerances of money and quantity comparisons. Each one is used
// where the business rule states it; every other equality of money or
// quantities goes through moneyEqual / quantityReached rather than ==.

#include "currency.h"

#include <cmath>

namespace Tolerance {
// A balancing entry (debits against credits, a journal, a document total).
inline constexpr double Balancing = 0.005;
// An allocation of a payment or credit to open items.
inline constexpr double Allocation = 0.009;
// A remainder left after sharing an amount out.
inline constexpr double Remainder = 0.001;
// Cost-ledger and VAT comparisons.
inline constexpr double CostLedger = 0.01;
inline constexpr double Vat = 0.01;
// Any other comparison of two amounts or quantities for equality.
inline constexpr double Equality = 0.005;

inline constexpr ::Currency BalancingCurrency = ::Currency::fromRaw(50);
inline constexpr ::Currency AllocationCurrency = ::Currency::fromRaw(90);
inline constexpr ::Currency EqualityCurrency = ::Currency::fromRaw(50);
} // namespace Tolerance

// |a - b| < 0.005.
inline bool moneyEqual(::Currency a, ::Currency b)
{
    const std::int64_t d = a.raw() - b.raw();
    return (d < 0 ? -d : d) < Tolerance::EqualityCurrency.raw();
}
// |a - b| < tolerance, for the named tolerances above. The amounts count as the
// decimals they stand for: 1.005 is held as 1.00499999..., so the binary
// difference 1.005 - 1 falls just short of 0.005; a slack of the operands'
// residue (well below their 15th significant digit) keeps a difference of
// exactly the tolerance outside it, as it is for the same amounts in Currency.
inline bool withinTolerance(double a, double b, double tolerance)
{
    const double slack = (std::fabs(a) + std::fabs(b)) * 1e-15;
    return std::fabs(a - b) < tolerance - slack;
}
inline bool moneyEqual(double a, double b) { return withinTolerance(a, b, Tolerance::Equality); }
// A quantity has reached a target: have >= want - 0.005.
inline bool quantityReached(double have, double want) { return have >= want - Tolerance::Equality; }
