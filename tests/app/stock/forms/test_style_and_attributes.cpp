// The style master file and the attribute picker windows.

#include "stock/stock_window_fixture.h"

#include "stock/core/AttributeChain.h"
#include "stock/forms/ClothStockMasterFile.h"
#include "stock/forms/AttributeSteps.h"
#include "stock/forms/StockMasterFile.h"

#include "picklists/core/AttributePicking.h"
#include "picklists/forms/ColorPickList.h"
#include "picklists/forms/CreateNewRecord.h"
#include "picklists/forms/MasterLookups.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickLists.h"
#include "masters/forms/RtClick.h"

#include "db/recordset.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "ui/FormRegistry.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardItemModel>
#include <QTableView>

namespace {

class StyleAndAttributesTest : public StockWindowTest {
protected:
    void TearDown() override
    {
        FormRegistry::global().beginQuit();
        FormRegistry::global().closeAll();
        FormRegistry::global().endQuit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        attributePicking().reset();
        StockWindowTest::TearDown();
    }
    // The style's matrix: one colour (RE) in the sizes 10 and 12.
    static void showRedIn10And12(ClothStockMasterFile *f, QStandardItemModel &matrix)
    {
        matrix.setColumnCount(4);
        matrix.setHorizontalHeaderLabels({"Style", "Row Summary", "10", "12"});
        matrix.appendRow(new QStandardItem("RE"));
        f->setMatrix(&matrix);
    }
    static std::string text(QWidget *form, const char *name)
    {
        auto *e = form->findChild<QLineEdit *>(QString::fromLatin1(name));
        return e ? e->text().toStdString() : std::string("<no control>");
    }
};

// A document line as the chain sees it.
class FakeLine : public AttributeChainTarget {
public:
    QString code, description, marker;
    QString chainDescription() const override { return description; }
    void setChainStockCode(const QString &c) override { code = c; }
    void setChainDescription(const QString &d) override { description = d; }
    void setChainSummariseMarker() override { marker = "Summarise"; }
};

TEST_F(StyleAndAttributesTest, StylesAreFoundInTheStylesBranch)
{
    programState().ClothingMode = true;
    addItem("00", "000", "ABC123RE12");
    addItem("00", "000", "ABC123BL10");
    addItem("00", "001", "XYZ999RE12");
    addItem("01", "000", "ZZZ000RE12");
    auto *f = ClothStockMasterFile::open(db);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Style Master File");
    EXPECT_EQ(text(f, "CodeSelect"), "ABC123");
    EXPECT_EQ(text(f, "NameSelect"), "Item ABC123BL10"); // the item with the lowest code names the style
    EXPECT_EQ(text(f, "BranchCode"), "000");
    EXPECT_FALSE(f->findStyle("XYZ999")); // another branch
    EXPECT_TRUE(f->findStyle("abc123"));
}

TEST_F(StyleAndAttributesTest, ASizeCellOpensTheStockMasterFileOnTheItem)
{
    programState().ClothingMode = true;
    addItem("00", "000", "ABC123RE12");
    addItem("00", "000", "ABC123RE10");
    auto *f = ClothStockMasterFile::open(db);
    ASSERT_NE(f, nullptr);
    QStandardItemModel matrix;
    showRedIn10And12(f, matrix);
    EXPECT_EQ(f->cellItemCode(matrix.index(0, 0)), std::nullopt);
    EXPECT_EQ(f->cellItemCode(matrix.index(0, 1)), std::nullopt);
    EXPECT_EQ(f->cellItemCode(matrix.index(0, 3)), std::optional<QString>("ABC123RE12"));
    // Statistics need an item in the stock master file: nothing happens yet.
    f->SalesAndBudget_Click();
    EXPECT_FALSE(FormRegistry::global().isOpen("StkSalesStats"));
    f->ColSiz_DblClick(matrix.index(0, 3));
    StockMasterFile *master = StockMasterFile::openInstance();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->currentKey()->code, "ABC123RE12");
    f->SalesAndBudget_Click();
    EXPECT_TRUE(FormRegistry::global().isOpen("StkSalesStats"));
    f->setMatrix(nullptr);
}

