// The stock master file: rights, finding, deleting, renaming, the options and
// the bound fields, and the statistics windows it opens.

#include "stock/stock_window_fixture.h"

#include "stock/forms/StkPurchStats.h"
#include "stock/forms/StkSalesStats.h"
#include "stock/forms/StockMarkUp.h"
#include "stock/forms/StockMasterFile.h"

#include "stock/forms/StockSteps.h"

#include "masters/forms/RtClick.h"
#include "picklists/core/PickSelection.h"
#include "picklists/keys.h"
#include "picklists/list_pick_test.h"
#include "picklists/forms/CreateNewRecord.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/SalesAgents.h"

#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "ui/RecordBinder.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

class StockMasterFileTest : public StockWindowTest {
protected:
    StockMasterFile *open()
    {
        ScriptedMsg msg(gtestMsgFailure());
        return StockMasterFile::open(db);
    }
    template <class W = QLineEdit> static W *child(QWidget *form, const char *name)
    {
        W *w = form->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static std::string text(QWidget *form, const char *name)
    {
        if (auto *e = form->findChild<QLineEdit *>(QString::fromLatin1(name))) return e->text().toStdString();
        if (auto *l = form->findChild<QLabel *>(QString::fromLatin1(name))) return l->text().toStdString();
        ADD_FAILURE() << "no control " << name;
        return {};
    }
    static void type(QLineEdit *box, const QString &t)
    {
        box->setText(t); // a change of a bound box, as typing makes it
    }
};

TEST_F(StockMasterFileTest, ShowsTheCompanysItemsInBranchAndCodeOrder)
{
    addItem("01", "000", "A0");
    addItem("00", "001", "A1", {{"SellPrice", 9.5}, {"Supplier", QString("S1")}});
    addItem("00", "000", "B2", {{"SellPrice", 2.25}, {"Summarise", true}, {"SerialNumber", true}});
    db->execute(
            "INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'S1', 'Supplies')");
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Stock Master File");
    EXPECT_EQ(text(f, "CodeSelect"), "B2");
    EXPECT_EQ(text(f, "NameSelect"), "Item B2");
    EXPECT_EQ(text(f, "BranchCode"), "000");
    EXPECT_EQ(text(f, "Branchname"), "Main Branch");
    EXPECT_EQ(text(f, "Text6"), "2.25");
    EXPECT_TRUE(child<QCheckBox>(f, "chkSummarise")->isChecked());
    EXPECT_FALSE(child(f, "SummaryOrder")->isHidden());
    EXPECT_FALSE(child<QPushButton>(f, "Btn_SerialNumbers")->isHidden());
    EXPECT_EQ(text(f, "SuppplierName"), "");

    child<QToolButton>(f, "Data1Next")->click();
    EXPECT_EQ(text(f, "CodeSelect"), "A1");
    EXPECT_EQ(text(f, "Branchname"), "North");
    EXPECT_TRUE(child(f, "SummaryOrder")->isHidden());
    EXPECT_TRUE(child<QPushButton>(f, "Btn_SerialNumbers")->isHidden());
    // The item's own supplier, looked up at the company's first branch.
    EXPECT_EQ(text(f, "SuppplierName"), "Supplies");
    child<QToolButton>(f, "Data1Next")->click(); // past the last: stays
    EXPECT_EQ(text(f, "CodeSelect"), "A1");
}

TEST_F(StockMasterFileTest, WithoutTheEditRightEverythingIsViewOnly)
{
    addItem("00", "000", "A1", {{"SellPrice", 1.0}});
    programState().UserRights = rightsStringWithout({27, 42});
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isEditable());
    EXPECT_TRUE(f->binder().isViewOnly());
    for (const char *box : {"Text6", "Text7", "SalesCode", "SupplierCode", "Text1", "txtBrand", "SummaryOrder",
                            "ProductGroup", "Text17", "LWD_2"})
        EXPECT_TRUE(child(f, box)->isReadOnly()) << box;
    EXPECT_FALSE(child<QComboBox>(f, "ExchangeCombo")->isEnabled());
    for (const char *box : {"chkMonthlyBilling", "chkSerialNumbers", "chkSummarise"})
        EXPECT_FALSE(child<QCheckBox>(f, box)->isEnabled()) << box;
    for (const char *button : {"btnNew", "btnDelete", "btnChangeName"})
        EXPECT_FALSE(child<QToolButton>(f, button)->isEnabled()) << button;
    // Write-backs of lists and drops change nothing.
    f->setSalesCode("4000");
    f->setSupplier("S1", "Supplies");
    EXPECT_EQ(text(f, "SalesCode"), "");
    EXPECT_FALSE(f->binder().isDirty());
    // The cost fields and their labels are hidden without right 42.
    for (const char *name : {"LatestProjected", "ForeignPrice", "AverageCost", "LastPaid"}) {
        EXPECT_TRUE(child(f, name)->isHidden()) << name;
        EXPECT_TRUE(child<QLabel>(f, (std::string(name) + "Label").c_str())->isHidden()) << name;
    }
}

