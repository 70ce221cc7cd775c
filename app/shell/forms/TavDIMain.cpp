#include "shell/forms/TavDIMain.h"

#include "shell/forms/TaMainMenu.h"

#include "platform/platform.h"
#include "report/report_job.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "shell/keys.h"
#include "shell/messages.h"
#include "ui/msg.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QShortcut>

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

    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [] { showHelpContents(); });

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

void TavDIMain::closeEvent(QCloseEvent *event)
{
    // Closing the main window unloads the main menu, which asks first.
    if (m_menu && !m_menu->isEnding() && !m_menu->Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
}

void setFixedChildBorder(QWidget *form)
{
    QMdiSubWindow *sub = formSubWindow(form);
    if (!sub) return;
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub->adjustSize();
    sub->setFixedSize(sub->size());
    sub->show();
}

bool IsFormLoaded(const QString &name) { return FormRegistry::global().isFormLoaded(name); }

void UnloadSetupForms()
{
    using namespace keys::mainmenu;
    for (QStringView name : {AccSetupForm, CompanyDetailsForm, TakeOnMenuForm, SetUpMenuInstance})
        FormRegistry::global().close(name.toString());
}

std::optional<QString> screenResolutionName(long heightTwips)
{
    if (heightTwips <= 7200) return QStringLiteral("640x480");
    if (heightTwips <= 9000) return QStringLiteral("800x600");
    if (heightTwips <= 11520) return QStringLiteral("1024x768");
    if (heightTwips <= 12288) return QStringLiteral("1280x1024");
    return std::nullopt;
}

std::optional<QString> CheckScreenResolution()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    const long height = long(pixelsToTwips(screen->size().height()));
    const long width = long(pixelsToTwips(screen->size().width()));
    std::optional<QString> name = screenResolutionName(height);
    if (!name) Msg::show(MainMenuMessages::screenResolution(height, width));
    return name;
}

QString helpStartPage()
{
    // Beside the program (installed), then up the folders of a program run from
    // its build tree (build/app, build/tests/app) to the source tree.
    QDir dir(platform::programFolder());
    for (int up = 0; up < 5; ++up) {
        for (const QString &rel : {QStringLiteral("help/index.html"), QStringLiteral("share/tavora/help/index.html")}) {
            const QFileInfo fi(dir.filePath(rel));
            if (fi.isFile()) return fi.absoluteFilePath();
        }
        if (!dir.cdUp()) break;
    }
    return QString();
}

bool showHelpContents()
{
    const QString page = helpStartPage();
    if (page.isEmpty()) return false;
    return platform::openDocument(page);
}

void installHelpHandler()
{
    Msg::setHelpHandler([](int) { showHelpContents(); });
}

void centreInMainWindow(QWidget *form, int widthTwips, int heightTwips)
{
    TavDIMain *main = TavDIMain::instance();
    if (!main || !form) return;
    const int mainHeight = main->clientHeightTwips();
    const int mainWidth = main->clientWidthTwips();
    const int top = mainHeight > heightTwips ? mainHeight / 2 - heightTwips / 2 - 200 : 200;
    const int left = mainWidth > widthTwips ? mainWidth / 2 - widthTwips / 2 : 200;
    moveFormTwips(form, left, top);
}
