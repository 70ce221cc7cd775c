// The lookup-list openers (rights, editing, windows per opening) and the
// master-file openers (right, retry on contention, the form on the record).

#include "masters/masters_fixture.h"

#include "masters/forms/ContextActions.h"
#include "masters/forms/LookupListOpeners.h"
#include "masters/forms/MasterFileOpeners.h"
#include "masters/forms/MastersSteps.h"
#include "ledger/forms/LedgerSteps.h"
#include "picklists/forms/CreateNewRecord.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "shell/core/UserRights.h"
#include "stock/forms/StockMasterFile.h"
#include "stock/core/StockItemKey.h"

#include "base/tav_error.h"
#include "db/recordset.h"
#include "picklists/list_row_typing.h"
#include "ui/RecordBinder.h"
#include "ui/testing/close_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <vector>

namespace {

class OpenersTest : public MastersFixture {
protected:
    void SetUp() override
    {
        MastersFixture::SetUp();
        programState().UserRights = allRightsString();
        installMastersSteps();
    }
    void TearDown() override
    {
        masterFileFormHooks(MasterKind::Creditors) = {};
        masterFileFormHooks(MasterKind::GeneralLedger) = {};
        MastersFixture::TearDown();
    }
    static int windowsCaptioned(const char *caption)
    {
        int n = 0;
        for (QWidget *w : FormRegistry::global().loadedForms())
            if (auto *list = qobject_cast<SalesAgents *>(w); list && list->caption() == caption) ++n;
        return n;
    }
};

TEST_F(OpenersTest, RefusedRightsWarnOnceAndOpenNothing)
{
    ScriptedMsg msg(gtestMsgFailure());
    programState().UserRights = rightsStringWithout({8, 18});
    msg.expect({"Access Denied", vbOK, "You do not have access to this area!"})
            .expect({"Access Disallowed", vbOK, "Access Not Allowed", MsgIcon::None, MsgButtons::OK});
    EXPECT_EQ(OpenPurchaseOrderSelectionList("PurchOrdPick", {"SELECT DISTINCT OrderNo FROM PurchaseOrders", {}}),
              nullptr);
    msg.expect("Access Denied", vbOK);
    OrderNumberCriteria criteria;
    criteria.callerKey = "SalesOrdSelect";
    EXPECT_EQ(OpenCustomerOrderNumberList(criteria), nullptr);
    msg.expect("Access Denied", vbOK);
    EXPECT_FALSE(OpenLedgerMasterFile());
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(windowsCaptioned("Select") + windowsCaptioned("Customers Order Numbers"), 0);
}

TEST_F(OpenersTest, OrderNumberListsOpenAWindowEveryTime)
{
    sql("INSERT INTO SalesOrders (CompanyCode, BranchCode, CustomerCode, CustOrderNumber, OrderQuantity, "
        "QuantityDelivered) VALUES ('00', '000', 'C1', 'A1', 10, 10), ('00', '000', 'C1', 'A2', 5, 2), "
        "('00', '000', 'C1', 'A3', 4, 0)");
    OrderNumberCriteria criteria;
    criteria.callerKey = "SalesOrdSelect";
    criteria.customerCode = "C1";
    criteria.retrieve = OrderRetrieve::Outstanding;
    SalesAgents *list = nullptr;
    for (int i = 0; i < 3; ++i) list = OpenCustomerOrderNumberList(criteria);
    EXPECT_EQ(windowsCaptioned("Customers Order Numbers"), 3);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tag(), "SalesOrdSelect");
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->cellText(0, 0) + list->model()->cellText(1, 0), "A2A3");
    EXPECT_FALSE(list->model()->allowsAdd());
}

TEST_F(OpenersTest, ParentAccountsFromTheLedgerAreEditableOnlyWithTheRight)
{
    ScriptedMsg msg(gtestMsgFailure());
    sql("INSERT INTO [Account Parents] (ParentDescription, Category) VALUES ('Bank Accounts', 'Current Assets')");
    programState().UserRights = rightsStringWithout({24, 25});
    msg.expect("Access Denied", vbOK);
    SalesAgents *parents = OpenParentAccountsList("LedgerMaster");
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(parents->model()->allowsAdd());
    EXPECT_FALSE(parents->model()->allowsChange());
    EXPECT_EQ(parents->model()->cellText(0, 1), "Current Assets");
    EXPECT_EQ(parents->tag(), "LedgerMaster");

    parents = OpenParentAccountsList("MainMenu"); // the menu checked the right itself
    EXPECT_TRUE(parents->model()->allowsAdd());
    EXPECT_TRUE(parents->model()->allowsChange());

    // Account types open for everyone, editable with right 25 only.
    msg.expect("Access Denied", vbOK);
    SalesAgents *types = OpenAccountTypesList("MainMenu");
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(types->model()->allowsChange());
    programState().UserRights = allRightsString();
    EXPECT_TRUE(OpenAccountTypesList("MainMenu")->model()->allowsChange());
    EXPECT_TRUE(OpenDepartmentsList("LedgerMaster")->model()->allowsAdd());
}