// A size cell whose stock item is missing offers the new-record dialog with the
// item's whole code (style, colour and size) in the style's branch; Accept
// creates the item there, or says why not.
TEST_F(StyleAndAttributesTest, AMissingSizeCellsItemIsCreatedFromTheOfferedDialog)
{
    programState().ClothingMode = true;
    newRecordOfferHook() = [](const NewRecordOffer &offer) { showCreateNewRecord(offer); };
    addItem("00", "000", "ABC123RE12");
    auto *f = ClothStockMasterFile::open(db);
    ASSERT_NE(f, nullptr);
    QStandardItemModel matrix;
    showRedIn10And12(f, matrix);
    f->ColSiz_DblClick(matrix.index(0, 2));
    auto *dialog = FormRegistry::global().find<CreateNewRecord>(QStringLiteral("CreateNewRecord"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->codeBox()->text(), "ABC123RE10");
    EXPECT_EQ(dialog->branchBox()->text(), "000");
    auto *accept = dialog->findChild<QPushButton *>(QStringLiteral("NewRecAccept"));
    ASSERT_NE(accept, nullptr);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect("No Description / Name Specified", vbOK);
        accept->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(one("SELECT COUNT(*) FROM StockMast WHERE Code = 'ABC123RE10'"), "0");
    dialog->nameBox()->setText("Shirt Red 10");
    {
        ScriptedMsg msg(gtestMsgFailure());
        accept->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(rows("SELECT CompanyCode || ':' || BranchCode || ':' || Code || ':' || StockName FROM StockMast WHERE "
                   "Code LIKE 'ABC123RE1%' ORDER BY Code"),
              Rows({"00:000:ABC123RE10:Shirt Red 10", "00:000:ABC123RE12:Item ABC123RE12"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget *still = FormRegistry::global().find(QStringLiteral("CreateNewRecord"));
    EXPECT_TRUE(!still || !still->isVisible()); // the dialog has closed
    newRecordOfferHook() = nullptr;
    f->setMatrix(nullptr);
}

// A double click or Page Down in the style's code or name box opens the Stock
// Items list for the form ("Master File"), the focus in the list's matching
// search box; Page Down also carries the box's text there.
TEST_F(StyleAndAttributesTest, TheCodeAndNameBoxesOpenTheStockItemsList)
{
    programState().ClothingMode = true;
    addItem("00", "000", "ABC123RE12");
    addItem("00", "000", "XYZ999RE12");
    auto *f = ClothStockMasterFile::open(db);
    ASSERT_NE(f, nullptr);
    auto *code = f->findChild<QLineEdit *>("CodeSelect");
    auto *name = f->findChild<QLineEdit *>("NameSelect");
    code->setText("XYZ");
    name->setText("Item XY");
    struct Case {
        QLineEdit *box;
        bool pageDown;
        const char *search; // the search box that gets the focus
        const char *text;   // what it holds afterwards
    };
    const Case cases[] = {
            {code, false, "CodeSearch", ""},
            {name, false, "NameSearch", ""},
            {code, true, "CodeSearch", "XYZ"},
            {name, true, "NameSearch", "Item XY"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString() + (c.pageDown ? " Page Down" : " double click"));
        if (CustPickList *list = pickList(PickListKind::StockItems)) {
            list->minimise();
            list->codeSearchBox()->clear();
            list->nameSearchBox()->clear();
        }
        if (c.pageDown) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QCoreApplication::sendEvent(c.box, &key);
        } else {
            const QPointF at(4, 4);
            QMouseEvent dbl(QEvent::MouseButtonDblClick, at, c.box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
            QCoreApplication::sendEvent(c.box, &dbl);
        }
        CustPickList *list = pickList(PickListKind::StockItems);
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->isMinimised());
        EXPECT_EQ(list->tag(), "Master File");
        QWidget *focus = list->window()->focusWidget();
        EXPECT_EQ(focus ? focus->objectName() : QString("<none>"), c.search);
        EXPECT_EQ(list->findChild<QLineEdit *>(c.search)->text(), c.text);
    }
}

// The right button on the form's background asks for the menu of the Tag
// "ClothStockMaster", in which no item acts: no menu shows, and one left open
// elsewhere goes.
TEST_F(StyleAndAttributesTest, TheRightButtonOnTheStyleFormShowsNoMenu)
{
    programState().ClothingMode = true;
    addItem("00", "000", "ABC123RE12");
    auto *f = ClothStockMasterFile::open(db);
    ASSERT_NE(f, nullptr);
    CustPickList *list = pickListInstance(PickListKind::StockItems);
    ASSERT_NE(RtClick::showFor("Stock Items", list, QPoint(10, 10)), nullptr);
    const QPointF at(4, 4);
    QMouseEvent press(QEvent::MouseButtonPress, at, f->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(f, &press);
    EXPECT_TRUE(press.isAccepted());
    EXPECT_EQ(RtClick::openMenu(), nullptr);
    if (RtClick *open = RtClick::openMenu()) delete open;
}

// Opens an attribute list as the pick lists' summary path does.
ColorPickList *openList(const QString &caption, const QString &sql, const QString &itemCode, const QString &key)
{
    ColorPickList *list = colorPickList();
    list->setCaption(caption);
    list->model()->setColumns({});
    list->setRecordset(std::make_unique<Recordset>(PrimaryDB(), sql, RecordsetType::Dynaset));
    list->setTag(itemCode);
    list->setGridTag(key);
    list->showList(true);
    return list;
}

TEST_F(StyleAndAttributesTest, ChainOfOnePropertyWritesTheLine)
{
    db->execute("INSERT INTO ColorSizeOther (Code, Description) VALUES ('UV', 'UV Filter'), ('AR', 'Anti Reflex')");
    FakeLine line;
    line.code = "LENS1";
    line.description = "Lens";
    registerAttributeChainTarget("Invoice", [&line] { return &line; });
    attributePicking().start("Invoice", "LENS1", Variant("O"));
    ColorPickList *list = openList("Properties", propertiesListSql(), "LENS1", "Invoice");
    // "Anti Reflex" comes first by description.
    runAttributeStep(*list);
    EXPECT_EQ(line.code, "LENS1AR");
    EXPECT_EQ(line.description, "Lens Properties Anti Reflex");
    EXPECT_EQ(line.marker, "Summarise");
    EXPECT_EQ(list->tag(), "");
    registerAttributeChainTarget("Invoice", {});
}

TEST_F(StyleAndAttributesTest, SphereThenCylinderOpensTheCylList)
{
    db->execute("INSERT INTO ColorTable (ColorCode, ColorDesc) VALUES ('P1', '+1.00')");
    db->execute("INSERT INTO SizeTable (SizeACode, [Unique]) VALUES ('-0.50', 'C5')");
    FakeLine line;
    line.description = "Lens";
    registerAttributeChainTarget("SalesOrder", [&line] { return &line; });
    attributePicking().start("SalesOrder", "LENS", Variant("CS"));
    ColorPickList *sphere = openList("Sphere", sphereListSql(), "LENS", "SalesOrder");
    runAttributeStep(*sphere);
    ColorPickList *cyl = sizePickList();
    EXPECT_EQ(cyl->windowTitle(), "Cyl");
    EXPECT_EQ(cyl->tag(), "LENSP1");
    EXPECT_EQ(cyl->gridTag(), "SalesOrder");
    EXPECT_EQ(line.description, "Lens Sphere +1.00");
    // Order "CS" ends at the cylinder: the final step writes code and property text of the Cyl row.
    runAttributeStep(*cyl);
    EXPECT_EQ(line.code, "LENSP1-0.50");
    registerAttributeChainTarget("SalesOrder", {});
}

TEST_F(StyleAndAttributesTest, ChainThatCannotCompleteShowsTheSetUpMessage)
{
    db->execute("INSERT INTO ColorTable (ColorCode, ColorDesc) VALUES ('01', '+1.00')");
    FakeLine line;
    line.code = "LENS1";
    line.description = "Lens";
    registerAttributeChainTarget("SalesOrder", [&line] { return &line; });
    attributePicking().start("SalesOrder", "LENS1", Variant("C"));
    ColorPickList *list = openList("Sphere", sphereListSql(), "LENS1", "SalesOrder");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Incomplete Setup / Configuration", vbOK);
    runAttributeStep(*list);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(line.code, "LENS1");
    EXPECT_EQ(line.description, "Lens");
    EXPECT_EQ(list->gridTag(), "");
    registerAttributeChainTarget("SalesOrder", {});
}

TEST_F(StyleAndAttributesTest, ClothingColourAndSizeCompleteTheCode)
{
    programState().ClothingMode = true;
    addItem("00", "000", "ABC123RE12");
    db->execute("INSERT INTO ColorTable (ColorCode, ColorDesc) VALUES ('RE', 'Red')");
    db->execute("INSERT INTO SizeTable (SizeACode, [Unique]) VALUES ('Twelve', '12')");
    FakeLine line;
    registerAttributeChainTarget("Invoice", [&line] { return &line; });
    attributePicking().start("Invoice", "ABC123", Variant::null());
    ColorPickList *colours = colorPickList();
    colours->setRecordset(std::make_unique<Recordset>(PrimaryDB(), colourListSql(), RecordsetType::Snapshot,
                                                      Binds{Variant("00"), Variant("ABC123")}));
    colours->setTag("ABC123");
    colours->setGridTag("Invoice");
    runAttributeStep(*colours);
    ColorPickList *sizes = sizePickList();
    EXPECT_EQ(sizes->tag(), "ABC123RE");
    sizes->setRecordset(std::make_unique<Recordset>(PrimaryDB(), QString("SizeTable"), RecordsetType::Dynaset));
    runAttributeStep(*sizes);
    EXPECT_EQ(line.code, "ABC123RE12");
    registerAttributeChainTarget("Invoice", {});
}

// The style master file has a sizable frame with a minimise button but no
// maximise button, and its grid follows the window's width.
TEST_F(StyleAndAttributesTest, TheStyleFormHasNoMaximiseButtonAndItsGridFollowsAResize)
{
    programState().ClothingMode = true;
    addItem("00", "000", "ABC123RE12");
    QMdiArea area;
    area.resize(1400, 1000);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    auto *f = ClothStockMasterFile::open(db);
    ASSERT_NE(f, nullptr);
    QMdiSubWindow *sub = formSubWindow(f);
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_NE(sub->minimumSize(), sub->maximumSize());
    auto *grid = f->findChild<QTableView *>("ColSiz");
    const int margin = f->width() - grid->width();
    sub->resize(sub->width() + 150, sub->height());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(f->width() - grid->width(), margin);
    sub->resize(sub->width() - 300, sub->height());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(f->width() - grid->width(), margin);
    FormRegistry::global().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormRegistry::global().setMdiArea(nullptr);
}

// The set-up menu's attribute tables: the list's set-up mode shows the feature
// controls under a shorter grid; each choice of FeatureList loads its table,
// which the grid edits in place; Enter takes no chain step; filling the list
// for a chain ends the set-up mode.
TEST_F(StyleAndAttributesTest, TheSetUpModeEditsTheAttributeTables)
{
    db->execute("INSERT INTO ColorTable (ColorCode, ColorDesc) VALUES ('RE', 'Red'), ('BL', 'Blue')");
    db->execute("INSERT INTO SizeTable (SizeACode, [Unique]) VALUES ('Twelve', '12'), ('Ten', '10')");
    db->execute("INSERT INTO ColorSizeOther (Code, Description) VALUES ('UV', 'UV Filter'), ('AR', 'Anti Reflex')");
    ColorPickList *list = colorPickList();
    auto *grid = list->grid();
    const int fullHeight = grid->height();
    openAttributeSetUp();
    EXPECT_EQ(list->tag(), "SETUP_CONFIG");
    auto *features = list->findChild<QComboBox *>("FeatureList");
    ASSERT_NE(features, nullptr);
    EXPECT_FALSE(features->isHidden());
    EXPECT_FALSE(list->findChild<QLineEdit *>("FeatureCaption")->isHidden());
    EXPECT_FALSE(list->findChild<QCheckBox *>("FeatureEnabled")->isHidden());
    EXPECT_EQ(list->findChild<QCheckBox *>("FeatureEnabled")->text(), "Enabled");
    ASSERT_EQ(features->count(), 3);
    EXPECT_EQ(features->itemText(0), "Color");
    EXPECT_EQ(features->itemText(1), "Size");
    EXPECT_EQ(features->itemText(2), "Other");
    EXPECT_EQ(features->currentIndex(), -1); // none chosen: no table
    EXPECT_EQ(list->recordset(), nullptr);
    EXPECT_EQ(fullHeight - grid->height(), twipsToPixels(1200));

    struct Case {
        const char *feature;
        const char *firstColumn; // the first row's first two cells, in the table's order
        const char *secondColumn;
        const char *table;       // where an edit of the second cell lands
    };
    const Case cases[] = {
            {"Color", "BL", "Blue", "SELECT ColorDesc FROM ColorTable WHERE ColorCode = 'BL'"},
            {"Size", "10", "Ten", "SELECT SizeACode FROM SizeTable WHERE [Unique] = '10'"},
            {"Other", "AR", "Anti Reflex", "SELECT Description FROM ColorSizeOther WHERE Code = 'AR'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.feature);
        features->setCurrentText(c.feature);
        ASSERT_NE(list->recordset(), nullptr);
        RecordsetModel *m = list->model();
        EXPECT_EQ(m->index(0, 0).data().toString(), c.firstColumn);
        EXPECT_EQ(m->index(0, 1).data().toString(), c.secondColumn);
        EXPECT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
        EXPECT_EQ(fullHeight - grid->height(), twipsToPixels(1200));
        ASSERT_TRUE(m->setData(m->index(0, 1), QStringLiteral("Changed"), Qt::EditRole));
        ASSERT_TRUE(m->submitRow());
        EXPECT_EQ(db->scalar(QString::fromLatin1(c.table)).toString(), "Changed");
    }
    EXPECT_EQ(grid->columnWidth(0), twipsToPixels(500));
    EXPECT_EQ(grid->columnWidth(1), twipsToPixels(4000));

    // Enter in the set-up mode takes no step of a chain.
    attributePicking().start("Invoice", "LENS1", Variant("O"));
    FakeLine line;
    line.code = "LENS1";
    registerAttributeChainTarget("Invoice", [&line] { return &line; });
    list->setGridTag("Invoice");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &enter);
    EXPECT_EQ(line.code, "LENS1");
    EXPECT_EQ(list->tag(), "SETUP_CONFIG");

    // A chain's filling ends the set-up mode.
    openList("Properties", propertiesListSql(), "LENS1", "Invoice");
    EXPECT_TRUE(features->isHidden());
    EXPECT_EQ(grid->height(), fullHeight);
    EXPECT_FALSE(list->model()->flags(list->model()->index(0, 1)) & Qt::ItemIsEditable);
    registerAttributeChainTarget("Invoice", {});
}

// Opened, the list has a fixed border and neither minimise nor maximise button.
TEST_F(StyleAndAttributesTest, TheAttributeListHasAFixedFrameWithoutMinimiseOrMaximise)
{
    QMdiArea area;
    area.resize(1400, 1000);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    openAttributeSetUp();
    QMdiSubWindow *sub = formSubWindow(colorPickList());
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
    FormRegistry::global().beginQuit();
    FormRegistry::global().closeAll();
    FormRegistry::global().endQuit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormRegistry::global().setMdiArea(nullptr);
}

} // namespace
