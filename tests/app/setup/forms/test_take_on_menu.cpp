// The take-on window: each take-on button asks, creates the company's rows on
// Yes (refused with an empty calendar) and opens a new capture list also on
// No; the list's "Recalculate And Check" sets the amounts and closes the list.

#include "accounts/accounts_fixture.h"

#include "setup/forms/TakeOnMenu.h"

#include "period_end/forms/RecalculateModules.h"

#include "picklists/forms/SalesAgents.h"
#include "picklists/list_row_typing.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "ui/WindowPlace.h"
#include "ui/testing/close_forms.h"
#include "ui/testing/hourglass_probe.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <sqlite3.h>

namespace {

class TakeOnMenuTest : public AccountsFixture {
protected:
    TakeOnMenu *menu() { return TakeOnMenu::instance(db, true); }
};

TEST_F(TakeOnMenuTest, YesCreatesTheRowsAndEachPressOpensItsOwnList)
{
    addDebtor("00", "000", "C1");
    sql("UPDATE Debtors SET BalCurr = 10, Bal30Days = 20, Bal60Days = 30, Bal90Days = 40, Bal120Days = 50");
    TakeOnMenu *m = menu();
    EXPECT_EQ(m->caption(), QStringLiteral("Take On Menu"));
    SalesAgents *first = nullptr;
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Create Records For All Customers?"), vbYes);
        first = m->takeOn(TakeOnLedger::Debtors);
        EXPECT_TRUE(msg.done());
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->caption(), QStringLiteral("Debtors Take On Balances"));
    EXPECT_EQ(first->newYearButton()->text(), QStringLiteral("Recalculate And Check"));
    EXPECT_EQ(scalar("SELECT count(*) FROM DrsTrans WHERE [Type] = 'OB' AND [Date] = '2024-03-31'").toLongLong(), 1);
    SalesAgents *second = nullptr;
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Create Records For All Customers?"), vbNo);
        second = m->takeOn(TakeOnLedger::Debtors);
        EXPECT_TRUE(msg.done());
    }
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    {
        // The amounts are set under the hourglass, which is gone afterwards.
        HourglassProbe probe(db->handle(), {"SET Amount = money_add"});
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Update Successfull"), vbOK,
                               QStringLiteral("Successfully updated Customers balances"), MsgIcon::Information,
                               MsgButtons::OK});
        second->newYearButton()->click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(probe.underHourglass, 1);
        EXPECT_EQ(probe.withoutHourglass, 0);
        EXPECT_FALSE(HourglassProbe::hourglassShown());
    }
    EXPECT_EQ(scalar("SELECT Amount FROM DrsTrans WHERE [Type] = 'OB'").toCurrency().toString(), QStringLiteral("150"));
}