TEST_F(StockMasterFileTest, CostFieldsShowWithTheCostRight)
{
    addItem("00", "000", "A1", {{"AvgCost", 4.5}});
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    for (const char *name : {"LatestProjected", "ForeignPrice", "AverageCost", "LastPaid"})
        EXPECT_FALSE(child(f, name)->isHidden()) << name;
    EXPECT_EQ(text(f, "AverageCost"), "4.5");
}

TEST_F(StockMasterFileTest, WithoutTheViewRightItDoesNotOpen)
{
    programState().UserRights = rightsStringWithout({26});
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Access Denied", vbOK);
    EXPECT_EQ(StockMasterFile::open(db), nullptr);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(StockMasterFile::openInstance(), nullptr);
}

TEST_F(StockMasterFileTest, LookUpByCodeInTheBranchShownFirstAndByName)
{
    addItem("00", "000", "A1");
    addItem("00", "000", "B1");
    addItem("00", "001", "C1");
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    auto *code = child(f, "CodeSelect");
    code->setText("b1");
    f->CodeSelect_LostFocus();
    EXPECT_EQ(text(f, "CodeSelect"), "B1");
    // C1 is only in another branch of the company: the exact code wins there.
    code->setText("C1");
    f->CodeSelect_LostFocus();
    EXPECT_EQ(f->currentKey()->code, "C1");
    EXPECT_EQ(text(f, "BranchCode"), "001");
    // No such code: the form stays, and its box shows the item shown again.
    code->setText("Z9");
    f->CodeSelect_LostFocus();
    EXPECT_EQ(text(f, "CodeSelect"), "C1");
    EXPECT_EQ(f->currentKey()->code, "C1");
    EXPECT_TRUE(f->findItem("0", "b1"));
    child(f, "NameSelect")->setText("Item A1");
    f->NameSelect_Click();
    EXPECT_EQ(f->currentKey()->code, "A1");
    EXPECT_TRUE(f->findItem("1", "c1"));
    EXPECT_EQ(text(f, "BranchCode"), "001");
}

// An item picked in the Stock Items list while the list shows every branch
// ("All"): the master file shows that item with its own branch, never "All".
TEST_F(StockMasterFileTest, AnItemPickedFromTheStockListShowsItsOwnBranch)
{
    installStockSteps();
    addItem("00", "000", "A1");
    addItem("00", "001", "C1");
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    PickSelection s;
    s.caption = keys::picklists::StockItemsCaption.toString();
    s.code = QStringLiteral("C1");
    s.name = QStringLiteral("Item C1");
    s.recordBranch = QStringLiteral("001");
    s.branchFilter = keys::picklists::AllEntry.toString();
    EXPECT_EQ(pickInMasterList(keys::stock::MasterFile.toString(), s).outcome, PickOutcome::Handled);
    EXPECT_EQ(f->currentKey()->code, "C1");
    EXPECT_EQ(text(f, "CodeSelect"), "C1");
    EXPECT_EQ(text(f, "BranchCode"), "001");
}

