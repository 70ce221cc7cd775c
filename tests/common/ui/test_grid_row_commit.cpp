// The row being typed into a recordset-bound grid is saved when the clerk is
// done with it: on leaving the grid for another control of the window, on a
// button of the window, on closing the window and when the window asks for it,
// not only on a change of row. A first row typed into an empty grid is saved
// each of these ways.

#include "tav_test.h"

#include "db/database.h"
#include "db/recordset.h"
#include "schema/schema_builder.h"
#include "ui/FormRegistry.h"
#include "ui/GridRowCommit.h"
#include "ui/MdiChild.h"
#include "ui/RecordBinder.h"
#include "ui/RecordsetModel.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

class GridRowCommitTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        const QString path = tempPath(QStringLiteral("Tav.db"));
        createCompanyDatabase(path);
        db = Database::open(path);
    }
    // The grid's model: the product categories, typed into as a list window does.
    static void editCategories(RecordsetModel &model, Recordset &rs)
    {
        model.setColumns({GridColumn::of(QStringLiteral("Product Category"), QString(), 1800, true, false)});
        model.setRecordset(&rs);
        model.setEditing(true, true, false);
    }
    std::shared_ptr<Database> db;
};

TEST_F(GridRowCommitTest, TheRowBeingTypedIsSavedWhenTheClerkIsDone)
{
    const struct {
        const char *name;
        std::function<void(QWidget *form, QLineEdit *other, QPushButton *button, QTableView *grid)> done;
    } cases[] = {
            {"leaving the grid", [](QWidget *, QLineEdit *other, QPushButton *, QTableView *) { other->setFocus(); }},
            {"a button", [](QWidget *, QLineEdit *, QPushButton *button, QTableView *) { button->click(); }},
            // A button made after the grid's rule was installed (a list window's Print, New Year, Calendar).
            {"a button made after the grid", [](QWidget *form, QLineEdit *, QPushButton *, QTableView *) {
                 form->findChild<QPushButton *>(QStringLiteral("MadeLater"))->click();
             }},
            {"closing the window", [](QWidget *form, QLineEdit *, QPushButton *, QTableView *) { form->close(); }},
            // A window's own handling that must find the row written first.
            {"asked by the window", [](QWidget *, QLineEdit *, QPushButton *, QTableView *grid) {
                 EXPECT_TRUE(writeTypedRowNow(grid));
             }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        db->execute("DELETE FROM ProductCategories");
        Recordset rs(*db, "SELECT * FROM ProductCategories ORDER BY [Product Category]");
        RecordsetModel model;
        editCategories(model, rs);

        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *grid = new QTableView(&form);
        auto *other = new QLineEdit(&form);
        auto *button = new QPushButton(QStringLiteral("Accept"), &form);
        layout->addWidget(grid);
        layout->addWidget(other);
        layout->addWidget(button);
        bool clickedAfterSave = false;
        QObject::connect(button, &QPushButton::clicked, &form, [&] {
            clickedAfterSave = db->scalar("SELECT COUNT(*) FROM ProductCategories").toLongLong() == 1;
        });
        grid->setModel(&model);
        model.apply(grid);
        auto *madeLater = new QPushButton(QStringLiteral("Print"), &form);
        madeLater->setObjectName(QStringLiteral("MadeLater"));
        layout->addWidget(madeLater);
        QObject::connect(madeLater, &QPushButton::clicked, &form, [&] {
            clickedAfterSave = db->scalar("SELECT COUNT(*) FROM ProductCategories").toLongLong() == 1;
        });
        form.show();
        QApplication::setActiveWindow(&form);

        ASSERT_EQ(model.newRowLine(), 0); // an empty grid: only the new-row line
        const QModelIndex cell = model.index(0, 0);
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("Tools")); // still in the open editor
        c.done(&form, other, button, grid);
        QApplication::processEvents();
        EXPECT_EQ(db->scalar("SELECT group_concat([Product Category]) FROM ProductCategories").toText(),
                  QStringLiteral("Tools"));
        if (QLatin1String(c.name).startsWith(QLatin1String("a button"))) {
            EXPECT_TRUE(clickedAfterSave);
        }
        EXPECT_TRUE(msg.done());
        grid->setModel(nullptr);
    }
}

