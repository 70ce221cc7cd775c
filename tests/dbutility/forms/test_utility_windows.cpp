// The table view (rows shown in ID order, edits saved, deletes only after the
// question, the grid following the window) and the structure print preview
// (its layout, its right-button menu, its print).

#include "forms/DatabaseForm.h"
#include "forms/ExecuteSql.h"
#include "forms/PrintPreviewForm.h"
#include "forms/StartUtility.h"
#include "forms/TableView.h"
#include "forms/TavDBTableStructure.h"
#include "forms/TavUtilsMainMenu.h"

#include "core/UtilityLog.h"
#include "core/UtilityState.h"

#include "db/database.h"
#include "db/recordset.h"
#include "report/printer_setup.h"
#include "tav_test.h"
#include "ui/MdiChild.h"
#include "ui/RecordsetModel.h"
#include "ui/Twips.h"
#include "ui/testing/grid_typing.h"
#include "ui/testing/scripted_msg_gtest.h"

#include "errors/message_sink.h"
#include "errors/program_end.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableView>
#include <QTableWidget>

namespace {

class UtilityWindowsTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        const QString path = tempPath(QStringLiteral("db.MDB"));
        OpenOptions o;
        o.create = true;
        Database::open(path, o)->executeScript(QStringLiteral(
                "CREATE TABLE Parts (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT(10), Price CURRENCY);"
                "INSERT INTO Parts (ID, Code, Price) VALUES (3, 'C', 3), (1, 'A', 1), (2, 'B', 2);"));
        openUtilityDatabase(path);
    }
    void TearDown() override
    {
        TableView::closeAll();
        if (PrintPreviewForm *p = PrintPreviewForm::instance()) p->close();
        QApplication::processEvents();
        closeUtilityDatabase();
        TavTest::TearDown();
    }
    Database &db() { return *UtilityDB().db; }
    // The database window on Parts and Bins, each with an index.
    DatabaseForm *openIndexedTables()
    {
        db().executeScript(QStringLiteral("CREATE INDEX PartsPrice ON Parts (Price);"
                                          "CREATE TABLE Bins (ID INTEGER PRIMARY KEY AUTOINCREMENT, Bin TEXT(10));"
                                          "CREATE INDEX BinsBin ON Bins (Bin);"));
        OpenDatabaseForm(UtilityDB().path);
        return DatabaseForm::mainInstance();
    }
    static int rowOf(DatabaseForm *main, const char *table)
    {
        for (int r = 0; r < main->grid()->rowCount(); ++r)
            if (main->grid()->item(r, 1)->text() == QLatin1String(table)) return r;
        return -1;
    }
    // The index lists shown under this caption.
    static std::vector<DatabaseForm *> indexWindows(const QString &title)
    {
        std::vector<DatabaseForm *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = dynamic_cast<DatabaseForm *>(w); f && f->isVisible() && f->windowTitle() == title)
                found.push_back(f);
        return found;
    }
};

} // namespace

TEST_F(UtilityWindowsTest, TheTableViewShowsRowsInIdOrderAndSavesEdits)
{
    TableView::open(QStringLiteral("Parts"));
    TableView *view = TableView::instance();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("SELECT * FROM [Parts] ORDER BY ID"));
    EXPECT_EQ(formTag(view), QStringLiteral("Parts"));
    // It opens at its own place on the screen.
    EXPECT_NEAR(formLeftTwips(view), 3816, 15);
    EXPECT_NEAR(formTopTwips(view), 2388, 15);
    // At the size it was laid out at, the grid down to the count below it.
    EXPECT_EQ(view->size(), QSize(twipsToPixels(5760), twipsToPixels(6408)));
    EXPECT_EQ(view->findChild<QLabel *>(QStringLiteral("Data1"))->text(), QStringLiteral("3"));
    // Exit carries a picture beside its caption, as the utility's other Exits do.
    EXPECT_FALSE(view->findChild<QPushButton *>(QStringLiteral("Exit"))->icon().isNull());
    RecordsetModel *model = view->model();
    EXPECT_EQ(model->cellText(0, 1), QStringLiteral("A"));
    EXPECT_EQ(model->cellText(2, 1), QStringLiteral("C"));

    // "Import Data" opens the import window on the view's table.
    view->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QWidget *import = view->findChild<QWidget *>(QStringLiteral("ImportData"));
    ASSERT_NE(import, nullptr);
    EXPECT_TRUE(import->isVisible());

    ASSERT_TRUE(model->setData(model->index(1, 1), QStringLiteral("B2"), Qt::EditRole));
    ASSERT_TRUE(model->submitRow());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Code FROM Parts WHERE ID = 2")).toText(), QStringLiteral("B2"));
}

