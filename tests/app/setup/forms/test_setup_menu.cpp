// The configuration menu as the main menu's "Set&up" and "Mo&dules" buttons
// open it: each menu's buttons (caption, order, shown, enabled, pending note),
// the rights each button tests, and what the landed buttons open.

#include "shell/forms/test_login_fixture.h"

#include "setup/forms/SetUpMenu.h"
#include "picklists/forms/SalesAgents.h"
#include "shell/forms/MainMenuCommands.h"

#include "db/statement.h"
#include "ui/HelpService.h"
#include "ui/MdiChild.h"
#include "ui/Twips.h"
#include "ui/WindowPlace.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

namespace {

struct Expected {
    const char *control;
    const char *caption;
    int top;                   // twips; -1 hidden
    std::vector<int> rights;   // tested in order
    const char *pendingFolder; // "" landed (enabled)
};

// Part of the menu as a clerk sees it, top to bottom.
const std::vector<Expected> kConfiguration = {
        {"ExitB", "E&xit", 0, {}, ""},
        {"AccountsSetup", "Program &Setup", 840, {35}, ""},
        {"ProgEnviro", "En&vironment", 1680, {}, ""},
        {"JobCosting", "&Data Maintenance", 2520, {41}, ""},
        {"Access", "&User Access", 3360, {40}, ""},
        {"Btn_SerialNumbers", "Routine Procedures", 4200, {37}, ""},
        {"AttributeSetUp", "C&olours, Sizes, Other", 5040, {}, ""},
        {"Manufacture", "&Bills Of Material", -1, {}, ""},
};
const std::vector<Expected> kAdditionalModules = {
        {"ExitB", "E&xit", 0, {}, ""},
        {"JobCosting", "&Job Costing", 840, {39}, ""},
        {"Manufacture", "&Bills Of Material", 1680, {38}, ""},
        {"ProgEnviro", "&Quotes", 2520, {}, ""},
        {"Access", "Foreign Exchange", 3360, {}, ""},
        {"AccountsSetup", "Contract Billing", 4200, {}, ""},
        {"Btn_SerialNumbers", "S&erial Numbers", 5040, {}, ""},
        {"AttributeSetUp", "C&olours, Sizes, Other", -1, {}, ""},
};

const ExpectedBox kDenied{QStringLiteral("Access Denied"), vbOK, QStringLiteral("You do not have access to this area!"),
                          MsgIcon::Exclamation, MsgButtons::OK};

class SetUpMenuTest : public LoginFixture {
protected:
    TaMainMenu *login()
    {
        addUser(QStringLiteral("ANNA"), QStringLiteral("pw"));
        ScriptedMsg msg(gtestMsgFailure());
        TaMainMenu *menu = loginAs(QStringLiteral("Anna"), QStringLiteral("pw"));
        EXPECT_TRUE(msg.shown().isEmpty());
        return menu;
    }
    // Presses the main menu's button and returns the configuration menu it shows.
    SetUpMenu *press(TaMainMenu *mainMenu, const char *control)
    {
        ScriptedMsg msg(gtestMsgFailure());
        mainMenu->findChild<QPushButton *>(QString::fromLatin1(control))->click();
        EXPECT_TRUE(msg.shown().isEmpty());
        return FormRegistry::global().find<SetUpMenu>(QStringLiteral("SetUpMenu"));
    }
    static void expectMenu(SetUpMenu *menu, const char *caption, const std::vector<Expected> &expected)
    {
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->caption(), QString::fromLatin1(caption));
        int lowest = 0;
        for (const Expected &e : expected) {
            SCOPED_TRACE(e.control);
            QPushButton *b = menu->button(QString::fromLatin1(e.control));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->text(), QString::fromLatin1(e.caption));
            if (e.top < 0) {
                EXPECT_FALSE(b->isVisibleTo(menu));
                EXPECT_FALSE(b->isEnabled());
                continue;
            }
            EXPECT_TRUE(b->isVisibleTo(menu));
            EXPECT_EQ(b->geometry(), twipsRect(600, e.top, 2292, 852));
            const bool pending = *e.pendingFolder != 0;
            EXPECT_EQ(b->isEnabled(), !pending);
            if (pending) { EXPECT_TRUE(b->toolTip().endsWith(QStringLiteral("(%1)").arg(e.pendingFolder))); }
            lowest = std::max(lowest, b->geometry().bottom());
            // Wholly inside the window.
            EXPECT_TRUE(menu->rect().contains(b->geometry()));
        }
        // The window ends a little below its lowest button.
        EXPECT_GT(menu->height(), lowest);
        EXPECT_LT(menu->height(), lowest + twipsToPixels(300));
    }
    qint64 setupRows(const char *company)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM [Company Setup] WHERE CompanyCode = ?"),
                     {Variant(QString::fromLatin1(company))});
    }
};

