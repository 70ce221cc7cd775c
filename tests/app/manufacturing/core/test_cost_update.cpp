// The bills-of-material cost update: the company's lines of the range take the
// costs of the stock item of their own company, branch and code; one
// transaction; its messages, the refusal of an empty range and the failure.
#include "manufacturing/finished_goods_fixture.h"

#include "manufacturing/core/CostUpdate.h"

#include "db/transaction.h"
#include "shell/core/OpenDatabases.h"

using manufacturing::CostUpdateRequest;
using manufacturing::CostUpdateResult;
using manufacturing::LocalCostSource;

namespace {

class CostUpdateTest : public FinishedGoodsTest {
protected:
    CostUpdateResult run(const char *from, const char *to, bool foreign, LocalCostSource local,
                         const char *company = "00")
    {
        CostUpdateRequest r;
        r.company = QString::fromLatin1(company);
        r.fromItem = QString::fromLatin1(from);
        r.toItem = QString::fromLatin1(to);
        r.foreignCosts = foreign;
        r.local = local;
        return manufacturing::UpdateBillOfMaterialsCosts(*db, r);
    }
    // Every line as company/branch/good/material=CostValue;ForeignPrice, in ID order.
    std::string lines()
    {
        return column(QStringLiteral("SELECT CompanyCode || '/' || BranchCode || '/' || FinishedGoods || '/' || "
                                     "MaterialCode || '=' || CostValue || ';' || ForeignPrice AS v FROM "
                                     "BillOfMaterials ORDER BY ID"));
    }
    static QStringList titles(const CostUpdateResult &r)
    {
        QStringList t;
        for (const MsgRequest &m : r.shown) t << m.title + QStringLiteral(": ") + m.text;
        return t;
    }
};

} // namespace

// The acceptance case: foreign prices and the weighted average cost, from the
// stock item of each line's own company and branch; a material with no stock
// item keeps its costs; other finished goods and the other company's bill of
// the same code are untouched; both messages, the foreign one first.
TEST_F(CostUpdateTest, ForeignAndWeightedCostsComeFromTheLinesOwnStockItem)
{
    const CostUpdateResult r = run(" K1 ", "K1", true, LocalCostSource::Weighted);
    EXPECT_TRUE(r.written);
    EXPECT_EQ(lines(), "00/000/K1/M1=5.5;2.5|00/000/K1/M2=1.25;0.5|00/000/K1/M3=9.0;9.0|00/001/K1/M1=50.0;25.0|"
                       "00/000/Z9/M1=1.0;0.0|01/000/K1/M1=1.0;0.0");
    EXPECT_EQ(titles(r),
              QStringList({"Foreign Costs Successfully Updated: Successfully updated Bills Of Material Foreign Costs "
                           "to Stock Master File Foreign Price",
                           "Foreign Costs Successfully Updated: Successfully updated Bills Of Material Local Costs to "
                           "Stock Master File Weighted Average Price"}));
    for (const MsgRequest &m : r.shown) EXPECT_EQ(m.icon, MsgIcon::Information);
    // Descriptions, quantities and totals are never changed.
    EXPECT_EQ(column("SELECT Description || ':' || QuantityProduced || ':' || QuantityRequired || ':' || TotalCost "
                     "AS v FROM BillOfMaterials WHERE CompanyCode = '00' AND BranchCode = '000' AND FinishedGoods = "
                     "'K1' ORDER BY ID"),
              "Kit:4.0:3.0:15|Kit:4.0:8.0:10|Kit:4.0:1.0:9");
}

