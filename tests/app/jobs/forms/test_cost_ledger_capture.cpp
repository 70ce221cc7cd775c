// The cost-ledger allocation window: a document line's rows parked and the
// written total handed to the opener, a refusal keeping the window open and
// telling the opener nothing, Exit writing nothing; free entries posted with
// their date's period, an empty grid whatever the user has parked.

#include "jobs/jobs_fixture.h"

#include "jobs/forms/JobCostLedgerCapture.h"
#include "jobs/keys.h"

#include "shell/core/OpenDatabases.h"
#include "shell/core/UserRights.h"
#include "shell/core/program_state.h"

#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class CaptureTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        openAsPrimary();
    }

    struct Fake : CostLedgerAllocationTarget {
        std::vector<Currency> accepted;
        int exited = 0;
        void allocationAccepted(const Currency &total) override { accepted.push_back(total); }
        void allocationExited() override { ++exited; }
    };

    JobCostLedgerCapture *openLine(const std::shared_ptr<Fake> &fake, int line = 3)
    {
        CostLedgerAllocationRequest r;
        r.mode = keys::jobs::ModePurchaseNonStock.toString();
        r.line = {QStringLiteral("000"),   QStringLiteral("5100"),         QStringLiteral("CL1"), line,
                  QStringLiteral("CLERK"), QStringLiteral("S1:NonStock:1")};
        r.target = fake;
        return JobCostLedgerCapture::open(db, std::move(r));
    }

    static void cell(JobCostLedgerCapture *f, int row, int column, const char *text)
    {
        f->grid()->setItem(row - 1, column, new QTableWidgetItem(QString::fromLatin1(text)));
    }

    // Enter from the Amount column of a line: on the last line, a new line.
    static void enterFromAmount(JobCostLedgerCapture *f, int row)
    {
        f->grid()->setCurrentCell(row - 1, CostLedgerAllocationGrid::kColumns - 1);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(f->grid(), &enter);
    }

    // The Amount cell of a line opened for editing, focused, with text typed
    // into its edit (still open); the edit, or null when none opened.
    static QLineEdit *typeIntoAmount(JobCostLedgerCapture *f, int row, const char *text)
    {
        QApplication::setActiveWindow(f->window());
        CostLedgerAllocationGrid *g = f->grid();
        g->setCurrentCell(row - 1, CostLedgerAllocationGrid::kColumns - 1);
        if (!g->currentItem()) return nullptr;
        g->editItem(g->currentItem());
        auto *editor = qobject_cast<QLineEdit *>(g->indexWidget(g->currentIndex()));
        if (!editor) return nullptr;
        editor->setFocus(Qt::OtherFocusReason);
        if (QApplication::focusWidget() != editor) return nullptr;
        editor->setText(QString::fromLatin1(text));
        return editor;
    }

    static JobCostLedgerCapture *find()
    {
        return FormRegistry::global().find<JobCostLedgerCapture>(keys::jobs::CostLedgerCaptureForm.toString());
    }
};

} // namespace

TEST_F(CaptureTest, ADocumentLineIsParkedAndItsTotalHandedBack)
{
    ScriptedMsg msg(gtestMsgFailure());
    auto fake = std::make_shared<Fake>();
    JobCostLedgerCapture *f = openLine(fake);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Cost Ledger"));
    EXPECT_EQ(f->grid()->cellText(1, 2), QStringLiteral("5100"));
    EXPECT_TRUE(f->findChild<QLineEdit *>(QStringLiteral("txtDate"))->isHidden());
    cell(f, 1, 4, "C1");
    cell(f, 1, 5, "S1");
    cell(f, 1, 6, "100");
    enterFromAmount(f, 1);
    ASSERT_EQ(f->grid()->rowCount(), 2);
    EXPECT_EQ(f->grid()->cellText(2, 3), QStringLiteral("CL1"));
    cell(f, 2, 4, "C1");
    cell(f, 2, 5, "S2");
    cell(f, 2, 6, "-25.50");
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("txtTotalAllocated"))->text(), QStringLiteral("74.5"));
    EXPECT_TRUE(f->findChild<QLineEdit *>(QStringLiteral("txtTotalToAllocate"))->text().isEmpty());

    // A line naming an unknown contract: refused, the window stays, the opener hears nothing.
    enterFromAmount(f, 2);
    cell(f, 3, 4, "NOPE");
    cell(f, 3, 5, "S1");
    msg.expect({QStringLiteral("Invalid Contract Specified"), vbOK});
    cell(f, 3, 6, "1");
    f->btnAccept_Click();
    EXPECT_TRUE(fake->accepted.empty());
    ASSERT_EQ(find(), f);
    cell(f, 3, 6, "0");
    f->btnAccept_Click();
    EXPECT_EQ(find(), nullptr);
    ASSERT_EQ(fake->accepted.size(), 1u);
    EXPECT_EQ(fake->accepted[0], Currency::fromDouble(74.5));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CostLedgerTransTmp WHERE LineItem = 3 AND DocKey = "
                                   "'S1:NonStock:1'")),
              2);

    // Opened again, the parked rows come back; Exit writes nothing. The
    // window is 7116 twips wide.
    f = openLine(fake);
    EXPECT_EQ(f->width(), twipsToPixels(7116));
    EXPECT_EQ(f->grid()->cellText(2, 6).toDouble(), -25.5);
    const QString before = dumpAll();
    f->btnExit_Click();
    EXPECT_EQ(fake->exited, 1);
    EXPECT_EQ(dumpAll(), before);
    EXPECT_TRUE(msg.done());
}

