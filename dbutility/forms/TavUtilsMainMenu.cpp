#include "forms/TavUtilsMainMenu.h"

#include "forms/DatabaseForm.h"
#include "forms/TableModification.h"
#include "forms/UtilityFileDialog.h"

#include "core/UtilityLog.h"
#include "core/UtilityState.h"
#include "core/UtilityUpgrade.h"

#include "db/maintenance.h"
#include "errors/handle_error.h"
#include "errors/program_end.h"
#include "ui/Controls.h"
#include "ui/HelpService.h"
#include "ui/MdiChild.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"

#include "base/tav_error.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <memory>
#include <optional>

namespace {

const QString kOpenLocation = QStringLiteral("Tav Utils Open Database");
const QString kDatabaseFilter = QStringLiteral("MS Access Database|*.MDB|dBase Database|*.DBF");
// Every choice of a database starts from this pattern in the dialog's name box,
// not from the file chosen before (only the destination of a repair starts
// from its source).
const QString kDatabasePattern = QStringLiteral("*.MDB");
// What a database name typed without an extension is given in every one of them.
const QString kDatabaseExtension = QStringLiteral("MDB");

// A button of the menu: its picture beside its caption.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, QStyle::StandardPixmap picture, int l,
                    int t, int w, int h)
{
    QPushButton *b = makeButton(parent, QLatin1String(name), caption, l, t, w, h);
    b->setIcon(parent->style()->standardIcon(picture));
    return b;
}

// HandleError's action 3 ends the program; any other leaves the procedure.
void handleOpenError(const TavError &e)
{
    if (HandleError(e, kOpenLocation) == ErrorCode::End) terminateProgram(kExitAfterError);
}

// Asks which kind of file (Company, Reports or History) the file named is;
// nothing when cancelled or when the answer names no kind (said in a box).
std::optional<TemplateKind> askTemplateKind(const QString &title, const QString &file)
{
    const std::optional<QString> kindText =
            Msg::input(title, QStringLiteral("Which kind of file is %1: Company, Reports or History?").arg(file),
                       QStringLiteral("Company"));
    if (!kindText) return std::nullopt;
    const std::optional<TemplateKind> kind = templateKindNamed(*kindText);
    if (!kind)
        Msg::show(title, QStringLiteral("\"%1\" is no kind of file: type Company, Reports or History.").arg(*kindText),
                  MsgIcon::Exclamation);
    return kind;
}

} // namespace

void showInvalidDatabasePath()
{
    Msg::show(QStringLiteral("Invalid Path To Database File"),
              QStringLiteral("The path that you have selected does not contain a valid database file\n\nLabel will now "
                             "close!"),
              MsgIcon::Exclamation);
}