// The first row typed into each of the ledger's empty lookup lists is written
// when the clerk leaves the grid, presses Exit or closes the list, the last
// cell's editor still open.
TEST_F(OpenersTest, TheFirstRowTypedIntoAnEmptyLookupListIsWritten)
{
    const struct {
        const char *name;
        std::function<SalesAgents *()> open;
        std::vector<TypedCell> typed;
        ListRowDone done;
        const char *query;
        const char *stored;
    } cases[] = {
            {"account types", [] { return OpenAccountTypesList("MainMenu"); },
             {{0, "Fixed Assets"}, {1, "B"}, {2, "1"}}, ListRowDone::LeaveGrid,
             "SELECT group_concat(AccountType || '|' || ISBS || '|' || ReportMult) FROM [Account Categories]",
             "Fixed Assets|B|1.0"},
            {"departments", [] { return OpenDepartmentsList("LedgerMaster"); }, {{0, "Workshop"}}, ListRowDone::Exit,
             "SELECT group_concat(Departments) FROM Departments", "Workshop"},
            {"parent accounts", [] { return OpenParentAccountsList("MainMenu"); },
             {{0, "Bank Accounts"}, {1, "Current Assets"}}, ListRowDone::Close,
             "SELECT group_concat(ParentDescription || '|' || Category) FROM [Account Parents]",
             "Bank Accounts|Current Assets"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        typeFirstListRow(c.open(), c.typed, c.done);
        EXPECT_EQ(scalar(c.query).toText(), c.stored);
        EXPECT_TRUE(msg.done());
        tavtest::deleteLoadedForms();
    }
}

// Lists a clerk types rows into, each opened again by its opener while the
// list is open: the row typed (its last cell's editor still open) must not be
// thrown away when the list is filled afresh.
struct RefilledList {
    const char *name;
    ListKind kind;
    std::function<void()> open;
    std::vector<TypedCell> typed;
    const char *query;
    const char *stored;
};

std::vector<RefilledList> refilledLists()
{
    return {
            {"account types", ListKind::AccountTypes, [] { OpenAccountTypesList("MainMenu"); },
             {{0, "Fixed Assets"}, {1, "B"}, {2, "1"}},
             "SELECT group_concat(AccountType || '|' || ISBS || '|' || ReportMult) FROM [Account Categories]",
             "Fixed Assets|B|1.0"},
            {"parent accounts", ListKind::ParentAccounts, [] { OpenParentAccountsList("MainMenu"); },
             {{0, "Bank Accounts"}, {1, "Current Assets"}},
             "SELECT group_concat(ParentDescription || '|' || Category) FROM [Account Parents]",
             "Bank Accounts|Current Assets"},
            {"departments", ListKind::Departments, [] { OpenDepartmentsList("LedgerMaster"); }, {{0, "Workshop"}},
             "SELECT group_concat(Departments) FROM Departments", "Workshop"},
            {"customer areas", ListKind::CustomerAreas, [] { OpenCustomerAreasList("Debtors"); }, {{0, "North"}},
             "SELECT group_concat(Area) FROM [Customer Areas]", "North"},
    };
}

// Opened again, each list is filled afresh with the typed row written. The
// same row typed once more is refused by the table (its first cell names a
// row already there): opened again, the refusal is said and the list stays as
// it is, the row being typed kept for the clerk to mend or drop.
TEST_F(OpenersTest, ARowTypedBeforeTheListIsOpenedAgainIsWrittenOrKept)
{
    for (const RefilledList &c : refilledLists()) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        c.open();
        SalesAgents *list = listWindow(c.kind);
        QApplication::setActiveWindow(list->window());
        ASSERT_EQ(list->model()->newRowLine(), 0);
        list->grid()->setFocus();
        ASSERT_TRUE(typeGridRow(list->grid(), 0, c.typed));
        c.open();
        EXPECT_EQ(listWindow(c.kind), list); // the same window, filled afresh
        EXPECT_EQ(scalar(c.query).toText(), c.stored);
        // The row written, then the new-row line.
        EXPECT_EQ(list->model()->rowCount(), 2);
        EXPECT_EQ(list->model()->index(0, 0).data().toString(), c.typed[0].text);
        EXPECT_TRUE(msg.done());

        list->grid()->setFocus();
        ASSERT_TRUE(typeGridRow(list->grid(), 1, c.typed));
        msg.expect(QStringLiteral("Changes Unsuccessful"), vbOK);
        c.open();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(scalar(c.query).toText(), c.stored);
        // Still the row being typed, below the row written.
        EXPECT_EQ(list->model()->rowCount(), 2);
        EXPECT_EQ(list->model()->index(1, 0).data().toString(), c.typed[0].text);
        EXPECT_TRUE(list->model()->rowBinder() && list->model()->rowBinder()->isDirty());
        list->model()->revertRow();
        tavtest::deleteLoadedForms();
    }
}

