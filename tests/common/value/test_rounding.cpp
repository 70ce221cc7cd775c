#include "value_test.h"
#include "value/rounding.h"
#include "value/variant.h"
#include "base/tav_error.h"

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
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(vb::RoundHalfAway(c.x, c.decimals), c.out) << c.x << " @" << c.decimals;
    EXPECT_EQ(vb::RoundHalfAway(Currency::fromDouble(2.345), 2), Currency::fromDouble(2.35));
    EXPECT_EQ(vb::RoundHalfAway(Currency::fromDouble(-2.345), 2), Currency::fromDouble(-2.35));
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

TEST_F(RoundingTest, CLngAndCCur)
{
    EXPECT_EQ(vb::CLng(2.5), 2);
    EXPECT_EQ(vb::CLng(-3.5), -4);
    EXPECT_EQ(vb::CLng(1e10), 10000000000LL);
    EXPECT_EQ(vb::CLng(Variant(std::int64_t(9007199254740993LL))), 9007199254740993LL);
    EXPECT_EQ(errorOf([] { vb::CLng(1e19); }), 6);
    EXPECT_EQ(vb::CCur(0.00015).raw(), 2);
    EXPECT_EQ(vb::CCur(0.00025).raw(), 2);
    EXPECT_EQ(vb::CCur(Variant("1,234.56785")).raw(), 12345678);
    EXPECT_EQ(errorOf([] { vb::CCur(1e300); }), 6);
}

TEST_F(RoundingTest, IntFloorsAndFixTruncates)
{
    EXPECT_EQ(vb::Int(2.5), 2.0);
    EXPECT_EQ(vb::Int(-2.5), -3.0);
    EXPECT_EQ(vb::Fix(-2.5), -2.0);
    EXPECT_EQ(vb::Fix(2.9), 2.0);
    EXPECT_EQ(vb::Int(Currency::fromDouble(-2.5)), Currency(-3));
    EXPECT_EQ(vb::Int(Currency::fromDouble(2.5)), Currency(2));
    EXPECT_EQ(vb::Int(Currency(-2)), Currency(-2));
    EXPECT_EQ(vb::Fix(Currency::fromDouble(-2.5)), Currency(-2));
}