// A code typed key by key (Shift around each capital, as the keyboard sends
// it) gives that item, also one another clerk added after the form read its
// items; the name box takes no typing.
TEST_F(StockMasterFileTest, AWholeCodeTypedKeyByKeyFindsTheItemAlsoOneAddedMeanwhile)
{
    addItem("00", "000", "S001");
    addItem("00", "000", "S100");
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    auto other = Database::open(db->path());
    other->execute("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName) VALUES "
                   "('00', '000', 'S002', 'Added meanwhile')");
    QLineEdit *code = child(f, "CodeSelect");
    auto send = [code](QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString &t = {}) {
        QKeyEvent e(type, key, mods, t);
        QCoreApplication::sendEvent(code, &e);
    };
    code->selectAll();
    for (QChar c : QStringLiteral("S002")) {
        const bool shifted = c.isUpper();
        const Qt::KeyboardModifiers mods = shifted ? Qt::ShiftModifier : Qt::NoModifier;
        if (shifted) send(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        send(QEvent::KeyPress, c.unicode(), mods, QString(c));
        send(QEvent::KeyRelease, c.unicode(), mods, QString(c));
        if (shifted) send(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    }
    EXPECT_EQ(code->text(), "S002");
    f->CodeSelect_LostFocus();
    EXPECT_EQ(text(f, "NameSelect"), "Added meanwhile");
    EXPECT_EQ(f->currentKey()->code, "S002");
    EXPECT_TRUE(child(f, "NameSelect")->isReadOnly());
}

TEST_F(StockMasterFileTest, DeleteAsksFirstAndRefusesItemsWithMovements)
{
    addItem("00", "000", "A1");
    addItem("00", "000", "B1");
    db->execute("INSERT INTO Issues (CompanyCode, BranchCode, StockCode) VALUES ('00', '000', 'A1')");
    db->execute("INSERT INTO Receipts (CompanyCode, BranchCode, StockCode) VALUES ('01', '000', 'B1')");
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Confirm Deletion", vbNo, QString("Are you sure that you want to delete this item?"),
                    MsgIcon::Question, MsgButtons::YesNo});
        f->btnDelete_Click();
        msg.expect("Confirm Deletion", vbYes).expect("Transaction Records Exist", vbOK);
        f->btnDelete_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(one("SELECT count(*) FROM StockMast"), "2");
    ASSERT_TRUE(f->findItem("000", "B1"));
    {
        // Movements of company 01 do not block company 00's item.
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Confirm Deletion", vbYes);
        f->btnDelete_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(rows("SELECT Code FROM StockMast"), Rows({"A1"}));
    EXPECT_EQ(text(f, "CodeSelect"), "A1");
}

TEST_F(StockMasterFileTest, NewItemIsCreatedAndShownADuplicateIsRefused)
{
    addItem("00", "000", "A1");
    addItem("00", "001", "Z9");
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    f->btnNew_Click();
    auto *dialog = FormRegistry::global().find<CreateNewRecord>(QStringLiteral("CreateNewRecord"));
    ASSERT_NE(dialog, nullptr);
    auto *accept = child<QPushButton>(dialog, "NewRecAccept");
    EXPECT_EQ(dialog->branchBox()->text(), "000");
    dialog->codeBox()->setText("A1");
    dialog->nameBox()->setText("Duplicate");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Attempted Duplication Of Item", vbOK);
        accept->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_TRUE(dialog->isVisible());
    dialog->codeBox()->setText("B2");
    dialog->nameBox()->setText("Washer 8mm");
    {
        ScriptedMsg msg(gtestMsgFailure());
        accept->click();
    }
    EXPECT_EQ(rows("SELECT BranchCode || ':' || Code || ':' || StockName FROM StockMast ORDER BY ID"),
              Rows({"000:A1:Item A1", "001:Z9:Item Z9", "000:B2:Washer 8mm"}));
    EXPECT_EQ(text(f, "CodeSelect"), "B2");
    EXPECT_EQ(text(f, "NameSelect"), "Washer 8mm");
}

TEST_F(StockMasterFileTest, NewItemStoresTheEditsOfTheItemShownFirst)
{
    addItem("00", "000", "A1");
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    type(child(f, "Text6"), "12.50");
    type(child(f, "Text13"), "BOX");
    type(child(f, "Text17"), "15");
    f->btnNew_Click();
    auto *dialog = FormRegistry::global().find<CreateNewRecord>(QStringLiteral("CreateNewRecord"));
    ASSERT_NE(dialog, nullptr);
    dialog->codeBox()->setText("B2");
    dialog->nameBox()->setText("Washer");
    {
        ScriptedMsg msg(gtestMsgFailure());
        child<QPushButton>(dialog, "NewRecAccept")->click();
    }
    EXPECT_EQ(text(f, "CodeSelect"), "B2");
    EXPECT_EQ(rows("SELECT Code || ':' || IFNULL(SellPrice, '-') || ':' || IFNULL(UNIT, '-') || ':' || "
                   "IFNULL(VAT, '-') FROM StockMast ORDER BY ID"),
              Rows({"A1:12.5:BOX:15.0", "B2:0:-:0.0"}));
}

TEST_F(StockMasterFileTest, NewItemWithNoItemShownStartsInTheCodeBox)
{
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    f->btnNew_Click();
    auto *dialog = FormRegistry::global().find<CreateNewRecord>(QStringLiteral("CreateNewRecord"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->branchBox()->text(), "000");
    EXPECT_EQ(dialog->focusWidget(), dialog->codeBox());
}

TEST_F(StockMasterFileTest, DeleteWithNoItemSaysSo)
{
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("No Record To Delete!", vbOK);
    f->btnDelete_Click();
    EXPECT_TRUE(msg.done());
}

TEST_F(StockMasterFileTest, RenameStaysOnTheItem)
{
    addItem("00", "000", "A1");
    addItem("00", "000", "B1");
    addItem("01", "000", "B1");
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->findItem("000", "B1"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expectInput({"Change Name", std::nullopt, QString("New Name : ")});
        f->btnChangeName_Click();
        msg.expectInput("Change Name", QString("   "));
        f->btnChangeName_Click();
        msg.expectInput("Change Name", QString("Bolt 3/8\" \"Zinc\""));
        f->btnChangeName_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(text(f, "CodeSelect"), "B1");
    EXPECT_EQ(text(f, "NameSelect"), "Bolt 3/8\" \"Zinc\"");
    EXPECT_EQ(rows("SELECT CompanyCode || ':' || StockName FROM StockMast WHERE Code = 'B1' ORDER BY CompanyCode"),
              Rows({"00:Bolt 3/8\" \"Zinc\"", "01:Item B1"}));
}

TEST_F(StockMasterFileTest, ProductGroupComesFromTheGroupListByPickOrDrop)
{
    installStockSteps();
    db->execute("INSERT INTO ProductCategories ([Product Category]) VALUES ('PAINT'), ('TOOLS')");
    addItem("00", "000", "A1", {{"ProductType", QString("PAINT")}});
    addItem("00", "000", "A2");
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    QLineEdit *group = child(f, "ProductGroup");
    const QString listName = listKindInfo(ListKind::ProductGroups).instance.toString();
    auto drop = [f, group](const QString &key, const QString &code) {
        f->dropOn(group, PickDrag{key, code, QString(), QString()});
    };

    // The button opens the editable group list for the master file; a pick is
    // the item's group, saved with the row.
    child<QToolButton>(f, "btnProductGroup")->click();
    SalesAgents *list = FormRegistry::global().find<SalesAgents>(listName);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption(), "Product Groups");
    EXPECT_EQ(list->tag(), "StockMasterFile");
    EXPECT_EQ(list->model()->cellText(1, 0), "TOOLS");
    list->setCurrentBookmark(list->model()->bookmarkAt(1));
    list->DispatchListSelection();
    EXPECT_EQ(group->text(), "TOOLS");
    EXPECT_TRUE(list->isMinimised());
    child<QToolButton>(f, "Data1Next")->click();
    EXPECT_EQ(one("SELECT ProductType FROM StockMast WHERE Code = 'A1'"), "TOOLS");

    // A row of another list is refused; a group row is written and its list unloaded.
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({"Drag And Drop Incompatible", vbOK, QString("Only Stock product groups may be dropped onto this field")});
        drop("Suppliers", "S1");
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(group->text(), "");
    drop("Product Groups", "PAINT");
    EXPECT_EQ(group->text(), "PAINT");
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(FormRegistry::global().isOpen(listName));
    child<QToolButton>(f, "Data1Previous")->click();
    EXPECT_EQ(one("SELECT ProductType FROM StockMast WHERE Code = 'A2'"), "PAINT");
}

// The ledger and supplier boxes take a row only from the General Ledger or
// Suppliers pick list: a list whose caption merely begins the same way (the
// ledger take-on balances, a job card's supplier orders) is refused.
TEST_F(StockMasterFileTest, LedgerAndSupplierBoxesTakeRowsOnlyFromTheirOwnPickList)
{
    addItem("00", "000", "A1");
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    const struct {
        const char *box, *key, *refusal, *expected;
    } cases[] = {
            {"PurchaseCode", "General Ledger Take On Balances", "Only general ledger items may be dropped onto purchase code", ""},
            {"SupplierCode", "Suppliers Orders For Job Card", "Only Supplier items may be dropped onto this field!", ""},
            {"PurchaseCode", "General LedgerCode", nullptr, "5000"},
            {"SupplierCode", "SuppliersCode", nullptr, "5000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        QLineEdit *box = child(f, c.box);
        box->clear();
        ScriptedMsg msg(gtestMsgFailure());
        if (c.refusal) msg.expect({"Drag And Drop Incompatible", vbOK, QString::fromLatin1(c.refusal)});
        f->dropOn(box, PickDrag{QLatin1String(c.key), QStringLiteral("5000"), QStringLiteral("Name"), QString()});
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(box->text(), QLatin1String(c.expected));
    }
}

TEST_F(StockMasterFileTest, TheGroupListAsksItsRightAndAViewOnlyFormTakesNoGroup)
{
    installStockSteps();
    db->execute("INSERT INTO ProductCategories ([Product Category]) VALUES ('PAINT')");
    addItem("00", "000", "A1");
    const QString listName = listKindInfo(ListKind::ProductGroups).instance.toString();

    programState().UserRights = rightsStringWithout({33});
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("Access Denied", vbOK);
        child<QToolButton>(f, "btnProductGroup")->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_FALSE(FormRegistry::global().isOpen(listName));
    f->close();

    // Without right 27 the list opens but its pick writes nothing.
    programState().UserRights = rightsStringWithout({27});
    f = open();
    ASSERT_NE(f, nullptr);
    child<QToolButton>(f, "btnProductGroup")->click();
    SalesAgents *list = FormRegistry::global().find<SalesAgents>(listName);
    ASSERT_NE(list, nullptr);
    list->DispatchListSelection();
    EXPECT_EQ(child(f, "ProductGroup")->text(), "");
    EXPECT_FALSE(f->binder().isDirty());
}

TEST_F(StockMasterFileTest, TheBrandComesFromTheBrandListWhichIsThenUnloaded)
{
    installStockSteps();
    db->execute("INSERT INTO StockBrands (Brand) VALUES ('ACME'), ('ZENITH')");
    addItem("00", "000", "A1", {{"Brand", QString("ACME")}});
    addItem("00", "000", "A2");
    const QString listName = listKindInfo(ListKind::SelectBrand).instance.toString();
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);

    // The editable brand list for the master file; a pick is the item's
    // brand, saved with the row, and the list goes.
    child<QToolButton>(f, "btnBrand")->click();
    SalesAgents *list = FormRegistry::global().find<SalesAgents>(listName);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption(), "Select Brand");
    EXPECT_EQ(list->tag(), "StockMasterFile");
    EXPECT_TRUE(list->model()->allowsAdd() && list->model()->allowsChange() && list->model()->allowsDelete());
    ASSERT_EQ(list->model()->cellText(1, 0), "ZENITH");
    list->setCurrentBookmark(list->model()->bookmarkAt(1));
    list->DispatchListSelection();
    EXPECT_EQ(child(f, "txtBrand")->text(), "ZENITH");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormRegistry::global().isOpen(listName));
    child<QToolButton>(f, "Data1Next")->click();
    EXPECT_EQ(rows("SELECT Code || ':' || IFNULL(Brand, '') FROM StockMast ORDER BY Code"),
              (Rows{"A1:ZENITH", "A2:"}));
    f->close();

    // A view-only form takes no brand; the list still goes.
    programState().UserRights = rightsStringWithout({27});
    f = open();
    ASSERT_NE(f, nullptr);
    child<QToolButton>(f, "btnBrand")->click();
    list = FormRegistry::global().find<SalesAgents>(listName);
    ASSERT_NE(list, nullptr);
    list->DispatchListSelection();
    EXPECT_EQ(child(f, "txtBrand")->text(), "ZENITH");
    EXPECT_FALSE(f->binder().isDirty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormRegistry::global().isOpen(listName));
}

