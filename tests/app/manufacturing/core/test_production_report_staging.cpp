// The production reports' work tables: the company's rows of the range, the
// range bounds compared as text as typed (outer spaces included), and the
// variance per ticket and material against the current bill.
#include "manufacturing/finished_goods_fixture.h"

#include "manufacturing/core/ProductionReportStaging.h"

#include "value/locale.h"

namespace {

using namespace manufacturing;

class StagingTest : public FinishedGoodsTest {
protected:
    void SetUp() override
    {
        FinishedGoodsTest::SetUp();
        // Open tickets: "10" and "9" of company 00 and a "10" of company 01.
        wip(false, "00", "000", "K1", "M1", "I-1", "10", 4, 8, 20, "2026-11-02");
        wip(false, "00", "000", "K1", "M2", "I-1", "10", 8, 8, 10, "2026-11-02");
        wip(false, "00", "000", "K2", "M1", "I-2", "9", 1, 1, 5.5, "2026-11-03");
        wip(false, "01", "000", "K1", "M1", "X-1", "10", 99, 1, 999, "2026-11-02");
        // History: ticket T10 of K1 in two runs, T9 of K1 before the range, T11 of another good,
        // company 01's T10.
        wip(true, "00", "000", "K1", "M1", "I-3", "T10", 6, 8, 30, "2026-10-05");
        wip(true, "00", "000", "K1", "M2", "I-3", "T10", 16, 8, 20, "2026-10-05");
        wip(true, "00", "000", "K1", "M1", "I-4", "T10", 1, 8, 5, "2026-10-31 16:30:00");
        wip(true, "00", "000", "K1", "M1", "I-5", "T9", 3, 4, 15, "2026-09-30");
        wip(true, "00", "000", "K2", "M1", "I-6", "T11", 2, 2, 10, "2026-10-10");
        wip(true, "01", "000", "K1", "M1", "X-2", "T10", 50, 8, 500, "2026-10-10");
    }
    std::string staged(const char *table, const char *columns, const char *order)
    {
        return column(QStringLiteral("SELECT %1 AS v FROM rpt.%2 ORDER BY %3")
                              .arg(QLatin1String(columns), QLatin1String(table), QLatin1String(order)));
    }
};

} // namespace

