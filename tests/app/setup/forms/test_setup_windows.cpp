// The company set-up windows as a clerk works them: the accounts set-up's
// company-wide columns and default-account check, the main-branch-only
// controls, and the user access window's rights, apply-to-all and closing check.

#include "shell/forms/test_login_fixture.h"

#include "masters/forms/MastersSteps.h"
#include "masters/forms/RtClick.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/CreateNewRecord.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/keys.h"
#include "picklists/pick_drop_test.h"
#include "period_end/forms/AccProcedures.h"
#include "setup/forms/AccSetup.h"
#include "setup/forms/CompanyDetails.h"
#include "setup/forms/SetUpMenu.h"
#include "setup/forms/SetupSteps.h"
#include "setup/forms/TakeOnMenu.h"
#include "setup/forms/UserAccess.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/PasswordHash.h"

#include "db/recordset.h"
#include "db/sessions.h"
#include "errors/error_log.h"
#include "db/statement.h"
#include "ui/MdiChild.h"
#include "ui/RecordBinder.h"
#include "ui/Twips.h"
#include "ui/WindowPlace.h"
#include "ui/testing/close_forms.h"
#include "ui/testing/frame_checks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

namespace {

class SetupWindowsTest : public LoginFixture {
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName) "
                                   "VALUES ('00', '001', 'North', 'Acme'), ('01', '000', 'Main', 'Other')"));
        db->execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES "
                                   "('00', '000', '2000', 'Debtors'), ('00', '001', '2000', 'Debtors')"));
        db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate) VALUES (1, '2000-01-31')"));
        programState().CurrentCompanyCode = QStringLiteral("00");
        programState().CurrentUserName = QStringLiteral("ANNA");
        programState().UserRights = allRightsString();
    }
    QString column(const char *field)
    {
        QStringList out;
        Statement st(*db, QStringLiteral("SELECT CompanyCode || '/' || BranchCode || '=' || IFNULL(%1, '-') FROM "
                                         "[Company Setup] ORDER BY CompanyCode, BranchCode")
                                  .arg(QLatin1String(field)));
        while (st.step()) out << st.value(0).toText();
        return out.join(' ');
    }
    // The program set-up loads the accounts set-up with today's period. This
    // company's calendar ended in 2000: the look-up's warning shows first.
    CompanyDetails *openDetails()
    {
        const bool loaded = AccSetup::instance() != nullptr;
        ScriptedMsg period(gtestMsgFailure());
        if (!loaded)
            period.expect(ExpectedBox{QStringLiteral("Invalid Date"), vbOK, std::nullopt, MsgIcon::Critical,
                                      MsgButtons::OK});
        CompanyDetails *details = CompanyDetails::open(db);
        EXPECT_TRUE(period.done());
        return details;
    }
    AccSetup *openAccounts(ScriptedMsg &msg)
    {
        CompanyDetails *details = openDetails();
        EXPECT_NE(details, nullptr);
        AccSetup *acc = AccSetup::instance();
        details->Accounts_Click();
        return acc;
    }
    // A list's row dragged over each named control of `form` (the form itself
    // by its own name), another window in front each time: the form comes
    // forward.
    static void expectDragOverBringsForward(QMdiArea &area, QWidget *form, const PickDrag &drag,
                                            std::initializer_list<const char *> names)
    {
        auto *other = new QWidget;
        QMdiSubWindow *otherSub = area.addSubWindow(other);
        otherSub->setAttribute(Qt::WA_DeleteOnClose);
        otherSub->show();
        const auto dropTarget = [](QWidget *w) {
            while (w && !w->acceptDrops() && !w->isWindow()) w = w->parentWidget();
            return w;
        };
        std::unique_ptr<QMimeData> mime(pickDragMimeData(drag));
        for (const char *name : names) {
            SCOPED_TRACE(name);
            QWidget *over =
                    QLatin1String(name) == form->objectName() ? form : form->findChild<QWidget *>(QLatin1String(name));
            ASSERT_NE(over, nullptr);
            area.setActiveSubWindow(otherSub);
            ASSERT_EQ(area.activeSubWindow(), otherSub);
            QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(dropTarget(over), &enter);
            ASSERT_NE(area.activeSubWindow(), nullptr);
            EXPECT_EQ(area.activeSubWindow()->widget(), form);
        }
        otherSub->close();
    }
    // The windows close, and the events their work left run, while the company
    // database is still open (the fixture closes the databases first).
    static void closeWindowsWhileTheCompanyIsOpen()
    {
        FormRegistry::global().closeAll();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    static void leave(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field, &out);
    }
};

TEST_F(SetupWindowsTest, ACompanyWideAccountTypedOnAnyBranchEndsOnEveryRowOfTheCompany)
{
    ScriptedMsg msg(gtestMsgFailure());
    AccSetup *acc = openAccounts(msg);
    ASSERT_NE(acc, nullptr);
    ASSERT_TRUE(acc->showBranch(QStringLiteral("001")));
    leave(acc->findChild<QLineEdit *>(QStringLiteral("DefaultDrsControl")), QStringLiteral("2000"));
    EXPECT_EQ(column("DefaultDrsControl"), QStringLiteral("00/000=2000 00/001=2000 01/000=-"));
    // The window stays on its row.
    EXPECT_EQ(acc->branchCode(), QStringLiteral("001"));
    // Year end, current period and setup mode: the main branch only.
    EXPECT_FALSE(acc->findChild<QCheckBox *>(QStringLiteral("InSetupMode"))->isEnabled());
    EXPECT_FALSE(acc->findChild<QLineEdit *>(QStringLiteral("EndOfFinPeriod"))->isEnabled());
    EXPECT_FALSE(acc->findChild<QLineEdit *>(QStringLiteral("CurrentPeriod"))->isEnabled());
    // The default accounts can be edited on every branch row.
    for (const keys::ledger::DefaultAccountKey &k : keys::ledger::DefaultAccountKeys)
        EXPECT_TRUE(acc->findChild<QLineEdit *>(k.textBox.toString())->isEnabled())
                << k.textBox.toString().toStdString();
    acc->showBranch(QStringLiteral("000"));
    QCheckBox *setupMode = acc->findChild<QCheckBox *>(QStringLiteral("InSetupMode"));
    ASSERT_TRUE(setupMode->isEnabled());
    EXPECT_TRUE(acc->findChild<QLineEdit *>(QStringLiteral("EndOfFinPeriod"))->isEnabled());
    EXPECT_TRUE(acc->findChild<QLineEdit *>(QStringLiteral("CurrentPeriod"))->isEnabled());
    setupMode->click();
    EXPECT_EQ(column("InSetupMode"), QStringLiteral("00/000=1 00/001=1 01/000=0"));
    EXPECT_TRUE(msg.done());
}

