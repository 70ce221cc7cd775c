// The context menu on the pick lists and list windows: which items it offers,
// its keys, and what Delete, Change Name, Insert / Add, Copy, Paste and the
// running totals do to the window that showed it.

#include "masters/masters_fixture.h"

#include "masters/core/PurchaseOrderDragMode.h"
#include "masters/forms/ContextActions.h"
#include "masters/forms/MastersSteps.h"
#include "masters/forms/RtClick.h"
#include "picklists/forms/CreateNewRecord.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "shell/core/UserRights.h"
#include "shell/forms/Cumulative.h"

#include "db/recordset.h"
#include "ui/EventGuard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QTableView>

namespace {

class ContextMenuTest : public MastersFixture {
protected:
    void SetUp() override
    {
        MastersFixture::SetUp();
        programState().UserRights = allRightsString();
        installMastersSteps();
        addDebtor("00", "000", "C001", "Alpha");
        addDebtor("00", "001", "C001", "Alpha North");
        addDebtor("01", "000", "C001", "Alpha Other");
        addDebtor("00", "000", "C002", "Beta");
        ASSERT_TRUE(BuildCustomerPickGrid());
        customers = pickList(PickListKind::Customers);
        ASSERT_NE(customers, nullptr);
    }
    void TearDown() override
    {
        if (RtClick *menu = RtClick::openMenu()) delete menu;
        setPurchaseOrderDragMode(false);
        MastersFixture::TearDown();
    }
    // Makes the customers list stand on a record.
    void standOn(const char *company, const char *branch, const char *code)
    {
        customers->setCurrentBookmark(customers->recordset()->bookmark());
        Recordset *rs = customers->recordset();
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            if (rs->value("CompanyCode").toText() == company && rs->value("BranchCode").toText() == branch &&
                rs->value("Code").toText() == code) {
                customers->setCurrentBookmark(rs->bookmark());
                return;
            }
        FAIL() << "no such customer";
    }
    QString debtors()
    {
        return scalar("SELECT group_concat(CompanyCode || BranchCode || Code || ':' || LedgName, ',') FROM (SELECT * "
                      "FROM Debtors ORDER BY CompanyCode, BranchCode, Code)")
                .toText();
    }
    static void press(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {})
    {
        keys_test::keyClick(w, key, mods, text);
    }
    CustPickList *customers = nullptr;
};

TEST_F(ContextMenuTest, TheMenuOffersTheItemsOfItsContextOnly)
{
    RtClick *menu = RtClick::showFor("Customers", customers, QPoint(10, 10));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "RtClick");
    struct Case {
        MenuItem item;
        const char *caption;
        bool enabled;
    };
    const Case cases[] = {
            {MenuItem::Cancel, "Cancel (esc)", true},
            {MenuItem::Cut, "Cut", false},
            {MenuItem::Copy, "Copy", false},
            {MenuItem::Paste, "Paste", false},
            {MenuItem::MemoEdit, "Change Name", true},
            {MenuItem::ChangeOrder, "Change &Order", false},
            {MenuItem::Delete, "&Delete", true},
            {MenuItem::Insert, "&Insert / Add", true},
            {MenuItem::MasterFile, "&Master File", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(menu->action(c.item)->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(menu->action(c.item)->isEnabled(), c.enabled);
    }
    EXPECT_FALSE(menu->action(MenuItem::Alternatives)->isVisible());

    // No menu where no item acts; a second menu replaces the first.
    for (const char *tag : {"", "Nonsense", "Users", "ClothStockMaster", "Supplier Equivalents"})
        EXPECT_EQ(RtClick::showFor(QString::fromLatin1(tag), customers, QPoint()), nullptr) << tag;
    EXPECT_EQ(RtClick::openMenu(), nullptr);

    // A document line's delete belongs to the document form: disabled until it registers.
    RtClick *grid = RtClick::showFor("Grid1Invoice - Customer", customers, QPoint());
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->action(MenuItem::Delete)->isEnabled());
    EXPECT_TRUE(pendingContextHandlers().contains("Grid1Invoice - Customer: NDelete"));
    bool ran = false;
    registerContextHandler(ContextKind::DocumentGrid, MenuItem::Delete,
                           [&](const ContextRequest &r) { ran = r.tag == "Grid1Invoice - Customer"; });
    RtClick *again = RtClick::showFor("Grid1Invoice - Customer", customers, QPoint());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->action(MenuItem::Delete)->isEnabled());
    again->action(MenuItem::Delete)->trigger();
    EXPECT_TRUE(ran);
    registerContextHandler(ContextKind::DocumentGrid, MenuItem::Delete, {});
}