TEST_F(StagingTest, MakeUpSheetsTakeTheCompanysLinesOfTheRangeAsTyped)
{
    struct Case {
        const char *from, *to, *lines;
    } cases[] = {
            {"K1", "K1", "000K1M1|001K1M1|000K1M2|000K1M3"},
            {"k1", "z9", "000K1M1|001K1M1|000K1M2|000K1M3|000Z9M1"}, // letter case ignored
            {"K1 ", "Z9", "000Z9M1"},                                // spaces count: "K1" lies before "K1 "
            {" K1", " K1", ""},
            {"A", "Z", "000K1M1|001K1M1|000K1M2|000K1M3"},
            {"Z9", "K1", ""}, // From after To
            {"", "", ""},
            {"K1\"", "K1'", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        stageMakeUpSheets(*db, "00", QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        EXPECT_EQ(staged("BOMCosts", "BranchCode || FinishedGoods || MaterialCode", "FinishedGoods, MaterialCode, ID"),
                  c.lines);
    }
    // The copy has every column of the bill.
    stageMakeUpSheets(*db, "00", "K1", "K1");
    EXPECT_EQ(staged("BOMCosts", "CompanyCode || ':' || Description || ':' || QuantityRequired || ':' || TotalCost",
                     "ID LIMIT 1"),
              "00:Kit:3.0:15");
}

TEST_F(StagingTest, WorkInProgressAndHistoryByFinishedGoodOrTicket)
{
    struct Case {
        const char *what;
        bool history, byTicket;
        const char *from, *to, *rows;
    } cases[] = {
            {"open, by finished good", false, false, "K1", "K2", "K1 10 M1|K1 10 M2|K2 9 M1"},
            {"open, one finished good", false, false, "K2", "K2", "K2 9 M1"},
            // Tickets compare as text: "10" lies between "1" and "5", "9" does not.
            {"open, by ticket", false, true, "1", "5", "K1 10 M1|K1 10 M2"},
            // A From of " 9 " lies before "10": the spaces are compared too.
            {"open, by ticket, spaces typed", false, true, " 9 ", "9", "K1 10 M1|K1 10 M2|K2 9 M1"},
            {"open, by ticket, one ticket", false, true, "9", "9", "K2 9 M1"},
            {"history, by finished good", true, false, "K1", "K1", "K1 T10 M1|K1 T10 M2|K1 T10 M1|K1 T9 M1"},
            {"history, by ticket", true, true, "T10", "T11", "K1 T10 M1|K1 T10 M2|K1 T10 M1|K2 T11 M1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        stageWorkInProgress(*db, "00", QString::fromLatin1(c.from), QString::fromLatin1(c.to), c.history, c.byTicket);
        EXPECT_EQ(staged("WorkInProgress", "FinishedGood || ' ' || JobNo || ' ' || RawMaterial", "FinishedGood, ID"),
                  c.rows);
        EXPECT_EQ(column("SELECT COUNT(*) AS v FROM rpt.WorkInProgress WHERE CompanyCode <> '00'"), "0");
    }
}

// T10 of K1: M1 issued 6 + 1 = 7 against 3 x 8 / 4 = 6 at 5.00 (30.00 against
// 35.00), M2 issued 16 against 8 x 8 / 4 = 16 at 1.25 (20.00 each). T9 was
// issued before the range, T11 is another finished good, company 01's T10
// is another company's; a time of day on the To date still counts.
TEST_F(StagingTest, VarianceComparesIssuesWithTheCurrentBill)
{
    vb::Date from, to;
    ASSERT_TRUE(vb::Date::fromIso("2026-10-01", from));
    ASSERT_TRUE(vb::Date::fromIso("2026-10-31", to));
    stageVariance(*db, "00", "K1", from, to);
    EXPECT_EQ(staged("WorkInProgressVariance",
                     "JobNo || ' ' || RawMaterial || ' ' || QuantityIssued || ' ' || StandardQuantity || ' ' || "
                     "QuantityVariance || ' ' || ActualCost || ' ' || StandardCost || ' ' || CostVariance",
                     "JobNo, RawMaterial"),
              "T10 M1 7.0 6.0 1.0 35 30 5|T10 M2 16.0 16.0 0.0 20 20 0");

    // The code is compared as typed: with spaces around it, no finished good.
    stageVariance(*db, "00", " K1 ", from, to);
    EXPECT_EQ(column("SELECT COUNT(*) AS v FROM rpt.WorkInProgressVariance"), "0");

    // A material the bill no longer has: no standard, its whole cost a variance.
    db->execute("DELETE FROM BillOfMaterials WHERE CompanyCode = '00' AND BranchCode = '000' AND MaterialCode = 'M2'");
    stageVariance(*db, "00", "K1", from, to);
    EXPECT_EQ(staged("WorkInProgressVariance", "RawMaterial || ' ' || StandardQuantity || ' ' || CostVariance",
                     "RawMaterial"),
              "M1 6.0 5|M2 0.0 20");
}

TEST_F(StagingTest, VarianceDatesAreCheckedFromFirst)
{
    struct Case {
        const char *from, *to, *title;
    } cases[] = {
            {"", "2026-10-31", "Invalid From Date"},
            {"31/31/2026", "", "Invalid From Date"},
            {"2026-10-01", "", "Invalid To Date"},
            {"2026-10-01", "tomorrow", "Invalid To Date"},
            {"2026-10-01", "2026-09-01", nullptr}, // the order is not checked
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        vb::Date from, to;
        const std::optional<MsgRequest> refusal =
                readVarianceDates(QString::fromLatin1(c.from), QString::fromLatin1(c.to), from, to);
        if (!c.title) {
            EXPECT_FALSE(refusal);
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->title, QLatin1String(c.title));
        EXPECT_EQ(refusal->icon, MsgIcon::Exclamation);
    }
}