// The data control's arrows take no focus, so a default account typed and
// not left is checked as they are pressed: a company-wide one ends on every
// row of the company before the window moves, a code that is no account is
// refused and the window stays on its row.
TEST_F(SetupWindowsTest, AnAccountTypedThenLeftByTheDataControlArrowsIsCheckedAndCompanyWide)
{
    ScriptedMsg msg(gtestMsgFailure());
    AccSetup *acc = openAccounts(msg);
    ASSERT_NE(acc, nullptr);
    auto *next = acc->findChild<QAbstractButton *>(QStringLiteral("Data1Next"));
    ASSERT_NE(next, nullptr);
    const auto pressNext = [next] {
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, next->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(next, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, next->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(next, &release);
    };
    QLineEdit *sales = acc->findChild<QLineEdit *>(QStringLiteral("DefaultSalesAccount"));
    sales->setFocus();
    sales->setText(QStringLiteral("9999"));
    msg.expect({QStringLiteral("Invalid Ledger Account"), vbOK, QStringLiteral("9999 is not an account in the general ledger.")});
    pressNext();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(acc->branchCode(), QStringLiteral("000"));
    EXPECT_EQ(column("DefaultSalesAccount"), QStringLiteral("00/000=- 00/001=- 01/000=-"));

    QLineEdit *vatOut = acc->findChild<QLineEdit *>(QStringLiteral("DefaultVatOutPut"));
    vatOut->setFocus();
    vatOut->setText(QStringLiteral("2000"));
    pressNext();
    EXPECT_EQ(column("DefaultVatOutPut"), QStringLiteral("00/000=2000 00/001=2000 01/000=-"));
    EXPECT_EQ(acc->branchCode(), QStringLiteral("001"));
    EXPECT_EQ(vatOut->text(), QStringLiteral("2000"));
    EXPECT_TRUE(msg.done());
    closeWindowsWhileTheCompanyIsOpen();
}

// The current period is today's general-ledger period. A company in setup mode
// or a today past the calendar gets the period look-up's own warning while the
// window loads, and the box shows 100.
TEST_F(SetupWindowsTest, TheCurrentPeriodIsTodaysOrTheLookUpsWarningAnd100)
{
    const QString pastCalendar =
            QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate) VALUES (1, '2000-01-31')");
    const QString calendarOfToday = QStringLiteral(
            "WITH RECURSIVE m(p) AS (SELECT 1 UNION ALL SELECT p + 1 FROM m WHERE p < 12) INSERT INTO "
            "FinancialCalendar (Period, PeriodEndDate) SELECT p, date('now', 'start of month', (p - 2) || ' months', "
            "'-1 day') FROM m");
    struct Case {
        const char *name;
        QString calendar;
        bool setupMode;
        const char *title; // no box when empty
        const char *shown;
    };
    const Case cases[] = {
            {"today in the calendar's third period", calendarOfToday, false, "", "3"},
            {"the company in setup mode", calendarOfToday, true, "Tavora Not Configured Correctly", "100"},
            {"today after the calendar's last period", pastCalendar, false, "Invalid Date", "100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db->execute(QStringLiteral("DELETE FROM FinancialCalendar"));
        db->execute(c.calendar);
        db->execute(QStringLiteral("UPDATE [Company Setup] SET InSetupMode = ? WHERE CompanyCode = '00'"),
                    {Variant(c.setupMode)});
        ScriptedMsg msg(gtestMsgFailure());
        if (*c.title) msg.expect(QString::fromLatin1(c.title), vbOK);
        CompanyDetails::open(db);
        EXPECT_TRUE(msg.done());
        AccSetup *acc = AccSetup::instance();
        ASSERT_NE(acc, nullptr);
        EXPECT_EQ(acc->findChild<QLineEdit *>(QStringLiteral("CurrentPeriod"))->text(), QString::fromLatin1(c.shown));
        tavtest::deleteLoadedForms();
    }
}

TEST_F(SetupWindowsTest, ACodeThatIsNoAccountIsRefusedAndTheStoredValueReturns)
{
    ScriptedMsg msg(gtestMsgFailure());
    AccSetup *acc = openAccounts(msg);
    ASSERT_NE(acc, nullptr);
    QLineEdit *sales = acc->findChild<QLineEdit *>(QStringLiteral("DefaultSalesAccount"));
    leave(sales, QStringLiteral("2000"));
    acc->binder()->save();
    msg.expect({QStringLiteral("Invalid Ledger Account"), vbOK, QStringLiteral("TEST00 is not an account in the general ledger.")});
    leave(sales, QStringLiteral("TEST00"));
    EXPECT_EQ(sales->text(), QStringLiteral("2000"));
    acc->binder()->save();
    EXPECT_EQ(column("DefaultSalesAccount"), QStringLiteral("00/000=2000 00/001=- 01/000=-"));
    // Blank is allowed.
    leave(sales, QString());
    acc->binder()->save();
    EXPECT_EQ(column("DefaultSalesAccount"), QStringLiteral("00/000=- 00/001=- 01/000=-"));
    EXPECT_TRUE(msg.done());
}

// A refused code, then a good one typed over it: the good one is stored, and
// the refused box kept the focus.
TEST_F(SetupWindowsTest, ACodeCorrectedAfterARefusalIsStored)
{
    ScriptedMsg msg(gtestMsgFailure());
    AccSetup *acc = openAccounts(msg);
    ASSERT_NE(acc, nullptr);
    QLineEdit *sales = acc->findChild<QLineEdit *>(QStringLiteral("DefaultSalesAccount"));
    msg.expect({QStringLiteral("Invalid Ledger Account"), vbOK, QStringLiteral("9999 is not an account in the general ledger.")});
    leave(sales, QStringLiteral("9999"));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(sales->text(), QString());
    EXPECT_EQ(acc->focusWidget(), sales);
    leave(sales, QStringLiteral("2000"));
    ASSERT_TRUE(acc->binder()->save());
    EXPECT_EQ(column("DefaultSalesAccount"), QStringLiteral("00/000=2000 00/001=- 01/000=-"));
}

// The focus taken by a box or another window is no leaving: nothing is checked yet.
TEST_F(SetupWindowsTest, ADefaultAccountIsNotCheckedWhenAnotherWindowTakesTheFocus)
{
    ScriptedMsg msg(gtestMsgFailure());
    AccSetup *acc = openAccounts(msg);
    ASSERT_NE(acc, nullptr);
    QLineEdit *sales = acc->findChild<QLineEdit *>(QStringLiteral("DefaultSalesAccount"));
    sales->setFocus();
    sales->setText(QStringLiteral("99"));
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(sales, &out);
    EXPECT_EQ(sales->text(), QStringLiteral("99"));
    EXPECT_TRUE(msg.done());
}

// Characters typed into a default account complete from the ledger of the
// branch shown; leaving the field stores the completed code.
TEST_F(SetupWindowsTest, ACodeTypedInADefaultAccountCompletesFromTheLedgerOfTheBranchShown)
{
    db->execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES "
                               "('00', '000', '4000', 'Sales'), ('00', '001', '4100', 'Sales North')"));
    ScriptedMsg msg(gtestMsgFailure());
    AccSetup *acc = openAccounts(msg);
    ASSERT_NE(acc, nullptr);
    const auto typeInto = [](QLineEdit *field, const QString &keys) {
        field->setFocus();
        field->clear();
        for (const QChar c : keys) {
            QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &release);
        }
    };
    QLineEdit *drs = acc->findChild<QLineEdit *>(QStringLiteral("DefaultDrsControl"));
    typeInto(drs, QStringLiteral("20"));
    EXPECT_EQ(drs->text(), QStringLiteral("2000"));
    EXPECT_EQ(drs->selectedText(), QStringLiteral("00"));
    leave(drs, drs->text());
    EXPECT_EQ(column("DefaultDrsControl"), QStringLiteral("00/000=2000 00/001=2000 01/000=-"));

    QLineEdit *sales = acc->findChild<QLineEdit *>(QStringLiteral("DefaultSalesAccount"));
    ASSERT_TRUE(acc->showBranch(QStringLiteral("001")));
    // Shift alone, Backspace or an arrow in the empty field types nothing and completes nothing.
    sales->setFocus();
    for (const int key : {int(Qt::Key_Shift), int(Qt::Key_Backspace), int(Qt::Key_Left), int(Qt::Key_Right)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(sales, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(sales, &release);
        EXPECT_EQ(sales->text(), QString()) << key;
    }
    typeInto(sales, QStringLiteral("4"));
    EXPECT_EQ(sales->text(), QStringLiteral("4100")) << "branch 001's account, not 000's 4000";
    EXPECT_TRUE(msg.done());
    closeWindowsWhileTheCompanyIsOpen();
}

// The ledger list opened from a default account offers the accounts of the
// company and the branch shown alone, each of which the field takes; shown for
// another caller it offers every row again.
TEST_F(SetupWindowsTest, TheLedgerListOfADefaultAccountOffersOnlyAccountsTheFieldTakes)
{
    db->execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES "
                               "('00', '000', '4000', 'Sales'), ('01', '000', '9999', 'Other')"));
    ScriptedMsg msg(gtestMsgFailure());
    AccSetup *acc = openAccounts(msg);
    ASSERT_NE(acc, nullptr);
    const auto offered = [](CustPickList *list) {
        QStringList rows;
        Recordset *rs = list->recordset();
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            rows << rs->value("CompanyCode").toText() + '/' + rs->value("BranchCode").toText() + '/' +
                            rs->value("Code").toText();
        return rows.join(' ');
    };
    const QString key = QStringLiteral("AccSetUpDefaultSalesAccount");
    for (const auto &[branch, rows] : {std::pair<const char *, const char *>{"001", "00/001/2000"},
                                       {"000", "00/000/2000 00/000/4000"}}) {
        SCOPED_TRACE(branch);
        ASSERT_TRUE(acc->showBranch(QLatin1String(branch)));
        CustPickList *list = acc->showLedgerList(key);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(offered(list), QLatin1String(rows));
        // Every account offered is taken (no refusal box), the search stays within them.
        for (const QString &row : QString::fromLatin1(rows).split(' ')) {
            acc->pickAccount(key, row.section('/', 2));
            EXPECT_EQ(acc->findChild<QLineEdit *>(QStringLiteral("DefaultSalesAccount"))->text(), row.section('/', 2));
        }
        list->codeSearchBox()->setText(QStringLiteral("9"));
        list->CodeSearch_KeyUp();
        EXPECT_EQ(offered(list), QLatin1String(rows));
    }
    CustPickList *list = pickList(PickListKind::GeneralLedger);
    list->showFor(QStringLiteral("Another caller"));
    EXPECT_EQ(offered(list), QStringLiteral("00/000/2000 00/000/4000 00/001/2000 01/000/9999"));
    EXPECT_TRUE(msg.done());
    closeWindowsWhileTheCompanyIsOpen();
}

