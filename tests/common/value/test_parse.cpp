#include "value_test.h"
#include "value/parse.h"
#include "value/variant.h"
#include "base/tav_error.h"

#include <cmath>
#include <optional>

using ParseTest = ValueTest;

namespace {
struct ParseCase {
    QString text;
    std::optional<double> value; // nullopt: no number
};

void checkTable(const char *locale, std::initializer_list<ParseCase> cases)
{
    for (const auto &c : cases) {
        double d = -999.0;
        const bool ok = vb::TryParseNumber(c.text, d);
        EXPECT_EQ(ok, c.value.has_value()) << locale << " [" << c.text.toStdString() << "]";
        if (ok && c.value) { EXPECT_DOUBLE_EQ(d, *c.value) << locale << " [" << c.text.toStdString() << "]"; }
    }
}
} // namespace

TEST_F(ParseTest, RegionalRulesInADecimalPointLocale)
{
    checkTable("en_US", {
                                {"12.50", 12.5},
                                {"1,234.50", 1234.5},
                                {"1,234,567", 1234567.0},
                                {" 12 ", 12.0},
                                {"-5", -5.0},
                                {"+7", 7.0},
                                {"5-", -5.0},
                                {"(5)", -5.0},
                                {"( 1,000.25 )", -1000.25},
                                {"1e3", 1000.0},
                                {"1.5E-2", 0.015},
                                {".5", 0.5},
                                {"5.", 5.0},
                                {"007", 7.0},
                                // A group separator stands only before a whole group of three digits: a
                                // decimal comma typed by habit is no number, never a figure ten
                                // or a hundred times what the clerk meant.
                                {"1,5", std::nullopt},
                                {"2,5", std::nullopt},
                                {"1,23", std::nullopt},
                                {"1,2345", std::nullopt},
                                {"12,345", 12345.0},
                                {"1,234,567.5", 1234567.5},
                                {"1234,567", 1234567.0},
                                {"12,34,567.5", 1234567.5}, // two-digit groups before the last three
                                {"1,23,4", std::nullopt},
                                {"12,34", std::nullopt},
                                {"12.345", 12.345},
                                {"1234.5", 1234.5},
                                {"", std::nullopt},
                                {"   ", std::nullopt},
                                {"abc", std::nullopt},
                                {"1.2.3", std::nullopt},
                                {"12abc", std::nullopt},
                                {"$5", std::nullopt},
                                {"- 5", std::nullopt},
                                {"(-5)", std::nullopt},
                                {"-5-", std::nullopt},
                                {",5", std::nullopt},
                                {"5,", std::nullopt},
                                {"1e", std::nullopt},
                                {"1,5e2", std::nullopt},
                                {"1,500e2", 150000.0},
                                {".", std::nullopt},
                                {"-", std::nullopt},
                                {"1 234", std::nullopt},
                                {"1e999", std::nullopt},
                        });
}

TEST_F(ParseTest, RegionalRulesInADecimalCommaLocale)
{
    useLocale("de_DE");
    checkTable("de_DE", {
                                {"1,5", 1.5},
                                {"1.234,50", 1234.5},
                                {"-0,25", -0.25},
                                {"0,1", 0.1},
                                {" 12,75 ", 12.75},
                                {"1,5e2", 150.0},
                                {",5", 0.5},
                                {"12.50", std::nullopt}, // "." groups digits here, and only whole groups
                                {"12.500", 12500.0},
                                {"1.234.567,5", 1234567.5},
                                {"1,2,3", std::nullopt},
                                {"abc", std::nullopt},
                                {"1,234.50", std::nullopt},
                                {"", std::nullopt},
                        });
    useLocale("en_ZA");
    checkTable("en_ZA", {
                                {"1 234,50", 1234.5},
                                {QString::fromUtf8("1\u00A0234,50"), 1234.5},
                                {"0,5", 0.5},
                                {"1.5", std::nullopt},
                        });
    useLocale("fr_FR");
    checkTable("fr_FR", {
                                {QString::fromUtf8("1\u202F234,5"), 1234.5},
                                {"1 234,5", 1234.5},
                                {"-2,5", -2.5},
                        });
}