TEST_F(StockMasterFileTest, APickThatUnloadsItsListClosesTheListsWholeWindow)
{
    installStockSteps();
    db->execute("INSERT INTO StockBrands (Brand) VALUES ('ACME')");
    addItem("00", "000", "A1");
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    child<QToolButton>(f, "btnBrand")->click();
    SalesAgents *list =
            FormRegistry::global().find<SalesAgents>(listKindInfo(ListKind::SelectBrand).instance.toString());
    ASSERT_NE(list, nullptr);
    const QPointer<QMdiSubWindow> frame = formSubWindow(list);
    ASSERT_FALSE(frame.isNull());
    list->DispatchListSelection();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No empty frame is left where the list was.
    EXPECT_TRUE(frame.isNull() || !frame->isVisible());

    // With the master file still open, a brand list opened for another caller
    // (one whose window is closed, one with no row, none) goes as well after a
    // pick, its Tag cleared, and writes nothing into the master file.
    const QString brand = child(f, "txtBrand")->text();
    const bool edited = f->binder().isDirty();
    const QString listName = listKindInfo(ListKind::SelectBrand).instance.toString();
    for (const char *caller : {"JobCard", "Nobody", ""}) {
        SCOPED_TRACE(caller);
        SalesAgents *other = OpenStockBrandsList(QString::fromLatin1(caller));
        ASSERT_NE(other, nullptr);
        const QPointer<SalesAgents> held(other);
        other->DispatchListSelection();
        if (held) {
            EXPECT_EQ(held->tag(), "");
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(FormRegistry::global().isOpen(listName));
        EXPECT_EQ(child(f, "txtBrand")->text(), brand);
        EXPECT_EQ(f->binder().isDirty(), edited);
    }
    FormRegistry::global().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormRegistry::global().setMdiArea(nullptr);
}

// Exit of each stock window leaves no frame in the main window, and each frame
// it showed in had a close box.
TEST_F(StockMasterFileTest, ExitOfEveryStockWindowLeavesNoFrame)
{
    installStockSteps();
    addItem("00", "000", "A1");
    QMdiArea area;
    area.resize(1280, 900);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    const StockItemKey item = StockItemKey::of("00", "000", "A1");
    struct Case {
        const char *window;
        std::function<QWidget *()> open;
    };
    const Case cases[] = {
            {"stock master file", [&]() -> QWidget * { return open(); }},
            {"stock mark-up", [&]() -> QWidget * { return StockMarkUp::open(db); }},
            {"Sales and Budget Information", [&]() -> QWidget * { return StkSalesStats::showFor(db, item); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        QWidget *w = c.open();
        ASSERT_NE(w, nullptr);
        QMdiSubWindow *frame = formSubWindow(w);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->windowFlags() & Qt::WindowSystemMenuHint);
        EXPECT_TRUE(frame->windowFlags() & Qt::WindowCloseButtonHint);
        auto *exit = w->findChild<QPushButton *>(QStringLiteral("Exit"));
        if (!exit) exit = w->findChild<QPushButton *>(QStringLiteral("Exit"), Qt::FindChildrenRecursively);
        ASSERT_NE(exit, nullptr);
        exit->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
    FormRegistry::global().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormRegistry::global().setMdiArea(nullptr);
}

TEST_F(StockMasterFileTest, EquivalentsListTheShownItemsSupplierCodes)
{
    const QString listName = listKindInfo(ListKind::StockEquivalents).instance.toString();
    {
        // No item: nothing opens.
        StockMasterFile *f = open();
        ASSERT_NE(f, nullptr);
        child<QPushButton>(f, "StockEquivs")->click();
        EXPECT_FALSE(FormRegistry::global().isOpen(listName));
        f->close();
    }
    db->execute("INSERT INTO StockEquivalents (StockCode, SupplierCode, SupplierStockCode, SupplierName) VALUES "
                "('A2', 'S2', 'X-2', 'Second'), ('A2', 'S1', 'X-1', 'First'), ('A1', 'S1', 'Y-1', 'First')");
    addItem("00", "000", "A1");
    addItem("00", "000", "A2");
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    child<QToolButton>(f, "Data1Next")->click();
    child<QPushButton>(f, "StockEquivs")->click();
    SalesAgents *list = FormRegistry::global().find<SalesAgents>(listName);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption(), "Stock Equivalents");
    list->model()->ensureRows(10);
    ASSERT_EQ(list->model()->rowCount() - (list->model()->newRowLine() >= 0 ? 1 : 0), 2);
    EXPECT_EQ(list->model()->cellText(0, 0), "X-1");
    EXPECT_EQ(list->model()->cellText(1, 0), "X-2");
}

TEST_F(StockMasterFileTest, SerialNumbersListTheItemsUnitsAtItsBranch)
{
    addItem("00", "000", "A1");
    addItem("00", "001", "A1", {{"SerialNumber", true}});
    db->execute("INSERT INTO SerialNumbers (CompanyCode, BranchCode, StockCode, SerialNo, Date, "
                "WarrantyDurationMonths, InStock) VALUES "
                "('00', '001', 'A1', 'SN-2', '2025-03-01', 12, 1), ('00', '001', 'A1', 'SN-1', '2025-01-05', 6, 0), "
                "('00', '000', 'A1', 'SN-0', NULL, 0, 1), ('01', '001', 'A1', 'SN-9', NULL, 0, 1), "
                "('00', '001', 'A2', 'SN-8', NULL, 0, 1)");
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    auto *button = child<QPushButton>(f, "Btn_SerialNumbers");
    EXPECT_TRUE(button->isHidden());
    child<QToolButton>(f, "Data1Next")->click();
    EXPECT_FALSE(button->isHidden());
    button->click();

    SalesAgents *list = FormRegistry::global().find<SalesAgents>(
            listKindInfo(ListKind::SerialNumbersForStockItem).instance.toString());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption(), "Serial Numbers For Stock Item");
    EXPECT_EQ(list->tag(), "StockMasterFile");
    EXPECT_FALSE(list->model()->allowsAdd() || list->model()->allowsChange() || list->model()->allowsDelete());
    RecordsetModel *m = list->model();
    // The units of this company, branch and item, by serial number; the serial
    // number is the sixth column, then date, warranty and whether in stock.
    ASSERT_EQ(m->rowCount(), 2);
    QStringList shown;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->columns()[size_t(c)].visible) shown << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shown, (QStringList{"Serial #", "Date", "Months Warranty", "In Stock"}));
    EXPECT_EQ(m->cellText(0, 5), "SN-1");
    EXPECT_EQ(m->cellText(0, 7), "6");
    EXPECT_EQ(m->cellText(0, 8), "No");
    EXPECT_EQ(m->cellText(1, 5), "SN-2");
    EXPECT_EQ(m->cellText(1, 8), "Yes");
    // The warranty column shows its whole heading.
    EXPECT_EQ(headingWidthTwips(list->grid(), "Months Warranty", 1000), m->columns()[7].widthTwips);
    EXPECT_GT(m->columns()[7].widthTwips, 1000);
    // The Exit button is centred.
    QPushButton *exit = list->exitButton();
    EXPECT_LE(std::abs(exit->x() + exit->width() / 2 - list->width() / 2), 1);
}

