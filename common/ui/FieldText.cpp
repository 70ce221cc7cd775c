#include "ui/FieldText.h"

#include "db/recordset.h"
#include "ui/msg.h"
#include "value/format.h"
#include "value/locale.h"
#include "value/parse.h"

#include <algorithm>
#include <cmath>

namespace {

bool isTextType(FieldType t) { return t == FieldType::Text || t == FieldType::Memo || t == FieldType::Unknown; }

std::optional<Variant> booleanFromText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 ||
        t.compare(QStringLiteral("Yes"), Qt::CaseInsensitive) == 0)
        return Variant(true);
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0 ||
        t.compare(QStringLiteral("No"), Qt::CaseInsensitive) == 0)
        return Variant(false);
    double d = 0;
    if (vb::TryParseNumber(t, d)) return Variant(d != 0);
    return std::nullopt;
}

// A money or fractional number: the regional rules, and a value typed with the
// regional currency symbol reads as the number without it ("R12.50" is 12.5),
// as the regional conversion of a typed value into such a column reads it.
template <typename Number> std::optional<Variant> fieldNumberFromText(const QString &text)
{
    Number n{};
    if (vb::TryParseNumber(text, n)) return Variant(n);
    const QString symbol = Locale::currencySymbol();
    if (Locale::currencySymbolSpecified() && text.contains(symbol)) {
        QString t = text;
        t.remove(t.indexOf(symbol), symbol.size());
        if (vb::TryParseNumber(t, n)) return Variant(n);
    }
    return std::nullopt;
}

} // namespace

FieldTextRule FieldTextRule::of(const Field &field)
{
    return FieldTextRule{field.fieldType(), field.required(), field.allowZeroLength()};
}

std::optional<Variant> fieldValueFromText(const QString &text, const FieldTextRule &rule)
{
    const FieldType type = rule.type;
    if (text.trimmed().isEmpty()) {
        if (isTextType(type) && !text.isEmpty()) return Variant(text);
        if (isTextType(type) && rule.required && rule.allowZeroLength) return Variant(QString());
        return Variant::null();
    }
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Unknown:
        return Variant(text);
    case FieldType::Boolean:
        return booleanFromText(text);
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        double d = 0;
        if (!vb::TryParseNumber(text, d)) return std::nullopt;
        // One past the field's range is read; fitsFieldRange refuses it.
        const std::optional<long long> whole = wholeNumber(d);
        if (!whole) return std::nullopt;
        return Variant(*whole);
    }
    case FieldType::Currency:
        return fieldNumberFromText<::Currency>(text);
    case FieldType::Single:
    case FieldType::Double:
        return fieldNumberFromText<double>(text);
    case FieldType::Date: {
        vb::Date d;
        if (Locale::parseShortDate(text.trimmed(), d) || vb::Date::fromIso(text.trimmed(), d)) return Variant(d);
        return std::nullopt;
    }
    }
    return Variant(text);
}

std::optional<long long> wholeNumber(double number)
{
    if (!std::isfinite(number)) return std::nullopt;
    const double whole = std::nearbyint(number);
    if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0) return std::nullopt;
    return static_cast<long long>(whole);
}

bool fitsFieldRange(const Variant &value, FieldType type)
{
    if (value.isNull() || value.isEmpty()) return true;
    long long least = 0;
    long long most = 0;
    switch (type) {
    case FieldType::Byte:
        most = 255;
        break;
    case FieldType::Integer:
        least = -32768;
        most = 32767;
        break;
    case FieldType::Long:
        least = -2147483648LL;
        most = 2147483647LL;
        break;
    default:
        return true;
    }
    const long long n = value.toLongLong();
    return n >= least && n <= most;
}

std::optional<Variant> typedFieldValue(const QString &text, const FieldTextRule &rule)
{
    std::optional<Variant> v = fieldValueFromText(text, rule);
    if (v) return v;
    Msg::show(invalidFieldValueBox(rule));
    return std::nullopt;
}

MsgRequest invalidFieldValueBox(const FieldTextRule &rule)
{
    MsgRequest box;
    box.icon = MsgIcon::Exclamation;
    box.buttons = MsgButtons::OK;
    if (rule.type == FieldType::Date) {
        box.title = QStringLiteral("Invalid Date");
        box.text = QStringLiteral("You must enter a valid date!");
    } else {
        box.title = QStringLiteral("Invalid Number");
        box.text = QStringLiteral("You must enter a number!");
    }
    return box;
}

QString fieldValueText(const Variant &value, const QString &displayFormat)
{
    if (value.isNull() || value.isEmpty()) return QString();
    return vb::Format(value, displayFormat);
}

int dateBoxLength(int limit)
{
    const QString widest = vb::Format(Variant(vb::Date(2026, 12, 28)), QStringLiteral("Short Date"));
    return std::max(limit, int(widest.size()));
}
