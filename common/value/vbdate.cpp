#include "vbdate.h"

#include <cmath>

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
{
}

Date::Date(const QDate &d)
    : m_secs(d.isValid() ? zeroDate().daysTo(d) * 86400 : 0)
{
}

Date::Date(const QDateTime &dt)
{
    if (!dt.isValid()) return;
    const QTime t = dt.time();
    m_secs = zeroDate().daysTo(dt.date()) * 86400 + t.hour() * 3600 + t.minute() * 60 + t.second();
}

Date Date::fromSerial(double serial)
{
    // VB: the integer part counts days (negative before the zero date), the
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
    if (t.size() == 10) { out = Date(d); return true; }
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
