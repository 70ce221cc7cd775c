#include "tav_test.h"

#include "ui/FieldText.h"
#include "value/currency.h"
#include "value/locale.h"
#include "value/vbdate.h"

#include <optional>

namespace {

struct TextCase {
    const char *label;
    FieldTextRule rule;
    QString text;
    std::optional<Variant> expected; // nullopt: the text is no value of the field
};

const FieldTextRule kText{FieldType::Text};
const FieldTextRule kRequiredText{FieldType::Text, true, true};
const FieldTextRule kRequiredNoZeroLength{FieldType::Text, true, false};
const FieldTextRule kBoolean{FieldType::Boolean};
const FieldTextRule kLong{FieldType::Long};
const FieldTextRule kCurrency{FieldType::Currency};
const FieldTextRule kDouble{FieldType::Double};
const FieldTextRule kDate{FieldType::Date};

QString describe(const std::optional<Variant> &v)
{
    if (!v) return QStringLiteral("(no value)");
    if (v->isNull()) return QStringLiteral("Null");
    return QStringLiteral("type %1 '%2'").arg(int(v->type())).arg(v->toText());
}

} // namespace

class FieldTextTest : public TavTest {};

TEST_F(FieldTextTest, TypedTextReadsAsAValueOfTheFieldsType)
{
    const TextCase cases[] = {
            {"text as typed", kText, QStringLiteral(" a b "), Variant(QStringLiteral(" a b "))},
            {"blanks alone kept in text", kText, QStringLiteral("  "), Variant(QStringLiteral("  "))},
            {"empty text is Null", kText, QString(), Variant::null()},
            {"empty required text allowing \"\" is \"\"", kRequiredText, QString(), Variant(QString())},
            {"empty required text refusing \"\" is Null", kRequiredNoZeroLength, QString(), Variant::null()},
            {"Yes", kBoolean, QStringLiteral(" yes "), Variant(true)},
            {"FALSE", kBoolean, QStringLiteral("FALSE"), Variant(false)},
            {"non-zero number is True", kBoolean, QStringLiteral("-1"), Variant(true)},
            {"zero is False", kBoolean, QStringLiteral("0"), Variant(false)},
            {"other words refused", kBoolean, QStringLiteral("maybe"), std::nullopt},
            {"blank boolean is Null", kBoolean, QStringLiteral("  "), Variant::null()},
            {"Long rounds half to even (down)", kLong, QStringLiteral("2.5"), Variant(2LL)},
            {"Long rounds half to even (up)", kLong, QStringLiteral("3.5"), Variant(4LL)},
            {"Long negative", kLong, QStringLiteral("-7"), Variant(-7LL)},
            {"Long with grouping", kLong, QStringLiteral("1,234"), Variant(1234LL)},
            {"Long refuses words", kLong, QStringLiteral("ten"), std::nullopt},
            {"Long past any whole number is none", kLong, QStringLiteral("1e20"), std::nullopt},
            {"Long past any whole number below is none", kLong, QStringLiteral("-1e19"), std::nullopt},
            {"blank Long is Null", kLong, QStringLiteral(" "), Variant::null()},
            {"Currency at full precision", kCurrency, QStringLiteral("1234.5678"),
             Variant(::Currency::fromDouble(1234.5678))},
            {"Currency refuses words", kCurrency, QStringLiteral("lots"), std::nullopt},
            {"Double", kDouble, QStringLiteral("0.1"), Variant(0.1)},
            {"Double refuses words", kDouble, QStringLiteral("x1"), std::nullopt},
            {"regional short date", kDate, QStringLiteral("3/7/2024"), Variant(vb::Date(2024, 3, 7))},
            {"ISO date", kDate, QStringLiteral(" 2024-03-07 "), Variant(vb::Date(2024, 3, 7))},
            {"no such date", kDate, QStringLiteral("13/45/2024"), std::nullopt},
            {"blank date is Null", kDate, QString(), Variant::null()},
    };
    for (const TextCase &c : cases) {
        const std::optional<Variant> got = fieldValueFromText(c.text, c.rule);
        EXPECT_EQ(got, c.expected) << c.label << ": got " << describe(got).toStdString() << ", expected "
                                   << describe(c.expected).toStdString();
    }
}

TEST_F(FieldTextTest, WholeNumbersFitTheirFieldsRangeOnly)
{
    const struct {
        FieldType type;
        Variant value;
        bool fits;
    } cases[] = {
            {FieldType::Byte, Variant(255LL), true},          {FieldType::Byte, Variant(256LL), false},
            {FieldType::Byte, Variant(-1LL), false},          {FieldType::Integer, Variant(-32768LL), true},
            {FieldType::Integer, Variant(32768LL), false},    {FieldType::Long, Variant(2147483647LL), true},
            {FieldType::Long, Variant(-2147483648LL), true},  {FieldType::Long, Variant(2147483648LL), false},
            {FieldType::Long, Variant(-2147483649LL), false}, {FieldType::Long, Variant::null(), true},
            {FieldType::Double, Variant(1e20), true},         {FieldType::Text, Variant(QStringLiteral("9")), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fitsFieldRange(c.value, c.type), c.fits) << int(c.type) << " " << c.value.toText().toStdString();
}

// Money and fractional numbers (a price kept as a Double) alike.
TEST_F(FieldTextTest, NumberTextMayCarryTheRegionalCurrencySymbol)
{
    EXPECT_EQ(fieldValueFromText(QStringLiteral("R12.50"), kCurrency), std::nullopt);
    EXPECT_EQ(fieldValueFromText(QStringLiteral("R12.50"), kDouble), std::nullopt);
    Locale::setCurrencySymbol(QStringLiteral("R"));
    EXPECT_EQ(fieldValueFromText(QStringLiteral("R12.50"), kCurrency), Variant(::Currency::fromDouble(12.5)));
    EXPECT_EQ(fieldValueFromText(QStringLiteral("R12.50"), kDouble), Variant(12.5));
    EXPECT_EQ(fieldValueFromText(QStringLiteral("-R3"), kDouble), Variant(-3.0));
    EXPECT_EQ(fieldValueFromText(QStringLiteral("R"), kCurrency), std::nullopt);
    EXPECT_EQ(fieldValueFromText(QStringLiteral("R"), kDouble), std::nullopt);
}

TEST_F(FieldTextTest, ValuesShowInTheirDisplayFormat)
{
    EXPECT_EQ(fieldValueText(Variant::null(), QStringLiteral("Fixed")), QString());
    EXPECT_EQ(fieldValueText(Variant(), QStringLiteral("Fixed")), QString());
    EXPECT_EQ(fieldValueText(Variant(::Currency::fromDouble(1234.5)), QStringLiteral("Fixed")),
              QStringLiteral("1234.50"));
    EXPECT_EQ(fieldValueText(Variant(::Currency::fromDouble(1234.5))), QStringLiteral("1234.5"));
    EXPECT_EQ(fieldValueText(Variant(vb::Date(2024, 3, 5))), QStringLiteral("3/5/2024"));
}
