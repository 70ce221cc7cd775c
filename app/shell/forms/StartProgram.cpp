#include "shell/forms/StartProgram.h"

#include "shell/core/CompanySettings.h"
#include "shell/forms/FirstRun.h"
#include "shell/core/OpenDatabases.h"
#include "shell/forms/StartupHandOff.h"
#include "shell/forms/TaLoad.h"

#include "db/database.h"
#include "db/maintenance.h"
#include "db/workspace.h"
#include "errors/error_log.h"
#include "errors/handle_error.h"
#include "errors/program_end.h"
#include "errors/trap.h"
#include "ini/tav_ini_config.h"
#include "platform/platform.h"
#include "schema/schema_upgrade.h"
#include "shell/core/program_state.h"
#include "shell/keys.h"
#include "shell/messages.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"
#include "value/locale.h"
#include "value/vbdate.h"

#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QDateTime>
#include <memory>
#include <optional>

namespace {

QDate g_today;
std::function<void()> g_handOver;

vb::Date startupToday() { return g_today.isValid() ? vb::Date(g_today) : vb::Date::today().datePart(); }

bool has(const QString &commandLine, const char *word)
{
    return commandLine.contains(QLatin1String(word), Qt::CaseInsensitive);
}

class Startup {
public:
    explicit Startup(const QStringList &arguments)
            : m_arguments(arguments), m_words(StartupCommandLine::parse(arguments))
    {}

    void run();

private:
    [[noreturn]] void endProgram(int exitCode)
    {
        m_hourglass.off();
        terminateProgram(exitCode);
        throwProgramEnded(exitCode); // only when a replaced exit function returned
    }
    [[noreturn]] void showAndEnd(const MsgRequest &box)
    {
        Msg::show(box);
        endProgram(kExitAfterError);
    }

    void settleIniFile();
    void readPrimarySetting();
    void firstRun();
    void readOtherSettings();
    void openErrorLog();
    void checkReportsSetting();
    void repairMode();
    void openCompany();
    void newCompany();
    void openCalendar();
    void openOtherDatabases();
    void upgradeIfOlder(const QString &path, TemplateKind kind);
#ifdef TAV_DEVELOPER_SWITCH
    void developerPath();
#endif
    // Closes the splash and hands over to the login (or, on the developer path,
    // straight to the main menu), unless a test has set its own hand-over.
    void handOver(void (*next)() = showLoginOrMainWindow);

    QStringList m_arguments;
    StartupCommandLine m_words;
    WaitCursor m_hourglass{false}; // the hourglass while start-up works
    std::unique_ptr<TaLoad> m_splash;
    bool m_withoutReports = false;
    TavIniSettings m_settings;
};

void Startup::run()
{
    ProgramState &state = programState();

    // 1-2: the hourglass and the splash.
    m_hourglass.on();
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        m_splash = std::make_unique<TaLoad>();
        m_splash->setPanelCaption(keys::startup::SplashLoadingCaption.toString());
        m_splash->showAndPaint();
    }

    // 3: the flags of the run.
    state.SupplierPickListReady = false;
    state.StockPickListReady = false;
    state.SupplierEquivalentsPickListReady = false;
    state.EstimatingEnabled = false;
    setIniFilePathProvider([] { return programState().IniFilePath; });

    // 4: from here on errors go to the error handler ("OrvaneInit Main").
    TrapPolicy policy;
    policy.beforeRetry = [this] { m_hourglass.on(); };
    TrapScope trap(keys::location::StartProgram.toString(), policy);

    // 5-6: the command line and the stock mode.
    trap.step([&] {
        state.ClothingMode = m_words.clothing;
        state.SemiColSizeMode = !m_words.clothing && m_words.semiColSize;
    });
    // 7: the configuration file (its own checks and messages).
    settleIniFile();
    trap.steps({
            [&] { readPrimarySetting(); },  // 8 (with the first run)
            [&] { readOtherSettings(); },   // 9
            [&] { openErrorLog(); },        // 10
            [&] { checkReportsSetting(); }, // 11
            [&] { MainWorkspace(); },       // 12
            [&] {
                if (m_words.repair) repairMode();
            },                             // 13
            [&] { openCompany(); },        // 14
            [&] { newCompany(); },         // 15
            [&] { openCalendar(); },       // 16
            [&] { openOtherDatabases(); }, // 17
    });
    if (trap.left()) {
        // No code from the handler: nothing can go on with the databases
        // half-open, and the splash cannot be closed by the user.
        endProgram(kExitAfterError);
    }
#ifdef TAV_DEVELOPER_SWITCH
    if (m_words.calibration) {
        developerPath(); // 18
        return;
    }
#endif
    handOver(); // 19-21
}

void Startup::settleIniFile()
{
    const TavIniLocation where = locateTavIni(m_arguments);
    switch (where.outcome) {
    case TavIniLocation::Outcome::Found:
        programState().IniFilePath = where.path;
        return;
    case TavIniLocation::Outcome::NotFound:
        showAndEnd(StartupMessages::noIniFile());
    case TavIniLocation::Outcome::NamedFileMissing:
        showAndEnd(StartupMessages::iniFileNotFound(where.path, false));
    case TavIniLocation::Outcome::CheckFailed:
        showAndEnd(StartupMessages::iniFileNotFound(where.path, true));
    }
}

