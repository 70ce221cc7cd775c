#pragma once
// Turning values into display text, with the regional separators, date
// formats and month names of the Locale service.
//
// vb::Format(value, pattern) knows the named formats "Fixed", "Standard",
// "Currency", "Percent", "Yes/No", "True/False", "On/Off", "General Date",
// "Long Date", "Short Date", "Long Time", "Short Time" (names ignore case) and
// picture formats: numbers with 0 # . , % and literals, up to four sections
// "positive;negative;zero;null" ("0.00", "#,###,##0.00", "####0.00000",
// "0.00##"), dates with d dd ddd dddd ddddd dddddd w ww m mm mmm mmmm q y yy
// yyyy h hh n nn s ss ttttt c AM/PM am/pm A/P a/p AMPM / : ("dd/mm/yyyy",
// "mmmm yyyy", "hh:mm"); "m" right after an hour token is minutes.
// Display rounding is half away from zero at 15 significant digits
// (2.675 -> "2.68"); a negative amount that rounds to zero shows no minus.
// Null and Empty format as "". Text that is no number or date comes back
// unchanged; a number formatted with a date pattern is taken as a date serial.
// The "Currency" format places the run's currency symbol as the locale places
// its own, and shows no symbol while the symbol is "Not Specified".

#include "variant.h"

#include <QString>

namespace vb {

QString Format(const Variant &value, const QString &pattern = QString());

// Str: numbers with a period decimal, a leading blank for zero and positive
// numbers and "-" for negative ones, no zero before the decimal point
// (" 12", "-3.5", " .25"), up to 15 significant digits, "E+nn" beyond.
// Null gives "".
QString Str(const Variant &value);

// CStr: the regional text of a value: numbers with the locale's decimal
// separator and no leading blank, Booleans "True"/"False", dates in the general
// date form (short date, and the long time when there is one), Empty "".
// Null raises error 94.
QString CStr(const Variant &value);

} // namespace vb
