#include "ConfigurationDetails.h"

#include "ConfigDatabase.h"
#include "CreateConfiguration.h"
#include "StartConfiguration.h"

#include "base/product.h"
#include "base/tav_error.h"
#include "ini/ini_file.h"
#include "ini/tav_ini_config.h"
#include "platform/platform.h"
#include "ui/FormRegistry.h"
#include "ui/HelpService.h"
#include "ui/HelpWindow.h"
#include "ui/WindowPlace.h"
#include "messages.h"
#include "ui/msg.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

constexpr int twips(int t) { return (t + 7) / 15; }

// A value read from the configuration file is held to 255 characters.
constexpr int kIniReadWidth = 256;
const QString kDataBases = QStringLiteral("DataBases");

ConfigurationDetails::FileDialogFunction &fileDialog()
{
    static ConfigurationDetails::FileDialogFunction f;
    return f;
}

std::optional<QString> realFileDialog(QWidget *parent, const ConfigurationDetails::FileDialogRequest &r)
{
    QFileDialog dialog(parent, r.title, r.fileName, r.filter);
    // Neither dialog insists that the file exists: the paths name the files the
    // creation makes, so a new configuration file can be named in the Open
    // dialog too; the Save dialog asks nothing of an existing file: the creation asks.
    prepareFileNameDialog(&dialog, r.save);
    return execFileNameDialog(&dialog);
}

} // namespace

void ConfigurationDetails::setFileDialog(FileDialogFunction dialog) { fileDialog() = std::move(dialog); }