TEST_F(SetupWindowsTest, UserAccessWritesEachBoxAndAppliesToTheCompanysRowsOnly)
{
    addUser(QStringLiteral("BOB"), QStringLiteral("pw"), {7, 40});
    addUser(QStringLiteral("BOB"), QStringLiteral("pw"), {7, 40}, QStringLiteral("001"));
    addUser(QStringLiteral("BOB"), QStringLiteral("other"), {7, 40}, QStringLiteral("000"), QStringLiteral("01"));
    UserAccess *form = UserAccess::open(db);
    form->setUser(QStringLiteral("BOB"));
    form->setBranch(QStringLiteral("001"));
    ScriptedMsg msg(gtestMsgFailure());
    form->FindUser(QStringLiteral("BOB"), QStringLiteral("001"));
    ASSERT_TRUE(form->loaded());
    // "Areas" (box 5) is right 7; the space bar ticks it as a click does.
    QCheckBox *areas = form->rightBox(5);
    EXPECT_EQ(areas->text(), QStringLiteral("Areas"));
    EXPECT_FALSE(areas->isChecked());
    areas->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(areas, &press);
    QCoreApplication::sendEvent(areas, &release);
    EXPECT_TRUE(areas->isChecked());
    auto right = [&](const char *company, const char *branch, const char *field) {
        return db->scalar(QStringLiteral("SELECT %1 FROM Users WHERE CompanyCode = ? AND UserName = 'BOB' AND BranchCode = ?")
                                  .arg(QLatin1String(field)),
                          {Variant(company), Variant(branch)})
                .toBool();
    };
    EXPECT_TRUE(right("00", "001", "CustSetupAreas"));
    EXPECT_FALSE(right("00", "000", "CustSetupAreas"));
    // Apply to all: the typed password's hash and the rights, this company's rows only.
    form->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(QStringLiteral("newpw"));
    msg.expect(QStringLiteral("Apply User Access Rights"), vbYes).expect(QStringLiteral("Procedure Complete"), vbOK);
    form->ApplyAccessToAllBranches();
    EXPECT_TRUE(right("00", "000", "CustSetupAreas"));
    EXPECT_FALSE(right("01", "000", "CustSetupAreas"));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("newpw"),
                                     db->scalar(QStringLiteral("SELECT PassWord FROM Users WHERE CompanyCode = '00' AND "
                                                               "UserName = 'BOB' AND BranchCode = '000'"))));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("other"),
                                     db->scalar(QStringLiteral("SELECT PassWord FROM Users WHERE CompanyCode = '01'"))));
    // No user of the company holds right 40: closing warns, then closes.
    msg.expect(QStringLiteral("No User With Access Rights To User Access!"), vbOK);
    formWindow(form)->close();
    EXPECT_TRUE(msg.done());
}

// The rights as the window lays them out: the six frames side by side, left
// to right, Job Costing to the right of Set-up, all inside the window; in each
// the boxes top to bottom in box order, every caption to the left of its box.
// Beside the user box stands the small picture button of the user list.
TEST_F(SetupWindowsTest, TheRightsStandFrameByFrameInBoxOrderEachCaptionLeftOfItsBox)
{
    UserAccess *form = UserAccess::open(db);
    auto *pickUser = form->findChild<QToolButton *>(QStringLiteral("btnUserName"));
    ASSERT_NE(pickUser, nullptr);
    EXPECT_FALSE(pickUser->icon().isNull());
    const char *frames[] = {"DebtorsFrame", "CreditorsFrame", "GeneralLedgerFrame", "StockFrame", "SetupFrame", "Frame1"};
    int lastRight = 0;
    for (const char *name : frames) {
        auto *frame = form->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_GE(frame->x(), lastRight) << name;
        EXPECT_LE(frame->geometry().right(), form->width()) << name;
        lastRight = frame->geometry().right() + 1;
    }
    QWidget *lastFrame = nullptr;
    int lastTop = -1;
    for (int box = 0; box <= 42; ++box) {
        QCheckBox *check = form->rightBox(box);
        if (box == 32) {
            EXPECT_EQ(check, nullptr);
            continue;
        }
        ASSERT_NE(check, nullptr) << box;
        if (check->parentWidget() != lastFrame) lastTop = -1;
        lastFrame = check->parentWidget();
        EXPECT_GT(check->y(), lastTop) << box;
        lastTop = check->y();
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        const QRect indicator = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
        const QRect caption = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
        EXPECT_LT(caption.left(), indicator.left()) << check->text().toStdString();
    }
}

TEST_F(SetupWindowsTest, AMissingUserIsOfferedAndNoLeavesEverythingAsItWas)
{
    UserAccess *form = UserAccess::open(db);
    form->setUser(QStringLiteral("NOBODY"));
    form->setBranch(QStringLiteral("000"));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect({QStringLiteral("User Not Found"), vbNo,
                QStringLiteral("User NOBODY not found at branch 000!\n\nWould you like to create this user at this branch?")});
    form->FindUser(QStringLiteral("NOBODY"), QStringLiteral("000"));
    EXPECT_FALSE(form->loaded());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Users")), 0);
    EXPECT_TRUE(msg.done());
}