// A write the database refuses: its description in a box under the program's
// title, no icon; nothing parked, the window stays open, the opener told nothing.
TEST_F(CaptureTest, AFailedWriteShowsTheDescriptionUnderTheProgramsTitle)
{
    exec(QStringLiteral("CREATE TRIGGER fail_park BEFORE INSERT ON CostLedgerTransTmp BEGIN SELECT RAISE(ABORT, "
                        "'disk full'); END"));
    ScriptedMsg msg(gtestMsgFailure());
    auto fake = std::make_shared<Fake>();
    JobCostLedgerCapture *f = openLine(fake);
    cell(f, 1, 4, "C1");
    cell(f, 1, 5, "S1");
    cell(f, 1, 6, "100");
    msg.expect({QStringLiteral("Tavora"), vbOK, QStringLiteral("Application-defined or object-defined error"),
                MsgIcon::None, MsgButtons::OK});
    f->btnAccept_Click();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(find(), f);
    EXPECT_TRUE(fake->accepted.empty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CostLedgerTransTmp")), 0);
}

TEST_F(CaptureTest, FreeEntriesStartEmptyAndPostWithTheirPeriod)
{
    ScriptedMsg msg(gtestMsgFailure());
    exec(QStringLiteral("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, CostCentre, "
                        "CostLedgCategoryCode, Amount, [User], LineItem, DocKey) VALUES ('000', '5100', 'CL1', 'C1', "
                        "'S1', 40, 'CLERK', 1, 'S1:CashBook:1')"));
    JobCostLedgerCapture *f = JobCostLedgerCapture::openUnassisted(db, QStringLiteral("00"), QStringLiteral("CLERK"));
    EXPECT_FALSE(f->findChild<QLineEdit *>(QStringLiteral("txtDate"))->isHidden());
    EXPECT_EQ(f->grid()->rowCount(), 1);
    EXPECT_TRUE(f->grid()->cellText(1, 4).isEmpty());
    EXPECT_EQ(f->grid()->fixedColumns(), 1);
    cell(f, 1, 1, "000");
    cell(f, 1, 2, "5100");
    cell(f, 1, 3, "CL1");
    cell(f, 1, 4, "C2");
    cell(f, 1, 5, "S2");
    cell(f, 1, 6, "12.5");
    msg.expect({QStringLiteral("No Description"), vbOK});
    f->btnAccept_Click();
    f->findChild<QLineEdit *>(QStringLiteral("txtDesc"))->setText(QStringLiteral("Hire"));
    f->findChild<QLineEdit *>(QStringLiteral("txtRef"))->setText(QStringLiteral("R7"));
    f->findChild<QLineEdit *>(QStringLiteral("txtDate"))->setText(QStringLiteral("2024-03-05"));
    f->btnAccept_Click();
    EXPECT_EQ(find(), nullptr);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Period || '|' || TransactionRef || '|' || [Type] || '|' || "
                                  "Amount || '|' || CostCentre) FROM CostLedgerTrans")),
              QStringLiteral("3|R7|CL|12.5|C2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CostLedgerTransTmp")), 1);
    EXPECT_TRUE(msg.done());
}

