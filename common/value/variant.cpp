#include "variant.h"
#include "decimal_text.h"
#include "locale.h"
#include "parse.h"
#include "base/tav_error.h"

#include <cmath>

namespace {
[[noreturn]] void invalidNull()
{
    throw TavError(94, QStringLiteral("Invalid use of Null"), QStringLiteral("Variant"));
}
[[noreturn]] void variantTypeMismatch() { throw TavError(13, QStringLiteral("Type mismatch"), QStringLiteral("Variant")); }

// Text read as a number by the regional rules (CDbl and IsNumeric alike).
bool parsePlainNumber(const QString &text, double &out) { return vb::TryParseNumber(text, out); }
} // namespace

bool Variant::isNumeric() const
{
    switch (type()) {
    case Type::Empty:
    case Type::Boolean:
    case Type::Long:
    case Type::Double:
    case Type::Currency:
        return true;
    case Type::String: {
        double d;
        return parsePlainNumber(*get<QString>(), d);
    }
    default:
        return false;
    }
}

double Variant::toDouble() const
{
    switch (type()) {
    case Type::Empty:
        return 0.0;
    case Type::Null:
        invalidNull();
    case Type::Boolean:
        return *get<bool>() ? -1.0 : 0.0;
    case Type::Long:
        return double(*get<std::int64_t>());
    case Type::Double:
        return *get<double>();
    case Type::Currency:
        return get<::Currency>()->toDouble();
    case Type::Date:
        return get<vb::Date>()->serial();
    case Type::String: {
        double d;
        if (!parsePlainNumber(*get<QString>(), d)) variantTypeMismatch();
        return d;
    }
    }
    variantTypeMismatch();
}

std::int64_t Variant::toLongLong() const
{
    if (type() == Type::Long) return *get<std::int64_t>();
    const double d = toDouble();
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
        throw TavError(6, QStringLiteral("Overflow"), QStringLiteral("Variant"));
    return std::int64_t(std::nearbyint(d));
}

::Currency Variant::toCurrency() const
{
    switch (type()) {
    case Type::Currency:
        return *get<::Currency>();
    case Type::Long:
        return ::Currency(*get<std::int64_t>());
    case Type::String: {
        ::Currency c;
        if (vb::TryParseNumber(*get<QString>(), c)) return c;
        variantTypeMismatch();
    }
    default:
        return ::Currency::fromDouble(toDouble());
    }
}

bool Variant::toBool() const
{
    switch (type()) {
    case Type::Boolean:
        return *get<bool>();
    case Type::String: {
        const QString t = get<QString>()->trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
        return toDouble() != 0.0;
    }
    case Type::Currency:
        return !get<::Currency>()->isZero();
    default:
        return toDouble() != 0.0;
    }
}

vb::Date Variant::toDate() const
{
    switch (type()) {
    case Type::Null:
        invalidNull();
    case Type::Date:
        return *get<vb::Date>();
    case Type::String: {
        vb::Date d;
        if (vb::Date::fromIso(*get<QString>(), d) || Locale::parseShortDate(*get<QString>(), d)) return d;
        variantTypeMismatch();
    }
    default:
        return vb::Date::fromSerial(toDouble());
    }
}

QString Variant::toString() const
{
    if (isNull()) invalidNull();
    return toText();
}

QString Variant::toText() const
{
    switch (type()) {
    case Type::Empty:
    case Type::Null:
        return QString();
    case Type::Boolean:
        return *get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Long:
        return QString::number(*get<std::int64_t>());
    case Type::Double:
        return vb::detail::doubleText(*get<double>());
    case Type::Currency:
        return get<::Currency>()->toString();
    case Type::Date:
        return get<vb::Date>()->toIso();
    case Type::String:
        return *get<QString>();
    }
    return QString();
}

QVariant Variant::toQVariant() const
{
    switch (type()) {
    case Type::Empty:
    case Type::Null:
        return QVariant();
    case Type::Boolean:
        return QVariant(qlonglong(*get<bool>() ? 1 : 0));
    case Type::Long:
        return QVariant(qlonglong(*get<std::int64_t>()));
    case Type::Double:
        return QVariant(*get<double>());
    case Type::Currency:
        return QVariant(get<::Currency>()->toDouble());
    case Type::Date:
        return QVariant(get<vb::Date>()->toIso());
    case Type::String:
        return QVariant(*get<QString>());
    }
    return QVariant();
}
