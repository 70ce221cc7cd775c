#include "rounding.h"
#include "decimal_text.h"
#include "variant.h"
#include "base/tav_error.h"

#include <cmath>

namespace vb {
namespace {
[[noreturn]] void overflow(const char *where)
{
    throw TavError(6, QStringLiteral("Overflow"), QString::fromLatin1(where));
}
} // namespace

double RoundHalfAway(double x, int decimals)
{
    if (!std::isfinite(x)) return x;
    detail::Decimal d = detail::Decimal::fromDouble(x);
    d.roundHalfAway(decimals);
    return d.toDouble();
}

::Currency RoundHalfAway(::Currency x, int decimals) { return x.roundedAway(decimals); }

int CInt(double x)
{
    if (!std::isfinite(x)) overflow("CInt");
    const double r = std::nearbyint(x); // ties to even in the default rounding mode
    if (r < -32768.0 || r > 32767.0) overflow("CInt");
    return int(r);
}

int CInt(const Variant &v) { return CInt(v.toDouble()); }

std::int64_t CLng(double x)
{
    if (!std::isfinite(x)) overflow("CLng");
    const double r = std::nearbyint(x);
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) overflow("CLng");
    return std::int64_t(r);
}

std::int64_t CLng(const Variant &v)
{
    if (const auto *i = v.get<std::int64_t>()) return *i;
    return CLng(v.toDouble());
}

::Currency CCur(double x) { return ::Currency::fromDouble(x); }
::Currency CCur(const Variant &v) { return v.toCurrency(); }

double Int(double x) { return std::floor(x); }
double Fix(double x) { return std::trunc(x); }

::Currency Int(::Currency x)
{
    std::int64_t q = x.raw() / ::Currency::Scale;
    if (x.raw() % ::Currency::Scale < 0) --q;
    return ::Currency(q);
}

::Currency Fix(::Currency x) { return ::Currency(x.raw() / ::Currency::Scale); }

} // namespace vb
