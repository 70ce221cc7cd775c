// The routine procedures window's frame: inside the main window with a fixed
// border and only its close box; the right button on its background opens no
// context menu (it gives the menu no Tag) and leaves the window as it was.

#include "accounts/accounts_fixture.h"

#include "period_end/forms/AccProcedures.h"

#include "ledger_reports/forms/CustomersReports.h"
#include "shell/forms/GetPostingPeriod.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include "masters/forms/RtClick.h"
#include "picklists/core/list_kinds.h"
#include "picklists/forms/ListOpeners.h"

#include "shell/core/program_state.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFontMetricsF>
#include <QStyle>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <memory>

namespace {

class AccProceduresTest : public AccountsFixture {
protected:
    // Today in period 6 of a calendar around it.
    void calendarAroundToday()
    {
        sql("DELETE FROM FinancialCalendar");
        const vb::Date today = vb::Date::today();
        for (int p = 1; p <= 12; ++p) {
            const vb::Date end = vb::DateAdd(QStringLiteral("d"), -1,
                                             vb::DateAdd(QStringLiteral("m"), p - 5,
                                                         vb::DateSerial(today.year(), today.month(), 1)));
            db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, "
                                       "'00')"),
                        {Variant(p), Variant(end)});
        }
    }

    // The main window's area the window opens in, for the test's length.
    void openArea()
    {
        area = std::make_unique<QMdiArea>();
        area->resize(1200, 900);
        area->show();
        FormRegistry::global().setMdiArea(area.get());
    }
    void closeArea()
    {
        FormRegistry::global().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FormRegistry::global().setMdiArea(nullptr);
        area.reset();
    }
    // A module flag of a calendar period (0 closed).
    long long flag(const char *column, int period)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM FinancialCalendar WHERE Period = ?")
                                  .arg(QString::fromLatin1(column)),
                          {Variant(period)})
                .toLongLong();
    }

    std::unique_ptr<QMdiArea> area;
};

TEST_F(AccProceduresTest, FixedFrameWithOnlyTheCloseBoxAndNoMenuOnTheBackground)
{
    openArea();
    AccProcedures *w = AccProcedures::open();
    QMdiSubWindow *sub = formSubWindow(w);
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
    EXPECT_TRUE(sub->isVisible());

    const int rows = w->findChild<QTableWidget *>(QStringLiteral("Grid1"))->rowCount();
    const QPoint corner(4, w->height() - 4);
    QMouseEvent press(QEvent::MouseButtonPress, corner, w->mapToGlobal(corner), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    EXPECT_EQ(RtClick::openMenu(), nullptr);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(w->findChild<QTableWidget *>(QStringLiteral("Grid1"))->rowCount(), rows);

    closeArea();
}

// A calendar of 13 periods (0 to 12) shows whole: every month and year on one
// line in the month column, every column in view without a sideways scroll,
// also after a double click on the last column; the grid stays clear of the
// buttons beside it.
TEST_F(AccProceduresTest, ACalendarOfThirteenPeriodsShowsEveryMonthAndColumnWhole)
{
    sql("DELETE FROM FinancialCalendar");
    for (int p = 0; p <= 12; ++p)
        db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, ?, "
                                   "'00')"),
                    {Variant(p), Variant(vb::DateAdd(QStringLiteral("d"), -1,
                                                     vb::DateSerial(2026, 3 + p, 1)))});
    openArea();
    AccProcedures *w = AccProcedures::open();
    auto *grid = w->findChild<QTableWidget *>(QStringLiteral("Grid1"));
    ASSERT_EQ(grid->rowCount(), 13);
    QCoreApplication::processEvents();
    emit grid->cellDoubleClicked(12, 4);
    grid->setCurrentCell(12, 4);
    QCoreApplication::processEvents();
    EXPECT_EQ(flag("Stock", 12), 0);
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
    // The room a cell gives its text: the column less the grid line and the
    // item's margins either side; a month wider than that, to a fraction of a
    // pixel, goes onto a second line.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    for (int r = 0; r < 13; ++r) {
        const QString month = grid->item(r, 0)->text();
        EXPECT_LE(QFontMetricsF(grid->font()).horizontalAdvance(month), grid->columnWidth(0) - 1 - 2 * margin)
                << month.toStdString();
    }
    EXPECT_EQ(grid->item(7, 0)->text(), QLocale().toString(QDate(2026, 9, 30), QStringLiteral("MMMM yyyy")));
    const auto *calendar = w->findChild<QWidget *>(QStringLiteral("BFinancialCalendar"));
    EXPECT_LT(grid->geometry().right(), calendar->geometry().left());
    EXPECT_LE(calendar->geometry().right(), w->width());
    closeArea();
}

