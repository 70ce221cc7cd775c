#include "vbdate.h"
#include "locale.h"
#include "base/tav_error.h"

#include <cmath>
#include <cstdlib>

namespace vb {
namespace {
const QDate &zeroDate()
{
    static const QDate z(1899, 12, 30);
    return z;
}
} // namespace

Date::Date(int year, int month, int day, int hour, int minute, int second)
        : Date(QDateTime(QDate(year, month, day), QTime(hour, minute, second)))
{}

Date::Date(const QDate &d) : m_secs(d.isValid() ? zeroDate().daysTo(d) * 86400 : 0) {}

Date::Date(const QDateTime &dt)
{
    if (!dt.isValid()) return;
    const QTime t = dt.time();
    m_secs = zeroDate().daysTo(dt.date()) * 86400 + t.hour() * 3600 + t.minute() * 60 + t.second();
}

Date Date::fromSerial(double serial)
{
    // The integer part counts days (negative before the zero date), the
    // fraction is always the time after midnight of that day.
    const double days = std::trunc(serial);
    const double frac = std::fabs(serial - days);
    const std::int64_t secs = std::int64_t(std::llround(frac * 86400.0));
    return fromSeconds(std::int64_t(days) * 86400 + secs);
}

double Date::serial() const
{
    const std::int64_t t = timeSeconds();
    const std::int64_t days = (m_secs - t) / 86400;
    const double frac = double(t) / 86400.0;
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

bool Date::fromIso(const QString &text, Date &out)
{
    const QString t = text.trimmed();
    if (t.size() < 10) return false;
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) return false;
    if (t.size() == 10) {
        out = Date(d);
        return true;
    }
    if (t.size() < 19 || (t[10] != u' ' && t[10] != u'T')) return false;
    const QTime tm = QTime::fromString(t.mid(11, 8), QStringLiteral("HH:mm:ss"));
    if (!tm.isValid()) return false;
    out = Date(QDateTime(d, tm));
    return true;
}

Date Date::today() { return Date(QDate::currentDate()); }
Date Date::now()
{
    const QDateTime n = QDateTime::currentDateTime();
    return Date(QDateTime(n.date(), QTime(n.time().hour(), n.time().minute(), n.time().second())));
}

QDate Date::toQDate() const
{
    const std::int64_t days = (m_secs - timeSeconds()) / 86400;
    return zeroDate().addDays(days);
}

QDateTime Date::toQDateTime() const
{
    const std::int64_t t = timeSeconds();
    return QDateTime(toQDate(), QTime(int(t / 3600), int(t / 60 % 60), int(t % 60)));
}

QString Date::toIso() const
{
    const QDate d = toQDate();
    QString s = QStringLiteral("%1-%2-%3")
                        .arg(d.year(), 4, 10, QLatin1Char('0'))
                        .arg(d.month(), 2, 10, QLatin1Char('0'))
                        .arg(d.day(), 2, 10, QLatin1Char('0'));
    if (hasTime())
        s += QStringLiteral(" %1:%2:%3")
                     .arg(hour(), 2, 10, QLatin1Char('0'))
                     .arg(minute(), 2, 10, QLatin1Char('0'))
                     .arg(second(), 2, 10, QLatin1Char('0'));
    return s;
}

} // namespace vb

// ---- date arithmetic -------------------------------------------------

namespace vb {
namespace {

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

[[noreturn]] void invalidArgument(const char *where)
{
    throw TavError(5, QStringLiteral("Invalid procedure call or argument"), QString::fromLatin1(where));
}

Interval parseInterval(const QString &text, const char *where)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("yyyy")) return Interval::Year;
    if (t == QLatin1String("q")) return Interval::Quarter;
    if (t == QLatin1String("m")) return Interval::Month;
    if (t == QLatin1String("y")) return Interval::DayOfYear;
    if (t == QLatin1String("d")) return Interval::Day;
    if (t == QLatin1String("w")) return Interval::Weekday;
    if (t == QLatin1String("ww")) return Interval::Week;
    if (t == QLatin1String("h")) return Interval::Hour;
    if (t == QLatin1String("n")) return Interval::Minute;
    if (t == QLatin1String("s")) return Interval::Second;
    invalidArgument(where);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::int64_t dayNumber(const Date &d) { return floorDiv(d.seconds(), 86400); }

int checkedFirstDay(int firstDayOfWeek, const char *where)
{
    if (firstDayOfWeek == 0) return 1; // vbUseSystemDayOfWeek: weeks start on Sunday here
    if (firstDayOfWeek < 1 || firstDayOfWeek > 7) invalidArgument(where);
    return firstDayOfWeek;
}

// 1..7 counted from firstDayOfWeek for a day number (day 0 = Saturday 30 Dec 1899).
int weekdayOfDay(std::int64_t day, int firstDayOfWeek)
{
    const int sundayBased = int(((day + 6) % 7 + 7) % 7); // 0 = Sunday
    return (sundayBased - (firstDayOfWeek - 1) + 7) % 7 + 1;
}

Date checkedRange(const Date &d, const char *where)
{
    const int y = d.toQDate().year();
    if (y < 100 || y > 9999) invalidArgument(where);
    return d;
}

std::int64_t roundedCount(double number, const char *where)
{
    if (!std::isfinite(number) || std::fabs(number) > 1e15) invalidArgument(where);
    return std::int64_t(std::nearbyint(number));
}

} // namespace