void Startup::readPrimarySetting()
{
    ProgramState &state = programState();
    state.PrimaryDBPath = readPrimaryDataBase(state.IniFilePath);
    if (platform::fileExists(state.PrimaryDBPath)) return;
    if (Msg::show(StartupMessages::firstRunQuestion(state.PrimaryDBPath)) != vbYes) return;
    firstRun();
}

void Startup::firstRun()
{
    ProgramState &state = programState();
    m_hourglass.on();
    if (m_splash) m_splash->setPanelCaption(StartupCaptions::Config);
    if (!FirstRun::runTavConfig(true, state.IniFilePath)) endProgram(kExitAfterError);
    state.PrimaryDBPath = readPrimaryDataBase(state.IniFilePath);
}

void Startup::readOtherSettings()
{
    ProgramState &state = programState();
    m_settings = readTavIni(state.IniFilePath);
    state.HistoryDB1Path = m_settings.HistoryDataBase1;
    state.HistoryDB2Path = m_settings.HistoryDataBase2;
    state.ReportsDBPath = m_settings.ReportsDataBase;
    if (!platform::fileExists(state.ReportsDBPath)) Msg::show(StartupMessages::reportsDbNotFound(state.ReportsDBPath));
    Locale::setCurrencySymbol(m_settings.CurrencySymbol);
    if (!isDbSpecified(state.PrimaryDBPath)) showAndEnd(StartupMessages::noPrimaryDb());
}

void Startup::openErrorLog()
{
    const std::optional<QString> errFile =
            isDbSpecified(m_settings.PathToErrFile) ? std::optional<QString>(m_settings.PathToErrFile) : std::nullopt;
    ErrorLog::open(ErrorLog::pathFor(errFile, programState().PrimaryDBPath));
}

void Startup::checkReportsSetting()
{
    m_withoutReports = false;
    if (isDbSpecified(programState().ReportsDBPath)) return;
    if (Msg::show(StartupMessages::continueWithoutReports()) != vbYes) endProgram(kExitAfterError);
    m_withoutReports = true;
}

void Startup::repairMode()
{
    const ProgramState &state = programState();
    if (Msg::show(StartupMessages::repairWarning()) != vbYes) endProgram(0);
    const auto repair = [](const QString &path) {
        const QStringList damage = repairDatabase(path);
        Msg::show(StartupMessages::repairDone(path));
        // A damaged file is salvaged row by row: the repaired file must not be taken for a whole copy.
        if (!damage.isEmpty()) Msg::show(StartupMessages::repairSalvaged(path));
    };
    if (m_words.repairPrimary) repair(state.PrimaryDBPath);
    if (m_words.repairReports) repair(state.ReportsDBPath);
    if (m_words.repairHistory1) {
        if (!isDbSpecified(state.HistoryDB1Path))
            Msg::show(StartupMessages::history1NotSpecified());
        else
            repair(state.HistoryDB1Path);
    }
    if (m_words.repairHistory2) {
        if (!isDbSpecified(state.HistoryDB2Path))
            Msg::show(StartupMessages::history2NotSpecified());
        else
            repair(state.HistoryDB2Path);
    }
    Msg::show(StartupMessages::exitAfterRepair());
    endProgram(0);
}

void Startup::openCompany()
{
    upgradeIfOlder(programState().PrimaryDBPath, TemplateKind::Company);
    OpenDatabases::openPrimary(programState().PrimaryDBPath);
}

// A file made from an older template is upgraded in place once the clerk
// agrees (No ends the program, as a refusal does); a file older than this
// program upgrades is refused by name, a newer one with "Database
// Incompatibility". A file that does not exist, that is of this version or not
// from the templates is left to the opening and its checks.
void Startup::upgradeIfOlder(const QString &path, TemplateKind kind)
{
    if (!platform::fileExists(path)) return;
    const int version = fileTemplateVersion(path);
    switch (templateStatus(version)) {
    case TemplateStatus::Current:
    case TemplateStatus::NotFromTemplates:
        return;
    case TemplateStatus::TooNew:
        namingFile(path, [&] { requireTemplateVersion(version); });
        return;
    case TemplateStatus::TooOld:
        LogError(3265,
                 QStringLiteral("%1: template %2, older than %3, the oldest this program upgrades")
                         .arg(path, QString::number(version), QString::number(kOldestUpgradableVersion)),
                 keys::location::StartProgram.toString());
        showAndEnd(StartupMessages::upgradeTooOld(path, version, kOldestUpgradableVersion));
    case TemplateStatus::Upgradable:
        break;
    }
    const QString backup = upgradeBackupPath(path, version, QDateTime::currentDateTime());
    m_hourglass.off();
    if (Msg::show(StartupMessages::upgradeQuestion(path, version, backup)) != vbYes) endProgram(kExitAfterError);
    m_hourglass.on();
    const UpgradeOutcome out = upgradeDatabaseFile(path, kind, backup);
    if (out.ok()) return;

    const QString why = out.error ? out.error->description() : QString();
    const long number = out.error ? out.error->number() : 0;
    const QString location = keys::location::StartProgram.toString();
    switch (out.result) {
    case UpgradeOutcome::Result::Upgraded:
        return;
    case UpgradeOutcome::Result::InUse:
        LogError(number, QStringLiteral("%1 not upgraded: in use by %2").arg(path, out.user), location);
        showAndEnd(StartupMessages::upgradeInUse(path, out.user));
    case UpgradeOutcome::Result::BackupFailed:
        LogError(number, QStringLiteral("%1 not upgraded: its copy %2 could not be made: %3").arg(path, backup, why),
                 location);
        showAndEnd(StartupMessages::upgradeBackupFailed(path, backup, why));
    case UpgradeOutcome::Result::StepFailed:
        LogError(number,
                 QStringLiteral("%1 not upgraded to template %2: %3; left at template %4, its copy is %5")
                         .arg(path, QString::number(out.version + 1), why, QString::number(out.version), backup),
                 location);
        showAndEnd(StartupMessages::upgradeStepFailed(path, out.version, backup, why));
    case UpgradeOutcome::Result::Refused:
        break;
    }
    // A file that could not be read: the error handler names it.
    throw *out.error;
}

