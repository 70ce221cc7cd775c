#include "value_test.h"
#include "value/conversions.h"
#include "value/tolerances.h"
#include "base/tav_error.h"

using ConversionsTest = ValueTest;

TEST_F(ConversionsTest, NonBlankTextTrimsAndNeverReturnsEmpty)
{
    struct Case {
        Variant in;
        QString out;
    } cases[] = {
            {Variant::null(), QStringLiteral(" ")},
            {Variant(), QStringLiteral(" ")},
            {Variant(""), QStringLiteral(" ")},
            {Variant("   "), QStringLiteral(" ")},
            {Variant(" ABC "), QStringLiteral("ABC")},
            {Variant("A B"), QStringLiteral("A B")},
            {Variant(12), QStringLiteral("12")},
            {Variant(1.5), QStringLiteral("1.5")},
            {Variant(true), QStringLiteral("True")},
            {Variant("\tX"), QStringLiteral("\tX")}, // only blanks are trimmed
    };
    for (const auto &c : cases) EXPECT_EQ(NonBlankText(c.in), c.out) << c.in.toText().toStdString();
}

TEST_F(ConversionsTest, NonBlankTextOfANumberUsesTheRegionalDecimal)
{
    useLocale("de_DE");
    EXPECT_EQ(NonBlankText(Variant(1.5)), QStringLiteral("1,5"));
}

TEST_F(ConversionsTest, IsBlankIsTheOneEmptinessTest)
{
    for (const Variant &v : {Variant::null(), Variant(), Variant(""), Variant(" "), Variant("    ")})
        EXPECT_TRUE(IsBlank(v)) << v.toText().toStdString();
    for (const Variant &v : {Variant("a"), Variant(" a "), Variant(0), Variant(false), Variant(vb::Date())})
        EXPECT_FALSE(IsBlank(v)) << v.toText().toStdString();
    EXPECT_TRUE(IsBlank(NonBlankText(Variant::null())));
    EXPECT_FALSE(IsBlank(NonBlankText(Variant(" x "))));
}

TEST_F(ConversionsTest, TextToNumberAcceptance)
{
    Locale::setCurrencySymbol(QStringLiteral("R"));
    struct Case {
        Variant in;
        double out;
    } cases[] = {
            {Variant::null(), 0.0},
            {Variant(), 0.0},
            {Variant("12.50"), 12.5},
            {Variant("abc"), 0.0},
            {Variant(""), 0.0},
            {Variant("R 100.00"), 100.0},
            {Variant("   R100.00"), 100.0},
            {Variant("100R"), 100.0},
            {Variant("R1,234.50"), 1234.5},
            {Variant("(R1,234.50)"), -1234.5},
            {Variant("-R5"), -5.0},
            {Variant("r100"), 0.0}, // the symbol is matched with its case
            {Variant("R1R"), 0.0},  // only the first occurrence is taken out
            {Variant("1,234.50"), 1234.5},
            {Variant("R 2,5"), 0.0}, // a decimal comma typed by habit is no number, never 25
            {Variant("2,5"), 0.0},
            {Variant("12%"), 0.0},
            {Variant(true), -1.0},
            {Variant(false), 0.0},
            {Variant(42), 42.0},
            {Variant(2.25), 2.25},
            {Variant(Currency::fromRaw(15000)), 1.5},
            {Variant(vb::Date(2024, 1, 1)), 0.0},
    };
    for (const auto &c : cases) EXPECT_DOUBLE_EQ(TextToNumber(c.in), c.out) << c.in.toText().toStdString();
}

TEST_F(ConversionsTest, TextToNumberTakesAMultiCharacterSymbolOutWhole)
{
    Locale::setCurrencySymbol(QStringLiteral("ZAR"));
    EXPECT_DOUBLE_EQ(TextToNumber("ZAR 1,000.00"), 1000.0);
    EXPECT_DOUBLE_EQ(TextToNumber("250ZAR"), 250.0);
    EXPECT_DOUBLE_EQ(TextToNumber("ZA 5"), 0.0);
    EXPECT_DOUBLE_EQ(TextToNumber("R 5"), 0.0);
}

TEST_F(ConversionsTest, TextToNumberWithoutASymbolLeavesSymbolTextAlone)
{
    // "Not Specified": an amount with a symbol is no number.
    EXPECT_DOUBLE_EQ(TextToNumber("R 100.00"), 0.0);
    Locale::setCurrencySymbol(QString());
    EXPECT_DOUBLE_EQ(TextToNumber("R 100.00"), 0.0);
    EXPECT_DOUBLE_EQ(TextToNumber("7"), 7.0);
}

TEST_F(ConversionsTest, TextToNumberInADecimalCommaLocale)
{
    useLocale("de_DE");
    Locale::setCurrencySymbol(QStringLiteral("EUR"));
    struct Case {
        const char *in;
        double out;
    } cases[] = {
            {"1,5", 1.5},
            {"1.234,50", 1234.5},
            {"-0,25", -0.25},
            {"EUR 1.234,50", 1234.5},
            {"1.234,50 EUR", 1234.5},
            {"12,50abc", 0.0},
            {"12.50", 0.0}, // a decimal point typed by habit is no number, never 1250
            {"EUR 12.50", 0.0},
    };
    for (const auto &c : cases) EXPECT_DOUBLE_EQ(TextToNumber(c.in), c.out) << c.in;
}

