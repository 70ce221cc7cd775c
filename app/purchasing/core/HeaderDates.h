#pragma once
// A date typed into a header box of the purchase order window (order,
// expected or received date): the date, or nothing when the box is empty or
// holds no date.

#include "base/tav_error.h"
#include "value/variant.h"
#include "value/vbdate.h"

#include <QString>
#include <optional>

inline std::optional<vb::Date> headerDate(const QString &text)
{
    if (text.trimmed().isEmpty()) return std::nullopt;
    try {
        return Variant(text.trimmed()).toDate();
    } catch (const TavError &) {
        return std::nullopt;
    }
}
