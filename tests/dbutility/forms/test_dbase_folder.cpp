// A folder of dBase tables opened in the utility: the database window lists
// its tables, the table view shows a table's rows read-only, and every other
// action is refused because it needs a database file.

#include "forms/DatabaseForm.h"
#include "forms/TableView.h"

#include "core/DbaseFolder.h"
#include "core/UtilityState.h"

#include "base/tav_error.h"
#include "tav_test.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <shapefil.h>

namespace {

class DbaseFolderTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        folder = tempPath(QStringLiteral("dbf"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // STOCK: two live records and one marked deleted; a lower-case
        // "parts.dbf" is a table too; a text file is none.
        DBFHandle dbf = DBFCreate(QFile::encodeName(folder + QStringLiteral("/STOCK.DBF")).constData());
        ASSERT_NE(dbf, nullptr);
        DBFAddField(dbf, "CODE", FTString, 10, 0);
        DBFAddField(dbf, "QTY", FTDouble, 10, 2);
        const char *codes[] = {"BOLT", "GONE", "NUT"};
        for (int r = 0; r < 3; ++r) {
            DBFWriteStringAttribute(dbf, r, 0, codes[r]);
            DBFWriteDoubleAttribute(dbf, r, 1, 1.5 * (r + 1));
        }
        DBFMarkRecordDeleted(dbf, 1, 1);
        DBFClose(dbf);
        dbf = DBFCreate(QFile::encodeName(folder + QStringLiteral("/parts.dbf")).constData());
        ASSERT_NE(dbf, nullptr);
        DBFAddField(dbf, "NAME", FTString, 10, 0);
        DBFWriteStringAttribute(dbf, 0, 0, "Washer");
        DBFClose(dbf);
        QFile notes(folder + QStringLiteral("/notes.txt"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("not a table");
    }
    void TearDown() override
    {
        TableView::closeAll();
        if (DatabaseForm *form = DatabaseForm::mainInstance()) form->close();
        QApplication::processEvents();
        closeUtilityDatabase();
        TavTest::TearDown();
    }
    QString folder;
};

} // namespace

TEST_F(DbaseFolderTest, AFolderOrATableOfItOpensTheFolderReadOnly)
{
    const struct {
        QString path;
        QString folder;
    } cases[] = {
            {folder, QDir(folder).absolutePath()},
            {folder + QStringLiteral("/STOCK.DBF"), QDir(folder).absolutePath()},
            {tempPath(QStringLiteral("Company.MDB")), QString()},
    };
    for (const auto &c : cases) EXPECT_EQ(dbaseFolderOf(c.path), c.folder) << c.path.toStdString();

    EXPECT_EQ(dbaseTableNames(folder), (QStringList{"parts", "STOCK"}));
    const ImportSource stock = readDbaseTable(folder, QStringLiteral("STOCK"));
    EXPECT_EQ(stock.fields, (QStringList{"CODE", "QTY"}));
    ASSERT_EQ(stock.records.size(), 2u);
    EXPECT_EQ(stock.records[1][0].toText(), QStringLiteral("NUT"));
    try {
        readDbaseTable(folder, QStringLiteral("stock"));
        ADD_FAILURE() << "a table named in another letter case was read";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 3078);
    }

    openUtilityDatabase(folder + QStringLiteral("/STOCK.DBF"));
    EXPECT_TRUE(UtilityDB().isDbaseFolder());
    EXPECT_FALSE(UtilityDB().isOpen());
    EXPECT_EQ(UtilityDB().dbaseFolder, QDir(folder).absolutePath());
    EXPECT_EQ(UtilityDB().path, QDir(folder).absolutePath()); // the folder is what is open
    closeUtilityDatabase();
    EXPECT_FALSE(UtilityDB().isDbaseFolder());
}

TEST_F(DbaseFolderTest, TheTableViewShowsRowsWithoutEditsDeletesOrImport)
{
    openUtilityDatabase(folder);
    OpenDatabaseForm(folder);
    DatabaseForm *form = DatabaseForm::mainInstance();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), folder);
    ASSERT_EQ(form->grid()->rowCount(), 2);
    EXPECT_EQ(form->grid()->item(1, 1)->text(), QStringLiteral("STOCK"));

    form->grid()->setCurrentCell(1, 1);
    form->openTable();
    TableView *view = TableView::instance();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("STOCK"));
    EXPECT_EQ(view->findChild<QLabel *>(QStringLiteral("Data1"))->text(), QStringLiteral("2"));
    EXPECT_FALSE(view->findChild<QPushButton *>(QStringLiteral("Command1"))->isVisible());
    auto *grid = view->findChild<QTableView *>(QStringLiteral("TDBGridS1"));
    QAbstractItemModel *model = grid->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("BOLT"));
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("4.5"));
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);

    // Typing over a cell changes nothing; Delete asks nothing and removes
    // nothing (an unexpected box fails the test).
    ScriptedMsg msg(gtestMsgFailure());
    grid->setCurrentIndex(model->index(0, 0));
    for (const auto &[key, text] : {std::pair{Qt::Key_X, QStringLiteral("X")}, std::pair{Qt::Key_Return, QString()}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(grid, &press);
    }
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("BOLT"));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(grid, &del);
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(readDbaseTable(folder, QStringLiteral("STOCK")).records.size(), 2u);
}

TEST_F(DbaseFolderTest, EveryOtherActionNeedsADatabaseFile)
{
    openUtilityDatabase(folder);
    OpenDatabaseForm(folder);
    DatabaseForm *form = DatabaseForm::mainInstance();
    ASSERT_NE(form, nullptr);
    form->grid()->setCurrentCell(1, 1);
    const struct {
        QString title;
        std::function<void()> act;
    } cases[] = {
            {QStringLiteral("List Structure"), [form] { form->listStructure(); }},
            {QStringLiteral("List Indexes"), [form] { form->listIndexes(); }},
            {QStringLiteral("Drop Table"), [form] { form->dropTable(); }},
            {QStringLiteral("Create Table"), [form] { form->createTable(); }},
            {QStringLiteral("Copy and Paste Structure"), [form] { form->copyAndPasteStructure(); }},
            {QStringLiteral("List Field Names"), [form] { form->listFieldNames(); }},
            {QStringLiteral("Drop Index"), [form] { form->dropIndex(); }},
            {QStringLiteral("Copy Data"), [form] { form->copyData(); }},
            {QStringLiteral("Execute SQL"),
             [form] { form->findChild<QPushButton *>(QStringLiteral("BExecuteSQL"))->click(); }},
    };
    for (const auto &c : cases) {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{c.title, vbOK, QStringLiteral("This action needs a database file."),
                               MsgIcon::Exclamation, MsgButtons::OK});
        c.act();
        EXPECT_TRUE(msg.done()) << c.title.toStdString();
    }
    // Nothing in the folder changed: the same two tables, STOCK's rows intact.
    EXPECT_EQ(dbaseTableNames(folder), (QStringList{"parts", "STOCK"}));
    EXPECT_EQ(readDbaseTable(folder, QStringLiteral("STOCK")).records.size(), 2u);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
}