TEST_F(TakeOnMenuTest, TheCheckShowsTheLedgerStepsInTheRecalculationWindowAndLeavesItOpen)
{
    // Both control accounts on file and no opening balance anywhere: every check holds.
    sql("UPDATE [Company Setup] SET DefaultDrsControl = '8000', DefaultCrsControl = '9000', InSetupMode = 1 WHERE "
        "CompanyCode = '00'");
    addAccount("GeneralLedger", "00", "000", "8000", "Debtors Control");
    addAccount("GeneralLedger", "00", "000", "9000", "Creditors Control");
    const BooksSnapshot before = BooksSnapshot::take(*db, QStringLiteral("00"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Check Successfull"), vbOK);
        msg.expect(QStringLiteral("Take On Successfull"), vbOK);
        // The balance checks and the posting run under the hourglass, which is gone at the end.
        HourglassProbe probe(db->handle(), {"FROM LedTrans WHERE CompanyCode", "UPDATE [Company Setup] SET InSetupMode"});
        menu()->CheckAndPostTakeOnBalances();
        EXPECT_TRUE(msg.done());
        EXPECT_GT(probe.underHourglass, 1);
        EXPECT_EQ(probe.withoutHourglass, 0);
        EXPECT_FALSE(HourglassProbe::hourglassShown());
    }
    auto *w = FormRegistry::global().find<RecalculateModules>(QStringLiteral("RecalculateModules"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->caption(), QStringLiteral("Recalculate General Ledger Module"));
    auto text = [w](const char *name) {
        if (auto *e = w->findChild<QLineEdit *>(QString::fromLatin1(name))) return e->text();
        if (auto *l = w->findChild<QLabel *>(QString::fromLatin1(name))) return l->text();
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(text("FromLabel"), QStringLiteral("Recalculate from ledger code"));
    EXPECT_EQ(text("ToLabel"), QStringLiteral("Recalculate to ledger code"));
    EXPECT_EQ(text("GaugeDescription"), QStringLiteral("% Complete Ledger Accounts"));
    EXPECT_EQ(text("BeginPeriod"), QStringLiteral("0"));
    EXPECT_EQ(text("EndPeriod"), QStringLiteral("12"));
    EXPECT_EQ(text("BeginLedger"), QStringLiteral("0"));
    EXPECT_EQ(text("EndLedger"), QStringLiteral("ZZZZZZ"));
    // The steps reported to it: the last was the ledger's period totals.
    EXPECT_EQ(text("ActionDescription"), QStringLiteral("Updating GL to Trans - Year 1"));
    EXPECT_EQ(scalar("SELECT count(*) FROM [Company Setup] WHERE CompanyCode = '00' AND InSetupMode <> 0").toLongLong(),
              0);
    EXPECT_TRUE(booksHold(*db, before));
}

// The calendar is tested before the date is chosen: a date typed into the box
// does not stand in for a missing calendar.
TEST_F(TakeOnMenuTest, AnEmptyCalendarRefusesAndOpensNoList)
{
    sql("DELETE FROM FinancialCalendar");
    addCreditor("00", "000", "S1");
    for (const char *typed : {"", "1/31/2024"}) {
        SCOPED_TRACE(typed);
        menu()->takeOnDateBox()->setText(QString::fromLatin1(typed));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Create Records For All Suppliers?"), vbYes);
        msg.expect(ExpectedBox{QStringLiteral("Financial Calendar Not Setup"), vbOK,
                               QStringLiteral("You must setup your financial calendar first!"), MsgIcon::Exclamation,
                               MsgButtons::OK});
        EXPECT_EQ(menu()->takeOn(TakeOnLedger::Creditors), nullptr);
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(scalar("SELECT count(*) FROM CrsTrans").toLongLong(), 0);
    }
    // No creates nothing and so needs no calendar: the list opens on the rows there are.
    menu()->takeOnDateBox()->clear();
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Create Records For All Suppliers?"), vbNo);
    SalesAgents *list = menu()->takeOn(TakeOnLedger::Creditors);
    EXPECT_TRUE(msg.done());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption(), QStringLiteral("Creditors Take On Balances"));
    EXPECT_EQ(scalar("SELECT count(*) FROM CrsTrans").toLongLong(), 0);
}

TEST_F(TakeOnMenuTest, TheSupplierListCarriesTheCreditNote)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Create Records For All Suppliers?"), vbNo);
    SalesAgents *list = menu()->takeOn(TakeOnLedger::Creditors);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->noteLabel()->text().startsWith(QStringLiteral("NB - Amounts entered here should be credit")));
}

// Each take-on list shows the company's opening balances of its ledger, in
// branch and code order, under the columns' names (the description as
// "Name"): not another company's, nor the ledger's other transactions, which
// the clerk could otherwise edit there.
TEST_F(TakeOnMenuTest, AListShowsTheCompanysOpeningBalancesByBranchAndCode)
{
    const QString ageing = QStringLiteral("AgeCurr Age30Days Age60Days Age90Days Age120Days ");
    const struct {
        TakeOnLedger ledger;
        const char *table;
        QString headings;
    } cases[] = {
            {TakeOnLedger::Debtors, "DrsTrans", "CompanyCode BranchCode Code Name Amount " + ageing + "Date Transaction Type"},
            {TakeOnLedger::Creditors, "CrsTrans", "CompanyCode BranchCode Code Name Amount " + ageing + "Date Transaction Type"},
            {TakeOnLedger::GeneralLedger, "LedTrans", "CompanyCode BranchCode Code Name Amount Date Transaction Type"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        sql(QStringLiteral("INSERT INTO %1 (CompanyCode, BranchCode, Code, [Desc], [Transaction], [Type], Period, Amount) "
                           "VALUES ('00', '001', 'A2', 'a', 'Opening Balance', 'OB', 0, 1), ('00', '000', 'Z9', 'z', "
                           "'Opening Balance', 'OB', 0, 2), ('01', '000', 'A0', 'other', 'Opening Balance', 'OB', 0, "
                           "3), ('00', '000', 'B1', 'b', 'Opening Balance', 'OB', 0, 4), ('00', '000', 'B0', 'sale', "
                           "'Invoice', 'IN', 1, 5)")
                    .arg(QString::fromLatin1(c.table))
                    .toUtf8()
                    .constData());
        SalesAgents *list = OpenTakeOnList(c.ledger, [] { return QString(); });
        const QAbstractItemModel *model = list->grid()->model();
        QStringList headings;
        for (int col = 0; col < model->columnCount(); ++col)
            if (!list->grid()->isColumnHidden(col)) headings << model->headerData(col, Qt::Horizontal).toString();
        EXPECT_EQ(headings.join(u' '), c.headings);
        // Columns 1 to 4 (the hidden ID first); the empty row for a new balance left out.
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int col = 1; col <= 4; ++col) cells << model->index(r, col).data().toString();
            if (!cells.join(QString()).isEmpty()) rows << cells.join(u'/');
        }
        EXPECT_EQ(rows.join(u' '), QStringLiteral("00/000/B1/b 00/000/Z9/z 00/001/A2/a"));
        tavtest::deleteLoadedForms();
    }
}