TEST_F(CaptureTest, EnterMovesAcrossThenDownAndAppendsFromTheLastRow)
{
    ScriptedMsg msg(gtestMsgFailure());
    auto fake = std::make_shared<Fake>();
    JobCostLedgerCapture *f = openLine(fake);
    CostLedgerAllocationGrid *g = f->grid();
    const auto enter = [](QWidget *to) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(to, &press);
        QCoreApplication::processEvents();
    };
    g->setCurrentCell(0, 4);
    // Typed into the cell's edit, Enter stores the text and moves right.
    g->editItem(g->item(0, 4));
    auto *editor = qobject_cast<QLineEdit *>(g->indexWidget(g->model()->index(0, 4)));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("C1"));
    enter(editor);
    EXPECT_EQ(g->cellText(1, 4), QStringLiteral("C1"));
    EXPECT_EQ(g->currentColumn(), 5);
    enter(g);
    EXPECT_EQ(g->currentColumn(), 6);
    // From the Amount column of the last row: a new row at its Contract Number.
    enter(g);
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->currentColumn(), 4);
    EXPECT_EQ(g->cellText(2, 2), QStringLiteral("5100"));
    // From the Amount column of a row above the last: down, staying in Amount.
    g->setCurrentCell(0, 6);
    enter(g);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->currentColumn(), 6);
    EXPECT_EQ(g->rowCount(), 2);
    // Up in a cell's edit stores the text and moves one row up.
    g->editItem(g->item(1, 6));
    editor = qobject_cast<QLineEdit *>(g->indexWidget(g->model()->index(1, 6)));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("7"));
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(editor, &up);
    QCoreApplication::processEvents();
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(g->cellText(2, 6), QStringLiteral("7"));
    EXPECT_TRUE(msg.done());
}

// An amount still being typed in a cell when Accept is pressed (Alt+A keeps
// the focus in the cell) is stored and counted, not lost.
TEST_F(CaptureTest, AnAmountStillBeingTypedCountsOnAccept)
{
    ScriptedMsg msg(gtestMsgFailure());
    auto fake = std::make_shared<Fake>();
    JobCostLedgerCapture *f = openLine(fake);
    cell(f, 1, 4, "C1");
    cell(f, 1, 5, "S1");
    ASSERT_NE(typeIntoAmount(f, 1, "40"), nullptr);
    f->btnAccept_Click();
    ASSERT_EQ(fake->accepted.size(), 1u);
    EXPECT_EQ(fake->accepted[0], Currency::fromDouble(40));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CostLedgerTransTmp WHERE Amount = 40 AND LineItem = 3")), 1);
    EXPECT_TRUE(msg.done());
}

// Tab runs from the grid through the totals and the entry's date, reference
// and description to Exit, Accept and the date button.
TEST_F(CaptureTest, TabRunsFromTheGridThroughTheTotalsAndFieldsToTheButtons)
{
    JobCostLedgerCapture *f = JobCostLedgerCapture::openUnassisted(db, QStringLiteral("00"), QStringLiteral("CLERK"));
    const QStringList wanted = {
            QStringLiteral("MSFlexGrid1"), QStringLiteral("txtTotalAllocated"), QStringLiteral("txtTotalToAllocate"),
            QStringLiteral("txtBalance"),  QStringLiteral("txtDate"),           QStringLiteral("txtRef"),
            QStringLiteral("txtDesc"),     QStringLiteral("btnExit"),           QStringLiteral("btnAccept"),
            QStringLiteral("btnDate")};
    QStringList order;
    QWidget *w = f->grid();
    do {
        if (wanted.contains(w->objectName()) && !order.contains(w->objectName())) order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != f->grid());
    EXPECT_EQ(order, wanted);
}