// A user missing at the branch shown and not made (No): the boxes still show
// the last user loaded, so applying them to the name typed would hand that
// user's rights to every row of the name, and a blank password box would
// blank its stored passwords; a delete would remove a user the box does not
// name. Nothing is asked, written or deleted.
TEST_F(SetupWindowsTest, ApplyToAllBeforeAUserIsLoadedWritesNothing)
{
    addUser(QStringLiteral("VOLE"), QStringLiteral("vpw"), {1, 2, 40});
    addUser(QStringLiteral("BOB"), QStringLiteral("pw"), {7}, QStringLiteral("001"));
    UserAccess *form = UserAccess::open(db);
    form->setUser(QStringLiteral("VOLE"));
    form->setBranch(QStringLiteral("000"));
    ScriptedMsg msg(gtestMsgFailure());
    form->FindUser(QStringLiteral("VOLE"), QStringLiteral("000"));
    ASSERT_TRUE(form->loaded());
    form->setUser(QStringLiteral("BOB"));
    msg.expect(QStringLiteral("User Not Found"), vbNo);
    form->FindUser(QStringLiteral("BOB"), QStringLiteral("000"));
    ASSERT_TRUE(form->loaded()); // VOLE's row, still the one the boxes show
    form->ApplyAccessToAllBranches();
    form->DeleteUser();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(msg.shown().size(), 1);
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("pw"),
                                     db->scalar(QStringLiteral("SELECT PassWord FROM Users WHERE UserName = 'BOB'"))));
    // BOB's rights as they were (VOLE's boxes are the other way round).
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserName = 'BOB' AND CustMasterView <> 0 AND "
                                   "CustSetupAreas = 0")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Users")), 2);
    formWindow(form)->close();
}

// A second clerk removed the row shown: apply-to-all with the password box
// empty has no password to keep; it says so and writes nothing, where before
// it blanked the password of the user's other rows.
TEST_F(SetupWindowsTest, ApplyToAllRefusesWhenTheRowShownWasRemovedMeanwhile)
{
    addUser(QStringLiteral("BOB"), QStringLiteral("pw"), {7});
    addUser(QStringLiteral("BOB"), QStringLiteral("pw"), {7}, QStringLiteral("001"));
    UserAccess *form = UserAccess::open(db);
    form->setUser(QStringLiteral("BOB"));
    form->setBranch(QStringLiteral("001"));
    ScriptedMsg msg(gtestMsgFailure());
    form->FindUser(QStringLiteral("BOB"), QStringLiteral("001"));
    ASSERT_TRUE(form->loaded());
    db->execute(QStringLiteral("DELETE FROM Users WHERE BranchCode = '001'"));
    msg.expect(QStringLiteral("Apply User Access Rights"), vbYes)
            .expect({QStringLiteral("Unable To Update User Access"), vbOK,
                     QStringLiteral("User BOB no longer exists at branch 001: type the password to apply.")});
    form->ApplyAccessToAllBranches();
    EXPECT_TRUE(msg.done());
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("pw"),
                                     db->scalar(QStringLiteral("SELECT PassWord FROM Users WHERE UserName = 'BOB'"))));
    formWindow(form)->close();
}

// The branch rows show each branch's code and name as the rest of the program
// shows a text: without blanks around it, and a single space for a name never
// given.
TEST_F(SetupWindowsTest, TheBranchRowsShowCodeAndNameTrimmed)
{
    db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname) VALUES "
                               "('00', '002', '  South  '), ('00', '003', '')"));
    UserAccess *form = UserAccess::open(db);
    auto *grid = form->findChild<QTableWidget *>(QStringLiteral("grdBranches"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 4);
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) rows << grid->item(r, 0)->text() + '|' + grid->item(r, 1)->text();
    EXPECT_EQ(rows.join(','), QStringLiteral("000|Main Branch,001|North,002|South,003| "));
    formWindow(form)->close();
}

// A second clerk removed the user at every branch while a password was typed
// for it: apply-to-all finds no row to write and says so, rather than
// reporting the rights applied; no row comes back.
TEST_F(SetupWindowsTest, ApplyToAllWithNoRowLeftOfTheUserSaysNothingWasApplied)
{
    addUser(QStringLiteral("BOB"), QStringLiteral("pw"), {7});
    UserAccess *form = UserAccess::open(db);
    form->setUser(QStringLiteral("BOB"));
    form->setBranch(QStringLiteral("000"));
    ScriptedMsg msg(gtestMsgFailure());
    form->FindUser(QStringLiteral("BOB"), QStringLiteral("000"));
    ASSERT_TRUE(form->loaded());
    box(form, "txtPassword")->setText(QStringLiteral("newpw"));
    db->execute(QStringLiteral("DELETE FROM Users WHERE UserName = 'BOB'"));
    msg.expect(QStringLiteral("Apply User Access Rights"), vbYes)
            .expect({QStringLiteral("Unable To Update User Access"), vbOK,
                     QStringLiteral("User BOB no longer exists: nothing was applied.")});
    form->ApplyAccessToAllBranches();
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserName = 'BOB'")), 0);
    formWindow(form)->close();
}

// A name typed in another case than stored, beyond ASCII ("émile" for
// "Émile"), is the user the login takes: the window loads that row and a box
// click writes it, rather than offering to make a second "émile".
TEST_F(SetupWindowsTest, ANameTypedInAnotherCaseLoadsTheUserTheLoginTakes)
{
    addUser(QStringLiteral("Émile"), QStringLiteral("pw"), {7});
    UserAccess *form = UserAccess::open(db);
    form->setUser(QStringLiteral("émile"));
    form->setBranch(QStringLiteral("000"));
    ScriptedMsg msg(gtestMsgFailure());
    form->FindUser(QStringLiteral("émile"), QStringLiteral("000"));
    ASSERT_TRUE(form->loaded());
    form->rightBox(5)->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserName = 'Émile' AND CustSetupAreas <> 0")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Users")), 1);
    EXPECT_TRUE(msg.done());
    formWindow(form)->close();
}

// A company without branch rows shows the branch boxes: leaving the branch name
// loads the user at the branch typed (short codes filled to three places),
// asking nothing; a branch where the user has no row loads nothing.
TEST_F(SetupWindowsTest, LeavingTheBranchNameLoadsTheUserAtThatBranchWithoutAnOffer)
{
    programState().CurrentCompanyCode = QStringLiteral("02");
    addUser(QStringLiteral("BOB"), QStringLiteral("pw"), {7}, QStringLiteral("003"), QStringLiteral("02"));
    UserAccess *form = UserAccess::open(db);
    QLineEdit *branchName = box(form, "Branchname");
    ASSERT_TRUE(branchName->isVisibleTo(form));
    ScriptedMsg msg(gtestMsgFailure());
    form->setUser(QStringLiteral("BOB"));
    box(form, "BranchCode")->setText(QStringLiteral("9"));
    leave(branchName, QStringLiteral("Nowhere"));
    EXPECT_FALSE(form->loaded());
    box(form, "BranchCode")->setText(QStringLiteral("3"));
    leave(branchName, QStringLiteral("Third"));
    EXPECT_TRUE(form->loaded());
    // Right 7 (box 5, "Areas") is refused, right 1 (box 0) granted.
    EXPECT_FALSE(form->rightBox(5)->isChecked());
    EXPECT_TRUE(form->rightBox(0)->isChecked());
    EXPECT_TRUE(msg.shown().isEmpty());
}