// The first balance typed into an empty take-on list is written for the
// company as an opening balance on the take-on date, whichever way the clerk
// is done with the row, the last cell's editor still open.
TEST_F(TakeOnMenuTest, TheFirstBalanceTypedIntoAnEmptyListIsWrittenAsAnOpeningBalance)
{
    const struct {
        TakeOnLedger ledger;
        const char *table;
        ListRowDone done;
    } cases[] = {{TakeOnLedger::Debtors, "DrsTrans", ListRowDone::LeaveGrid},
                 {TakeOnLedger::Creditors, "CrsTrans", ListRowDone::Exit},
                 {TakeOnLedger::GeneralLedger, "LedTrans", ListRowDone::Close}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        ScriptedMsg msg(gtestMsgFailure());
        typeFirstListRow(OpenTakeOnList(c.ledger, [] { return QStringLiteral("3/31/2024"); }),
                         {{2, QStringLiteral("000")}, {3, QStringLiteral("A1")}, {5, QStringLiteral("150")}}, c.done);
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(CompanyCode || '|' || BranchCode || '|' || Code || '|' || "
                                        "Amount || '|' || [Date] || '|' || [Transaction] || '|' || [Type]) FROM %1")
                                 .arg(QString::fromLatin1(c.table))
                                 .toUtf8()
                                 .constData())
                          .toText(),
                  QStringLiteral("00|000|A1|150|2024-03-31|Opening Balance|OB"));
        EXPECT_TRUE(msg.done());
        tavtest::deleteLoadedForms();
    }
}

// The list reads the menu's take-on date as each row is added: a date typed
// on the menu after the list opened reaches the row, not the one shown at opening.
TEST_F(TakeOnMenuTest, ARowTakesTheTakeOnDateShownWhenItIsAdded)
{
    TakeOnMenu *m = menu();
    m->takeOnDateBox()->setText(QStringLiteral("1/31/2024"));
    SalesAgents *list = nullptr;
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Create Records For All Customers?"), vbNo);
        list = m->takeOn(TakeOnLedger::Debtors);
        EXPECT_TRUE(msg.done());
    }
    m->takeOnDateBox()->setText(QStringLiteral("4/30/2024"));
    ScriptedMsg msg(gtestMsgFailure());
    typeFirstListRow(list, {{2, QStringLiteral("000")}, {3, QStringLiteral("C1")}, {5, QStringLiteral("75")}},
                     ListRowDone::Exit);
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(scalar("SELECT group_concat(Code || '|' || [Date]) FROM DrsTrans").toText(), QStringLiteral("C1|2024-04-30"));
}

