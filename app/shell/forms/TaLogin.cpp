#include "shell/forms/TaLogin.h"

#include "shell/core/CompanySettings.h"
#include "shell/forms/BackgroundPicture.h"
#include "shell/forms/MainMenuCommands.h"
#include "shell/forms/Sessions.h"
#include "shell/forms/TaMainMenu.h"
#include "shell/forms/TavDIMain.h"
#include "shell/core/UserLogin.h"

#include "db/database.h"
#include "errors/handle_error.h"
#include "errors/program_end.h"
#include "base/tav_error.h"
#include "errors/trap.h"
#include "shell/core/program_state.h"
#include "ui/ControlEvents.h"
#include "ui/Controls.h"
#include "ui/FormRegistry.h"
#include "ui/MdiChild.h"
#include "shell/keys.h"
#include "shell/messages.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

const QString kEntryStyle = QStringLiteral("background-color: #FFE0C0;"); // &H00C0E0FF&

QString firstUserName() { return keys::mainmenu::FirstUserName.toString(); }

} // namespace

TaLogin::TaLogin(std::shared_ptr<Database> db, QWidget *parent) : QWidget(parent), m_db(std::move(db))
{
    setObjectName(keys::mainmenu::TaLoginForm.toString());
    setWindowTitle(keys::startup::LoginCaption.toString());
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));

    QLabel *panel = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Tav Login"), 1560, 1800, 3732, 2232);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The light orange panel laid on the picture, with a warm edge.
    panel->setStyleSheet(QStringLiteral("background-color: #FFE0C0; color: #7a3b00; border: 1px solid #b8691f; "
                                        "border-radius: 5px; padding: 3px 6px;"));
    QLabel *title = makeLabel(this, QStringLiteral("Label3"), QStringLiteral("Tavora"), 1800, 2160, 3252, 300);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(formFont(10, true));
    title->setStyleSheet(QStringLiteral("color: #233d5e;"));
    makeLabel(this, QStringLiteral("Label5"), QStringLiteral("User Name"), 2136, 2520, 1000, 288);
    makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Password"), 2136, 2880, 1000, 288);
    makeLabel(this, QStringLiteral("Label4"), QStringLiteral("Company"), 2136, 3240, 1000, 288);

    m_userName = makeTextBox(this, QStringLiteral("UserName"), 3216, 2520, 1332);
    m_userName->setStyleSheet(kEntryStyle);

    m_password = makeTextBox(this, QStringLiteral("UserPassWord"), 3216, 2880, 1332);
    // Shown hidden, and taken whole: User Access stores a password of any length.
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(kEntryStyle);

    m_company = new QComboBox(this);
    m_company->setObjectName(QStringLiteral("Combo1"));
    makeEditable(m_company);
    m_company->setEditText(FirstCompanyCode);
    m_company->setEnabled(false);
    m_company->setStyleSheet(kEntryStyle);
    placeTwips(m_company, 3816, 3240, 732, 288);

    m_quit = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Quit"), 2136, 3600, 852, 252);
    m_login = makeButton(this, QStringLiteral("Command2"), QStringLiteral("Login"), 3696, 3600, 852, 252);
    m_login->setStyleSheet(QStringLiteral("background-color: #FF8000;")); // &H000080FF&

    // Enter on a button clicks it; in the entry boxes Enter moves on as Tab does,
    // so after the password it reaches Login.
    m_quit->setAutoDefault(true);
    m_login->setAutoDefault(true);
    setTabOrder(m_userName, m_password);
    setTabOrder(m_password, m_company);
    setTabOrder(m_company, m_login);
    setTabOrder(m_login, m_quit);
    for (QWidget *w :
         {static_cast<QWidget *>(m_userName), static_cast<QWidget *>(m_password), static_cast<QWidget *>(m_company)})
        EnterAsTab::install(w);

    connect(m_quit, &QPushButton::clicked, this, &TaLogin::Command1_Click);
    connect(m_login, &QPushButton::clicked, this, &TaLogin::Command2_Click);
    onGotFocus(
            m_userName, [this] { UserName_GotFocus(); }, this);
    onGotFocus(
            m_password, [this] { UserPassWord_GotFocus(); }, this);
    onLostFocus(
            m_company, [this] { Combo1_LostFocus(); }, this);

    FormRegistry::global().adopt(keys::mainmenu::TaLoginForm.toString(), this);
}

TaLogin::~TaLogin() = default;

void TaLogin::paintEvent(QPaintEvent *)
{
    paintBackgroundPicture(this);
    // A soft shadow under the panel, so it lies on the picture.
    if (const QWidget *panel = findChild<QWidget *>(QStringLiteral("Label1"))) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF r = QRectF(panel->geometry()).translated(3, 5);
        for (int i = 6; i >= 1; --i) {
            painter.setBrush(QColor(0, 0, 0, 12));
            painter.drawRoundedRect(r.adjusted(-i, -i, i, i), 5 + i, 5 + i);
        }
    }
}