Date DateAdd(const QString &interval, double number, const Date &date)
{
    const Interval iv = parseInterval(interval, "DateAdd");
    const std::int64_t n = roundedCount(number, "DateAdd");
    auto addMonths = [&](std::int64_t months) {
        if (std::llabs(months) > 120000) invalidArgument("DateAdd");
        const QDate q = date.toQDate().addMonths(int(months));
        return Date::fromSeconds(Date(q).seconds() + date.timeSeconds());
    };
    auto addSeconds = [&](std::int64_t secs) {
        if (std::llabs(secs) > std::int64_t(4000000) * 86400) invalidArgument("DateAdd");
        return Date::fromSeconds(date.seconds() + secs);
    };
    Date r;
    switch (iv) {
    case Interval::Year:
        r = addMonths(n * 12);
        break;
    case Interval::Quarter:
        r = addMonths(n * 3);
        break;
    case Interval::Month:
        r = addMonths(n);
        break;
    case Interval::DayOfYear:
    case Interval::Day:
    case Interval::Weekday:
        r = addSeconds(n * 86400);
        break;
    case Interval::Week:
        r = addSeconds(n * 7 * 86400);
        break;
    case Interval::Hour:
        r = addSeconds(n * 3600);
        break;
    case Interval::Minute:
        r = addSeconds(n * 60);
        break;
    case Interval::Second:
        r = addSeconds(n);
        break;
    }
    return checkedRange(r, "DateAdd");
}

std::int64_t DateDiff(const QString &interval, const Date &date1, const Date &date2, int firstDayOfWeek)
{
    const Interval iv = parseInterval(interval, "DateDiff");
    const int fdw = checkedFirstDay(firstDayOfWeek, "DateDiff");
    const QDate a = date1.toQDate();
    const QDate b = date2.toQDate();
    switch (iv) {
    case Interval::Year:
        return std::int64_t(b.year()) - a.year();
    case Interval::Quarter:
        return (std::int64_t(b.year()) * 4 + (b.month() - 1) / 3) - (std::int64_t(a.year()) * 4 + (a.month() - 1) / 3);
    case Interval::Month:
        return (std::int64_t(b.year()) * 12 + b.month()) - (std::int64_t(a.year()) * 12 + a.month());
    case Interval::DayOfYear:
    case Interval::Day:
        return dayNumber(date2) - dayNumber(date1);
    case Interval::Weekday:
        return (dayNumber(date2) - dayNumber(date1)) / 7;
    case Interval::Week: {
        const std::int64_t d1 = dayNumber(date1), d2 = dayNumber(date2);
        const std::int64_t s1 = d1 - (weekdayOfDay(d1, fdw) - 1);
        const std::int64_t s2 = d2 - (weekdayOfDay(d2, fdw) - 1);
        return (s2 - s1) / 7;
    }
    case Interval::Hour:
        return floorDiv(date2.seconds(), 3600) - floorDiv(date1.seconds(), 3600);
    case Interval::Minute:
        return floorDiv(date2.seconds(), 60) - floorDiv(date1.seconds(), 60);
    case Interval::Second:
        return date2.seconds() - date1.seconds();
    }
    return 0;
}

int DatePart(const QString &interval, const Date &date, int firstDayOfWeek)
{
    const Interval iv = parseInterval(interval, "DatePart");
    const int fdw = checkedFirstDay(firstDayOfWeek, "DatePart");
    const QDate q = date.toQDate();
    switch (iv) {
    case Interval::Year:
        return q.year();
    case Interval::Quarter:
        return (q.month() - 1) / 3 + 1;
    case Interval::Month:
        return q.month();
    case Interval::DayOfYear:
        return q.dayOfYear();
    case Interval::Day:
        return q.day();
    case Interval::Weekday:
        return weekdayOfDay(dayNumber(date), fdw);
    case Interval::Week: {
        const std::int64_t jan1 = dayNumber(Date(QDate(q.year(), 1, 1)));
        return ((q.dayOfYear() - 1) + (weekdayOfDay(jan1, fdw) - 1)) / 7 + 1;
    }
    case Interval::Hour:
        return date.hour();
    case Interval::Minute:
        return date.minute();
    case Interval::Second:
        return date.second();
    }
    return 0;
}

int Weekday(const Date &date, int firstDayOfWeek)
{
    return weekdayOfDay(dayNumber(date), checkedFirstDay(firstDayOfWeek, "Weekday"));
}

Date DateSerial(int year, int month, int day)
{
    std::int64_t y = year;
    if (y >= 0 && y <= 29)
        y += 2000;
    else if (y >= 30 && y <= 99)
        y += 1900;
    const std::int64_t m0 = std::int64_t(month) - 1;
    y += floorDiv(m0, 12);
    const int m = int(m0 - floorDiv(m0, 12) * 12) + 1;
    if (y < 100 || y > 9999) invalidArgument("DateSerial");
    const QDate first(int(y), m, 1);
    return checkedRange(Date(first.addDays(std::int64_t(day) - 1)), "DateSerial");
}

QString MonthName(int month, bool abbreviate)
{
    if (month < 1 || month > 12) invalidArgument("MonthName");
    return Locale::monthName(month, abbreviate);
}

} // namespace vb
