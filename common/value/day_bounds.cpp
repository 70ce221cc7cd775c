#include "value/day_bounds.h"

namespace {
constexpr std::int64_t kDay = 86400;
}

DayBounds dayBounds(const vb::Date &first, const vb::Date &last)
{
    const std::int64_t lastDay = last.datePart().seconds();
    return {Variant(first.datePart()), Variant(vb::Date::fromSeconds(lastDay + kDay - 1)),
            Variant(vb::Date::fromSeconds(lastDay + kDay))};
}

Variant instantBound(const vb::Date &t)
{
    QString text = t.toIso();
    if (!t.hasTime()) text += QStringLiteral(" 00:00:00");
    return Variant(text);
}
