#pragma once
// Text and field values: what the text typed into a bound control stores in a
// field, and what a field's value shows in a control.
//
// Reading typed text by the field's type:
//  - Text, Memo: the text as typed. An empty text is Null, or "" for a required
//    field that allows a zero-length text; blanks alone are kept as typed.
//  - Every other type: blank text is Null.
//  - Boolean: True/Yes, False/No (any case), or a number (non-zero is True).
//  - Byte, Integer, Long: a number in the regional format, rounded half to even.
//  - Currency: a number in the regional format at full precision, with or
//    without the regional currency symbol.
//  - Single, Double: a number in the regional format, with or without the
//    regional currency symbol (a price kept as a Double reads as a money column does).
//  - Date: the regional short date, or yyyy-mm-dd.
// Anything else is no value of the field.

// (moc cannot read the C++20 library headers these pull in.)
#ifndef Q_MOC_RUN
#include "db/field_info.h"
#include "errors/message_sink.h"
#include "value/variant.h"
#endif

#include <QString>
#include <optional>

class Field;

// What decides how a field reads text: its type, and whether an empty text is "" rather than Null.
struct FieldTextRule {
    FieldType type = FieldType::Text;
    bool required = false;
    bool allowZeroLength = false;

    static FieldTextRule of(const Field &field);
};

// The text as a value of the field; nullopt when the text is no value of its type.
std::optional<Variant> fieldValueFromText(const QString &text, const FieldTextRule &rule);

// A number as a whole number, rounded half to even (CLng); nullopt past any
// whole number the program holds.
std::optional<long long> wholeNumber(double number);

// Whether a value read for a Byte, Integer or Long field lies within what the
// field holds (0 to 255, -32768 to 32767, -2147483648 to 2147483647); Null and
// a value of any other type fit. A number beyond would be stored as no such
// field can hold it.
bool fitsFieldRange(const Variant &value, FieldType type);

// The text a clerk typed into a cell or box, as a value of its field: as
// fieldValueFromText, and when it is no value of that type the clerk is told
// so (invalidFieldValueBox) and nullopt comes back: the caller keeps what the
// cell held.
std::optional<Variant> typedFieldValue(const QString &text, const FieldTextRule &rule);

// The box that refuses a text that is no value of the field: "You must enter a
// valid date!" titled "Invalid Date" for a date field, else "You must enter a
// number!" titled "Invalid Number". For a window that shows it later (the
// refusal of a cell left by a press on a button, shown by that button).
MsgRequest invalidFieldValueBox(const FieldTextRule &rule);

// The value as a control shows it: vb::Format with the display format ("" = general);
// Null and Empty show as an empty text.
QString fieldValueText(const Variant &value, const QString &displayFormat = QString());

// The characters a box for a date typed the regional way holds: `limit`, or
// the length of the regional short date of a day and month of two digits
// where that is longer ("28. 12. 2026" on a Slovak desktop). A date shown or
// typed there whole is then read back whole, not cut at the limit and read as
// another year or as no date.
int dateBoxLength(int limit);