TEST_F(UtilityWindowsTest, ARowIsDeletedOnlyAfterTheQuestion)
{
    TableView::open(QStringLiteral("Parts"));
    TableView *view = TableView::instance();
    auto *grid = view->findChild<QTableView *>(QStringLiteral("TDBGridS1"));
    grid->setCurrentIndex(view->model()->index(0, 1));
    for (const int answer : {vbNo, vbYes}) {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Delete Record"), answer,
                               QStringLiteral("Delete this record from Parts?"), MsgIcon::Question, MsgButtons::YesNo});
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(grid, &del);
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Parts")).toLongLong(), answer == vbYes ? 2 : 3);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Parts WHERE ID = 1")).toLongLong(), 0);
}

// The first row typed into an empty table is written when the clerk leaves
// the grid for a button or presses Exit, the cell's editor still open.
TEST_F(UtilityWindowsTest, TheFirstRowTypedIntoAnEmptyTableIsWritten)
{
    db().execute(QStringLiteral("CREATE TABLE Bins (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT(10))"));
    for (const bool exit : {false, true}) {
        SCOPED_TRACE(exit ? "Exit" : "leaving the grid");
        ScriptedMsg msg(gtestMsgFailure());
        db().execute(QStringLiteral("DELETE FROM Bins"));
        TableView::open(QStringLiteral("Bins"));
        TableView *view = TableView::instance();
        ASSERT_NE(view, nullptr);
        QApplication::setActiveWindow(view);
        ASSERT_EQ(view->model()->newRowLine(), 0); // an empty table: the new-row line only
        auto *grid = view->findChild<QTableView *>(QStringLiteral("TDBGridS1"));
        grid->setFocus();
        ASSERT_TRUE(typeGridRow(grid, 0, {{1, QStringLiteral("BIN-1")}}));
        auto *exitButton = view->findChild<QPushButton *>(QStringLiteral("Exit"));
        if (exit)
            exitButton->click();
        else
            exitButton->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat(Code) FROM Bins")).toText(), QStringLiteral("BIN-1"));
        EXPECT_TRUE(msg.done());
    }
}