// A line put on another account after its analysis: the window opened for it
// shows the line's new account alone, not the rows parked under the old one
// (whose codes cannot be changed there); Accept replaces the old rows.
TEST_F(CaptureTest, ALineOnAnotherAccountShowsNoRowsOfItsOldAccount)
{
    ScriptedMsg msg(gtestMsgFailure());
    auto fake = std::make_shared<Fake>();
    db->execute(QStringLiteral("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, CostCentre, "
                               "CostLedgCategoryCode, Amount, [User], LineItem, DocKey) VALUES ('000', '5100', 'CL1', "
                               "'C1', 'S1', 40, 'CLERK', 3, 'S1:NonStock:1')"));
    CostLedgerAllocationRequest r;
    r.mode = keys::jobs::ModePurchaseNonStock.toString();
    r.line = {QStringLiteral("000"),   QStringLiteral("5200"),         QStringLiteral("CL2"), 3,
              QStringLiteral("CLERK"), QStringLiteral("S1:NonStock:1")};
    r.target = fake;
    JobCostLedgerCapture *f = JobCostLedgerCapture::open(db, std::move(r));
    ASSERT_EQ(f->grid()->rowCount(), 1);
    EXPECT_EQ(f->grid()->cellText(1, 2), QStringLiteral("5200"));
    EXPECT_EQ(f->grid()->cellText(1, 3), QStringLiteral("CL2"));
    EXPECT_TRUE(f->grid()->cellText(1, 4).isEmpty());
    EXPECT_TRUE(f->grid()->cellText(1, 6).isEmpty());
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("txtTotalAllocated"))->text(), QStringLiteral("0"));
    f->btnExit_Click();

    // The line on its old account again: its rows come back.
    f = openLine(fake);
    EXPECT_EQ(f->grid()->cellText(1, 4), QStringLiteral("C1"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("txtTotalAllocated"))->text(), QStringLiteral("40"));
    f->btnExit_Click();
    EXPECT_TRUE(msg.done());
}

// Only Enter from the last row's Amount adds a row: an amount stored there
// by Down (which stays on the last line) counts in the total and brings no
// new line.
TEST_F(CaptureTest, AnAmountStoredInTheLastRowWithoutEnterAddsNoRow)
{
    ScriptedMsg msg(gtestMsgFailure());
    auto fake = std::make_shared<Fake>();
    JobCostLedgerCapture *f = openLine(fake);
    cell(f, 1, 4, "C1");
    cell(f, 1, 5, "S1");
    CostLedgerAllocationGrid *g = f->grid();
    QLineEdit *editor = typeIntoAmount(f, 1, "40");
    ASSERT_NE(editor, nullptr);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(editor, &down);
    QCoreApplication::processEvents();
    EXPECT_EQ(g->cellText(1, 6), QStringLiteral("40"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("txtTotalAllocated"))->text(), QStringLiteral("40"));
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->currentRow(), 0);
    // Enter from there adds the row, at its Contract Number.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(g, &enter);
    QCoreApplication::processEvents();
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->currentColumn(), 4);
    EXPECT_EQ(g->cellText(2, 3), QStringLiteral("CL1"));
    f->btnExit_Click();
    EXPECT_TRUE(msg.done());
}

// What the clerk sees on a document line: the buttons, the grid's seven
// headings under a heading row 700 twips high, the three totals with their
// labels; the date button beside the hidden date box, the entry's fields
// hidden; the line's codes in fixed columns, the cursor in Contract Number.
TEST_F(CaptureTest, ADocumentLineShowsTheGridHeadingsTotalsAndButtons)
{
    auto fake = std::make_shared<Fake>();
    JobCostLedgerCapture *f = openLine(fake);
    CostLedgerAllocationGrid *g = f->grid();
    const QStringList headings = {QStringLiteral("Item"),
                                  QStringLiteral("Branch Code"),
                                  QStringLiteral("General Ledger Code"),
                                  QStringLiteral("Cost Ledger Code"),
                                  QStringLiteral("Contract Number"),
                                  QStringLiteral("Cost Ledger Sub A/C"),
                                  QStringLiteral("Amount")};
    ASSERT_EQ(g->columnCount(), headings.size());
    for (int c = 0; c < g->columnCount(); ++c) EXPECT_EQ(g->horizontalHeaderItem(c)->text(), headings[c]) << c;
    EXPECT_GE(g->horizontalHeader()->height(), twipsToPixels(700));
    EXPECT_EQ(f->height(), twipsToPixels(5040));

    const auto label = [f](const char *name) { return f->findChild<QLabel *>(QLatin1String(name))->text(); };
    EXPECT_EQ(label("Label1_0"), QStringLiteral("Total Allocated To Cost Ledger"));
    EXPECT_EQ(label("Label1_1"), QStringLiteral("Total To Allocate"));
    EXPECT_EQ(label("Label1_2"), QStringLiteral("Balance"));
    const auto button = [f](const char *name) { return f->findChild<QPushButton *>(QLatin1String(name)); };
    EXPECT_EQ(button("btnExit")->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(button("btnAccept")->text(), QStringLiteral("&Accept"));
    EXPECT_EQ(button("btnDate")->toolTip(), QStringLiteral("Select Item"));
    EXPECT_FALSE(button("btnDate")->isHidden());
    EXPECT_TRUE(f->findChild<QLabel *>(QStringLiteral("Label2_0"))->isHidden());
    EXPECT_TRUE(f->findChild<QLineEdit *>(QStringLiteral("txtRef"))->isHidden());
    EXPECT_TRUE(f->findChild<QLineEdit *>(QStringLiteral("txtDesc"))->isHidden());
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("txtDate"))->toolTip(),
              QStringLiteral("Double click here to select a date from the calendar"));

    EXPECT_EQ(g->fixedColumns(), 4);
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(g->item(0, c)->flags() & Qt::ItemIsEditable) << c;
    for (int c = 4; c < 7; ++c) EXPECT_TRUE(g->item(0, c)->flags() & Qt::ItemIsEditable) << c;
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(g->currentColumn(), CostLedgerAllocationGrid::kContractColumn);
    f->btnExit_Click();
}

