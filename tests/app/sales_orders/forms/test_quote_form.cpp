// The quotation form: a customer quote and a supplier quote request of the
// same number each show their own lines and total; the header saved on
// Update; a line typed into the new-line row written with its header.

#include "sales_orders/orders_fixture.h"

#include "sales_orders/forms/Quotes.h"

#include "shell/core/program_state.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "db/workspace.h"
#include "shell/forms/Calendar.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickLists.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "ui/WindowPlace.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/locale.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <functional>
#include <tuple>

namespace {

class QuoteFormTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        programState().CurrentCompanyCode = QStringLiteral("00");
        for (const char *kind : {"Customer", "Supplier"})
            exec(QStringLiteral("INSERT INTO Quotes (CompanyCode, BranchCode, QuoteNo, StockCode, CustCode, [Date]) "
                                "VALUES ('00', '000', 'Q0012', ?, 'C001', '2024-04-02')"),
                 {QString::fromLatin1(kind)});
        exec(QStringLiteral("INSERT INTO QuoteItems (CompanyCode, BranchCode, QuoteNo, Description, Quantity, "
                            "SellPrice, RemoteTableID) VALUES ('00', '000', 'Q0012', 'Labour', 2.5, 5, 1), "
                            "('00', '000', 'Q0012', 'Parts', 1, 100, 2)"));
    }
    void TearDown() override
    {
        FormRegistry::global().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FormRegistry::global().setMdiArea(nullptr);
        db.reset();
        OpenDatabases::closeAll();
        MainWorkspace().closeAll();
        OrdersTest::TearDown();
    }
    static Quotes *form(QuoteKind kind)
    {
        return FormRegistry::global().find<Quotes>(kind == QuoteKind::Supplier ? QStringLiteral("SupplierQuotesForm")
                                                                               : QStringLiteral("Quotes"));
    }
};

TEST_F(QuoteFormTest, EachKindShowsItsOwnLinesAndTotal)
{
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    ASSERT_TRUE(Quotes::LoadSupplierQuoteRequest(db, QStringLiteral("Q0012")));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Specified Quote Does Not Exist"), vbOK);
        EXPECT_FALSE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q9")));
        EXPECT_TRUE(msg.done());
    }
    Quotes *customer = form(QuoteKind::Customer);
    Quotes *supplier = form(QuoteKind::Supplier);
    ASSERT_TRUE(customer && supplier);
    EXPECT_EQ(supplier->windowTitle(), QStringLiteral("Supplier Quote Request"));
    EXPECT_EQ(customer->findChild<QLineEdit *>(QStringLiteral("Sell"))->text(), QStringLiteral("12.5"));
    EXPECT_EQ(supplier->findChild<QLineEdit *>(QStringLiteral("Sell"))->text(), QStringLiteral("100"));
    EXPECT_EQ(customer->grid()->rowCount(), 2); // its line and the new-line row
    EXPECT_FALSE(customer->findChild<QPushButton *>(QStringLiteral("btnConvertToJobCard"))->isEnabled());
    EXPECT_TRUE(supplier->findChild<QPushButton *>(QStringLiteral("btnConvertToOrder"))->isHidden());
}

TEST_F(QuoteFormTest, UpdateSavesTheHeaderAndALineIsWrittenOnLeavingIt)
{
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    Quotes *f = form(QuoteKind::Customer);
    f->findChild<QCheckBox *>(QStringLiteral("Accepted"))->setChecked(true);
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Quotation Saved"), vbOK);
        f->Update_Click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(QuoteAccepted, ',') FROM Quotes ORDER BY ID")).toText(),
              QStringLiteral("1,0"));

    // A stock code typed into the new-line row brings the item when the row is left.
    QTableWidget *g = f->grid();
    g->setCurrentCell(1, 0);
    g->item(1, 0)->setText(QStringLiteral("b1"));
    g->item(1, 2)->setText(QStringLiteral("3"));
    g->setCurrentCell(0, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Description || '|' || Comments || '|' || RemoteTableID FROM QuoteItems "
                                    "WHERE Quantity = 3"))
                      .toText(),
              QStringLiteral("B1|Item B1|1"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Sell"))->text(), QStringLiteral("42.5"));
    EXPECT_EQ(g->rowCount(), 3);
}

// A quotation's figures stand in their cells as the desktop writes numbers,
// so that a line written again keeps them: on a decimal-comma desktop the
// labour line of 2.5 shows "2,5" and keeps 2.5 when its price is changed; an
// item brought by its code brings its cost and price the same way.
TEST_F(QuoteFormTest, ALineWrittenAgainKeepsItsDecimalsOnADecimalCommaDesktop)
{
    tavtest::pointEnvironmentAt(tempDir(), QStringLiteral("de_DE"));
    Locale::reset();
    exec(QStringLiteral("UPDATE StockMast SET AvgCost = 2.5, SellPrice = 12.5 WHERE CompanyCode = '00' AND Code = 'B1'"));
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    Quotes *f = form(QuoteKind::Customer);
    QTableWidget *g = f->grid();
    ASSERT_EQ(g->rowCount(), 2); // the labour line and the new-line row
    ASSERT_EQ(g->item(0, 0)->text(), QStringLiteral("Labour"));
    EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("2,5"));
    // The lines total is a plain number with the desktop's decimal comma.
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Sell"))->text(), QStringLiteral("12,5"));
    g->setCurrentCell(0, 0);
    g->item(0, 4)->setText(QStringLiteral("6"));
    g->setCurrentCell(1, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Quantity || '|' || SellPrice FROM QuoteItems WHERE Description = 'Labour'"))
                      .toText(),
              QStringLiteral("2.5|6"));

    ASSERT_EQ(g->rowCount(), 2);
    g->item(1, 0)->setText(QStringLiteral("b1"));
    EXPECT_EQ(g->item(1, 3)->text(), QStringLiteral("2,5"));
    g->item(1, 2)->setText(QStringLiteral("2"));
    g->setCurrentCell(0, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cost || '|' || SellPrice FROM QuoteItems WHERE Description = 'B1'")).toText(),
              QStringLiteral("2.5|12.5"));
    // 2.5 x 6 and 2 x 12.5.
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Sell"))->text(), QStringLiteral("40"));
    Locale::reset();
}

