#pragma once
// Rounding and whole-number conversions:
// totals and displayed amounts round half away from zero (taken at 15
// significant digits first, so 2.675 counts as 2.675 and not as the binary
// 2.67499...), CInt/CLng/CCur round half to even, Int floors, Fix truncates.

#include "currency.h"

#include <cstdint>

class Variant;

namespace vb {

// x rounded half away from zero to `decimals` places, after 15 significant digits.
double RoundHalfAway(double x, int decimals);
::Currency RoundHalfAway(::Currency x, int decimals);

// 16-bit whole number, half to even; outside -32768..32767 raises error 6 (Overflow).
int CInt(double x);
int CInt(const Variant &v); // Null raises 94, text that is no number 13
// Whole number, half to even. Widened to 64 bits (counters and IDs are 64-bit
// in this system); raises error 6 only outside that range.
std::int64_t CLng(double x);
std::int64_t CLng(const Variant &v);
// Money, half to even at four decimals; out of range raises error 6.
::Currency CCur(double x);
::Currency CCur(const Variant &v);

// Int: the largest whole number not above x (Int(-2.5) = -3).
double Int(double x);
::Currency Int(::Currency x);
// Fix: x without its fraction (Fix(-2.5) = -2).
double Fix(double x);
::Currency Fix(::Currency x);

} // namespace vb