TEST_F(OpenersTest, AContendedOpeningIsRetriedOrAbandoned)
{
    ScriptedMsg msg(gtestMsgFailure());
    int attempts = 0;
    bool closed = false;
    QWidget form;
    MasterFileFormHooks &hooks = masterFileFormHooks(MasterKind::Creditors);
    hooks.open = [&]() -> QWidget * {
        if (++attempts % 2 == 1) throw TavError(3260, "Record is locked by another user.");
        return &form;
    };
    hooks.close = [&] { closed = true; };
    msg.expect({"Data Access Contention", vbYes, "Record is locked by another user.\n Retry ?", MsgIcon::Exclamation,
                MsgButtons::YesNo});
    EXPECT_TRUE(OpenSupplierMasterFile());
    EXPECT_EQ(attempts, 2);
    EXPECT_FALSE(closed);
    msg.expect("Data Access Contention", vbNo);
    EXPECT_FALSE(OpenSupplierMasterFile());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(msg.done());
    // The ledger master file is pending until its area's steps register it.
    EXPECT_TRUE(pendingMasterFiles().contains("LedgerMasterFile (app/ledger)"));
    installLedgerSteps();
    EXPECT_FALSE(pendingMasterFiles().contains("LedgerMasterFile (app/ledger)"));
}

TEST_F(OpenersTest, MasterFileStandsOnTheWholeCodeOfTheListsRowAndMinimisesTheList)
{
    // The list shows the user's branch: the eight-character code must not be cut to ABCDEF.
    addStock("00", "000", "ABCDEF", "Six long");
    addStock("00", "000", "ABCDEFGH", "Eight long");
    addStock("00", "000", "ABCDEFGZ", "After it");
    addUserBranch("00", "000", "ANNA");
    ASSERT_TRUE(BuildStockPickGrid());
    CustPickList *stock = pickList(PickListKind::StockItems);
    ASSERT_NE(stock, nullptr);
    Recordset *rs = stock->recordset();
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        if (rs->value("Code").toText() == "ABCDEFGH") break;
    ASSERT_FALSE(rs->eof());
    stock->setCurrentBookmark(rs->bookmark());
    runContextItem(MenuItem::MasterFile, {"Stock Items", stock});
    StockMasterFile *form = StockMasterFile::openInstance();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->currentKey().has_value());
    EXPECT_EQ(form->currentKey()->branch + "/" + form->currentKey()->code, "000/ABCDEFGH");
    EXPECT_TRUE(stock->isMinimised());
}

TEST_F(OpenersTest, ANewStockItemOpensTheMasterFileOnIt)
{
    addStock("00", "000", "S1", "Existing");
    addUserBranch("00", "000", "ANNA");
    ASSERT_TRUE(BuildStockPickGrid());
    ASSERT_TRUE(OpenStockMasterFile()); // open before the item exists
    CreateNewRecord *dialog = showCreateNewRecord(MasterRecordKind::StockItem);
    dialog->branchBox()->setText("000");
    dialog->codeBox()->setText("NEW-ITEM-15CHAR");
    dialog->nameBox()->setText("Fresh item");
    dialog->NewRecAccept_Click(); // no second dialog: the form finds the item
    StockMasterFile *form = StockMasterFile::openInstance();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->currentKey().has_value());
    EXPECT_EQ(form->currentKey()->code, "NEW-ITEM-15CHAR");
    EXPECT_EQ(pickList(PickListKind::StockItems)->codeSearchBox()->text(), "NEW-ITEM-15CHAR");
}

