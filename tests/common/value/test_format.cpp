#include "value_test.h"
#include "value/format.h"
#include "value/money_text.h"
#include "value/conversions.h"
#include "base/tav_error.h"

using FormatTest = ValueTest;

namespace {
struct FormatCase {
    Variant value;
    const char *pattern;
    QString text;
};

void checkTable(std::initializer_list<FormatCase> cases)
{
    for (const auto &c : cases)
        EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.pattern)), c.text)
                << "Format(" << c.value.toText().toStdString() << ", \"" << c.pattern << "\")";
}

const vb::Date Sample(2024, 3, 5, 14, 7, 9); // a Tuesday
} // namespace

TEST_F(FormatTest, NamedNumberFormats)
{
    checkTable({
            {1234.5, "Fixed", "1234.50"},
            {1234.5, "fixed", "1234.50"},
            {2.675, "Fixed", "2.68"}, // display rounding is half away from zero at 15 digits
            {-2.675, "Fixed", "-2.68"},
            {0.005, "Fixed", "0.01"},
            {-0.004, "Fixed", "0.00"}, // no minus on a zero result
            {0.0, "Fixed", "0.00"},
            {1234.5, "Standard", "1,234.50"},
            {-1234567.891, "Standard", "-1,234,567.89"},
            {0.5, "Standard", "0.50"},
            {0.125, "Percent", "12.50%"},
            {-0.5, "Percent", "-50.00%"},
            {Currency::fromDouble(0.125), "Fixed", "0.13"},
            {Currency::fromDouble(-0.125), "Fixed", "-0.13"},
            {"12.5", "Fixed", "12.50"}, // numeric text is taken as its number
            {"abc", "Fixed", "abc"},    // other text comes back as it is
            {true, "Fixed", "-1.00"},
    });
}

TEST_F(FormatTest, CurrencyFormatUsesTheRunsSymbol)
{
    checkTable({
            {1234.5, "Currency", "1,234.50"}, // "Not Specified": no symbol
            {-1234.5, "Currency", "(1,234.50)"},
    });
    Locale::setCurrencySymbol(QStringLiteral("R"));
    checkTable({
            {1234.5, "Currency", "R1,234.50"},
            {-1234.5, "Currency", "(R1,234.50)"},
            {Currency::fromDouble(0.005), "Currency", "R0.01"},
    });
    // What is shown reads back.
    for (double x : {1234.5, -1234.5, 0.0, 99.99}) EXPECT_DOUBLE_EQ(TextToNumber(vb::Format(x, "Currency")), x);

    useLocale("de_DE");
    Locale::setCurrencySymbol(QStringLiteral("EUR"));
    EXPECT_EQ(vb::Format(1234.5, "Currency"), QString::fromUtf8("1.234,50\u00A0EUR"));
    EXPECT_DOUBLE_EQ(TextToNumber(vb::Format(-1234.5, "Currency")), -1234.5);
    Locale::setCurrencySymbol(CurrencySymbolNotSpecified);
    EXPECT_EQ(vb::Format(1234.5, "Currency"), QStringLiteral("1.234,50"));
}

TEST_F(FormatTest, NumberPictures)
{
    checkTable({
            {3.14159, "0.00", "3.14"},
            {-3.145, "0.00", "-3.15"},
            {1.5, "0.00##", "1.50"},
            {1.23456, "0.00##", "1.2346"},
            {1.2, "0.00##", "1.20"},
            {1.0 / 3.0, "0.00000", "0.33333"},
            {12.5, "####0.00000", "12.50000"},
            {123456.1, "####0.00000", "123456.10000"},
            {0.5, "####0.00000", "0.50000"},
            {1234567.891, "#,###,##0.00", "1,234,567.89"},
            {0.0, "#,###,##0.00", "0.00"},
            {-1234.5, "#,###,##0.00", "-1,234.50"},
            {123456789.0, "#,##0", "123,456,789"},
            {2.5, "#0", "3"},
            {0.0, "#0", "0"},
            {-2.5, "0", "-3"},
            {7, "0", "7"},
            {0.4, "#", ""},
            {0.5, "#.##", ".5"},
            {5, "#.##", "5."},
            {0.256, "0%", "26%"},
            {1234567, "#,##0,", "1,235"},
            {-5, "0.00;(0.00)", "(5.00)"},
            {0, "0.00;(0.00);\"Nil\"", "Nil"},
            {5, "\"R\" 0.00", "R 5.00"},
            {5, "0.00\\%", "5.00%"},
            {5551234, "000-0000", "555-1234"},
            {Currency::fromRaw(12345678), "0.00", "1234.57"},
            {std::int64_t(1234567890123LL), "#,##0", "1,234,567,890,123"},
            {123456789012.345, "0.00", "123456789012.35"},
    });
}