// A fixed frame whose title bar has its close box only: no minimise or
// maximise button (the window manager draws both unless told otherwise).
ConfigurationDetails::ConfigurationDetails(QWidget *parent)
        : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                  Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(FormName);
    HelpService::installHelpKey(this, Qt::WindowShortcut); // F1: this window's help section
    setWindowTitle(tavconfig::DetailsCaption);
    setFixedSize(twips(DesignedWidthTwips), twips(DesignedHeightTwips));

    m_exit = new QPushButton(QStringLiteral("E&xit"), this);
    m_exit->setObjectName(QStringLiteral("Exit"));
    m_exit->setGeometry(twips(120), twips(120), twips(1212), twips(972));
    m_exit->setAutoDefault(false);
    connect(m_exit, &QPushButton::clicked, this, &ConfigurationDetails::Exit_Click);

    m_create = new QPushButton(QStringLiteral("&Create"), this);
    m_create->setObjectName(QStringLiteral("CreateConfiguration"));
    m_create->setGeometry(twips(6600), twips(120), twips(1212), twips(972));
    m_create->setAutoDefault(false);
    connect(m_create, &QPushButton::clicked, this, &ConfigurationDetails::CreateConfiguration_Click);

    m_heading = new QLabel(QStringLiteral("Tavora"), this);
    m_heading->setObjectName(QStringLiteral("Heading"));
    m_heading->setAlignment(Qt::AlignCenter);
    QFont big = m_heading->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    m_heading->setFont(big);
    m_heading->setGeometry(twips(1440), twips(120), twips(5040), twips(660));

    m_homePage = new QLineEdit(this);
    m_homePage->setObjectName(QStringLiteral("TavHomePage"));
    m_homePage->setReadOnly(true);
    m_homePage->setAlignment(Qt::AlignCenter);
    m_homePage->setToolTip(QStringLiteral("Click here to go to the Tavora home page."));
    styleAsHelpLink(m_homePage);
    m_homePage->setGeometry(twips(1440), twips(840), twips(5040), twips(288));
    m_homePage->installEventFilter(this);

    m_companyName = addRow(1320, QStringLiteral("Name of new company"), QStringLiteral("CompanyName"),
                           QStringLiteral("The name of the company, as it is written into the company database."));
    m_labelForIcon = addRow(1800, QStringLiteral("Label for icon on Start bar"), QStringLiteral("LabelForIcon"),
                            QStringLiteral("Capture a name or label for the shortcut that you may want created."));
    m_iniFile = addRow(2280, QStringLiteral(".Ini file name and location"), QStringLiteral("INIFileLocation"),
                       QStringLiteral("Select or type the name and location of the .ini file to be created here."));
    m_primaryDb =
            addRow(2760, QStringLiteral("Primary Database file Name and location"), QStringLiteral("PrimaryDBLocation"),
                   QStringLiteral("Select or type the name and location of the primary database here."));
    m_reportsDb =
            addRow(3240, QStringLiteral("Reports Database file Name and location"), QStringLiteral("ReportsDBLocation"),
                   QStringLiteral("Select or type the name and location of the reports database here."));
    m_errorFile = addRow(3720, QStringLiteral("Error file Name and location"), QStringLiteral("ErrorFileLocation"),
                         QStringLiteral("Select or type the name and location of the error file here."));
    m_programGroup = addRow(4200, QStringLiteral("Program Group Name"), QStringLiteral("ProgramGroupName"),
                            QStringLiteral("The program group (menu folder) that will hold the shortcut; leave it "
                                           "blank for no shortcut."));
    m_program = addRow(4680, QStringLiteral("Program file Name and location"), QStringLiteral("ProgramNameLocation"),
                       QStringLiteral("The program the shortcut starts; leave it blank for Tav32 beside TavConfig."));

    auto *chooseIni = addChooser(m_iniFile, QStringLiteral("ChangeINIFilePath"),
                                 QStringLiteral("Select the name and location of the .ini file to be created here."));
    connect(chooseIni, &QPushButton::clicked, this, &ConfigurationDetails::ChangeINIFilePath_Click);
    auto *choosePrimary = addChooser(m_primaryDb, QStringLiteral("ChangePrimaryDBPAth"),
                                     QStringLiteral("Select the name and location of the primary database here."));
    connect(choosePrimary, &QPushButton::clicked, this, &ConfigurationDetails::ChangePrimaryDBPAth_Click);
    auto *chooseReports = addChooser(m_reportsDb, QStringLiteral("ChangeReportsDBPAth"),
                                     QStringLiteral("Select the name and location of the reports database here."));
    connect(chooseReports, &QPushButton::clicked, this, &ConfigurationDetails::ChangeReportsDBPAth_Click);
    auto *chooseError = addChooser(m_errorFile, QStringLiteral("ChangeError"),
                                   QStringLiteral("Select the name and location of the error file here."));
    connect(chooseError, &QPushButton::clicked, this, &ConfigurationDetails::ChangeError_Click);
    auto *chooseProgram = addChooser(m_program, QStringLiteral("ChangeProgram"),
                                     QStringLiteral("Select the program the shortcut starts here."));
    connect(chooseProgram, &QPushButton::clicked, this, &ConfigurationDetails::ChangeProgram_Click);

    // Texts set when the window is designed.
    m_companyName->setText(tavconfig::DefaultCompanyName);
    m_labelForIcon->setText(tavconfig::DefaultShortcutLabel);
    m_programGroup->setText(tavconfig::DefaultProgramGroup);
    m_homePage->setText(product::HelpHomePageText.toString());

    Form_Load();
}

ConfigurationDetails::~ConfigurationDetails() = default;

ConfigurationDetails *ConfigurationDetails::load()
{
    return FormRegistry::global().instance<ConfigurationDetails>(FormName);
}

ConfigurationDetails *ConfigurationDetails::current()
{
    return FormRegistry::global().find<ConfigurationDetails>(FormName);
}

QLineEdit *ConfigurationDetails::addRow(int topTwips, const QString &caption, const QString &boxName,
                                        const QString &toolTip)
{
    auto *label = new QLabel(caption, this);
    label->setObjectName(boxName + QStringLiteral("Label"));
    // The caption may take two lines beside its box.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(twips(120), twips(topTwips - 96), twips(2100), twips(480));
    auto *box = new QLineEdit(this);
    box->setObjectName(boxName);
    box->setToolTip(toolTip);
    box->setGeometry(twips(2280), twips(topTwips), twips(5052), twips(288));
    label->setBuddy(box);
    return box;
}

