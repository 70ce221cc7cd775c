#include "picklists/picklists_fixture.h"

#include "picklists/forms/Branches.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "shell/forms/MainMenuCommands.h"

#include "db/recordset.h"
#include "ui/DragRun.h"
#include "ui/RecordBinder.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QToolButton>

namespace {

class CustPickListTest : public PickListsFixture {
protected:
    void SetUp() override
    {
        PickListsFixture::SetUp();
        addDebtor("01", "000", "AA1", "First of 01");
        addDebtor("00", "001", "N1", "November");
        addDebtor("00", "000", "Z1", "Able");
        addDebtor("00", "000", "A1", "Zebra");
    }
    void TearDown() override
    {
        for (const QString &k : pickRowKeys(keys::picklists::CustomersCaption))
            removePickRow(keys::picklists::CustomersCaption, k);
        PickListsFixture::TearDown();
    }
    static QStringList rows(CustPickList *list)
    {
        QStringList out;
        RecordsetModel *m = list->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->value(r, "CompanyCode").toText() + u'/' + m->value(r, "BranchCode").toText() + u'/' +
                            m->cellText(r, 0);
        return out;
    }
    static QString current(CustPickList *list) { return list->recordset()->value("Code").toText(); }
    static QString highlighted(CustPickList *list)
    {
        const QModelIndexList sel = list->grid()->selectionModel()->selectedRows();
        return sel.size() == 1 ? list->model()->cellText(sel[0].row(), 0) : QStringLiteral("<%1>").arg(sel.size());
    }
};

TEST_F(CustPickListTest, BuildersLayOutTheListsOverEveryCompanyInCodeOrder)
{
    ASSERT_TRUE(BuildCustomerPickGrid());
    ASSERT_TRUE(BuildSupplierPickGrid());
    ASSERT_TRUE(BuildLedgerPickGrid());
    EXPECT_TRUE(programState().SupplierPickListReady);

    CustPickList *customers = pickList(PickListKind::Customers);
    ASSERT_NE(customers, nullptr);
    EXPECT_EQ(customers->caption(), "Customers");
    EXPECT_TRUE(customers->isMinimised());
    EXPECT_EQ(customers->tag(), "");
    EXPECT_EQ(rows(customers), QStringList({"00/000/A1", "00/000/Z1", "00/001/N1", "01/000/AA1"}));
    RecordsetModel *m = customers->model();
    ASSERT_EQ(m->columnCount(), 4);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Code");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Name");
    EXPECT_TRUE(customers->grid()->isColumnHidden(2));
    EXPECT_TRUE(customers->grid()->isColumnHidden(3));
    EXPECT_EQ(customers->property("HelpContextID").toInt(), 475);

    CustPickList *ledger = pickList(PickListKind::GeneralLedger);
    EXPECT_EQ(ledger->caption(), "General Ledger");
    EXPECT_EQ(ledger->model()->headerData(1, Qt::Horizontal).toString(), "LedgName");
    EXPECT_TRUE(ledger->isEmptyList()); // an empty table: an empty list, built all the same
    EXPECT_EQ(pickList(PickListKind::Suppliers)->caption(), "Suppliers");
}

TEST_F(CustPickListTest, CodeSearchReordersByCodeAndHighlights)
{
    BuildCustomerPickGrid();
    CustPickList *list = pickList(PickListKind::Customers);
    list->showFor("Invoice");
    keys_test::keyClicks(list->nameSearchBox(), "ab");
    EXPECT_FALSE(isCodeOrder(list->recordset()->name()));
    EXPECT_EQ(current(list), "Z1"); // "Able" in name order
    EXPECT_EQ(list->codeSearchBox()->text(), "");

    keys_test::keyClicks(list->codeSearchBox(), "A");
    EXPECT_TRUE(isCodeOrder(list->recordset()->name()));
    EXPECT_EQ(list->nameSearchBox()->text(), "");
    EXPECT_EQ(current(list), "A1");
    EXPECT_EQ(highlighted(list), "A1");

    list->codeSearchBox()->setText("N");
    list->CodeSearch_KeyUp();
    EXPECT_EQ(current(list), "Z1"); // the first in list order at or after N: branch 000 before 001
    list->codeSearchBox()->setText("ZZZ");
    list->CodeSearch_KeyUp();
    EXPECT_EQ(current(list), "A1"); // nothing matched: the first record
    EXPECT_EQ(highlighted(list), "A1");
    EXPECT_EQ(list->tag(), "Invoice");
}

