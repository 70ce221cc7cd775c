#include "locale.h"
#include "vbdate.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <memory>

namespace {

struct LocaleData {
    QLocale locale;
    QChar decimal;
    QChar group;
    QChar negative;
    QChar dateSep;
    QChar timeSep;
    QString shortDate;
    QString longDate;
    QString longTime;
    QString months[12];
    QString monthsShort[12];
    QString days[7]; // Sunday first
    QString daysShort[7];
    QString am;
    QString pm;
    QString currencyPositive; // templates with a marker for the symbol and "7" for the amount
    QString currencyNegative;
    QString dateOrder; // "dmy", "mdy" or "ymd"
    QStringList dateLiterals; // quoted texts of the short date ("г" in "d.MM.yyyy 'г'.")
};

const QChar SymbolMarker(0xE000);

QChar firstChar(const QString &s, QChar fallback) { return s.isEmpty() ? fallback : s.front(); }

// Qt's short date formats often show two-digit years; an accounting program
// shows four.
QString fourDigitYears(QString fmt)
{
    if (fmt.contains(QLatin1String("yyyy"))) return fmt;
    static const QRegularExpression yy(QStringLiteral("y+"));
    fmt.replace(yy, QStringLiteral("yyyy"));
    return fmt;
}

// Long time without the time-zone field ("h:mm:ss AP t" -> "h:mm:ss AP").
QString withoutTimeZone(QString fmt)
{
    static const QRegularExpression tz(QStringLiteral("\\s*\\bt+\\b"));
    fmt.remove(tz);
    return fmt.trimmed();
}

std::unique_ptr<LocaleData> build()
{
    auto d = std::make_unique<LocaleData>();
    const QByteArray env = qgetenv("TAV_LOCALE");
    d->locale = env.trimmed().isEmpty() ? QLocale::system() : QLocale(QString::fromLocal8Bit(env.trimmed()));
    // A machine without regional settings (LANG=C) gets US English rather than
    // Qt's "C" dates ("5 Mar 2024", no date separator).
    if (d->locale.language() == QLocale::C) d->locale = QLocale(QLocale::English, QLocale::UnitedStates);
    const QLocale &l = d->locale;
    d->decimal = firstChar(l.decimalPoint(), u'.');
    d->group = firstChar(l.groupSeparator(), u',');
    d->negative = firstChar(l.negativeSign(), u'-');
    d->shortDate = fourDigitYears(l.dateFormat(QLocale::ShortFormat));
    d->longDate = l.dateFormat(QLocale::LongFormat);
    d->longTime = withoutTimeZone(l.timeFormat(QLocale::LongFormat));

    d->dateSep = u'/';
    for (QChar c : d->shortDate) {
        if (!c.isLetter() && c != u'\'') {
            d->dateSep = c;
            break;
        }
    }
    d->timeSep = u':';
    for (QChar c : d->longTime) {
        if (!c.isLetter() && !c.isSpace()) {
            d->timeSep = c;
            break;
        }
    }
    for (QChar c : d->shortDate) {
        const QChar k = c.toLower();
        if ((k == u'd' || k == u'm' || k == u'y') && !d->dateOrder.contains(k)) d->dateOrder += k;
    }
    if (d->dateOrder.size() != 3) d->dateOrder = QStringLiteral("mdy");
    const QStringList quoted = d->shortDate.split(u'\'');
    for (qsizetype i = 1; i < quoted.size(); i += 2)
        if (!quoted[i].trimmed().isEmpty()) d->dateLiterals << quoted[i].trimmed();

    for (int m = 1; m <= 12; ++m) {
        d->months[m - 1] = l.monthName(m, QLocale::LongFormat);
        d->monthsShort[m - 1] = l.monthName(m, QLocale::ShortFormat);
    }
    for (int w = 1; w <= 7; ++w) {
        const int qtDay = w == 1 ? 7 : w - 1; // Qt: Monday = 1 .. Sunday = 7
        d->days[w - 1] = l.dayName(qtDay, QLocale::LongFormat);
        d->daysShort[w - 1] = l.dayName(qtDay, QLocale::ShortFormat);
    }
    d->am = l.amText();
    d->pm = l.pmText();
    d->currencyPositive = l.toCurrencyString(qlonglong(7), QString(SymbolMarker));
    d->currencyNegative = l.toCurrencyString(qlonglong(-7), QString(SymbolMarker));
    return d;
}

std::unique_ptr<LocaleData> &instance()
{
    static std::unique_ptr<LocaleData> d;
    return d;
}

const LocaleData &data()
{
    auto &d = instance();
    if (!d) d = build();
    return *d;
}

QString &symbol()
{
    static QString s = CurrencySymbolNotSpecified;
    return s;
}

int twoDigitYear(int y, int digits)
{
    if (digits > 2) return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

} // namespace

const QLocale &Locale::qlocale() { return data().locale; }
QString Locale::name() { return data().locale.name(); }
QChar Locale::decimalSeparator() { return data().decimal; }
QChar Locale::groupSeparator() { return data().group; }
QChar Locale::negativeSign() { return data().negative; }
QChar Locale::dateSeparator() { return data().dateSep; }
QChar Locale::timeSeparator() { return data().timeSep; }
QString Locale::shortDateFormat() { return data().shortDate; }
QString Locale::longDateFormat() { return data().longDate; }
QString Locale::longTimeFormat() { return data().longTime; }

QString Locale::monthName(int month, bool abbreviate)
{
    if (month < 1 || month > 12) return QString();
    return abbreviate ? data().monthsShort[month - 1] : data().months[month - 1];
}

QString Locale::dayName(int weekday, bool abbreviate)
{
    if (weekday < 1 || weekday > 7) return QString();
    return abbreviate ? data().daysShort[weekday - 1] : data().days[weekday - 1];
}

QString Locale::amText() { return data().am; }
QString Locale::pmText() { return data().pm; }

QString Locale::currencyText(const QString &amount, bool negative, const QString &sym)
{
    QString t = negative ? data().currencyNegative : data().currencyPositive;
    const qsizetype at = t.indexOf(u'7');
    if (at >= 0)
        t.replace(at, 1, amount);
    else
        t = (negative ? QStringLiteral("-") : QString()) + QString(SymbolMarker) + amount; // locale with its own digits
    const qsizetype m = t.indexOf(SymbolMarker);
    if (m >= 0) {
        if (sym.isEmpty()) {
            // Drop the marker and a blank that only separated it from the amount.
            qsizetype from = m, len = 1;
            if (m + 1 < t.size() && t[m + 1].isSpace())
                ++len;
            else if (m > 0 && t[m - 1].isSpace()) {
                --from;
                ++len;
            }
            t.remove(from, len);
        } else {
            t.replace(m, 1, sym);
        }
    }
    return t;
}

QString Locale::currencySymbol() { return symbol(); }
void Locale::setCurrencySymbol(const QString &s) { symbol() = s; }
bool Locale::currencySymbolSpecified() { return !symbol().isEmpty() && symbol() != CurrencySymbolNotSpecified; }

bool Locale::parseShortDate(const QString &text, vb::Date &out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    if (vb::Date::fromIso(t, out)) return true;
    // The words the regional form writes beside the numbers ("31.12.24 г.")
    // are read as separators.
    QString numbers = t;
    for (const QString &literal : data().dateLiterals)
        numbers.replace(literal, QStringLiteral(" "), Qt::CaseInsensitive);
    static const QRegularExpression sep(QStringLiteral("[/.\\-\\s]+"));
    const QStringList parts = numbers.split(sep, Qt::SkipEmptyParts);
    if (parts.size() != 3) return false;
    int values[3];
    int digits[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        digits[i] = int(parts[i].size());
        if (!ok || values[i] < 0) return false;
    }
    const QString &order = data().dateOrder;
    int y = 0, m = 0, d = 0;
    for (int i = 0; i < 3; ++i) {
        switch (order[i].unicode()) {
        case 'y':
            y = twoDigitYear(values[i], digits[i]);
            break;
        case 'm':
            m = values[i];
            break;
        default:
            d = values[i];
            break;
        }
    }
    const QDate qd(y, m, d);
    if (!qd.isValid() || y < 100 || y > 9999) return false;
    out = vb::Date(qd);
    return true;
}

void Locale::reset()
{
    instance() = build();
    symbol() = CurrencySymbolNotSpecified;
}
