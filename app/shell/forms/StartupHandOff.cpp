#include "shell/forms/StartupHandOff.h"

#include "shell/core/OpenDatabases.h"
#include "shell/forms/MainMenuCommands.h"
#include "shell/forms/Sessions.h"
#include "shell/forms/TaLogin.h"
#include "shell/forms/TaMainMenu.h"
#include "shell/forms/TavDIMain.h"

#include "shell/core/program_state.h"
#include "ui/MdiChild.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The main window is made and centred, not shown: it appears with the main menu.
TavDIMain *loadMainWindow()
{
    TavDIMain *main = TavDIMain::instance();
    if (!main) main = new TavDIMain;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        main->move(area.center() - main->rect().center());
    }
    return main;
}

} // namespace

void showLoginOrMainWindow()
{
    installHelpHandler();
    loadMainWindow();
    auto *login = new TaLogin(PrimaryDBPtr());
    if (!login->Form_Load()) return;
    login->show();
    login->raise();
    login->activateWindow();
    if (QWidget *name = login->findChild<QWidget *>(QStringLiteral("UserName"))) name->setFocus(Qt::OtherFocusReason);
}

void showMainMenuWithoutLogin()
{
    installHelpHandler();
    loadMainWindow();
    const std::shared_ptr<Database> db = PrimaryDBPtr();
    Sessions::beginCurrentSession(db, programState().CurrentUserName);
    TaMainMenu *menu = openMainMenu(db);
    // No login builds the long-lived pick lists here: all four are built now,
    // in this order; one that cannot be built leaves the rest unbuilt.
    const ProgramSteps &steps = programSteps();
    for (const std::function<bool()> *build : {&steps.BuildCustomerPickGrid, &steps.BuildSupplierPickGrid,
                                                &steps.BuildLedgerPickGrid, &steps.BuildStockPickGrid})
        if (*build && !(*build)()) return;
    if (QWidget *first = menu->findChild<QWidget *>(QStringLiteral("DrsMaster"))) first->setFocus(Qt::OtherFocusReason);
}