TEST_F(CustPickListTest, SearchSeesRowsOtherClerksAddedAndDeleted)
{
    BuildCustomerPickGrid();
    CustPickList *list = pickList(PickListKind::Customers);
    auto other = Database::open(dbPath);
    other->execute("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'B''7', 'x')");
    other->execute("DELETE FROM Debtors WHERE Code = 'Z1'");
    list->codeSearchBox()->setText("B'");
    list->CodeSearch_KeyUp();
    EXPECT_EQ(current(list), "B'7");
    EXPECT_EQ(rows(list), QStringList({"00/000/A1", "00/000/B'7", "00/001/N1", "01/000/AA1"}));
}

TEST_F(CustPickListTest, AListShownAgainShowsRowsOtherClerksAdded)
{
    BuildCustomerPickGrid();
    CustPickList *list = pickList(PickListKind::Customers);
    list->showFor(QStringLiteral("Master File"));
    list->minimise();
    auto other = Database::open(dbPath);
    other->execute("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'B7', 'x')");
    list->showFor(QStringLiteral("Master File"));
    EXPECT_TRUE(rows(list).contains("00/000/B7"));
}

TEST_F(CustPickListTest, EscapeAndCloseHideTheListWithAnEmptyTag)
{
    BuildCustomerPickGrid();
    CustPickList *list = pickList(PickListKind::Customers);
    list->showFor("Invoice");
    EXPECT_FALSE(list->isMinimised());
    keys_test::keyClick(list->grid(), Qt::Key_Escape);
    EXPECT_TRUE(list->isMinimised());
    EXPECT_EQ(list->tag(), "");

    list->showFor("Master File");
    list->close();
    EXPECT_TRUE(list->isMinimised());
    EXPECT_EQ(list->tag(), "");
    EXPECT_EQ(pickList(PickListKind::Customers), list); // still loaded
    EXPECT_EQ(rows(list).size(), 4);
}

// A stand-in for a target form: code and name boxes and a data control over Debtors.
class StandIn : public QWidget {
public:
    explicit StandIn(Database &db)
    {
        code = new QLineEdit(this);
        code->setObjectName("CodeSelect");
        name = new QLineEdit(this);
        name->setObjectName("NameSelect");
        rs = std::make_unique<Recordset>(db, "SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, Code");
        binder = new RecordBinder(rs.get(), this);
        binder->setObjectName("Data1");
        binder->moveFirst();
        connect(code, &QLineEdit::textChanged, this, [this] { changes << code->text(); });
    }
    ~StandIn() override { binder->setRecordset(nullptr); }
    QLineEdit *code;
    QLineEdit *name;
    std::unique_ptr<Recordset> rs;
    RecordBinder *binder;
    QStringList changes;
};

TEST_F(CustPickListTest, SelectionWritesTheRegisteredTargetAndPutsTheListAway)
{
    BuildCustomerPickGrid();
    auto *target = new StandIn(*db);
    FormRegistry::global().adopt("StandIn", target);
    QString tagDuringWrite = "-";
    addPickRow(keys::picklists::CustomersCaption, {keys::customers::MasterFile.toString(),
                                                   "StandIn",
                                                   TagClear::First,
                                                   [&](QWidget *t, const PickSelection &s) {
                                                       tagDuringWrite = pickList(PickListKind::Customers)->tag();
                                                       pickrow::write(t, u"CodeSelect", s.code);
                                                       pickrow::write(t, u"NameSelect", s.name);
                                                       pickrow::position(t, u"Data1", u"CodeSelect", s);
                                                   },
                                                   {},
                                                   "CodeSelect"});
    CustPickList *list = pickList(PickListKind::Customers);
    list->showFor("Master File");
    list->setCurrentBookmark(list->model()->bookmarkAt(2)); // N1 of branch 001
    keys_test::keyClick(list->grid(), Qt::Key_Return);

    EXPECT_EQ(target->code->text(), "N1");
    EXPECT_EQ(target->name->text(), "November");
    EXPECT_EQ(target->changes, QStringList({"N1"}));            // the change handling ran on the write
    EXPECT_EQ(target->rs->value("BranchCode").toText(), "001"); // positioned on the record's branch
    EXPECT_EQ(tagDuringWrite, "");                              // cleared first
    EXPECT_TRUE(list->isMinimised());
    EXPECT_EQ(list->tag(), "");

    // A second choice with the Tag now empty does nothing.
    target->code->clear();
    list->showFor("");
    list->SelectionMade();
    EXPECT_EQ(target->code->text(), "");
    EXPECT_FALSE(list->isMinimised());
}