TEST_F(SetUpMenuTest, EachOpenerShowsExactlyItsMenuWhateverWasShownBefore)
{
    TaMainMenu *main = login();
    ASSERT_NE(main, nullptr);
    SetUpMenu *menu = press(main, "SystSetup");
    expectMenu(menu, "Configuration", kConfiguration);
    // The other menu on the same window: none of the first one's captions or places stay.
    EXPECT_EQ(press(main, "AddModules"), menu);
    expectMenu(menu, "Additional Modules", kAdditionalModules);
    EXPECT_EQ(press(main, "SystSetup"), menu);
    expectMenu(menu, "Configuration", kConfiguration);
    // "Fixed Assets" and "Appointments" are never offered.
    for (QPushButton *b : menu->findChildren<QPushButton *>()) {
        EXPECT_NE(b->text(), QStringLiteral("Fixed Assets"));
        EXPECT_NE(b->text(), QStringLiteral("Appointments"));
    }
}

// F1 on each menu opens its own section of the help (the configuration menu's
// "Configuration (Setup)", not the page's heading over both menus).
TEST_F(SetUpMenuTest, EachMenuHasItsOwnHelpSection)
{
    TaMainMenu *main = login();
    SetUpMenu *menu = press(main, "AddModules");
    ASSERT_TRUE(HelpService::topicForWidget(menu).has_value());
    EXPECT_EQ(HelpService::topicForWidget(menu)->target(), QStringLiteral("setup-menu.html#AdditionalModules"));
    press(main, "SystSetup");
    ASSERT_TRUE(HelpService::topicForWidget(menu).has_value());
    EXPECT_EQ(HelpService::topicForWidget(menu)->target(), QStringLiteral("setup-menu.html#SetUpMenu"));
}

TEST_F(SetUpMenuTest, TheWindowHasACloseBoxOnlyAndSitsInTheMainWindow)
{
    TaMainMenu *main = login();
    SetUpMenu *menu = press(main, "AddModules");
    QMdiSubWindow *sub = formSubWindow(menu);
    ASSERT_NE(sub, nullptr);
    const Qt::WindowFlags flags = sub->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // The title bar draws the close box only with the system menu hint.
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
    // Whole inside the main window's client area, with its buttons.
    EXPECT_TRUE(TavDIMain::instance()->mdiArea()->viewport()->rect().contains(sub->geometry()));
    EXPECT_GE(sub->height(), menu->height());
    // Exit closes it and leaves no frame.
    menu->button(u"ExitB")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormRegistry::global().isOpen(QStringLiteral("SetUpMenu")));
    for (QMdiSubWindow *w : TavDIMain::instance()->mdiArea()->subWindowList())
        EXPECT_NE(w->windowTitle(), QStringLiteral("Additional Modules"));
}

// Every button of both menus: refused one right at a time (the refusal shown,
// nothing opened), then granted every right (no box; opened or pending).
TEST_F(SetUpMenuTest, EachButtonTestsTheRightsOfItsMenu)
{
    TaMainMenu *main = login();
    // A calendar, so that the routine procedures window opens without its warning.
    db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES "
                               "(1, '2030-01-31', '00')"));
    for (const auto &[mainButton, expected] :
         {std::pair{"SystSetup", &kConfiguration}, std::pair{"AddModules", &kAdditionalModules}}) {
        for (const Expected &e : *expected) {
            if (e.top < 0 || QString::fromLatin1(e.control) == u"ExitB") continue;
            SCOPED_TRACE(std::string(mainButton) + " " + e.control);
            SetUpMenu *menu = press(main, mainButton);
            const SetUpButton *row = findSetUpButton(menu->mode(), QString::fromLatin1(e.control));
            ASSERT_NE(row, nullptr);
            std::vector<int> rights;
            for (int r : row->rights)
                if (r) rights.push_back(r);
            EXPECT_EQ(rights, e.rights);
            for (int right : e.rights) {
                programState().UserRights = rightsStringWithout({right});
                ScriptedMsg msg(gtestMsgFailure());
                msg.expect(kDenied);
                const int windows = FormRegistry::global().loadedForms().size();
                EXPECT_EQ(menu->runButton(QString::fromLatin1(e.control)), CommandResult::Refused);
                EXPECT_TRUE(msg.done());
                EXPECT_EQ(FormRegistry::global().loadedForms().size(), windows);
            }
            programState().UserRights = allRightsString();
            ScriptedMsg msg(gtestMsgFailure());
            EXPECT_EQ(menu->runButton(QString::fromLatin1(e.control)),
                      *e.pendingFolder ? CommandResult::Pending : CommandResult::Opened);
            EXPECT_TRUE(msg.shown().isEmpty());
        }
    }
}

