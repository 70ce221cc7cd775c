#pragma once
// Bounds for comparing a stored date or date-time with calendar days.
//
// Dates are stored as text and SQL compares the texts: "YYYY-MM-DD" for a
// midnight, "YYYY-MM-DD HH:MM:SS" otherwise, and rows brought in from other
// files may hold a midnight as "YYYY-MM-DD 00:00:00". A bare day as the upper
// bound of "<=" or "BETWEEN" therefore leaves out every row of that day that
// carries a time, its midnight written out included. The bounds here are right
// for every stored form (and for the criteria's own predicate, which compares
// the dates themselves):
//
//   column >= b.from     on or after the first day (its 00:00:00 included)
//   column <= b.through  on or before the last day (its 23:59:59 included)
//   column <  b.before   before the day after the last (its 00:00:00 left out)
//   column BETWEEN b.from AND b.through
//
// and for an exact instant that a range ends on or starts at:
//
//   column <= instantBound(t)   up to and including t, however t is stored

#include "value/variant.h"
#include "value/vbdate.h"

struct DayBounds {
    Variant from;    // the first day's first instant
    Variant through; // the last day's last second
    Variant before;  // the first instant of the day after the last
};

// The bounds of the days first to last (the times of day are ignored).
DayBounds dayBounds(const vb::Date &first, const vb::Date &last);
// The bounds of the one day of `day`.
inline DayBounds dayBounds(const vb::Date &day) { return dayBounds(day, day); }

// The instant t as "YYYY-MM-DD HH:MM:SS" with its time always written, so that
// "<=" keeps t whether a row holds it with or without its time.
Variant instantBound(const vb::Date &t);