TEST_F(CustPickListTest, UnknownOrClosedTargetsChangeNothing)
{
    BuildCustomerPickGrid();
    addPickRow(keys::picklists::CustomersCaption,
               {keys::customers::Invoice.toString(),
                "Invoice",
                TagClear::First,
                [](QWidget *, const PickSelection &) { ADD_FAILURE() << "the closed target was written"; },
                {},
                QString()});
    CustPickList *list = pickList(PickListKind::Customers);
    // Keys are exact: another case, another list's key, a key without a row.
    for (const char *key : {"invoice", "SuppInvoice", "CustomerOrder", "Invoice "}) {
        list->showFor(QString::fromLatin1(key));
        list->SelectionMade();
        EXPECT_FALSE(list->isMinimised()) << key;
        EXPECT_EQ(list->tag(), QString::fromLatin1(key));
    }
    // The row's target is not open: the choice is ignored and the Tag cleared.
    list->showFor("Invoice");
    list->SelectionMade();
    EXPECT_EQ(list->tag(), "");
}

// Enter, a double click (anywhere on the grid: an empty grid has no cell to
// signal it on) and Select put an empty list away.
TEST_F(CustPickListTest, AnEmptyListIsPutAway)
{
    BuildLedgerPickGrid();
    CustPickList *list = pickList(PickListKind::GeneralLedger);
    const std::pair<const char *, std::function<void()>> gestures[] = {
            {"Enter", [&] { keys_test::keyClick(list->grid(), Qt::Key_Return); }},
            {"double click",
             [&] {
                 QWidget *cells = list->grid()->viewport();
                 const QPoint at(cells->width() / 2, cells->height() / 2);
                 QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), QPointF(cells->mapToGlobal(at)),
                                 Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                 QCoreApplication::sendEvent(cells, &dbl);
             }},
            {"Select", [&] { list->findChild<QToolButton *>(QStringLiteral("btnSelect"))->click(); }},
    };
    for (const auto &[name, gesture] : gestures) {
        SCOPED_TRACE(name);
        list->showFor("Master File");
        ASSERT_FALSE(list->isMinimised());
        gesture();
        EXPECT_TRUE(list->isMinimised());
        EXPECT_EQ(list->tag(), "");
    }
}

TEST_F(CustPickListTest, SupplierEquivalentHandsItsStockCodeToTheStockList)
{
    addUserBranch("00", "000");
    sql("INSERT INTO StockEquivalents (StockCode, SupplierCode, SupplierStockCode, SupplierName) VALUES "
        "('STK9', 'SUP1', 'X-100', 'O''Brien'), ('STK1', 'SUP2', 'A-1', 'Acme')");
    BuildStockPickGrid();
    CustPickList *stock = pickList(PickListKind::StockItems);
    stock->showFor("Invoice");
    BuildSupplierEquivalentsGrid();
    CustPickList *eq = pickList(PickListKind::SupplierEquivalents);
    EXPECT_FALSE(eq->isMinimised());
    EXPECT_FALSE(eq->branchCodeBox()->isVisibleTo(eq));
    EXPECT_EQ(eq->model()->cellText(0, 0), "STK1"); // supplier stock code order: A-1 first
    eq->nameSearchBox()->setText("O'B");
    eq->NameSearch_KeyUp();
    EXPECT_EQ(eq->recordset()->value("SupplierStockCode").toText(), "X-100");
    eq->codeSearchBox()->setText("STK9");
    eq->CodeSearch_KeyUp();
    eq->SelectionMade();
    EXPECT_EQ(stock->codeSearchBox()->text(), "STK9");
    EXPECT_EQ(stock->tag(), "Invoice"); // the stock list itself is not touched
    EXPECT_TRUE(eq->isMinimised());

    // A later call reads the table again.
    sql("INSERT INTO StockEquivalents (StockCode, SupplierStockCode) VALUES ('STK5', 'B-5')");
    BuildSupplierEquivalentsGrid();
    EXPECT_EQ(eq->model()->rowCount(), 3);
    EXPECT_EQ(eq->model()->columnCount(), 3);
}

