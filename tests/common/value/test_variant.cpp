#include "tav_test.h"
#include "value/variant.h"
#include "errors/tav_error.h"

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