TEST_F(ContextMenuTest, KeysRunTheirItemsAndOtherKeysNothing)
{
    ScriptedMsg msg(gtestMsgFailure());
    standOn("00", "000", "C002");
    RtClick *menu = RtClick::showFor("Customers", customers, QPoint());
    ASSERT_NE(menu, nullptr);
    press(menu, Qt::Key_A, Qt::NoModifier, "A"); // no box, nothing runs
    EXPECT_EQ(RtClick::openMenu(), menu);
    msg.expect({"Confirm Deletion", vbNo, "Are you sure that you want to delete this item?", MsgIcon::Question,
                MsgButtons::YesNo});
    press(menu, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(msg.done());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(RtClick::openMenu(), nullptr); // closed after the item

    menu = RtClick::showFor("Customers", customers, QPoint());
    msg.expectInput({"Change Name", std::nullopt, QStringLiteral("New Name : ")});
    press(menu, Qt::Key_Tab);
    EXPECT_TRUE(msg.done());

    // The widened exchange-rate context has no Tab, Shift+Tab or Alt+O.
    menu = RtClick::showFor("PurchOrdCaptureExchangeRate", customers, QPoint());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->action(MenuItem::ChangeOrder)->text(), "Allocate && Calculate Local Amount");
    press(menu, Qt::Key_Tab);
    press(menu, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(RtClick::openMenu(), menu);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(debtors(), "00000C001:Alpha,00000C002:Beta,00001C001:Alpha North,01000C001:Alpha Other");
}

TEST_F(ContextMenuTest, PasteOnThePurchaseOrderGridTogglesTheArrangeMode)
{
    // The header boxes copy and paste the box the clerk is in, on the window that showed the menu.
    QWidget order;
    auto *orderNo = new QLineEdit("PO-17", &order);
    auto *indentNo = new QLineEdit("old", &order);
    order.show();
    orderNo->setFocus();
    runContextItem(MenuItem::Copy, {"PurchOrdCaptureOrderNo", &order});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "PO-17");
    indentNo->setFocus();
    runContextItem(MenuItem::Paste, {"PurchOrdCaptureIndentNo", &order});
    EXPECT_EQ(indentNo->text(), "PO-17");

    for (bool expected : {true, false}) {
        RtClick *menu = RtClick::showFor("PurchaseOrders", customers, QPoint());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->action(MenuItem::Paste)->text(), expected ? "Enable Arrange Cols" : "Disable Arrange Cols");
        menu->action(MenuItem::Paste)->trigger();
        EXPECT_EQ(PurchaseOrderDragMode(), expected);
    }
}

TEST_F(ContextMenuTest, ChangeOrderAsksBeforeThePurchaseOrderAllocates)
{
    QWidget order;
    RtClick *menu = RtClick::showFor("PurchOrdCaptureOrderNo", &order, QPoint());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->action(MenuItem::ChangeOrder)->text(), "Allocate");
    EXPECT_FALSE(menu->action(MenuItem::ChangeOrder)->isEnabled()); // the purchase-order form is not there yet
    menu->close();

    std::vector<PurchaseOrderAllocation> allocated;
    int resets = 0;
    purchaseOrderHooks().allocate = [&](QWidget *form, PurchaseOrderAllocation a) {
        EXPECT_EQ(form, &order);
        allocated.push_back(a);
    };
    purchaseOrderHooks().resetLayout = [&](QWidget *) { ++resets; };
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Confirm Allocate Order Number", vbNo).expect("Confirm Allocate Order Number", vbYes);
    runContextItem(MenuItem::ChangeOrder, {"PurchOrdCaptureOrderNo", &order});
    runContextItem(MenuItem::ChangeOrder, {"PurchOrdCaptureOrderNo", &order});
    msg.expect({"Reset Form Layout", vbNo, std::nullopt, MsgIcon::Exclamation, MsgButtons::YesNo});
    runContextItem(MenuItem::ChangeOrder, {"PurchOrderFormLayout", &order});
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(allocated, std::vector<PurchaseOrderAllocation>{PurchaseOrderAllocation::OrderNo});
    EXPECT_EQ(resets, 0);
    purchaseOrderHooks() = {};
}

