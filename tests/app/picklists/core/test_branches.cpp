#include "picklists/picklists_fixture.h"

#include "picklists/core/Branches.h"

namespace {

using BranchesTest = PickListsFixture;

TEST_F(BranchesTest, BranchCodesAreNormalisedAndNamedInTheCompany)
{
    struct Case {
        const char *company, *typed, *code, *name;
        bool found;
    };
    const Case cases[] = {
            {"00", "1", "001", "North", true},
            {"00", "01", "001", "North", true},
            {"00", "", "000", "Main Branch", true},
            {"00", " 1 ", "001", "North", true},
            {"00", "All", "000", "Main Branch", true},
            {"00", "9", "009", "", false},
            {"01", "1", "001", "", false},
            {"01", "0", "000", "Other Main", true},
            {"00", "1234", "1234", "", false},
    };
    for (const Case &c : cases) {
        const BranchLookup b = lookupBranch(db, QString::fromLatin1(c.company), QString::fromLatin1(c.typed));
        EXPECT_EQ(b.code, QString::fromLatin1(c.code)) << c.typed;
        EXPECT_EQ(b.name, QString::fromLatin1(c.name)) << c.typed;
        EXPECT_EQ(b.found, c.found) << c.typed;
    }
}

TEST_F(BranchesTest, LookupCombosStartWithStarAndShowBlanksAsASpace)
{
    sql("INSERT INTO [Customer Areas] (Area) VALUES ('North'), (' '), ('East')");
    EXPECT_EQ(lookupComboEntries(*db, LookupCombo::Areas), QStringList({"*", " ", "East", "North"}));
    sql("INSERT INTO [Sales Agents] (CompanyCode, BranchCode, [Sales Agent]) VALUES ('00', '000', 'Smith')");
    EXPECT_EQ(lookupComboEntries(*db, LookupCombo::SalesAgents), QStringList({"*", "Smith"}));
    EXPECT_EQ(lookupComboEntries(*db, LookupCombo::Departments), QStringList({"*"}));
}

} // namespace
