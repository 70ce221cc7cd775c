#include "currency.h"
#include "base/tav_error.h"

#include <QLocale>
#include <cmath>
#include <limits>

void Currency::raiseOverflow() { throw TavError(6, QStringLiteral("Overflow"), QStringLiteral("Currency")); }

namespace {
[[noreturn]] void overflow() { Currency::raiseOverflow(); }

// A wide intermediate result back to 64 bits; out of range raises error 6.
std::int64_t narrow(__int128 v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min()) overflow();
    return std::int64_t(v);
}

// Rounds a value held as n / d to the nearest integer, ties to even.
std::int64_t divRoundHalfEven(__int128 n, __int128 d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) { r = -r; }
    const __int128 twice = r * 2;
    if (twice > d || (twice == d && (q % 2 != 0))) q += (n < 0) ? -1 : 1;
    return narrow(q);
}

std::int64_t roundDoubleHalfEven(double value)
{
    // In long double the product is exact (53 significant bits times the 10 of
    // 625 and a power of two fit its 64), so large amounts keep their last
    // digits; -2^63 and 2^63 are exact too: the range of the raw count.
    constexpr long double Low = -9223372036854775808.0L;
    constexpr long double High = 9223372036854775808.0L;
    const long double scaled = static_cast<long double>(value) * Currency::Scale;
    if (!std::isfinite(scaled)) overflow();
    const long double nearest = std::rint(scaled);
    if (nearest < Low || nearest >= High) overflow();
    const long double frac = std::fabs(scaled - std::trunc(scaled));
    if (std::fabs(frac - 0.5L) > 1e-6L) return std::int64_t(nearest);
    // Near a half: decide on the decimal the double stands for (its shortest
    // round-trip text), so 0.00015 rounds as the decimal 0.00015 and not as the
    // binary 0.000149999...
    Currency c;
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (Currency::tryParse(text, c)) return c.raw();
    return std::int64_t(nearest);
}
} // namespace

Currency Currency::fromDouble(double value) { return fromRaw(roundDoubleHalfEven(value)); }

bool Currency::tryParse(const QString &text, Currency &out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    int i = 0;
    bool neg = false;
    if (t[i] == u'-' || t[i] == u'+') {
        neg = t[i] == u'-';
        ++i;
    }
    __int128 whole = 0;
    int digits = 0;
    for (; i < t.size() && t[i].isDigit(); ++i, ++digits) {
        whole = whole * 10 + (t[i].unicode() - u'0');
        // Beyond the range already (the largest amount has 15 whole digits);
        // the bound keeps whole * 10^18 * Scale inside 128 bits.
        if (whole > 1'000'000'000'000'000) return false;
    }
    __int128 frac = 0;
    int fracDigits = 0;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        for (; i < t.size() && t[i].isDigit(); ++i, ++digits) {
            if (fracDigits < 18) {
                frac = frac * 10 + (t[i].unicode() - u'0');
                ++fracDigits;
            }
        }
    }
    if (i != t.size() || digits == 0) return false;
    __int128 pow = 1;
    for (int k = 0; k < fracDigits; ++k) pow *= 10;
    __int128 num = (whole * pow + frac) * Scale;
    if (neg) num = -num;
    try {
        out = fromRaw(divRoundHalfEven(num, pow));
    } catch (const TavError &) {
        return false;
    }
    return true;
}

QString Currency::toString() const
{
    QString s = toFixed(4);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

QString Currency::toFixed(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const Currency r = roundedAway(decimals);
    const std::int64_t v = r.m_raw;
    const bool neg = v < 0;
    const unsigned long long a = neg ? 0ULL - (unsigned long long)v : (unsigned long long)v;
    const unsigned long long whole = a / Scale;
    unsigned long long frac = a % Scale;
    QString s = QString::number(whole);
    if (decimals > 0) {
        for (int k = decimals; k < 4; ++k) frac /= 10;
        s += u'.' + QString::number(frac).rightJustified(decimals, u'0');
    }
    if (neg && a != 0) s.prepend(u'-');
    return s;
}

Currency Currency::operator+(Currency o) const
{
    std::int64_t r;
    if (__builtin_add_overflow(m_raw, o.m_raw, &r)) overflow();
    return fromRaw(r);
}
Currency Currency::operator-(Currency o) const
{
    std::int64_t r;
    if (__builtin_sub_overflow(m_raw, o.m_raw, &r)) overflow();
    return fromRaw(r);
}

Currency Currency::operator*(double factor) const { return fromDouble(toDouble() * factor); }

Currency Currency::timesWhole(__int128 factor) const
{
    std::int64_t r;
    if (__builtin_mul_overflow(m_raw, factor, &r)) overflow();
    return fromRaw(r);
}

Currency Currency::operator/(double divisor) const
{
    if (divisor == 0.0) throw TavError(11, QStringLiteral("Division by zero"), QStringLiteral("Currency"));
    return fromDouble(toDouble() / divisor);
}

Currency Currency::dividedByWhole(__int128 divisor) const
{
    if (divisor == 0) throw TavError(11, QStringLiteral("Division by zero"), QStringLiteral("Currency"));
    return fromRaw(divRoundHalfEven(m_raw, divisor));
}

double Currency::ratio(Currency divisor) const
{
    if (divisor.m_raw == 0) throw TavError(11, QStringLiteral("Division by zero"), QStringLiteral("Currency"));
    return double(m_raw) / double(divisor.m_raw);
}

Currency Currency::roundedAway(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    std::int64_t unit = 1;
    for (int k = decimals; k < 4; ++k) unit *= 10;
    if (unit == 1) return *this;
    // In 128 bits: the magnitude of the most negative amount, and the largest
    // amount rounded up, do not fit 64.
    const __int128 a = m_raw < 0 ? -__int128(m_raw) : __int128(m_raw);
    __int128 q = a / unit;
    if ((a % unit) * 2 >= unit) ++q;
    const __int128 r = q * unit;
    return fromRaw(narrow(m_raw < 0 ? -r : r));
}