TEST_F(CustPickListTest, StockListFiltersByTheUsersBranchesAndTheProductType)
{
    addUserBranch("00", "001");
    addUserBranch("00", "002");
    sql("INSERT INTO ProductCategories ([Product Category]) VALUES ('Tools'), ('Paint')");
    addStock("00", "000", "S0", "Zero", "Tools");
    addStock("00", "001", "S1", "One", "Tools");
    addStock("00", "002", "S2", "Two", "Paint");
    addStock("01", "001", "S3", "Other company", "Tools");
    ASSERT_TRUE(BuildStockPickGrid());
    CustPickList *stock = pickList(PickListKind::StockItems);
    EXPECT_TRUE(programState().StockPickListReady);
    // No branch 000 for this user: all of the user's branches of this company.
    EXPECT_EQ(rows(stock), QStringList({"00/001/S1", "00/002/S2"}));
    QComboBox *branches = stock->branchCombo();
    QStringList entries;
    for (int i = 0; i < branches->count(); ++i) entries << branches->itemText(i);
    EXPECT_EQ(entries, QStringList({"All", "001", "002"}));
    EXPECT_EQ(stock->model()->headerData(1, Qt::Horizontal).toString(), "Description");
    EXPECT_EQ(stock->model()->headerData(2, Qt::Horizontal).toString(), "Branch");

    // A typed character chooses no product type and reloads nothing.
    keys_test::keyClicks(stock->filterCombo(), "P");
    EXPECT_EQ(stock->filterCombo()->currentText(), "All");
    EXPECT_EQ(rows(stock), QStringList({"00/001/S1", "00/002/S2"}));

    branches->setEditText("002");
    stock->filterCombo()->setCurrentText("Paint");
    stock->cmbFilter_Click();
    EXPECT_EQ(rows(stock), QStringList({"00/002/S2"}));
    // Code search keeps the filter (the list is in code order) ...
    stock->codeSearchBox()->setText("S");
    stock->CodeSearch_KeyUp();
    EXPECT_EQ(rows(stock).size(), 1);
    // ... a name search reads the whole table in name order.
    stock->nameSearchBox()->setText("T");
    stock->NameSearch_KeyUp();
    EXPECT_EQ(rows(stock).size(), 4);
    EXPECT_EQ(stock->recordset()->value("Code").toText(), "S0"); // "Zero" of 00/000 is the first at or after T
}

// A row dragged from the Stock Items list hands over its code under the key
// "Stock ItemsCode"; a summary item (Summarise set) is never dragged.
TEST_F(CustPickListTest, AStockRowIsDraggedByPressAndMoveButASummaryItemIsNot)
{
    addUserBranch("00", "000");
    addStock("00", "000", "S1", "Single");
    addStock("00", "000", "S2", "Summary");
    sql("UPDATE StockMast SET Summarise = 1 WHERE Code = 'S2'");
    ASSERT_TRUE(BuildStockPickGrid());
    CustPickList *stock = pickList(PickListKind::StockItems);
    stock->showFor(QStringLiteral("Invoice"));
    QStringList dragged;
    dragDriver() = [&](QDrag *drag, Qt::DropActions) {
        const PickDrag d = readPickDrag(drag->mimeData());
        dragged << d.key + u' ' + d.code;
        return Qt::CopyAction;
    };
    QWidget *viewport = stock->grid()->viewport();
    const auto pressAndMove = [&](int row) {
        const QPoint at = stock->grid()->visualRect(stock->model()->index(row, 0)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
        const QPoint to = at + QPoint(QApplication::startDragDistance() + 5, 0);
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, viewport->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &release);
    };
    DragSourceKey().clear();
    pressAndMove(1); // S2, the summary item
    EXPECT_EQ(dragged, QStringList());
    EXPECT_EQ(DragSourceKey(), QString());
    pressAndMove(0);
    EXPECT_EQ(dragged, QStringList({"Stock ItemsCode S1"}));
    EXPECT_EQ(DragSourceKey(), "Stock ItemsCode");
    dragDriver() = {};
}

