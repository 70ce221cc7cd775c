#include "format.h"
#include "decimal_text.h"
#include "locale.h"
#include "parse.h"
#include "base/tav_error.h"

#include <QStringList>
#include <cmath>
#include <vector>

namespace vb {
namespace {

using detail::Decimal;
using detail::doubleText;

// ---- values as numbers and dates ------------------------------------------

bool toDecimal(const Variant &v, Decimal &out)
{
    switch (v.type()) {
    case Variant::Type::Empty:
        out = Decimal();
        return true;
    case Variant::Type::Null:
        return false;
    case Variant::Type::Boolean:
        out = Decimal::fromInt(*v.get<bool>() ? -1 : 0);
        return true;
    case Variant::Type::Long:
        out = Decimal::fromInt(*v.get<std::int64_t>());
        return true;
    case Variant::Type::Double:
        out = Decimal::fromDouble(*v.get<double>());
        return true;
    case Variant::Type::Currency:
        out = Decimal::fromCurrency(*v.get<::Currency>());
        return true;
    case Variant::Type::Date:
        out = Decimal::fromDouble(v.get<Date>()->serial());
        return true;
    case Variant::Type::String: {
        double d;
        if (!TryParseNumber(*v.get<QString>(), d)) return false;
        out = Decimal::fromDouble(d);
        return true;
    }
    }
    return false;
}

bool toDate(const Variant &v, Date &out)
{
    switch (v.type()) {
    case Variant::Type::Date:
        out = *v.get<Date>();
        return true;
    case Variant::Type::String: {
        const QString &s = *v.get<QString>();
        if (Date::fromIso(s, out) || Locale::parseShortDate(s, out)) return true;
        double d;
        if (!TryParseNumber(s, d)) return false;
        out = Date::fromSerial(d);
        return true;
    }
    case Variant::Type::Null:
        return false;
    default: {
        Decimal d;
        if (!toDecimal(v, d)) return false;
        out = Date::fromSerial(d.toDouble());
        return true;
    }
    }
}

// ---- numbers ----------------------------------------------------------------

QString grouped(const std::string &digits)
{
    const QChar sep = Locale::groupSeparator();
    QString s;
    s.reserve(qsizetype(digits.size() + digits.size() / 3));
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) s += sep;
        s += QLatin1Char(digits[std::size_t(i)]);
    }
    return s;
}

// |d| with a fixed number of decimals, optionally grouped; d already rounded.
QString fixedText(const Decimal &d, int decimals, bool group)
{
    QString s = d.intDigits.empty() ? QStringLiteral("0")
                                    : (group ? grouped(d.intDigits)
                                             : QString::fromLatin1(d.intDigits.data(), qsizetype(d.intDigits.size())));
    if (decimals > 0) {
        s += Locale::decimalSeparator();
        std::string f = d.fracDigits;
        f.resize(std::size_t(decimals), '0');
        s += QString::fromLatin1(f.data(), qsizetype(f.size()));
    }
    return s;
}

QString namedNumber(Decimal d, int kind)
{
    // kind: 0 Fixed, 1 Standard, 2 Currency, 3 Percent
    if (kind == 3) d.shift(2);
    d.roundHalfAway(2);
    const QString body = fixedText(d, 2, kind == 1 || kind == 2);
    if (kind == 2) {
        const QString sym = Locale::currencySymbolSpecified() ? Locale::currencySymbol() : QString();
        return Locale::currencyText(body, d.negative, sym);
    }
    QString s = d.negative ? QString(Locale::negativeSign()) + body : body;
    if (kind == 3) s += u'%';
    return s;
}

enum class Tok { Zero, Hash, Point, Comma, Percent, Literal };
struct Item {
    Tok kind;
    QString text;
};

