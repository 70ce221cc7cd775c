// The customer master file's code box as a clerk types into it: key by key,
// with Shift around capitals; the code found on leaving the box, also one
// another clerk added meanwhile and one of another branch; the name box; an
// opening that fails leaves no half-made window.

#include "app/picklists/picklists_fixture.h"

#include "accounts/forms/AccountMasterFile.h"
#include "accounts/forms/AccountSteps.h"
#include "accounts/forms/DrsSalesStats.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "shell/core/UserRights.h"
#include "ui/MdiChild.h"
#include "ui/testing/scripted_msg_gtest.h"

#include "base/tav_error.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

class AccountMasterFileTest : public PickListsFixture {
protected:
    AccountMasterFile *open()
    {
        AccountMasterFile *form = AccountMasterFile::openForm(AccountKind::Customer);
        QApplication::setActiveWindow(formWindow(form));
        code()->setFocus(Qt::OtherFocusReason);
        return form;
    }
    QLineEdit *box(const char *name)
    {
        auto *form = AccountMasterFile::openInstance(AccountKind::Customer);
        return form ? form->findChild<QLineEdit *>(QString::fromLatin1(name)) : nullptr;
    }
    QLineEdit *code() { return box("CodeSelect"); }
    void key(QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString &text = {})
    {
        QKeyEvent e(type, key, mods, text);
        QCoreApplication::sendEvent(code(), &e);
    }
    // Types a code as the keyboard sends it: Shift down and up around a capital.
    void type(const QString &text)
    {
        for (QChar c : text) {
            const int k = c.toUpper().unicode();
            const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
            if (c.isUpper()) key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
            key(QEvent::KeyPress, k, mods, QString(c));
            key(QEvent::KeyRelease, k, mods, QString(c));
            if (c.isUpper()) key(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        }
    }
    // Ctrl+A: the whole text selected.
    void selectAll()
    {
        key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        key(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    }
    // Leaves the code box as Tab does.
    void leave() { AccountMasterFile::openInstance(AccountKind::Customer)->CodeSelect_LostFocus(); }
};

// Opened from the menu, the master file is the active window with the focus
// in its code box, its pick list shown in front beside it: what the clerk types
// goes to the code box, never into the list's search box.
TEST_F(AccountMasterFileTest, OpenedFromTheMenuTheMasterFileTakesWhatIsTyped)
{
    addDebtor("00", "000", "C001", "First");
    addDebtor("00", "000", "C002", "Second");
    programState().UserRights = allRightsString();
    installAccountSteps();
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    FormRegistry::global().setMdiArea(&area);
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(BuildCustomerPickGrid());
    AccountMasterFile *form = AccountMasterFile::openMasterFile(AccountKind::Customer);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(area.activeSubWindow(), formSubWindow(form));
    EXPECT_TRUE(formWindow(pickList(PickListKind::Customers))->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), code());
    type(QStringLiteral("C002"));
    EXPECT_EQ(code()->text(), "C002");
    EXPECT_TRUE(pickList(PickListKind::Customers)->codeSearchBox()->text().isEmpty());
    FormRegistry::global().beginQuit();
    for (QWidget *w : FormRegistry::global().loadedForms()) delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormRegistry::global().setMdiArea(nullptr);
}

TEST_F(AccountMasterFileTest, AWholeCodeTypedKeyByKeyShowsThatCustomer)
{
    addDebtor("00", "000", "C001", "First");
    addDebtor("00", "000", "C002", "Second");
    addDebtor("00", "000", "C100", "Hundredth");
    open();
    struct Case {
        const char *typed;
        const char *code;
        const char *name;
    };
    for (const Case &c : {Case{"C002", "C002", "Second"}, Case{"C1", "C100", "Hundredth"},
                          Case{"C001", "C001", "First"}}) {
        SCOPED_TRACE(c.typed);
        selectAll(); // Ctrl+A, then typing replaces all
        type(QString::fromLatin1(c.typed));
        EXPECT_EQ(code()->text(), QString::fromLatin1(c.code));
        leave();
        EXPECT_EQ(box("NameSelect")->text(), QString::fromLatin1(c.name));
        EXPECT_EQ(code()->text(), QString::fromLatin1(c.code));
    }
    // The first key completes and selects what it added.
    selectAll();
    type(QStringLiteral("C0"));
    EXPECT_EQ(code()->text(), "C001");
    EXPECT_EQ(code()->selectedText(), "01");
}

TEST_F(AccountMasterFileTest, TheExactCodeOfTheCompanyWinsOverALaterCodeOfTheBranchShown)
{
    addDebtor("00", "000", "C100000", "Branch 000 later code");
    addDebtor("00", "001", "C099998", "Branch 001 exact code");
    addDebtor("01", "000", "C099998", "Other company");
    open();
    ASSERT_EQ(box("BranchCode")->text(), "000");
    selectAll();
    type(QStringLiteral("C099998"));
    EXPECT_EQ(code()->text(), "C099998");
    leave();
    EXPECT_EQ(box("NameSelect")->text(), "Branch 001 exact code");
    EXPECT_EQ(box("BranchCode")->text(), "001");
}

TEST_F(AccountMasterFileTest, ACodeAnotherClerkAddedIsFoundAndAnUnknownCodeNeverShowsOverAnotherAccount)
{
    addDebtor("00", "000", "C001", "First");
    open();
    ASSERT_EQ(box("NameSelect")->text(), "First");
    // Another clerk's program adds C002 after this window read its rows.
    auto other = Database::open(dbPath);
    other->execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) "
                                  "VALUES ('00', '000', 'C002', 'Added Meanwhile')"));
    selectAll();
    type(QStringLiteral("C002"));
    leave();
    EXPECT_EQ(code()->text(), "C002");
    EXPECT_EQ(box("NameSelect")->text(), "Added Meanwhile");

    // No such code: the box shows the code of the account shown again.
    selectAll();
    type(QStringLiteral("ZZ9"));
    EXPECT_EQ(code()->text(), "ZZ9");
    leave();
    EXPECT_EQ(code()->text(), "C002");
    EXPECT_EQ(box("NameSelect")->text(), "Added Meanwhile");
}