TEST_F(ContextMenuTest, DeleteRefusesACustomerWithTransactionsAtItsBranchOnly)
{
    ScriptedMsg msg(gtestMsgFailure());
    // A row at the record's branch blocks; rows at another branch or company do not.
    sql("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code) VALUES ('00', '001', 'C001'), ('01', '000', 'C002')");
    standOn("00", "001", "C001");
    msg.expect("Confirm Deletion", vbYes)
            .expect({"Transaction Records Exist", vbOK,
                     "Cannot delete this account as there are transaction "
                     "records!"});
    runContextItem(MenuItem::Delete, {"Customers", customers});
    EXPECT_TRUE(msg.done());

    standOn("00", "000", "C002");
    msg.expect("Confirm Deletion", vbNo);
    runContextItem(MenuItem::Delete, {"Customers", customers});
    msg.expect("Confirm Deletion", vbYes);
    runContextItem(MenuItem::Delete, {"Customers", customers});
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(debtors(), "00000C001:Alpha,00001C001:Alpha North,01000C001:Alpha Other");
    // The list was read again: the row is gone from it.
    QStringList codes;
    for (int r = 0; r < customers->model()->rowCount(); ++r)
        codes << customers->model()->value(r, "BranchCode").toText() + customers->model()->cellText(r, 0);
    EXPECT_FALSE(codes.join(',').contains("C002"));

    // A list without a current record: the question first, as for every
    // delete; after Yes the no-record message, after No nothing more.
    sql("DELETE FROM Debtors");
    customers->requeryRecords();
    msg.expect("Confirm Deletion", vbNo);
    runContextItem(MenuItem::Delete, {"Customers", customers});
    msg.expect("Confirm Deletion", vbYes).expect({"No Record To Delete!", vbOK});
    runContextItem(MenuItem::Delete, {"Customers", customers});
    EXPECT_TRUE(msg.done());
    // A Tag that names no context offers no Delete: nothing is asked.
    ScriptedMsg quiet(gtestMsgFailure());
    for (const char *tag : {"GLActual", "Supplier Equivalents", "Nothing Known"})
        runContextItem(MenuItem::Delete, {QString::fromLatin1(tag), customers});
    EXPECT_TRUE(quiet.shown().isEmpty());
}

// A clerk who answers the question while another clerk posts to the customer.
class PostWhileAsked : public MessageSink {
public:
    explicit PostWhileAsked(const QString &dbPath) : m_path(dbPath) {}
    int show(const MsgRequest &box) override
    {
        titles << box.title;
        if (box.title == "Confirm Deletion") {
            auto other = Database::open(m_path);
            other->execute("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code) VALUES ('00', '000', 'C002')");
            return vbYes;
        }
        return vbOK;
    }
    std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    QStringList titles;

private:
    QString m_path;
};

