// The cross-tab helper: rows by key in query order, fixed or discovered
// columns, Null in empty cells, totals over every value, exact money sums.

#include "db_fixture.h"

#include "db/pivot.h"

namespace {

class PivotTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db = createDb();
        db->executeScript(
                QStringLiteral("CREATE TABLE Moves (Code TEXT(10), Name TEXT(30), Period SMALLINT NOT NULL DEFAULT 0, "
                               "Qty DOUBLE NOT NULL DEFAULT 0, Amount CURRENCY NOT NULL DEFAULT 0, Week TEXT(5));"
                               "INSERT INTO Moves (Code, Name, Period, Qty, Amount, Week) VALUES "
                               "('S1', 'Stock One', 1, 5, 0.1, 'b'), ('S1', 'Stock One', 3, 3, 0.2, 'A'),"
                               "('S1', 'Stock One', 3, 1.5, -0.3, 'a'), ('S2', 'Stock Two', 14, 7, 1, 'c'),"
                               "('S0', 'Stock Zero', 2, 2, 2, NULL);"));
    }

    PivotSpec periods(const QString &value = QStringLiteral("Qty")) const
    {
        PivotSpec spec;
        spec.rowKeys = {QStringLiteral("Code"), QStringLiteral("Name")};
        spec.columnKey = QStringLiteral("Period");
        spec.value = value;
        std::vector<Variant> fixed;
        for (int p = 1; p <= 12; ++p) fixed.push_back(Variant(p));
        spec.fixedColumns = fixed;
        return spec;
    }

    std::shared_ptr<Database> db;
};

TEST_F(PivotTest, FixedColumnsKeepQueryOrderNullCellsAndTotalsOutsideTheColumns)
{
    const PivotTable t = pivot(*db,
                               QStringLiteral("SELECT Code, Name, Period, SUM(Qty) AS Q FROM Moves "
                                              "WHERE Code <> ? GROUP BY Code, Name, Period ORDER BY Code DESC"),
                               {Variant("S0")}, [&] {
                                   PivotSpec s = periods();
                                   s.value = QStringLiteral("Q");
                                   return s;
                               }());
    ASSERT_EQ(t.columns.size(), 12u);
    ASSERT_EQ(t.rows.size(), 2u);
    // Query order, not key order.
    EXPECT_EQ(t.rows[0].keys[0].toText(), QStringLiteral("S2"));
    EXPECT_EQ(t.rows[1].keys[0].toText(), QStringLiteral("S1"));
    EXPECT_EQ(t.rows[1].keys[1].toText(), QStringLiteral("Stock One"));
    // S1: 5 in period 1, 3 + 1.5 in period 3, nothing elsewhere.
    EXPECT_DOUBLE_EQ(t.cell(1, Variant(1)).toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(t.cell(1, Variant(3)).toDouble(), 4.5);
    EXPECT_TRUE(t.cell(1, Variant(2)).isNull());
    EXPECT_DOUBLE_EQ(t.rows[1].total.toDouble(), 9.5);
    // S2's period 14 is in no column but in its total.
    for (int p = 1; p <= 12; ++p) EXPECT_TRUE(t.cell(0, Variant(p)).isNull()) << p;
    EXPECT_DOUBLE_EQ(t.rows[0].total.toDouble(), 7.0);
    EXPECT_EQ(t.columnOf(Variant(14)), -1);
}

TEST_F(PivotTest, MoneyIsSummedExactly)
{
    // Ungrouped rows are aggregated by the helper itself: 0.2 + -0.3 in period 3.
    const PivotTable t = pivot(*db,
                               QStringLiteral("SELECT Code, Name, Period, Amount FROM Moves WHERE Code = 'S1' "
                                              "ORDER BY Period"),
                               {}, periods(QStringLiteral("Amount")));
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.cell(0, Variant(3)).toCurrency(), Currency::fromRaw(-1000));
    EXPECT_EQ(t.rows[0].total.type(), Variant::Type::Currency);
    EXPECT_EQ(t.rows[0].total.toCurrency(), Currency()); // 0.1 + 0.2 - 0.3 is exactly 0
}

TEST_F(PivotTest, DiscoveredColumnsAscendingTextsIgnoringCase)
{
    PivotSpec spec;
    spec.rowKeys = {QStringLiteral("Code")};
    spec.columnKey = QStringLiteral("Week");
    spec.value = QStringLiteral("Qty");
    spec.aggregate = PivotAggregate::Count;
    const PivotTable t = pivot(*db, QStringLiteral("SELECT Code, Week, Qty FROM Moves ORDER BY Code"), {}, spec);
    // Null first, then A/a as one column, b, c.
    ASSERT_EQ(t.columns.size(), 4u);
    EXPECT_TRUE(t.columns[0].isNull());
    EXPECT_EQ(t.columns[1].toText().toLower(), QStringLiteral("a"));
    EXPECT_EQ(t.columns[3].toText(), QStringLiteral("c"));
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.cell(1, Variant("a")).toLongLong(), 2); // S1: 'A' and 'a'
    EXPECT_EQ(t.rows[1].total.toLongLong(), 3);
}

TEST_F(PivotTest, UnknownColumnRaises3265)
{
    PivotSpec spec = periods(QStringLiteral("Nope"));
    try {
        pivot(*db, QStringLiteral("SELECT Code, Name, Period FROM Moves"), {}, spec);
        FAIL() << "no error";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 3265);
    }
}

} // namespace
