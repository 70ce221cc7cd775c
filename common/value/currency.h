#pragma once
// Exact money: a 64-bit count of ten-thousandths (four decimals, no binary fractions).
// Conversion from double rounds half to even at the fourth decimal (the engine's
// own Currency conversion); display and total rounding is vb::RoundHalfAway.

#include <concepts>
#include <cstdint>
#include <compare>
#include <limits>
#include <QString>

// Any whole-number type but bool (int, qint64, long, ...).
template <class T>
concept CurrencyWholeNumber = std::integral<T> && !std::same_as<T, bool>;

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    // Whole units, e.g. Currency(100) is 100.0000; out of range raises error 6 (overflow).
    template <CurrencyWholeNumber T> constexpr explicit Currency(T units) : m_raw(unitsToRaw(units)) {}

    static constexpr Currency fromRaw(std::int64_t tenThousandths)
    {
        Currency c;
        c.m_raw = tenThousandths;
        return c;
    }
    // Rounds half to even at four decimals; raises error 6 (overflow) when out of range.
    static Currency fromDouble(double value);
    // Parses "123.4567" / "-0.5" with a period decimal; no grouping, no symbol. Rounds half-even.
    static bool tryParse(const QString &text, Currency &out);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    // Plain text with a period decimal and as many decimals as needed (at most 4): "12.5", "-3", "0.0001".
    QString toString() const;
    // Fixed number of decimals (0..4), rounding half away from zero.
    QString toFixed(int decimals) const;

    constexpr bool isZero() const { return m_raw == 0; }
    // The most negative amount has no positive counterpart: its negation and
    // its absolute value raise error 6 (overflow).
    constexpr Currency abs() const { return m_raw < 0 ? -*this : *this; }
    constexpr Currency operator-() const
    {
        if (m_raw == std::numeric_limits<std::int64_t>::min()) raiseOverflow();
        return fromRaw(-m_raw);
    }

    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency &operator+=(Currency o) { return *this = *this + o; }
    Currency &operator-=(Currency o) { return *this = *this - o; }
    // Money times a quantity or rate, rounded half-even to four decimals; a
    // result out of range raises error 6 (overflow), as does every operator here.
    Currency operator*(double factor) const;
    template <CurrencyWholeNumber T> Currency operator*(T factor) const { return timesWhole(factor); }
    // Money divided by a number, rounded half-even to four decimals; division by zero raises error 11.
    Currency operator/(double divisor) const;
    template <CurrencyWholeNumber T> Currency operator/(T divisor) const { return dividedByWhole(divisor); }
    // Ratio of two amounts as a double (division by zero raises error 11).
    double ratio(Currency divisor) const;

    // Rounded half away from zero to the given number of decimals (0..4).
    Currency roundedAway(int decimals) const;

    constexpr auto operator<=>(const Currency &) const = default;
    constexpr bool operator==(const Currency &) const = default;

    // Raises error 6 (overflow) from Currency.
    [[noreturn]] static void raiseOverflow();

private:
    template <CurrencyWholeNumber T> static constexpr std::int64_t unitsToRaw(T units)
    {
        std::int64_t raw = 0;
        if (__builtin_mul_overflow(units, Scale, &raw)) raiseOverflow();
        return raw;
    }
    // Any whole number of any integer type fits a 128-bit one exactly.
    Currency timesWhole(__int128 factor) const;
    Currency dividedByWhole(__int128 divisor) const;

    std::int64_t m_raw = 0;
};
