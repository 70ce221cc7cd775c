// The Job Menu's template commands on the job card window: the issue-date
// question (Cancel, No and Yes; a text that is no date; a refused period asked
// again, never written as 100), "Add All Items From Template" showing the new
// lines and totals, and the choosing list's "Add Items" writing the rows in the
// order chosen, or staying open when the issue is abandoned.

#include "jobs/jobs_fixture.h"

#include "jobs/forms/JobCard.h"
#include "jobs/forms/JobTemplateCommands.h"

#include "picklists/forms/SalesAgents.h"
#include "picklists/list_row_typing.h"

#include "db/statement.h"
#include "ui/FormRegistry.h"
#include "ui/RecordsetModel.h"
#include "ui/Twips.h"
#include "ui/WindowPlace.h"
#include "ui/testing/close_forms.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <vector>

#include <gtest/gtest.h>

namespace {

class TemplateCommandsTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        openAsPrimary();
        exec("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, Comments, Quantity, Cost, "
             "SellPrice, JobCategory) VALUES ('00', '000', 'Template', 'OIL', 'Engine oil', 4, 6.5, 9, 'Parts'), "
             "('00', '000', 'Template', 'LABOUR', 'Labour', 1, 20, 45, 'Labour'), "
             "('00', '000', 'Template', 'FILTER', 'Oil filter', 1, 4.25, 9.99, 'Parts')");
        addCard(QStringLiteral("12"), QStringLiteral("001"));
        ASSERT_TRUE(LoadJobCard(db, QStringLiteral("12")));
        card = JobCard::openForm();
    }
    void TearDown() override
    {
        tavtest::deleteLoadedForms();
        JobsTest::TearDown();
    }
    QString cardLines()
    {
        return rows("SELECT Description, BranchCode, UsedYesNo, date(IssueDate), FinPeriod FROM JobCardItems "
                    "WHERE JobCardNo = '12' ORDER BY ID");
    }
    QAction *action(const char *name) { return card->jobMenu()->findChild<QAction *>(QString::fromLatin1(name)); }
    JobCard *card = nullptr;
};

TEST_F(TemplateCommandsTest, TheIssueDateIsAskedUntilItIsADateOfAnOpenPeriod)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expectInput({QStringLiteral("Date Of Issue Of Goods"), std::nullopt, QStringLiteral("Enter Issue Date : ")})
            .expect({QStringLiteral("Abort Issue"), vbNo, QStringLiteral("Abort Issue Of Template Items?"),
                     MsgIcon::Question, MsgButtons::YesNo})
            .expectInput(QStringLiteral("Date Of Issue Of Goods"), QStringLiteral("31/31/2024"))
            .expectInput(QStringLiteral("Date Of Issue Of Goods"), QStringLiteral("2031-06-10"))
            .expect({QStringLiteral("Invalid Date"), vbOK})
            .expectInput(QStringLiteral("Date Of Issue Of Goods"), QStringLiteral("2024-06-10"));
    // The card as loaded: Description 1500 twips wide.
    EXPECT_EQ(card->grid()->columnWidth(3), twipsToPixels(1500));
    std::vector<int> widths;
    for (int c = 0; c < card->lines()->columnCount(); ++c) widths.push_back(card->grid()->columnWidth(c));
    action("JobMenuAddItemsFromTemplate")->trigger();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(cardLines(), "FILTER|000|False|2024-06-10|6 LABOUR|000|False|2024-06-10|6 OIL|000|False|2024-06-10|6");
    // The window shows the new lines and their totals, Description 2500 wide,
    // the other columns as they were.
    EXPECT_EQ(card->lines()->value(0, QStringLiteral("Description")).toText(), "FILTER");
    EXPECT_EQ(card->findChild<QLineEdit *>(QStringLiteral("Cost"))->text(), "50.25");
    widths[3] = twipsToPixels(2500);
    for (int c = 0; c < card->lines()->columnCount(); ++c) EXPECT_EQ(card->grid()->columnWidth(c), widths[c]) << c;
}

