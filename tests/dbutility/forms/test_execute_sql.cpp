// The SQL window as an administrator works it: statements run with their
// result lines, a grid query shown and exported, scripts saved and loaded,
// the code change's boxes.

#include "dbutility/core/company_fixture.h"

#include "forms/ExecuteSql.h"
#include "forms/FileChoice.h"

#include "ui/testing/scripted_msg_gtest.h"
#include "ui/RecordsetModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <sqlite3.h>

#include <vector>

namespace {

class ExecuteSqlTest : public CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        db->execute(QStringLiteral("CREATE TABLE T (A INTEGER, B TEXT(20))"));
        window = std::make_unique<ExecuteSql>(*db);
    }
    void TearDown() override
    {
        setFileChooser({});
        window.reset();
        CompanyFileTest::TearDown();
    }
    void type(const QString &text) { window->instruction()->setPlainText(text); }
    // pointer_now(): "wait" while the hourglass shows, else "normal", for a
    // statement to read the pointer as it stands while it runs.
    bool definePointerNow()
    {
        const auto pointer = [](sqlite3_context *context, int, sqlite3_value **) {
            const QCursor *cursor = QApplication::overrideCursor();
            sqlite3_result_text(context, cursor && cursor->shape() == Qt::WaitCursor ? "wait" : "normal", -1,
                                SQLITE_STATIC);
        };
        return sqlite3_create_function(db->handle(), "pointer_now", 0, SQLITE_UTF8, nullptr, pointer, nullptr,
                                       nullptr) == SQLITE_OK;
    }
    void click(const char *name) { window->findChild<QPushButton *>(QString::fromLatin1(name))->click(); }
    void answerFiles(std::optional<QString> path)
    {
        setFileChooser([path](const FileChoice &) { return path; });
    }
    // Export to a new file, answering the field-names question; the file's bytes.
    QByteArray exportToNewFile(ScriptedMsg &msg, int fieldNamesAnswer)
    {
        const QString path = tempPath(QStringLiteral("out.csv"));
        answerFiles(path);
        msg.expect({QStringLiteral("Export Field Names"), fieldNamesAnswer,
                    QStringLiteral("Export field names as first record?"), MsgIcon::Question, MsgButtons::YesNo});
        click("btnExport");
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }
    std::unique_ptr<ExecuteSql> window;
};

// The row of buttons and the check box at the top carry their captions as
// designed, none of them with an access key.
TEST_F(ExecuteSqlTest, TheCaptionsAreAsDesigned)
{
    const struct {
        const char *control;
        const char *caption;
    } cases[] = {{"btnOpenScript", "Open Script"},
                 {"btnSaveScript", "Save Script"},
                 {"chkPopulateGrid", "SELECT Query populates grid"},
                 {"BExecute", "Execute"},
                 {"btnExport", "Export"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.control);
        auto *b = window->findChild<QAbstractButton *>(QString::fromLatin1(k.control));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromLatin1(k.caption));
    }
}

TEST_F(ExecuteSqlTest, StatementsAppendResultLinesAcrossRuns)
{
    EXPECT_TRUE(window->populateGrid()->isChecked());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Execute SQL"));
    type(QStringLiteral("INSERT INTO T (A) VALUES (1)\n\nINSERT INTO T (A) VALUES (2)"));
    click("BExecute");
    type(QStringLiteral("DELETE FROM Nowhere"));
    click("BExecute");
    const QStringList lines = window->result()->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 5),
              (QStringList{"", "OK : INSERT INTO T (A) VALUES (1)", "1", "OK : INSERT INTO T (A) VALUES (2)", "1"}));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("DELETE FROM Nowhere *** ERROR *** ")));
}

