#include "StartupHandOff.h"

#include "OpenDatabases.h"
#include "Sessions.h"
#include "TaLogin.h"
#include "TaMainMenu.h"
#include "TavDIMain.h"

#include "platform/program_state.h"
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
    openMainMenu(db);
}
