#pragma once
// A date: a point on the day line counted from the zero
// date 30 December 1899, with an optional time of day. Held as whole seconds so
// that equality and ordering are exact; the date serial (days as a double) is
// available for arithmetic. No time zone: dates are the clerk's calendar dates.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <compare>
#include <cstdint>

namespace vb {

class Date {
public:
    constexpr Date() = default; // the zero date, 1899-12-30 00:00:00
    Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    explicit Date(const QDate &d);
    explicit Date(const QDateTime &dt);

    static constexpr Date fromSeconds(std::int64_t s)
    {
        Date d;
        d.m_secs = s;
        return d;
    }
    // Date serial: whole days since the zero date, the fraction the time of day.
    static Date fromSerial(double serial);
    // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" (also with a "T"); invalid text gives false.
    static bool fromIso(const QString &text, Date &out);
    static Date today();
    static Date now();

    constexpr std::int64_t seconds() const { return m_secs; }
    double serial() const;
    constexpr bool isZero() const { return m_secs == 0; }
    constexpr bool hasTime() const { return timeSeconds() != 0; }
    constexpr std::int64_t timeSeconds() const
    {
        std::int64_t r = m_secs % 86400;
        return r < 0 ? r + 86400 : r;
    }
    Date datePart() const { return fromSeconds(m_secs - timeSeconds()); }

    QDate toQDate() const;
    QDateTime toQDateTime() const;
    int year() const { return toQDate().year(); }
    int month() const { return toQDate().month(); }
    int day() const { return toQDate().day(); }
    int hour() const { return int(timeSeconds() / 3600); }
    int minute() const { return int(timeSeconds() / 60 % 60); }
    int second() const { return int(timeSeconds() % 60); }

    // Storage form: "YYYY-MM-DD" when the time is midnight, else "YYYY-MM-DD HH:MM:SS".
    QString toIso() const;

    constexpr auto operator<=>(const Date &) const = default;
    constexpr bool operator==(const Date &) const = default;

private:
    std::int64_t m_secs = 0;
};

// Date arithmetic. Intervals (case ignored): "yyyy" year, "q" quarter,
// "m" month, "y" day of year, "d" day, "w" weekday, "ww" week, "h" hour,
// "n" minute, "s" second; any other raises error 5. firstDayOfWeek runs
// from Sunday (1) to Saturday (7).

// Adds `number` intervals (rounded to a whole number, half to even). Adding
// months, quarters or years keeps the day or takes the month's last day
// (31 Jan + 1 month = 29 Feb 2024); the time of day is kept. A result outside
// the years 100..9999 raises error 5.
Date DateAdd(const QString &interval, double number, const Date &date);
// Counts interval boundaries between date1 and date2 (negative when date2 is
// earlier): "m" month boundaries (31 Jan to 1 Feb is 1), "yyyy" year
// boundaries, "d"/"y" midnights, "ww" first days of the week, "w" whole weeks
// of seven days, "h"/"n" hour/minute boundaries, "s" seconds.
std::int64_t DateDiff(const QString &interval, const Date &date1, const Date &date2, int firstDayOfWeek = 1);
// One part of a date: "ww" counts weeks starting on firstDayOfWeek with week 1
// the week holding 1 January; "w" is the weekday; "y" the day of the year.
int DatePart(const QString &interval, const Date &date, int firstDayOfWeek = 1);
// 1..7; with the default Sunday is 1.
int Weekday(const Date &date, int firstDayOfWeek = 1);
// The date of year/month/day, carrying months and days beyond their ranges over
// (DateSerial(2024, 3, 0) = 29 Feb 2024, month 13 = January of the next year);
// years 0..29 are 2000..2029 and 30..99 are 1930..1999. A result outside the
// years 100..9999 raises error 5.
Date DateSerial(int year, int month, int day);
// The regional name of month 1..12; other numbers raise error 5.
QString MonthName(int month, bool abbreviate = false);

} // namespace vb