// Each statement's lines are in the result box as soon as it has run, while
// the rest of the script still runs: a statement reads the box as it stands
// when it runs (through a function of the engine), and finds the lines of
// the statements before it.
TEST_F(ExecuteSqlTest, EachStatementsLinesShowWhileTheRunGoesOn)
{
    const auto resultBox = [](sqlite3_context *context, int, sqlite3_value **) {
        const auto *box = static_cast<QPlainTextEdit *>(sqlite3_user_data(context));
        sqlite3_result_text(context, box->toPlainText().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    };
    ASSERT_EQ(sqlite3_create_function(db->handle(), "result_box", 0, SQLITE_UTF8, window->result(), resultBox, nullptr,
                                      nullptr),
              SQLITE_OK);
    type(QStringLiteral("INSERT INTO T (A) VALUES (1)\n// a comment\nINSERT INTO T (A, B) VALUES (2, result_box())"));
    click("BExecute");
    EXPECT_EQ(column(QStringLiteral("T"), QStringLiteral("B")),
              (QStringList{QStringLiteral("<null>"), QStringLiteral("\nOK : INSERT INTO T (A) VALUES (1)\n1\n1")}));
    EXPECT_EQ(window->result()->toPlainText(),
              QStringLiteral("\nOK : INSERT INTO T (A) VALUES (1)\n1\n1\nOK : INSERT INTO T (A, B) VALUES (2, "
                             "result_box())\n1"));
}

// The hourglass shows while statements run; a command word runs its fixed
// procedure with the pointer as it was. A statement reads the pointer as it
// stands while it runs (a function of the engine, through a trigger the
// repair's delete fires).
TEST_F(ExecuteSqlTest, OnlyStatementsShowTheHourglass)
{
    ASSERT_TRUE(definePointerNow());
    db->execute(QStringLiteral("CREATE TEMP TRIGGER SerialGone AFTER DELETE ON SerialNumbers "
                               "BEGIN INSERT INTO T (A, B) VALUES (OLD.ID, pointer_now()); END"));
    for (int i = 0; i < 2; ++i)
        db->execute(QStringLiteral("INSERT INTO SerialNumbers (CompanyCode, StockCode, SerialNo) "
                                   "VALUES ('00', 'S1', 'N1')"));
    type(QStringLiteral("Exec:DELETE DUPLICATE"));
    click("BExecute");
    EXPECT_EQ(column(QStringLiteral("T"), QStringLiteral("B")), QStringList{QStringLiteral("normal")});

    db->execute(QStringLiteral("DELETE FROM T"));
    type(QStringLiteral("DELETE FROM SerialNumbers"));
    click("BExecute");
    EXPECT_EQ(column(QStringLiteral("T"), QStringLiteral("B")), QStringList{QStringLiteral("wait")})
            << window->result()->toPlainText().toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The run's cursor is the text's caret: each statement is selected as it
// runs, so a failing one is left selected with the caret at its end; after a
// whole run the caret stands at the end of the text, nothing selected.
TEST_F(ExecuteSqlTest, TheFailingStatementIsLeftSelected)
{
    const QString first = QStringLiteral("INSERT INTO T (A) VALUES (1)\n");
    const QString failing = QStringLiteral("UPDATE Nowhere SET A = 1");
    type(first + failing + QStringLiteral("\nINSERT INTO T (A) VALUES (3)"));
    window->instruction()->moveCursor(QTextCursor::Start);
    click("BExecute");
    EXPECT_EQ(window->instruction()->textCursor().position(), first.size() + failing.size());
    EXPECT_EQ(window->instruction()->textCursor().selectedText(), failing);
    type(QStringLiteral("INSERT INTO T (A) VALUES (4)\n"));
    window->instruction()->moveCursor(QTextCursor::Start);
    click("BExecute");
    EXPECT_EQ(window->instruction()->textCursor().position(), window->instruction()->toPlainText().size());
    EXPECT_FALSE(window->instruction()->textCursor().hasSelection());
}

TEST_F(ExecuteSqlTest, GridQueryIsShownAndExported)
{
    ScriptedMsg msg(gtestMsgFailure());
    // Nothing to export before a grid query.
    msg.expect({QStringLiteral("No Records To Export"), vbOK,
                QStringLiteral("First create a select query to create a record set!"), MsgIcon::Exclamation});
    click("btnExport");

    db->execute(QStringLiteral("INSERT INTO T VALUES (1, 'a, \"b\"'), (2, NULL)"));
    type(QStringLiteral("SELECT A, B FROM T ORDER BY A"));
    click("BExecute");
    ASSERT_EQ(window->gridModel()->rowCount(), 2);
    EXPECT_EQ(window->gridModel()->cellText(0, 1), QStringLiteral("a, \"b\""));
    // The data control under the grid moves its current row.
    ASSERT_NE(window->findChild<QWidget *>(QStringLiteral("Data1")), nullptr);
    for (const auto &[arrow, row] : {std::pair{"Data1Next", 1}, std::pair{"Data1Next", 1}, std::pair{"Data1First", 0},
                                     std::pair{"Data1Last", 1}, std::pair{"Data1Previous", 0}}) {
        window->findChild<QAbstractButton *>(QString::fromLatin1(arrow))->click();
        EXPECT_EQ(window->grid()->currentIndex().row(), row) << arrow;
    }

    EXPECT_EQ(exportToNewFile(msg, vbYes), QByteArray("\"A\",\"B\"\r\n1,\"a, \"\"b\"\"\"\r\n2,\"\"\r\n"));

    // A cancelled or wildcard answer exports nothing.
    answerFiles(QStringLiteral("*.csv"));
    click("btnExport");

    type(QStringLiteral("SELECT A FROM T WHERE A > 5"));
    click("BExecute");
    msg.expect({QStringLiteral("No Records To Export"), vbOK, QStringLiteral("No Records to export!")});
    click("btnExport");
    EXPECT_TRUE(msg.done());
}

// A grid run opens only queries: an action statement that gives rows (a
// RETURNING clause) is refused where it stands, as any other action line,
// and the grid shows the query before it; nothing runs the action.
TEST_F(ExecuteSqlTest, AGridRunRefusesAnActionStatementThatGivesRows)
{
    ScriptedMsg msg(gtestMsgFailure());
    db->execute(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
    const QString action = QStringLiteral("INSERT INTO T (A) VALUES (9) RETURNING A");
    type(QStringLiteral("SELECT A FROM T\n") + action);
    click("BExecute");
    // The query's count line, then the action line's error: the grid shows the query.
    const QStringList lines = window->result()->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << window->result()->toPlainText().toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("1"));
    EXPECT_TRUE(lines[2].startsWith(action + QStringLiteral(" *** ERROR *** "))) << lines[2].toStdString();
    EXPECT_EQ(window->gridModel()->rowCount(), 1);
    EXPECT_EQ(exportToNewFile(msg, vbNo), QByteArray("1\r\n"));
    EXPECT_EQ(column(QStringLiteral("T"), QStringLiteral("A")), QStringList{"1"});
    EXPECT_TRUE(msg.done());
}

// Each command asks its file with its own title, filter and starting name, in
// the open form of the dialog but for the script's save: the export file may
// well exist already (the export appends to it).
TEST_F(ExecuteSqlTest, EachFileCommandAsksInItsOwnFormOfTheDialog)
{
    ScriptedMsg msg(gtestMsgFailure());
    std::vector<FileChoice> asked;
    setFileChooser([&asked](const FileChoice &c) -> std::optional<QString> {
        asked.push_back(c);
        return std::nullopt;
    });
    db->execute(QStringLiteral("INSERT INTO T VALUES (1, 'a')"));
    type(QStringLiteral("SELECT A FROM T"));
    click("BExecute");
    click("btnExport");
    click("btnOpenScript");
    type(QStringLiteral("UPDATE T SET A = 1"));
    click("btnSaveScript");
    struct Expected {
        const char *title, *filter, *fileName;
        bool save;
    };
    const Expected expected[] = {
            {"Select Path To Export File To Create", "Text Files|*.CSV", "*.csv", false},
            {"Select Path To Script File To Open", "Script Files|*.SCR", "*.scr", false},
            {"Name to save script file as :", "Script Files|*.SCR", "*.scr", true},
    };
    ASSERT_EQ(asked.size(), std::size(expected));
    for (std::size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i].title, QString::fromLatin1(expected[i].title));
        EXPECT_EQ(asked[i].filter, QString::fromLatin1(expected[i].filter)) << expected[i].title;
        EXPECT_EQ(asked[i].fileName, QString::fromLatin1(expected[i].fileName)) << expected[i].title;
        EXPECT_EQ(asked[i].save, expected[i].save) << expected[i].title;
    }
    EXPECT_TRUE(msg.done());
}