TEST_F(ParseTest, CurrencyParseIsExact)
{
    Currency c;
    ASSERT_TRUE(vb::TryParseNumber(u"1,234.5678", c));
    EXPECT_EQ(c.raw(), 12345678);
    ASSERT_TRUE(vb::TryParseNumber(u"(0.1)", c));
    EXPECT_EQ(c.raw(), -1000);
    useLocale("de_DE");
    ASSERT_TRUE(vb::TryParseNumber(u"1.234,56", c));
    EXPECT_EQ(c.raw(), 12345600);
    EXPECT_EQ(Variant("1.234,56").toCurrency().raw(), 12345600);
    EXPECT_FALSE(vb::TryParseNumber(u"x", c));
}

TEST_F(ParseTest, ValReadsTheLeadingNumberWithAPeriod)
{
    struct Case {
        const char *text;
        double value;
    } cases[] = {
            {"12.5abc", 12.5}, {"  1 2 3", 123.0}, {"1,234", 1.0},       {"-1.5e2", -150.0},   {"1D2", 100.0},
            {"1e", 1.0},       {"1e+", 1.0},       {".5", 0.5},          {"abc", 0.0},         {"", 0.0},
            {"--1", 0.0},      {"1.2.3", 1.2},     {"\t-\n3", -3.0},     {"+4", 4.0},          {"&HFF", 255.0},
            {"&hff", 255.0},   {"&HFFFF", -1.0},   {"&H8000", -32768.0}, {"&H10000", 65536.0}, {"&HFFFFFFFF", -1.0},
            {"&O17", 15.0},    {"&O8", 0.0},       {"&H", 0.0},          {"R100", 0.0},        {"12 34.5 6", 1234.56},
    };
    for (const auto &c : cases) EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_THROW(vb::Val(QStringLiteral("&H1FFFFFFFF")), TavError);
    EXPECT_THROW(vb::Val(QStringLiteral("1e999")), TavError);
    EXPECT_DOUBLE_EQ(vb::Val(QStringLiteral("1e-999")), 0.0);
}

TEST_F(ParseTest, ValIgnoresTheLocale)
{
    useLocale("de_DE");
    EXPECT_DOUBLE_EQ(vb::Val(QStringLiteral("1,5")), 1.0);
    EXPECT_DOUBLE_EQ(vb::Val(QStringLiteral("1.5")), 1.5);
}

TEST_F(ParseTest, CDblStrictRaisesTypeMismatchOnJunk)
{
    EXPECT_DOUBLE_EQ(vb::CDblStrict(QStringLiteral("1,234.5")), 1234.5);
    for (const char *junk : {"", "abc", "12abc", "1.2.3", "2,5"}) {
        try {
            vb::CDblStrict(QString::fromUtf8(junk));
            ADD_FAILURE() << "accepted " << junk;
        } catch (const TavError &e) {
            EXPECT_EQ(e.number(), 13) << junk;
        }
    }
    try {
        vb::CDblStrict(Variant::null());
        ADD_FAILURE();
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 94);
    }
    EXPECT_DOUBLE_EQ(vb::CDblStrict(Variant(true)), -1.0);
    useLocale("de_DE");
    EXPECT_DOUBLE_EQ(vb::CDblStrict(QStringLiteral("1,5")), 1.5);
    EXPECT_THROW(vb::CDblStrict(QStringLiteral("1,234.5")), TavError);
}

TEST_F(ParseTest, VariantTextConversionsFollowTheLocale)
{
    EXPECT_TRUE(Variant("1,234.5").isNumeric());
    EXPECT_FALSE(Variant("abc").isNumeric());
    EXPECT_FALSE(Variant(vb::Date(2024, 1, 1)).isNumeric());
    EXPECT_DOUBLE_EQ(Variant("1,234.5").toDouble(), 1234.5);
    useLocale("de_DE");
    EXPECT_DOUBLE_EQ(Variant("2,5").toDouble(), 2.5);
    EXPECT_THROW(Variant("2,5x").toDouble(), TavError);
}