TEST_F(CustPickListTest, SetPickListOrderReordersOnlyWhenNeeded)
{
    BuildCustomerPickGrid();
    CustPickList *list = pickList(PickListKind::Customers);
    list->recordset()->setAbsolutePosition(2);
    SetPickListOrder("Customers By Code");
    EXPECT_EQ(current(list), "N1"); // already in code order: untouched, current record kept
    SetPickListOrder("customers by name");
    EXPECT_FALSE(isCodeOrder(list->recordset()->name()));
    EXPECT_EQ(rows(list).first(), "00/000/Z1");
    SetPickListOrder("Customers By Code Customers By Name");
    EXPECT_FALSE(isCodeOrder(list->recordset()->name()));
    EXPECT_THROW(SetPickListOrder("Suppliers By Code"), TavError); // a list not built
}

TEST_F(CustPickListTest, TypeAheadFillsTheBoxAndSelectsTheAddedCharacters)
{
    addDebtor("00", "000", "ABC1", "x");
    QLineEdit box;
    box.setText("AB");
    AutoCompleteMasterCode("Debtors", &box, "000");
    EXPECT_EQ(box.text(), "ABC1");
    EXPECT_EQ(box.selectedText(), "C1");
    box.setText("ABX");
    AutoCompleteMasterCode("Debtors", &box, "000");
    EXPECT_EQ(box.text(), "ABX");
    programState().ClothingMode = true;
    addStock("00", "000", "ST1", "x");
    box.setText("S");
    AutoCompleteMasterCode("Stock", &box, "000");
    EXPECT_EQ(box.text(), "S");
}

TEST_F(CustPickListTest, GetBranchNameWarnsForAMissingBranch)
{
    ScriptedMsg msg(gtestMsgFailure());
    QString one = "1";
    EXPECT_EQ(GetBranchName(one), "North");
    EXPECT_EQ(one, "001");
    msg.expect({"Invalid Branch Code", vbOK, "Branch - 009 - not found!", MsgIcon::Exclamation, MsgButtons::OK});
    QString nine = "9";
    EXPECT_EQ(GetBranchName(nine), "");
    EXPECT_EQ(nine, "009");
}

TEST_F(CustPickListTest, LoginStepsAreInstalled)
{
    installPickListSteps();
    ProgramSteps &steps = programSteps();
    ASSERT_TRUE(bool(steps.BuildCustomerPickGrid));
    EXPECT_TRUE(steps.BuildCustomerPickGrid());
    EXPECT_TRUE(steps.BuildStockPickGrid());
    steps = ProgramSteps{};
}

TEST(PickDrag, PayloadCarriesKeyCodeAndName)
{
    PickSelection s;
    s.caption = "General Ledger";
    EXPECT_EQ(s.dragKey(), "General LedgerCode");
    EXPECT_EQ(dragKeyPrefix(s.dragKey()), "General L");
    std::unique_ptr<QMimeData> mime(pickDragMimeData({s.dragKey(), "1000'", "Bank \"A\"", "000"}));
    const PickDrag back = readPickDrag(mime.get());
    EXPECT_EQ(back.key, "General LedgerCode");
    EXPECT_EQ(back.code, "1000'");
    EXPECT_EQ(back.name, "Bank \"A\"");
    // No plain text: a text box the row is let go over has nothing to type in.
    EXPECT_FALSE(mime->hasText());
    QMimeData other;
    other.setText("x");
    EXPECT_EQ(readPickDrag(&other).key, "");
}

} // namespace