TEST_F(ContextMenuTest, ATransactionPostedDuringTheQuestionStopsTheDelete)
{
    standOn("00", "000", "C002");
    PostWhileAsked clerk(dbPath);
    MessageSink *before = setMessageSink(&clerk);
    runContextItem(MenuItem::Delete, {"Customers", customers});
    setMessageSink(before);
    EXPECT_EQ(clerk.titles, (QStringList{"Confirm Deletion", "Transaction Records Exist"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM Debtors WHERE Code = 'C002'").toLongLong(), 1);
}

TEST_F(ContextMenuTest, ChangeNameRenamesOneRowOfTheCompany)
{
    ScriptedMsg msg(gtestMsgFailure());
    standOn("00", "000", "C001");
    struct Case {
        std::optional<QString> answer;
        const char *refusal;
        const char *expected;
    };
    const Case cases[] = {
            {std::nullopt, nullptr, "00000C001:Alpha"},          // Cancel
            {QString(), nullptr, "00000C001:Alpha"},             // empty
            {QStringLiteral("   "), nullptr, "00000C001:Alpha"}, // blank
            {QStringLiteral("O\"Brien & Sons"), nullptr, "00000C001:O\"Brien & Sons"},
            // The box takes no more than the name's 50 characters: one more typed is cut.
            {QString(51, QLatin1Char('x')), nullptr, "00000C001:xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx,"},
    };
    for (const Case &c : cases) {
        msg.expectInput("Change Name", c.answer);
        if (c.refusal) msg.expect(QString::fromLatin1(c.refusal), vbOK);
        runContextItem(MenuItem::MemoEdit, {"Customers", customers});
        EXPECT_TRUE(msg.done());
        EXPECT_TRUE(debtors().startsWith(QString::fromLatin1(c.expected))) << debtors().toStdString();
    }
    // The same code of the other branch and of the other company keeps its name.
    EXPECT_TRUE(debtors().endsWith("00001C001:Alpha North,01000C001:Alpha Other"));
    EXPECT_EQ(customers->recordset()->value("LedgName").toText(), QString(50, QLatin1Char('x')));
}

TEST_F(ContextMenuTest, ARightClickOnARowMakesItTheRowTheMenuActsOn)
{
    ScriptedMsg msg(gtestMsgFailure());
    customers->showFor("Invoice");
    QTableView *grid = customers->grid();
    const auto rowOf = [&](const char *branch, const char *code) {
        for (int r = 0; r < customers->model()->rowCount(); ++r)
            if (customers->model()->value(r, "CompanyCode").toText() == "00" &&
                customers->model()->value(r, "BranchCode").toText() == branch &&
                customers->model()->cellText(r, 0) == code)
                return r;
        return -1;
    };
    standOn("00", "000", "C001");
    // Change Name from the menu of each right click: on a row it renames that
    // row, below the last row the row current before.
    const struct {
        const char *branch; // nullptr: below the last row
        const char *code;
        const char *name;
        const char *expected;
    } cases[] = {
            {"000", "C002", "Bravo", "00000C001:Alpha,00000C002:Bravo,00001C001:Alpha North"},
            {nullptr, nullptr, "Bravissimo", "00000C001:Alpha,00000C002:Bravissimo,00001C001:Alpha North"},
            {"001", "C001", "Alpha South", "00000C001:Alpha,00000C002:Bravissimo,00001C001:Alpha South"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int row = c.branch ? rowOf(c.branch, c.code) : -1;
        if (c.branch) {
            ASSERT_GE(row, 0);
        }
        const QPoint at = mouse_test::rightPress(grid, row);
        if (!c.branch) {
            ASSERT_FALSE(grid->indexAt(at).isValid());
        }
        RtClick *menu = RtClick::openMenu();
        ASSERT_NE(menu, nullptr);
        if (c.branch) {
            EXPECT_EQ(grid->currentIndex().row(), row);
        }
        msg.expectInput("Change Name", QString::fromLatin1(c.name));
        menu->action(MenuItem::MemoEdit)->trigger();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(debtors(), QString::fromLatin1(c.expected) + ",01000C001:Alpha Other");
    }
}

TEST_F(ContextMenuTest, InsertOpensTheDialogAndTheNewCustomerJoinsTheList)
{
    runContextItem(MenuItem::Insert, {"Customers", customers});
    auto *dialog = FormRegistry::global().find<CreateNewRecord>("CreateNewRecord");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->heading()->text(), "Customer Master File");
    EXPECT_EQ(dialog->nameBox()->maxLength(), 50);
    EXPECT_FALSE(dialog->companyBox()->isEnabled());
    runContextItem(MenuItem::Insert, {"CustomersMaster File", customers});
    EXPECT_EQ(dialog->nameBox()->maxLength(), 35);

    // C001 is at 000 and 001: across all branches adds it nowhere, C003 everywhere.
    sql("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname) VALUES ('00', '002', 'South')");
    dialog->codeBox()->setText("C003");
    dialog->nameBox()->setText("Gamma");
    dialog->acrossBranchesBox()->setChecked(true);
    programState().UserRights = rightsStringWithout({1}); // the master file stays shut
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Access Denied", vbOK);
    dialog->NewRecAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT group_concat(BranchCode, ',') FROM (SELECT * FROM Debtors WHERE Code = 'C003' ORDER BY "
                     "BranchCode)")
                      .toText(),
              "000,001,002");
    QStringList listed;
    for (int r = 0; r < customers->model()->rowCount(); ++r) listed << customers->model()->cellText(r, 0);
    EXPECT_EQ(listed.count("C003"), 3);
    EXPECT_EQ(customers->codeSearchBox()->text(), "C003");
}

void pressDelete(QWidget *grid)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &press);
}

