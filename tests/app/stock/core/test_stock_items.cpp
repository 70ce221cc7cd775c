// Deleting, renaming and the options of a stock item: the current company's
// row only, refusals instead of boxes.

#include "stock/stock_fixture.h"

#include "stock/core/StockItems.h"

namespace {

class StockItemsTest : public StockDbTest {};

TEST_F(StockItemsTest, DeleteIsRefusedByMovementsOfTheSameCompanyOnly)
{
    const auto a00 = addItem("00", "000", "A1");
    const auto b00 = addItem("00", "000", "B1");
    const auto c00 = addItem("00", "000", "C1");
    addItem("01", "000", "A1");
    // A1 has an issue in company 00; B1 only a receipt; C1 movements only in company 01.
    db->execute("INSERT INTO Issues (CompanyCode, BranchCode, StockCode) VALUES ('00', '000', 'A1')");
    db->execute("INSERT INTO Receipts (CompanyCode, BranchCode, StockCode) VALUES ('00', '000', 'b1')");
    db->execute("INSERT INTO Issues (CompanyCode, BranchCode, StockCode) VALUES ('01', '000', 'C1')");
    db->execute("INSERT INTO Receipts (CompanyCode, BranchCode, StockCode) VALUES ('01', '000', 'C1')");

    auto refusal = deleteStockItem(*db, "00", a00);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->title, "Transaction Records Exist");
    EXPECT_EQ(refusal->text, "Cannot delete this account as there are transaction records!");
    refusal = deleteStockItem(*db, "00", b00);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->title, "Transaction Records Exist");

    EXPECT_FALSE(deleteStockItem(*db, "00", c00));
    EXPECT_EQ(rows("SELECT CompanyCode || '/' || Code FROM StockMast ORDER BY CompanyCode, Code"),
              Rows({"00/A1", "00/B1", "01/A1"}));
}

TEST_F(StockItemsTest, DeleteOfAnotherCompanysRowOrAMissingRowDeletesNothing)
{
    const auto other = addItem("01", "000", "X1");
    const auto refusal = deleteStockItem(*db, "00", other);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->title, "No Record To Delete!");
    EXPECT_EQ(one("SELECT count(*) FROM StockMast"), "1");
    EXPECT_EQ(deleteStockItem(*db, "00", 999)->title, "No Record To Delete!");
}

TEST_F(StockItemsTest, RenameWithCancelOrABlankAnswerChangesNothing)
{
    addItem("00", "000", "A1");
    const StockItemKey key{"00", "000", "A1"};
    for (const std::optional<QString> &answer :
         {std::optional<QString>(), std::optional<QString>(""), std::optional<QString>("   ")}) {
        const RenameResult r = renameStockItem(*db, key, answer);
        EXPECT_FALSE(r.renamed);
        EXPECT_FALSE(r.refusal);
    }
    EXPECT_EQ(one("SELECT StockName FROM StockMast"), "Item A1");
}

TEST_F(StockItemsTest, RenameTouchesTheCompanysRowOnlyAndKeepsQuotes)
{
    addItem("00", "000", "B3");
    addItem("01", "000", "B3");
    addItem("00", "001", "B3");
    const QString name = QStringLiteral("Bolt 3/8\" \"Zinc\"");
    const RenameResult r = renameStockItem(*db, {"00", "000", "B3"}, name);
    EXPECT_TRUE(r.renamed);
    EXPECT_EQ(rows("SELECT CompanyCode || BranchCode || ':' || StockName FROM StockMast ORDER BY ID"),
              Rows({"00000:" + name.toStdString(), "01000:Item B3", "00001:Item B3"}));
}

TEST_F(StockItemsTest, RenameTooLongIsRefusedWithTheDatabasesDescription)
{
    addItem("00", "000", "A1");
    const RenameResult r = renameStockItem(*db, {"00", "000", "A1"}, QString(51, u'x'));
    EXPECT_FALSE(r.renamed);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->title, "Unable To Update Name");
    EXPECT_TRUE(r.refusal->text.endsWith("\n\nName not updated / changed")) << r.refusal->text.toStdString();
    EXPECT_EQ(one("SELECT StockName FROM StockMast"), "Item A1");
}

} // namespace