// The total shown is the total the opener's line receives: each amount
// counted as it will be written (to the cent), so amounts typed with more
// decimals do not show one figure and write back another.
TEST_F(CaptureTest, TheTotalShownIsTheTotalHandedBack)
{
    ScriptedMsg msg(gtestMsgFailure());
    auto fake = std::make_shared<Fake>();
    JobCostLedgerCapture *f = openLine(fake);
    cell(f, 1, 4, "C1");
    cell(f, 1, 5, "S1");
    cell(f, 1, 6, "10.005");
    enterFromAmount(f, 1);
    cell(f, 2, 4, "C1");
    cell(f, 2, 5, "S2");
    cell(f, 2, 6, "20.005");
    const QString shown = f->findChild<QLineEdit *>(QStringLiteral("txtTotalAllocated"))->text();
    f->btnAccept_Click();
    ASSERT_EQ(fake->accepted.size(), 1u);
    EXPECT_EQ(shown, fake->accepted[0].toString());
    EXPECT_EQ(shown, QStringLiteral("30.02"));
    EXPECT_TRUE(msg.done());
}

// Escape in a cell's edit leaves the cell as it was and the total unchanged;
// a printable key starts the cell afresh, the space and a double click keep its text.
TEST_F(CaptureTest, EscapeInACellsEditLeavesTheCellAsItWas)
{
    ScriptedMsg msg(gtestMsgFailure());
    auto fake = std::make_shared<Fake>();
    JobCostLedgerCapture *f = openLine(fake);
    cell(f, 1, 4, "C1");
    cell(f, 1, 5, "S1");
    cell(f, 1, 6, "40");
    QLineEdit *editor = typeIntoAmount(f, 1, "99");
    ASSERT_NE(editor, nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor, &escape);
    QCoreApplication::processEvents();
    CostLedgerAllocationGrid *g = f->grid();
    EXPECT_EQ(g->cellText(1, 6), QStringLiteral("40"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("txtTotalAllocated"))->text(), QStringLiteral("40"));
    EXPECT_EQ(g->indexWidget(g->currentIndex()), nullptr);

    const auto key = [](QWidget *to, int k, const char *text) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(to, &press);
        QCoreApplication::processEvents();
    };
    g->setFocus(Qt::OtherFocusReason);
    g->setCurrentCell(0, 6);
    key(g, Qt::Key_5, "5");
    editor = qobject_cast<QLineEdit *>(g->indexWidget(g->currentIndex()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("5"));
    key(editor, Qt::Key_Escape, "\x1b");
    g->setCurrentCell(0, 6);
    key(g, Qt::Key_Space, " ");
    editor = qobject_cast<QLineEdit *>(g->indexWidget(g->currentIndex()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("40"));
    EXPECT_EQ(editor->cursorPosition(), 2);
    EXPECT_FALSE(editor->hasSelectedText());
    key(editor, Qt::Key_Escape, "\x1b");

    // A double click keeps the text too, the cursor after it and nothing
    // selected: what is typed next is added to the amount, not put in its place.
    const QPoint at = g->visualRect(g->model()->index(0, 6)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        QMouseEvent e(type, QPointF(at), g->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &e);
    }
    QCoreApplication::processEvents();
    editor = qobject_cast<QLineEdit *>(g->indexWidget(g->currentIndex()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->cursorPosition(), 2);
    EXPECT_FALSE(editor->hasSelectedText());
    key(editor, Qt::Key_5, "5");
    key(editor, Qt::Key_Return, "\r");
    EXPECT_EQ(g->cellText(1, 6), QStringLiteral("405"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("txtTotalAllocated"))->text(), QStringLiteral("405"));
    f->btnExit_Click();
    EXPECT_TRUE(msg.done());
}