// The Delete key in a list's grid is the menu's Delete, question and all, in a
// list that allows deletes; elsewhere it deletes nothing and asks nothing.
TEST_F(ContextMenuTest, TheDeleteKeyDeletesTheCurrentRowAsTheMenusDeleteDoes)
{
    ScriptedMsg msg(gtestMsgFailure());
    sql("INSERT INTO ProductCategories ([Product Category]) VALUES ('Nails'), ('Tools')");
    OpenProductGroupsList("MainMenu");
    auto *groups = listWindow(ListKind::ProductGroups);
    ASSERT_TRUE(groups->model()->allowsDelete());
    groups->grid()->setCurrentIndex(groups->model()->index(1, 0)); // Tools
    msg.expect({"Confirm Deletion", vbNo, "Are you sure that you want to delete this item?", MsgIcon::Question,
                MsgButtons::YesNo});
    pressDelete(groups->grid());
    EXPECT_EQ(scalar("SELECT count(*) FROM ProductCategories").toLongLong(), 2);
    msg.expect("Confirm Deletion", vbYes);
    pressDelete(groups->grid());
    EXPECT_EQ(scalar("SELECT group_concat([Product Category]) FROM ProductCategories").toText(), "Nails");
    EXPECT_TRUE(msg.done());

    // The areas list allows no deletes: the key does nothing.
    sql("INSERT INTO [Customer Areas] (Area) VALUES ('North')");
    OpenCustomerAreasList("MainMenu");
    auto *areas = listWindow(ListKind::CustomerAreas);
    ASSERT_FALSE(areas->model()->allowsDelete());
    areas->grid()->setCurrentIndex(areas->model()->index(0, 0));
    pressDelete(areas->grid());
    EXPECT_EQ(scalar("SELECT count(*) FROM [Customer Areas]").toLongLong(), 1);
}

// A list whose grid allows deletes while the context menu has no Delete of
// its own there (the foreign exchange rates): the Delete key deletes the
// current row at once, as the grid's own delete does, and the list stands on
// its first row again; the new-row line has nothing to delete.
TEST_F(ContextMenuTest, TheDeleteKeyDeletesTheRowOfAListTheMenuHasNoDeleteFor)
{
    ScriptedMsg msg(gtestMsgFailure());
    sql("INSERT INTO ForeignExchange (ForeignCurrency, ExchangeRate) VALUES ('USD', 1.25), ('EUR', 1.1), "
        "('GBP', 0.8)");
    SalesAgents *rates = OpenForeignExchangeRatesList();
    ASSERT_TRUE(rates->model()->allowsDelete());
    ASSERT_FALSE(contextItemAvailable(classifyContext(rates->tag() + rates->caption()), MenuItem::Delete));
    rates->grid()->setCurrentIndex(rates->model()->index(1, 1)); // EUR
    pressDelete(rates->grid());
    EXPECT_EQ(scalar("SELECT group_concat(ForeignCurrency) FROM (SELECT * FROM ForeignExchange ORDER BY ID)").toText(),
              "USD,GBP");
    EXPECT_EQ(rates->model()->cellText(0, 1), "USD");
    EXPECT_EQ(rates->model()->cellText(1, 1), "GBP");
    EXPECT_EQ(rates->grid()->currentIndex().row(), 0);

    const int newRow = rates->model()->newRowLine();
    ASSERT_GE(newRow, 0);
    rates->grid()->setCurrentIndex(rates->model()->index(newRow, 1));
    pressDelete(rates->grid());
    EXPECT_EQ(scalar("SELECT count(*) FROM ForeignExchange").toLongLong(), 2);
    EXPECT_TRUE(msg.shown().isEmpty());
}

