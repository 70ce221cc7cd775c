// The quantity analysis window: the customer's items by month of the
// company's financial year, each row's total over every period, and the
// months named from the year end.

#include "accounts/accounts_fixture.h"

#include "accounts/forms/AccountGrids.h"
#include "accounts/forms/CustomerSalesAnalysis.h"
#include "accounts/keys.h"

#include <QCheckBox>

namespace {

class QuantityWindowTest : public AccountsFixture {};

TEST_F(QuantityWindowTest, ItemsByMonthOfAYearEndingInJune)
{
    sql("UPDATE [Company Setup] SET EndOfFinPeriod = '2025-06-30'");
    sql("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName) VALUES ('00', '000', 'S1', 'Bolts')");
    sql("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, QtyIssued, Period) VALUES "
        "('00', '000', 'S1', 'C1', 5, 1), ('00', '000', 'S1', 'C1', 3, 3), ('00', '001', 'S1', 'C1', 40, 1)");
    const std::int64_t id = addDebtor("00", "000", "C1", "Cobalt");

    CustomerSalesAnalysis *form = CustomerSalesAnalysis::openFor(QString(), {key("C1", "000", "00", id), "Cobalt"});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Customer / Product Sales Analysis");
    EXPECT_TRUE(form->weeklyAnalysis()->isVisible());
    const TextGridModel *m = form->model();
    ASSERT_EQ(m->columnCount(), 16);
    QStringList headings;
    for (int c = 0; c < 16; ++c) headings << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings.mid(2, 4), (QStringList{"Total", "July", "August", "September"}));
    EXPECT_EQ(headings[14], "June");
    ASSERT_EQ(m->rows().size(), 1u);
    EXPECT_EQ(m->rows()[0].mid(0, 6), (QStringList{"S1", "Bolts", "8", "5", " ", "3"}));
}

// Ticked with the mouse, "Show Weekly Analysis" lays the customer's items out
// by week of the year at once; cleared, by month again. The supplier's window
// has no such box.
TEST_F(QuantityWindowTest, TheWeeklyTickRebuildsTheGridByWeek)
{
    sql("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName) VALUES ('00', '000', 'S1', 'Bolts')");
    sql("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, QtyIssued, [Date], Period) VALUES "
        "('00', '000', 'S1', 'C1', 5, '2025-01-08', 1)");
    const std::int64_t id = addDebtor("00", "000", "C1", "Cobalt");
    CustomerSalesAnalysis *form = CustomerSalesAnalysis::openFor(QString(), {key("C1", "000", "00", id), "Cobalt"});
    ASSERT_NE(form, nullptr);
    QCheckBox *weekly = form->weeklyAnalysis();
    ASSERT_TRUE(weekly->isVisible() && weekly->isEnabled());
    const TextGridModel *m = form->model();
    ASSERT_EQ(m->columnCount(), 16);
    weekly->click();
    ASSERT_EQ(m->columnCount(), 55);
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "1");
    EXPECT_EQ(m->headerData(54, Qt::Horizontal).toString(), "52");
    ASSERT_EQ(m->rows().size(), 1u);
    EXPECT_EQ(m->rows()[0].mid(0, 5), (QStringList{"S1", "Bolts", "5", " ", "5"})); // the 8th of January: week 2
    weekly->click();
    EXPECT_EQ(m->columnCount(), 16);

    const std::int64_t s = addCreditor("00", "000", "V1");
    CustomerSalesAnalysis *supplier = CustomerSalesAnalysis::openFor(
            keys::accounts::SupplierProductCaption.toString(), {key("V1", "000", "00", s), "Vendor"});
    ASSERT_NE(supplier, nullptr);
    EXPECT_FALSE(supplier->weeklyAnalysis()->isVisibleTo(supplier));
}

} // namespace