// A supplier created while its master file will not open: the record stays, the
// dialog stays on screen with every entry (Accept again is then a duplicate).
// A master file whose form has not come yet refuses nothing: the dialog closes.
TEST_F(OpenersTest, ANewRecordWhoseMasterFileWillNotOpenKeepsTheDialog)
{
    enum class Refusal { Right, DeclinedRetry, None, NoForm };
    struct Case {
        Refusal refusal;
        bool dialogStays;
    };
    for (const Case &c : {Case{Refusal::Right, true}, Case{Refusal::DeclinedRetry, true}, Case{Refusal::None, false},
                          Case{Refusal::NoForm, false}}) {
        SCOPED_TRACE(int(c.refusal));
        sql("DELETE FROM Creditors");
        ScriptedMsg msg(gtestMsgFailure());
        QWidget form;
        MasterFileFormHooks &hooks = masterFileFormHooks(MasterKind::Creditors);
        hooks.open = [&]() -> QWidget * {
            if (c.refusal == Refusal::DeclinedRetry) throw TavError(3260, "Record is locked by another user.");
            return &form;
        };
        hooks.close = [] {};
        if (c.refusal == Refusal::NoForm) hooks = {};
        programState().UserRights = c.refusal == Refusal::Right ? rightsStringWithout({10}) : allRightsString();
        CreateNewRecord *dialog = showCreateNewRecord(MasterRecordKind::Supplier);
        dialog->branchBox()->setText("1");
        dialog->codeBox()->setText("S9");
        dialog->nameBox()->setText("Harbour Supplies");
        dialog->acrossBranchesBox()->setChecked(true);
        if (c.refusal == Refusal::Right) msg.expect({"Access Denied", vbOK, "You do not have access to this area!"});
        if (c.refusal == Refusal::DeclinedRetry) msg.expect("Data Access Contention", vbNo);
        dialog->NewRecAccept_Click();
        EXPECT_TRUE(msg.done());
        // Created in both branches of the company either way.
        EXPECT_EQ(count("SELECT count(*) FROM Creditors WHERE CompanyCode = '00' AND Code = 'S9'"), 2);
        EXPECT_EQ(FormRegistry::global().isOpen("CreateNewRecord"), c.dialogStays);
        if (!c.dialogStays) continue;
        EXPECT_TRUE(formWindow(dialog)->isVisible());
        EXPECT_EQ(dialog->heading()->text(), "Supplier Master File");
        EXPECT_EQ(dialog->branchBox()->text(), "001");
        EXPECT_EQ(dialog->codeBox()->text(), "S9");
        EXPECT_EQ(dialog->nameBox()->text(), "Harbour Supplies");
        EXPECT_TRUE(dialog->acrossBranchesBox()->isChecked());
        dialog->acrossBranchesBox()->setChecked(false);
        msg.expect("Attempted Duplication Of Item", vbOK);
        dialog->NewRecAccept_Click();
        EXPECT_TRUE(msg.done());
        dialog->NewRecAbort_Click();
    }
}

TEST_F(OpenersTest, MasterFileOfADocumentsDescription)
{
    ScriptedMsg msg(gtestMsgFailure());
    addStock("00", "000", "S1", "Blue widget");
    addStock("00", "000", "S0", "Blue widget");
    addUserBranch("00", "000", "ANNA");
    ASSERT_TRUE(BuildStockPickGrid());
    QWidget invoice;
    auto *description = new QLineEdit(&invoice);
    description->setObjectName("StkNameSelect");
    description->setText("   ");
    msg.expect({"Invalid Description", vbOK,
                "A stock name / description must be entered before trying to access the master file!", MsgIcon::None,
                MsgButtons::OK});
    runContextItem(MenuItem::MasterFile, {"StkNameSelect", &invoice});
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(StockMasterFile::openInstance(), nullptr);

    description->setText("Blue widget");
    runContextItem(MenuItem::MasterFile, {"StkNameSelect", &invoice});
    ASSERT_NE(StockMasterFile::openInstance(), nullptr);
    EXPECT_EQ(StockMasterFile::openInstance()->currentKey()->code, "S0"); // first by code
}

} // namespace