// Twelve fields give thirteen lines (the heading first), 252 twips apart, each
// with a rule from its third column to the window's edge; a new layout starts
// from an emptied window, and the rules follow the window's width.
TEST_F(UtilityWindowsTest, ThePrintPreviewLaysOutOneLinePerGridRow)
{
    QList<QStringList> rows{{QStringLiteral("Column"), QStringLiteral("Type"), QStringLiteral("Size")}};
    for (int i = 1; i <= 12; ++i)
        rows << QStringList{QStringLiteral("F%1").arg(i), QStringLiteral("Text"), QStringLiteral("10")};
    PrintPreviewForm &p = PrintPreviewForm::showStructure(QStringLiteral("Parts"), rows, 4500, 3600);
    PrintPreviewForm::showStructure(QStringLiteral("Parts"), rows, 4500, 3600);
    ASSERT_EQ(p.rowCount(), 13);
    EXPECT_EQ(p.findChildren<QLabel *>().size(), 1 + 13 * 3);
    EXPECT_EQ(p.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Parts"));
    EXPECT_EQ(p.cell(0, 0)->text(), QStringLiteral("Column"));
    EXPECT_EQ(p.cell(12, 0)->text(), QStringLiteral("F12"));
    EXPECT_EQ(p.cell(12, 0)->y(), twipsToPixels(13 * 252));
    EXPECT_EQ(p.cell(12, 1)->x(), twipsToPixels(1332));
    EXPECT_EQ(p.cell(12, 2)->x(), twipsToPixels(2664));
    EXPECT_EQ(p.width(), twipsToPixels(4700));
    EXPECT_EQ(p.height(), twipsToPixels(3900));
    EXPECT_EQ(p.findChild<QLabel *>(QStringLiteral("Label1"))->width(), p.width() - twipsToPixels(100));
    for (const int width : {p.width(), p.width() + 200}) {
        p.resize(width, p.height());
        const QFrame *rule = p.rule(5);
        EXPECT_EQ(rule->x(), p.cell(5, 2)->x() + p.cell(5, 2)->width());
        EXPECT_EQ(rule->x() + rule->width(), width);
    }
}

// A field name longer than the laid-out 1332 twips (the company's own tables
// have many: "DeliveryAddressLine3") shows whole: its column widens to the
// widest text, the next columns stand at the widths of the labels before them
// as laid out, each rule still runs from the third column to the window's
// edge, and the window is at least wide enough for the three columns.
TEST_F(UtilityWindowsTest, ThePrintPreviewShowsLongFieldNamesWhole)
{
    const QList<QStringList> rows{
            {QStringLiteral("Column"), QStringLiteral("Type"), QStringLiteral("Size")},
            {QStringLiteral("ID"), QStringLiteral("Long"), QStringLiteral("4")},
            {QStringLiteral("DeliveryAddressLine3"), QStringLiteral("Text"), QStringLiteral("50")},
            {QStringLiteral("LastPaymentAmountIncludingTax"), QStringLiteral("Currency"), QStringLiteral("8")}};
    PrintPreviewForm &p = PrintPreviewForm::showStructure(QStringLiteral("Debtors"), rows, 3000, 2000);
    ASSERT_EQ(p.rowCount(), 4);
    for (int i = 0; i < p.rowCount(); ++i) {
        SCOPED_TRACE(i);
        for (int c = 0; c < 3; ++c) {
            const QLabel *l = p.cell(i, c);
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->margin())
                    << l->text().toStdString();
            EXPECT_GE(l->width(), twipsToPixels(1332));
            EXPECT_EQ(l->width(), p.cell(0, c)->width());
        }
        EXPECT_EQ(p.cell(i, 0)->x(), 0);
        EXPECT_EQ(p.cell(i, 1)->x(), p.cell(i, 0)->width());
        EXPECT_EQ(p.cell(i, 2)->x(), p.cell(i, 0)->width() + p.cell(i, 1)->width());
        EXPECT_EQ(p.rule(i)->x(), p.cell(i, 2)->x() + p.cell(i, 2)->width());
        EXPECT_EQ(p.rule(i)->x() + p.rule(i)->width(), p.width());
    }
    EXPECT_GT(p.cell(0, 0)->width(), twipsToPixels(1332));
    EXPECT_EQ(p.cell(0, 1)->width(), twipsToPixels(1332));
    EXPECT_GE(p.width(), p.cell(0, 2)->x() + p.cell(0, 2)->width());
    EXPECT_EQ(p.findChild<QLabel *>(QStringLiteral("Label1"))->width(), p.width() - twipsToPixels(100));
}

// The table view's grid takes the window's width less 200 twips and grows and
// shrinks with its height; the row count stays directly under the grid.
TEST_F(UtilityWindowsTest, TheTableViewsGridFollowsTheWindowWithTheCountBelowIt)
{
    TableView::open(QStringLiteral("Parts"));
    TableView *view = TableView::instance();
    ASSERT_NE(view, nullptr);
    auto *grid = view->findChild<QTableView *>(QStringLiteral("TDBGridS1"));
    auto *count = view->findChild<QLabel *>(QStringLiteral("Data1"));
    view->resize(twipsToPixels(6000), twipsToPixels(6000));
    QApplication::processEvents();
    const int gridHeight = grid->height();
    for (const int grow : {0, 1500, -900}) {
        SCOPED_TRACE(grow);
        view->resize(twipsToPixels(6000 + grow), twipsToPixels(6000) + twipsToPixels(grow));
        QApplication::processEvents();
        EXPECT_EQ(grid->width(), view->width() - twipsToPixels(200));
        EXPECT_EQ(grid->height(), gridHeight + twipsToPixels(grow));
        EXPECT_EQ(count->y(), grid->y() + grid->height());
        EXPECT_LE(count->y() + count->height(), view->height());
    }
}

// A right click on the preview offers its one item "Print"; a left click
// offers nothing.
TEST_F(UtilityWindowsTest, OnlyTheRightButtonOffersPrintOnThePreview)
{
    QList<QStringList> rows{{QStringLiteral("Column"), QStringLiteral("Type"), QStringLiteral("Size")}};
    PrintPreviewForm &p = PrintPreviewForm::showStructure(QStringLiteral("Parts"), rows, 4500, 3600);
    auto *menu = p.findChild<QMenu *>(QStringLiteral("PrintMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Print"));
    const QPointF at(twipsToPixels(2000), twipsToPixels(1200));
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        QMouseEvent press(QEvent::MouseButtonPress, at, p.mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(&p, &press);
        EXPECT_EQ(menu->isVisible(), button == Qt::RightButton);
    }
    menu->hide();
}

