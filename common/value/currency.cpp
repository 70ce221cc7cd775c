#include "currency.h"
#include "base/tav_error.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {
[[noreturn]] void overflow() { throw TavError(6, QStringLiteral("Overflow"), QStringLiteral("Currency")); }

std::int64_t checkedAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r)) overflow();
    return r;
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
    if (q > std::numeric_limits<std::int64_t>::max() || q < std::numeric_limits<std::int64_t>::min()) overflow();
    return std::int64_t(q);
}

std::int64_t roundDoubleHalfEven(double value)
{
    const double scaled = value * double(Currency::Scale);
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) overflow();
    const double frac = std::fabs(scaled - std::trunc(scaled));
    if (std::fabs(frac - 0.5) > 1e-6) return std::int64_t(std::nearbyint(scaled));
    // Near a half: decide on the decimal the double stands for (its shortest
    // round-trip text), so 0.00015 rounds as the decimal 0.00015 and not as the
    // binary 0.000149999...
    Currency c;
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (Currency::tryParse(text, c)) return c.raw();
    return std::int64_t(std::nearbyint(scaled));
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
        if (whole > (__int128(1) << 80)) return false;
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

Currency Currency::operator+(Currency o) const { return fromRaw(checkedAdd(m_raw, o.m_raw)); }
Currency Currency::operator-(Currency o) const
{
    if (o.m_raw == std::numeric_limits<std::int64_t>::min()) overflow();
    return fromRaw(checkedAdd(m_raw, -o.m_raw));
}

Currency Currency::operator*(double factor) const { return fromDouble(toDouble() * factor); }

Currency Currency::timesWhole(std::int64_t factor) const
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

Currency Currency::dividedByWhole(std::int64_t divisor) const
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
    const std::int64_t a = m_raw < 0 ? -m_raw : m_raw;
    std::int64_t q = a / unit;
    if ((a % unit) * 2 >= unit) ++q;
    const std::int64_t r = q * unit;
    return fromRaw(m_raw < 0 ? -r : r);
}
