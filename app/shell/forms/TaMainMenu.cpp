#include "shell/forms/TaMainMenu.h"

#include "shell/forms/MainMenuCommands.h"
#include "shell/forms/Sessions.h"
#include "shell/forms/TavDIMain.h"
#include "shell/core/CompanySettings.h"

#include "base/product.h"
#include "db/database.h"
#include "db/workspace.h"
#include "errors/program_end.h"
#include "errors/program_ending.h"
#include "errors/trap.h"
#include "shell/core/program_state.h"
#include "report/report_job.h"
#include "ui/Controls.h"
#include "ui/FormRegistry.h"
#include "ui/HelpWindow.h"
#include "ui/MdiChild.h"
#include "ui/Pending.h"
#include "ui/ProgramStart.h"
#include "shell/keys.h"
#include "shell/messages.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"
#include "value/format.h"
#include "value/vbdate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

// The version the program carries when the application names none.
constexpr int kVersionMajor = 0;
constexpr int kVersionMinor = 1;
constexpr int kVersionRevision = 0;

struct FrameDesign {
    MenuFrame frame;
    const char16_t *name;
    const char16_t *caption;
    int left;
    int width;
    int buttonWidth;
};
constexpr FrameDesign kFrames[] = {
        {MenuFrame::Customers, u"FrameCustomers", u"CUSTO&MERS", 120, 2172, 1935},
        {MenuFrame::Suppliers, u"FrameSuppliers", u"&SUPPLIERS", 2400, 2172, 1935},
        {MenuFrame::GeneralLedger, u"FrameGeneralLedger", u"GENERAL &LEDGER", 4680, 2172, 1935},
        {MenuFrame::Stock, u"FrameStock", u"S&TOCK", 6960, 2292, 2052},
};

// The top row's places (left) by control.
int topRowLeft(QStringView control)
{
    if (control == u"SystSetup") return 1200;
    if (control == u"AddModules") return 7200;
    if (control == u"HelpButton") return 8280;
    return 120;
}

// The menu's colours: the title and the frames' headings.
const QColor kInk(0x23, 0x3d, 0x5e);
const QColor kHeading(0x7a, 0x3b, 0x00);

void setTextColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