// The preview is a page: it shows the system's window colour (the colour
// behind text), and its menu's "Print" sends what it shows to the current
// printer at once, without asking for a printer.
TEST_F(UtilityWindowsTest, ThePreviewIsAWhitePageThatPrintsAtOnceOnTheCurrentPrinter)
{
    QList<QStringList> rows{{QStringLiteral("Column"), QStringLiteral("Type"), QStringLiteral("Size")},
                            {QStringLiteral("Code"), QStringLiteral("Text"), QStringLiteral("10")}};
    PrintPreviewForm &p = PrintPreviewForm::showStructure(QStringLiteral("Parts"), rows, 4500, 3600);
    // Below the lines, where nothing is drawn: the bare window.
    const QImage shot = p.grab().toImage();
    EXPECT_EQ(shot.pixelColor(twipsToPixels(2000), twipsToPixels(3000)), p.palette().color(QPalette::Base));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("structure.pdf"));
    const QString printer = currentReportPrinter();
    setCurrentReportPrinter(PrintToPdfName);
    setPdfFileNameAsker([&](const QString &) { return pdf; });
    // Any window that asks is noted and closed.
    QString asked;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            asked = box->objectName();
            box->close();
        }
    });
    closer.start();
    const bool printed = p.printForm();
    closer.stop();
    setPdfFileNameAsker({});
    setCurrentReportPrinter(printer);
    EXPECT_EQ(asked, QString());
    EXPECT_TRUE(printed);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// A table with more fields than the preview has room for (the customer table
// has 83): every line can be scrolled into the window, its rule to the page's
// edge, and the print takes them all, going on over further sheets; a short
// list prints on one sheet.
TEST_F(UtilityWindowsTest, ALongFieldListScrollsInThePreviewAndPrintsWhole)
{
    QList<QStringList> rows{{QStringLiteral("Column"), QStringLiteral("Type"), QStringLiteral("Size")}};
    for (int i = 1; i <= 83; ++i)
        rows << QStringList{QStringLiteral("Field%1").arg(i), QStringLiteral("Text"), QStringLiteral("20")};
    PrintPreviewForm &p = PrintPreviewForm::showStructure(QStringLiteral("Debtors"), rows, 4500, 3600);
    ASSERT_EQ(p.rowCount(), 84);
    auto *frame = p.findChild<QScrollArea *>();
    // The page is as wide as the window shows it, beside the scroll bar.
    if (frame) { EXPECT_EQ(frame->widget()->width(), frame->viewport()->width()); }
    for (const int i : {0, 40, 83}) {
        SCOPED_TRACE(i);
        QLabel *label = p.cell(i, 0);
        if (frame) frame->ensureWidgetVisible(label, 0, 0);
        QApplication::processEvents();
        const QRect shown(label->mapTo(&p, QPoint()), label->size());
        EXPECT_TRUE(p.rect().contains(shown)) << "at " << shown.y() << " in a window " << p.height() << " high";
        const QFrame *rule = p.rule(i);
        EXPECT_EQ(rule->x(), p.cell(i, 2)->x() + p.cell(i, 2)->width());
        EXPECT_EQ(rule->x() + rule->width(), rule->parentWidget()->width());
        EXPECT_GT(rule->width(), 0);
    }

    QTemporaryDir dir;
    const QString printer = currentReportPrinter();
    setCurrentReportPrinter(PrintToPdfName);
    const auto sheets = [&](PrintPreviewForm &preview, const QString &name) {
        const QString pdf = dir.filePath(name);
        setPdfFileNameAsker([&](const QString &) { return pdf; });
        EXPECT_TRUE(preview.printForm());
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly)) return -1;
        return int(QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
    };
    const int longSheets = sheets(p, QStringLiteral("long.pdf"));
    // 85 lines of 252 twips on sheets that hold about 30 at the preview's width.
    EXPECT_GE(longSheets, 3);
    p.close();
    QApplication::processEvents();
    PrintPreviewForm &shortList = PrintPreviewForm::showStructure(QStringLiteral("Parts"), rows.mid(0, 3), 4500, 3600);
    EXPECT_EQ(sheets(shortList, QStringLiteral("short.pdf")), 1);
    setPdfFileNameAsker({});
    setCurrentReportPrinter(printer);
}