std::vector<Item> tokeniseNumberPicture(const QString &p)
{
    std::vector<Item> items;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            const qsizetype end = p.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? p.size() : end;
            items.push_back({Tok::Literal, p.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < p.size()) items.push_back({Tok::Literal, QString(p[++i])});
        } else if (c == u'0')
            items.push_back({Tok::Zero, {}});
        else if (c == u'#')
            items.push_back({Tok::Hash, {}});
        else if (c == u'.')
            items.push_back({Tok::Point, {}});
        else if (c == u',')
            items.push_back({Tok::Comma, {}});
        else if (c == u'%')
            items.push_back({Tok::Percent, {}});
        else
            items.push_back({Tok::Literal, QString(c)});
    }
    return items;
}

bool isDigitTok(Tok t) { return t == Tok::Zero || t == Tok::Hash; }

QString renderNumberPicture(const QString &section, Decimal d, bool minus)
{
    std::vector<Item> items = tokeniseNumberPicture(section);
    // Only the first period is the decimal point; later ones are literals.
    qsizetype point = -1;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (items[k].kind != Tok::Point) continue;
        if (point < 0)
            point = qsizetype(k);
        else
            items[k] = {Tok::Literal, QStringLiteral(".")};
    }
    const qsizetype intEnd = point < 0 ? qsizetype(items.size()) : point;

    qsizetype firstInt = -1, lastInt = -1;
    for (qsizetype k = 0; k < intEnd; ++k)
        if (isDigitTok(items[std::size_t(k)].kind)) {
            if (firstInt < 0) firstInt = k;
            lastInt = k;
        }

    bool group = false;
    int scale = 0;
    for (qsizetype k = 0; k < intEnd; ++k) {
        if (items[std::size_t(k)].kind != Tok::Comma) continue;
        if (firstInt >= 0 && k > firstInt && k < lastInt)
            group = true;
        else if (lastInt >= 0 && k > lastInt)
            ++scale; // thousands scaling: "0,"
    }
    int percents = 0;
    int fracZeros = 0, fracMax = 0, zeroRun = -1;
    for (qsizetype k = 0; k < qsizetype(items.size()); ++k) {
        const Tok t = items[std::size_t(k)].kind;
        if (t == Tok::Percent) ++percents;
        if (point >= 0 && k > point && isDigitTok(t)) {
            ++fracMax;
            if (t == Tok::Zero) fracZeros = fracMax;
        }
        if (k < intEnd && t == Tok::Zero && zeroRun < 0) zeroRun = int(k);
    }
    int minInt = 0;
    if (zeroRun >= 0)
        for (qsizetype k = zeroRun; k < intEnd; ++k)
            if (isDigitTok(items[std::size_t(k)].kind)) ++minInt;

    d.shift(2 * percents - 3 * scale);
    d.roundHalfAway(fracMax);
    const bool showMinus = minus && d.negative && !d.isZero();

    std::string intDigits = d.intDigits;
    if (int(intDigits.size()) < minInt) intDigits.insert(0, std::size_t(minInt) - intDigits.size(), '0');
    std::string frac = d.fracDigits;
    if (int(frac.size()) < fracZeros) frac.resize(std::size_t(fracZeros), '0');

    // Whole-part digits per placeholder, filled from the right; the leftmost
    // placeholder takes any digits left over.
    std::vector<QString> intText(items.size());
    if (firstInt >= 0) {
        if (group) {
            intText[std::size_t(firstInt)] = intDigits.empty() ? QString() : grouped(intDigits);
        } else {
            qsizetype pos = qsizetype(intDigits.size());
            for (qsizetype k = lastInt; k >= firstInt; --k) {
                if (!isDigitTok(items[std::size_t(k)].kind)) continue;
                if (k == firstInt) {
                    intText[std::size_t(k)] = QString::fromLatin1(intDigits.data(), pos);
                } else if (pos > 0) {
                    intText[std::size_t(k)] = QChar(QLatin1Char(intDigits[std::size_t(--pos)]));
                }
            }
        }
    }

    QString out;
    int fracIndex = 0;
    for (qsizetype k = 0; k < qsizetype(items.size()); ++k) {
        const Item &it = items[std::size_t(k)];
        switch (it.kind) {
        case Tok::Zero:
        case Tok::Hash:
            if (point >= 0 && k > point) {
                if (fracIndex < int(frac.size())) out += QLatin1Char(frac[std::size_t(fracIndex)]);
                ++fracIndex;
            } else {
                out += intText[std::size_t(k)];
            }
            break;
        case Tok::Point:
            out += Locale::decimalSeparator();
            break;
        case Tok::Comma:
            break;
        case Tok::Percent:
            out += u'%';
            break;
        case Tok::Literal:
            out += it.text;
            break;
        }
    }
    return showMinus ? QString(Locale::negativeSign()) + out : out;
}

