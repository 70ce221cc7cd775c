// The row being typed into a recordset-bound grid is saved when the clerk is
// done with it: on leaving the grid for another control of the window, on a
// button of the window, on closing the window and when the window asks for it,
// not only on a change of row. A first row typed into an empty grid is saved
// each of these ways.

#include "tav_test.h"

#include "db/database.h"
#include "db/recordset.h"
#include "schema/schema_builder.h"
#include "ui/GridRowCommit.h"
#include "ui/RecordsetModel.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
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
        model.setColumns({GridColumn::of(QStringLiteral("Product Category"), QString(), 1800, true, false)});
        model.setRecordset(&rs);
        model.setEditing(true, true, false);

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
        if (QLatin1String(c.name) == QLatin1String("a button")) {
            EXPECT_TRUE(clickedAfterSave);
        }
        EXPECT_TRUE(msg.done());
        grid->setModel(nullptr);
    }
}

} // namespace