// Drop Index drops the index from the index window's own table and lists that
// table's indexes again in a new window, whatever table the database window
// has selected meanwhile; the window the index was dropped from stays.
// A table that another program holds locked when the clerk opens it: the
// lock box's Yes opens it again, and once the lock has gone the table view
// shows the table, as though the first try had not failed.
TEST_F(UtilityWindowsTest, OpeningALockedTableIsTriedAgainOnRetry)
{
    // A file in the engine's rollback journal, where a writer's lock keeps readers out.
    const QString path = UtilityDB().path;
    closeUtilityDatabase();
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    OpenOptions readOnly;
    readOnly.readOnly = true;
    UtilityDB().db = Database::open(path, readOnly);
    UtilityDB().path = path;
    db().setBusyTimeout(0);
    OpenDatabaseForm(path);
    DatabaseForm *main = DatabaseForm::mainInstance();
    ASSERT_NE(main, nullptr);
    main->grid()->setCurrentCell(0, 1);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    // The other program lets go while the lock box is up; the clerk answers Yes.
    struct ReleasingSink : MessageSink {
        sqlite3 *&holder;
        QStringList titles;
        explicit ReleasingSink(sqlite3 *&h) : holder(h) {}
        int show(const MsgRequest &box) override
        {
            titles << box.title;
            if (holder) {
                sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
                sqlite3_close(holder);
                holder = nullptr;
            }
            return box.buttons == MsgButtons::YesNo ? vbYes : vbRetry;
        }
        std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    } sink(other);
    MessageSink *before = setMessageSink(&sink);
    main->openTable();
    setMessageSink(before);
    if (other) sqlite3_close(other);

    EXPECT_EQ(sink.titles, QStringList{QStringLiteral("Data Contention")});
    TableView *view = TableView::instance();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("SELECT * FROM [Parts] ORDER BY ID"));
    main->close();
}

TEST_F(UtilityWindowsTest, ADroppedIndexIsListedAgainForItsOwnTable)
{
    DatabaseForm *main = openIndexedTables();
    ASSERT_NE(main, nullptr);
    main->grid()->setCurrentCell(rowOf(main, "Parts"), 1);
    main->listIndexes();
    const auto parts = indexWindows(QStringLiteral("Index structure for Parts"));
    ASSERT_EQ(parts.size(), 1u);
    ASSERT_EQ(parts[0]->grid()->item(0, 0)->text(), QStringLiteral("PartsPrice"));

    main->grid()->setCurrentCell(rowOf(main, "Bins"), 1);
    parts[0]->grid()->setCurrentCell(0, 0);
    ScriptedMsg msg(gtestMsgFailure());
    parts[0]->dropIndex();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat(name) FROM sqlite_master WHERE type = 'index'")).toText(),
              QStringLiteral("BinsBin"));
    EXPECT_EQ(indexWindows(QStringLiteral("Index structure for Parts")).size(), 2u);
    EXPECT_TRUE(indexWindows(QStringLiteral("Index structure for Bins")).empty());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = dynamic_cast<DatabaseForm *>(w); f && f != main) f->close();
    main->close();
}

// A dropped table takes its structure window and its index lists with it (the
// structure window would go on changing a table that is no longer there); the
// index list of another table stays, and a drop answered No closes nothing.
TEST_F(UtilityWindowsTest, ADroppedTableTakesItsStructureWindowAndIndexListsWithIt)
{
    DatabaseForm *main = openIndexedTables();
    ASSERT_NE(main, nullptr);
    const auto select = [main](const char *table) { main->grid()->setCurrentCell(rowOf(main, table), 1); };
    const auto indexLists = [](const char *table) {
        return indexWindows(QLatin1String("Index structure for ") + QLatin1String(table)).size();
    };
    const auto structureOf = [](const char *table) {
        const TavDBTableStructure *w = TavDBTableStructure::instance();
        return w && w->isVisible() && w->table() == QLatin1String(table);
    };
    select("Bins");
    main->listIndexes();
    select("Parts");
    main->listIndexes();
    main->listStructure();
    ASSERT_EQ(indexLists("Bins"), 1u);
    ASSERT_EQ(indexLists("Parts"), 1u);
    ASSERT_TRUE(structureOf("Parts"));

    const QString question = QStringLiteral("Drop the table Parts and all its data?");
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Confirm Drop Table"), vbNo, question});
        main->dropTable();
        EXPECT_TRUE(msg.done());
    }
    QApplication::processEvents();
    EXPECT_EQ(indexLists("Parts"), 1u);
    EXPECT_TRUE(structureOf("Parts"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Confirm Drop Table"), vbYes, question});
        main->dropTable();
        EXPECT_TRUE(msg.done());
    }
    QApplication::processEvents();
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'Parts'")).isNull());
    EXPECT_EQ(indexLists("Parts"), 0u);
    EXPECT_FALSE(structureOf("Parts"));
    EXPECT_EQ(indexLists("Bins"), 1u);
    main->close();
}