QStringList splitSections(const QString &p)
{
    QStringList sections;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') quoted = !quoted;
        if (c == u'\\' && i + 1 < p.size()) {
            cur += c;
            cur += p[++i];
            continue;
        }
        if (c == u';' && !quoted) {
            sections << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    sections << cur;
    return sections;
}

QString formatNumberPicture(const Variant &v, const QString &pattern)
{
    const QStringList sections = splitSections(pattern);
    if (v.isNull()) {
        if (sections.size() >= 4) return renderNumberPicture(sections[3], Decimal(), false);
        return QString();
    }
    Decimal d;
    if (!toDecimal(v, d)) return v.toText();
    if (d.isZero() && sections.size() >= 3 && !sections[2].isEmpty()) return renderNumberPicture(sections[2], d, false);
    if (d.negative && sections.size() >= 2 && !sections[1].isEmpty()) {
        d.negative = false;
        return renderNumberPicture(sections[1], d, false);
    }
    return renderNumberPicture(sections[0], d, true);
}

// ---- dates ------------------------------------------------------------------

QString shortDate(const Date &d) { return Locale::qlocale().toString(d.toQDate(), Locale::shortDateFormat()); }
QString longDate(const Date &d) { return Locale::qlocale().toString(d.toQDate(), Locale::longDateFormat()); }
QString longTime(const Date &d) { return Locale::qlocale().toString(d.toQDateTime().time(), Locale::longTimeFormat()); }

QString generalDate(const Date &d)
{
    const bool hasDay = d.datePart().seconds() != 0;
    if (!d.hasTime()) return shortDate(d);
    if (!hasDay) return longTime(d);
    return shortDate(d) + u' ' + longTime(d);
}

QString two(int n) { return QString::number(n).rightJustified(2, u'0'); }

bool startsWithCI(const QString &p, qsizetype i, QLatin1String what)
{
    return p.mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

bool hasAmPm(const QString &p)
{
    bool quoted = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p[i] == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (p[i] == u'\\') {
            ++i;
            continue;
        }
        if (startsWithCI(p, i, QLatin1String("am/pm")) || startsWithCI(p, i, QLatin1String("a/p")) ||
            startsWithCI(p, i, QLatin1String("ampm")))
            return true;
    }
    return false;
}

QString formatDatePicture(const Date &d, const QString &p)
{
    const bool twelve = hasAmPm(p);
    QString out;
    bool afterHour = false;
    const int hour = d.hour();
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        if (c == u'"') {
            const qsizetype end = p.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? p.size() : end;
            out += p.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < p.size()) out += p[i + 1];
            i += 2;
            continue;
        }
        if (c == u'/') {
            out += Locale::dateSeparator();
            ++i;
            continue;
        }
        if (c == u':') {
            out += Locale::timeSeparator();
            ++i;
            continue;
        }
        if (c == u'a' || c == u'A') {
            const bool pm = hour >= 12;
            if (startsWithCI(p, i, QLatin1String("am/pm"))) {
                const bool upper = p[i].isUpper();
                out += upper ? (pm ? QStringLiteral("PM") : QStringLiteral("AM"))
                             : (pm ? QStringLiteral("pm") : QStringLiteral("am"));
                i += 5;
                continue;
            }
            if (startsWithCI(p, i, QLatin1String("a/p"))) {
                const bool upper = p[i].isUpper();
                out += upper ? (pm ? u'P' : u'A') : (pm ? u'p' : u'a');
                i += 3;
                continue;
            }
            if (startsWithCI(p, i, QLatin1String("ampm"))) {
                out += pm ? Locale::pmText() : Locale::amText();
                i += 4;
                continue;
            }
        }
        const QChar k = c.toLower();
        qsizetype run = 1;
        while (i + run < p.size() && p[i + run].toLower() == k) ++run;
        qsizetype used = run;
        switch (k.unicode()) {
        case 'd':
            if (run == 1)
                out += QString::number(d.day());
            else if (run == 2)
                out += two(d.day());
            else if (run == 3)
                out += Locale::dayName(Weekday(d), true);
            else if (run == 4)
                out += Locale::dayName(Weekday(d), false);
            else if (run == 5)
                out += shortDate(d);
            else {
                out += longDate(d);
                used = 6;
            }
            afterHour = false;
            break;
        case 'w':
            used = std::min<qsizetype>(run, 2);
            out += QString::number(used == 2 ? DatePart(QStringLiteral("ww"), d) : Weekday(d));
            afterHour = false;
            break;
        case 'm':
            if (run <= 2 && afterHour) {
                out += run == 1 ? QString::number(d.minute()) : two(d.minute());
            } else if (run == 1)
                out += QString::number(d.month());
            else if (run == 2)
                out += two(d.month());
            else if (run == 3)
                out += Locale::monthName(d.month(), true);
            else {
                out += Locale::monthName(d.month(), false);
                used = 4;
            }
            afterHour = false;
            break;
        case 'q':
            used = 1;
            out += QString::number((d.month() - 1) / 3 + 1);
            afterHour = false;
            break;
        case 'y':
            if (run >= 4) {
                out += QString::number(d.year()).rightJustified(4, u'0');
                used = 4;
            } else if (run >= 2) {
                out += two(d.year() % 100);
                used = 2;
            } else
                out += QString::number(d.toQDate().dayOfYear());
            afterHour = false;
            break;
        case 'h': {
            used = std::min<qsizetype>(run, 2);
            int h = hour;
            if (twelve) {
                h %= 12;
                if (h == 0) h = 12;
            }
            out += used == 1 ? QString::number(h) : two(h);
            afterHour = true;
            break;
        }
        case 'n':
            used = std::min<qsizetype>(run, 2);
            out += used == 1 ? QString::number(d.minute()) : two(d.minute());
            afterHour = false;
            break;
        case 's':
            used = std::min<qsizetype>(run, 2);
            out += used == 1 ? QString::number(d.second()) : two(d.second());
            afterHour = false;
            break;
        case 't':
            if (run >= 5) {
                out += longTime(d);
                used = 5;
            } else
                out += p.mid(i, run);
            afterHour = false;
            break;
        case 'c':
            used = 1;
            out += generalDate(d);
            afterHour = false;
            break;
        default:
            used = 1;
            out += c;
            break;
        }
        i += used;
    }
    return out;
}

