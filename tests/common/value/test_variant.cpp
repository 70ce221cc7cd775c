#include "tav_test.h"
#include "value/variant.h"
#include "value/locale.h"
#include "base/tav_error.h"

using VariantTest = TavTest;

TEST_F(VariantTest, BooleanTrueReadsAsMinusOne)
{
    EXPECT_EQ(Variant(true).toDouble(), -1.0);
    EXPECT_EQ(Variant(true).toText(), QStringLiteral("True"));
}

TEST_F(VariantTest, NullRaisesInvalidUseOfNull)
{
    try {
        (void)Variant::null().toDouble();
        FAIL();
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 94);
    }
    EXPECT_EQ(Variant::null().toText(), QString());
}

TEST_F(VariantTest, DatesStoreAsIsoText)
{
    EXPECT_EQ(Variant(vb::Date(2024, 2, 29)).toQVariant().toString(), QStringLiteral("2024-02-29"));
    EXPECT_EQ(Variant(vb::Date(2024, 2, 29, 13, 5, 0)).toQVariant().toString(), QStringLiteral("2024-02-29 13:05:00"));
    EXPECT_TRUE(vb::Date().isZero());
    EXPECT_EQ(vb::Date().toQDate(), QDate(1899, 12, 30));
}

TEST_F(VariantTest, TextToDateTakesIsoOrTheRegionalShortDate)
{
    qputenv("TAV_LOCALE", "en_GB");
    Locale::reset();
    EXPECT_EQ(Variant("2024-03-05").toDate(), vb::Date(2024, 3, 5));
    EXPECT_EQ(Variant("05/03/2024").toDate(), vb::Date(2024, 3, 5));
    EXPECT_EQ(Variant(45356).toDate(), vb::Date(2024, 3, 5));
    EXPECT_THROW(Variant("tomorrow").toDate(), TavError);
    qputenv("TAV_LOCALE", "en_US");
    Locale::reset();
}

TEST_F(VariantTest, InvariantTextIsForKeysAndStorage)
{
    EXPECT_EQ(Variant(1.5).toText(), QStringLiteral("1.5"));
    EXPECT_EQ(Variant(vb::Date(2024, 3, 5)).toText(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(Variant(Currency::fromDouble(2.5)).toQVariant().toDouble(), 2.5);
    EXPECT_EQ(Variant(true).toQVariant().toLongLong(), 1);
    EXPECT_TRUE(Variant::null().toQVariant().isNull());
}
