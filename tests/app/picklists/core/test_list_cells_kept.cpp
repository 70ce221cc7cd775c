#include "picklists/picklists_fixture.h"

#include "picklists/core/list_rows.h"

namespace {

using ListCellsKeptTest = PickListsFixture;

// The name of an account type stays while an account of any company or a
// parent account names it; its other columns, an unused type and the cells of
// other lists stay open.
TEST_F(ListCellsKeptTest, AnAccountTypeInUseKeepsItsName)
{
    sql("INSERT INTO [Account Categories] (AccountType, ISBS, ReportMult) VALUES ('Sales', 'I', -1), "
        "('Assets', 'B', 1), ('Parents', 'B', 1), ('Spare', 'B', 1)");
    sql("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName, [Type]) VALUES ('00', '000', '4000', "
        "'Sales', 'Sales'), ('01', '000', '1000', 'Land', 'Assets')");
    sql("INSERT INTO [Account Parents] (ParentDescription, Category) VALUES ('Fixed Assets', 'Parents')");
    struct Case {
        ListKind kind;
        const char *field, *stored;
        bool kept;
    };
    const Case cases[] = {
            {ListKind::AccountTypes, "AccountType", "Sales", true},
            {ListKind::AccountTypes, "AccountType", "Assets", true},
            {ListKind::AccountTypes, "AccountType", "Parents", true},
            {ListKind::AccountTypes, "AccountType", "Spare", false},
            {ListKind::AccountTypes, "ISBS", "Sales", false},
            {ListKind::AccountTypes, "ReportMult", "Sales", false},
            {ListKind::Departments, "Departments", "Sales", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(listCellKept(*db, c.kind, QString::fromLatin1(c.field), Variant(QString::fromLatin1(c.stored))),
                  c.kept)
                << c.field << " " << c.stored;
    EXPECT_FALSE(listCellKept(*db, ListKind::AccountTypes, QStringLiteral("AccountType"), Variant::null()));
}

} // namespace