// The Delete key on a row another clerk has deleted meanwhile: the engine's
// "Record is deleted." is shown (as the program's event guard shows an error
// left by a key), nothing else is deleted, and the list goes on as before:
// the rows read again, and the row the clerk moves to next is the one a
// further delete or edit acts on.
TEST_F(ContextMenuTest, TheDeleteKeyOnARowAnotherClerkDeletedLeavesTheListWorking)
{
    ScriptedMsg msg(gtestMsgFailure());
    sql("INSERT INTO ForeignExchange (ForeignCurrency, ExchangeRate) VALUES ('USD', 1.25), ('EUR', 1.1), "
        "('GBP', 0.8)");
    SalesAgents *rates = OpenForeignExchangeRatesList();
    rates->grid()->setCurrentIndex(rates->model()->index(1, 1)); // EUR
    sql("DELETE FROM ForeignExchange WHERE ForeignCurrency = 'EUR'");
    msg.expect({QStringLiteral("Tavora"), vbOK, QStringLiteral("Record is deleted."), MsgIcon::Exclamation,
                std::nullopt});
    deliverEvent(rates->grid(), [&] {
        pressDelete(rates->grid());
        return true;
    });
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT group_concat(ForeignCurrency) FROM (SELECT * FROM ForeignExchange ORDER BY ID)").toText(),
              "USD,GBP");
    ASSERT_EQ(rates->model()->cellText(1, 1), "GBP");
    // The list stands on its first row, the grid with it.
    EXPECT_EQ(rates->grid()->currentIndex().row(), 0);
    EXPECT_EQ(rates->recordset()->value("ForeignCurrency").toText(), "USD");

    // The clerk moves to GBP and changes its rate: the list follows, and GBP
    // is the row written.
    rates->grid()->setCurrentIndex(rates->model()->index(1, 2));
    EXPECT_EQ(rates->recordset()->value("ForeignCurrency").toText(), "GBP");
    ASSERT_TRUE(rates->model()->setData(rates->model()->index(1, 2), QStringLiteral("0.9")));
    ASSERT_TRUE(rates->model()->submitRow());
    EXPECT_EQ(scalar("SELECT group_concat(ForeignCurrency || ':' || ExchangeRate) FROM (SELECT * FROM "
                     "ForeignExchange ORDER BY ID)")
                      .toText(),
              "USD:1.25,GBP:0.9");
    // And the Delete key then takes GBP alone.
    rates->grid()->setCurrentIndex(rates->model()->index(1, 1));
    pressDelete(rates->grid());
    EXPECT_EQ(scalar("SELECT group_concat(ForeignCurrency) FROM ForeignExchange").toText(), "USD");
    EXPECT_EQ(msg.shown().size(), 1u);
}

