#pragma once
// Reading numbers from text. Three readers, each used where its rule is wanted:
//  - TextToNumber (conversions.h): lenient, regional rules, strips the currency
//    symbol, 0 for anything else;
//  - vb::Val: the leading number of a text with a period decimal;
//  - vb::CDblStrict: the regional rules, raising error 13 (Type mismatch) on junk.
// The regional rules (vb::TryParseNumber) accept surrounding blanks, a sign
// before or after the number or parentheses around it, the locale's group
// separator before each group of three digits of the whole part ("1,234",
// never "2,5"), the locale's decimal separator
// and an exponent ("1.5E3").

#include "currency.h"

#include <QString>
#include <QStringView>

class Variant;

namespace vb {

bool TryParseNumber(QStringView text, double &out);
// Exact for up to four decimals (rounds half to even beyond).
bool TryParseNumber(QStringView text, ::Currency &out);
bool IsNumericText(QStringView text);

// Val: blanks, tabs and line feeds are ignored anywhere; reads an optional
// sign, digits with a period decimal and an exponent (E or D) as far as they go;
// "&H" / "&O" read hexadecimal / octal (16-bit when up to 4 hex digits, 32-bit
// up to 8). Anything else gives 0.
double Val(const QString &text);

// Regional conversion of text to a number; raises error 13 when the text is no number.
double CDblStrict(const QString &text);
// As above for a value: Null raises 94, Empty is 0, Booleans -1/0, dates their serial.
double CDblStrict(const Variant &value);

} // namespace vb