// Opened on a company without customers, the master file shows the first one made (as the new-record dialog
// has it shown) instead of failing on a row it never read.
TEST_F(AccountMasterFileTest, OpenedOnNoAccountsItShowsTheFirstOneMade)
{
    AccountMasterFile *form = open();
    ScriptedMsg msg(gtestMsgFailure());
    addDebtor("00", "000", "C001", "First Customer");
    EXPECT_TRUE(form->positionOn(QStringLiteral("C001"), QStringLiteral("000"), true));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(code()->text(), "C001");
    EXPECT_EQ(box("NameSelect")->text(), "First Customer");
    EXPECT_EQ(form->currentAccount().code, "C001");
}

TEST_F(AccountMasterFileTest, TheNameBoxTakesNoTypingSoNoTypedNameIsLost)
{
    addDebtor("00", "000", "C001", "First");
    open();
    QLineEdit *name = box("NameSelect");
    name->setFocus(Qt::OtherFocusReason);
    for (QChar c : QStringLiteral("Renamed")) {
        QKeyEvent e(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(name, &e);
    }
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_EQ(name->text(), "First");
}

// An amount that is no number is refused when its box is left, named; a save
// refused at Exit names it once (not "Data type conversion error." after the
// named refusal) and keeps the window open with every edit of the record.
TEST_F(AccountMasterFileTest, AnAmountThatIsNoNumberIsRefusedAndExitKeepsTheEdits)
{
    addDebtor("00", "000", "C001", "First");
    AccountMasterFile *form = open();
    QLineEdit *limit = box("CreditLimit");
    limit->setFocus(Qt::OtherFocusReason);
    box("VatRate")->setText(QStringLiteral("15"));
    limit->setText(QStringLiteral("50OO0"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Invalid Number"), vbOK, QStringLiteral("Credit Limit must be a number!")});
        box("VatRate")->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(QApplication::focusWidget(), limit);
    {
        // Exit in the same action as the leaving (a click on Exit): the box is named once.
        ScriptedMsg msg(gtestMsgFailure());
        form->Exit_Click();
        EXPECT_TRUE(msg.shown().isEmpty());
    }
    QCoreApplication::processEvents();
    {
        // Exit later, the box not left again: one box naming it, no "Data type conversion error.".
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect({QStringLiteral("Invalid Number"), vbOK, QStringLiteral("Credit Limit must be a number!")});
        form->Exit_Click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(msg.shown().size(), 1);
    }
    EXPECT_EQ(AccountMasterFile::openInstance(AccountKind::Customer), form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(limit->text(), "50OO0");
    EXPECT_EQ(box("VatRate")->text(), "15");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT printf('%g/%g', VatRate, CreditLimit) FROM Debtors")).toText(), "0/0");
    limit->setText(QStringLiteral("50000"));
    {
        ScriptedMsg msg(gtestMsgFailure());
        form->Exit_Click();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT printf('%g/%g', VatRate, CreditLimit) FROM Debtors")).toText(),
              "15/50000");
}

TEST_F(AccountMasterFileTest, AnOpeningThatFailsLeavesNoHalfMadeWindowForTheRetry)
{
    addDebtor("00", "000", "C001", "First");
    sql("INSERT INTO ForeignExchange (ForeignCurrency) VALUES ('USD')");
    // The currency list cannot be read: the opening fails after the window was made.
    sql("ALTER TABLE ForeignExchange RENAME TO ForeignExchangeAway");
    EXPECT_THROW(AccountMasterFile::openForm(AccountKind::Customer), TavError);
    EXPECT_EQ(AccountMasterFile::openInstance(AccountKind::Customer), nullptr);
    // The retry, once the table is back, makes the whole window.
    sql("ALTER TABLE ForeignExchangeAway RENAME TO ForeignExchange");
    AccountMasterFile *form = AccountMasterFile::openForm(AccountKind::Customer);
    ASSERT_NE(form, nullptr);
    auto *currency = form->findChild<QComboBox *>(QStringLiteral("ExchangeCombo"));
    ASSERT_NE(currency, nullptr);
    EXPECT_GE(currency->findText(QStringLiteral("USD")), 0);
    EXPECT_EQ(box("NameSelect")->text(), "First");
}

// Quotes lists the quotations of the customer shown: its company and branch,
// not those of a customer of the same code at another branch nor a supplier's
// quote requests, in quote number order (as text) for the search box.
TEST_F(AccountMasterFileTest, QuotesListsTheShownCustomersQuotesInNumberOrder)
{
    addDebtor("00", "000", "C1", "Cust");
    addDebtor("00", "001", "C1", "North Cust");
    sql("INSERT INTO Quotes (QuoteNo, StockCode, CompanyCode, BranchCode, CustCode) VALUES "
        "('9', 'Customer', '00', '000', 'C1'), ('10', 'Customer', '00', '000', 'C1'), "
        "('11', 'Supplier', '00', '000', 'C1'), ('12', 'Customer', '00', '001', 'C1')");
    programState().UserRights = allRightsString();
    installAccountSteps();
    AccountMasterFile *form = open();
    ASSERT_EQ(form->currentAccount().branch, "000");
    auto *quotes = form->findChild<QPushButton *>(QStringLiteral("btnQuotes"));
    ASSERT_NE(quotes, nullptr);
    quotes->click();
    SalesAgents *list = listWindow(ListKind::Quotes);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption(), "Quotes For Cust");
    QStringList shown;
    for (int r = 0; r < list->model()->rowCount(); ++r) shown << list->model()->index(r, 0).data().toString();
    EXPECT_EQ(shown, (QStringList{"10", "9"}));
}

// The supplier's purchase and budget window carries its own help topic.
TEST_F(AccountMasterFileTest, TheSupplierStatisticsWindowHasItsHelpTopic)
{
    sql("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'S1', 'Supp')");
    AccountMasterFile *form = AccountMasterFile::openForm(AccountKind::Supplier);
    ASSERT_NE(form, nullptr);
    DrsSalesStats *stats = DrsSalesStats::openFor(*form);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->caption(), "Supplier - Purchase and Budget Information");
    EXPECT_EQ(stats->property("HelpContextID").toInt(), 881);
}

} // namespace