// A double click on a heading (the heading row, the month column) toggles the
// module cell that was current before, never a heading; a module cell's own
// double click toggles that cell.
TEST_F(AccProceduresTest, DoubleClickOnAHeadingTogglesTheCellCurrentBefore)
{
    openArea();
    AccProcedures *w = AccProcedures::open();
    auto *grid = w->findChild<QTableWidget *>(QStringLiteral("Grid1"));

    // Nothing chosen yet: the first module cell (period 1, customers).
    emit grid->horizontalHeader()->sectionDoubleClicked(2);
    EXPECT_EQ(flag("Debtors", 1), 0);
    EXPECT_NE(flag("Creditors", 1), 0); // open

    // Period 3's suppliers made current, then the month column and the
    // heading row double-clicked: that cell closes and opens again.
    grid->setCurrentCell(2, 2);
    grid->setCurrentCell(4, 0);
    emit grid->cellDoubleClicked(4, 0);
    EXPECT_EQ(flag("Creditors", 3), 0);
    EXPECT_NE(flag("Creditors", 5), 0); // open
    emit grid->horizontalHeader()->sectionDoubleClicked(0);
    EXPECT_NE(flag("Creditors", 3), 0); // open

    emit grid->cellDoubleClicked(5, 4);
    EXPECT_EQ(flag("Stock", 6), 0);

    closeArea();
}

// A period closed by a double click refuses the module's postings at once,
// with no re-reading of the calendar by the posting; opened again, it takes
// them again. The other modules of the period stay open throughout.
TEST_F(AccProceduresTest, AToggledFlagGovernsThePostingPeriodAtOnce)
{
    calendarAroundToday();
    openArea();
    AccProcedures *w = AccProcedures::open();
    auto *grid = w->findChild<QTableWidget *>(QStringLiteral("Grid1"));
    const vb::Date today = vb::Date::today();
    {
        ScriptedMsg none(gtestMsgFailure());
        ASSERT_EQ(GetPostingPeriod(today, QStringLiteral("Debtors"), false), 6);
    }
    emit grid->cellDoubleClicked(5, 1); // period 6, customers
    ASSERT_EQ(flag("Debtors", 6), 0);
    {
        ScriptedMsg msg;
        msg.expect(QStringLiteral("Period Closed To Further Postings"), vbOK);
        EXPECT_EQ(GetPostingPeriod(today, QStringLiteral("Debtors"), false), 100);
        EXPECT_TRUE(msg.done());
    }
    {
        ScriptedMsg none(gtestMsgFailure());
        EXPECT_EQ(GetPostingPeriod(today, QStringLiteral("Creditors"), false), 6);
    }
    emit grid->cellDoubleClicked(5, 1);
    {
        ScriptedMsg none(gtestMsgFailure());
        EXPECT_EQ(GetPostingPeriod(today, QStringLiteral("Debtors"), false), 6);
    }
    closeArea();
}

// The company file keeps one financial calendar, whichever company of the
// file made it: a clerk of another company of the file sees it in the grid,
// and a double click closes and opens its periods as it does for the first.
TEST_F(AccProceduresTest, AClerkOfAnotherCompanyOfTheFileTogglesTheFilesCalendar)
{
    ASSERT_EQ(
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM FinancialCalendar WHERE CompanyCode <> '00'")).toLongLong(),
            0);
    const QString company = programState().CurrentCompanyCode;
    programState().CurrentCompanyCode = QStringLiteral("01");
    openArea();
    AccProcedures *w = AccProcedures::open();
    auto *grid = w->findChild<QTableWidget *>(QStringLiteral("Grid1"));
    ASSERT_GT(grid->rowCount(), 2);
    emit grid->cellDoubleClicked(1, 3);
    EXPECT_EQ(flag("GeneralLedger", 2), 0);
    EXPECT_EQ(grid->item(1, 3)->data(Qt::AccessibleTextRole).toString(), QStringLiteral("closed"));
    emit grid->cellDoubleClicked(1, 3);
    EXPECT_NE(flag("GeneralLedger", 2), 0); // open again
    closeArea();
    programState().CurrentCompanyCode = company;
}

