#include "graph_shares.h"

#include <cmath>

GraphShare graphShareOf(const ::Currency &value, const ::Currency &total)
{
    return {static_cast<__int128>(value.raw()) * 100, static_cast<__int128>(total.raw())};
}

long long wholePercent(const GraphShare &s)
{
    __int128 q = s.num / s.den;
    if (s.num % s.den != 0 && s.num < 0) --q;
    return static_cast<long long>(q);
}

bool shareBelow(const GraphShare &s, double x)
{
    if (std::floor(x) == x && std::fabs(x) < 1e15) return s.num < static_cast<__int128>(x) * s.den;
    return static_cast<long double>(s.num) / static_cast<long double>(s.den) < static_cast<long double>(x);
}