// An empty customer quotation of that number (its header only), loaded into the form.
Quotes *emptyQuote(QuoteFormTest &t, const QString &number)
{
    t.exec(QStringLiteral("INSERT INTO Quotes (CompanyCode, BranchCode, QuoteNo, StockCode, CustCode, [Date]) VALUES "
                          "('00', '000', ?, 'Customer', 'C001', '2024-04-02')"),
           {number});
    EXPECT_TRUE(Quotes::LoadCustomerQuote(t.db, number));
    return qobject_cast<Quotes *>(FormRegistry::global().find(QStringLiteral("Quotes")));
}

// The cell editor opened on a cell of the grid.
QLineEdit *openEditor(QTableWidget *g, int row, int col)
{
    g->setCurrentCell(row, col);
    g->editItem(g->item(row, col));
    return qobject_cast<QLineEdit *>(QApplication::focusWidget() && g->isAncestorOf(QApplication::focusWidget())
                                             ? QApplication::focusWidget()
                                             : g->viewport()->findChild<QLineEdit *>());
}

void typeKey(QWidget *w, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

} // namespace

// The first line typed on a quotation without lines has no other row to move
// to: it is written when the clerk leaves the grid, presses Update or closes
// the window, with the stock item it names.
// A line only passed through (nothing typed in it) is not written back: the
// change another clerk made to it meanwhile stays, and the window shows it
// when it is next read.
TEST_F(QuoteFormTest, ALinePassedThroughKeepsAnotherClerksChange)
{
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    Quotes *f = form(QuoteKind::Customer);
    QTableWidget *g = f->grid();
    g->setCurrentCell(0, 2);
    exec(QStringLiteral("UPDATE QuoteItems SET Quantity = 7, Comments = 'Overtime' WHERE Description = 'Labour'"));
    g->setCurrentCell(1, 2); // the line is left untouched
    g->setCurrentCell(0, 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT printf('%g|%s', Quantity, Comments) FROM QuoteItems WHERE Description = "
                                    "'Labour'"))
                      .toText(),
              QStringLiteral("7|Overtime"));
    // A line typed in is written as before.
    g->item(0, 2)->setText(QStringLiteral("8"));
    g->setCurrentCell(1, 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Quantity FROM QuoteItems WHERE Description = 'Labour'")).toDouble(), 8);
}

TEST_F(QuoteFormTest, TheFirstLineOfAnEmptyQuotationIsWritten)
{
    const struct {
        const char *name;
        const char *number;
        std::function<void(Quotes *, ScriptedMsg &)> done;
    } cases[] = {
            {"leaving the grid", "Q0101",
             [](Quotes *f, ScriptedMsg &) { f->findChild<QLineEdit *>(QStringLiteral("SerialNumber"))->setFocus(); }},
            {"Update", "Q0102",
             [](Quotes *f, ScriptedMsg &msg) {
                 msg.expect(QStringLiteral("Quotation Saved"), vbOK);
                 f->findChild<QPushButton *>(QStringLiteral("Update"))->click();
             }},
            {"closing the window", "Q0103", [](Quotes *f, ScriptedMsg &) { formWindow(f)->close(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        Quotes *f = emptyQuote(*this, QString::fromLatin1(c.number));
        ASSERT_NE(f, nullptr);
        f->showForm();
        QApplication::setActiveWindow(formWindow(f)->window());
        QTableWidget *g = f->grid();
        ASSERT_EQ(g->rowCount(), 1); // only the new-line row
        g->setFocus();
        QLineEdit *editor = openEditor(g, 0, 0);
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("a1")); // still in the open cell editor
        c.done(f, msg);
        QApplication::processEvents();
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(i.Description || '|' || i.Comments || '|' || i.QuoteNo, ',') "
                                        "FROM QuoteItems i JOIN Quotes q ON q.ID = i.RemoteTableID WHERE q.QuoteNo = ?"),
                         {QString::fromLatin1(c.number)})
                          .toText(),
                  QStringLiteral("A1|Item A1|") + QString::fromLatin1(c.number));
        EXPECT_TRUE(msg.done());
        FormRegistry::global().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A quotation window of its own (no MDI area) deleted while a line's cell is
// being typed goes quietly: nothing is written, no box shows, nothing fails.
TEST_F(QuoteFormTest, DeletingTheWindowWhileACellIsTypedWritesNothing)
{
    ScriptedMsg msg(gtestMsgFailure());
    Quotes *f = emptyQuote(*this, QStringLiteral("Q0104"));
    ASSERT_NE(f, nullptr);
    f->showForm();
    ASSERT_TRUE(f->isWindow());
    QApplication::setActiveWindow(f);
    QTableWidget *g = f->grid();
    g->setFocus();
    QLineEdit *editor = openEditor(g, 0, 0);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("a1"));
    delete f;
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM QuoteItems WHERE QuoteNo = 'Q0104'")).toText(),
              QStringLiteral("0"));
    EXPECT_EQ(FormRegistry::global().find(QStringLiteral("Quotes")), nullptr);
    EXPECT_TRUE(msg.done());
}