QString TaLogin::companyCodeFrom(const QString &boxText) { return NormaliseCompanyCode(boxText); }

bool TaLogin::Form_Load()
{
    WaitCursor hourglass;
    for (;;) {
        try {
            if (const auto reminder = FirstUserCheck(*m_db, companyCodeFrom(m_company->currentText())))
                Msg::show(*reminder);
            break;
        } catch (const TavError &e) {
            hourglass.off();
            LogError(e.number(), e.description(), keys::location::LoginLoad.toString());
            if (Msg::show(LoginMessages::errorInitialising(e.description(), e.file())) != vbYes) {
                terminateProgram(kExitAfterError);
                return false;
            }
            hourglass.on();
        }
    }
    // Centre the window on the screen (1 twip from the edge when it does not fit).
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const int screenHeight = int(pixelsToTwips(screen->size().height()));
        const int screenWidth = int(pixelsToTwips(screen->size().width()));
        const int top = screenHeight > kHeightTwips ? (screenHeight - kHeightTwips) / 2 : 1;
        const int left = screenWidth > kWidthTwips ? (screenWidth - kWidthTwips) / 2 : 1;
        move(twipsToPixels(left), twipsToPixels(top));
    }
    m_company->setEditText(FirstCompanyCode);
    return true;
}

void TaLogin::UserName_GotFocus()
{
    if (const auto &build = programSteps().BuildCustomerPickGrid) {
        if (!build()) {
            terminateProgram(kExitAfterError);
            return;
        }
    }
    raise();
}

void TaLogin::UserPassWord_GotFocus()
{
    if (programState().SupplierPickListReady) return;
    if (const auto &build = programSteps().BuildSupplierPickGrid) {
        if (!build()) terminateProgram(kExitAfterError);
    }
}

void TaLogin::Combo1_LostFocus() { programState().CurrentCompanyCode = companyCodeFrom(m_company->currentText()); }

void TaLogin::Command1_Click() { terminateProgram(0); }

void TaLogin::Command2_Click()
{
    ProgramState &state = programState();
    state.CurrentCompanyCode = companyCodeFrom(m_company->currentText());
    const QString typedName = m_userName->text();

    // A damaged Users table goes to the error handler; the window stays for another try.
    LoginResult result;
    if (trap(keys::location::Login.toString(), [&] {
            result = CheckLogin(*m_db, state.CurrentCompanyCode, typedName, m_password->text());
        }) != TrapResult::Done)
        return;
    if (!result.accepted()) {
        Msg::show(*result.refusal);
        // Back in the user name with its text selected, so typing replaces it.
        m_userName->setFocus(Qt::OtherFocusReason);
        m_userName->selectAll();
        return;
    }
    state.CurrentUserName = result.userName;
    state.UserRights = result.rights;

    WaitCursor hourglass;
    // This program's session, and the work rows of this user's sessions that died.
    trap(keys::location::Login.toString(), [&] {
        Sessions::beginCurrentSession(m_db, state.CurrentUserName);
        Sessions::clearDeadSessionWorkRows(*m_db, state.CurrentUserName);
    });
    if (const auto &build = programSteps().BuildLedgerPickGrid) {
        if (!build()) {
            terminateProgram(kExitAfterError);
            return;
        }
    }

    m_menu = openMainMenu(m_db);
    close();
    hourglass.off();
    if (QWidget *first = m_menu->findChild<QWidget *>(QStringLiteral("DrsMaster")))
        first->setFocus(Qt::OtherFocusReason);

    // The windows the login opens by itself after the menu (the diary) are
    // placed where they cover none of the menu's buttons.
    TavDIMain *main = TavDIMain::instance();
    const QList<QWidget *> before = main ? main->shownChildForms() : QList<QWidget *>();
    if (const auto &build = programSteps().BuildStockPickGrid) {
        if (!build()) {
            terminateProgram(kExitAfterError);
            return;
        }
    }
    if (const auto &view = programSteps().ShowAppointmentView)
        view(keys::mainmenu::AppointmentViewCaptionPrefix.toString() +
             TaMainMenu::companyNameOf(m_db, state.CurrentCompanyCode).trimmed());
    if (main) {
        QList<QWidget *> opened = main->shownChildForms();
        opened.removeIf([&](QWidget *form) { return before.contains(form); });
        main->placeClearOfMainMenu(opened);
    }

    if (SameUserName(typedName, firstUserName())) Msg::show(LoginMessages::onlineHelp(firstUserName()));
}