// The same with the clerk's own mouse: a press, release and double click on
// the "Stock" heading toggles the cell made current before (period 3's
// suppliers), not a cell of the heading's column; a double click on a module
// cell toggles that cell.
TEST_F(AccProceduresTest, MouseDoubleClickOnAHeadingKeepsTheCurrentCell)
{
    openArea();
    AccProcedures *w = AccProcedures::open();
    auto *grid = w->findChild<QTableWidget *>(QStringLiteral("Grid1"));
    auto doubleClick = [](QWidget *target, QPoint at) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &e);
        }
    };
    auto cellCentre = [grid](int row, int column) { return grid->visualRect(grid->model()->index(row, column)).center(); };

    doubleClick(grid->viewport(), cellCentre(2, 2));
    EXPECT_EQ(flag("Creditors", 3), 0);

    QHeaderView *heading = grid->horizontalHeader();
    const QPoint stock(heading->sectionViewportPosition(4) + heading->sectionSize(4) / 2, heading->height() / 2);
    doubleClick(heading->viewport(), stock);
    EXPECT_NE(flag("Creditors", 3), 0); // open again
    for (int p = 1; p <= 12; ++p) EXPECT_NE(flag("Stock", p), 0) << p;

    closeArea();
}

// Exit closes the financial calendar list, also when another window opened it
// (the bank reconciliation's).
TEST_F(AccProceduresTest, ExitClosesTheCalendarListWhoeverOpenedIt)
{
    openArea();
    const QString list = listKindInfo(ListKind::FinancialCalendar).instance.toString();
    ASSERT_NE(ShowFinancialCalendar(false, QStringLiteral("Bank Reconciliation")), nullptr);
    ASSERT_TRUE(FormRegistry::global().isOpen(list));
    AccProcedures *w = AccProcedures::open();
    w->Exit_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormRegistry::global().isOpen(list));

    closeArea();
}

// The customers' full ageing run keeps to the filters left on the customer
// report window, each in its own place: a category and a department that are
// each other's values age only the customer of that category and that
// department, not the one with the two the other way round.
TEST_F(AccProceduresTest, TheFullAgeingRunKeepsToTheReportWindowsCategoryAndDepartment)
{
    calendarAroundToday();
    sql("INSERT INTO [Customer Categories] (Category) VALUES ('Retail'), ('Trade')");
    sql("INSERT INTO [Departments] (Departments) VALUES ('Retail'), ('Trade')");
    const struct {
        const char *code, *category, *department;
        bool aged;
    } cases[] = {
            {"RIGHT", "Retail", "Trade", true},
            {"SWAPPED", "Trade", "Retail", false},
            {"CATONLY", "Retail", "Retail", false},
            {"DEPONLY", "Trade", "Trade", false},
    };
    for (const auto &c : cases) {
        addDebtor("00", "000", QString::fromLatin1(c.code));
        db->execute(QStringLiteral("UPDATE Debtors SET CustomerType = ?, Department = ?, AgeCurr = 7, BalCurr = 7 WHERE "
                                   "Code = ?"),
                    {Variant(QString::fromLatin1(c.category)), Variant(QString::fromLatin1(c.department)),
                     Variant(QString::fromLatin1(c.code))});
        db->execute(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Amount, Period, AgeCurr) "
                                   "VALUES ('00', '000', ?, 30, 6, 30)"),
                    {Variant(QString::fromLatin1(c.code))});
    }
    auto *reports = ledger_reports::CustomersReports::open(db, ledger_reports::ReportMode::Customers);
    ASSERT_NE(reports, nullptr);
    auto *category = reports->findChild<QComboBox *>(QStringLiteral("Category"));
    auto *department = reports->findChild<QComboBox *>(QStringLiteral("Department"));
    ASSERT_TRUE(category && department);
    category->setCurrentText(QStringLiteral("Retail"));
    department->setCurrentText(QStringLiteral("Trade"));
    ASSERT_EQ(category->currentText(), QStringLiteral("Retail"));
    ASSERT_EQ(department->currentText(), QStringLiteral("Trade"));

    AccProcedures *w = AccProcedures::open();
    ScriptedMsg msg;
    w->DebtorsAging_Click();
    for (const auto &c : cases)
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT BalCurr FROM Debtors WHERE Code = ?"), {Variant(QString::fromLatin1(c.code))})
                          .toDouble(),
                  c.aged ? 30.0 : 7.0)
                << c.code;
    FormRegistry::global().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The balance buckets are the account's balance in the home currency, which