// A loaded quotation shows its header texts trimmed, and a field that is Null
// or blank as a single space, in each kind's own window.
TEST_F(QuoteFormTest, HeaderTextsShowTrimmedAndBlanksAsOneSpace)
{
    exec(QStringLiteral("UPDATE Quotes SET Technicians = '  R1  ', Details1 = NULL, Details2 = '   ', Details3 = "
                        "' Call first ', CustomerOrderNo = '', InternalOrderNo = NULL, JobCardNo = ' J7', "
                        "JobCostCentre = NULL WHERE StockCode = 'Customer'"));
    exec(QStringLiteral("UPDATE Quotes SET Technicians = NULL, Details1 = ' Ann ', Details2 = 'Pumps', Details3 = "
                        "'Notes', CustomerOrderNo = ' PO9 ', InternalOrderNo = '', JobCardNo = NULL, JobCostCentre = "
                        "'  ' WHERE StockCode = 'Supplier'"));
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    ASSERT_TRUE(Quotes::LoadSupplierQuoteRequest(db, QStringLiteral("Q0012")));
    const struct {
        QuoteKind kind;
        const char *box;
        const char *shown;
    } cases[] = {
            {QuoteKind::Customer, "Technician", "R1"},        {QuoteKind::Customer, "SerialNumber", " "},
            {QuoteKind::Customer, "Description", " "},        {QuoteKind::Customer, "Notes", "Call first"},
            {QuoteKind::Customer, "CustomerOrderNo", " "},    {QuoteKind::Customer, "InternalOrderNo", " "},
            {QuoteKind::Customer, "JobCardNo", "J7"},         {QuoteKind::Customer, "cmbCostCentre", " "},
            {QuoteKind::Supplier, "Technician", " "},         {QuoteKind::Supplier, "SerialNumber", "Ann"},
            {QuoteKind::Supplier, "Description", "Pumps"},    {QuoteKind::Supplier, "CustomerOrderNo", "PO9"},
            {QuoteKind::Supplier, "InternalOrderNo", " "},    {QuoteKind::Supplier, "JobCardNo", " "},
            {QuoteKind::Supplier, "cmbCostCentre", " "},
    };
    for (const auto &c : cases) {
        Quotes *f = form(c.kind);
        ASSERT_NE(f, nullptr);
        QWidget *box = f->findChild<QWidget *>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr) << c.box;
        QString text;
        if (auto *line = qobject_cast<QLineEdit *>(box))
            text = line->text();
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(box))
            text = memo->toPlainText();
        else if (auto *combo = qobject_cast<QComboBox *>(box))
            text = combo->currentText();
        EXPECT_EQ(text, QString::fromLatin1(c.shown))
                << (c.kind == QuoteKind::Customer ? "customer " : "supplier ") << c.box;
    }
}