void Startup::newCompany()
{
    // Only a company database without any company is set up as a new company:
    // a database that already holds one keeps its rows, calendar and users.
    Database &db = PrimaryDB();
    if (!CompanySettings::tableIsEmpty(db)) return;
    if (m_splash) m_splash->setPanelCaption(StartupCaptions::NewCompany);
    FirstRun::writeFirstCompanyRow(db, startupToday());
    if (!FirstRun::runTavConfig(false, programState().IniFilePath)) endProgram(kExitAfterError);
    FirstRun::emptyCalendarAndUsers(db);
}

void Startup::openCalendar()
{
    Database &db = PrimaryDB();
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM FinancialCalendar")).toLongLong() > 0) return;
    if (m_splash) m_splash->setPanelCaption(StartupCaptions::FinancialCalendar);
    programState().CurrentCompanyCode = FirstCompanyCode;
    const vb::Date today = startupToday();
    FirstRun::BuildInitialFinancialCalendar(db, today);
    FirstRun::setEndOfFinPeriod(db, FirstCompanyCode,
                                FirstRun::initialPeriodEndDate(FirstRun::initialCalendarBaseDate(today), 12));
    calendarService().invalidate();
    Msg::show(StartupMessages::checkRegionalSettings());
}

void Startup::openOtherDatabases()
{
    const ProgramState &state = programState();
    // History files are attached read-only: an older one is upgraded through a connection of its own first.
    if (isDbSpecified(state.HistoryDB1Path)) {
        upgradeIfOlder(state.HistoryDB1Path, TemplateKind::History);
        OpenDatabases::attachHistory(1, state.HistoryDB1Path);
    }
    if (isDbSpecified(state.HistoryDB2Path)) {
        upgradeIfOlder(state.HistoryDB2Path, TemplateKind::History);
        OpenDatabases::attachHistory(2, state.HistoryDB2Path);
    }
    if (!m_withoutReports) {
        upgradeIfOlder(state.ReportsDBPath, TemplateKind::Reports);
        OpenDatabases::openReports(state.ReportsDBPath);
    }
    OpenDatabases::attachReportWork();
}

#ifdef TAV_DEVELOPER_SWITCH
void Startup::developerPath()
{
    ProgramState &state = programState();
    state.CurrentCompanyCode = FirstCompanyCode;
    state.CurrentUserName = DeveloperUserName;
    const qint64 fields =
            PrimaryDB().scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('Users')")).toLongLong();
    for (qint64 i = 4; i < fields; ++i) state.UserRights += QStringLiteral("-1");
    handOver(showMainMenuWithoutLogin);
}
#endif

void Startup::handOver(void (*next)())
{
    if (m_splash) m_splash->unload();
    m_splash.reset();
    m_hourglass.off();
    if (g_handOver)
        g_handOver();
    else
        next();
}

} // namespace

StartupCommandLine StartupCommandLine::parse(const QStringList &arguments)
{
    StartupCommandLine c;
    const QString line = arguments.join(QLatin1Char(' '));
    c.iniPath = iniPathFromArguments(arguments);
    c.clothing = has(line, "Clothing");
    c.semiColSize = has(line, "SemiColSize");
    c.repair = has(line, "/REPAIR");
    c.repairPrimary = has(line, "/PrimaryDataBase");
    c.repairReports = has(line, "/ReportsDataBase");
    c.repairHistory1 = has(line, "/HistoryDataBase1");
    c.repairHistory2 = has(line, "/HistoryDataBase2");
    c.calibration = has(line, "Calibration");
    return c;
}

void StartProgram(const QStringList &arguments) { Startup(arguments).run(); }

void setStartupHandOver(std::function<void()> handOver) { g_handOver = std::move(handOver); }

void setStartupToday(const QDate &date) { g_today = date; }