TEST_F(ConversionsTest, MakeReportSectionCode)
{
    struct Case {
        int kind, group, section, code;
    } cases[] = {
            {3, 0, 0, 3000}, {3, 26, 41, 3026}, {4, 0, 1, 4025},   {0, 24, 39, 999},
            {8, 1, 2, 8051}, {0, -1, -1, -26},  {32, 0, 0, 32000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakeReportSectionCode(c.kind, c.group, c.section), c.code)
                << c.kind << "," << c.group << "," << c.section;
    for (int kind : {33, -33, 40000}) {
        try {
            MakeReportSectionCode(kind, 0, 0);
            ADD_FAILURE() << "no overflow for kind " << kind;
        } catch (const TavError &e) {
            EXPECT_EQ(e.number(), 6);
        }
    }
    // 32 * 1000 + 24 + 39 * 25 leaves the 16-bit range in the last addition.
    EXPECT_THROW(MakeReportSectionCode(32, 24, 39), TavError);
}

TEST_F(ConversionsTest, CustomerPriceListChoosesTheComboEntry)
{
    const QStringList combo = {"10.00", "9.00", "8.00", "7.00", "6.00", "5.00", "4.00"};
    struct Case {
        Variant list;
        int entry;
    } cases[] = {
            {Variant("List A"), 1},  {Variant("List C"), 3}, {Variant("List F"), 6}, {Variant("list c"), 0},
            {Variant("List C "), 0}, {Variant::null(), 0},   {Variant(""), 0},       {Variant(3), 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CustomerPriceListEntry(c.list), c.entry) << c.list.toText().toStdString();
        EXPECT_EQ(GetCustomerListPrice(c.list, combo), combo[c.entry]);
    }
    EXPECT_EQ(GetCustomerListPrice(Variant("List F"), QStringList{"1.00", "2.00"}), QString());

    StockPrices prices;
    prices.sellPrice = Currency(100);
    prices.listC = Currency(80);
    EXPECT_EQ(GetCustomerListPrice(Variant("List C"), prices), Variant(Currency(80)));
    EXPECT_EQ(GetCustomerListPrice(Variant::null(), prices), Variant(Currency(100)));
    EXPECT_TRUE(prices.entry(7).isNull());
}

TEST_F(ConversionsTest, SetInvoiceCustomerListPriceLeavesTheComboWithoutACustomer)
{
    const QStringList combo = {"10.00", "9.00", "8.00", "7.00", "6.00", "5.00", "4.00"};
    QString text = QStringLiteral("12.34");
    SetInvoiceCustomerListPrice(text, combo, std::nullopt);
    EXPECT_EQ(text, QStringLiteral("12.34"));
    SetInvoiceCustomerListPrice(text, combo, Variant("List B"));
    EXPECT_EQ(text, QStringLiteral("8.00"));
    SetInvoiceCustomerListPrice(text, combo, Variant::null());
    EXPECT_EQ(text, QStringLiteral("10.00"));
}

TEST_F(ConversionsTest, NamedTolerances)
{
    EXPECT_TRUE(moneyEqual(Currency::fromDouble(1.0049), Currency(1)));
    EXPECT_FALSE(moneyEqual(Currency::fromDouble(1.005), Currency(1)));
    EXPECT_FALSE(moneyEqual(Currency::fromDouble(0.995), Currency(1)));
    EXPECT_TRUE(moneyEqual(0.1 + 0.2, 0.3));
    EXPECT_FALSE(moneyEqual(1.0, 1.006));
    EXPECT_TRUE(withinTolerance(10.0, 10.0089, Tolerance::Allocation));
    EXPECT_FALSE(withinTolerance(10.0, 10.0095, Tolerance::Allocation));
    EXPECT_TRUE(quantityReached(9.996, 10.0));
    EXPECT_FALSE(quantityReached(9.99, 10.0));
    EXPECT_EQ(Tolerance::BalancingCurrency.toDouble(), Tolerance::Balancing);
    EXPECT_EQ(Tolerance::AllocationCurrency.toDouble(), Tolerance::Allocation);
}

// Amounts held as doubles compare as the decimals they stand for: a difference of
// exactly the tolerance is outside it, as it is for the same amounts in Currency,
// however the binary residue of the operands falls.
TEST_F(ConversionsTest, ToleranceBoundaryIsTheSameForDoublesAndCurrency)
{
    struct Case {
        double a, b, tolerance;
        bool within;
    } cases[] = {
            {1.005, 1.0, Tolerance::Equality, false},      {10.005, 10.0, Tolerance::Equality, false},
            {0.995, 1.0, Tolerance::Equality, false},      {1234567.005, 1234567.0, Tolerance::Equality, false},
            {1.0049, 1.0, Tolerance::Equality, true},      {1234567.0049, 1234567.0, Tolerance::Equality, true},
            {1.009, 1.0, Tolerance::Allocation, false},    {1.0089, 1.0, Tolerance::Allocation, true},
            {100.01, 100.0, Tolerance::CostLedger, false}, {0.1 + 0.2, 0.3, Tolerance::Equality, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(withinTolerance(c.a, c.b, c.tolerance), c.within) << c.a << " - " << c.b;
        EXPECT_EQ(withinTolerance(c.b, c.a, c.tolerance), c.within) << c.b << " - " << c.a;
    }
    for (double a : {1.005, 10.005, 0.995, 2.675, 1.0049, 1.0051}) {
        const bool inCurrency = moneyEqual(Currency::fromDouble(a), Currency::fromDouble(std::round(a)));
        EXPECT_EQ(moneyEqual(a, std::round(a)), inCurrency) << a;
    }
}
