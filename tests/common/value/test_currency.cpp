#include "tav_test.h"
#include "value/currency.h"
#include "base/tav_error.h"

using CurrencyTest = TavTest;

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

TEST_F(CurrencyTest, OverflowRaisesError6)
{
    try {
        Currency::fromRaw(INT64_MAX) + Currency::fromRaw(1);
        FAIL() << "no overflow";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 6);
    }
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