TEST_F(FormatTest, NumberPicturesInADecimalCommaLocale)
{
    useLocale("de_DE");
    checkTable({
            {1234567.891, "#,###,##0.00", "1.234.567,89"},
            {1.5, "0.00", "1,50"},
            {1234.5, "Standard", "1.234,50"},
            {1234.5, "Fixed", "1234,50"},
    });
}

TEST_F(FormatTest, MoneyShowsTwoDecimalsAndAnAmountBesideItKeepsItsDigits)
{
    struct Case {
        double value;
        const char *money, *amount;
    } cases[] = {
            {12.5, "12.50", "12.50"},   {15, "15.00", "15.00"},     {0, "0.00", "0.00"},
            {-3, "-3.00", "-3.00"},     {1.005, "1.01", "1.005"},   {8.3333, "8.33", "8.3333"},
            {1234567.5, "1234567.50", "1234567.50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatMoney(Currency::fromDouble(c.value)), QString::fromLatin1(c.money));
        EXPECT_EQ(formatAmount(c.value), QString::fromLatin1(c.amount));
    }
    // Two thirds keep fifteen significant digits, no more.
    EXPECT_EQ(formatAmount(2.0 / 3.0), QStringLiteral("0.666666666666667"));
    useLocale("de_DE");
    EXPECT_EQ(formatMoney(Currency::fromDouble(12.5)), QStringLiteral("12,50"));
    EXPECT_EQ(formatAmount(8.3333), QStringLiteral("8,3333"));
}

TEST_F(FormatTest, YesNoFormats)
{
    checkTable({
            {true, "Yes/No", "Yes"},
            {false, "Yes/No", "No"},
            {-1, "Yes/No", "Yes"},
            {0, "Yes/No", "No"},
            {2.5, "Yes/No", "Yes"},
            {"abc", "Yes/No", "abc"},
            {true, "True/False", "True"},
            {0, "True/False", "False"},
            {1, "On/Off", "On"},
    });
}

TEST_F(FormatTest, NamedDateFormats)
{
    checkTable({
            {Sample, "Short Date", "3/5/2024"},
            {Sample, "Long Date", "Tuesday, March 5, 2024"},
            {Sample, "Long Time", "2:07:09 PM"},
            {Sample, "Short Time", "14:07"},
            {Sample, "General Date", "3/5/2024 2:07:09 PM"},
            {Sample.datePart(), "General Date", "3/5/2024"},
            {vb::Date::fromSeconds(3600), "General Date", "1:00:00 AM"},
            {45356, "Short Date", "3/5/2024"}, // a number is a date serial
            {"2024-03-05", "Short Date", "3/5/2024"},
            {"not a date", "Short Date", "not a date"},
    });
}

TEST_F(FormatTest, TheZeroDateIsTheLocalesShortDateOf30Dec1899)
{
    EXPECT_EQ(vb::Format(vb::Date(), "Short Date"), QStringLiteral("12/30/1899"));
    useLocale("de_DE");
    EXPECT_EQ(vb::Format(vb::Date(), "Short Date"), QStringLiteral("30.12.1899"));
    useLocale("en_GB");
    EXPECT_EQ(vb::Format(vb::Date(), "Short Date"), QStringLiteral("30/12/1899"));
    useLocale("en_ZA");
    EXPECT_EQ(vb::Format(vb::Date(), "Short Date"), QStringLiteral("1899/12/30"));
}

TEST_F(FormatTest, DatePictures)
{
    checkTable({
            {Sample, "mmmm", "March"},
            {Sample, "mmmm yyyy", "March 2024"},
            {Sample, "dd/mm/yyyy", "05/03/2024"},
            {Sample, "DD/MM/YYYY", "05/03/2024"},
            {Sample, "d/m/yy", "5/3/24"},
            {Sample, "yyyy-mm-dd", "2024-03-05"},
            {Sample, "hh:mm", "14:07"},
            {Sample, "hh:mm:ss", "14:07:09"},
            {Sample, "h:nn AM/PM", "2:07 PM"},
            {Sample, "h:nn am/pm", "2:07 pm"},
            {Sample, "h:nn a/p", "2:07 p"},
            {vb::Date(2024, 3, 5, 0, 30), "h:nn AM/PM", "12:30 AM"},
            {Sample, "ww", "10"},
            {Sample, "w", "3"},
            {Sample, "q", "1"},
            {Sample, "y", "65"},
            {Sample, "dddd d mmm yy", "Tuesday 5 Mar 24"},
            {Sample, "ddd", "Tue"},
            {Sample, "ddddd", "3/5/2024"},
            {Sample, "dddddd", "Tuesday, March 5, 2024"},
            {Sample, "ttttt", "2:07:09 PM"},
            {Sample, "\"Week \"ww", "Week 10"},
            {Sample, "\\d d", "d 5"},
            {vb::Date(2024, 1, 6), "ww", "1"},
            {vb::Date(2024, 1, 7), "ww", "2"},
            {45356, "dd/mm/yyyy", "05/03/2024"},
    });
}

TEST_F(FormatTest, DatePicturesUseTheLocalesSeparatorsAndNames)
{
    useLocale("de_DE");
    checkTable({
            {Sample, "dd/mm/yyyy", "05.03.2024"},
            {Sample, "mmmm yyyy", QString::fromUtf8("März 2024")},
            {Sample, "Short Date", "05.03.2024"},
    });
}

TEST_F(FormatTest, NullAndEmptyFormatAsEmptyText)
{
    for (const char *p : {"", "Fixed", "Currency", "0.00", "Short Date", "dd/mm/yyyy", "Yes/No"}) {
        EXPECT_EQ(vb::Format(Variant::null(), QString::fromUtf8(p)), QString()) << p;
        EXPECT_EQ(vb::Format(Variant(), QString::fromUtf8(p)), QString()) << p;
    }
    EXPECT_EQ(vb::Format(Variant::null(), "0.00;-0.00;\"Zero\";\"None\""), QStringLiteral("None"));
}

TEST_F(FormatTest, StrKeepsTheLeadingBlank)
{
    struct Case {
        Variant v;
        const char *text;
    } cases[] = {
            {12, " 12"},
            {-12, "-12"},
            {0, " 0"},
            {-3.5, "-3.5"},
            {0.25, " .25"},
            {-0.25, "-.25"},
            {1e15, " 1E+15"},
            {123456789012345.0, " 123456789012345"},
            {1e-5, " 1E-05"},
            {0.1 + 0.2, " .3"},
            {Currency::fromDouble(12.5), " 12.5"},
            {Variant(), " 0"},
            {Variant::null(), ""},
    };
    for (const auto &c : cases) EXPECT_EQ(vb::Str(c.v), QString::fromUtf8(c.text)) << c.text;
    useLocale("de_DE");
    EXPECT_EQ(vb::Str(1.5), QStringLiteral(" 1.5")); // Str always writes a period
}

TEST_F(FormatTest, CStrIsTheRegionalText)
{
    EXPECT_EQ(vb::CStr(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(vb::CStr(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(vb::CStr(-7), QStringLiteral("-7"));
    EXPECT_EQ(vb::CStr(true), QStringLiteral("True"));
    EXPECT_EQ(vb::CStr(Variant()), QString());
    EXPECT_EQ(vb::CStr(Currency::fromDouble(2.5)), QStringLiteral("2.5"));
    EXPECT_EQ(vb::CStr(Sample.datePart()), QStringLiteral("3/5/2024"));
    EXPECT_EQ(vb::CStr(Sample), QStringLiteral("3/5/2024 2:07:09 PM"));
    EXPECT_EQ(vb::Format(1.5), QStringLiteral("1.5"));
    try {
        vb::CStr(Variant::null());
        ADD_FAILURE();
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 94);
    }
    useLocale("de_DE");
    EXPECT_EQ(vb::CStr(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(vb::CStr(Currency::fromDouble(2.5)), QStringLiteral("2,5"));
}
