#include "value_test.h"
#include "value/currency.h"

#include <cmath>
#include <limits>

using CurrencyTest = ValueTest;

namespace {
constexpr std::int64_t MaxRaw = std::numeric_limits<std::int64_t>::max(); //  922337203685477.5807
constexpr std::int64_t MinRaw = std::numeric_limits<std::int64_t>::min(); // -922337203685477.5808
const Currency Max = Currency::fromRaw(MaxRaw);
const Currency Min = Currency::fromRaw(MinRaw);
} // namespace

TEST_F(CurrencyTest, DecimalSumsAreExact)
{
    EXPECT_EQ(Currency::fromDouble(0.1) + Currency::fromDouble(0.2), Currency::fromDouble(0.3));
    Currency total;
    const Currency cent = Currency::fromRaw(100);
    for (int i = 0; i < 1000000; ++i) total += cent;
    EXPECT_EQ(total, Currency(10000));
}

TEST_F(CurrencyTest, DivisionRoundsToFourDecimals)
{
    EXPECT_EQ((Currency(100) / std::int64_t(3)).toString(), QStringLiteral("33.3333"));
    EXPECT_EQ((Currency(100) / 3.0).toString(), QStringLiteral("33.3333"));
    EXPECT_THROW(Currency(1) / std::int64_t(0), TavError);
}

TEST_F(CurrencyTest, ConversionRoundsHalfToEven)
{
    struct Case {
        double in;
        std::int64_t raw;
    } cases[] = {
            {0.00005, 0}, {0.00015, 2}, {0.00025, 2}, {-0.00015, -2}, {1.23456, 12346}, {2.5, 25000},
    };
    for (const auto &c : cases) EXPECT_EQ(Currency::fromDouble(c.in).raw(), c.raw) << c.in;
}

// Every operation whose exact result leaves the 64-bit range raises error 6, on
// either side; the same operations just inside the range give the exact value.
TEST_F(CurrencyTest, ResultsBeyondTheRangeRaiseError6OnBothSides)
{
    const Currency one = Currency::fromRaw(1);
    struct Case {
        const char *what;
        std::function<Currency()> op;
    } overflows[] = {
            {"max + 0.0001", [&] { return Max + one; }},
            {"min - 0.0001", [&] { return Min - one; }},
            {"min + -0.0001", [&] { return Min + -one; }},
            {"0 - min", [&] { return Currency() - Min; }},
            {"-min", [&] { return -Min; }},
            {"abs(min)", [&] { return Min.abs(); }},
            {"max * 2", [&] { return Max * 2; }},
            {"min * 2", [&] { return Min * 2; }},
            {"min * -1", [&] { return Min * -1; }},
            {"0.0001 * 2^64-1 (unsigned)", [&] { return one * std::numeric_limits<std::uint64_t>::max(); }},
            {"min / -1", [&] { return Min / -1; }},
            {"min / -1.0", [&] { return Min / -1.0; }},
            {"max / 0.5", [&] { return Max / 0.5; }},
            {"1 * 1e15", [&] { return Currency(1) * 1e15; }},
            {"1 * -1e15", [&] { return Currency(1) * -1e15; }},
            {"1 * NaN", [&] { return Currency(1) * std::nan(""); }},
            {"max rounded to 0 decimals", [&] { return Max.roundedAway(0); }},
            {"min rounded to 0 decimals", [&] { return Min.roundedAway(0); }},
            {"max rounded to 3 decimals", [&] { return Max.roundedAway(3); }},
            {"min rounded to 3 decimals", [&] { return Min.roundedAway(3); }},
            {"922337203685478 units", [] { return Currency(922337203685478LL); }},
            {"-922337203685478 units", [] { return Currency(-922337203685478LL); }},
            {"2^64-1 units", [] { return Currency(std::numeric_limits<std::uint64_t>::max()); }},
            {"double 922337203685478", [] { return Currency::fromDouble(922337203685478.0); }},
            {"double -922337203685478", [] { return Currency::fromDouble(-922337203685478.0); }},
            {"double infinity", [] { return Currency::fromDouble(-INFINITY); }},
    };
    for (const auto &c : overflows) EXPECT_EQ(errorOf([&] { c.op(); }), 6) << c.what;

    struct Exact {
        const char *what;
        std::function<Currency()> op;
        std::int64_t raw;
    } inside[] = {
            {"-max", [&] { return -Max; }, MinRaw + 1},
            {"abs(min + 0.0001)", [&] { return (Min + one).abs(); }, MaxRaw},
            {"-0.0001 - min", [&] { return -one - Min; }, MaxRaw},
            {"max * -1", [&] { return Max * -1; }, MinRaw + 1},
            {"0.0001 * (2^63-1) (unsigned)", [&] { return one * std::uint64_t(MaxRaw); }, MaxRaw},
            {"min / 2^64 (unsigned)", [&] { return Min / std::numeric_limits<std::uint64_t>::max(); }, -1},
            {"max rounded to 2 decimals", [&] { return Max.roundedAway(2); }, MaxRaw - 7},
            {"min rounded to 2 decimals", [&] { return Min.roundedAway(2); }, MinRaw + 8},
            {"max rounded to 4 decimals", [&] { return Max.roundedAway(4); }, MaxRaw},
            {"922337203685477 units", [] { return Currency(922337203685477LL); }, 9223372036854770000LL},
            {"-922337203685477 units", [] { return Currency(-922337203685477LL); }, -9223372036854770000LL},
            {"double -922337203685477", [] { return Currency::fromDouble(-922337203685477.0); },
             -9223372036854770000LL},
    };
    for (const auto &c : inside) {
        std::int64_t raw = 0;
        EXPECT_EQ(errorOf([&] { raw = c.op().raw(); }), 0) << c.what;
        EXPECT_EQ(raw, c.raw) << c.what;
    }
}