TEST_F(ExecuteSqlTest, ScriptsSaveWithOverwriteQuestionAndLoadTwice)
{
    ScriptedMsg msg(gtestMsgFailure());
    const QString path = tempPath(QStringLiteral("fix.scr"));
    answerFiles(path);
    type(QStringLiteral("UPDATE T SET A = 1"));
    msg.expect(
            {QStringLiteral("Script Saved"), vbOK, QStringLiteral("Script Saved Successfully"), MsgIcon::Information});
    click("btnSaveScript");
    type(QStringLiteral("DELETE FROM T"));
    msg.expect({QStringLiteral("Overwrite Existing File"), vbNo,
                QStringLiteral("File %1 Exists!\n\nOverwrite?").arg(path)});
    msg.expect({QStringLiteral("Script Not Saved"), vbOK, QStringLiteral("Script NOT saved!"), MsgIcon::Exclamation});
    click("btnSaveScript");

    type(QString());
    click("btnOpenScript");
    click("btnOpenScript");
    EXPECT_EQ(window->instruction()->toPlainText(), QStringLiteral("UPDATE T SET A = 1\nUPDATE T SET A = 1\n"));
    EXPECT_TRUE(msg.done());
}

// The code change says nothing when it has gone through (a customer left on a
// placeholder included); a failure is told with the codes of its pass.
TEST_F(ExecuteSqlTest, CodeChangeTellsOnlyItsFailure)
{
    ScriptedMsg msg(gtestMsgFailure());
    addCustomer(QStringLiteral("A"));
    addCustomer(QStringLiteral("B"));
    db->execute(QStringLiteral("INSERT INTO DebtorsUpdate (FromCode, ToCode) VALUES ('A', 'B')"));
    type(QStringLiteral("Exec:Update Debtors"));
    click("BExecute");
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Code FROM Debtors WHERE LedgName = 'Customer B'")).toText(),
              QStringLiteral("yyyyy0"));

    db->execute(QStringLiteral("DELETE FROM DebtorsUpdate"));
    db->execute(QStringLiteral("INSERT INTO DebtorsUpdate (FromCode, ToCode) VALUES ('B', NULL)"));
    msg.expect({QStringLiteral("TavDBUtility"), vbOK});
    click("BExecute");
    EXPECT_TRUE(msg.last().text.endsWith(QStringLiteral("From Code B\n\nTo Code ")));
    EXPECT_TRUE(window->result()->toPlainText().isEmpty());
    EXPECT_TRUE(msg.done());
}