TEST_F(SetUpMenuTest, ProgramSetupAddsTheFirstRowOfACompanyWithoutOneAfterItsRights)
{
    TaMainMenu *main = login();
    SetUpMenu *menu = press(main, "SystSetup");
    programState().CurrentCompanyCode = QStringLiteral("01");
    // A refused right (37, the last) adds nothing.
    programState().UserRights = rightsStringWithout({37});
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(kDenied);
        menu->button(u"AccountsSetup")->click();
        EXPECT_TRUE(msg.done());
    }
    EXPECT_EQ(setupRows("01"), 0);
    programState().UserRights = allRightsString();
    {
        // The accounts set-up loads with today's period: the new company has no
        // calendar yet, so the look-up warns once, when it loads.
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Tavora Not Configured Correctly"), vbOK);
        menu->button(u"AccountsSetup")->click();
        menu->button(u"AccountsSetup")->click();
        EXPECT_TRUE(msg.done());
        EXPECT_EQ(msg.shown().size(), 1);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Company Setup] WHERE CompanyCode = '01' AND "
                                   "BranchCode = '000'")),
              1);
    EXPECT_EQ(setupRows("01"), 1);
    // The company that has its rows keeps them as they are.
    EXPECT_EQ(setupRows("00"), 1);
    // Program set-up shows the company details, with the accounts set-up window hidden beside it.
    EXPECT_TRUE(FormRegistry::global().isOpen(QStringLiteral("CompanyDetails")));
    EXPECT_TRUE(FormRegistry::global().isOpen(QStringLiteral("AccSetup")));
    // Nothing of program set-up is still to come: the take-on window is there too.
    EXPECT_FALSE(menu->button(u"AccountsSetup")->toolTip().contains(QStringLiteral("TakeOnMenu")));
}

// Answers the one "Access Denied" box and notes which set-up windows were open when it showed.
class DeniedWhileShown final : public MessageSink {
public:
    DeniedWhileShown() : m_before(setMessageSink(this)) {}
    ~DeniedWhileShown() override { setMessageSink(m_before); }
    int show(const MsgRequest &box) override
    {
        titles << box.title;
        for (const char *form : {"CompanyDetails", "AccSetup"})
            if (FormRegistry::global().isOpen(QString::fromLatin1(form))) openWhenShown << QString::fromLatin1(form);
        return vbOK;
    }
    std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    QStringList titles, openWhenShown;

private:
    MessageSink *m_before;
};