// The boxes belong to the user row last loaded. A branch code typed (or
// dropped) and a user name typed but not yet left change no row by
// themselves: a box click, a frame double click and the single-row delete
// act on the row the boxes show, never on the row the boxes merely name.
TEST_F(SetupWindowsTest, RightsAndTheSingleRowDeleteActOnTheRowTheBoxesShow)
{
    auto granted = [&](const char *company, const char *user, const char *branch, const char *field) {
        return count(QStringLiteral("SELECT COUNT(*) FROM Users WHERE CompanyCode = ? AND UserName = ? AND "
                                    "BranchCode = ? AND %1 <> 0")
                             .arg(QLatin1String(field)),
                     {Variant(company), Variant(user), Variant(branch)}) == 1;
    };
    ScriptedMsg msg(gtestMsgFailure());
    {
        // A company without branch rows: the branch is a text box.
        programState().CurrentCompanyCode = QStringLiteral("02");
        addUser(QStringLiteral("BOB"), QStringLiteral("pw"), {1}, QStringLiteral("003"), QStringLiteral("02"));
        addUser(QStringLiteral("BOB"), QStringLiteral("pw"), {1}, QStringLiteral("004"), QStringLiteral("02"));
        UserAccess *form = UserAccess::open(db);
        form->setUser(QStringLiteral("BOB"));
        box(form, "BranchCode")->setText(QStringLiteral("003"));
        form->FindUser(QStringLiteral("BOB"), QStringLiteral("003"));
        ASSERT_TRUE(form->loaded());
        box(form, "BranchCode")->setText(QStringLiteral("004"));
        QCheckBox *masterView = form->rightBox(0);
        ASSERT_FALSE(masterView->isChecked());
        masterView->click();
        EXPECT_TRUE(granted("02", "BOB", "003", "CustMasterView"));
        EXPECT_FALSE(granted("02", "BOB", "004", "CustMasterView"));
        // "No" to every branch: the row shown goes, the one named stays.
        msg.expect(QStringLiteral("Delete User"), vbYes).expect(QStringLiteral("Remove User From All Branches"), vbNo);
        form->DeleteUser();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Users WHERE CompanyCode = '02' AND BranchCode = '003'")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Users WHERE CompanyCode = '02' AND BranchCode = '004'")), 1);
        EXPECT_TRUE(msg.done());
        formWindow(form)->close();
        QCoreApplication::processEvents();
    }
    {
        // A name typed over the user shown, then a double click on a frame
        // (a frame takes no focus, so the name is not left): the frame turns
        // over the rights shown, then the name typed is loaded.
        programState().CurrentCompanyCode = QStringLiteral("00");
        addUser(QStringLiteral("VOLE"), QStringLiteral("vpw"), {3, 40});
        addUser(QStringLiteral("BOB"), QStringLiteral("pw"));
        UserAccess *form = UserAccess::open(db);
        form->setUser(QStringLiteral("VOLE"));
        form->setBranch(QStringLiteral("000"));
        form->FindUser(QStringLiteral("VOLE"), QStringLiteral("000"));
        ASSERT_TRUE(form->loaded());
        form->setUser(QStringLiteral("BOB"));
        QWidget *customers = form->findChild<QWidget *>(QStringLiteral("DebtorsFrame"));
        ASSERT_NE(customers, nullptr);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), customers->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(customers, &dbl);
        EXPECT_FALSE(granted("00", "VOLE", "000", "CustMasterView"));
        EXPECT_TRUE(granted("00", "VOLE", "000", "CustInvoice"));
        EXPECT_TRUE(granted("00", "BOB", "000", "CustMasterView"));
        EXPECT_TRUE(granted("00", "BOB", "000", "CustInvoice"));
        // BOB is shown now, all rights ticked.
        EXPECT_TRUE(form->rightBox(0)->isChecked());
        EXPECT_TRUE(form->rightBox(2)->isChecked());
        formWindow(form)->close();
        EXPECT_TRUE(msg.done());
    }
}

// A user name typed and left is looked up at once: a missing user is offered
// for creation there, not only after a click on a branch row. With no branch
// row clicked yet it is the main branch, which the offer names (it named
// none: "at branch !"), the window shows and the dialog creates it at, and a
// user already there is found, not offered. The password box shows no password.
TEST_F(SetupWindowsTest, LeavingTheUserNameOffersAMissingUserAndThePasswordIsMasked)
{
    db->execute(QStringLiteral("INSERT INTO Users (CompanyCode, BranchCode, UserName) VALUES ('00', '000', 'ANNA')"));
    UserAccess *form = UserAccess::open(db);
    EXPECT_EQ(box(form, "txtPassword")->echoMode(), QLineEdit::Password);
    // Just opened: no branch row clicked yet.
    ASSERT_EQ(form->branch(), QString());
    QApplication::setActiveWindow(formWindow(form));
    QLineEdit *users = box(form, "Users");
    users->setFocus(Qt::OtherFocusReason);
    users->setText(QStringLiteral("NEWBIE"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("User Not Found"), vbYes,
                    QStringLiteral("User NEWBIE not found at branch 000!\n\nWould you like to create this user at "
                                   "this branch?")});
        box(form, "txtPassword")->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(form->branch(), QStringLiteral("000"));
    auto *dialog = FormRegistry::global().find<CreateNewRecord>("CreateNewRecord");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->codeBox()->text(), QStringLiteral("NEWBIE"));
    EXPECT_EQ(dialog->branchBox()->text(), QStringLiteral("000"));
    formWindow(dialog)->close();

    // A user of the main branch, typed with no branch chosen: found there, nothing offered.
    form->setBranch(QString());
    ScriptedMsg quiet(gtestMsgFailure());
    form->FindUser(QStringLiteral("ANNA"), QString());
    EXPECT_TRUE(quiet.shown().isEmpty());
    EXPECT_TRUE(form->loaded());
}

void rightPress(QWidget *w)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), w->mapToGlobal(QPointF(4, 4)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// The accounts set-up comes up in its fixed frame (its close box only), in
// the middle of the main window up and down and 200 twips from its left edge,
// whether the company details or the take-on window shows it first; the
// company details' fixed frame has a minimise button and no maximise button.
TEST_F(SetupWindowsTest, TheAccountsSetUpHasItsFrameAndPlaceFromEitherWindow)
{
    QMdiArea area;
    area.resize(1400, 1000);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    for (const bool fromTakeOn : {false, true}) {
        SCOPED_TRACE(fromTakeOn ? "from the take-on window" : "from the company details");
        ScriptedMsg msg(gtestMsgFailure());
        CompanyDetails *details = openDetails();
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(formBorder(details), FormBorder::FixedSingle);
        EXPECT_EQ(formFrameButtons(details), FrameButtons::Minimise);
        if (fromTakeOn) {
            TakeOnMenu::instance(db, true)->Accounts_Click();
        } else {
            details->Accounts_Click();
        }
        AccSetup *acc = AccSetup::instance();
        ASSERT_NE(acc, nullptr);
        EXPECT_TRUE(formWindow(acc)->isVisible());
        EXPECT_TRUE(tavtest::hasFixedFrameWithCloseBoxOnly(acc));
        EXPECT_NEAR(formLeftTwips(acc), 200, 15);
        tavtest::deleteLoadedForms();
    }
    FormRegistry::global().setMdiArea(nullptr);
}

// The fourteen default accounts stand top to bottom in the order of the
// accounting defaults, each box with its own label on its left.
TEST_F(SetupWindowsTest, TheDefaultAccountsStandInTheirOrderWithTheirLabels)
{
    ScriptedMsg msg(gtestMsgFailure());
    openDetails();
    AccSetup *acc = AccSetup::instance();
    ASSERT_NE(acc, nullptr);
    auto *frame = acc->findChild<QWidget *>(QStringLiteral("Frame3D1"));
    ASSERT_NE(frame, nullptr);
    QList<QLineEdit *> boxes = frame->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly);
    std::sort(boxes.begin(), boxes.end(), [](QLineEdit *a, QLineEdit *b) { return a->y() < b->y(); });
    QStringList shown;
    for (QLineEdit *box : boxes) {
        QString label;
        for (QLabel *l : frame->findChildren<QLabel *>())
            if (l->buddy() == box) label = l->text();
        shown << box->objectName() + QStringLiteral(" ") + label;
    }
    EXPECT_EQ(shown, QStringList({"DefaultDrsControl Debtors Control &Account",
                                  "DefaultCrsControl Creditors Control Account",
                                  "DefaultSalesAccount Default Sales Account",
                                  "DefaultPurchaseAccount Default Purchase Account",
                                  "DefaultCarriageEarned Default Carriage Earned",
                                  "DefaultCarriagePaid Default Carriage Paid",
                                  "DefaultTradeDiscRecd Default Trade Discount Received",
                                  "DefaultTradeDiscAllw Default Trade Discount Allowed",
                                  "DefaultVatInPut Default VAT Input Account",
                                  "DefaultVatOutPut VAT Output Account",
                                  "DefaultBank Default Bank Account Code",
                                  "DefaultDrsSettlement Default Debtors Settlement Discount",
                                  "DefaultCrsSettlement Default Creditors Settlement Discount",
                                  "txtRetainedIncome Retained Income Account"}));
    // Each row's pick button is a picture button just left of its box.
    const char *const pickButtons[] = {"btnDrsControl",        "btnCrsControl",        "btnSales",
                                       "btnPurch",             "btnCarriageEarned",    "btnCarriagePaid",
                                       "btnTradeDiscReceived", "btnTradeDiscAllowed",  "btnVATIn",
                                       "btnVATOut",            "btnBank",              "btnDrsSettlementDisc",
                                       "btnCrsSettlement",     "btnRetainedIncome"};
    ASSERT_EQ(boxes.size(), 14);
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(pickButtons[i]);
        auto *pick = frame->findChild<QAbstractButton *>(QString::fromLatin1(pickButtons[i]));
        ASSERT_NE(pick, nullptr);
        EXPECT_NE(qobject_cast<QToolButton *>(pick), nullptr) << "not a picture button";
        EXPECT_FALSE(pick->icon().isNull());
        EXPECT_TRUE(pick->text().isEmpty()) << pick->text().toStdString();
        EXPECT_EQ(pick->toolTip(), QStringLiteral("Select Item"));
        EXPECT_LE(pick->geometry().right(), boxes[i]->x());
        EXPECT_LT(std::abs(pick->y() - boxes[i]->y()), 5);
        EXPECT_EQ(boxes[i]->toolTip(), QStringLiteral("Double click in here for a list of available accounts"));
    }
    tavtest::deleteLoadedForms();
}