TEST_F(TemplateCommandsTest, AbandoningTheDateAddsNothing)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expectInput(QStringLiteral("Date Of Issue Of Goods"), QString()).expect(QStringLiteral("Abort Issue"), vbYes);
    action("JobMenuAddItemsFromTemplate")->trigger();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(cardLines(), "");
}

TEST_F(TemplateCommandsTest, AddItemsWritesTheRowsChosenInTheirOrderAndClosesTheList)
{
    action("JobMenuAddSelectedItemsFromTemplate")->trigger();
    SalesAgents *list = nullptr;
    for (QWidget *w : FormRegistry::global().loadedForms())
        if (auto *l = qobject_cast<SalesAgents *>(w); l && l->caption() == "Add Selcted Items To Job") list = l;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->exitButton()->text(), "Add Items");
    // Rows by description: FILTER, LABOUR, OIL; OIL chosen first, then FILTER.
    QItemSelectionModel *sel = list->grid()->selectionModel();
    const auto choose = [&](int row) {
        sel->select(list->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    choose(2);
    choose(0);
    {
        // Abandoned: the list stays open, nothing written.
        ScriptedMsg msg(gtestMsgFailure());
        msg.expectInput(QStringLiteral("Date Of Issue Of Goods"), std::nullopt).expect(QStringLiteral("Abort Issue"), vbYes);
        list->exitButton()->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(cardLines(), "");
    ScriptedMsg msg(gtestMsgFailure());
    msg.expectInput(QStringLiteral("Date Of Issue Of Goods"), QStringLiteral("2024-03-07"));
    list->exitButton()->click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(cardLines(), "OIL|000|False|2024-03-07|3 FILTER|000|False|2024-03-07|3");
    EXPECT_EQ(card->findChild<QLineEdit *>(QStringLiteral("Cost"))->text(), "30.25");
}

TEST_F(TemplateCommandsTest, EditTemplateItemsListsTheTemplateEditableAndANewRowIsATemplateItem)
{
    action("JobMenuEditTemplateItems")->trigger();
    SalesAgents *list = nullptr;
    for (QWidget *w : FormRegistry::global().loadedForms())
        if (auto *l = qobject_cast<SalesAgents *>(w); l && l->caption() == "Job Items Template") list = l;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->exitButton()->text(), "E&xit");
    EXPECT_TRUE(list->model()->allowsAdd());
    EXPECT_TRUE(list->model()->allowsDelete());
    EXPECT_EQ(list->model()->value(0, QStringLiteral("Description")).toText(), "FILTER");
    // The window and its grid keep the widths the list is opened with.
    EXPECT_EQ(list->width(), twipsToPixels(9800));
    EXPECT_EQ(list->grid()->width(), twipsToPixels(9500));
}

// The first item typed into an empty template, in the template list or in the
// list items are chosen from, is written as a template item of the company's
// main branch when the clerk leaves the grid or presses Exit, the last cell's
// editor still open.
TEST_F(TemplateCommandsTest, TheFirstItemTypedIntoAnEmptyTemplateIsWrittenAsATemplateItem)
{
    const struct {
        const char *name;
        SalesAgents *(*open)(JobCard &);
        ListRowDone done;
    } cases[] = {{"template list, leaving the grid", EditTemplateItems, ListRowDone::LeaveGrid},
                 {"template list, Exit", EditTemplateItems, ListRowDone::Exit},
                 {"choosing list, leaving the grid", AddSelectedItemsFromTemplate, ListRowDone::LeaveGrid}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        exec("DELETE FROM JobCardItems WHERE JobCardNo = 'Template'");
        typeFirstListRow(c.open(*card), {{4, QStringLiteral("Grease")}, {6, QStringLiteral("Tub")}}, c.done);
        EXPECT_EQ(rows("SELECT CompanyCode, BranchCode, JobCardNo, Description, Comments FROM JobCardItems WHERE "
                       "JobCardNo = 'Template'"),
                  QStringLiteral("00|000|Template|Grease|Tub"));
        EXPECT_TRUE(msg.done());
    }
}

// An item being typed in the open template list, its last cell's editor still
// open, when either template command takes the list over: the item is written
// before the rows are read again. A cell the list refuses (a quantity that is
// no number) keeps the list as it is, the text still in the cell, and the
// command hands back no list.
TEST_F(TemplateCommandsTest, AnItemBeingTypedIsWrittenOrKeptWhenTheListIsTakenOver)
{
    const struct {
        const char *name;
        SalesAgents *(*open)(JobCard &);
    } cases[] = {{"template list", EditTemplateItems}, {"choosing list", AddSelectedItemsFromTemplate}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        exec("DELETE FROM JobCardItems WHERE JobCardNo = 'Template'");
        SalesAgents *list = EditTemplateItems(*card);
        ASSERT_NE(list, nullptr);
        QApplication::setActiveWindow(list->window());
        list->grid()->setFocus();
        ASSERT_TRUE(typeGridRow(list->grid(), 0, {{4, QStringLiteral("Grease")}, {6, QStringLiteral("Tub")}}));
        EXPECT_EQ(c.open(*card), list);
        EXPECT_EQ(rows("SELECT Description, Comments FROM JobCardItems WHERE JobCardNo = 'Template'"),
                  QStringLiteral("Grease|Tub"));
        EXPECT_EQ(list->model()->value(0, QStringLiteral("Description")).toText(), "Grease");

        ASSERT_TRUE(typeGridRow(list->grid(), 0, {{7, QStringLiteral("lots")}}));
        msg.expect({QStringLiteral("Invalid Number"), vbOK, QStringLiteral("You must enter a number!")});
        EXPECT_EQ(c.open(*card), nullptr);
        QLineEdit *cell = qobject_cast<QLineEdit *>(list->grid()->indexWidget(list->model()->index(0, 7)));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(), "lots");
        EXPECT_EQ(rows("SELECT Description, Quantity FROM JobCardItems WHERE JobCardNo = 'Template'"),
                  QStringLiteral("Grease|0"));
        EXPECT_TRUE(msg.done());
        // The clerk drops the cell's text (Escape).
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(cell, &escape);
        QApplication::processEvents();
    }
}

