#include "report_format.h"

#include "value/format.h"

QString reportValueText(const Variant &value, const QString &format)
{
    if (value.isNull() || value.isEmpty()) return QString();
    if (!format.trimmed().isEmpty()) return vb::Format(value, format);
    switch (value.type()) {
    case Variant::Type::Currency:
        return vb::Format(value, QStringLiteral("Standard"));
    case Variant::Type::Date:
        return vb::Format(value, value.get<vb::Date>()->hasTime() ? QStringLiteral("General Date")
                                                                  : QStringLiteral("Short Date"));
    default:
        return vb::Format(value);
    }
}