// Each local option alone: its stock column into CostValue, the foreign
// prices untouched, its own message.
TEST_F(CostUpdateTest, EachLocalOptionCopiesItsOwnColumn)
{
    struct Case {
        LocalCostSource source;
        const char *m1, *m1North, *message;
    } cases[] = {
            {LocalCostSource::LastPaid, "6.0", "60.0", "Last Paid Price"},
            {LocalCostSource::Projected, "7.0", "70.0", "Projected Price"},
            {LocalCostSource::Weighted, "5.5", "50.0", "Weighted Average Price"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const CostUpdateResult r = run("A", "L", false, c.source);
        ASSERT_EQ(r.shown.size(), 1u);
        EXPECT_EQ(r.shown[0].title, "Foreign Costs Successfully Updated");
        EXPECT_TRUE(r.shown[0].text.endsWith(QLatin1String(c.message)));
        EXPECT_EQ(column("SELECT CostValue || ';' || ForeignPrice AS v FROM BillOfMaterials WHERE CompanyCode = '00' "
                         "AND FinishedGoods = 'K1' AND MaterialCode = 'M1' ORDER BY BranchCode"),
                  std::string(c.m1) + ";0.0|" + c.m1North + ";0.0");
    }
}

// "Update Foreign Costs" with no local option: the foreign prices alone are
// copied and committed, the unit costs stay, and its one message shows.
TEST_F(CostUpdateTest, ForeignPricesAloneLeaveTheUnitCosts)
{
    const CostUpdateResult r = run("K1", "K1", true, LocalCostSource::None);
    EXPECT_TRUE(r.written);
    EXPECT_EQ(lines(), "00/000/K1/M1=5.0;2.5|00/000/K1/M2=1.25;0.5|00/000/K1/M3=9.0;9.0|00/001/K1/M1=5.0;25.0|"
                       "00/000/Z9/M1=1.0;0.0|01/000/K1/M1=1.0;0.0");
    EXPECT_EQ(titles(r), QStringList({"Foreign Costs Successfully Updated: Successfully updated Bills Of Material "
                                      "Foreign Costs to Stock Master File Foreign Price"}));
}

// A range without a line of the company writes nothing and says so alone;
// with neither box chosen the run does and says nothing.
TEST_F(CostUpdateTest, ARangeWithoutLinesOrARunWithoutChoiceWritesNothing)
{
    const std::string before = lines();
    struct Case {
        const char *from, *to, *company, *text;
    } cases[] = {
            {"L", "Y", "00", "No bills of material lie between L and Y."},
            {"Z9", "K1", "00", "No bills of material lie between Z9 and K1."}, // From after To
            {"", "", "00", "No bills of material lie between   and  ."},       // both blank
            {"A", "", "00", "No bills of material lie between A and  ."},      // an empty To sorts first
            {"Z", "Z9", "01", "No bills of material lie between Z and Z9."},  // company 01 has K1 only
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const CostUpdateResult r = run(c.from, c.to, true, LocalCostSource::LastPaid, c.company);
        EXPECT_FALSE(r.written);
        ASSERT_EQ(r.shown.size(), 1u);
        EXPECT_EQ(r.shown[0].title, "Nothing Updated");
        EXPECT_EQ(r.shown[0].text, QLatin1String(c.text));
        EXPECT_EQ(lines(), before);
    }
    const CostUpdateResult none = run("A", "Z", false, LocalCostSource::None);
    EXPECT_FALSE(none.written);
    EXPECT_TRUE(none.shown.empty());
    EXPECT_EQ(lines(), before);
}

// Lines in the range whose materials have no stock item at their branch take
// no cost: nothing is updated, and the clerk is told so rather than thanked
// for an update that changed nothing.
TEST_F(CostUpdateTest, ARangeWhoseMaterialsHaveNoStockItemUpdatesNothingAndSaysSo)
{
    db->execute("INSERT INTO BillOfMaterials (CompanyCode, BranchCode, FinishedGoods, Description, MaterialCode, "
                "MaterialDescription, QuantityProduced, QuantityRequired, CostValue, ForeignPrice, TotalCost) "
                "VALUES ('00', '000', 'P1', 'Paint Kit', 'M3', 'Paint', 1, 1, 9, 9, 9),"
                "('00', '002', 'Q1', 'Kit', 'M1', 'Steel Plate', 1, 1, 5, 0, 5)");
    const std::string before = lines();
    const CostUpdateResult r = run("P1", "Q1", true, LocalCostSource::Weighted);
    EXPECT_FALSE(r.written);
    ASSERT_EQ(r.shown.size(), 1u);
    EXPECT_EQ(r.shown[0].title, "Nothing Updated");
    EXPECT_EQ(r.shown[0].text, QStringLiteral("No bill of materials line between P1 and Q1 has a stock item at its "
                                              "branch to take its costs from."));
    EXPECT_EQ(r.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(lines(), before);
}

// Codes with quotes are values, never SQL.
TEST_F(CostUpdateTest, QuotesInTheRangeAreJustText)
{
    const std::string before = lines();
    const CostUpdateResult r = run("K\"1", "K'1') OR ('1'='1", true, LocalCostSource::Weighted);
    ASSERT_EQ(r.shown.size(), 1u);
    EXPECT_EQ(r.shown[0].title, "Nothing Updated");
    EXPECT_EQ(lines(), before);
}

// The second statement failing undoes the first: no line changed, and the
// failure message says so.
TEST_F(CostUpdateTest, AFailingLocalUpdateRollsTheForeignPricesBack)
{
    db->execute("CREATE TRIGGER BomCostLocked BEFORE UPDATE OF CostValue ON BillOfMaterials "
                "BEGIN SELECT RAISE(ABORT, 'the bill is locked'); END");
    const std::string before = lines();
    const CostUpdateResult r = run("K1", "K1", true, LocalCostSource::Projected);
    EXPECT_FALSE(r.written);
    ASSERT_EQ(r.shown.size(), 1u);
    EXPECT_EQ(r.shown[0].title, "Unable To Update Bills Of Material");
    EXPECT_TRUE(r.shown[0].text.startsWith("An Error occurred updating Bills Of Materials Costs - "));
    // The error's own description stands between the two parts.
    EXPECT_FALSE(r.shown[0].text.contains(" - \n\n"));
    EXPECT_TRUE(r.shown[0].text.endsWith(
            "\n\nNo changes have been made -  try to update the Bills Of Material Again."));
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(db->transactionDepth(), 0);
}

// Another clerk holding the bills while the update runs: the lock conflict is
// the failure (nothing written, the window may try again); once the other
// clerk has finished the same run goes through.
TEST_F(CostUpdateTest, ALockHeldByAnotherClerkFailsTheRunWithoutATrace)
{
    std::shared_ptr<Database> other = PrimaryDBPtr();
    ASSERT_NE(other.get(), db.get());
    db->setBusyTimeout(100);
    const std::string before = lines();
    {
        Transaction held(*other);
        other->execute("UPDATE BillOfMaterials SET Description = Description WHERE FinishedGoods = 'Z9'");
        const CostUpdateResult r = run("K1", "K1", true, LocalCostSource::LastPaid);
        EXPECT_FALSE(r.written);
        ASSERT_EQ(r.shown.size(), 1u);
        EXPECT_EQ(r.shown[0].title, "Unable To Update Bills Of Material");
        EXPECT_TRUE(r.shown[0].text.contains("locked by another user")) << r.shown[0].text.toStdString();
        EXPECT_EQ(r.shown[0].icon, MsgIcon::Information);
        EXPECT_EQ(db->transactionDepth(), 0);
        held.rollback();
    }
    EXPECT_EQ(lines(), before);
    const CostUpdateResult again = run("K1", "K1", true, LocalCostSource::LastPaid);
    EXPECT_TRUE(again.written);
    EXPECT_EQ(again.shown.size(), 2u);
}
