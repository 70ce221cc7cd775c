// The style master file and the attribute picker windows.

#include "stock/stock_fixture.h"

#include "stock/core/AttributeChain.h"
#include "stock/forms/ClothStockMasterFile.h"
#include "stock/forms/ColorPickList.h"
#include "stock/forms/StockMasterFile.h"

#include "shell/core/UserRights.h"
#include "ui/FormRegistry.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableWidget>

namespace {

class StyleAndAttributesTest : public StockDbTest {
protected:
    void SetUp() override
    {
        StockDbTest::SetUp();
        programState().CurrentCompanyCode = "00";
        programState().UserRights = allRightsString();
    }
    void TearDown() override
    {
        FormRegistry::global().beginQuit();
        FormRegistry::global().closeAll();
        FormRegistry::global().endQuit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StockDbTest::TearDown();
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
    QStandardItemModel matrix(1, 4);
    matrix.setHorizontalHeaderLabels({"Style", "Row Summary", "10", "12"});
    matrix.setItem(0, 0, new QStandardItem("RE"));
    f->setMatrix(&matrix);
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

TEST_F(StyleAndAttributesTest, ChainOfOnePropertyWritesTheLine)
{
    db->execute("INSERT INTO ColorSizeOther (Code, Description) VALUES ('UV', 'UV Filter'), ('AR', 'Anti Reflex')");
    FakeLine line;
    line.code = "LENS1";
    line.description = "Lens";
    registerAttributeChainTarget("Invoice", [&line] { return &line; });
    ASSERT_TRUE(ColorPickList::startChain(db, "O", "LENS1", "Invoice"));
    ColorPickList *list = ColorPickList::openInstance(AttributeListId::Color);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Properties");
    EXPECT_TRUE(list->grid()->isColumnHidden(0));
    EXPECT_TRUE(list->grid()->isColumnHidden(1));
    list->grid()->setCurrentCell(0, 2); // "Anti Reflex" comes first by description
    list->runStep();
    EXPECT_EQ(line.code, "LENS1AR");
    EXPECT_EQ(line.description, "Lens Properties Anti Reflex");
    EXPECT_EQ(line.marker, "Summarise");
    EXPECT_EQ(list->tag(), "");
    registerAttributeChainTarget("Invoice", {});
}

TEST_F(StyleAndAttributesTest, ChainThatCannotCompleteShowsTheSetUpMessage)
{
    db->execute("INSERT INTO ColorTable (ColorCode, ColorDesc) VALUES ('01', '+1.00')");
    FakeLine line;
    line.code = "LENS1";
    line.description = "Lens";
    registerAttributeChainTarget("SalesOrder", [&line] { return &line; });
    ASSERT_TRUE(ColorPickList::startChain(db, "C", "LENS1", "SalesOrder"));
    ColorPickList *list = ColorPickList::openInstance(AttributeListId::Color);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Sphere");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect("Incomplete Setup / Configuration", vbOK);
    list->runStep();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(line.code, "LENS1");
    EXPECT_EQ(line.description, "Lens");
    EXPECT_FALSE(ColorPickList::startChain(db, "S", "LENS1", "SalesOrder"));
    registerAttributeChainTarget("SalesOrder", {});
}

} // namespace