bool isDatePicture(const QString &p)
{
    bool quoted = false;
    bool dateLetter = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (c == u'0' || c == u'#') return false;
        switch (c.toLower().unicode()) {
        case 'd':
        case 'w':
        case 'm':
        case 'q':
        case 'y':
        case 'h':
        case 'n':
        case 's':
        case 't':
        case 'c':
            dateLetter = true;
            break;
        default:
            break;
        }
    }
    return dateLetter;
}

// ---- plain number text ------------------------------------------------------

QString currencyPlain(::Currency c, QChar decimal)
{
    QString s = c.toString();
    if (decimal != u'.') s.replace(u'.', decimal);
    return s;
}

QString formatNamedOrPicture(const Variant &v, const QString &pattern)
{
    struct Named {
        const char *name;
        int kind;
    };
    // kinds: 0..3 numbers, 10.. Yes/No family, 20.. dates
    static const Named named[] = {
            {"fixed", 0},      {"standard", 1},    {"currency", 2},   {"percent", 3},
            {"yes/no", 10},    {"true/false", 11}, {"on/off", 12},    {"general date", 20},
            {"long date", 21}, {"short date", 22}, {"long time", 23}, {"short time", 24},
    };
    for (const Named &n : named) {
        if (pattern.compare(QLatin1String(n.name), Qt::CaseInsensitive) != 0) continue;
        if (n.kind < 10) {
            Decimal d;
            if (!toDecimal(v, d)) return v.toText();
            return namedNumber(d, n.kind);
        }
        if (n.kind < 20) {
            Decimal d;
            if (!toDecimal(v, d)) return v.toText();
            const bool yes = !d.isZero();
            if (n.kind == 10) return yes ? QStringLiteral("Yes") : QStringLiteral("No");
            if (n.kind == 11) return yes ? QStringLiteral("True") : QStringLiteral("False");
            return yes ? QStringLiteral("On") : QStringLiteral("Off");
        }
        Date d;
        if (!toDate(v, d)) return v.toText();
        switch (n.kind) {
        case 20:
            return generalDate(d);
        case 21:
            return longDate(d);
        case 22:
            return shortDate(d);
        case 23:
            return longTime(d);
        default:
            return two(d.hour()) + Locale::timeSeparator() + two(d.minute());
        }
    }
    if (isDatePicture(pattern)) {
        Date d;
        if (!toDate(v, d)) return v.toText();
        return formatDatePicture(d, pattern);
    }
    return formatNumberPicture(v, pattern);
}

} // namespace