TEST_F(StockMasterFileTest, ARightClickOnSerialNumbersAsksTheRegistersRight)
{
    addItem("00", "000", "A1", {{"SerialNumber", true}});
    programState().UserRights = rightsStringWithout({44});
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    auto *button = child<QPushButton>(f, "Btn_SerialNumbers");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Access Denied", vbOK);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(FormRegistry::global().isOpen(
            listKindInfo(ListKind::SerialNumbersForStockItem).instance.toString()));
}

TEST_F(StockMasterFileTest, AnOptionWritesItsColumnAtOnce)
{
    addItem("00", "000", "A1", {{"SellPrice", 1.0}});
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    auto *summarise = child<QCheckBox>(f, "chkSummarise");
    summarise->click();
    EXPECT_EQ(one("SELECT Summarise, MonthlyContract, SerialNumber FROM StockMast"), "1|0|0");
    // The Summary Order box follows when the item is shown again.
    EXPECT_TRUE(child(f, "SummaryOrder")->isHidden());
    f->binder().refresh();
    EXPECT_FALSE(child(f, "SummaryOrder")->isHidden());
    child<QCheckBox>(f, "chkSerialNumbers")->click();
    summarise->click();
    EXPECT_EQ(one("SELECT Summarise, MonthlyContract, SerialNumber FROM StockMast"), "0|0|1");
}