// Typed keys: Y or N sets a "Hide" or "Ex Stock" cell, any other key there is
// refused; a full text cell refuses a further character unless two or more of
// its characters are selected. A refused key changes neither the cell nor the
// line on file.
TEST_F(QuoteFormTest, TypedKeysInTheLines)
{
    const QString full(50, QLatin1Char('c'));
    exec(QStringLiteral("UPDATE QuoteItems SET JobCategory = ? WHERE Description = 'Labour'"), {full});
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    Quotes *f = form(QuoteKind::Customer);
    f->showForm();
    QTableWidget *g = f->grid();
    const QString before = dumpOrders() + scalar(QStringLiteral("SELECT group_concat(Description || JobCategory || "
                                                                "Invoiced || StockLinked, ',') FROM QuoteItems"))
                                                  .toText();
    const struct {
        const char *name;
        int col;
        Qt::Key key;
        const char *text;
        bool selectTwo;
        const char *box; // "" for none
        const char *cell;
    } cases[] = {
            {"y on Hide", 6, Qt::Key_Y, "y", false, "", "Yes"},
            {"N on Ex Stock", 7, Qt::Key_N, "N", false, "", "No"},
            {"x on Hide", 6, Qt::Key_X, "x", false, "Enter Y (Yes) or N (No)", "Yes"},
            {"z in a full Category", 5, Qt::Key_Z, "z", false, "Cannot enter any more data into this column.",
             "__full__"},
            {"z over two selected characters", 5, Qt::Key_Z, "z", true, "", "__edited__"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMsg msg(gtestMsgFailure());
        if (*c.box) msg.expect(ExpectedBox{QString::fromLatin1(c.box == QLatin1String("Enter Y (Yes) or N (No)")
                                                                   ? "Invalid Information"
                                                                   : "Tavora"),
                                           vbOK, QString::fromLatin1(c.box)});
        QLineEdit *editor = openEditor(g, 0, c.col);
        ASSERT_NE(editor, nullptr);
        if (c.selectTwo) {
            editor->setSelection(0, 2);
        } else {
            editor->deselect();
            editor->end(false);
        }
        typeKey(editor, c.key, QString::fromLatin1(c.text));
        const QString cell = editor->text();
        QString expected = QString::fromLatin1(c.cell);
        if (expected == QLatin1String("__full__")) expected = full;
        if (expected == QLatin1String("__edited__")) expected = QStringLiteral("z") + full.mid(2);
        EXPECT_EQ(cell, expected);
        EXPECT_TRUE(msg.done());
        g->closePersistentEditor(g->item(0, c.col));
        g->setCurrentCell(0, 0); // the editor closes without leaving the row
        QApplication::processEvents();
    }
    // Nothing was written while the row was not left.
    EXPECT_EQ(dumpOrders() + scalar(QStringLiteral("SELECT group_concat(Description || JobCategory || Invoiced || "
                                                   "StockLinked, ',') FROM QuoteItems"))
                                     .toText(),
              before);
}

// The date picker opens for "Date Opened" from its button and from a double
// click on the box, as the invoice's date button opens it.
TEST_F(QuoteFormTest, DateOpenedOpensTheDatePicker)
{
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    Quotes *f = form(QuoteKind::Customer);
    f->showForm();
    QLineEdit *date = f->findChild<QLineEdit *>(QStringLiteral("DateOpened"));
    for (const char *how : {"button", "double click"}) {
        SCOPED_TRACE(how);
        CalendarTargetControl = nullptr;
        if (QLatin1String(how) == QLatin1String("button")) {
            f->findChild<QPushButton *>(QStringLiteral("btnDateOpened"))->click();
        } else {
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(date, &dbl);
        }
        EXPECT_EQ(CalendarTargetControl.data(), date);
        QWidget *picker = FormRegistry::global().find(QStringLiteral("Calendar"));
        ASSERT_NE(picker, nullptr);
        EXPECT_TRUE(picker->isVisible());
        formWindow(picker)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A stock code typed over the description of a stored line brings the new
// item: its code as stored, its name, average cost and selling price, written
// when the row is left, and the total follows. A text that is no stock code
// stays as typed and the line keeps its name, cost and price.
TEST_F(QuoteFormTest, AStockCodeTypedOverAStoredLineBringsTheNewItem)
{
    exec(QStringLiteral("UPDATE StockMast SET AvgCost = 7.25, SellPrice = 19.99 WHERE CompanyCode = '00' AND "
                        "BranchCode = '000' AND Code = 'C1'"));
    exec(QStringLiteral("UPDATE QuoteItems SET Comments = 'Old name', Cost = 1.5 WHERE Description = 'Labour'"));
    const struct {
        const char *typed;
        const char *line; // Description|Comments|Quantity|Cost|SellPrice on file
        const char *sell; // the total shown
    } cases[] = {{"c1", "C1|Item C1|2.5|7.25|19.99", "49.975"},
                 {"Labour and travel", "Labour and travel|Old name|2.5|1.5|5", "12.5"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        exec(QStringLiteral("UPDATE QuoteItems SET Description = 'Labour', Comments = 'Old name', Cost = 1.5, "
                            "SellPrice = 5 WHERE ID = 1"));
        ScriptedMsg msg(gtestMsgFailure());
        ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
        Quotes *f = form(QuoteKind::Customer);
        QTableWidget *g = f->grid();
        g->setCurrentCell(0, 0);
        g->item(0, 0)->setText(QString::fromLatin1(c.typed));
        g->setCurrentCell(1, 0); // the row is left
        EXPECT_EQ(scalar(QStringLiteral("SELECT Description || '|' || Comments || '|' || Quantity || '|' || Cost || "
                                        "'|' || SellPrice FROM QuoteItems WHERE ID = 1"))
                          .toText(),
                  QString::fromLatin1(c.line));
        EXPECT_EQ(g->item(0, 1)->text(), QString::fromLatin1(c.line).section(QLatin1Char('|'), 1, 1));
        EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Sell"))->text(), QString::fromLatin1(c.sell));
        EXPECT_TRUE(msg.done());
    }
}

// The description and notes boxes hold at most 255 characters, so a long text
// typed or pasted there is cut as it goes in and the header is saved whole
// with it, never refused.
TEST_F(QuoteFormTest, DescriptionAndNotesHoldTheirFieldsCharacters)
{
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    Quotes *f = form(QuoteKind::Customer);
    for (const char *name : {"Description", "Notes"}) {
        auto *memo = f->findChild<QPlainTextEdit *>(QString::fromLatin1(name));
        ASSERT_NE(memo, nullptr) << name;
        memo->clear();
        memo->insertPlainText(QString(200, QLatin1Char('a')));
        memo->insertPlainText(QString(100, QLatin1Char('b'))); // pasted past the end
        EXPECT_EQ(memo->toPlainText(), QString(200, QLatin1Char('a')) + QString(55, QLatin1Char('b'))) << name;
        // Typed in the middle of a full box: the key is dropped, the text kept.
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(10);
        memo->setTextCursor(cursor);
        memo->insertPlainText(QStringLiteral("x"));
        EXPECT_EQ(memo->toPlainText(), QString(200, QLatin1Char('a')) + QString(55, QLatin1Char('b'))) << name;
    }
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Quotation Saved"), vbOK);
    f->Update_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar(QStringLiteral("SELECT length(Details2) || ',' || length(Details3) FROM Quotes WHERE ID = 1"))
                      .toText(),
              QStringLiteral("255,255"));
}

// A double click in a line's description opens the Stock Items list for this
// quotation (its caller key the window's caption); the item picked comes into
// the line with its name, cost and price.
TEST_F(QuoteFormTest, ADoubleClickInADescriptionOpensTheStockItemsList)
{
    // The Stock Items list reads the program's open company database.
    db.reset();
    OpenDatabases::openPrimary(QDir(tempDir()).filePath(QStringLiteral("company.db")));
    db = PrimaryDBPtr();
    programState().UserRights = allRightsString();
    exec(QStringLiteral("UPDATE StockMast SET AvgCost = 7.25, SellPrice = 19.99 WHERE CompanyCode = '00' AND "
                        "BranchCode = '000' AND Code = 'C1'"));
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    Quotes *f = form(QuoteKind::Customer);
    f->showForm();
    QTableWidget *g = f->grid();
    const QRect cell = g->visualRect(g->model()->index(1, 0));
    QMouseEvent press(QEvent::MouseButtonPress, cell.center(), g->viewport()->mapToGlobal(cell.center()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &press);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, cell.center(), g->viewport()->mapToGlobal(cell.center()),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &dbl);
    CustPickList *list = pickList(PickListKind::StockItems);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->tag(), QStringLiteral("Quote"));
    EXPECT_EQ(g->currentRow(), 1);
    // No cell editor was opened under the list.
    QWidget *focus = QApplication::focusWidget();
    EXPECT_FALSE(focus && focus != g && g->isAncestorOf(focus));

    f->pickStock(QStringLiteral("C1"), QStringLiteral("Item C1"), QStringLiteral("000"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Description || '|' || Comments || '|' || Cost || '|' || SellPrice || '|' "
                                    "|| RemoteTableID FROM QuoteItems WHERE Description = 'C1'"))
                      .toText(),
              QStringLiteral("C1|Item C1|7.25|19.99|1"));
    // The list goes with the program's database (a closed list only puts itself away).
    delete list;
    QApplication::processEvents();
}

// A description typed into a line is what the Stock Items list searches for:
// its code search shows the text, and a stock code of the quotation's branch
// is the list's current row (its code as stored, however it was typed). A
// text that is no stock code moves the list nowhere.
TEST_F(QuoteFormTest, ADescriptionTypedIsTheStockItemsListsSearch)
{
    db.reset();
    OpenDatabases::openPrimary(QDir(tempDir()).filePath(QStringLiteral("company.db")));
    db = PrimaryDBPtr();
    programState().UserRights = allRightsString();
    // The list holds the stock of the clerk's branches.
    programState().CurrentUserName = QStringLiteral("CLERK");
    exec(QStringLiteral("INSERT INTO Users (CompanyCode, UserName, BranchCode) VALUES ('00', 'CLERK', '000')"));
    CustPickList *list = pickListInstance(PickListKind::StockItems);
    ASSERT_NE(list, nullptr);
    list->showFor(QStringLiteral("Someone else"));
    ASSERT_FALSE(list->isEmptyList());
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    Quotes *f = form(QuoteKind::Customer);
    f->showForm();
    QTableWidget *g = f->grid();
    const struct {
        const char *typed;
        const char *current; // company|branch|code of the list's current row
    } cases[] = {
            {"c1", "00|000|C1"},
            {"Call-out fee", "00|000|C1"},
            {"d1", "00|000|D1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        g->setCurrentCell(g->rowCount() - 1, 0);
        g->item(g->rowCount() - 1, 0)->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(list->codeSearchBox()->text(), QString::fromLatin1(c.typed));
        const PickSelection s = list->currentSelection();
        EXPECT_EQ(s.company + QLatin1Char('|') + s.recordBranch + QLatin1Char('|') + s.code,
                  QString::fromLatin1(c.current));
        // The list keeps its caller.
        EXPECT_EQ(list->tag(), QStringLiteral("Someone else"));
    }
    delete list;
    QApplication::processEvents();
}

// Delete on a line deletes it from the quotation at once, and the total
// follows; the new-line row and a cell being typed in delete nothing.
TEST_F(QuoteFormTest, DeleteOnALineDeletesIt)
{
    exec(QStringLiteral("INSERT INTO QuoteItems (CompanyCode, BranchCode, QuoteNo, Description, Quantity, SellPrice, "
                        "RemoteTableID) VALUES ('00', '000', 'Q0012', 'Travel', 1, 30, 1)"));
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    Quotes *f = form(QuoteKind::Customer);
    f->showForm();
    QTableWidget *g = f->grid();
    ASSERT_EQ(g->rowCount(), 3);
    const auto lines = [this] {
        return scalar(QStringLiteral("SELECT group_concat(Description, ',') FROM (SELECT Description FROM QuoteItems "
                                     "ORDER BY ID)"))
                .toText();
    };
    ScriptedMsg msg(gtestMsgFailure());
    // The new-line row: nothing to delete.
    g->setFocus();
    g->setCurrentCell(2, 0);
    typeKey(g, Qt::Key_Delete, QString());
    EXPECT_EQ(lines(), QStringLiteral("Labour,Parts,Travel"));
    // A cell being typed in: Delete is the editor's.
    QLineEdit *editor = openEditor(g, 0, 0);
    ASSERT_NE(editor, nullptr);
    editor->setCursorPosition(0);
    typeKey(editor, Qt::Key_Delete, QString());
    EXPECT_EQ(editor->text(), QStringLiteral("abour"));
    g->closePersistentEditor(g->item(0, 0));
    QApplication::processEvents();
    EXPECT_EQ(lines(), QStringLiteral("Labour,Parts,Travel"));
    // A stored line.
    g->setFocus();
    g->setCurrentCell(0, 1);
    typeKey(g, Qt::Key_Delete, QString());
    EXPECT_EQ(lines(), QStringLiteral("Parts,Travel"));
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("Travel"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Sell"))->text(), QStringLiteral("30"));
    EXPECT_TRUE(msg.done());
}

// Coming back to the quotation reads its lines and their total again: a line
// another clerk (or the Stock Items list) wrote meanwhile shows.
TEST_F(QuoteFormTest, ComingBackToTheWindowReadsTheLinesAgain)
{
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    Quotes *f = form(QuoteKind::Customer);
    auto *other = FormRegistry::global().instance<MdiChild>(QStringLiteral("OtherWindow"), QStringLiteral("OtherWindow"));
    other->showForm();
    area.setActiveSubWindow(formSubWindow(other));
    exec(QStringLiteral("INSERT INTO QuoteItems (CompanyCode, BranchCode, QuoteNo, Description, Quantity, SellPrice, "
                        "RemoteTableID) VALUES ('00', '000', 'Q0012', 'Travel', 1, 30, 1)"));
    EXPECT_EQ(f->grid()->rowCount(), 2);
    area.setActiveSubWindow(formSubWindow(f));
    EXPECT_EQ(f->grid()->rowCount(), 3);
    EXPECT_EQ(f->grid()->item(1, 0)->text(), QStringLiteral("Travel"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Sell"))->text(), QStringLiteral("42.5"));
}

// The customer's window is captioned "Quote"; its number shows bold and red in
// the middle of its box. The lines show their columns at their designed
// widths (wider only where a heading needs it), the comments wrapping in
// their cells, and the header's ID beside each line, not to be typed over.
TEST_F(QuoteFormTest, TheWindowsCaptionNumberAndColumns)
{
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    Quotes *f = form(QuoteKind::Customer);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Quote"));
    auto *number = f->findChild<QLineEdit *>(QStringLiteral("QuoteNumber"));
    EXPECT_TRUE(number->font().bold());
    EXPECT_EQ(number->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_TRUE(number->alignment() & Qt::AlignHCenter);

    QTableWidget *g = f->grid();
    const struct {
        const char *heading;
        int twips;
    } columns[] = {{"Description", 1500}, {"Comments", 2500}, {"Quantity", 700}, {"Cost", 900},
                   {"SellPrice", 900},    {"Category", 1000}, {"Hide", 700},     {"Ex Stock", 700},
                   {"RemoteTableID", 0}};
    ASSERT_EQ(g->columnCount(), static_cast<int>(std::size(columns)));
    for (int c = 0; c < g->columnCount(); ++c) {
        SCOPED_TRACE(columns[c].heading);
        EXPECT_EQ(g->horizontalHeaderItem(c)->text(), QString::fromLatin1(columns[c].heading));
        if (columns[c].twips >= 1500) {
            EXPECT_EQ(g->columnWidth(c), twipsToPixels(columns[c].twips));
        }
        if (columns[c].twips > 0) {
            EXPECT_GE(g->columnWidth(c), twipsToPixels(columns[c].twips));
        }
    }
    EXPECT_TRUE(g->wordWrap());
    EXPECT_EQ(g->item(0, 8)->text(), QStringLiteral("1"));
    EXPECT_FALSE(g->item(0, 8)->flags() & Qt::ItemIsEditable);
}

// Another quotation loaded into the open window (from the job-card selection or
// a customer's quote list) while a line of the one shown is being typed: the
// line is written to the quotation it was typed in before the load replaces
// the window's lines, and nothing of it reaches the lines of the quotation
// loaded, however the clerk goes on there.
TEST_F(QuoteFormTest, ALineBeingTypedWhenAnotherQuotationIsLoadedIsWrittenToItsOwn)
{
    exec(QStringLiteral("INSERT INTO Quotes (ID, CompanyCode, BranchCode, QuoteNo, StockCode, CustCode, [Date]) "
                        "VALUES (3, '00', '000', 'Q0013', 'Customer', 'C001', '2024-04-03')"));
    exec(QStringLiteral("INSERT INTO QuoteItems (CompanyCode, BranchCode, QuoteNo, Description, Quantity, SellPrice, "
                        "RemoteTableID) VALUES ('00', '000', 'Q0013', 'Valve', 1, 10, 3), ('00', '000', 'Q0013', "
                        "'Seal', 2, 3, 3)"));
    const QString lines = QStringLiteral("SELECT group_concat(line, ',') FROM (SELECT q.QuoteNo || ':' || "
                                         "i.Description || '|' || printf('%g', i.Quantity) AS line FROM QuoteItems i "
                                         "JOIN Quotes q ON q.ID = i.RemoteTableID WHERE q.StockCode = 'Customer' "
                                         "ORDER BY i.ID)");
    struct Case {
        const char *what;
        int row, col;
        const char *typed;
        const char *after;
    } cases[] = {
            {"a new line typed", 1, 0, "Extra", "Q0012:Labour|2.5,Q0013:Valve|1,Q0013:Seal|2,Q0012:Extra|0"},
            {"a stored line's quantity typed", 0, 2, "9", "Q0012:Labour|9,Q0013:Valve|1,Q0013:Seal|2,Q0012:Extra|0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMsg msg(gtestMsgFailure());
        ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
        Quotes *f = form(QuoteKind::Customer);
        f->showForm();
        QApplication::setActiveWindow(formWindow(f)->window());
        QTableWidget *g = f->grid();
        g->setFocus();
        QLineEdit *editor = openEditor(g, c.row, c.col);
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromLatin1(c.typed)); // still in the open cell editor
        ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0013")));
        EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("QuoteNumber"))->text(), QStringLiteral("Q0013"));
        // The clerk goes on in the quotation now shown: leaves the grid, moves through its lines.
        f->findChild<QLineEdit *>(QStringLiteral("SerialNumber"))->setFocus();
        QApplication::processEvents();
        g->setCurrentCell(1, 2);
        g->setCurrentCell(0, 2);
        EXPECT_EQ(g->item(1, 0)->text(), QStringLiteral("Seal"));
        EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("1"));
        EXPECT_EQ(scalar(lines).toText(), QString::fromLatin1(c.after));
        EXPECT_TRUE(msg.done());
    }
}

// A quotation shown with edits not yet saved when another of its kind is
// loaded into its window (Retrieve, or a customer's quote list): the header
// boxes changed are saved, as Exit saves them, before the other quotation
// takes the window; called up again, it shows them. A quotation without
// edits, its stored date blank, is left without the date question.
TEST_F(QuoteFormTest, EditsOfTheQuotationShownAreSavedBeforeAnotherIsLoaded)
{
    exec(QStringLiteral("INSERT INTO Quotes (ID, CompanyCode, BranchCode, QuoteNo, StockCode, CustCode, [Date]) "
                        "VALUES (3, '00', '000', 'Q0013', 'Customer', 'C001', '2024-04-03'), (4, '00', '000', "
                        "'Q0014', 'Customer', 'C001', NULL)"));
    const QString header = QStringLiteral("SELECT Details1 || '|' || Details2 || '|' || Technicians || '|' || "
                                          "CustomerOrderNo || '|' || InternalOrderNo || '|' || JobCardNo || '|' || "
                                          "QuoteAccepted || '|' || Complete || '|' || date([Date]) FROM Quotes "
                                          "WHERE ID = 1");
    struct Case {
        const char *what;
        std::function<void(Quotes *)> edit;
        const char *saved; // Q0012's header once Q0013 is loaded; empty: nothing written
    } cases[] = {
            {"nothing edited", [](Quotes *) {}, ""},
            {"contact", [](Quotes *f) { f->findChild<QLineEdit *>(QStringLiteral("SerialNumber"))->setText(QStringLiteral("Ann")); },
             "Ann| | | | | |0|0|2024-04-02"},
            {"description",
             [](Quotes *f) { f->findChild<QPlainTextEdit *>(QStringLiteral("Description"))->setPlainText(QStringLiteral("Pump")); },
             "Ann|Pump| | | | |0|0|2024-04-02"},
            {"sales agent and order numbers",
             [](Quotes *f) {
                 f->findChild<QLineEdit *>(QStringLiteral("Technician"))->setText(QStringLiteral("Bob"));
                 f->findChild<QLineEdit *>(QStringLiteral("CustomerOrderNo"))->setText(QStringLiteral("PO-1"));
                 f->findChild<QLineEdit *>(QStringLiteral("InternalOrderNo"))->setText(QStringLiteral("IO-1"));
                 f->findChild<QLineEdit *>(QStringLiteral("JobCardNo"))->setText(QStringLiteral("J1"));
             },
             "Ann|Pump|Bob|PO-1|IO-1|J1|0|0|2024-04-02"},
            {"ticks", [](Quotes *f) { f->findChild<QCheckBox *>(QStringLiteral("Accepted"))->setChecked(true); },
             "Ann|Pump|Bob|PO-1|IO-1|J1|1|0|2024-04-02"},
            {"date", [](Quotes *f) { f->findChild<QLineEdit *>(QStringLiteral("DateOpened"))->setText(QStringLiteral("5/6/2024")); },
             "Ann|Pump|Bob|PO-1|IO-1|J1|1|0|2024-05-06"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMsg msg(gtestMsgFailure()); // no box: neither a question nor a refusal
        ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
        Quotes *f = form(QuoteKind::Customer);
        c.edit(f);
        ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0013")));
        EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("QuoteNumber"))->text(), QStringLiteral("Q0013"));
        if (*c.saved) {
            EXPECT_EQ(scalar(header).toText(), QString::fromLatin1(c.saved));
        } else {
            EXPECT_TRUE(scalar(QStringLiteral("SELECT Technicians IS NULL AND Details1 IS NULL FROM Quotes WHERE ID = 1"))
                                .toBool());
        }
        // A quotation with no date and no edits goes without a question.
        ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0014")));
        ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0013")));
        EXPECT_TRUE(scalar(QStringLiteral("SELECT [Date] IS NULL FROM Quotes WHERE ID = 4")).toBool());
        EXPECT_TRUE(msg.done());
    }
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    Quotes *f = form(QuoteKind::Customer);
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("JobCardNo"))->text(), QStringLiteral("J1"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("DateOpened"))->text(), QStringLiteral("5/6/2024"));
    EXPECT_TRUE(f->findChild<QCheckBox *>(QStringLiteral("Accepted"))->isChecked());
}