// The database window and its index lists: the main window offers the table
// functions and holds the "DatabaseForm" tag, an index list offers only the
// index functions and holds none; a double click on an index list opens the
// table selected in the main window; closing an index list closes nothing,
// closing the main window closes the database. The main window's grid keeps
// to its width less 200 twips as the window is resized.
TEST_F(UtilityWindowsTest, TheDatabaseWindowAndItsIndexLists)
{
    db().executeScript(QStringLiteral("CREATE INDEX PartsPrice ON Parts (Price DESC);"
                                      "CREATE TABLE Bins (ID INTEGER PRIMARY KEY AUTOINCREMENT, Bin TEXT(10));"));
    OpenDatabaseForm(UtilityDB().path);
    DatabaseForm *main = DatabaseForm::mainInstance();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(formTag(main), QStringLiteral("DatabaseForm"));
    const auto menuEnabled = [](DatabaseForm *form, const char *name) {
        return form->findChild<QMenu *>(QLatin1String(name))->menuAction()->isEnabled();
    };
    EXPECT_TRUE(menuEnabled(main, "TavUtilsDBFunctions"));
    EXPECT_FALSE(menuEnabled(main, "TavUtilsIndexFunctions"));
    // Exit carries a picture beside its caption, as the main menu's buttons do.
    EXPECT_FALSE(main->findChild<QPushButton *>(QStringLiteral("Exit"))->icon().isNull());

    main->resize(twipsToPixels(9000), twipsToPixels(8000));
    QApplication::processEvents();
    EXPECT_NEAR(main->grid()->width(), main->centralWidget()->width() - twipsToPixels(200), 1);
    EXPECT_GT(main->grid()->height(), twipsToPixels(8000 - 2000) - twipsToPixels(1080));

    for (int r = 0; r < main->grid()->rowCount(); ++r)
        if (main->grid()->item(r, 1)->text() == QLatin1String("Parts")) main->grid()->setCurrentCell(r, 1);
    ASSERT_EQ(DatabaseForm::selectedTable(), QStringLiteral("Parts"));
    main->listIndexes();
    DatabaseForm *list = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = dynamic_cast<DatabaseForm *>(w); f && f != main && f->isVisible()) list = f;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Index structure for Parts"));
    EXPECT_EQ(formTag(list), QString());
    EXPECT_FALSE(menuEnabled(list, "TavUtilsDBFunctions"));
    EXPECT_TRUE(menuEnabled(list, "TavUtilsIndexFunctions"));
    ASSERT_EQ(list->grid()->rowCount(), 1);
    EXPECT_EQ(list->grid()->item(0, 1)->text(), QStringLiteral("-Price"));

    // A double click on the index list opens the main window's table.
    list->grid()->setCurrentCell(0, 0);
    emit list->grid()->cellDoubleClicked(0, 0);
    ASSERT_NE(TableView::instance(), nullptr);
    EXPECT_EQ(TableView::instance()->windowTitle(), QStringLiteral("SELECT * FROM [Parts] ORDER BY ID"));
    TableView::closeAll();

    list->close();
    QApplication::processEvents();
    EXPECT_TRUE(UtilityDB().isOpen());
    main->close();
    EXPECT_FALSE(UtilityDB().isOpen());
}