TEST_F(StockMasterFileTest, ASaveWritesOnlyWhatTheClerkTyped)
{
    addItem("00", "000", "A1", {{"SellPrice", 1.0}, {"QtyInStock", 5.0}, {"AvgCost", 2.0}});
    addItem("00", "000", "A2");
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    type(child(f, "Text6"), "7.5");
    // Another clerk posts a receipt meanwhile.
    auto other = Database::open(path);
    other->execute("UPDATE StockMast SET QtyInStock = 15, AvgCost = 3.25 WHERE Code = 'A1'");
    other->close();
    child<QToolButton>(f, "Data1Next")->click();
    EXPECT_EQ(one("SELECT SellPrice, QtyInStock, AvgCost FROM StockMast WHERE Code = 'A1'"), "7.5|15.0|3.25");
}

TEST_F(StockMasterFileTest, StatisticsWindowsFillAndFollowTheItem)
{
    addItem("00", "000", "A1",
            {{"Sales3", 7.0}, {"SaleBud1", 12.5}, {"Year1Sales3", 4.0}, {"Purch2", 3.0}, {"PurchBud2", 1.25}});
    addItem("00", "000", "B1", {{"Sales3", 2.5}, {"SaleBud1", 6.0}, {"Purch2", 8.0}});
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    f->SalesAndBudget_Click();
    f->PurchaseAndBudget_Click();
    auto *sales = FormRegistry::global().find<StkSalesStats>("StkSalesStats");
    auto *purch = FormRegistry::global().find<StkPurchStats>("StkPurchStats");
    ASSERT_NE(sales, nullptr);
    ASSERT_NE(purch, nullptr);
    EXPECT_EQ(sales->windowTitle(), "Stock - Sales and Budget Information");
    EXPECT_EQ(purch->windowTitle(), "Stock - Purchase and Budget Information");
    EXPECT_EQ(text(sales, "Period_0"), "March");
    EXPECT_EQ(text(sales, "Period_11"), "February");
    EXPECT_EQ(text(sales, "Label4"), "A1");
    EXPECT_EQ(text(sales, "SalesCurr_2"), "7");
    EXPECT_EQ(text(sales, "Budget_0"), "13");
    EXPECT_EQ(text(sales, "SalesHist1_2"), "4.00");
    EXPECT_EQ(text(sales, "SalesHist2_2"), "0.00");
    EXPECT_EQ(text(purch, "SalesCurr_1"), "3");
    EXPECT_EQ(text(purch, "Budget_1"), "1");

    // A typed budget is kept; the untouched 12.5 is not rewritten as 13.
    type(child(sales, "Budget_5"), "8");
    child<QToolButton>(f, "Data1Next")->click();
    EXPECT_EQ(one("SELECT SaleBud1, SaleBud6, PurchBud2 FROM StockMast WHERE Code = 'A1'"), "12.5|8.0|1.25");
    // Both windows followed, with two decimals.
    EXPECT_EQ(text(sales, "Label4"), "B1");
    EXPECT_EQ(text(sales, "SalesCurr_2"), "2.50");
    EXPECT_EQ(text(sales, "Budget_0"), "6.00");
    EXPECT_EQ(text(purch, "Label4"), "B1");
    EXPECT_EQ(text(purch, "SalesCurr_1"), "8.00");

    // Closed untouched: nothing written.
    sales->close();
    purch->close();
    EXPECT_EQ(one("SELECT SaleBud1 FROM StockMast WHERE Code = 'B1'"), "6.0");
}

