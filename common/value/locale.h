#pragma once
// The regional settings of the run: separators, date and time formats, month
// and day names, and the currency symbol shown in and taken out of amounts.
//
// Built once from QLocale::system(); the environment variable TAV_LOCALE
// ("en_US", "de_DE", "en_ZA", ...) overrides the system locale (tests set it);
// the "C" locale of a machine without regional settings counts as en_US.
// The currency symbol does not come from the locale: start-up reads the
// configuration file's [intl] sCurrency and hands it to setCurrencySymbol();
// until then it is "Not Specified".

#include <QChar>
#include <QLocale>
#include <QString>

namespace vb {
class Date;
}

// The symbol written on documents in the home currency.
inline const QString HomeCurrencySymbol = QStringLiteral("R");
// The currency symbol when the configuration file names none.
inline const QString CurrencySymbolNotSpecified = QStringLiteral("Not Specified");

class Locale {
public:
    // The Qt locale the service was built from.
    static const QLocale &qlocale();
    static QString name();

    static QChar decimalSeparator();
    static QChar groupSeparator();
    static QChar negativeSign();
    // First separator of the short date ("/" in "M/d/yyyy") and the time separator.
    static QChar dateSeparator();
    static QChar timeSeparator();

    // Qt date/time format strings. The short date always shows four-digit
    // years; the long time carries no time-zone name.
    static QString shortDateFormat();
    static QString longDateFormat();
    static QString longTimeFormat();

    // month 1..12; weekday 1..7 with Sunday = 1.
    static QString monthName(int month, bool abbreviate = false);
    static QString dayName(int weekday, bool abbreviate = false);
    static QString amText();
    static QString pmText();

    // Lays out an amount (already formatted, without sign) with a symbol as the
    // locale places it, for positive or negative amounts, e.g. "$1.00", "($1.00)",
    // "1,00 €". An empty symbol gives the amount with the sign only.
    static QString currencyText(const QString &amount, bool negative, const QString &symbol);

    // The run's currency symbol: [intl] sCurrency, "Not Specified" when never set.
    static QString currencySymbol();
    static void setCurrencySymbol(const QString &symbol);
    static bool currencySymbolSpecified();

    // Reads a date typed in the regional short date form (day, month and year in
    // the locale's order, any of "/ . -" between them, two-digit years 30-99 in
    // the 1900s and 00-29 in the 2000s; a word the regional form writes beside
    // the numbers, as "г." in "31.12.2024 г.", may stand there) or ISO
    // "YYYY-MM-DD". False when it is none.
    static bool parseShortDate(const QString &text, vb::Date &out);

    // Rebuilds the service from TAV_LOCALE / the system locale and sets the
    // currency symbol back to "Not Specified".
    static void reset();
};