// A customer quote's window edited and not saved while a supplier request of
// the same number is loaded into its own window: the customer quote is not
// touched, and keeps its edit in its window.
TEST_F(QuoteFormTest, ALoadOfTheOtherKindLeavesTheEditedQuotationAlone)
{
    ScriptedMsg msg(gtestMsgFailure());
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    Quotes *customer = form(QuoteKind::Customer);
    customer->findChild<QLineEdit *>(QStringLiteral("Technician"))->setText(QStringLiteral("Bob"));
    ASSERT_TRUE(Quotes::LoadSupplierQuoteRequest(db, QStringLiteral("Q0012")));
    EXPECT_EQ(customer->findChild<QLineEdit *>(QStringLiteral("Technician"))->text(), QStringLiteral("Bob"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT count(*) = 2 FROM Quotes WHERE Technicians IS NULL")).toBool());
    EXPECT_TRUE(msg.done());
}

// Every load gives the window the form's own width again, whatever the clerk
// made of it; its height stays.
TEST_F(QuoteFormTest, EachLoadGivesTheWindowItsOwnWidth)
{
    for (const QuoteKind kind : {QuoteKind::Customer, QuoteKind::Supplier}) {
        SCOPED_TRACE(int(kind));
        auto load = [&] {
            return kind == QuoteKind::Customer ? Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012"))
                                               : Quotes::LoadSupplierQuoteRequest(db, QStringLiteral("Q0012"));
        };
        ASSERT_TRUE(load());
        Quotes *f = form(kind);
        EXPECT_EQ(f->width(), twipsToPixels(Quotes::kWidthTwips));
        resizeForm(f, QSize(f->width() + 120, f->height() + 40));
        const int height = f->height();
        ASSERT_TRUE(load());
        EXPECT_EQ(f->width(), twipsToPixels(Quotes::kWidthTwips));
        EXPECT_EQ(f->height(), height);
    }
}

// Each load places the window down the main window's height: a window
// shorter than the main window stands in its middle; one at least as tall
// goes to the top, as near the 200 twips down as it can stand while it stays
// inside the main window (whose frames never reach past its edges). Its left
// edge stays where the clerk left it.
TEST_F(QuoteFormTest, EachLoadPlacesTheWindowDownTheMainWindowsHeight)
{
    QMdiArea area;
    area.show();
    FormRegistry::global().setMdiArea(&area);
    for (const QuoteKind kind : {QuoteKind::Customer, QuoteKind::Supplier}) {
        SCOPED_TRACE(int(kind));
        auto load = [&] {
            return kind == QuoteKind::Customer ? Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012"))
                                               : Quotes::LoadSupplierQuoteRequest(db, QStringLiteral("Q0012"));
        };
        area.resize(twipsToPixels(14000), twipsToPixels(12000));
        ASSERT_TRUE(load());
        Quotes *f = form(kind);
        moveFormTwips(f, 600, 50);
        ASSERT_TRUE(load());
        const int mainHeight = int(pixelsToTwips(area.viewport()->height()));
        const int height = int(pixelsToTwips(formWindow(f)->height()));
        ASSERT_LT(height, mainHeight);
        EXPECT_NEAR(formTopTwips(f), mainHeight / 2 - height / 2, 15);
        EXPECT_NEAR(formLeftTwips(f), 600, 15);
        area.resize(twipsToPixels(14000), formWindow(f)->height() - 10);
        moveFormTwips(f, 900, 50);
        ASSERT_TRUE(load());
        EXPECT_EQ(formTopTwips(f), 0);
        EXPECT_NEAR(formLeftTwips(f), 900, 15);
    }
}

// What a load fills: the account's name from the customers (a quote) or the
// suppliers (a request) of the quotation's branch, the date in the short date
// form, the company's notes text when the quotation has none, the two ticks,
// the cost in the "Fixed" form, the cost centres with the quotation's own, and
// the header's ID as the one the window writes its lines and header by.
TEST_F(QuoteFormTest, ALoadFillsTheWindowFromTheHeader)
{
    exec(QStringLiteral("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', "
                        "'C001', 'Pump Supplies')"));
    exec(QStringLiteral("INSERT INTO JobCostCentres (JobCostCentre) VALUES ('WORKSHOP'), ('FIELD')"));
    exec(QStringLiteral("UPDATE Quotes SET Details3 = '  ', Complete = 1, QuoteAccepted = 0, Cost = 12.5, "
                        "JobCostCentre = 'FIELD' WHERE StockCode = 'Customer'"));
    exec(QStringLiteral("UPDATE Quotes SET Details3 = NULL, Complete = 0, QuoteAccepted = 1, Cost = 3 "
                        "WHERE StockCode = 'Supplier'"));
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    ASSERT_TRUE(Quotes::LoadSupplierQuoteRequest(db, QStringLiteral("Q0012")));
    const QString date = vb::Format(Variant(vb::DateSerial(2024, 4, 2)), QStringLiteral("Short Date"));
    const struct {
        QuoteKind kind;
        const char *name, *cost, *centre;
        bool complete, accepted;
        int tag;
    } cases[] = {{QuoteKind::Customer, "First", "12.50", "FIELD", true, false, 1},
                 {QuoteKind::Supplier, "Pump Supplies", "3.00", " ", false, true, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Quotes *f = form(c.kind);
        ASSERT_NE(f, nullptr);
        auto text = [f](const char *box) { return f->findChild<QLineEdit *>(QString::fromLatin1(box))->text(); };
        EXPECT_EQ(text("NameSelect"), QString::fromLatin1(c.name));
        EXPECT_EQ(text("DateOpened"), date);
        EXPECT_EQ(text("Cost"), QString::fromLatin1(c.cost));
        EXPECT_EQ(f->findChild<QPlainTextEdit *>(QStringLiteral("Notes"))->toPlainText(),
                  QStringLiteral("Prices valid 30 days"));
        EXPECT_EQ(f->findChild<QCheckBox *>(QStringLiteral("Complete"))->isChecked(), c.complete);
        EXPECT_EQ(f->findChild<QCheckBox *>(QStringLiteral("Accepted"))->isChecked(), c.accepted);
        QComboBox *centres = f->findChild<QComboBox *>(QStringLiteral("cmbCostCentre"));
        EXPECT_EQ(centres->currentText(), QString::fromLatin1(c.centre));
        EXPECT_EQ(centres->count(), 2);
        EXPECT_EQ(centres->itemText(0), QStringLiteral("FIELD"));
        EXPECT_EQ(f->header().id, c.tag);
    }
}

// A number that names no quotation of its kind: "Specified Quote Does Not
// Exist", False, and the window keeps the quotation it shows with its lines, so
// nothing typed there afterwards can reach another quotation's number.
TEST_F(QuoteFormTest, ANumberNotFoundLeavesTheShownQuotationWhole)
{
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    exec(QStringLiteral("INSERT INTO QuoteItems (CompanyCode, BranchCode, QuoteNo, Description, Quantity, "
                        "SellPrice, RemoteTableID) VALUES ('00', '000', 'Q0099', 'Stray', 1, 1, 77)"));
    Quotes *f = form(QuoteKind::Customer);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Specified Quote Does Not Exist"), vbOK,
                           QStringLiteral("The specified Quote does not exist"), MsgIcon::Information, MsgButtons::OK});
    EXPECT_FALSE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0099")));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("QuoteNumber"))->text(), QStringLiteral("Q0012"));
    EXPECT_EQ(f->header().id, 1);
    EXPECT_EQ(f->grid()->item(0, 0)->text(), QStringLiteral("Labour"));
}

// A failure of the database while a quotation is loaded (here the cost
// centres' table is missing): a box with the engine's text alone, OK only,
// under the program's title, and False; a window already showing another
// quotation keeps it whole, so its Update cannot write one quotation's boxes
// over another's row.
TEST_F(QuoteFormTest, AFailureWhileLoadingShowsTheEnginesText)
{
    exec(QStringLiteral("INSERT INTO Quotes (ID, CompanyCode, BranchCode, QuoteNo, StockCode, CustCode, Details2) "
                        "VALUES (3, '00', '000', 'Q0013', 'Customer', 'C001', 'Other job')"));
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    exec(QStringLiteral("ALTER TABLE JobCostCentres RENAME TO OldCentres"));
    const QString engineText = QStringLiteral("The database engine cannot find the input table or query. Make sure "
                                              "it exists and that its name is spelled correctly.");
    const struct {
        QuoteKind kind;
        const char *number;
    } cases[] = {{QuoteKind::Customer, "Q0013"}, {QuoteKind::Supplier, "Q0012"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Tavora"), vbOK, engineText, MsgIcon::None, MsgButtons::OK});
        const QString number = QString::fromLatin1(c.number);
        EXPECT_FALSE(c.kind == QuoteKind::Customer ? Quotes::LoadCustomerQuote(db, number)
                                                   : Quotes::LoadSupplierQuoteRequest(db, number));
        EXPECT_TRUE(msg.done());
    }
    Quotes *f = form(QuoteKind::Customer);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->header().id, 1);
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("QuoteNumber"))->text(), QStringLiteral("Q0012"));
    EXPECT_EQ(f->findChild<QPlainTextEdit *>(QStringLiteral("Description"))->toPlainText(), QStringLiteral(" "));
    EXPECT_EQ(f->grid()->item(0, 0)->text(), QStringLiteral("Labour"));
}

