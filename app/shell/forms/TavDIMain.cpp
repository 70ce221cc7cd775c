#include "shell/forms/TavDIMain.h"

#include "shell/forms/TaMainMenu.h"

#include "shell/core/MenuArrangement.h"

#include "report/report_job.h"
#include "ui/FormRegistry.h"
#include "ui/HelpService.h"
#include "ui/HelpWindow.h"
#include "ui/MdiChild.h"
#include "shell/keys.h"
#include "shell/messages.h"
#include "ui/msg.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace {
QPointer<TavDIMain> g_main;
}

TavDIMain::TavDIMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(keys::mainmenu::MainWindowForm.toString());
    setWindowTitle(keys::startup::ProductTitle.toString());
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("MDIArea"));
    m_area->setBackground(QBrush(Qt::white));
    setCentralWidget(m_area);
    resize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));

    FormRegistry::global().setMdiArea(m_area);
    ReportEngine::setPreviewHost(m_area);

    // The main menu follows the client area's size until the user moves it.
    m_area->viewport()->installEventFilter(this);

    // F1 in any window of the program: the help page of the window in use.
    HelpService::installHelpKey(this);

    g_main = this;
}

TavDIMain::~TavDIMain()
{
    if (FormRegistry::global().mdiArea() == m_area) FormRegistry::global().setMdiArea(nullptr);
    if (ReportEngine::previewHost() == m_area) ReportEngine::setPreviewHost(nullptr);
}

TavDIMain *TavDIMain::instance() { return g_main.data(); }

int TavDIMain::clientWidthTwips() const { return int(pixelsToTwips(m_area->viewport()->width())); }
int TavDIMain::clientHeightTwips() const { return int(pixelsToTwips(m_area->viewport()->height())); }

void TavDIMain::showFillingTheScreen()
{
    // Maximised by the window manager; where there is none (or before it has
    // answered) the window's own size is already the screen's working area.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    showMaximized();
    raise();
    activateWindow();
}

void TavDIMain::centreMainMenu()
{
    QWidget *window = m_menu ? formWindow(m_menu) : nullptr;
    if (!window) return;
    centreInMainWindow(m_menu);
    m_menuPlacedAt = window->pos();
}

bool TavDIMain::menuWherePlaced() const
{
    const QWidget *window = m_menu ? formWindow(m_menu) : nullptr;
    return window && m_menuPlacedAt && window->pos() == *m_menuPlacedAt;
}

QList<QWidget *> TavDIMain::shownChildForms() const
{
    QList<QWidget *> forms;
    for (QMdiSubWindow *sub : m_area->subWindowList())
        if (sub->widget() && sub->isVisible() && !sub->isMinimized()) forms << sub->widget();
    return forms;
}

void TavDIMain::placeClearOfMainMenu(const QList<QWidget *> &forms)
{
    for (QWidget *form : forms) {
        if (!form || form == m_menu || !formSubWindow(form)) continue;
        m_ownWindows.push_back({form, std::nullopt});
        // Once it has closed, the menu goes back to the middle (after the
        // close has run its course).
        connect(form, &QObject::destroyed, this, [this] {
            QMetaObject::invokeMethod(
                    this, [this] { if (menuWherePlaced()) arrangeMenuAndOwnWindows(); }, Qt::QueuedConnection);
        });
    }
    arrangeMenuAndOwnWindows();
}

void TavDIMain::arrangeMenuAndOwnWindows()
{
    m_ownWindows.removeIf([](const OwnWindow &w) { return w.form.isNull() || !formSubWindow(w.form); });
    QMdiSubWindow *menu = m_menu ? formSubWindow(m_menu) : nullptr;
    if (!menu || !menu->isVisible()) return;
    if (menuWherePlaced()) centreMainMenu();
    QWidget *inside = m_area->viewport();
    for (OwnWindow &own : m_ownWindows) {
        QMdiSubWindow *sub = formSubWindow(own.form);
        if (!sub->isVisible() || sub->isMinimized() || sub->isMaximized()) continue;
        if (own.placedAt && sub->pos() != *own.placedAt) continue;
        QList<QRect> buttons;
        for (const QAbstractButton *b : m_menu->findChildren<QAbstractButton *>())
            if (b->isVisibleTo(m_menu)) buttons << QRect(b->mapTo(inside, QPoint(0, 0)), b->size());
        const MenuArrangement placed = arrangeBesideMainMenu(inside->rect(), menu->geometry(), buttons, sub->geometry());
        if (placed.menu.topLeft() != menu->pos()) {
            const bool wherePlaced = menuWherePlaced();
            menu->move(placed.menu.topLeft());
            if (wherePlaced) m_menuPlacedAt = menu->pos();
        }
        sub->move(placed.window.topLeft());
        own.placedAt = sub->pos();
    }
}

bool TavDIMain::eventFilter(QObject *watched, QEvent *event)
{
    // A maximised window gets its size from the window manager after it is
    // shown: the menu placed before then is placed again, with the windows the
    // program opened beside it, as long as it is where the program put it (a
    // menu the user moved stays where it is).
    if (watched == m_area->viewport() && event->type() == QEvent::Resize && menuWherePlaced())
        arrangeMenuAndOwnWindows();
    return QMainWindow::eventFilter(watched, event);
}

void TavDIMain::closeEvent(QCloseEvent *event)
{
    // Closing the main window unloads the main menu, which asks first.
    if (m_menu && !m_menu->isEnding() && !m_menu->Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool IsFormLoaded(const QString &name)
{
    // The main window is loaded from start-up to the end of the program.
    if (name == keys::mainmenu::MainWindowForm && TavDIMain::instance()) return true;
    return FormRegistry::global().isFormLoaded(name);
}

void UnloadSetupForms()
{
    using namespace keys::mainmenu;
    // A window that cannot close (a row it cannot write, its message shown)
    // stops the rest: the set-up windows stay together for the clerk to put it right.
    for (QStringView name : {AccSetupForm, CompanyDetailsForm, TakeOnMenuForm, SetUpMenuInstance})
        if (!FormRegistry::global().close(name.toString())) return;
}

std::optional<QString> screenResolutionName(int widthPixels, int heightPixels)
{
    // The largest of the four sizes the screen reaches in both directions.
    static const struct {
        int width, height;
        const char *name;
    } kSizes[] = {{1280, 1024, "1280x1024"}, {1024, 768, "1024x768"}, {800, 600, "800x600"}, {640, 480, "640x480"}};
    for (const auto &size : kSizes)
        if (widthPixels >= size.width && heightPixels >= size.height) return QString::fromLatin1(size.name);
    return std::nullopt;
}

std::optional<QString> CheckScreenResolution()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    const QSize size = screen->size();
    std::optional<QString> name = screenResolutionName(size.width(), size.height());
    if (!name)
        Msg::show(MainMenuMessages::screenResolution(long(pixelsToTwips(size.height())),
                                                     long(pixelsToTwips(size.width()))));
    return name;
}

bool showHelpContents() { return HelpWindow::open() != nullptr; }

void installHelpHandler()
{
    // A message box's Help button opens its context's page; a window's own F1
    // without a context of its own (context 0), the page of the window in use.
    Msg::setHelpHandler([](int context) {
        if (context == 0)
            HelpService::showForActiveWindow();
        else
            HelpService::show(context);
    });
}

