#include "conversions.h"
#include "format.h"
#include "locale.h"
#include "parse.h"
#include "base/tav_error.h"

QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}

namespace {

[[noreturn]] void conversionOverflow()
{
    throw TavError(6, QStringLiteral("Overflow"), QStringLiteral("MakeReportSectionCode"));
}

int checked16(long v)
{
    if (v < -32768 || v > 32767) conversionOverflow();
    return int(v);
}

} // namespace

QString NonBlankText(const Variant &value)
{
    if (value.isNull() || value.isEmpty()) return QStringLiteral(" ");
    const QString text = value.isText() ? *value.get<QString>() : vb::CStr(value);
    const QStringView t = trimBlanks(text);
    if (t.isEmpty()) return QStringLiteral(" ");
    return t.size() == text.size() ? text : t.toString();
}

bool IsBlank(const Variant &value)
{
    if (value.isNull() || value.isEmpty()) return true;
    if (!value.isText()) return false;
    return trimBlanks(*value.get<QString>()).isEmpty();
}

double TextToNumber(const Variant &value)
{
    switch (value.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        return 0.0;
    case Variant::Type::Boolean:
        return *value.get<bool>() ? -1.0 : 0.0;
    case Variant::Type::Long:
        return double(*value.get<std::int64_t>());
    case Variant::Type::Double:
        return *value.get<double>();
    case Variant::Type::Currency:
        return value.get<::Currency>()->toDouble();
    case Variant::Type::Date:
        return 0.0; // a date is no number to the regional rules
    case Variant::Type::String:
        break;
    }
    const QString &text = *value.get<QString>();
    double d = 0.0;
    if (vb::TryParseNumber(text, d)) return d;
    const QString symbol = Locale::currencySymbol();
    if (symbol.isEmpty()) return 0.0;
    const qsizetype at = text.indexOf(symbol, 0, Qt::CaseSensitive);
    if (at < 0) return 0.0;
    QString rest = text;
    rest.remove(at, symbol.size());
    if (vb::TryParseNumber(rest, d)) return d;
    return 0.0;
}

int MakeReportSectionCode(int kind, int group, int section)
{
    checked16(kind);
    checked16(group);
    checked16(section);
    const int base = checked16(long(kind) * 1000);
    const int withGroup = checked16(long(base) + group % 25);
    return checked16(long(withGroup) + (section % 40) * 25);
}

int CustomerPriceListEntry(const Variant &priceList)
{
    if (!priceList.isText()) return 0;
    static const QString lists[] = {
            QStringLiteral("List A"), QStringLiteral("List B"), QStringLiteral("List C"),
            QStringLiteral("List D"), QStringLiteral("List E"), QStringLiteral("List F"),
    };
    const QString &p = *priceList.get<QString>();
    for (int i = 0; i < 6; ++i)
        if (p == lists[i]) return i + 1;
    return 0;
}

Variant StockPrices::entry(int index) const
{
    switch (index) {
    case 0:
        return sellPrice;
    case 1:
        return listA;
    case 2:
        return listB;
    case 3:
        return listC;
    case 4:
        return listD;
    case 5:
        return listE;
    case 6:
        return listF;
    default:
        return Variant::null();
    }
}

QString GetCustomerListPrice(const Variant &customerPriceList, const QStringList &priceCombo)
{
    return priceCombo.value(CustomerPriceListEntry(customerPriceList));
}

Variant GetCustomerListPrice(const Variant &customerPriceList, const StockPrices &prices)
{
    return prices.entry(CustomerPriceListEntry(customerPriceList));
}

void SetInvoiceCustomerListPrice(QString &comboText, const QStringList &priceCombo,
                                 const std::optional<Variant> &currentCustomerPriceList)
{
    if (!currentCustomerPriceList) return;
    comboText = GetCustomerListPrice(*currentCustomerPriceList, priceCombo);
}