// Opening another database from the main menu closes the windows that worked
// on the one before (the SQL window and the table view held that file), so no
// window is left running statements on a database that is no longer open.
// The start-up shows the main menu with its version; a command line of blanks
// only opens nothing (no login is asked), one naming a file opens it after
// the login prompts.
TEST_F(UtilityWindowsTest, TheStartUpOpensTheFileItsCommandLineNamesAndNothingForBlanks)
{
    const QString first = UtilityDB().path;
    {
        ScriptedMsg msg(gtestMsgFailure());
        startUtilityWindows({QStringLiteral("   "), QStringLiteral(" ")});
        EXPECT_TRUE(msg.done());
    }
    EXPECT_TRUE(TavUtilsMainMenu::instance().isVisible());
    EXPECT_TRUE(TavUtilsMainMenu::instance()
                        .findChild<QLabel *>(QStringLiteral("Label1"))
                        ->text()
                        .startsWith(QStringLiteral("version ")));
    EXPECT_EQ(UtilityDB().path, first);

    const QString second = tempPath(QStringLiteral("second.MDB"));
    {
        OpenOptions o;
        o.create = true;
        Database::open(second, o)->execute(QStringLiteral("CREATE TABLE Bins (ID INTEGER)"));
    }
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expectInput(QStringLiteral("User Name"), QStringLiteral("Admin"));
        msg.expectInput(QStringLiteral("Password"), QString());
        startUtilityWindows({second});
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(UtilityDB().path, second);
    if (DatabaseForm *main = DatabaseForm::mainInstance()) main->close();
    TavUtilsMainMenu::instance().hide();
}

// The main menu's buttons carry a picture beside their caption.
TEST_F(UtilityWindowsTest, TheMainMenusButtonsCarryPictures)
{
    for (const char *name :
         {"Exit", "EqualiseDatabase", "OpenDataBase", "BRepairDatabase", "Command1", "BUpgradeDatabase"}) {
        const auto *b = TavUtilsMainMenu::instance().findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
    }
}

TEST_F(UtilityWindowsTest, OpeningAnotherDatabaseClosesTheWindowsOfTheOneBefore)
{
    const QString second = tempPath(QStringLiteral("second.MDB"));
    {
        OpenOptions o;
        o.create = true;
        Database::open(second, o)->executeScript(
                QStringLiteral("CREATE TABLE Bins (ID INTEGER PRIMARY KEY AUTOINCREMENT, Bin TEXT(10));"));
    }
    OpenDatabaseForm(UtilityDB().path);
    DatabaseForm *main = DatabaseForm::mainInstance();
    ASSERT_NE(main, nullptr);
    const auto visibleSqlWindows = [] {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<ExecuteSql *>(w) && w->isVisible()) ++n;
        return n;
    };
    main->findChild<QPushButton *>(QStringLiteral("BExecuteSQL"))->click();
    TableView::open(QStringLiteral("Parts"));
    ASSERT_EQ(visibleSqlWindows(), 1);
    ASSERT_TRUE(TableView::instance() && TableView::instance()->isVisible());

    ScriptedMsg msg(gtestMsgFailure());
    msg.expectInput(QStringLiteral("User Name"), QStringLiteral("Admin"));
    msg.expectInput(QStringLiteral("Password"), QString());
    TavUtilsMainMenu::instance().openDatabase(second);
    EXPECT_TRUE(msg.done());
    QApplication::processEvents();
    EXPECT_EQ(UtilityDB().path, second);
    EXPECT_EQ(main->windowTitle(), second);
    EXPECT_EQ(visibleSqlWindows(), 0);
    EXPECT_FALSE(TableView::instance() && TableView::instance()->isVisible());
    main->close();
}