// A row dropped on a default account: a ledger row gives the field its code;
// a row of another list (a customer) is not taken.
TEST_F(SetupWindowsTest, OnlyALedgerRowDroppedOnADefaultAccountIsTaken)
{
    ScriptedMsg msg(gtestMsgFailure());
    AccSetup *acc = openAccounts(msg);
    ASSERT_NE(acc, nullptr);
    auto *sales = acc->findChild<QLineEdit *>(QStringLiteral("DefaultSalesAccount"));
    ASSERT_NE(sales, nullptr);
    ASSERT_EQ(sales->text(), QString());
    dropPickRow(sales, PickDrag{QStringLiteral("CustomersCode"), QStringLiteral("2000"), QStringLiteral("A customer")});
    EXPECT_EQ(sales->text(), QString());
    dropPickRow(sales, PickDrag{QStringLiteral("General LedgerCode"), QStringLiteral("2000"), QStringLiteral("Debtors")});
    EXPECT_EQ(sales->text(), QStringLiteral("2000"));
    EXPECT_TRUE(msg.done());
    tavtest::deleteLoadedForms();
}

// A default account picked from the ledger list: a double click on the field
// shows the list, restored, for that field; the account chosen is written into
// the field (a company-wide one into every branch row), and the list goes down
// to its icon with no caller. Escape in the
// list puts it away too, and a row chosen in it later writes into no field.
TEST_F(SetupWindowsTest, TheLedgerListFillsThePickedFieldOnceAndEscapeLetsItGo)
{
    db->execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES "
                               "('00', '000', '8400', 'Bank')"));
    installSetupSteps();
    ScriptedMsg msg(gtestMsgFailure());
    AccSetup *acc = openAccounts(msg);
    ASSERT_NE(acc, nullptr);
    auto *bank = acc->findChild<QLineEdit *>(QStringLiteral("DefaultBank"));
    auto *sales = acc->findChild<QLineEdit *>(QStringLiteral("DefaultSalesAccount"));
    ASSERT_NE(bank, nullptr);
    ASSERT_NE(sales, nullptr);
    const auto chooseInList = [](CustPickList *list, const QString &code) {
        list->codeSearchBox()->setText(code);
        list->CodeSearch_KeyUp();
        list->SelectionMade();
    };

    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), bank->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bank, &dbl);
    CustPickList *list = pickListInstance(PickListKind::GeneralLedger);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(list->isMinimised());
    EXPECT_EQ(list->tag(), QStringLiteral("AccSetUpDefaultBank"));
    chooseInList(list, QStringLiteral("8400"));
    EXPECT_EQ(bank->text(), QStringLiteral("8400"));
    EXPECT_TRUE(list->isMinimised());
    EXPECT_EQ(list->tag(), QString());
    // A company-wide account picked on the main branch is stored on every branch row of the company.
    acc->showLedgerList(QStringLiteral("AccSetUpDefaultVatOutPut"));
    chooseInList(list, QStringLiteral("2000"));
    EXPECT_EQ(acc->findChild<QLineEdit *>(QStringLiteral("DefaultVatOutPut"))->text(), QStringLiteral("2000"));
    EXPECT_EQ(column("DefaultVatOutPut"), QStringLiteral("00/000=2000 00/001=2000 01/000=-"));
    EXPECT_EQ(acc->branchCode(), QStringLiteral("000"));

    // Opened for the sales account and put away by Escape: the field keeps its
    // value, and a later choice in the list goes to no field.
    acc->showLedgerList(QStringLiteral("AccSetUpDefaultSalesAccount"));
    EXPECT_FALSE(list->isMinimised());
    auto *grid = list->findChild<QWidget *>(QStringLiteral("DebtorsCode"));
    ASSERT_NE(grid, nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &escape);
    EXPECT_TRUE(list->isMinimised());
    EXPECT_EQ(list->tag(), QString());
    chooseInList(list, QStringLiteral("2000"));
    EXPECT_EQ(sales->text(), QString());
    EXPECT_EQ(bank->text(), QStringLiteral("8400"));
    EXPECT_EQ(column("DefaultSalesAccount"), QStringLiteral("00/000=- 00/001=- 01/000=-"));
    EXPECT_TRUE(msg.done());
    closeWindowsWhileTheCompanyIsOpen();
}

// Page Down in a default account opens the ledger list for that field with
// the field's text in its code search box, which takes the focus; the field
// keeps its text, unchecked until the clerk leaves it.
TEST_F(SetupWindowsTest, PageDownInADefaultAccountSearchesTheLedgerListForItsText)
{
    ScriptedMsg msg(gtestMsgFailure());
    AccSetup *acc = openAccounts(msg);
    ASSERT_NE(acc, nullptr);
    auto *retained = acc->findChild<QLineEdit *>(QStringLiteral("txtRetainedIncome"));
    ASSERT_NE(retained, nullptr);
    retained->setFocus();
    retained->setText(QStringLiteral("52"));
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(retained, &pageDown);
    CustPickList *list = pickListInstance(PickListKind::GeneralLedger);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(list->isMinimised());
    EXPECT_EQ(list->tag(), QStringLiteral("AccSetUpRetainedIncome"));
    EXPECT_EQ(list->codeSearchBox()->text(), QStringLiteral("52"));
    EXPECT_EQ(formWindow(list)->focusWidget(), list->codeSearchBox());
    EXPECT_EQ(retained->text(), QStringLiteral("52"));
    EXPECT_TRUE(msg.done());
    retained->clear();
    closeWindowsWhileTheCompanyIsOpen();
}