// A text box the clerk reads only: it takes no focus.
QLineEdit *readOnlyBox(QWidget *parent, const QString &name, double left, double top, double width, double height)
{
    QLineEdit *box = makeTextBox(parent, name, left, top, width, height);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

TaMainMenu::TaMainMenu(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(keys::mainmenu::MainMenuForm.toString(), parent), m_db(std::move(db))
{
    setCaption(keys::startup::MainMenuCaption.toString());
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    setFormFont(this, 7.8, true);
    buildControls();
}

TaMainMenu::~TaMainMenu() = default;

void TaMainMenu::buildControls()
{
    QPushButton *exit = makeButton(this, QStringLiteral("Exit"), QStringLiteral("E&xit"), 120, 240, 972, 972);
    connect(exit, &QPushButton::clicked, this, &TaMainMenu::Exit_Click);

    m_title = readOnlyBox(this, QStringLiteral("Text2"), 2160, 240, 5052, 972);
    m_title->setText(keys::startup::ProductTitle.toString());
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(formFont(24, true));
    setTextColour(m_title, kInk);

    m_homePage = readOnlyBox(this, QStringLiteral("TavHomePage"), 2280, 960, 4812, 192);
    m_homePage->setText(product::HelpHomePageText.toString());
    m_homePage->setAlignment(Qt::AlignCenter);
    m_homePage->setToolTip(QStringLiteral("Go to the Tavora home page."));
    styleAsHelpLink(m_homePage);
    m_homePage->installEventFilter(this);

    QGroupBox *frames[5] = {};
    for (const FrameDesign &f : kFrames) {
        QGroupBox *box =
                makeFrame(this, QString::fromUtf16(f.name), QString::fromUtf16(f.caption), f.left, 1320, f.width, 3372);
        setTextColour(box, kHeading);
        frames[int(f.frame)] = box;
    }
    int row[5] = {};
    for (const MenuCommand &c : mainMenuCommands()) {
        QPushButton *button = nullptr;
        if (c.frame == MenuFrame::TopRow) {
            button = makeButton(this, c.control.toString(), c.caption.toString(), topRowLeft(c.control), 240, 972, 972);
        } else {
            const int width = kFrames[int(c.frame) - 1].buttonWidth;
            button = makeButton(frames[int(c.frame)], c.control.toString(), c.caption.toString(), 120,
                                360 + 360 * row[int(c.frame)]++, width, 375);
        }
        // A command whose window another part of the program has not supplied yet is disabled.
        markPending(button, !isPending(c), pendingNote(c.opens.toString(), c.folder.toString()));
        const QString control = c.control.toString();
        connect(button, &QPushButton::clicked, this, [this, control] { runCommand(control); });
    }

    // The title box lies 12 twips under the buttons beside it: they stay whole on top.
    m_title->lower();

    m_version = readOnlyBox(this, QStringLiteral("txtSystemVersion"), 120, 4800, 1212, 288);
    m_company = makeLabel(this, QStringLiteral("Company"), QString(), 1320, 4800, 5652, 252);
    m_company->setIndent(twipsToPixels(120)); // clear of the version box beside it
    m_date = readOnlyBox(this, QStringLiteral("MenuDate"), 6960, 4800, 1092, 288);
    m_time = readOnlyBox(this, QStringLiteral("MenuTime"), 8160, 4800, 1092, 288);
    // The date box shows a whole regional short date, longer on some desktops
    // ("28. 12. 2026"): it widens to the left, over the end of the company
    // name's line, and keeps its place beside the time box.
    const int dateRight = m_date->geometry().right();
    reserveTextWidth(m_date, vb::Format(Variant(vb::DateSerial(2026, 12, 28)), QStringLiteral("Short Date")));
    const int widened = m_date->geometry().right() - dateRight;
    if (widened > 0) {
        m_date->move(m_date->x() - widened, m_date->y());
        m_company->resize(m_company->width() - widened, m_company->height());
    }

    // The report engine's former link box; kept hidden so the control exists under its name.
    auto *text1 = new QLineEdit(this);
    text1->setObjectName(QStringLiteral("Text1"));
    text1->hide();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &TaMainMenu::Timer1_Timer);
}

void TaMainMenu::Form_Load()
{
    WaitCursor hourglass;
    TrapScope trap(keys::location::MainMenuLoad.toString());
    trap.step([&] {
        // Centre the menu in the main window (200 twips from the edge when it does not fit).
        if (TavDIMain *main = TavDIMain::instance(); main && main->mainMenu() == this)
            main->centreMainMenu();
        else
            centreInMainWindow(this);
    });
    trap.step([&] { Timer1_Timer(); });
    trap.step([&] { m_version->setText(programVersionText()); });
    trap.step([&] { CheckScreenResolution(); });
    trap.step([&] { m_company->setText(companyNameOf(m_db, programState().CurrentCompanyCode)); });
    trap.step([&] { ReportEngine::open(); });
    m_timer->start();
}

QString TaMainMenu::versionText(int major, int minor, int revision)
{
    return QStringLiteral("version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString TaMainMenu::programVersionText()
{
    static const QRegularExpression re(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch m = re.match(QCoreApplication::applicationVersion());
    if (m.hasMatch()) return versionText(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return versionText(kVersionMajor, kVersionMinor, kVersionRevision);
}

QString TaMainMenu::companyNameOf(const std::shared_ptr<Database> &db, const QString &companyCode)
{
    CompanySettings settings(db, companyCode.isEmpty() ? FirstCompanyCode : companyCode);
    return settings.CompanyName();
}

void TaMainMenu::Timer1_Timer()
{
    const vb::Date now = vb::Date::now();
    m_date->setText(vb::Format(Variant(now), QStringLiteral("Short Date")));
    m_time->setText(vb::Format(Variant(now), QStringLiteral("hh:mm")));
}

void TaMainMenu::runCommand(const QString &control)
{
    if (const MenuCommand *c = findMenuCommand(control)) runMenuCommand(*c, *this);
}

void TaMainMenu::HelpButton_Click() { showHelpContents(); }

void TaMainMenu::TavHomePage_Click() { showHelpContents(); }

bool TaMainMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_homePage && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        TavHomePage_Click();
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}

void TaMainMenu::Exit_Click()
{
    if (QMdiSubWindow *sub = subWindow())
        sub->close();
    else
        close();
}

void TaMainMenu::closeEvent(QCloseEvent *event)
{
    if (!m_ending && !Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool TaMainMenu::Form_QueryUnload()
{
    if (m_ending) return true;
    if (Msg::show(MainMenuMessages::exitConfirm()) != vbYes) return false;
    // The open windows are unloaded first, newest first, each with its own
    // closing question (an open document asks); one that stays open keeps the
    // program running. Pick lists and the main window are left to the end.
    QList<QWidget *> others = FormRegistry::global().loadedForms();
    for (auto it = others.rbegin(); it != others.rend(); ++it) {
        QWidget *w = *it;
        if (w == this || w == TavDIMain::instance() || FormRegistry::global().isPickList(w)) continue;
        if (!formWindow(w)->close()) return false;
    }
    endOfProgram();
    return true;
}

void TaMainMenu::endOfProgram()
{
    m_ending = true;
    // From here on no window's focus-out handler runs: the databases close before the windows go.
    beginProgramEnd();
    dropFocusChangesWhileEnding();
    m_timer->stop();
    DBEngineIdle();
    // This program's session row goes while its database is still open.
    Sessions::endCurrentSession();
    // Every database of the workspace (their recordsets with them), then the workspace.
    MainWorkspace().closeAll();
    ReportEngine::close();
    // The other windows go without running their own unload steps.
    FormRegistry::global().beginQuit();
    if (TavDIMain *main = TavDIMain::instance()) {
        main->hide();
        main->deleteLater();
    }
    // Closes the error log and ends the process.
    terminateProgram(0);
}

TaMainMenu *openMainMenu(const std::shared_ptr<Database> &db)
{
    TavDIMain *main = TavDIMain::instance();
    if (!main) main = new TavDIMain;
    auto *menu = new TaMainMenu(db);
    // Closing a window activates the window beneath it, the menu only when no other is open.
    setActivatedLast(menu);
    FormRegistry::global().adopt(keys::mainmenu::MainMenuForm.toString(), menu);
    main->setMainMenu(menu);
    main->showFillingTheScreen();
    menu->showForm();
    setFormFrame(menu, FormBorder::FixedDialog, FrameButtons::None);
    menu->Form_Load();
    menu->showCompanyName();
    return menu;
}

void TaMainMenu::showCompanyName()
{
    const QString name = companyNameOf(m_db, programState().CurrentCompanyCode);
    m_company->setText(name);
    if (TavDIMain *main = TavDIMain::instance())
        main->setWindowTitle(name.trimmed() + keys::mainmenu::MainWindowCaptionSuffix.toString());
}

void showRenamedCompany()
{
    if (TavDIMain *main = TavDIMain::instance())
        if (TaMainMenu *menu = main->mainMenu()) menu->showCompanyName();
}
