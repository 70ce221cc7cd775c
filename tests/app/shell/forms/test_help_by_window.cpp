// F1 in a window opens the help about that window: the heading of the section
// shown holds the window's own caption. The windows are opened as a clerk opens
// them (the start-up and login, the main menu's commands, the configuration
// menus' buttons, the module menus' buttons), their captions read from the
// built windows, and F1 pressed in each through the program's own key. A wrong
// row of the help map sends a window to a section headed for another one.

#include "test_login_fixture.h"

#include "shell/forms/MainMenuCommands.h"
#include "shell/forms/StartupHandOff.h"
#include "shell/forms/tav32_app.h"
#include "setup/forms/SetUpMenu.h"

#include "ui/FormRegistry.h"
#include "ui/HelpWindow.h"
#include "ui/ProgramStart.h"
#include "ui/msg.h"
#include "ui/WindowPlace.h"
#include "ui/testing/help_heading.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSet>
#include <QShortcut>

#include <functional>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// Windows whose section is shared with other windows, or whose caption varies,
// so their section's heading names what they have in common instead: the
// heading the section opened must hold, and why the section is shared.
struct SharedSection {
    const char *form; // the window's registered name or its form name
    const char *heading;
    const char *why;
};
const SharedSection kSharedSections[] = {
        {"TaMainMenu", "the main menu", "its caption puts the program's name before \"Main Menu\""},
        {"CalendarApptView", "View Of Appointments", "its caption ends with the company's name"},
        {"SalesAgents", "Small lists",
         "one list window serves every small list (areas, categories, agents, product groups, exchange rates, the "
         "ledger structure and cost ledger lists); its caption names the list"},
};

class HelpByWindowTest : public LoginFixture {
protected:
    void TearDown() override
    {
        delete HelpWindow::current();
        LoginFixture::TearDown();
        // The start-up's hooks go: the other tests of the run find the login's steps pending.
        Msg::setHelpHandler({});
        programSteps() = m_loginSteps;
    }
    const ProgramSteps m_loginSteps = programSteps();

    // Presses F1 in the form through the program's own key, as a clerk does:
    // the form's window brought to the front, a field of it clicked, F1.
    static void pressF1In(QWidget *form, QShortcut *f1)
    {
        if (QMdiSubWindow *sub = formSubWindow(form)) sub->mdiArea()->setActiveSubWindow(sub);
        form->window()->activateWindow();
        QApplication::processEvents();
        QWidget *field = form;
        for (QWidget *w = form->nextInFocusChain(); w != form && form->isAncestorOf(w); w = w->nextInFocusChain())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
                field = w;
                break;
            }
        field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QApplication::focusWidget() == form || form->isAncestorOf(QApplication::focusWidget()))
                << "the focus is not in the window";
        emit f1->activated();
    }
};

