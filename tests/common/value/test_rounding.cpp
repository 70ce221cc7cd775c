#include "value_test.h"
#include "value/rounding.h"
#include "value/variant.h"
#include "base/tav_error.h"

#include <cmath>
#include <limits>

using RoundingTest = ValueTest;

TEST_F(RoundingTest, RoundHalfAwayAfterFifteenDigits)
{
    struct Case {
        double x;
        int decimals;
        double out;
    } cases[] = {
            {2.675, 2, 2.68},    {-2.675, 2, -2.68},
            {1.005, 2, 1.01},    {0.125, 2, 0.13},
            {0.124999, 2, 0.12}, {2.5, 0, 3.0},
            {-2.5, 0, -3.0},     {1234.5678, 2, 1234.57},
            {0.1 + 0.2, 2, 0.3}, {123456789012.345, 2, 123456789012.35},
            {99.995, 2, 100.0},  {-0.004, 2, 0.0},
            {7.0, 2, 7.0},       {1.23456789, 4, 1.2346},
    };
    // Half away from zero is symmetric: each case holds for the negated value too.
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(vb::RoundHalfAway(c.x, c.decimals), c.out) << c.x << " @" << c.decimals;
        EXPECT_DOUBLE_EQ(vb::RoundHalfAway(-c.x, c.decimals), -c.out) << -c.x << " @" << c.decimals;
    }
}

TEST_F(RoundingTest, CurrencyRoundHalfAwayOnBothSidesAndAtTheLimits)
{
    struct Case {
        double x;
        int decimals;
        double out;
    } cases[] = {
            {2.345, 2, 2.35}, {2.3449, 2, 2.34},    {0.005, 2, 0.01},   {0.0049, 2, 0.0},
            {12.5, 0, 13.0},  {1.23456, 4, 1.2346}, {99.995, 2, 100.0}, {0.00005, 3, 0.0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(vb::RoundHalfAway(Currency::fromDouble(c.x), c.decimals), Currency::fromDouble(c.out))
                << c.x << " @" << c.decimals;
        EXPECT_EQ(vb::RoundHalfAway(Currency::fromDouble(-c.x), c.decimals), Currency::fromDouble(-c.out))
                << -c.x << " @" << c.decimals;
    }
    const Currency max = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    const Currency min = Currency::fromRaw(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(errorOf([&] { vb::RoundHalfAway(max, 0); }), 6);
    EXPECT_EQ(errorOf([&] { vb::RoundHalfAway(min, 0); }), 6);
    EXPECT_EQ(vb::RoundHalfAway(max, 2).raw(), std::numeric_limits<std::int64_t>::max() - 7);
    EXPECT_EQ(vb::RoundHalfAway(min, 2).raw(), std::numeric_limits<std::int64_t>::min() + 8);
}

TEST_F(RoundingTest, CIntRoundsHalfToEvenWithinSixteenBits)
{
    struct Case {
        double x;
        int out;
    } cases[] = {
            {2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {32767.4, 32767}, {-32768.5, -32768},
    };
    for (const auto &c : cases) EXPECT_EQ(vb::CInt(c.x), c.out) << c.x;
    for (double bad : {32767.5, 32768.0, -32768.6, -40000.0, 1e300})
        EXPECT_EQ(errorOf([&] { vb::CInt(bad); }), 6) << bad;
    EXPECT_EQ(vb::CInt(Variant("12.5")), 12);
    EXPECT_EQ(vb::CInt(Variant(true)), -1);
    EXPECT_EQ(errorOf([] { vb::CInt(Variant::null()); }), 94);
    EXPECT_EQ(errorOf([] { vb::CInt(Variant("abc")); }), 13);
}

TEST_F(RoundingTest, CLngRoundsHalfToEvenOnBothSides)
{
    struct Case {
        double x;
        std::int64_t out;
    } cases[] = {
            {2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {1e10, 10000000000LL},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(vb::CLng(c.x), c.out) << c.x;
        EXPECT_EQ(vb::CLng(-c.x), -c.out) << -c.x;
    }
    EXPECT_EQ(vb::CLng(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
    for (double bad : {9223372036854775808.0, 1e19, -1e19, -9.3e18, double(INFINITY), double(-INFINITY), double(NAN)})
        EXPECT_EQ(errorOf([&] { vb::CLng(bad); }), 6) << bad;
    EXPECT_EQ(vb::CLng(Variant(std::int64_t(9007199254740993LL))), 9007199254740993LL);
}

TEST_F(RoundingTest, CCurRoundsHalfToEvenAtFourDecimalsOnBothSides)
{
    struct Case {
        double x;
        std::int64_t raw;
    } cases[] = {
            {0.00015, 2}, {0.00025, 2}, {0.00035, 4}, {0.00005, 0}, {1.23456, 12346}, {19.99, 199900},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(vb::CCur(c.x).raw(), c.raw) << c.x;
        EXPECT_EQ(vb::CCur(-c.x).raw(), -c.raw) << -c.x;
    }
    EXPECT_EQ(vb::CCur(Variant("1,234.56785")).raw(), 12345678);
    EXPECT_EQ(vb::CCur(Variant("-1,234.56775")).raw(), -12345678);
    for (double bad : {1e300, -1e300, 1e15, -1e15, double(NAN)}) EXPECT_EQ(errorOf([&] { vb::CCur(bad); }), 6) << bad;
    EXPECT_EQ(errorOf([] { vb::CCur(Variant(std::int64_t(1) << 62)); }), 6);
    EXPECT_EQ(errorOf([] { vb::CCur(Variant(-(std::int64_t(1) << 62))); }), 6);
}

TEST_F(RoundingTest, IntFloorsAndFixTruncatesOnBothSides)
{
    struct Case {
        double x, intOut, fixOut;
    } cases[] = {
            {2.5, 2, 2},    {-2.5, -3, -2},   {2.9, 2, 2}, {-2.9, -3, -2}, {-2.0, -2, -2},
            {0.0001, 0, 0}, {-0.0001, -1, 0}, {7.0, 7, 7}, {0.0, 0, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(vb::Int(c.x), c.intOut) << c.x;
        EXPECT_EQ(vb::Fix(c.x), c.fixOut) << c.x;
        EXPECT_EQ(vb::Int(Currency::fromDouble(c.x)), Currency::fromDouble(c.intOut)) << c.x;
        EXPECT_EQ(vb::Fix(Currency::fromDouble(c.x)), Currency::fromDouble(c.fixOut)) << c.x;
    }
    const Currency max = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    const Currency min = Currency::fromRaw(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(vb::Int(max), Currency(922337203685477LL));
    EXPECT_EQ(vb::Fix(max), Currency(922337203685477LL));
    EXPECT_EQ(vb::Fix(min), Currency(-922337203685477LL));
    // The floor of the most negative amount, -922337203685478, is out of range.
    EXPECT_EQ(errorOf([&] { vb::Int(min); }), 6);
}
