#include "parse.h"
#include "locale.h"
#include "variant.h"
#include "base/tav_error.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vb {
namespace {

bool isBlank(QChar c) { return c.isSpace(); }

bool isGroupChar(QChar c, QChar group)
{
    if (c == group) return true;
    // Locales that group with a no-break or narrow space also take a plain blank.
    if (group == QChar(0x00A0) || group == QChar(0x202F) || group == QChar(0x2009) || group == u' ')
        return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009);
    return false;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// True when a whole group of digits starts at `from`: three digits, or two
// followed by another separator (the two-digit groups of an Indian-style
// grouping, "12,34,567"); the group before the decimal is always three.
bool isWholeGroup(QStringView text, qsizetype from, qsizetype end, QChar group)
{
    qsizetype k = from;
    while (k < end && isDigit(text[k])) ++k;
    const qsizetype n = k - from;
    return n == 3 || (n == 2 && k < end && isGroupChar(text[k], group));
}

// Turns regional number text into the plain form "-123.45e6"; false when it is no number.
bool normalise(QStringView text, std::string &plain)
{
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    if (b == e) return false;

    const QChar dec = Locale::decimalSeparator();
    const QChar group = Locale::groupSeparator();
    const QChar neg = Locale::negativeSign();

    bool negative = false;
    bool signSeen = false;
    bool paren = false;
    qsizetype i = b;
    if (text[i] == u'(') {
        paren = true;
        ++i;
        if (i >= e || text[e - 1] != u')') return false;
        --e;
        while (i < e && isBlank(text[i])) ++i;
        while (e > i && isBlank(text[e - 1])) --e;
    }
    if (i < e && (text[i] == u'-' || text[i] == u'+' || text[i] == neg)) {
        negative = text[i] != u'+';
        signSeen = true;
        ++i;
    }
    if (!signSeen && i < e && (text[e - 1] == u'-' || text[e - 1] == u'+' || text[e - 1] == neg)) {
        negative = text[e - 1] != u'+';
        signSeen = true;
        --e;
        while (e > i && isBlank(text[e - 1])) --e;
    }
    if (paren && signSeen) return false;
    if (paren) negative = true;

    plain.clear();
    if (negative) plain += '-';
    int digits = 0;
    // Whole part: digits, group separators only between digits.
    while (i < e) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            plain += char(c.unicode());
            ++digits;
            ++i;
            continue;
        }
        // A group separator stands before a whole group of three digits, as the
        // regional format writes it ("1,234.50"); "2,5" or "1,23" is no grouped
        // number (a decimal comma typed by habit) and is not read as 25 or 123.
        if (digits > 0 && c != dec && isGroupChar(c, group) && isWholeGroup(text, i + 1, e, group)) {
            ++i;
            continue;
        }
        break;
    }
    if (i < e && text[i] == dec) {
        plain += '.';
        ++i;
        while (i < e && text[i] >= u'0' && text[i] <= u'9') {
            plain += char(text[i].unicode());
            ++digits;
            ++i;
        }
    }
    if (digits == 0) return false;
    if (i < e && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        ++i;
        plain += 'e';
        if (i < e && (text[i] == u'-' || text[i] == u'+')) {
            if (text[i] == u'-') plain += '-';
            ++i;
        }
        int expDigits = 0;
        while (i < e && text[i] >= u'0' && text[i] <= u'9') {
            plain += char(text[i].unicode());
            ++expDigits;
            ++i;
        }
        if (expDigits == 0) return false;
    }
    return i == e;
}

bool plainToDouble(const std::string &plain, double &out)
{
    double v = 0.0;
    const char *first = plain.data();
    const auto r = std::from_chars(first, first + plain.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as 0; overflow is no number we can hold.
        if (plain.find("e-") != std::string::npos) {
            out = 0.0;
            return true;
        }
        return false;
    }
    if (r.ec != std::errc() || r.ptr != first + plain.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

[[noreturn]] void typeMismatch(const char *where)
{
    throw TavError(13, QStringLiteral("Type mismatch"), QString::fromLatin1(where));
}

} // namespace

bool TryParseNumber(QStringView text, double &out)
{
    std::string plain;
    if (!normalise(text, plain)) return false;
    return plainToDouble(plain, out);
}

bool TryParseNumber(QStringView text, ::Currency &out)
{
    std::string plain;
    if (!normalise(text, plain)) return false;
    if (plain.find('e') == std::string::npos)
        return ::Currency::tryParse(QString::fromLatin1(plain.data(), qsizetype(plain.size())), out);
    double d;
    if (!plainToDouble(plain, d)) return false;
    try {
        out = ::Currency::fromDouble(d);
    } catch (const TavError &) {
        return false;
    }
    return true;
}

bool IsNumericText(QStringView text)
{
    double d;
    return TryParseNumber(text, d);
}

double Val(const QString &text)
{
    std::string s;
    s.reserve(std::size_t(text.size()));
    for (QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n') continue;
        s += c.unicode() < 128 ? char(c.unicode()) : '\x7f';
    }
    std::size_t i = 0;
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'h' || s[1] == 'H' || s[1] == 'o' || s[1] == 'O')) {
        const bool hex = s[1] == 'h' || s[1] == 'H';
        const unsigned base = hex ? 16 : 8;
        unsigned long long v = 0;
        int n = 0;
        for (i = 2; i < s.size(); ++i) {
            const char c = s[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                break;
            if (unsigned(digit) >= base) break;
            v = v * base + unsigned(digit);
            ++n;
            if (v > 0xFFFFFFFFULL) throw TavError(6, QStringLiteral("Overflow"), QStringLiteral("Val"));
        }
        if (n == 0) return 0.0;
        // Values that fit 16 bits are Integers, else Longs; both signed.
        if (v <= 0xFFFFULL) return double(std::int16_t(std::uint16_t(v)));
        return double(std::int32_t(std::uint32_t(v)));
    }
    std::string plain;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        if (s[i] == '-') plain += '-';
        ++i;
    }
    int digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        plain += s[i++];
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        plain += '.';
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            plain += s[i++];
            ++digits;
        }
    }
    if (digits == 0) return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::string exp = "e";
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) {
            if (s[j] == '-') exp += '-';
            ++j;
        }
        int expDigits = 0;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            exp += s[j++];
            ++expDigits;
        }
        if (expDigits > 0) plain += exp;
    }
    double v = 0.0;
    const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        if (plain.find("e-") != std::string::npos) return 0.0;
        throw TavError(6, QStringLiteral("Overflow"), QStringLiteral("Val"));
    }
    return v;
}

double CDblStrict(const QString &text)
{
    double d;
    if (!TryParseNumber(text, d)) typeMismatch("CDbl");
    return d;
}

double CDblStrict(const Variant &value) { return value.toDouble(); }

} // namespace vb