TEST_F(CurrencyTest, TheExtremesReadAndPrint)
{
    Currency c;
    EXPECT_TRUE(Currency::tryParse(QStringLiteral("922337203685477.5807"), c));
    EXPECT_EQ(c, Max);
    EXPECT_TRUE(Currency::tryParse(QStringLiteral("-922337203685477.5808"), c));
    EXPECT_EQ(c, Min);
    EXPECT_FALSE(Currency::tryParse(QStringLiteral("922337203685477.5808"), c));
    EXPECT_FALSE(Currency::tryParse(QStringLiteral("-922337203685477.5809"), c));
    // Far beyond the range with many decimals: refused, not wrapped.
    EXPECT_FALSE(Currency::tryParse(QStringLiteral("1208925819614629174706176.123456789012345678"), c));
    EXPECT_FALSE(Currency::tryParse(QStringLiteral("-99999999999999999999999999.99"), c));
    EXPECT_EQ(Max.toString(), QStringLiteral("922337203685477.5807"));
    EXPECT_EQ(Min.toString(), QStringLiteral("-922337203685477.5808"));
    EXPECT_EQ(Max.toFixed(2), QStringLiteral("922337203685477.58"));
    EXPECT_EQ(Min.toFixed(2), QStringLiteral("-922337203685477.58"));
}

TEST_F(CurrencyTest, FixedTextRoundsHalfAwayFromZero)
{
    EXPECT_EQ(Currency::fromDouble(2.345).toFixed(2), QStringLiteral("2.35"));
    EXPECT_EQ(Currency::fromDouble(-2.345).toFixed(2), QStringLiteral("-2.35"));
    EXPECT_EQ(Currency::fromDouble(1234.5).toFixed(0), QStringLiteral("1235"));
}

TEST_F(CurrencyTest, WholeNumberArithmeticTakesAnyIntegerType)
{
    EXPECT_EQ(Currency(100) * 3, Currency(300));
    EXPECT_EQ(Currency(100) / 3, Currency::fromRaw(333333));
    EXPECT_EQ(Currency(qint64(5)) * qint64(2), Currency(10));
    EXPECT_EQ(Currency(100) / std::int64_t(8), Currency::fromDouble(12.5));
    // Four-decimal rounding of a division is half to even: 0.0001 / 2 = 0.00005 -> 0.
    EXPECT_EQ(Currency::fromRaw(1) / 2, Currency());
    EXPECT_EQ(Currency::fromRaw(3) / 2, Currency::fromRaw(2));
    EXPECT_EQ(Currency::fromDouble(19.99) * 3.0, Currency::fromDouble(59.97));
    EXPECT_DOUBLE_EQ(Currency(1).ratio(Currency(4)), 0.25);
}

TEST_F(CurrencyTest, TextForms)
{
    EXPECT_EQ(Currency::fromDouble(12.5).toString(), QStringLiteral("12.5"));
    EXPECT_EQ(Currency::fromDouble(-0.0001).toString(), QStringLiteral("-0.0001"));
    EXPECT_EQ(Currency().toString(), QStringLiteral("0"));
    EXPECT_EQ(Currency::fromDouble(-0.00004).toFixed(2), QStringLiteral("0.00"));
    Currency c;
    EXPECT_TRUE(Currency::tryParse(QStringLiteral("-123.45675"), c));
    EXPECT_EQ(c.raw(), -1234568);
    EXPECT_FALSE(Currency::tryParse(QStringLiteral("1,234.5"), c));
}