TEST_F(HelpByWindowTest, F1InAWindowOpensTheSectionThatNamesIt)
{
    addUser(u"ANNA"_s, u"pw"_s);
    ScriptedMsg msg(gtestMsgFailure());
    // The start-up: the program's hooks, the main window made (not shown yet) and the login window.
    tav32Startup().installSteps();
    showLoginOrMainWindow();
    auto *login = FormRegistry::global().find<TaLogin>(u"TaLogin"_s);
    ASSERT_NE(login, nullptr);
    ASSERT_NE(TavDIMain::instance(), nullptr);
    auto *f1 = TavDIMain::instance()->findChild<QShortcut *>();
    ASSERT_NE(f1, nullptr);
    ASSERT_EQ(f1->key(), QKeySequence(Qt::Key_F1));

    std::map<QString, const SharedSection *> shared;
    for (const SharedSection &s : kSharedSections) shared[QString::fromLatin1(s.form)] = &s;

    // Every window a command opens: its caption, F1 in it, the heading of the section shown.
    QSet<QString> checked;
    std::set<std::pair<const QWidget *, QString>> checkedForms;
    const auto checkWindowsOpenedBy = [&](const std::function<bool()> &open) {
        ASSERT_TRUE(open());
        // The windows on screen not checked yet with their caption (a window
        // loaded hidden is checked once it shows, one shown again as another
        // menu or list with its new caption).
        for (QWidget *form : FormRegistry::global().loadedForms()) {
            if (form->objectName() == HelpWindow::FormName || !formWindow(form)->isVisible()) continue;
            const QString caption = formWindow(form)->windowTitle();
            if (checkedForms.contains({form, caption})) continue;
            checkedForms.emplace(form, caption);
            QString name = FormRegistry::global().nameOf(form);
            if (name.isEmpty()) name = form->objectName();
            SCOPED_TRACE((name + u" \""_s + caption + u'"').toStdString());
            pressF1In(form, f1);
            if (::testing::Test::HasFatalFailure()) return;
            HelpWindow *help = HelpWindow::current();
            ASSERT_NE(help, nullptr);
            const QString heading = tavtest::helpHeadingShownIn(*help);
            auto sharing = shared.find(name);
            if (sharing == shared.end()) sharing = shared.find(form->objectName());
            const QString expected = sharing != shared.end() ? QString::fromLatin1(sharing->second->heading) : caption;
            EXPECT_FALSE(expected.isEmpty());
            EXPECT_TRUE(heading.contains(expected, Qt::CaseInsensitive))
                    << "F1 opened " << help->pageName().toStdString() << '#' << help->anchor().toStdString()
                    << ", headed \"" << heading.toStdString() << "\""
                    << (sharing != shared.end() ? " (a shared section: " + std::string(sharing->second->why) + ')'
                                                : "");
            checked << name << form->objectName();
            delete help;
        }
    };
    // The login window, then the main window and menu after the login.
    checkWindowsOpenedBy([] { return true; });
    attempt(login, u"Anna"_s, u"pw"_s);
    TaMainMenu *menu = login->mainMenu();
    ASSERT_NE(menu, nullptr);
    // The stock movement windows open only where a stock item exists.
    db->execute(u"INSERT INTO StockMast (CompanyCode, BranchCode, Code) VALUES (?, '000', 'A1')"_s,
                {programState().CurrentCompanyCode});
    // A financial calendar, so that the windows that need one open without their warning.
    db->execute(u"INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (1, '2030-01-31', ?)"_s,
                {programState().CurrentCompanyCode});
    checkWindowsOpenedBy([] { return true; });
    for (const MenuCommand &command : mainMenuCommands()) {
        if (isPending(command) || command.control == u"HelpButton"_s) continue;
        SCOPED_TRACE(command.control.toString().toStdString());
        checkWindowsOpenedBy([&] { return runMenuCommand(command, *menu) == CommandResult::Opened; });
    }
    for (const SetUpMode mode : {SetUpMode::Configuration, SetUpMode::AdditionalModules})
        for (const SetUpButton &button : setUpMenuButtons(mode)) {
            if (isPending(button) || button.top < 0 || button.control == u"ExitB"_s) continue;
            SCOPED_TRACE(button.control.toString().toStdString());
            checkWindowsOpenedBy(
                    [&] { return SetUpMenu::open(mode)->runButton(button.control) == CommandResult::Opened; });
        }
    // The windows the menus of the modules open: each button of the menu on screen.
    for (const char *menuName : {"JobCostingMenu", "ManufactureMenu"}) {
        QWidget *subMenu = FormRegistry::global().find(QString::fromLatin1(menuName));
        if (!subMenu) continue;
        for (QPushButton *button : subMenu->findChildren<QPushButton *>()) {
            if (!button->isVisible() || !button->isEnabled() || button->objectName().startsWith(u"Exit"_s)) continue;
            SCOPED_TRACE((QString::fromLatin1(menuName) + u' ' + button->objectName()).toStdString());
            checkWindowsOpenedBy([&] {
                button->click();
                return true;
            });
        }
    }
    for (const SharedSection &s : kSharedSections)
        EXPECT_TRUE(checked.contains(QString::fromLatin1(s.form))) << s.form << " of the shared sections never opened";
    EXPECT_TRUE(msg.shown().isEmpty());
}

} // namespace