// In the template list a stock code typed as a new item's description (in
// other letters) fills the item from the main branch's stock item and takes
// the item's code as stored; the Used column takes Y or N only.
TEST_F(TemplateCommandsTest, AStockCodeTypedFillsTheTemplateItemAndUsedTakesYOrN)
{
    exec("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, SellPrice) VALUES "
         "('00', '000', 'SPARK', 'Spark plug', 2.5, 6), ('00', '001', 'GASKET', 'Gasket', 1, 2)");
    exec("UPDATE JobCardItems SET BranchCode = '002' WHERE Description = 'OIL'");
    action("JobMenuEditTemplateItems")->trigger();
    SalesAgents *list = nullptr;
    for (QWidget *w : FormRegistry::global().loadedForms())
        if (auto *l = qobject_cast<SalesAgents *>(w); l && l->caption() == "Job Items Template") list = l;
    ASSERT_NE(list, nullptr);
    RecordsetModel *model = list->model();
    for (const char *code : {"Spark", "GASKET"}) {
        const int line = model->newRowLine();
        ASSERT_GE(line, 0);
        ASSERT_TRUE(model->setData(model->index(line, 4), QString::fromLatin1(code), Qt::EditRole));
        ASSERT_TRUE(model->submitRow());
    }
    // GASKET is no stock item of the main branch: the row stays as typed.
    EXPECT_EQ(rows("SELECT Description, IFNULL(Comments, '-'), Cost, SellPrice, JobCardNo, CompanyCode FROM JobCardItems "
                   "WHERE Description IN ('SPARK', 'GASKET') ORDER BY Description"),
              "GASKET|-|0|0|Template|00 SPARK|Spark plug|2.5|6|Template|00");
    // OIL, an item of branch 002, retyped as a stock code becomes the main branch's.
    const int oil = 2; // FILTER, LABOUR, OIL by description; the new rows come after them
    ASSERT_EQ(model->value(oil, QStringLiteral("Description")).toText(), "OIL");
    ASSERT_TRUE(model->setData(model->index(oil, 4), QStringLiteral("spark"), Qt::EditRole));
    ASSERT_TRUE(model->submitRow());
    EXPECT_EQ(rows("SELECT Description, BranchCode, Comments FROM JobCardItems WHERE ID = " +
                   model->value(oil, QStringLiteral("ID")).toText()),
              "SPARK|000|Spark plug");

    ScriptedMsg msg(gtestMsgFailure());
    QTableView *grid = list->grid();
    grid->setCurrentIndex(model->index(0, 5));
    grid->edit(model->index(0, 5));
    auto *editor = grid->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    const auto type = [&](const QString &key) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QCoreApplication::sendEvent(editor, &press);
    };
    type(QStringLiteral("y"));
    EXPECT_EQ(editor->text(), "Yes");
    msg.expect({QStringLiteral("Invalid Information"), vbOK, QStringLiteral("Enter Y (Yes) or N (No)")});
    type(QStringLiteral("q"));
    EXPECT_EQ(editor->text(), "Yes");
    type(QStringLiteral("N"));
    EXPECT_EQ(editor->text(), "No");
    EXPECT_TRUE(msg.done());
}