QPushButton *ConfigurationDetails::addChooser(QLineEdit *box, const QString &name, const QString &toolTip)
{
    auto *button = new QPushButton(QStringLiteral("..."), this);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setAutoDefault(false);
    const int top = box->y() + (box->height() - twips(252)) / 2;
    button->setGeometry(twips(7440), top, twips(252), twips(252));
    return button;
}

void ConfigurationDetails::Form_Load()
{
    // The default files of a configuration, in the configuration folder (never the program folder).
    const QString folder = tavconfig::defaultFolder();
    m_primaryDb->setText(folder + u'/' + tavconfig::DefaultPrimaryDbName);
    const QString iniInUse = tavconfig::state().commandLine.iniPath;
    m_iniFile->setText(iniInUse.isEmpty() ? folder + u'/' + tavconfig::DefaultIniFileName : iniInUse);
    m_reportsDb->setText(folder + u'/' + tavconfig::DefaultReportsDbName);
    m_errorFile->setText(folder + u'/' + tavconfig::DefaultErrorFileName);
}

void ConfigurationDetails::useConfigurationInUse(const QString &iniPath)
{
    m_iniFile->setText(iniPath);
    const IniFile file(iniPath);
    const std::pair<QString, QLineEdit *> keys[] = {{QStringLiteral("PrimaryDataBase"), m_primaryDb},
                                                    {QStringLiteral("ReportsDataBase"), m_reportsDb},
                                                    {QStringLiteral("PathToErrFile"), m_errorFile}};
    for (const auto &[key, box] : keys) {
        // Whole values: a cut path would create a database where the configuration does not look.
        const QString value = file.readString(kDataBases, key, NoDbSpecified, IniFile::Unlimited);
        if (value != NoDbSpecified && !value.trimmed().isEmpty()) box->setText(value);
    }
}

void ConfigurationDetails::Exit_Click() { close(); }

void ConfigurationDetails::closeWithoutQuestion()
{
    m_askOnClose = false;
    close();
}

void ConfigurationDetails::closeEvent(QCloseEvent *event)
{
    if (m_askOnClose && Msg::show(TavConfigMessages::exitQuestion()) != vbYes) {
        event->ignore();
        return;
    }
    event->accept();
    // The clerk left: no window of the program is left once this one goes, so
    // the program ends, also with its help window (home page, F1) still open.
    if (m_askOnClose && !tavconfig::state().ended) tavconfig::endTavConfig(tavconfig::ExitSuccess);
}

void ConfigurationDetails::reject()
{
    // Escape closes the window the same way, through the question.
    close();
}

bool ConfigurationDetails::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_homePage && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        TavHomePage_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ConfigurationDetails::CreateConfiguration_Click()
{
    ConfigurationFields fields;
    fields.CompanyName = m_companyName->text();
    fields.LabelForIcon = m_labelForIcon->text();
    fields.INIFileLocation = m_iniFile->text();
    fields.PrimaryDBLocation = m_primaryDb->text();
    fields.ReportsDBLocation = m_reportsDb->text();
    fields.ErrorFileLocation = m_errorFile->text();
    fields.ProgramGroupName = m_programGroup->text();
    fields.ProgramNameLocation = m_program->text();

    CreateOptions options;
    options.unattended = tavconfig::state().UnattendedMode;
    options.iniOnly = tavconfig::state().commandLine.iniOnly;
    options.defaultProgram = tavconfig::defaultTav32Path();

    switch (createConfiguration(fields, options)) {
    case CreateOutcome::EndAfterIni:
    case CreateOutcome::EndAfterDatabase:
        tavconfig::endTavConfig(tavconfig::ExitSuccess);
        return;
    case CreateOutcome::Stopped:
        // The main program waits for an unattended run: it ends, saying it did not configure.
        if (options.unattended) tavconfig::endTavConfig(tavconfig::ExitNotConfigured);
        return;
    case CreateOutcome::Completed:
        return;
    }
}

