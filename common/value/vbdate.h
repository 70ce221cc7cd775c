#pragma once
// A date as the original held it: a point on the day line counted from the zero
// date 30 December 1899, with an optional time of day. Held as whole seconds so
// that equality and ordering are exact; the VB serial (days as a double) is
// available for arithmetic. No time zone: dates are the clerk's calendar dates.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <compare>
#include <cstdint>

namespace vb {

class Date {
public:
    constexpr Date() = default;                       // the zero date, 1899-12-30 00:00:00
    Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    explicit Date(const QDate &d);
    explicit Date(const QDateTime &dt);

    static constexpr Date fromSeconds(std::int64_t s) { Date d; d.m_secs = s; return d; }
    // VB serial: whole days since the zero date, the fraction the time of day.
    static Date fromSerial(double serial);
    // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" (also with a "T"); invalid text gives false.
    static bool fromIso(const QString &text, Date &out);
    static Date today();
    static Date now();

    constexpr std::int64_t seconds() const { return m_secs; }
    double serial() const;
    constexpr bool isZero() const { return m_secs == 0; }
    constexpr bool hasTime() const { return timeSeconds() != 0; }
    constexpr std::int64_t timeSeconds() const { std::int64_t r = m_secs % 86400; return r < 0 ? r + 86400 : r; }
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

} // namespace vb
