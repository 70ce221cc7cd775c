#include "picklists/picklists_fixture.h"

#include "picklists/core/PickListSources.h"
#include "picklists/core/PickSearch.h"

#include "db/recordset.h"

namespace {

class PickSearchTest : public PickListsFixture {
protected:
    QString codeAt(Recordset &rs, std::optional<Bookmark> b)
    {
        if (!b) return QStringLiteral("<none>");
        rs.setBookmark(*b);
        return rs.value("BranchCode").toText() + u'/' + rs.value("Code").toText();
    }
};

TEST_F(PickSearchTest, CodeSearchTakesTheFirstRecordInListOrderAtOrAfterTheText)
{
    addDebtor("00", "000", "A1", "Alpha");
    addDebtor("00", "000", "Z1", "Zulu");
    addDebtor("00", "001", "N1", "November");
    addDebtor("01", "000", "B1", "Bravo");
    Recordset rs(*db, codeOrderStatement(PickListKind::Customers));
    struct Case {
        const char *typed;
        const char *found;
    };
    // Group by group in list order: "N" finds Z1 of branch 000 before N1 of 001;
    // after the last code of 00/000 the next group's first code at or after it.
    const Case cases[] = {{"A", "000/A1"}, {"N", "000/Z1"}, {"a1", "000/A1"}, {"Z2", "<none>"},
                          {"M", "000/Z1"}, {"O", "000/Z1"}, {"ZZ", "<none>"}, {"", "000/A1"}};
    for (const Case &c : cases)
        EXPECT_EQ(codeAt(rs, locateFirstAtOrAfter(rs, "Code", QString::fromLatin1(c.typed))),
                  QString::fromLatin1(c.found))
                << c.typed;
}

// The code search and the type-ahead land on the exact code typed: the
// company's, in the branch asked for first, then in its lowest other branch;
// only without one the list-order rule (a later code of the first branch).
TEST_F(PickSearchTest, TheExactCodeOfTheCompanyWinsTheBranchAskedForFirst)
{
    addDebtor("00", "000", "C100000", "later code in 000");
    addDebtor("00", "001", "C099998", "exact in 001");
    addDebtor("01", "000", "C099998", "other company");
    addDebtor("00", "000", "C2", "exact in 000");
    addDebtor("00", "001", "C2", "exact in 001 too");
    Recordset rs(*db, codeOrderStatement(PickListKind::Customers));
    struct Case {
        const char *branch;
        const char *typed;
        const char *found;      // the code search
        const char *completion; // the type-ahead
    };
    const Case cases[] = {
            {"000", "C099998", "001/C099998", "C099998"}, {"001", "C099998", "001/C099998", "C099998"},
            {"000", "C2", "000/C2", "C2"},                {"001", "c2", "001/C2", "C2"},
            {"000", "C09", "000/C100000", "-"},           {"001", "C1", "000/C100000", "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.branch) + " " + c.typed);
        EXPECT_EQ(codeAt(rs, locateCode(rs, MasterKind::Debtors, "00", QString::fromLatin1(c.branch),
                                        QString::fromLatin1(c.typed))),
                  QString::fromLatin1(c.found));
        EXPECT_EQ(completeMasterCode(*db, MasterKind::Debtors, "00", QString::fromLatin1(c.branch),
                                     QString::fromLatin1(c.typed))
                          .value_or("-"),
                  QString::fromLatin1(c.completion));
    }
    const std::optional<MasterCodeHit> hit = exactMasterCode(*db, MasterKind::Debtors, "00", "", " C099998 ");
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->branch, "001");
    EXPECT_FALSE(exactMasterCode(*db, MasterKind::Debtors, "01", "000", "C2").has_value());
}

TEST_F(PickSearchTest, SearchLeavesTheRecordsetWhereItWas)
{
    addDebtor("00", "000", "A1", "Alpha");
    addDebtor("00", "000", "B1", "Bravo");
    Recordset rs(*db, codeOrderStatement(PickListKind::Customers));
    rs.moveFirst();
    ASSERT_TRUE(locateFirstAtOrAfter(rs, "Code", "B").has_value());
    EXPECT_EQ(rs.value("Code").toText(), "A1");
}

TEST_F(PickSearchTest, QuotesAndSemicolonsAreSearchedAsText)
{
    for (const char *code : {"O'NEIL", "SAY\"HI", "A;B", "--X"}) addDebtor("00", "000", code, "x");
    Recordset rs(*db, codeOrderStatement(PickListKind::Customers));
    for (const char *code : {"O'NEIL", "SAY\"HI", "A;B", "--X"})
        EXPECT_EQ(codeAt(rs, locateFirstAtOrAfter(rs, "Code", QString::fromUtf8(code))),
                  "000/" + QString::fromUtf8(code));
}

TEST_F(PickSearchTest, NameSearchInNameOrder)
{
    addDebtor("00", "000", "C1", "Zebra");
    addDebtor("00", "000", "C2", "Mango");
    addDebtor("00", "001", "C3", "Apple");
    Recordset rs(*db, nameOrderStatement(PickListKind::Customers));
    EXPECT_EQ(codeAt(rs, locateFirstAtOrAfter(rs, "LedgName", "m")), "000/C2");
    EXPECT_EQ(codeAt(rs, locateFirstAtOrAfter(rs, "LedgName", "ZZ")), "<none>");
    EXPECT_EQ(codeAt(rs, locateFirstAtOrAfter(rs, "LedgName", "A")), "000/C2");
}

TEST_F(PickSearchTest, FilteredListFindsOnlyItsOwnRows)
{
    addStock("00", "000", "S1", "One", "Tools");
    addStock("00", "000", "S2", "Two", "Paint");
    addStock("00", "000", "S3", "Three", "Tools");
    Recordset rs(*db,
                 "SELECT * FROM StockMast WHERE CompanyCode = ? AND ProductType = ? ORDER BY CompanyCode, BranchCode, "
                 "Code",
                 RecordsetType::Dynaset, {Variant("00"), Variant("Tools")});
    EXPECT_EQ(codeAt(rs, locateFirstAtOrAfter(rs, "Code", "S2")), "000/S3");
}

TEST_F(PickSearchTest, TypeAheadCompletesWithinTheCompanyAndBranch)
{
    addDebtor("00", "000", "ABC1", "x");
    addDebtor("00", "000", "ABD2", "x");
    addDebtor("00", "001", "ABA9", "x");
    addDebtor("01", "000", "ABA0", "x");
    addDebtor("00", "000", "O'B", "x");
    struct Case {
        const char *branch;
        const char *typed;
        const char *text;
        int start, length;
    };
    const Case cases[] = {
            {"000", "AB", "ABC1", 2, 2}, {"000", "ABD", "ABD2", 3, 1},  {"000", " ab ", "ABC1", 2, 2},
            {"1", "AB", "ABA9", 2, 2},   {"000", "ABC1", "ABC1", 0, 0}, {"000", "O'", "O'B", 2, 1},
    };
    for (const Case &c : cases) {
        const auto done = autoComplete(*db, MasterKind::Debtors, "00", QString::fromLatin1(c.branch),
                                       QString::fromLatin1(c.typed));
        ASSERT_TRUE(done.has_value()) << c.typed;
        EXPECT_EQ(done->text, QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(done->selectionStart, c.start) << c.typed;
        EXPECT_EQ(done->selectionLength, c.length) << c.typed;
    }
    // No code of this company and branch starts with the text: the next branch's
    // codes are never offered, nor another company's.
    EXPECT_FALSE(autoComplete(*db, MasterKind::Debtors, "00", "000", "ABZ").has_value());
    EXPECT_FALSE(autoComplete(*db, MasterKind::Debtors, "01", "000", "ABC").has_value());
    EXPECT_FALSE(autoComplete(*db, MasterKind::Debtors, "00", "000", "  ").has_value());
}

TEST_F(PickSearchTest, TypeAheadOfEachKindReadsItsTable)
{
    sql("INSERT INTO Creditors (CompanyCode, BranchCode, Code) VALUES ('00', '000', 'SUP1')");
    sql("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code) VALUES ('00', '000', '1000')");
    addStock("00", "000", "STK1", "x");
    EXPECT_EQ(completeMasterCode(*db, MasterKind::Creditors, "00", "000", "S").value_or("-"), "SUP1");
    EXPECT_EQ(completeMasterCode(*db, MasterKind::GeneralLedger, "00", "000", "1").value_or("-"), "1000");
    EXPECT_EQ(completeMasterCode(*db, MasterKind::Stock, "00", "000", "s").value_or("-"), "STK1");
    EXPECT_EQ(completeMasterCode(*db, MasterKind::Debtors, "00", "000", "S").value_or("-"), "-");
    EXPECT_EQ(masterKindOf("GeneralLedger"), MasterKind::GeneralLedger);
    EXPECT_FALSE(masterKindOf("debtors").has_value());
}

} // namespace
