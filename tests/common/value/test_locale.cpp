#include "value_test.h"
#include "value/locale.h"
#include "value/vbdate.h"
#include "value/format.h"

using LocaleTest = ValueTest;

TEST_F(LocaleTest, SeparatorsAndFormatsComeFromTheLocale)
{
    EXPECT_EQ(Locale::name(), QStringLiteral("en_US"));
    EXPECT_EQ(Locale::decimalSeparator(), u'.');
    EXPECT_EQ(Locale::groupSeparator(), u',');
    EXPECT_EQ(Locale::dateSeparator(), u'/');
    EXPECT_EQ(Locale::timeSeparator(), u':');
    EXPECT_EQ(Locale::shortDateFormat(), QStringLiteral("M/d/yyyy"));
    EXPECT_FALSE(Locale::longTimeFormat().contains(u't'));
    EXPECT_EQ(Locale::dayName(1), QStringLiteral("Sunday"));
    EXPECT_EQ(Locale::dayName(7, true), QStringLiteral("Sat"));
    EXPECT_EQ(Locale::monthName(2), QStringLiteral("February"));

    useLocale("de_DE");
    EXPECT_EQ(Locale::decimalSeparator(), u',');
    EXPECT_EQ(Locale::groupSeparator(), u'.');
    EXPECT_EQ(Locale::dateSeparator(), u'.');
    EXPECT_EQ(Locale::shortDateFormat(), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(Locale::dayName(1), QStringLiteral("Sonntag"));
}

TEST_F(LocaleTest, WithoutTavLocaleTheSystemLocaleIsUsed)
{
    qunsetenv("TAV_LOCALE");
    Locale::reset();
    const QString system = QLocale::system().name();
    EXPECT_EQ(Locale::name(), system == QLocale::c().name() ? QStringLiteral("en_US") : system);
    qputenv("TAV_LOCALE", "C");
    Locale::reset();
    EXPECT_EQ(Locale::name(), QStringLiteral("en_US"));
}

TEST_F(LocaleTest, CurrencySymbolIsNotSpecifiedUntilSet)
{
    EXPECT_EQ(Locale::currencySymbol(), QStringLiteral("Not Specified"));
    EXPECT_FALSE(Locale::currencySymbolSpecified());
    Locale::setCurrencySymbol(QStringLiteral("R"));
    EXPECT_EQ(Locale::currencySymbol(), QStringLiteral("R"));
    EXPECT_TRUE(Locale::currencySymbolSpecified());
    EXPECT_EQ(HomeCurrencySymbol, QStringLiteral("R"));
    Locale::reset();
    EXPECT_EQ(Locale::currencySymbol(), CurrencySymbolNotSpecified);
}

TEST_F(LocaleTest, ParseShortDateReadsTheRegionalOrder)
{
    struct Case {
        const char *locale;
        const char *text;
        vb::Date out;
    } cases[] = {
            {"en_US", "3/5/2024", vb::Date(2024, 3, 5)},   {"en_US", "12/30/1899", vb::Date()},
            {"en_US", "03-05-24", vb::Date(2024, 3, 5)},   {"en_GB", "05/03/2024", vb::Date(2024, 3, 5)},
            {"en_GB", "30/12/99", vb::Date(1999, 12, 30)}, {"de_DE", "5.3.24", vb::Date(2024, 3, 5)},
            {"en_ZA", "2024/03/05", vb::Date(2024, 3, 5)}, {"de_DE", "2024-03-05", vb::Date(2024, 3, 5)},
    };
    for (const auto &c : cases) {
        useLocale(c.locale);
        vb::Date d(2000, 1, 1);
        EXPECT_TRUE(Locale::parseShortDate(QString::fromLatin1(c.text), d)) << c.locale << " " << c.text;
        EXPECT_EQ(d, c.out) << c.locale << " " << c.text;
    }
    useLocale("en_US");
    vb::Date d;
    for (const char *bad : {"2/30/2024", "abc", "", "1/2", "13/1/2024", "1/1/2024/5"})
        EXPECT_FALSE(Locale::parseShortDate(QString::fromLatin1(bad), d)) << bad;
}

TEST_F(LocaleTest, ShortDateReadsBackWhatIsShown)
{
    for (const char *loc : {"en_US", "de_DE", "en_GB", "en_ZA", "fr_FR", "sk_SK", "hu_HU", "hr_HR", "ko_KR", "bg_BG"}) {
        useLocale(loc);
        for (const vb::Date &d : {vb::Date(), vb::Date(2024, 2, 29), vb::Date(1999, 12, 31)}) {
            vb::Date back(2000, 1, 1);
            const QString shown = vb::Format(d, QStringLiteral("Short Date"));
            EXPECT_TRUE(Locale::parseShortDate(shown, back)) << loc << " " << shown.toStdString();
            EXPECT_EQ(back, d) << loc << " " << shown.toStdString();
        }
    }
}