// A row the table will not take (a value its unique index already holds) keeps
// the window open with the engine's message; Escape in the grid drops that
// row's edits, and Exit then closes the window with the table as it was.
TEST_F(UtilityWindowsTest, EscapeDropsARowTheTableWillNotTakeSoExitCloses)
{
    db().execute(QStringLiteral("CREATE UNIQUE INDEX PartsCode ON Parts (Code)"));
    TableView::open(QStringLiteral("Parts"));
    QPointer<TableView> view = TableView::instance();
    ASSERT_NE(view, nullptr);
    RecordsetModel *model = view->model();
    auto *grid = view->findChild<QTableView *>(QStringLiteral("TDBGridS1"));
    auto *exit = view->findChild<QPushButton *>(QStringLiteral("Exit"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Changes Unsuccessful"), vbOK});
    grid->setCurrentIndex(model->index(1, 1));
    ASSERT_TRUE(model->setData(model->index(1, 1), QStringLiteral("A"), Qt::EditRole));
    view->close();
    QApplication::processEvents();
    ASSERT_TRUE(view && view->isVisible());
    EXPECT_TRUE(msg.done());

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(grid, &esc);
    EXPECT_EQ(model->cellText(1, 1), QStringLiteral("B"));
    exit->click();
    QApplication::processEvents();
    EXPECT_FALSE(view && view->isVisible());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat(Code, '') FROM (SELECT Code FROM Parts ORDER BY ID)"))
                      .toText(),
              QStringLiteral("ABC"));
    EXPECT_TRUE(msg.done());
}

// Opening another database closes the table view even while it holds a row
// the table refused: the clerk is told once why the row was not saved, the
// row is dropped with the database it belonged to, and no window is left on
// the database that was closed (its Exit would reach a closed file).
TEST_F(UtilityWindowsTest, AnotherDatabaseClosesTheTableViewOverARefusedRow)
{
    const QString first = UtilityDB().path;
    const QString second = tempPath(QStringLiteral("second.MDB"));
    {
        OpenOptions o;
        o.create = true;
        Database::open(second, o)->executeScript(QStringLiteral("CREATE TABLE Bins (ID INTEGER PRIMARY KEY);"));
    }
    db().execute(QStringLiteral("CREATE UNIQUE INDEX PartsCode ON Parts (Code)"));
    OpenDatabaseForm(first);
    DatabaseForm *main = DatabaseForm::mainInstance();
    ASSERT_NE(main, nullptr);
    TableView::open(QStringLiteral("Parts"));
    QPointer<TableView> view = TableView::instance();
    ASSERT_NE(view, nullptr);
    RecordsetModel *model = view->model();
    ASSERT_TRUE(model->setData(model->index(1, 1), QStringLiteral("A"), Qt::EditRole));

    ScriptedMsg msg(gtestMsgFailure());
    msg.expectInput(QStringLiteral("User Name"), QStringLiteral("Admin"));
    msg.expectInput(QStringLiteral("Password"), QString());
    msg.expect(ExpectedBox{QStringLiteral("Changes Unsuccessful"), vbOK});
    TavUtilsMainMenu::instance().openDatabase(second);
    QApplication::processEvents();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(UtilityDB().path, second);
    ASSERT_FALSE(view && view->isVisible());
    main->close();
    EXPECT_EQ(Database::open(first)
                      ->scalar(QStringLiteral("SELECT group_concat(Code, '') FROM (SELECT Code FROM Parts "
                                              "ORDER BY ID)"))
                      .toText(),
              QStringLiteral("ABC"));
}

namespace {

// The utility's log as written so far.
QString utilityLogText()
{
    QFile log(utilityLogPath());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

} // namespace

// A failed open and a failed Copy Data reach the error handler under their own
// names, so the log says which of the two failed: an open the engine refuses
// under "Tav Utils Open Database", a copy that cannot write its new file under
// "Tav Utils Copy Data" (each handler's end ends the program).
TEST_F(UtilityWindowsTest, FailuresAreLoggedUnderTheActionThatFailed)
{
    openUtilityLog();
    int exitCode = -1;
    {
        ScopedExitFunction exit([&](int code) { exitCode = code; });
        ScriptedMsg msg(gtestMsgFailure());
        msg.expectInput(QStringLiteral("User Name"), QStringLiteral("Admin"));
        msg.expectInput(QStringLiteral("Password"), QString());
        msg.expect(QStringLiteral("Cannot Find File"), vbOK);
        TavUtilsMainMenu::instance().openDatabase(tempPath(QStringLiteral("Missing.MDB")));
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(utilityLogText().contains(QStringLiteral("Tav Utils Open Database"))) << qPrintable(utilityLogText());

    openUtilityLog();
    OpenDatabaseForm(UtilityDB().path);
    DatabaseForm *main = DatabaseForm::mainInstance();
    ASSERT_NE(main, nullptr);
    // The new file's journal cannot be made: a folder stands at its name.
    const QString target = tempPath(QStringLiteral("Copy.MDB"));
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("-journal")));
    QTimer chooser;
    chooser.setInterval(0);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) return;
        chooser.stop();
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(target);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    exitCode = -1;
    {
        ScopedExitFunction exit([&](int code) { exitCode = code; });
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Tavora"), vbOK);
        chooser.start();
        main->copyData();
        chooser.stop();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_TRUE(utilityLogText().contains(QStringLiteral("Tav Utils Copy Data"))) << qPrintable(utilityLogText());
    main->close();
}