// With right 35 the company details window appears; a refusal of 36 or 37 then
// closes it (and the accounts set-up window beside it) again. A company without
// a row has nothing to show: its refusal comes first and it gets no row.
TEST_F(SetUpMenuTest, ProgramSetupShowsTheCompanyDetailsThenClosesThemOnARefusal)
{
    TaMainMenu *main = login();
    SetUpMenu *menu = press(main, "SystSetup");
    for (const auto &[refused, company] : {std::pair{36, "00"}, std::pair{37, "00"}, std::pair{36, "01"}, std::pair{37, "01"}}) {
        SCOPED_TRACE(std::to_string(refused) + " " + company);
        programState().CurrentCompanyCode = QString::fromLatin1(company);
        programState().UserRights = rightsStringWithout({refused});
        const qint64 rows = setupRows(company);
        {
            DeniedWhileShown sink;
            EXPECT_EQ(menu->runButton(u"AccountsSetup"), CommandResult::Opened);
            // Once right 36 is granted the accounts set-up loads (hidden) beside
            // the company details and warns first that the company (no calendar)
            // has no period for today; a clerk refused 36 never meets that window.
            const bool accountsMade = rows > 0 && refused == 37;
            QStringList titles{QStringLiteral("Access Denied")};
            if (accountsMade) titles.prepend(QStringLiteral("Tavora Not Configured Correctly"));
            EXPECT_EQ(sink.titles, titles);
            EXPECT_EQ(sink.openWhenShown.contains(QStringLiteral("CompanyDetails")), rows > 0);
            EXPECT_EQ(sink.openWhenShown.contains(QStringLiteral("AccSetup")), accountsMade);
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(FormRegistry::global().isOpen(QStringLiteral("CompanyDetails")));
        EXPECT_FALSE(FormRegistry::global().isOpen(QStringLiteral("AccSetup")));
        EXPECT_EQ(setupRows(company), rows);
        EXPECT_TRUE(FormRegistry::global().isOpen(QStringLiteral("SetUpMenu")));
    }
}

TEST_F(SetUpMenuTest, ForeignExchangeOpensANewRatesListAtEachPress)
{
    db->execute(QStringLiteral("INSERT INTO ForeignExchange (ForeignCurrency, ExchangeRate, CurrencyName, "
                               "CurrencySymbol) VALUES ('USD', 1.25, 'Dollar', '$')"));
    TaMainMenu *main = login();
    SetUpMenu *menu = press(main, "AddModules");
    ScriptedMsg msg(gtestMsgFailure());
    menu->button(u"Access")->click();
    menu->button(u"Access")->click();
    QList<SalesAgents *> lists;
    for (QWidget *w : FormRegistry::global().loadedForms())
        if (auto *l = qobject_cast<SalesAgents *>(w); l && l->caption() == u"Foreign Exchange Rates") lists << l;
    ASSERT_EQ(lists.size(), 2);
    EXPECT_NE(lists[0], lists[1]);
    for (SalesAgents *list : lists) {
        QTableView *grid = list->grid();
        EXPECT_TRUE(grid->isColumnHidden(0));
        const QAbstractItemModel *m = grid->model();
        EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ForeignCurrency"));
        EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Rate"));
        EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Currency Symbol"));
        EXPECT_EQ(m->data(m->index(0, 1)).toString(), QStringLiteral("USD"));
        EXPECT_TRUE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
        // Every heading (drawn bold) is whole in its column.
        QFont bold = grid->horizontalHeader()->font();
        bold.setBold(true);
        for (int c = 1; c <= 4; ++c) {
            const QString heading = m->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(grid->columnWidth(c), QFontMetrics(bold).horizontalAdvance(heading)) << heading.toStdString();
        }
    }
    // Closing one leaves the other.
    formWindow(lists[0])->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int left = 0;
    for (QWidget *w : FormRegistry::global().loadedForms())
        if (auto *l = qobject_cast<SalesAgents *>(w); l && l->caption() == u"Foreign Exchange Rates") ++left;
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(msg.shown().isEmpty());
}

TEST_F(SetUpMenuTest, EnvironmentAndContractBillingOpenTheirWindows)
{
    TaMainMenu *main = login();
    ScriptedMsg msg(gtestMsgFailure());
    press(main, "SystSetup")->button(u"ProgEnviro")->click();
    EXPECT_TRUE(FormRegistry::global().isFormLoaded(QStringLiteral("ProgEnvironment")));
    press(main, "AddModules")->button(u"AccountsSetup")->click();
    bool contract = false;
    for (QWidget *w : FormRegistry::global().loadedForms())
        if (auto *c = qobject_cast<MdiChild *>(w); c && c->caption() == u"Contract Billing") contract = true;
    EXPECT_TRUE(contract);
    EXPECT_TRUE(msg.shown().isEmpty());
}

// "Contract Billing" gives the workbench 9324 by 2880 twips at each press (no
// less than its controls need): a window the clerk made larger comes back to that size.
TEST_F(SetUpMenuTest, ContractBillingOpensAtTheMenusSizeAtEachPress)
{
    TaMainMenu *main = login();
    ScriptedMsg msg(gtestMsgFailure());
    const auto workbench = [] {
        for (QWidget *w : FormRegistry::global().loadedForms())
            if (auto *c = qobject_cast<MdiChild *>(w); c && c->caption() == u"Contract Billing") return c;
        return static_cast<MdiChild *>(nullptr);
    };
    const auto expectMenuSize = [](MdiChild *form) {
        EXPECT_EQ(form->width(), std::max(twipsToPixels(9324), form->minimumSizeHint().width()));
        EXPECT_EQ(form->height(), std::max(twipsToPixels(2880), form->minimumSizeHint().height()));
    };
    press(main, "AddModules")->button(u"AccountsSetup")->click();
    MdiChild *form = workbench();
    ASSERT_NE(form, nullptr);
    {
        SCOPED_TRACE("opened");
        expectMenuSize(form);
    }
    resizeForm(form, QSize(twipsToPixels(11000), twipsToPixels(6000)));
    press(main, "AddModules")->button(u"AccountsSetup")->click();
    ASSERT_EQ(workbench(), form);
    {
        SCOPED_TRACE("pressed again");
        expectMenuSize(form);
    }
    EXPECT_EQ(FormRegistry::global().mdiArea()->activeSubWindow(), formWindow(form));
    EXPECT_TRUE(msg.shown().isEmpty());
}

TEST_F(SetUpMenuTest, PendingListNamesTheFolderOfEveryPendingButton)
{
    const std::vector<PendingStep> steps = pendingSteps();
    for (SetUpMode mode : {SetUpMode::Configuration, SetUpMode::AdditionalModules}) {
        for (const SetUpButton &b : setUpMenuButtons(mode)) {
            if (b.top < 0 || !isPending(b)) continue;
            const bool listed = std::any_of(steps.begin(), steps.end(), [&](const PendingStep &s) {
                return s.usedBy.endsWith(b.control.toString()) && s.folder == b.folder;
            });
            EXPECT_TRUE(listed) << b.control.toString().toStdString();
        }
    }
}

} // namespace
