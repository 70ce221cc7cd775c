// The cells of a unit's job card summary: a line's quantity stands as the
// desktop writes a number (its own decimal separator), whole quantities
// without decimals; the comments beside it stay as typed.

#include "stock/movement_fixture.h"

#include "serials/core/CustomerUnits.h"

#include "tav_test.h"
#include "value/locale.h"

namespace {

using CustomerUnitsTest = StockMovementTest;

TEST_F(CustomerUnitsTest, ASummaryCellWritesTheQuantityWithTheDesktopsDecimalSeparator)
{
    db->execute("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, [Date]) VALUES ('00', '000', '7', "
                "'2024-01-15')");
    db->execute("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, UsedYesNo, Comments, "
                "Quantity) VALUES ('00', '000', '7', 'Filter', 1, 'size 2.5', 2.5), ('00', '000', '7', 'Oil', 0, "
                "'', 3)");
    db->execute("INSERT INTO SerialNumberJobs (CompanyCode, BranchCode, SerialNo, JobCardNo) VALUES ('00', '000', "
                "'B7', '7')");
    const struct {
        const char *locale;
        const char *filter;
    } cases[] = {{"en_US", "Used:Yes size 2.5 Qty:2.5"}, {"de_DE", "Used:Yes size 2.5 Qty:2,5"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        tavtest::pointEnvironmentAt(tempDir(), QString::fromLatin1(c.locale));
        Locale::reset();
        const UnitJobTable t = unitJobCards(*db, "00", "B7");
        ASSERT_EQ(t.table.rows.size(), 2u);
        EXPECT_EQ(t.table.rows[0].keys.front().toText(), "Filter");
        EXPECT_EQ(t.table.rows[0].cells.at(0).toText(), QString::fromLatin1(c.filter));
        EXPECT_EQ(t.table.rows[1].cells.at(0).toText(), "Used:No  Qty:3");
    }
}

} // namespace
