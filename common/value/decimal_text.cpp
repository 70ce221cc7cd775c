#include "decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vb::detail {

void Decimal::normalise()
{
    const auto nz = intDigits.find_first_not_of('0');
    if (nz == std::string::npos)
        intDigits.clear();
    else if (nz > 0)
        intDigits.erase(0, nz);
    const auto last = fracDigits.find_last_not_of('0');
    if (last == std::string::npos)
        fracDigits.clear();
    else
        fracDigits.resize(last + 1);
    if (isZero()) negative = false;
}

Decimal Decimal::fromDouble(double value)
{
    Decimal d;
    if (!std::isfinite(value) || value == 0.0) return d;
    d.negative = value < 0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    // "d.dddddddddddddde[+-]xx"
    std::string mantissa;
    const char *p = buf;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.') mantissa += *p;
    int exp = 0;
    if (p < r.ptr) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exp);
    const int intCount = exp + 1; // digits before the decimal point
    if (intCount <= 0) {
        d.fracDigits = std::string(std::size_t(-intCount), '0') + mantissa;
    } else if (intCount >= int(mantissa.size())) {
        d.intDigits = mantissa + std::string(std::size_t(intCount - int(mantissa.size())), '0');
    } else {
        d.intDigits = mantissa.substr(0, std::size_t(intCount));
        d.fracDigits = mantissa.substr(std::size_t(intCount));
    }
    d.normalise();
    return d;
}

Decimal Decimal::fromCurrency(::Currency value)
{
    Decimal d;
    const std::int64_t raw = value.raw();
    d.negative = raw < 0;
    const unsigned long long a =
            raw < 0 ? 0ULL - static_cast<unsigned long long>(raw) : static_cast<unsigned long long>(raw);
    d.intDigits = std::to_string(a / 10000ULL);
    std::string frac = std::to_string(a % 10000ULL);
    d.fracDigits = std::string(4 - frac.size(), '0') + frac;
    d.normalise();
    return d;
}

Decimal Decimal::fromInt(std::int64_t value)
{
    Decimal d;
    d.negative = value < 0;
    const unsigned long long a =
            value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    d.intDigits = std::to_string(a);
    d.normalise();
    return d;
}

void Decimal::roundHalfAway(int decimals)
{
    if (decimals < 0) decimals = 0;
    if (int(fracDigits.size()) <= decimals) return;
    const bool up = fracDigits[std::size_t(decimals)] >= '5';
    fracDigits.resize(std::size_t(decimals));
    if (up) {
        std::string all = intDigits + fracDigits;
        int i = int(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[std::size_t(i)] == '9') {
                all[std::size_t(i)] = '0';
                continue;
            }
            ++all[std::size_t(i)];
            break;
        }
        if (i < 0) all.insert(all.begin(), '1');
        const std::size_t intLen = all.size() - fracDigits.size();
        intDigits = all.substr(0, intLen);
        fracDigits = all.substr(intLen);
    }
    normalise();
}

void Decimal::shift(int power)
{
    if (power > 0) {
        std::string moved = fracDigits.substr(0, std::min<std::size_t>(fracDigits.size(), std::size_t(power)));
        moved.append(std::size_t(power) - moved.size(), '0');
        intDigits += moved;
        fracDigits.erase(0, std::min<std::size_t>(fracDigits.size(), std::size_t(power)));
    } else if (power < 0) {
        const std::size_t n = std::size_t(-power);
        std::string padded = std::string(n > intDigits.size() ? n - intDigits.size() : 0, '0') + intDigits;
        fracDigits = padded.substr(padded.size() - n) + fracDigits;
        intDigits = padded.substr(0, padded.size() - n);
    }
    normalise();
}

double Decimal::toDouble() const
{
    std::string s = (intDigits.empty() ? std::string("0") : intDigits);
    if (!fracDigits.empty()) s += '.' + fracDigits;
    double v = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return negative ? -v : v;
}

QString doubleText(double x, QChar decimal)
{
    if (x == 0.0) return QStringLiteral("0");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
    QString s = QString::fromLatin1(buf, qsizetype(r.ptr - buf)).toUpper();
    if (decimal != u'.') s.replace(u'.', decimal);
    return s;
}

} // namespace vb::detail
