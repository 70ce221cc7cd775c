// Running totals of a period frame as the Cumulative window shows them.

#include "tav_test.h"

#include "masters/core/RunningTotals.h"

TEST(RunningTotals, AddsPeriodByPeriodInTheFixedFormat)
{
    QStringList figures = {QStringLiteral("100"), QStringLiteral("-20"), QStringLiteral("0"), QStringLiteral("5.5")};
    for (int i = 0; i < 8; ++i) figures << QStringLiteral("0");
    QStringList expected = {QStringLiteral("100.00"), QStringLiteral("80.00"), QStringLiteral("80.00")};
    for (int i = 0; i < 9; ++i) expected << QStringLiteral("85.50");
    EXPECT_EQ(runningTotals(figures), expected);
}

TEST(RunningTotals, TextsThatAreNoNumberCountZero)
{
    const QStringList totals = runningTotals({QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("-3.25"),
                                              QStringLiteral("1,000.10"), QStringLiteral(" 2 ")});
    ASSERT_EQ(totals.size(), 12);
    EXPECT_EQ(totals[0], QStringLiteral("0.00"));
    EXPECT_EQ(totals[1], QStringLiteral("0.00"));
    EXPECT_EQ(totals[2], QStringLiteral("-3.25"));
    // No thousands separator in "Fixed".
    EXPECT_EQ(totals[3], QStringLiteral("996.85"));
    EXPECT_EQ(totals[4], QStringLiteral("998.85"));
    EXPECT_EQ(totals[11], QStringLiteral("998.85"));
}

TEST(RunningTotals, SumsExactlyWithoutBinaryDrift)
{
    // Twelve times 0.1 in doubles drifts below 1.2 (1.1999999999999997); the
    // total of twelve periods shows exactly 1.20, and a half cent rounds away.
    QStringList figures;
    for (int i = 0; i < 12; ++i) figures << QStringLiteral("0.1");
    EXPECT_EQ(runningTotals(figures).last(), QStringLiteral("1.20"));
    EXPECT_EQ(runningTotals({QStringLiteral("0.005")}).first(), QStringLiteral("0.01"));
    EXPECT_EQ(runningTotals({QStringLiteral("-0.005")}).first(), QStringLiteral("-0.01"));
}

TEST(RunningTotals, OnlyTheCustomersCurrentYearSharesOneWindow)
{
    EXPECT_TRUE(usesSharedCumulativeWindow(QStringLiteral("DrsSalesCurrent")));
    EXPECT_FALSE(usesSharedCumulativeWindow(QStringLiteral("CrsSalesCurrent")));
    EXPECT_FALSE(usesSharedCumulativeWindow(QStringLiteral("GLBudget")));
}