// ---- Choosing paths and reading an existing configuration ----

bool ConfigurationDetails::choosePath(QLineEdit *box, const FileDialogRequest &request)
{
    FileDialogRequest r = request;
    r.fileName = box->text().trimmed();
    const std::optional<QString> picked = fileDialog() ? fileDialog()(this, r) : realFileDialog(this, r);
    if (!picked) return false;
    box->setText(*picked);
    return true;
}

void ConfigurationDetails::ChangeINIFilePath_Click()
{
    if (!choosePath(m_iniFile, {QStringLiteral("Path and File Name for INI File..."),
                                QStringLiteral("Initialisation (*.INI)"), QString(), false}))
        return;
    // Only a plain file is offered for taking over: not a folder, not a hidden file.
    const QFileInfo file(m_iniFile->text());
    if (!file.isFile() || file.isHidden()) return;
    if (Msg::show(TavConfigMessages::useIniFile()) != vbYes) return;
    ReadPrimaryDatabasePath();
    ReadReportsDatabasePath();
    ReadErrorFilePath();
    ReadCompanyName();
}

void ConfigurationDetails::ChangePrimaryDBPAth_Click()
{
    if (!choosePath(m_primaryDb, {QStringLiteral("Path and File Name for Primary Database..."),
                                  QStringLiteral("Database (*.MDB)"), QString(), true}))
        return;
    if (Msg::show(TavConfigMessages::useDatabaseFile()) != vbYes) return;
    tavconfig::state().ChosenPrimaryDBPath = m_primaryDb->text().left(kIniReadWidth);
    ReadCompanyName();
}

void ConfigurationDetails::ChangeReportsDBPAth_Click()
{
    choosePath(m_reportsDb, {QStringLiteral("Path and File Name for Reports Database..."),
                             QStringLiteral("Database (*.MDB)"), QString(), true});
}

void ConfigurationDetails::ChangeError_Click()
{
    choosePath(m_errorFile, {QStringLiteral("Path and File Name for Error Log..."), QStringLiteral("Text File (*.TXT)"),
                             QString(), true});
}

void ConfigurationDetails::ChangeProgram_Click()
{
    choosePath(m_program, {QStringLiteral("Path and File Name for Program..."), QStringLiteral("Tavora (Tav32)"),
                           QString(), true});
}

QString ConfigurationDetails::readIniKey(const QString &key, QLineEdit *box)
{
    const QString value = IniFile::readString(m_iniFile->text(), kDataBases, key, NoDbSpecified, kIniReadWidth);
    if (value != NoDbSpecified) box->setText(value);
    return value;
}

void ConfigurationDetails::ReadPrimaryDatabasePath()
{
    tavconfig::state().ChosenPrimaryDBPath = readIniKey(QStringLiteral("PrimaryDataBase"), m_primaryDb);
}

void ConfigurationDetails::ReadReportsDatabasePath() { readIniKey(QStringLiteral("ReportsDataBase"), m_reportsDb); }

void ConfigurationDetails::ReadErrorFilePath() { readIniKey(QStringLiteral("PathToErrFile"), m_errorFile); }

void ConfigurationDetails::ReadCompanyName()
{
    try {
        const configdb::CompanyNameRead read =
                configdb::readCompanyName(tavconfig::state().ChosenPrimaryDBPath, tavconfig::DefaultCompanyName);
        m_companyName->setText(read.name);
    } catch (const TavError &e) {
        Msg::show(TavConfigMessages::failure(e.description()));
    }
}

void ConfigurationDetails::TavHomePage_Click() { tavconfig::showHelp(); }