TEST_F(StockMasterFileTest, RunningTotalOfAColumnOpensACumulativeWindow)
{
    addItem("00", "000", "A1", {{"Sales1", 100.0}, {"Sales2", -20.0}, {"Sales4", 5.5}});
    StockMasterFile *f = open();
    ASSERT_NE(f, nullptr);
    f->SalesAndBudget_Click();
    auto *sales = FormRegistry::global().find<StkSalesStats>("StkSalesStats");
    ASSERT_NE(sales, nullptr);
    child(sales, "Budget_0")->setText("100");
    child(sales, "Budget_1")->setText("-20");
    child(sales, "Budget_2")->setText("");
    child(sales, "Budget_3")->setText("5.5");
    // The frame's context menu (the shared right-click menu) offers the running total.
    const auto cumulativeOf = [&](const char *frameName, const char *context) -> QWidget * {
        auto *frame = sales->findChild<QGroupBox *>(QString::fromLatin1(frameName));
        if (!frame) return nullptr;
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), frame->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(frame, &request);
        RtClick *menu = RtClick::openMenu();
        if (!menu) return nullptr;
        EXPECT_EQ(menu->tag(), context);
        EXPECT_EQ(menu->action(MenuItem::MemoEdit)->text(), "Cumulative");
        const QList<QWidget *> before = FormRegistry::global().loadedForms();
        menu->action(MenuItem::MemoEdit)->trigger();
        for (QWidget *w : FormRegistry::global().loadedForms())
            if (w->objectName() == "Cumulative" && !before.contains(w)) return w;
        return nullptr;
    };
    QWidget *cumulative = cumulativeOf("Frame3D2", "StkSalesBudget");
    ASSERT_NE(cumulative, nullptr);
    EXPECT_EQ(text(cumulative, "Cum_0"), "100.00");
    EXPECT_EQ(text(cumulative, "Cum_1"), "80.00");
    EXPECT_EQ(text(cumulative, "Cum_2"), "80.00");
    EXPECT_EQ(text(cumulative, "Cum_3"), "85.50");
    EXPECT_EQ(text(cumulative, "Cum_11"), "85.50");
    // The current-year column as shown (5.5 shows as "6"), in a window of its own.
    QWidget *actual = cumulativeOf("Frame3D1", "StkSalesActual");
    ASSERT_NE(actual, nullptr);
    EXPECT_EQ(text(actual, "Cum_3"), "86.00");
}

} // namespace
