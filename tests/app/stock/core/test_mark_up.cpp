// The bulk price mark-up: selection, bases, amounts and the all-or-nothing run.

#include "stock/stock_fixture.h"

#include "stock/core/MarkUp.h"

namespace {

class MarkUpTest : public StockDbTest {
protected:
    std::string prices(const QString &code, const QString &company = "00", const QString &branch = "000")
    {
        return one("SELECT SellPrice, ListA, ListB, ListC FROM StockMast WHERE CompanyCode = ? AND BranchCode = ? "
                   "AND Code = ?",
                   {company, branch, code});
    }
};

TEST_F(MarkUpTest, PrechecksInTheWindowsOrder)
{
    struct Case {
        const char *from, *to;
        MarkUpBy by;
        double amount;
        const char *title; // nullptr: no refusal
        bool ask;
    };
    const Case cases[] = {
            {"A1", "", MarkUpBy::FixedAmount, 5, "Invalid Markup Specification", false},
            {"", "A9", MarkUpBy::FixedAmount, 5, "Invalid Markup Specification", false},
            {"  ", "  ", MarkUpBy::FixedAmount, 0, "Invalid Markup Specifications", false},
            {"A1", "A9", MarkUpBy::FixedAmount, -2.5, nullptr, false},
            {"", "", MarkUpBy::Percentage, 0, nullptr, true},
            {"", "", MarkUpBy::Percentage, -100, nullptr, false},
    };
    for (const Case &c : cases) {
        MarkUpSpec spec;
        spec.fromCode = c.from;
        spec.toCode = c.to;
        spec.by = c.by;
        spec.fixedAmount = spec.percentage = c.amount;
        const MarkUpPrecheck check = precheckMarkUp(spec);
        EXPECT_EQ(check.refusal ? check.refusal->title : QString(), c.title ? QString(c.title) : QString())
                << c.from << "/" << c.to << " " << c.amount;
        EXPECT_EQ(check.askZeroPercentage, c.ask);
    }
    MarkUpSpec fromOnly;
    fromOnly.fromCode = "A1";
    fromOnly.fixedAmount = 5;
    EXPECT_EQ(precheckMarkUp(fromOnly).refusal->text,
              "If you specify a From Stock Code, you must specify a To Stock Code");
}

TEST_F(MarkUpTest, FixedAmountWithoutSelectionRaisesTheSellPriceOfTheCurrentCompanyOnly)
{
    addItem("00", "000", "A1", {{"SellPrice", 10.0}, {"ListA", 3.0}});
    addItem("00", "001", "B1", {{"SellPrice", 0.1}});
    addItem("01", "000", "A1", {{"SellPrice", 10.0}});
    MarkUpSpec spec;
    spec.fixedAmount = 5;
    const MarkUpResult r = applyMarkUp(*db, "00", spec);
    EXPECT_FALSE(r.refusal);
    EXPECT_EQ(r.rowsChanged, 2);
    EXPECT_EQ(prices("A1"), "15|3|0|0");
    EXPECT_EQ(prices("B1", "00", "001"), "5.1|0|0|0");
    EXPECT_EQ(prices("A1", "01"), "10|0|0|0");
}

TEST_F(MarkUpTest, PercentageOnACostSetsEachTickedListFromThatCost)
{
    addItem("00", "000", "A1", {{"SellPrice", 9.0}, {"AvgCost", 4.0}, {"ListC", 1.0}});
    addItem("00", "000", "A2", {{"AvgCost", 3.333333}});
    MarkUpSpec spec;
    spec.prices = {false, true, true, false, false, false, false};
    spec.base = MarkUpBase::AverageCost;
    spec.by = MarkUpBy::Percentage;
    spec.percentage = 25;
    EXPECT_EQ(applyMarkUp(*db, "00", spec).rowsChanged, 2);
    EXPECT_EQ(prices("A1"), "9|5|5|1");
    // 3.333333 x 1.25 = 4.16666625: the Currency of it, four decimals.
    EXPECT_EQ(prices("A2"), "0|4.1667|4.1667|0");
}

TEST_F(MarkUpTest, BasesAndAmounts)
{
    struct Case {
        MarkUpBase base;
        MarkUpBy by;
        double amount;
        const char *sellPrice;
    };
    // SellPrice 6.25, AvgCost 2.5, LastPaid 3.1, ProjectedCost 4.
    const Case cases[] = {
            {MarkUpBase::Itself, MarkUpBy::Percentage, 10, "6.875"},
            {MarkUpBase::LastPaid, MarkUpBy::Percentage, 0, "3.1"},
            {MarkUpBase::Itself, MarkUpBy::Percentage, 0, "6.25"},
            {MarkUpBase::Itself, MarkUpBy::Percentage, -100, "0"},
            {MarkUpBase::ProjectedCost, MarkUpBy::FixedAmount, 0.15, "4.15"},
            {MarkUpBase::AverageCost, MarkUpBy::FixedAmount, -0.5, "2"},
            {MarkUpBase::Itself, MarkUpBy::FixedAmount, 0.1, "6.35"},
    };
    for (const Case &c : cases) {
        db->execute("DELETE FROM StockMast WHERE CompanyCode = '00'");
        addItem("00", "000", "A1", {{"SellPrice", 6.25}, {"AvgCost", 2.5}, {"LastPaid", 3.1}, {"ProjectedCost", 4.0}});
        MarkUpSpec spec;
        spec.base = c.base;
        spec.by = c.by;
        spec.fixedAmount = spec.percentage = c.amount;
        const MarkUpResult r = applyMarkUp(*db, "00", spec);
        EXPECT_FALSE(r.refusal) << c.sellPrice;
        EXPECT_EQ(one("SELECT SellPrice FROM StockMast"), c.sellPrice) << int(c.base) << " " << c.amount;
    }
}

TEST_F(MarkUpTest, CodeRangeInTextOrderGroupAndBranchSelect)
{
    for (const char *code : {"A100", "A150", "A1000", "A199", "A2", "A099", "a120"})
        addItem("00", "000", code, {{"SellPrice", 1.0}, {"ProductType", QString("TOOLS")}});
    addItem("00", "000", "A110", {{"SellPrice", 1.0}, {"ProductType", QString("PAINT")}});
    addItem("00", "001", "A130", {{"SellPrice", 1.0}, {"ProductType", QString("TOOLS")}});
    MarkUpSpec spec;
    spec.fromCode = " A100 ";
    spec.toCode = "A199";
    spec.productGroup = "tools";
    spec.fixedAmount = 1;
    EXPECT_EQ(applyMarkUp(*db, "00", spec).rowsChanged, 6);
    EXPECT_EQ(rows("SELECT Code FROM StockMast WHERE SellPrice = 2 ORDER BY BranchCode, Code"),
              Rows({"A100", "A1000", "a120", "A150", "A199", "A130"}));

    // Branch "1" selects branch "001".
    MarkUpSpec branch;
    branch.branch = "1";
    branch.fixedAmount = 10;
    EXPECT_EQ(applyMarkUp(*db, "00", branch).rowsChanged, 1);
    EXPECT_EQ(one("SELECT SellPrice FROM StockMast WHERE BranchCode = '001'"), "12");
}

TEST_F(MarkUpTest, NoPriceTickedIsRefused)
{
    addItem("00", "000", "A1", {{"SellPrice", 1.0}});
    MarkUpSpec spec;
    spec.prices.fill(false);
    spec.fixedAmount = 1;
    const MarkUpResult r = applyMarkUp(*db, "00", spec);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->text, "You must specify what to update!");
    EXPECT_EQ(r.refusal->icon, MsgIcon::Exclamation);
}

TEST_F(MarkUpTest, AFailureOnTheFiveHundredthRowChangesNoPrice)
{
    db->execute("BEGIN");
    for (int i = 1; i <= 600; ++i) addItem("00", "000", QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')));
    db->execute("COMMIT");
    db->execute("UPDATE StockMast SET SellPrice = 2");
    // The update of row 500 (by ID order, the order the rows are written) fails.
    db->execute("CREATE TRIGGER fail500 BEFORE UPDATE OF SellPrice ON StockMast WHEN old.ID = 500 "
                "BEGIN SELECT RAISE(ABORT, 'row 500 refused'); END");
    MarkUpSpec spec;
    spec.fixedAmount = 3;
    const MarkUpResult r = applyMarkUp(*db, "00", spec);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, "Unable To Update Prices");
    EXPECT_TRUE(r.refusal->text.startsWith("Unable to update price markup.\n\nNo changes have been made - adjust your "
                                           "settings and try again.\n\n"));
    EXPECT_EQ(one("SELECT count(*), min(SellPrice), max(SellPrice) FROM StockMast"), "600|2|2");
    EXPECT_EQ(db->transactionDepth(), 0);
}

} // namespace