// The code change works under the hourglass, as statements do, and leaves
// the pointer normal when it ends, quietly or with its failure's box. A
// customer's rename reads the pointer as it stands (a function of the engine,
// through a trigger on the customers' table).
TEST_F(ExecuteSqlTest, CodeChangeRunsUnderTheHourglass)
{
    ScriptedMsg msg(gtestMsgFailure());
    ASSERT_TRUE(definePointerNow());
    db->execute(QStringLiteral("CREATE TEMP TRIGGER Renamed AFTER UPDATE ON Debtors "
                               "BEGIN INSERT INTO T (A, B) VALUES (1, pointer_now()); END"));
    addCustomer(QStringLiteral("A"));
    db->execute(QStringLiteral("INSERT INTO DebtorsUpdate (FromCode, ToCode) VALUES ('A', 'C')"));
    type(QStringLiteral("Exec:Update Debtors"));
    click("BExecute");
    EXPECT_EQ(column(QStringLiteral("T"), QStringLiteral("B")), QStringList{QStringLiteral("wait")});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(msg.done());

    db->execute(QStringLiteral("INSERT INTO DebtorsUpdate (FromCode, ToCode) VALUES ('C', NULL)"));
    msg.expect({QStringLiteral("TavDBUtility"), vbOK});
    click("BExecute");
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A larger window gives its height to the grid alone: the instruction and
// result boxes keep theirs; every box takes the width.
TEST_F(ExecuteSqlTest, AGrownWindowGivesItsHeightToTheGrid)
{
    window->show();
    QApplication::processEvents();
    QWidget *const boxes[] = {window->instruction(), window->grid(),
                              window->findChild<QWidget *>(QStringLiteral("Data1")), window->result()};
    std::vector<QRect> before;
    for (QWidget *w : boxes) before.push_back(w->geometry());
    window->resize(window->size() + QSize(300, 200));
    QApplication::processEvents();
    // instruction, grid, data control, result: height and top added
    const int grows[] = {0, 200, 0, 0};
    const int moves[] = {0, 0, 200, 200};
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        SCOPED_TRACE(boxes[i]->objectName().toStdString());
        EXPECT_EQ(boxes[i]->width(), before[i].width() + 300);
        EXPECT_EQ(boxes[i]->height(), before[i].height() + grows[i]);
        EXPECT_EQ(boxes[i]->y(), before[i].y() + moves[i]);
    }
    window->close();
}

TEST_F(ExecuteSqlTest, OpenerShowsOneWindow)
{
    openSqlWindow(nullptr, *db);
    openSqlWindow(nullptr, *db);
    int shown = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ExecuteSQL") && w->isVisible()) ++shown;
    EXPECT_EQ(shown, 1);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ExecuteSQL") && w->isVisible()) w->close();
    QApplication::processEvents();
}

} // namespace
