#include "picklists/picklists_fixture.h"

#include "picklists/core/AttributePicking.h"
#include "picklists/core/StockQtyMatrix.h"

#include "db/recordset.h"

namespace {

using S = StockLineStep;
using K = PickLineKey;

TEST(StockLineStep, ModeRuleOfTheThreeLineKeys)
{
    struct Case {
        K key;
        bool clothing, semi, summarise;
        S step;
    };
    const Case cases[] = {
            {K::Invoice, true, false, false, S::ClothingPath},
            {K::Invoice, true, false, true, S::ClothingPath},
            {K::Invoice, false, true, true, S::SummaryPath},
            {K::Invoice, false, true, false, S::NothingFurther},
            {K::Invoice, false, false, true, S::PositionAndFocus},
            {K::CustCreditNote, true, false, false, S::ClothingPath},
            {K::CustCreditNote, false, true, true, S::SummaryPath},
            {K::CustCreditNote, false, true, false, S::PositionAndFocus},
            {K::CustCreditNote, false, false, true, S::SummaryPath},
            {K::CustCreditNote, false, false, false, S::NothingFurther},
            {K::SalesOrder, true, false, true, S::SummaryPath},
            {K::SalesOrder, true, false, false, S::ClothingPath},
            {K::SalesOrder, false, true, true, S::SummaryPath},
            {K::SalesOrder, false, true, false, S::NothingFurther},
            {K::SalesOrder, false, false, true, S::PositionAndFocus},
            // Both flags on: the clothing mode wins.
            {K::CustCreditNote, true, true, false, S::ClothingPath},
    };
    for (const Case &c : cases)
        EXPECT_EQ(stockLineStep(c.key, c.clothing, c.semi, c.summarise), c.step)
                << int(c.key) << c.clothing << c.semi << c.summarise;
}

TEST(SummaryStart, FirstLetterOfTheTrimmedOrderExactly)
{
    struct Case {
        Variant order;
        SummaryStart start;
    };
    const Case cases[] = {{Variant("CSCS"), SummaryStart::Sphere},     {Variant(" CSC "), SummaryStart::Sphere},
                          {Variant("O"), SummaryStart::Properties},    {Variant("S"), SummaryStart::NoList},
                          {Variant("csc"), SummaryStart::Incomplete},  {Variant(""), SummaryStart::Incomplete},
                          {Variant::null(), SummaryStart::Incomplete}, {Variant("X"), SummaryStart::Incomplete}};
    for (const Case &c : cases) EXPECT_EQ(summaryStart(c.order), c.start) << c.order.toText().toStdString();
}

TEST(AttributePicking, EveryStartIsAFreshPicking)
{
    AttributePicking p;
    p.start("SalesOrder", "ST0001", Variant(" CSC "));
    EXPECT_EQ(p.order, "CSC");
    EXPECT_EQ(p.step, 1);
    p.step = 2; // the sphere chosen, then abandoned
    p.start("Invoice", "STYLE1", Variant::null());
    EXPECT_EQ(p.order, "");
    EXPECT_EQ(p.step, 1);
    EXPECT_EQ(p.key, "Invoice");
    EXPECT_EQ(p.code, "STYLE1");
    EXPECT_FALSE(p.letterAt(2).has_value());
    p.start("Invoice", "X", Variant("CSCS"));
    EXPECT_EQ(p.letterAt(4), QChar(u'S'));
    EXPECT_FALSE(p.letterAt(5).has_value());
}

using AttributeQueriesTest = PickListsFixture;

TEST_F(AttributeQueriesTest, ColoursOfAStyleTakeTheTwoCharactersElseZeroAndThem)
{
    addStock("00", "000", "STYLE1RDSM", "x");
    addStock("00", "000", "STYLE1RDLG", "x");
    addStock("00", "001", "STYLE105SM", "x");
    addStock("00", "000", "STYLE1BLSM", "x");
    addStock("01", "000", "STYLE1GRSM", "x"); // another company
    addStock("00", "000", "STYLE2RDSM", "x");
    sql("INSERT INTO ColorTable (ColorCode, ColorDesc) VALUES ('RD', 'Red'), ('05', 'Navy')");
    Recordset rs(*db, colourListSql(), RecordsetType::Snapshot, {Variant("00"), Variant("style1")});
    QStringList rows;
    for (; !rs.eof(); rs.moveNext())
        rows << rs.value("Expr1").toText() + u'|' + rs.value("ColorCode").toText() + u'|' + rs.value("Expr2").toText() +
                        u'|' + rs.value("ColorDesc").toText();
    EXPECT_EQ(rows, QStringList({"STYLE105|05|STYLE1|Navy", "STYLE1BL|BL|STYLE1|", "STYLE1RD|RD|STYLE1|Red"}));
}

using StockQtyMatrixTest = PickListsFixture;

TEST_F(StockQtyMatrixTest, ColoursBySizesForTheBranchWithTotals)
{
    addStock("00", "000", "ST0001RDSM", "x", {}, 3);
    addStock("00", "000", "ST0001RDLG", "x", {}, 2);
    addStock("00", "000", "ST0001BLSM", "x", {}, 5);
    addStock("00", "001", "ST0001RDSM", "x", {}, 4);
    addStock("01", "000", "ST0001GRXL", "x", {}, 9);
    const StockQtyMatrix m = stockQtyMatrix(*db, "00", "000", "ST0001");
    EXPECT_EQ(m.columns, QStringList({"Style", "Row Summary", "LG", "SM"}));
    ASSERT_EQ(m.rows.size(), 2u);
    auto text = [](const Variant &v) { return v.isNull() ? QStringLiteral("<null>") : v.toText(); };
    EXPECT_EQ(text(m.rows[0][0]), "BL");
    EXPECT_EQ(m.rows[0][1].toDouble(), 5);
    EXPECT_EQ(text(m.rows[0][2]), "<null>");
    EXPECT_EQ(m.rows[0][3].toDouble(), 5);
    EXPECT_EQ(text(m.rows[1][0]), "RD");
    EXPECT_EQ(m.rows[1][1].toDouble(), 5);
    EXPECT_EQ(m.rows[1][2].toDouble(), 2);
    EXPECT_EQ(m.rows[1][3].toDouble(), 3);

    const StockQtyMatrix branch1 = stockQtyMatrix(*db, "00", "1", "ST0001");
    ASSERT_EQ(branch1.rows.size(), 1u);
    EXPECT_EQ(branch1.rows[0][1].toDouble(), 4);
    EXPECT_TRUE(stockQtyMatrix(*db, "00", "000", "").rows.empty());
    EXPECT_TRUE(stockQtyMatrix(*db, "00", "000", "NOSUCH").rows.empty());
}

TEST(PathHelpers, SplitAtTheLastSlashOrBackslash)
{
    struct Case {
        const char *path, *file, *folder;
    };
    const Case cases[] = {
            {"C:\\Data\\Books.MDB", "Books.MDB", "C:\\Data"},
            {"Books.MDB", "Books.MDB", ""},
            {"C:\\Data\\", "", "C:\\Data"},
            {"/srv/tav/Books.db  ", "Books.db", "/srv/tav"},
            {"C:\\Books.MDB", "Books.MDB", "C:"},
            {"/a/b\\c.db", "c.db", "/a/b"},
            {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetPathFileName(QString::fromLatin1(c.path)), QString::fromLatin1(c.file)) << c.path;
        EXPECT_EQ(GetPathFolder(QString::fromLatin1(c.path)).trimmed(), QString::fromLatin1(c.folder)) << c.path;
    }
}

} // namespace