// A key that passes a "Hide" or "Ex Stock" cell untested ("." or "+", say)
// leaves a text that is neither Yes nor No: the cell keeps the Yes or No it
// held, and the line is written with it, never with the flag turned off.
TEST_F(QuoteFormTest, AStrayKeyInAYesNoCellKeepsItsFlag)
{
    exec(QStringLiteral("UPDATE QuoteItems SET Invoiced = 1, StockLinked = 1 WHERE Description = 'Labour'"));
    ASSERT_TRUE(Quotes::LoadCustomerQuote(db, QStringLiteral("Q0012")));
    Quotes *f = form(QuoteKind::Customer);
    f->showForm();
    QTableWidget *g = f->grid();
    for (const auto &[col, key, text] : {std::tuple{6, Qt::Key_Period, "."}, std::tuple{7, Qt::Key_Plus, "+"}}) {
        SCOPED_TRACE(text);
        ASSERT_EQ(g->item(0, col)->text(), QStringLiteral("Yes"));
        QLineEdit *editor = openEditor(g, 0, col);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        typeKey(editor, key, QString::fromLatin1(text));
        // The clerk goes on to the next line: the row is left and written.
        g->setCurrentCell(1, 0);
        QApplication::processEvents();
        EXPECT_EQ(g->item(0, col)->text(), QStringLiteral("Yes"));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT Invoiced || ',' || StockLinked FROM QuoteItems WHERE Description = "
                                    "'Labour'"))
                      .toText(),
              QStringLiteral("1,1"));
}
