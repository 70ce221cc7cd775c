#include "purchasing/core/LineArithmetic.h"

#include "value/conversions.h"

LineEdit lineArithmetic(const QString &field, const Variant &edited,
                        const std::function<Variant(const QString &field)> &cell, const LineEditSettings &settings)
{
    LineEdit out;
    const double n = TextToNumber(edited);
    const auto num = [&](const char *name) { return TextToNumber(cell(QLatin1String(name))); };
    const auto write = [&](const char *name, double value) {
        out.writes.push_back({QLatin1String(name), Variant(value)});
    };
    bool note = false;
    if (field == QLatin1String("QtyToOrder")) {
        write("ForeignFob", n * num("ForeignPri"));
        write("ForeignTot", n * num("ForeignPri") * num("SurchDisc"));
        write("ExpTotC", n * num("OrdPrice"));
        note = true;
    } else if (field == QLatin1String("OrdPrice")) {
        write("ExpTotC", n * num("QtyToOrder"));
        note = true;
    } else if (field == QLatin1String("ForeignPri")) {
        write("ForeignFob", n * num("QtyToOrder"));
        write("ForeignTot", n * num("QtyToOrder") * num("SurchDisc"));
    } else if (field == QLatin1String("SurchDisc")) {
        write("ForeignTot", n * num("ForeignPri") * num("QtyToOrder"));
    } else if (field == QLatin1String("QtyReceived")) {
        write("BalOwing", num("QtyToOrder") - n);
        out.captureSerials = settings.serialTracking;
    }
    if (note && settings.addUserName)
        out.writes.push_back({QStringLiteral("Notes"), Variant(settings.userName)});
    return out;
}

StockCover stockCover(double sixMonthSales, double inStock)
{
    StockCover c;
    c.overSixMonths = sixMonthSales < inStock ? 0 : inStock - sixMonthSales;
    c.underSixMonths = sixMonthSales > inStock ? sixMonthSales - inStock : 0;
    return c;
}
