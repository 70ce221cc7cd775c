#include "picklists/picklists_fixture.h"

#include "picklists/core/PickListSources.h"

#include "db/recordset.h"

namespace {

using PickListSourcesTest = PickListsFixture;

TEST(PickListOrder, CodeOrderIsReadFromTheStatement)
{
    EXPECT_TRUE(isCodeOrder(buildStatement(PickListKind::Customers)));
    EXPECT_TRUE(isCodeOrder("select * from StockMast where x order by companycode, branchcode, code"));
    EXPECT_FALSE(isCodeOrder(nameOrderStatement(PickListKind::StockItems)));
    EXPECT_FALSE(isCodeOrder("Clothing"));
}

TEST(PickListOrder, PhrasesAreFoundInTestOrderIgnoringCase)
{
    const auto req = parsePickListOrder("customers by name CUSTOMERS BY CODE Suppliers By Codex Ledger By Name");
    ASSERT_EQ(req.size(), 4u);
    // Both customer phrases: code first, name last, so the list ends in name order.
    EXPECT_EQ(req[0].kind, PickListKind::Customers);
    EXPECT_TRUE(req[0].byCode);
    EXPECT_EQ(req[1].kind, PickListKind::Customers);
    EXPECT_FALSE(req[1].byCode);
    EXPECT_EQ(req[2].kind, PickListKind::Suppliers);
    EXPECT_TRUE(req[2].byCode);
    EXPECT_EQ(req[3].kind, PickListKind::GeneralLedger);
    EXPECT_FALSE(req[3].byCode);
    EXPECT_TRUE(parsePickListOrder("Debtors By Code").empty());
}

TEST(PickListOrder, CaptionsAndKinds)
{
    EXPECT_EQ(pickListKindOf(u"General Ledger"), PickListKind::GeneralLedger);
    EXPECT_FALSE(pickListKindOf(u"customers").has_value());
    EXPECT_EQ(pickListCaption(PickListKind::SupplierEquivalents), "Supplier Equivalents");
    EXPECT_EQ(pickListInstanceName(PickListKind::StockItems), "StockPickList");
    EXPECT_EQ(pickListHelpContext(PickListKind::Suppliers), 865);
}

QStringList codes(Database &db, const StockListSource &src)
{
    QStringList out;
    Recordset rs(db, src.sql, RecordsetType::Dynaset, src.binds);
    for (; !rs.eof(); rs.moveNext()) out << rs.value("BranchCode").toText() + u'/' + rs.value("Code").toText();
    return out;
}

TEST_F(PickListSourcesTest, StockListShowsTheUsersBranchesOfThisCompanyOnly)
{
    addUserBranch("00", "000");
    addUserBranch("00", "001");
    addUserBranch("01", "002"); // another company's row: not this company's branches
    // Other clerks' branches, of this company and of another, are not Anna's.
    addUserBranch("00", "003", QStringLiteral("Boris"));
    addUserBranch("01", "004", QStringLiteral("Carl"));
    addStock("00", "000", "A", "a", "Tools");
    addStock("00", "001", "B", "b", "Paint");
    addStock("00", "002", "C", "c", "Tools");
    addStock("01", "000", "D", "d", "Tools");
    addStock("01", "002", "E", "e", "Tools");
    addStock("00", "003", "F", "f", "Tools");
    addStock("00", "004", "G", "g", "Tools");

    struct Case {
        const char *branch, *type;
        const char *shown;
        const char *combo;
    };
    const Case cases[] = {
            {"000", "All", "000/A", "000"},
            {"001", "Paint", "001/B", "001"},
            {"001", "Tools", "", "001"},
            {"All", "All", "000/A 001/B", "All"},
            {"  ", "Tools", "000/A", "All"},
            // A branch the user has no row for: all of the user's branches, type kept.
            {"002", "Tools", "000/A", "002"},
            {"009", "All", "000/A 001/B", "009"},
    };
    for (const Case &c : cases) {
        const StockListSource src =
                stockListSource(*db, "00", "ANNA", QString::fromLatin1(c.branch), QString::fromLatin1(c.type));
        EXPECT_EQ(codes(*db, src).join(u' '), QString::fromLatin1(c.shown)) << c.branch << " " << c.type;
        EXPECT_EQ(src.branchChoice, QString::fromLatin1(c.combo)) << c.branch;
        EXPECT_EQ(src.branchEntries, QStringList({"All", "000", "001"}));
        EXPECT_TRUE(isCodeOrder(src.sql));
    }
}

TEST_F(PickListSourcesTest, UserWithoutRowsSeesNothing)
{
    addStock("00", "000", "A", "a");
    const StockListSource src = stockListSource(*db, "00", "NOBODY", "000", "All");
    EXPECT_TRUE(codes(*db, src).isEmpty());
    EXPECT_EQ(src.branchEntries, QStringList({"All"}));
}

// The login takes a user's name without regard to case over all of Unicode
// and keeps it upper-cased for the session; the list finds the user's rows as
// the login did, also when the stored name has a small letter the database's
// own comparison does not fold (é of ÉMILE).
TEST_F(PickListSourcesTest, TheLoggedInUsersBranchesAreFoundWhateverTheCaseOfTheStoredName)
{
    addUserBranch("00", "001", QStringLiteral("\u00e9mile"));
    addUserBranch("00", "003", QStringLiteral("Boris"));
    addStock("00", "001", "B", "b", "Paint");
    addStock("00", "003", "F", "f", "Tools");
    for (const char *branch : {"001", "All"}) {
        const StockListSource src =
                stockListSource(*db, "00", QStringLiteral("\u00c9MILE"), QString::fromLatin1(branch), "All");
        EXPECT_EQ(codes(*db, src).join(u' '), QStringLiteral("001/B")) << branch;
        EXPECT_EQ(src.branchEntries, QStringList({"All", "001"})) << branch;
    }
}

TEST_F(PickListSourcesTest, ProductTypesFollowAll)
{
    sql("INSERT INTO ProductCategories ([Product Category]) VALUES ('Tools'), ('Paint')");
    EXPECT_EQ(productTypeEntries(*db), QStringList({"All", "Paint", "Tools"}));
}

} // namespace