// Closing the accounts set-up or the company details closes the routine
// procedures window and the other of the two.
TEST_F(SetupWindowsTest, ClosingEitherSetUpWindowClosesTheRoutineProceduresAndTheOther)
{
    for (const char *closed : {"AccSetup", "CompanyDetails"}) {
        SCOPED_TRACE(closed);
        ScriptedMsg msg(gtestMsgFailure());
        openAccounts(msg);
        AccProcedures::open();
        FormRegistry &registry = FormRegistry::global();
        ASSERT_TRUE(registry.isOpen(QStringLiteral("AccProcedures")));
        formWindow(registry.find(QString::fromLatin1(closed)))->close();
        // Each window closed closes the next in a queued call: all of them run.
        for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
        for (const char *name : {"AccProcedures", "AccSetup", "CompanyDetails"})
            EXPECT_FALSE(registry.isOpen(QString::fromLatin1(name))) << name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Exit with a row the accounts set-up cannot write (a counter that is no
// number, reached without leaving the box, as another window's Exit or a lock
// does): its message once, and the set-up windows all stay open together; put
// right, Exit closes them all.
TEST_F(SetupWindowsTest, ExitStopsAtTheSetUpWindowThatCannotWriteItsRow)
{
    ScriptedMsg msg(gtestMsgFailure());
    AccSetup *acc = openAccounts(msg);
    ASSERT_NE(acc, nullptr);
    FormRegistry &registry = FormRegistry::global();
    auto *counter = acc->findChild<QLineEdit *>(QStringLiteral("LastInvNo"));
    ASSERT_NE(counter, nullptr);
    counter->setText(QStringLiteral("abc"));
    msg.expect(ExpectedBox{QStringLiteral("Invalid Number"), vbOK,
                           QStringLiteral("Last Invoice Number must be a number!"), MsgIcon::Exclamation,
                           MsgButtons::OK});
    acc->Exit_Click();
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(msg.done());
    for (const char *name : {"AccSetup", "CompanyDetails"})
        EXPECT_TRUE(registry.isOpen(QString::fromLatin1(name))) << name;

    counter->setText(QStringLiteral("120"));
    acc->Exit_Click();
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    for (const char *name : {"AccSetup", "CompanyDetails"})
        EXPECT_FALSE(registry.isOpen(QString::fromLatin1(name))) << name;
    EXPECT_EQ(column("LastInvNo"), QStringLiteral("00/000=120 00/001=0 01/000=0"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The right button on the company details' background offers Insert / Add,
// which opens the new-company dialog; on the user access window's background
// no item acts, so no menu shows.
TEST_F(SetupWindowsTest, TheRightButtonOnTheBackgroundsShowsTheirContextMenus)
{
    CompanyDetails *details = openDetails();
    rightPress(details);
    RtClick *menu = RtClick::openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->tag(), QStringLiteral("CompanySetup"));
    ASSERT_TRUE(menu->action(MenuItem::Insert)->isEnabled());
    menu->action(MenuItem::Insert)->trigger();
    auto *dialog = FormRegistry::global().find<CreateNewRecord>("CreateNewRecord");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->companyBox()->isEnabled());
    if (RtClick *open = RtClick::openMenu()) delete open;

    UserAccess *users = UserAccess::open(db);
    rightPress(users);
    EXPECT_EQ(RtClick::openMenu(), nullptr);
}

// Only the window's own surface opens the company context menu: the right button on a frame, a label, the check
// box or a button (which pass it on to the window behind) does nothing.
TEST_F(SetupWindowsTest, TheRightButtonOnTheCompanyDetailsControlsOpensNoMenu)
{
    CompanyDetails *details = openDetails();
    QWidget *line2Label = nullptr;
    for (QLabel *label : details->findChildren<QLabel *>())
        if (label->text() == QStringLiteral("Line 2")) line2Label = label;
    for (const char *name : {"Frame3D1", "Frame3D2", "Frame3D6", "Frame3D7", "Check1", "Exit", "Accounts", "Line 2"}) {
        SCOPED_TRACE(name);
        QWidget *w = QLatin1String(name) == QLatin1String("Line 2") ? line2Label
                                                                    : details->findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(w, nullptr);
        rightPress(w);
        EXPECT_EQ(RtClick::openMenu(), nullptr);
        if (RtClick *open = RtClick::openMenu()) delete open;
    }
    rightPress(details);
    EXPECT_NE(RtClick::openMenu(), nullptr);
    if (RtClick *open = RtClick::openMenu()) delete open;
}

// The branch box's small pick button stands at its designed place and size, just left of the box.
TEST_F(SetupWindowsTest, TheBranchPickButtonHasItsDesignedPlace)
{
    CompanyDetails *details = openDetails();
    auto *pick = details->findChild<QAbstractButton *>(QStringLiteral("btnBranchCode"));
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->toolTip(), QStringLiteral("Select Item"));
    EXPECT_EQ(pick->geometry(), twipsRect(5220, 480, 252, 252));
    EXPECT_EQ(details->findChild<QLineEdit *>(QStringLiteral("BranchCode"))->geometry().topLeft(),
              twipsRect(5460, 480, 1032, 288).topLeft());
}

// The VAT rate stands beside the VAT number: typed on the shown row, it is what the sales orders, quotations and
// professional invoices work their VAT at.
TEST_F(SetupWindowsTest, TheVatRateIsTypedBesideTheVatNumber)
{
    CompanyDetails *details = openDetails();
    QLineEdit *rate = details->findChild<QLineEdit *>(QStringLiteral("TaxRate"));
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->parentWidget(), details->findChild<QLineEdit *>(QStringLiteral("Text13"))->parentWidget());
    ASSERT_TRUE(details->showBranch(QStringLiteral("000")));
    rate->setText(QStringLiteral("15"));
    ASSERT_TRUE(details->binder()->save());
    EXPECT_EQ(column("DefaultTaxRate"), QStringLiteral("00/000=15.0 00/001=0.0 01/000=0.0"));
    EXPECT_EQ(CompanySettings(db, QStringLiteral("00")).value(QStringLiteral("DefaultTaxRate")).toDouble(), 15.0);
}

// The business name box is not typed in: the window's context menu renames the company, on every row of the
// company and no other, and the window shows the new name at once; a blank answer or Cancel changes nothing.
TEST_F(SetupWindowsTest, TheCompanyIsRenamedFromTheWindowsContextMenu)
{
    CompanyDetails *details = openDetails();
    ASSERT_TRUE(details->showBranch(QStringLiteral("001")));
    QLineEdit *name = details->findChild<QLineEdit *>(QStringLiteral("Text1"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isReadOnly());
    rightPress(details);
    RtClick *menu = RtClick::openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->action(MenuItem::MemoEdit)->isEnabled());
    EXPECT_EQ(menu->action(MenuItem::MemoEdit)->text(), QStringLiteral("Change Name"));
    const QString before = column("CompanyName");
    // The menu goes once its item has run (while the item's box is up): each try opens it again.
    auto changeName = [details] {
        rightPress(details);
        RtClick *again = RtClick::openMenu();
        ASSERT_NE(again, nullptr);
        again->action(MenuItem::MemoEdit)->trigger();
    };
    for (const std::optional<QString> &answer : {std::optional<QString>(), std::optional<QString>(QStringLiteral("  "))}) {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expectInput("Change Company Name", answer);
        changeName();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(column("CompanyName"), before);
    }
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expectInput({"Change Company Name", QStringLiteral(" Harbour Tools "), QStringLiteral("Enter new Company Name")});
        changeName();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(column("CompanyName"), QStringLiteral("00/000=Harbour Tools 00/001=Harbour Tools 01/000=Other"));
    EXPECT_EQ(name->text(), QStringLiteral("Harbour Tools"));
    EXPECT_EQ(details->branchCode(), QStringLiteral("001"));
    EXPECT_EQ(CompanySettings(db, QStringLiteral("00")).CompanyName(), QStringLiteral("Harbour Tools"));
    if (RtClick *open = RtClick::openMenu()) delete open;
}

} // namespace

// The company details' data control: its arrows move through the company's
// branch rows (another company's row never shows), the boxes following the row.
TEST_F(SetupWindowsTest, TheCompanyDetailsArrowsMoveThroughTheBranchRows)
{
    db->execute(QStringLiteral("UPDATE [Company Setup] SET Telephone = CompanyCode || '-' || BranchCode"));
    CompanyDetails *details = openDetails();
    QLineEdit *tel = details->findChild<QLineEdit *>(QStringLiteral("Text15"));
    ASSERT_NE(tel, nullptr);
    ASSERT_NE(details->findChild<QWidget *>(QStringLiteral("Data1")), nullptr);
    const struct {
        const char *arrow, *branch;
    } steps[] = {{"Data1Next", "001"}, {"Data1Next", "001"}, {"Data1Previous", "000"},
                 {"Data1Last", "001"}, {"Data1First", "000"}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.arrow);
        auto *arrow = details->findChild<QAbstractButton *>(QString::fromLatin1(s.arrow));
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->focusPolicy(), Qt::NoFocus);
        arrow->click();
        EXPECT_EQ(details->branchCode(), QString::fromLatin1(s.branch));
        EXPECT_EQ(tel->text(), QStringLiteral("00-") + QLatin1String(s.branch));
    }
}