// In the template list, any description typed over an item's makes it a
// template item of the company's main branch, whether or not the text is a
// stock code; the choosing list leaves the item's branch as it was.
TEST_F(TemplateCommandsTest, RetypingADescriptionMakesTheItemOneOfTheMainBranch)
{
    exec("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, SellPrice) VALUES "
         "('00', '000', 'SPARK', 'Spark plug', 2.5, 6)");
    const struct {
        const char *typed;
        SalesAgents *(*open)(JobCard &);
        const char *expected;
    } cases[] = {{"Engine oil 5W", EditTemplateItems, "Engine oil 5W|000|Engine oil|Template"},
                 {"spark", EditTemplateItems, "SPARK|000|Spark plug|Template"},
                 {"Engine oil 5W", AddSelectedItemsFromTemplate, "Engine oil 5W|002|Engine oil|Template"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        exec("UPDATE JobCardItems SET BranchCode = '002', Description = 'OIL', Comments = 'Engine oil' WHERE "
             "Comments IN ('Engine oil', 'Spark plug')");
        ScriptedMsg msg(gtestMsgFailure());
        SalesAgents *list = c.open(*card);
        RecordsetModel *model = list->model();
        const int oil = 2; // FILTER, LABOUR, OIL by description
        ASSERT_EQ(model->value(oil, QStringLiteral("Description")).toText(), "OIL");
        ASSERT_TRUE(model->setData(model->index(oil, 4), QString::fromLatin1(c.typed), Qt::EditRole));
        ASSERT_TRUE(model->submitRow());
        EXPECT_EQ(rows("SELECT Description, BranchCode, Comments, JobCardNo FROM JobCardItems WHERE ID = " +
                       model->value(oil, QStringLiteral("ID")).toText()),
                  QString::fromLatin1(c.expected));
        EXPECT_TRUE(msg.done());
    }
}

// The job card's template list is one window: each opening, in either mode,
// takes it over with its rows read again, and rows chosen in an earlier
// opening are not copied by a later one.
TEST_F(TemplateCommandsTest, TheTemplateListIsOneWindowThatEachOpeningTakesOver)
{
    const auto templateLists = [] {
        int n = 0;
        for (QWidget *w : FormRegistry::global().loadedForms())
            if (qobject_cast<SalesAgents *>(w)) ++n;
        return n;
    };
    SalesAgents *list = EditTemplateItems(*card);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(AddSelectedItemsFromTemplate(*card), list);
    EXPECT_EQ(templateLists(), 1);
    EXPECT_EQ(list->caption(), "Add Selcted Items To Job");
    EXPECT_EQ(list->exitButton()->text(), "Add Items");
    // FILTER chosen, then the list opened again for choosing: OIL alone is copied.
    QItemSelectionModel *sel = list->grid()->selectionModel();
    sel->select(list->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    exec("UPDATE JobCardItems SET Comments = 'Oil, 5 litres' WHERE Description = 'OIL'");
    EXPECT_EQ(AddSelectedItemsFromTemplate(*card), list);
    EXPECT_EQ(list->model()->value(2, QStringLiteral("Comments")).toText(), "Oil, 5 litres");
    sel = list->grid()->selectionModel();
    sel->select(list->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expectInput(QStringLiteral("Date Of Issue Of Goods"), QStringLiteral("2024-03-07"));
        list->exitButton()->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(cardLines(), "OIL|000|False|2024-03-07|3");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Opened for choosing, then for editing: the edit mode's Exit only closes it.
    list = AddSelectedItemsFromTemplate(*card);
    EXPECT_EQ(EditTemplateItems(*card), list);
    EXPECT_EQ(templateLists(), 1);
    EXPECT_EQ(list->caption(), "Job Items Template");
    EXPECT_EQ(list->exitButton()->text(), "E&xit");
    ScriptedMsg msg(gtestMsgFailure());
    list->exitButton()->click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(cardLines(), "OIL|000|False|2024-03-07|3");
}

// "Add Items" copies onto the card the job card window shows when it is
// pressed: card 15 loaded over card 12 while the list was open gets the lines.
TEST_F(TemplateCommandsTest, AddItemsCopiesOntoTheCardTheWindowShowsWhenPressed)
{
    addCard(QStringLiteral("15"));
    SalesAgents *list = AddSelectedItemsFromTemplate(*card);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(LoadJobCard(db, QStringLiteral("15")));
    list->grid()->selectionModel()->select(list->model()->index(2, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expectInput(QStringLiteral("Date Of Issue Of Goods"), QStringLiteral("2024-03-07"));
    list->exitButton()->click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(rows("SELECT JobCardNo, Description FROM JobCardItems WHERE JobCardNo IN ('12', '15') ORDER BY ID"),
              "15|OIL");
    // The window shows the new line.
    EXPECT_EQ(card->lines()->value(0, QStringLiteral("Description")).toText(), "OIL");

    // With the job card window closed, the card the list was opened for (15) gets them.
    list = AddSelectedItemsFromTemplate(*card);
    card->unloadUnsaved();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(JobCard::openForm(), nullptr);
    list->grid()->selectionModel()->select(list->model()->index(0, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    msg.expectInput(QStringLiteral("Date Of Issue Of Goods"), QStringLiteral("2024-03-08"));
    list->exitButton()->click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(rows("SELECT JobCardNo, Description FROM JobCardItems WHERE JobCardNo IN ('12', '15') ORDER BY ID"),
              "15|OIL 15|FILTER");
}

// A template row changed in the choosing list and not yet left is written
// before "Add Items" copies it: the card gets the quantity and comments the
// list shows, and the template keeps them. Abandoning the issue date copies
// nothing, and the change is still written.
TEST_F(TemplateCommandsTest, AddItemsCopiesARowAsChangedInTheListAndNotYetLeft)
{
    SalesAgents *list = AddSelectedItemsFromTemplate(*card);
    ASSERT_NE(list, nullptr);
    RecordsetModel *model = list->model();
    // Rows by description: FILTER, LABOUR, OIL; LABOUR's quantity and comments changed.
    ASSERT_EQ(model->value(1, QStringLiteral("Description")).toText(), "LABOUR");
    list->grid()->selectionModel()->select(model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(model->setData(model->index(1, 7), QStringLiteral("3"), Qt::EditRole));
    ASSERT_TRUE(model->setData(model->index(1, 6), QStringLiteral("Labour, 3 hours"), Qt::EditRole));
    ASSERT_EQ(rows("SELECT Quantity FROM JobCardItems WHERE JobCardNo = 'Template' AND Description = 'LABOUR'"), "1");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expectInput(QStringLiteral("Date Of Issue Of Goods"), std::nullopt)
                .expect(QStringLiteral("Abort Issue"), vbYes);
        list->exitButton()->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(cardLines(), "");
    EXPECT_EQ(rows("SELECT Quantity, Comments FROM JobCardItems WHERE JobCardNo = 'Template' AND Description = "
                   "'LABOUR'"),
              "3|Labour, 3 hours");
    // Changed again, then added.
    ASSERT_TRUE(model->setData(model->index(1, 7), QStringLiteral("2"), Qt::EditRole));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expectInput(QStringLiteral("Date Of Issue Of Goods"), QStringLiteral("2024-03-07"));
    list->exitButton()->click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(rows("SELECT Description, Quantity, Comments FROM JobCardItems WHERE JobCardNo = '12' ORDER BY ID"),
              "LABOUR|2|Labour, 3 hours");
    EXPECT_EQ(rows("SELECT Quantity FROM JobCardItems WHERE JobCardNo = 'Template' AND Description = 'LABOUR'"), "2");
}

} // namespace

// The template list opens 500 twips from the main window's left and top edges
// in either mode, the first opening too, and shows every column of the items
// in the table's order: the four keys hidden, the seven laid out, and the rest
// (invoiced, stock-linked, brand, other category, issue date, period, complete,
// remote ID) under their own names.
TEST_F(TemplateCommandsTest, TheTemplateListOpensAt500TwipsWithEveryColumnOfTheItems)
{
    tavtest::deleteLoadedForms();
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    ASSERT_TRUE(LoadJobCard(db, QStringLiteral("12")));
    card = JobCard::openForm();
    card->showLoaded();
    const QPoint cardAt = formWindow(card)->pos();
    for (SalesAgents *(*open)(JobCard &) : {EditTemplateItems, AddSelectedItemsFromTemplate}) {
        SalesAgents *list = open(*card);
        ASSERT_NE(list, nullptr);
        // Not placed beside the card as a pick list is: the card stays where it was.
        EXPECT_FALSE(list->property("tavPlacedBeside").isValid());
        EXPECT_EQ(formWindow(card)->pos(), cardAt);
        EXPECT_EQ(formWindow(list)->pos(), QPoint(twipsToPixels(500), twipsToPixels(500)));
        EXPECT_EQ(list->width(), twipsToPixels(9800));
        QStringList shown;
        for (int c = 0; c < list->model()->columnCount(); ++c)
            if (!list->grid()->isColumnHidden(c))
                shown << list->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(shown.join(QLatin1Char('|')),
                  "Description|Used|Comments|Quantity|Cost|SellPrice|Category|Invoiced|StockLinked|Brand|"
                  "OtherCategory|IssueDate|FinPeriod|Complete|RemoteTableID");
        // A row's other columns are typed into as its laid-out ones are.
        const int brand = int(shown.indexOf(QStringLiteral("Brand"))) + 4;
        ASSERT_EQ(list->model()->headerData(brand, Qt::Horizontal, Qt::DisplayRole).toString(), "Brand");
        ASSERT_TRUE(list->model()->setData(list->model()->index(0, brand), QStringLiteral("ACME"), Qt::EditRole));
        ASSERT_TRUE(list->model()->submitRow());
        EXPECT_EQ(rows("SELECT Description, Brand FROM JobCardItems WHERE JobCardNo = 'Template' AND Brand IS NOT NULL"),
                  "FILTER|ACME");
        exec("UPDATE JobCardItems SET Brand = NULL");
        list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    tavtest::deleteLoadedForms();
    FormRegistry::global().setMdiArea(nullptr);
}

// Only the template list opened for editing fills an item from a stock code
// typed as its description; the list items are chosen from keeps what is
// typed, also after the list was opened for editing first.
TEST_F(TemplateCommandsTest, TheChoosingListKeepsAStockCodeAsTyped)
{
    exec("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, AvgCost, SellPrice) VALUES "
         "('00', '000', 'SPARK', 'Spark plug', 2.5, 6)");
    for (bool editedFirst : {false, true}) {
        SCOPED_TRACE(editedFirst);
        exec("DELETE FROM JobCardItems WHERE Description = 'Spark'");
        if (editedFirst) EditTemplateItems(*card);
        SalesAgents *list = AddSelectedItemsFromTemplate(*card);
        RecordsetModel *model = list->model();
        const int line = model->newRowLine();
        ASSERT_GE(line, 0);
        ASSERT_TRUE(model->setData(model->index(line, 4), QStringLiteral("Spark"), Qt::EditRole));
        ASSERT_TRUE(model->submitRow());
        EXPECT_EQ(rows("SELECT Description, IFNULL(Comments, '-'), Cost, JobCardNo FROM JobCardItems WHERE "
                       "Description = 'Spark'"),
                  "Spark|-|0|Template");
    }
}