// A take-on date that is no date (2/30/2024) is refused as the box is left,
// once, naming the text, and the box keeps the focus; a take-on button pressed
// with it asks nothing, creates no row and opens no list (the rows were dated
// on the calendar's date, the list's on today). A date, or a blank box, passes.
TEST_F(TakeOnMenuTest, ADateThatIsNoDateIsRefusedWhenTheBoxIsLeftAndByTheButtons)
{
    addDebtor("00", "000", "C1");
    TakeOnMenu *m = menu();
    QLineEdit *box = m->takeOnDateBox();
    const auto leave = [box](const QString &text) {
        box->setFocus();
        box->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
        // The refusal comes once the focus change is over.
        QCoreApplication::processEvents();
    };
    const ExpectedBox refused{QStringLiteral("Invalid Date"), vbOK,
                              QStringLiteral("The Take on Date \"2/30/2024\" is not a valid date!\n\nType a date in "
                                             "your regional settings' short date format, or leave the box blank to "
                                             "use the end of the period before the financial year."),
                              MsgIcon::Exclamation, MsgButtons::OK};
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(refused);
        leave(QStringLiteral("2/30/2024"));
        EXPECT_TRUE(msg.done());
        QCoreApplication::processEvents();
        EXPECT_EQ(box->selectedText(), QStringLiteral("2/30/2024"));
    }
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(refused);
        EXPECT_EQ(m->takeOn(TakeOnLedger::Debtors), nullptr);
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM DrsTrans").toLongLong(), 0);
    for (const char *good : {"1/31/2024", ""}) {
        ScriptedMsg msg(gtestMsgFailure());
        leave(QString::fromLatin1(good));
        EXPECT_TRUE(msg.done()) << good;
    }
}

} // namespace

namespace {

// A take-on list over a main window's inside: its buttons Exit, "Recalculate
// And Check", Print from the left; the window 1000 twips short of the inside
// each way, at 200 / 300 twips; a check that fails shows the error under the
// program's title and closes the list as one that holds does.
class TakeOnListWindowTest : public TakeOnMenuTest {
protected:
    void SetUp() override
    {
        TakeOnMenuTest::SetUp();
        area.resize(1200, 900);
        area.show();
        FormRegistry::global().setMdiArea(&area);
    }
    void TearDown() override
    {
        tavtest::deleteLoadedForms();
        FormRegistry::global().setMdiArea(nullptr);
        TakeOnMenuTest::TearDown();
    }
    QMdiArea area;
};

TEST_F(TakeOnListWindowTest, TheListsPlaceItsButtonsAndAFailedCheckClosesIt)
{
    addDebtor("00", "000", "C1");
    SalesAgents *list = nullptr;
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Create Records For All Customers?"), vbYes);
        list = menu()->takeOn(TakeOnLedger::Debtors);
        EXPECT_TRUE(msg.done());
    }
    ASSERT_NE(list, nullptr);
    QPushButton *exit = list->exitButton(), *check = list->newYearButton(), *print = list->printButton();
    EXPECT_EQ(exit->x(), twipsToPixels(300));
    EXPECT_GT(check->x(), exit->geometry().right());
    EXPECT_GT(print->x(), check->geometry().right());
    EXPECT_EQ(list->size(), area.viewport()->size() - QSize(twipsToPixels(1000), twipsToPixels(1000)));
    EXPECT_NEAR(formLeftTwips(list), 200, 15);
    EXPECT_NEAR(formTopTwips(list), 300, 15);

    sql("CREATE TRIGGER refuse_ob BEFORE UPDATE ON DrsTrans BEGIN SELECT RAISE(ABORT, 'locked by another clerk'); END");
    const QPointer<QWidget> window(formWindow(list));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Tavora"), vbOK, std::nullopt, MsgIcon::None, MsgButtons::OK});
    check->click();
    EXPECT_TRUE(msg.done());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

} // namespace

namespace {

// Ageing typed into a customer's or supplier's opening-balance row and
// "Recalculate And Check" pressed straight from it (the cell's editor still
// open, or the grid left for the button): the row is saved before the amounts
// are set, so its Amount is the sum of the ageing it shows, whatever was typed
// into Amount.
TEST_F(TakeOnMenuTest, RecalculateAndCheckTakesTheRowBeingTyped)
{
    const struct {
        TakeOnLedger ledger;
        const char *table;
        bool leaveGrid;
    } cases[] = {{TakeOnLedger::Debtors, "DrsTrans", false}, {TakeOnLedger::Creditors, "CrsTrans", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        sql(QStringLiteral("INSERT INTO %1 (CompanyCode, BranchCode, Code, [Transaction], [Type], Period, AgeCurr, "
                           "Age30Days, Age60Days, Age90Days, Amount) VALUES ('00', '000', 'A1', 'Opening Balance', "
                           "'OB', 0, 10, 20, 30, 40, 100)")
                    .arg(QString::fromLatin1(c.table))
                    .toUtf8()
                    .constData());
        SalesAgents *list = OpenTakeOnList(c.ledger, [] { return QString(); });
        QApplication::setActiveWindow(list->window());
        list->grid()->setFocus();
        // Amount (5) typed over, then 50 into Age120Days (10).
        ASSERT_TRUE(typeGridRow(list->grid(), 0, {{5, QStringLiteral("999")}, {10, QStringLiteral("50")}}));
        if (c.leaveGrid) list->newYearButton()->setFocus();
        const QPointer<QWidget> window(formWindow(list));
        {
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect(QStringLiteral("Update Successfull"), vbOK);
            list->newYearButton()->click();
            EXPECT_TRUE(msg.done());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull() || !window->isVisible());
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Age120Days || '|' || Amount) FROM %1")
                                 .arg(QString::fromLatin1(c.table))
                                 .toUtf8()
                                 .constData())
                          .toText(),
                  QStringLiteral("50|150"));
        tavtest::deleteLoadedForms();
    }
}

} // namespace