// The program's windows are MDI children of the main window, so every one has
// the main window for its window(): what the grid is left for is told by the
// form the focus goes to. A box or a pick list opened over the grid, and the
// clerk coming back from it to the grid, are no leaving; going on from it to
// another control of the grid's form is, and so is a click into another window
// already open; a button that leaves the typed row to its window writes
// nothing, though a click gives it the focus first.
TEST_F(GridRowCommitTest, TheRowIsWrittenOnlyWhenTheClerkGoesOnInTheGridsOwnForm)
{
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    QApplication::setActiveWindow(&area);

    struct Scene {
        QTableView *grid;
        QLineEdit *other;
        QPushButton *button;
        QPushButton *leftToWindow;
        MdiChild *pickList;
        QLineEdit *pickSearch;
        QDialog *box;
        QLineEdit *boxText;
    };
    const struct {
        const char *name;
        std::function<void(const Scene &)> act;
        const char *written; // the rows of the table afterwards
    } cases[] = {
            {"another control of the form", [](const Scene &s) { s.other->setFocus(); }, "Tools"},
            {"a button of the form, clicked", [](const Scene &s) {
                 s.button->setFocus(Qt::MouseFocusReason);
                 s.button->click();
             }, "Tools"},
            {"a box over the grid", [](const Scene &s) {
                 s.box->show();
                 QApplication::setActiveWindow(s.box);
                 s.boxText->setFocus();
             }, ""},
            {"a pick list opened from the grid", [](const Scene &s) {
                 s.pickSearch->setFocus();
                 s.pickList->showForm();
             }, ""},
            {"a pick list answered, the clerk back in the grid", [](const Scene &s) {
                 s.pickSearch->setFocus();
                 s.pickList->showForm();
                 s.pickList->close();
                 s.grid->setFocus();
             }, ""},
            {"from a pick list on to another control of the form", [](const Scene &s) {
                 s.pickSearch->setFocus();
                 s.pickList->showForm();
                 s.other->setFocus();
             }, "Tools"},
            // The clerk's click into a window open beside the form, which may read the table.
            {"a click into another window already open", [](const Scene &s) {
                 s.pickList->subWindow()->move(600, 0); // clear of the form
                 QTest::mouseClick(s.pickSearch, Qt::LeftButton);
             }, "Tools"},
            // Once the clerk is back in the grid, the list left open beside the
            // form is a window like any other: a click into it leaves the grid.
            {"back in the grid from a pick list left open, then a click into the list", [](const Scene &s) {
                 s.pickSearch->setFocus();
                 s.pickList->showForm();
                 s.grid->setFocus();
                 s.pickList->subWindow()->move(600, 0); // beside the form
                 QTest::mouseClick(s.pickSearch, Qt::LeftButton);
             }, "Tools"},
            {"a click inside the pick list opened from the grid", [](const Scene &s) {
                 s.pickSearch->setFocus();
                 s.pickList->showForm();
                 QTest::mouseClick(s.pickSearch, Qt::LeftButton);
             }, ""},
            {"a button that leaves the row to its window, clicked", [](const Scene &s) {
                 s.leftToWindow->setFocus(Qt::MouseFocusReason);
                 s.leftToWindow->click();
             }, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        db->execute("DELETE FROM ProductCategories");
        Recordset rs(*db, "SELECT * FROM ProductCategories ORDER BY [Product Category]");
        RecordsetModel model;
        editCategories(model, rs);

        Scene scene{};
        // The pick list stands open behind the form; a case that opens it
        // gives its search box the keyboard, as a list coming up takes it.
        scene.pickList = new MdiChild(QStringLiteral("PickList"));
        scene.pickSearch = new QLineEdit(scene.pickList);
        FormRegistry::global().adopt(QStringLiteral("PickList"), scene.pickList);
        scene.pickList->showForm();

        auto *form = new MdiChild(QStringLiteral("Orders"));
        auto *layout = new QVBoxLayout(form);
        scene.grid = new QTableView(form);
        scene.other = new QLineEdit(form);
        scene.button = new QPushButton(QStringLiteral("Accept"), form);
        scene.leftToWindow = new QPushButton(QStringLiteral("Exit"), form);
        leaveTypedRowToWindow(scene.leftToWindow);
        for (QWidget *w : std::initializer_list<QWidget *>{scene.grid, scene.other, scene.button, scene.leftToWindow})
            layout->addWidget(w);
        scene.grid->setModel(&model);
        model.apply(scene.grid);
        FormRegistry::global().adopt(QStringLiteral("Orders"), form);
        form->resize(400, 300);
        form->showForm();

        scene.box = new QDialog(&area);
        scene.boxText = new QLineEdit(scene.box);

        const QModelIndex cell = model.index(0, 0);
        scene.grid->setFocus();
        scene.grid->setCurrentIndex(cell);
        scene.grid->edit(cell);
        auto *editor = scene.grid->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        editor->setText(QStringLiteral("Tools"));
        c.act(scene);
        QApplication::processEvents();
        EXPECT_EQ(db->scalar("SELECT COALESCE(group_concat([Product Category]), '') FROM ProductCategories").toText(),
                  QString::fromLatin1(c.written));
        EXPECT_TRUE(msg.done());

        delete scene.box;
        scene.grid->setModel(nullptr);
        FormRegistry::global().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::setActiveWindow(&area);
    }
    FormRegistry::global().clear();
    FormRegistry::global().setMdiArea(nullptr);
}

// A row whose write is refused stays in the grid as typed, with its edits, for
// the clerk to mend; leaving it again once mended writes it.
TEST_F(GridRowCommitTest, ARefusedRowStaysInTheGrid)
{
    ScriptedMsg msg(gtestMsgFailure());
    db->execute("DELETE FROM ProductCategories");
    db->execute("INSERT INTO ProductCategories ([Product Category]) VALUES ('Tools')");
    Recordset rs(*db, "SELECT * FROM ProductCategories ORDER BY [Product Category]");
    RecordsetModel model;
    editCategories(model, rs);
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *grid = new QTableView(&form);
    auto *other = new QLineEdit(&form);
    layout->addWidget(grid);
    layout->addWidget(other);
    grid->setModel(&model);
    model.apply(grid);
    form.show();
    QApplication::setActiveWindow(&form);

    const int line = model.newRowLine();
    ASSERT_EQ(line, 1);
    grid->setFocus();
    grid->setCurrentIndex(model.index(line, 0));
    ASSERT_TRUE(model.setData(model.index(line, 0), QStringLiteral("Tools")));
    msg.expect(QStringLiteral("Changes Unsuccessful"), vbOK);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ProductCategories").toLongLong(), 1);
    ASSERT_NE(model.rowBinder(), nullptr);
    EXPECT_TRUE(model.rowBinder()->isDirty());
    EXPECT_EQ(model.data(model.index(line, 0)).toString(), QStringLiteral("Tools"));

    grid->setFocus();
    ASSERT_TRUE(model.setData(model.index(line, 0), QStringLiteral("Tools 2")));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(db->scalar("SELECT group_concat([Product Category], '|') FROM ProductCategories ORDER BY 1").toText(),
              QStringLiteral("Tools|Tools 2"));
    EXPECT_TRUE(msg.done());
    grid->setModel(nullptr);
}

} // namespace