TEST_F(ContextMenuTest, ListWindowsCopyDeleteAndManageBranches)
{
    ScriptedMsg msg(gtestMsgFailure());
    sql("INSERT INTO [Customer Areas] (Area) VALUES ('North'), ('East')");
    OpenCustomerAreasList("MainMenu");
    auto *areas = listWindow(ListKind::CustomerAreas);
    areas->grid()->setCurrentIndex(areas->model()->index(1, 0)); // North
    runContextItem(MenuItem::Copy, {"MainMenuCustomer Areas", areas});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "North");
    msg.expect("Confirm Deletion", vbYes);
    runContextItem(MenuItem::Delete, {"MainMenuCustomer Areas", areas});
    EXPECT_EQ(scalar("SELECT group_concat(Area) FROM [Customer Areas]").toText(), "East");
    EXPECT_EQ(areas->model()->rowCount() - (areas->model()->newRowLine() >= 0 ? 1 : 0), 1);
    EXPECT_TRUE(msg.done());

    // The company set-up's branches: the main branch and a branch in use stay.
    sql("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname) VALUES ('00', '002', 'South'), "
        "('00', '003', 'West')");
    sql("INSERT INTO CashBookTrans (CompanyCode, BranchCode, Code) VALUES ('00', '002', '8400')");
    ShowBranchPickList("SystemSetup");
    auto *branches = listWindow(ListKind::SelectBranch);
    auto standOnBranch = [&](const char *code) {
        for (int r = 0; r < branches->model()->rowCount(); ++r)
            if (branches->model()->value(r, "BranchCode").toText() == code) {
                branches->grid()->setCurrentIndex(branches->model()->index(r, 1));
                return;
            }
    };
    const QString tag = "CompanySetupSelect Branch";
    standOnBranch("000");
    msg.expect("Confirm Deletion", vbYes)
            .expect({"Branch In Use", vbOK, "Cannot delete the main branch of a company!"});
    runContextItem(MenuItem::Delete, {tag, branches});
    standOnBranch("002");
    msg.expect("Confirm Deletion", vbYes)
            .expect({"Branch In Use", vbOK, "Cannot delete this branch as it is still in use!"});
    runContextItem(MenuItem::Delete, {tag, branches});
    standOnBranch("003");
    msg.expect("Confirm Deletion", vbYes);
    runContextItem(MenuItem::Delete, {tag, branches});
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT group_concat(BranchCode) FROM (SELECT * FROM [Company Setup] WHERE CompanyCode = '00' "
                     "ORDER BY BranchCode)")
                      .toText(),
              "000,001,002");
    // The branch list standing on no row: after the question nothing at all
    // (no message), and no branch goes.
    branches = listWindow(ListKind::SelectBranch);
    ASSERT_NE(branches, nullptr);
    branches->recordset()->moveLast();
    branches->recordset()->moveNext();
    ASSERT_FALSE(branches->currentRow());
    msg.expect("Confirm Deletion", vbYes);
    runContextItem(MenuItem::Delete, {tag, branches});
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT count(*) FROM [Company Setup] WHERE CompanyCode = '00'").toLongLong(), 3);

    standOnBranch("001");
    msg.expectInput("Change Branch Name", QStringLiteral("Uptown"));
    runContextItem(MenuItem::MemoEdit, {tag, branches});
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT group_concat(Branchname) FROM [Company Setup] WHERE BranchCode = '001'").toText(),
              "Uptown");

    runContextItem(MenuItem::Insert, {tag, branches});
    auto *dialog = FormRegistry::global().find<CreateNewRecord>("CreateNewRecord");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->heading()->text(), "Create New Branch");
    EXPECT_FALSE(dialog->nameBox()->isVisibleTo(dialog));
    dialog->branchBox()->setText("4");
    dialog->codeBox()->setText("Harbour");
    dialog->NewRecAccept_Click();
    EXPECT_EQ(scalar("SELECT Branchname || LastInvNo FROM [Company Setup] WHERE CompanyCode = '00' AND BranchCode = "
                     "'004'")
                      .toText(),
              "Harbour0");
    // The branch list is shown again with the new branch among its rows.
    SalesAgents *shown = listWindow(ListKind::SelectBranch);
    QStringList codes;
    for (int r = 0; r < shown->model()->rowCount(); ++r) codes << shown->model()->value(r, "BranchCode").toText();
    EXPECT_TRUE(codes.contains("004")) << codes.join(u',').toStdString();
    EXPECT_EQ(shown->tag(), "CompanySetup");
}