// every posting adds to: the full run copies a home-currency ageing to them
// even while the report window is left open with "Print In Foreign Currency"
// ticked for one customer's statement (its conversion is for that printout).
TEST_F(AccProceduresTest, TheFullAgeingRunCopiesHomeCurrencyBalancesWhateverTheReportWindowPrintsIn)
{
    calendarAroundToday();
    sql("INSERT INTO ForeignExchange (ForeignCurrency, ExchangeRate) VALUES ('USD', 20)");
    for (const char *code : {"F1", "F2"}) addDebtor("00", "000", QString::fromLatin1(code));
    sql("UPDATE Debtors SET ExchangeRate = 'USD', AgeCurr = 7, BalCurr = 7");
    // 10 dollars invoiced as 200.00 each, in today's period.
    sql("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Amount, ForexAmount, Period, AgeCurr) VALUES "
        "('00', '000', 'F1', 200, 10, 6, 200), ('00', '000', 'F2', 200, 10, 6, 200)");
    auto *reports = ledger_reports::CustomersReports::open(db, ledger_reports::ReportMode::Customers);
    ASSERT_NE(reports, nullptr);
    auto *single = reports->findChild<QCheckBox *>(QStringLiteral("SingleCustomer"));
    auto *foreign = reports->findChild<QCheckBox *>(QStringLiteral("ForeignCurrency"));
    auto *account = reports->findChild<QLineEdit *>(QStringLiteral("AccountCode"));
    auto *statements = reports->findChild<QRadioButton *>(QStringLiteral("Option1_1"));
    ASSERT_TRUE(single && foreign && account && statements);
    statements->click(); // the statement panel, where the tick is seen and counts
    single->click();
    account->setText(QStringLiteral("F1"));
    foreign->click();
    ASSERT_TRUE(reports->criteria().foreignCurrency);

    AccProcedures *w = AccProcedures::open();
    ScriptedMsg msg;
    w->DebtorsAging_Click();
    EXPECT_TRUE(msg.shown().empty());
    for (const char *code : {"F1", "F2"}) {
        const QString c = QString::fromLatin1(code);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT BalCurr FROM Debtors WHERE Code = ?"), {Variant(c)}).toDouble(), 200.0)
                << code;
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT AgeCurr FROM Debtors WHERE Code = ?"), {Variant(c)}).toDouble(), 200.0)
                << code;
    }
    FormRegistry::global().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The supplier run keeps to one supplier only where the report window offers
// that choice: "Single supplier only" with its code on the remittance panel.
// On the journal panel the same box is "Creditors Journals" (the account box
// hidden): a supplier typed there earlier must not narrow the run, or every
// other supplier's balance buckets are left as they were.
TEST_F(AccProceduresTest, TheSupplierRunKeepsToOneSupplierOnlyWhereTheWindowOffersIt)
{
    calendarAroundToday();
    const struct {
        const char *panelOption; // the report chosen last before the run
        double ironAfter;        // IRON's balance: 40 aged, 7 left as it was
    } cases[] = {{"Option1_1", 7.0}, {"Option1_4", 40.0}};
    for (const auto &c : cases) {
        sql("DELETE FROM Creditors");
        sql("DELETE FROM CrsTrans");
        for (const char *code : {"IRON", "STEEL"}) addCreditor(QStringLiteral("00"), QStringLiteral("000"), QString::fromLatin1(code));
        sql("UPDATE Creditors SET AgeCurr = 7, BalCurr = 7");
        sql("INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, Amount, Period, AgeCurr) VALUES "
            "('00', '000', 'IRON', 40, 6, 40), ('00', '000', 'STEEL', 60, 6, 60)");
        auto *reports = ledger_reports::CustomersReports::open(db, ledger_reports::ReportMode::Suppliers);
        ASSERT_NE(reports, nullptr);
        auto *single = reports->findChild<QCheckBox *>(QStringLiteral("SingleCustomer"));
        auto *account = reports->findChild<QLineEdit *>(QStringLiteral("AccountCode"));
        auto *remittance = reports->findChild<QRadioButton *>(QStringLiteral("Option1_1"));
        auto *last = reports->findChild<QRadioButton *>(QString::fromLatin1(c.panelOption));
        ASSERT_TRUE(single && account && remittance && last);
        remittance->click();
        single->click();
        account->setText(QStringLiteral("STEEL"));
        last->click();
        if (!single->isChecked()) single->click(); // "Creditors Journals" on the journal panel

        AccProcedures *w = AccProcedures::open();
        ScriptedMsg msg;
        w->CreditorsAging_Click();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT BalCurr FROM Creditors WHERE Code = 'STEEL'")).toDouble(), 60.0)
                << c.panelOption;
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT BalCurr FROM Creditors WHERE Code = 'IRON'")).toDouble(),
                  c.ironAfter)
                << c.panelOption;
        FormRegistry::global().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A step of the full run that fails shows the error's own text first, then
// the step's message (a failed clearing its message alone); the run is undone
// whole (the clearing included). The step text names the step that failed; a
// failed copy ends the run as a good one does, with no step text left.
TEST_F(AccProceduresTest, AFailedAgeingStepShowsTheErrorBeforeTheStepsMessage)
{
    calendarAroundToday();
    addDebtor(QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"));
    sql("UPDATE Debtors SET AgeCurr = 7, BalCurr = 8 WHERE Code = 'C1'");
    sql("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Amount, Period, AgeCurr) VALUES ('00', '000', 'C1', 30, 6, "
        "30)");
    const struct {
        const char *trigger;
        bool error; // the error's own box first
        const char *message;
        const char *stepLeft;
    } cases[] = {
            {"BEFORE UPDATE OF AgeCurr ON Debtors WHEN NEW.AgeCurr = 0", false, "Problem zeroing aging",
             "Zeroing debtors ages"},
            {"BEFORE UPDATE OF AgeCurr ON Debtors WHEN NEW.AgeCurr = 30", true, "Problem updating debtors ages",
             "Updating debtors ages"},
            {"BEFORE UPDATE OF BalCurr ON Debtors", true, "Problem updating debtors balances to ages", ""},
    };
    AccProcedures *w = AccProcedures::open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        db->execute(QStringLiteral("CREATE TRIGGER failing %1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                            .arg(QString::fromLatin1(c.trigger)));
        ScriptedMsg msg;
        if (c.error) msg.expect(QStringLiteral("Tavora"), vbOK);
        msg.expect({QStringLiteral("Tavora"), vbOK, QString::fromLatin1(c.message), MsgIcon::None, MsgButtons::OK});
        w->DebtorsAging_Click();
        EXPECT_TRUE(msg.done());
        ASSERT_EQ(msg.shown().size(), c.error ? 2 : 1);
        if (c.error) {
            EXPECT_FALSE(msg.shown()[0].text.isEmpty());
            EXPECT_NE(msg.shown()[0].text, msg.shown()[1].text);
            EXPECT_EQ(msg.shown()[0].buttons, MsgButtons::OK);
        }
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT AgeCurr FROM Debtors WHERE Code = 'C1'")).toDouble(), 7.0);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT BalCurr FROM Debtors WHERE Code = 'C1'")).toDouble(), 8.0);
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("AgingProgress"))->text(), QString::fromLatin1(c.stepLeft));
        sql("DROP TRIGGER failing");
    }
    FormRegistry::global().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