QString Format(const Variant &value, const QString &pattern)
{
    if (value.isEmpty()) return QString();
    if (value.isNull()) {
        if (pattern.isEmpty() || isDatePicture(pattern)) return QString();
        return formatNumberPicture(value, pattern);
    }
    if (pattern.isEmpty()) return CStr(value);
    return formatNamedOrPicture(value, pattern);
}

QString Str(const Variant &value)
{
    QString s;
    switch (value.type()) {
    case Variant::Type::Null:
        return QString();
    case Variant::Type::Empty:
        s = QStringLiteral("0");
        break;
    case Variant::Type::Boolean:
        return *value.get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    case Variant::Type::Long:
        s = QString::number(*value.get<std::int64_t>());
        break;
    case Variant::Type::Double:
        s = doubleText(*value.get<double>(), u'.');
        break;
    case Variant::Type::Currency:
        s = currencyPlain(*value.get<::Currency>(), u'.');
        break;
    case Variant::Type::Date:
        return generalDate(*value.get<Date>());
    case Variant::Type::String:
        s = doubleText(CDblStrict(*value.get<QString>()), u'.');
        break;
    }
    // Str drops the zero before the decimal point: Str(0.5) = " .5".
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    if (!s.startsWith(u'-')) s.prepend(u' ');
    return s;
}

QString CStr(const Variant &value)
{
    switch (value.type()) {
    case Variant::Type::Empty:
        return QString();
    case Variant::Type::Null:
        throw TavError(94, QStringLiteral("Invalid use of Null"), QStringLiteral("CStr"));
    case Variant::Type::Boolean:
        return *value.get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    case Variant::Type::Long:
        return QString::number(*value.get<std::int64_t>());
    case Variant::Type::Double:
        return doubleText(*value.get<double>(), Locale::decimalSeparator());
    case Variant::Type::Currency:
        return currencyPlain(*value.get<::Currency>(), Locale::decimalSeparator());
    case Variant::Type::Date:
        return generalDate(*value.get<Date>());
    case Variant::Type::String:
        return *value.get<QString>();
    }
    return QString();
}

} // namespace vb