namespace {

// A ledger opening balance typed over and "Recalculate And Check" pressed
// straight from it: the check counts the amount the row shows.
TEST_F(TakeOnMenuTest, TheLedgerCheckTakesTheRowBeingTyped)
{
    sql("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, [Transaction], [Type], Period, Amount) VALUES "
        "('00', '000', '1000', 'Opening Balance', 'OB', 0, 100), ('00', '000', '2000', 'Opening Balance', 'OB', 0, -40)");
    for (bool leaveGrid : {false, true}) {
        SCOPED_TRACE(leaveGrid ? "grid left" : "editor open");
        sql("UPDATE LedTrans SET Amount = 100 WHERE Code = '1000'");
        SalesAgents *list = OpenTakeOnList(TakeOnLedger::GeneralLedger, [] { return QString(); });
        QApplication::setActiveWindow(list->window());
        list->grid()->setFocus();
        // Amount (5) of account 1000 typed over: 40 balances the -40.
        ASSERT_TRUE(typeGridRow(list->grid(), 0, {{5, QStringLiteral("40")}}));
        if (leaveGrid) list->newYearButton()->setFocus();
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("General Ledger Opening Balances"), vbOK);
        list->newYearButton()->click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(scalar("SELECT Amount FROM LedTrans WHERE Code = '1000'").toText(), QStringLiteral("40"));
        tavtest::deleteLoadedForms();
    }
}

} // namespace

namespace {

// A take-on button that meets an error shows it under the program's title
// with OK and opens no list: when the customers cannot be read, nothing is
// made; when the rows are made but the list cannot read them (another clerk's
// change of the file, say), the rows made stay and no list is left half made.
const char *g_refusedTable = nullptr;
const char *g_refusedColumn = nullptr;
int refuseOneColumn(void *, int action, const char *table, const char *column, const char *, const char *)
{
    const bool refused = action == SQLITE_READ && table && column && qstrcmp(table, g_refusedTable) == 0 &&
                         qstrcmp(column, g_refusedColumn) == 0;
    return refused ? SQLITE_DENY : SQLITE_OK;
}

TEST_F(TakeOnMenuTest, AnErrorOfATakeOnButtonIsShownByItAndLeavesNoList)
{
    const struct {
        const char *table, *column;
        int rowsMade;
    } cases[] = {{"Debtors", "LedgName", 0}, {"DrsTrans", "Amount", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        sql("DELETE FROM Debtors");
        sql("DELETE FROM DrsTrans");
        addDebtor("00", "000", "C1");
        TakeOnMenu *m = menu();
        g_refusedTable = c.table;
        g_refusedColumn = c.column;
        sqlite3_set_authorizer(db->handle(), &refuseOneColumn, nullptr);
        SalesAgents *list = nullptr;
        {
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect(QStringLiteral("Create Records For All Customers?"), vbYes);
            msg.expect(ExpectedBox{QString(), vbOK, std::nullopt, MsgIcon::None, MsgButtons::OK});
            EXPECT_NO_THROW(list = m->takeOn(TakeOnLedger::Debtors));
            EXPECT_TRUE(msg.done());
        }
        sqlite3_set_authorizer(db->handle(), nullptr, nullptr);
        EXPECT_EQ(list, nullptr);
        EXPECT_FALSE(HourglassProbe::hourglassShown());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int lists = 0;
        for (QWidget *w : QApplication::allWidgets()) lists += qobject_cast<SalesAgents *>(w) != nullptr;
        EXPECT_EQ(lists, 0);
        EXPECT_EQ(scalar("SELECT count(*) FROM DrsTrans WHERE Code = 'C1' AND [Type] = 'OB'").toLongLong(), c.rowsMade);
    }
}

} // namespace