// Another clerk holds the company details' row shown: a branch picked asks the
// handler's question once and the window stays on the row; closing asks it,
// logged as the unload's. No keeps the window open with the clerk's edit,
// which is written once the row is free.
TEST_F(SetupWindowsTest, ARowThatCannotBeWrittenKeepsTheWindowOnItWithTheEdit)
{
    const QString logPath = tempPath(QStringLiteral("errors.txt"));
    ErrorLog::open(logPath);
    const std::int64_t mine = Sessions::registerSession(*db, QStringLiteral("ANNA"));
    const std::int64_t other = Sessions::registerSession(*db, QStringLiteral("BOB"));
    RecordBinder::setDefaultSessionId(mine);
    struct Reset {
        ~Reset() { RecordBinder::setDefaultSessionId(0); }
    } reset;
    CompanyDetails *details = openDetails();
    ASSERT_NE(details, nullptr);
    auto *line2 = details->findChild<QLineEdit *>(QStringLiteral("Text2"));
    ASSERT_NE(line2, nullptr);
    line2->setFocus();
    line2->setText(QStringLiteral("Trading Division"));
    emit line2->textEdited(line2->text());
    // The other clerk has the row now.
    db->execute(QStringLiteral("UPDATE RecordLocks SET SessionId = ?"), {Variant(static_cast<long long>(other))});
    ASSERT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM RecordLocks")).toLongLong(), 1);
    const ExpectedBox locked{QStringLiteral("Record Locked"), vbNo, std::nullopt, MsgIcon::Question, MsgButtons::YesNo};
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(locked);
        EXPECT_FALSE(details->showBranch(QStringLiteral("001")));
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(details->branchCode(), QStringLiteral("000"));
    EXPECT_EQ(details->findChild<QLineEdit *>(QStringLiteral("BranchCode"))->text(), QStringLiteral("000"));
    EXPECT_EQ(line2->text(), QStringLiteral("Trading Division"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(locked);
        formWindow(details)->close();
        EXPECT_TRUE(msg.done());
    }
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(FormRegistry::global().isOpen(QStringLiteral("CompanyDetails")));
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral(" - Called From - Unload Company Details Form - ")))
            << logged.toStdString();
    EXPECT_EQ(column("CompanyNameLine2"), QStringLiteral("00/000=- 00/001=- 01/000=-"));

    db->execute(QStringLiteral("DELETE FROM RecordLocks"));
    formWindow(details)->close();
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(FormRegistry::global().isOpen(QStringLiteral("CompanyDetails")));
    EXPECT_EQ(column("CompanyNameLine2"), QStringLiteral("00/000=Trading Division 00/001=- 01/000=-"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A branch made from the company set-up's branch list is among the company
// details' rows at once: its arrows reach it without the window being opened
// again.
TEST_F(SetupWindowsTest, ANewBranchIsAmongTheCompanyDetailsRowsAtOnce)
{
    installMastersSteps();
    CompanyDetails *details = openDetails();
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->showBranch(QStringLiteral("001")));
    CreateNewRecord *dialog = showCreateNewRecord(MasterRecordKind::Branch);
    ASSERT_NE(dialog, nullptr);
    dialog->branchBox()->setText(QStringLiteral("2"));
    dialog->codeBox()->setText(QStringLiteral("Harbour"));
    dialog->NewRecAccept_Click();
    EXPECT_EQ(column("Branchname"), QStringLiteral("00/000=Main Branch 00/001=North 00/002=Harbour 01/000=Main"));
    // The window stays on the branch it showed; its last row is the new branch.
    EXPECT_EQ(details->branchCode(), QStringLiteral("001"));
    auto *last = details->findChild<QAbstractButton *>(QStringLiteral("Data1Last"));
    ASSERT_NE(last, nullptr);
    last->click();
    EXPECT_EQ(details->branchCode(), QStringLiteral("002"));
    closeWindowsWhileTheCompanyIsOpen();
}

// A branch picked from the branch list for the user access window fills both
// its branch boxes, the code and the name.
TEST_F(SetupWindowsTest, ABranchPickedForUserAccessFillsItsCodeAndName)
{
    installSetupSteps();
    UserAccess *form = UserAccess::open(db);
    ASSERT_NE(form, nullptr);
    ListSide side;
    side.caption = QStringLiteral("Select Branch");
    side.tag = QStringLiteral("UserAccess");
    ListSelection pick;
    pick.caption = side.caption;
    pick.columnTexts = {QStringLiteral("001"), QStringLiteral("North")};
    EXPECT_EQ(dispatchListPick(side, pick), ListOutcome::Handled);
    EXPECT_EQ(box(form, "BranchCode")->text(), QStringLiteral("001"));
    EXPECT_EQ(box(form, "Branchname")->text(), QStringLiteral("North"));
    closeWindowsWhileTheCompanyIsOpen();
}

// A row of a list dragged over the user access window while another window is
// in front brings the user access window forward, wherever it enters: its
// background, a rights frame or a box in one, the user, password or branch
// boxes. The drag goes, as the window system sends it, to the control under
// the pointer that takes drops, or to the nearest window or frame around it
// that does.
TEST_F(SetupWindowsTest, ARowDraggedOverTheUserAccessWindowBringsItForward)
{
    QMdiArea area;
    area.resize(1400, 1000);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    UserAccess *form = UserAccess::open(db);
    ASSERT_NE(form, nullptr);
    expectDragOverBringsForward(area, form,
                                {QStringLiteral("Select User"), QStringLiteral("vole"), QString(), QString()},
                                {"UserAccess", "DebtorsFrame", "SetupFrame", "Check1_5", "Users", "txtPassword",
                                 "BranchCode", "Branchname"});
    formWindow(form)->close();
    FormRegistry::global().setMdiArea(nullptr);
}

// A branch row dragged over the company details' background, its branch box or
// the background of one of its first five frames brings the window forward.
TEST_F(SetupWindowsTest, ARowDraggedOverTheCompanyDetailsBringsItForward)
{
    QMdiArea area;
    area.resize(1400, 1000);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    CompanyDetails *form = openDetails();
    ASSERT_NE(form, nullptr);
    expectDragOverBringsForward(
            area, form, {QStringLiteral("Select Branch"), QStringLiteral("1"), QString(), QString()},
            {"CompanyDetails", "BranchCode", "Frame3D1", "Frame3D2", "Frame3D3", "Frame3D4", "Frame3D5"});
    closeWindowsWhileTheCompanyIsOpen();
    FormRegistry::global().setMdiArea(nullptr);
}