TavUtilsMainMenu::TavUtilsMainMenu(QWidget *parent)
        : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                  Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("TavUtilsMainMenu"));
    setWindowTitle(QStringLiteral("Tavora - Utilities"));
    HelpService::installHelpKey(this); // F1 in any of the utility's windows
    connect(button(this, "Exit", QStringLiteral("E&xit"), QStyle::SP_DialogCloseButton, 120, 60, 1332, 852),
            &QPushButton::clicked, this, &QWidget::close);
    m_equalise = button(this, "EqualiseDatabase", QStringLiteral("Equalise The Structure Of 2 Database Files"),
                        QStyle::SP_BrowserReload, 120, 960, 4320, 855);
    connect(m_equalise, &QPushButton::clicked, this, [this] { equaliseDatabase(); });
    connect(button(this, "OpenDataBase", QStringLiteral("Open A Database"), QStyle::SP_DialogOpenButton, 120, 1800,
                   4320, 855),
            &QPushButton::clicked, this, [this] { openDatabase(); });
    connect(button(this, "BRepairDatabase", QStringLiteral("Repair A Database"), QStyle::SP_DriveHDIcon, 120, 2640,
                   4320, 855),
            &QPushButton::clicked, this, [this] { repairDatabase(); });
    connect(button(this, "Command1", QStringLiteral("Create A Database"), QStyle::SP_FileIcon, 120, 3480, 4320, 855),
            &QPushButton::clicked, this, [this] { createDatabase(); });
    connect(button(this, "BUpgradeDatabase", QStringLiteral("Upgrade A Database"), QStyle::SP_ArrowUp, 120, 4320, 4320,
                   855),
            &QPushButton::clicked, this, [this] { upgradeDatabase(); });
    m_version = new QLabel(QStringLiteral("version "), this);
    m_version->setObjectName(QStringLiteral("Label1"));
    m_version->setFrameShape(QFrame::Box);
    m_version->setAlignment(Qt::AlignCenter);
    placeTwips(m_version, 1314, 5280, 1932, 252);
    auto *notice = new QLabel(QStringLiteral("Close Tavora in every workstation before changing a database."), this);
    notice->setObjectName(QStringLiteral("Label3"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    notice->setFont(formFont(8.4));
    QPalette p = notice->palette();
    p.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    notice->setPalette(p);
    placeTwips(notice, 0, 5520, 4560, 492);
    setFixedSize(twipsToPixels(4560), twipsToPixels(6060));
}

TavUtilsMainMenu &TavUtilsMainMenu::instance()
{
    static TavUtilsMainMenu *menu = new TavUtilsMainMenu;
    return *menu;
}

QString TavUtilsMainMenu::versionText(int major, int minor, int revision)
{
    return QStringLiteral("version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

void TavUtilsMainMenu::setVersionCaption(const QString &text) { m_version->setText(text); }

bool TavUtilsMainMenu::login(const QString &fileName)
{
    // The prompts of the old workgroup login stay; SQLite files have no users,
    // so the answers are not used. Cancel at the user name abandons the open;
    // Cancel at the password answers an empty one, the password of the
    // default user, and the open goes on.
    if (!Msg::input(QStringLiteral("User Name"), QStringLiteral("Enter username for database ") + fileName,
                    QStringLiteral("Admin")))
        return false;
    Msg::input(QStringLiteral("Password"), QStringLiteral("Enter password for database ") + fileName);
    return true;
}

void TavUtilsMainMenu::openDatabase(const QString &commandLine)
{
    QString path = databasePathFromCommandLine(commandLine);
    const bool fromCommandLine = !path.isEmpty();
    if (!fromCommandLine) {
        path = chooseUtilityFile(this, {QStringLiteral("Select Path To Database To Open"), kDatabaseFilter, false, true,
                                        kDatabasePattern, kDatabaseExtension});
        if (path.isEmpty()) return;
    }
    if (!login(fromCommandLine ? QString() : utilityDialogFileName())) return;
    try {
        DatabaseForm::prepareMain();
        DatabaseForm::closeWorkingWindows(); // they worked on the database this one replaces
        openUtilityDatabase(path);
        OpenDatabaseForm(UtilityDB().path);
    } catch (const TavError &e) {
        handleOpenError(e);
    }
}

void TavUtilsMainMenu::createDatabase()
{
    const QString path = chooseUtilityFile(this, {QStringLiteral("Select Path To Database To Open"), kDatabaseFilter,
                                                  true, false, kDatabasePattern, kDatabaseExtension});
    if (path.isEmpty()) return;
    if (!namesOneFile(path) || QFileInfo::exists(path)) {
        Msg::show(QStringLiteral("Create A Database"),
                  namesOneFile(path) ? QStringLiteral("%1 already exists.").arg(path)
                                     : QStringLiteral("%1 does not name one file.").arg(path),
                  MsgIcon::Exclamation);
        return;
    }
    if (!login(utilityDialogFileName())) return;
    try {
        DatabaseForm::prepareMain();
        DatabaseForm::closeWorkingWindows(); // they worked on the database this one replaces
        createUtilityDatabase(path);
        OpenDatabaseForm(path);
    } catch (const TavError &e) {
        handleOpenError(e);
    }
}

void TavUtilsMainMenu::repairDatabase()
{
    const QString source =
            chooseUtilityFile(this, {QStringLiteral("Select Path To Database To Repair / Compact"),
                                     QStringLiteral("*.MDB"), false, true, kDatabasePattern, kDatabaseExtension});
    if (source.isEmpty()) return;
    if (!QFileInfo(source).isFile()) {
        showInvalidDatabasePath();
        return;
    }
    const QString destination = chooseUtilityFile(
            this, {QStringLiteral("Select Destination And Name Of Compacted Database"),
                   QStringLiteral("Database (*.MDB)|*.MDB"), true, false, QString(), kDatabaseExtension});
    if (destination.isEmpty()) return;
    if (!namesOneFile(destination)) {
        Msg::show(QStringLiteral("Repair A Database"), QStringLiteral("%1 does not name one file.").arg(destination),
                  MsgIcon::Exclamation);
        return;
    }
    QStringList damage;
    try {
        WaitCursor wait;
        damage = compactTo(source, destination);
    } catch (const TavError &e) {
        // A plain box under the program's own title, as the utility's other engine failures.
        Msg::show(QString(), QStringLiteral("Error : %1 - %2").arg(e.number()).arg(e.description()));
        return;
    }
    Msg::show(QStringLiteral("Compact Succesfull"), source + QStringLiteral("\n\nsuccesfully compacted!"),
              MsgIcon::Information);
    // A damaged source is salvaged row by row: the new file lacks what could
    // not be read, and must not be taken for a whole copy.
    if (!damage.isEmpty())
        Msg::show(QStringLiteral("Repair A Database"),
                  QStringLiteral("%1 is damaged: only the rows that could still be read were copied into %2, and rows "
                                 "may be missing from it.\n\nThe damaged file is left as it was.")
                          .arg(source, destination),
                  MsgIcon::Exclamation);
}

void TavUtilsMainMenu::equaliseDatabase()
{
    // The template is the program's own of the kind named, built afresh into a
    // temporary file that goes when the window closes (or now, if no window opens).
    const QString title = QStringLiteral("Equalise The Structure Of 2 Database Files");
    const std::optional<TemplateKind> kind = askTemplateKind(title, QStringLiteral("to be equalised"));
    if (!kind) return;
    std::unique_ptr<OwnTemplate> own;
    try {
        WaitCursor wait;
        own = std::make_unique<OwnTemplate>(*kind);
    } catch (const TavError &e) {
        Msg::show(title,
                  QStringLiteral("The %1 template cannot be built: %2").arg(templateKindName(*kind), e.description()),
                  MsgIcon::Exclamation);
        return;
    }
    const QString target =
            chooseUtilityFile(this, {QStringLiteral("Select Path To Database File To Be Modified"),
                                     QStringLiteral("*.MDB"), false, true, kDatabasePattern, kDatabaseExtension});
    if (target.isEmpty()) return;
    if (!QFileInfo(target).isFile()) {
        showInvalidDatabasePath();
        return;
    }
    // The main menu steps aside while the equalisation window is open.
    m_equalise->setEnabled(false);
    showMinimized();
    openTableModification(nullptr, std::move(own), target, [this] {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        showNormal();
        raise();
        activateWindow();
        m_equalise->setEnabled(true);
    });
}

void TavUtilsMainMenu::upgradeDatabase()
{
    const QString path = chooseUtilityFile(this, {QStringLiteral("Select Path To Database To Upgrade"), kDatabaseFilter,
                                                  false, true, kDatabasePattern, kDatabaseExtension});
    if (path.isEmpty()) return;
    const QString title = QStringLiteral("Upgrade A Database");
    if (!QFileInfo(path).isFile()) {
        showInvalidDatabasePath();
        return;
    }
    UpgradePlan plan;
    try {
        plan = planUpgrade(path, QDateTime::currentDateTime());
    } catch (const TavError &e) {
        Msg::show(title, QStringLiteral("%1 cannot be read: %2").arg(path, e.description()), MsgIcon::Exclamation);
        return;
    }
    if (!plan.canUpgrade) {
        utilityLog({plan.message});
        Msg::show(title, plan.message, MsgIcon::Exclamation);
        return;
    }
    const std::optional<TemplateKind> kind = askTemplateKind(title, path);
    if (!kind) return;
    if (Msg::show(title, plan.message, MsgIcon::Question, MsgButtons::YesNo) != vbYes) return;
    UpgradeReport report;
    {
        WaitCursor wait;
        report = upgradeFile(path, *kind, plan);
    }
    Msg::show(title, report.lines.join(QLatin1Char('\n')), report.ok ? MsgIcon::Information : MsgIcon::Exclamation);
}

void TavUtilsMainMenu::closeEvent(QCloseEvent *event)
{
    if (!Msg::question(QStringLiteral("Exit Tavora"),
                       QStringLiteral("Are you sure that you want to exit Tavora - Utils?"))) {
        event->ignore();
        return;
    }
    event->accept();
    closeUtilityDatabase();
    terminateProgram(0);
}