// "Stock Alternatives", offered on the stock items list only, shows the
// supplier equivalents list of every item; a second use reads the table again.
TEST_F(ContextMenuTest, StockAlternativesShowsTheSupplierEquivalents)
{
    sql("INSERT INTO StockEquivalents (StockCode, SupplierCode, SupplierStockCode) VALUES ('B1', 'S1', 'X-1'), "
        "('B2', 'S2', 'X-2')");
    RtClick *menu = RtClick::showFor("Stock Items", customers, QPoint());
    ASSERT_NE(menu, nullptr);
    QAction *alternatives = menu->action(MenuItem::Alternatives);
    EXPECT_EQ(alternatives->text(), "Stock Alternatives");
    ASSERT_TRUE(alternatives->isVisible() && alternatives->isEnabled());
    alternatives->trigger();
    CustPickList *equivalents = pickList(PickListKind::SupplierEquivalents);
    ASSERT_NE(equivalents, nullptr);
    EXPECT_TRUE(equivalents->isVisible());
    EXPECT_EQ(equivalents->caption(), "Supplier Equivalents");
    EXPECT_EQ(equivalents->model()->rowCount(), 2);
    sql("INSERT INTO StockEquivalents (StockCode, SupplierCode, SupplierStockCode) VALUES ('B3', 'S1', 'X-3')");
    menu = RtClick::showFor("Stock Items", customers, QPoint());
    ASSERT_NE(menu, nullptr);
    menu->action(MenuItem::Alternatives)->trigger();
    EXPECT_EQ(equivalents->model()->rowCount(), 3);
    // The customers list's menu has no such item.
    menu = RtClick::showFor("Customers", customers, QPoint());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->action(MenuItem::Alternatives)->isVisible());
}

TEST_F(ContextMenuTest, RunningTotalsShareOneWindowOnlyForTheCustomersCurrentYear)
{
    QWidget stats;
    const char *figures[] = {"100.00", "-20.00", "", "5.50"};
    for (int i = 0; i < 12; ++i) {
        auto *label = new QLabel(i < 4 ? QString::fromLatin1(figures[i]) : QStringLiteral("0.00"), &stats);
        label->setObjectName(QStringLiteral("SalesCurr_%1").arg(i));
        auto *budget = new QLineEdit(i == 0 ? QStringLiteral("-3.25") : QString(), &stats);
        budget->setObjectName(QStringLiteral("Budget_%1").arg(i));
    }
    auto cumulativeWindows = [] {
        int n = 0;
        for (QWidget *w : FormRegistry::global().loadedForms())
            if (qobject_cast<Cumulative *>(w)) ++n;
        return n;
    };
    runContextItem(MenuItem::MemoEdit, {"DrsSalesCurrent", &stats});
    runContextItem(MenuItem::MemoEdit, {"DrsSalesCurrent", &stats});
    EXPECT_EQ(cumulativeWindows(), 1);
    auto *shared = FormRegistry::global().find<Cumulative>("Cumulative");
    ASSERT_NE(shared, nullptr);
    QStringList shown;
    for (int i = 0; i < 5; ++i) shown << shared->Cum(i)->text();
    EXPECT_EQ(shown.join(','), "100.00,80.00,80.00,85.50,85.50");

    runContextItem(MenuItem::MemoEdit, {"GLBudget", &stats});
    runContextItem(MenuItem::MemoEdit, {"GLBudget", &stats});
    EXPECT_EQ(cumulativeWindows(), 3);
    EXPECT_EQ(periodFigures(&stats, PeriodFrame::CurrentYearBudget).first(), "-3.25");
}

} // namespace

namespace {
TEST_F(ContextMenuTest, ShiftF10InTheListOpensTheMenuAtTheWindow)
{
    customers->showFor("Invoice");
    keys_test::keyClick(customers->grid(), Qt::Key_F10, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    ASSERT_NE(RtClick::openMenu(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), RtClick::openMenu());
    EXPECT_EQ(RtClick::openMenu()->tag(), "Customers");
}
} // namespace
