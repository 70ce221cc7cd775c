#include "shell/messages.h"
#include "shell/keys.h"
#include "errors/handle_error.h"
#include "ini/tav_ini_config.h"

namespace StartupMessages {

namespace {
const QString kMissingIni = QStringLiteral("Missing INI Configuration");
const QString kInvalidIni = QStringLiteral("Invalid INI Configuration");
const QString kWillTerminate = QStringLiteral("Tavora will now terminate.");

// The database file a message is about, on a line of its own after its text;
// nothing when no file is configured (empty, or TAV.INI's "No db Specified").
QString namedFile(const QString &path)
{
    return path.isEmpty() || !isDbSpecified(path) ? QString() : QLatin1Char('\n') + path;
}
} // namespace

MsgRequest noIniFile()
{
    return {kMissingIni,
            QStringLiteral(
                    "An ini file has not been specified in the parameters on the command line and a TAV.INI file "
                    "cannot be found in the Windows directory or in the Tavora directory.\n\n") +
                    kWillTerminate,
            MsgIcon::None, MsgButtons::OK, kHelpContext};
}

MsgRequest iniFileNotFound(const QString &iniFilePath, bool checkFailed)
{
    return {kMissingIni,
            QStringLiteral("The ini file specified on the command line cannot be found.\n") + iniFilePath +
                    QStringLiteral("\n\n") + kWillTerminate,
            checkFailed ? MsgIcon::Exclamation : MsgIcon::None, MsgButtons::OK, kHelpContext};
}

MsgRequest reportsDbNotFound(const QString &reportsDbPath)
{
    return {QStringLiteral("Reporting Database Could Not Be Located"),
            QStringLiteral("The Reports database can not be located!\n\nUse the TavConfig program included with Tavora "
                           "to specify the correct location to the reports database.") +
                    namedFile(reportsDbPath),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest noPrimaryDb()
{
    return {kInvalidIni,
            QStringLiteral("A primary database has not been specified in the TAV.INI file (or in the .INI file "
                           "specified by the parameters) in the Windows directory.\n\n") +
                    kWillTerminate,
            MsgIcon::None, MsgButtons::OK, kHelpContext};
}

MsgRequest continueWithoutReports()
{
    return {kInvalidIni,
            QStringLiteral("A reports database has not been specified in the TAV.INI file (or in the .INI file "
                           "specified by the parameters) in the Windows directory. This parameter is necessary for "
                           "Tavora to generate reports. Do you want to continue with Tavora (you will not be able to "
                           "run reports!)?"),
            MsgIcon::Question, MsgButtons::YesNo, kHelpContext};
}

MsgRequest repairWarning()
{
    return {QStringLiteral("WARNING - Tavora Shutdown"),
            QStringLiteral("In order to continue with this procedure you will be logged out of the program and the "
                           "database file will be closed.\n"
                           "Ensure that all other users are out of the program and that the database file is not in "
                           "use before continuing!\n\n"
                           "It is strongly recommended that you backup your database before performing this operation "
                           "even though the database may be corrupted!\n\n"
                           "Are you sure that you want to continue with this procedure?"),
            MsgIcon::Critical, MsgButtons::YesNo, 0};
}

MsgRequest repairDone(const QString &databasePath)
{
    return {QStringLiteral("Repair Succesfull"),
            databasePath + QStringLiteral("\n\nsuccesfully repaired!\n\n"
                                          "You should compact your database from within Tavora as soon as possible."),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest repairSalvaged(const QString &databasePath)
{
    return {QStringLiteral("Database Damaged"),
            databasePath +
                    QStringLiteral("\n\nwas damaged: only the rows that could still be read are in the repaired "
                                   "database, and rows may be missing from it.\n\nThe damaged file has been "
                                   "kept as ") +
                    databasePath + QStringLiteral(".damaged"),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest history1NotSpecified()
{
    return {kInvalidIni,
            QStringLiteral("Although you requested that the 1st history database be repaired, a HistoryDatabase1 has "
                           "not been specified in the TAV.INI file (or in the .INI file specified by the command line "
                           "parameters) in the Windows directory.\n\n"
                           "Correct his error before attempting to repair the database."),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest history2NotSpecified()
{
    return {kInvalidIni,
            QStringLiteral("Although you requested that the 2nd history database be repaired, a HistoryDatabase2 has "
                           "not been specified in the TAV.INI file (or in the .INI file specified by the command line "
                           "parameters) in the Windows directory.\n\n"
                           "Correct his error before attempting to repair the database."),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest exitAfterRepair()
{
    return {QStringLiteral("Exit Tavora"), kWillTerminate, MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest firstRunQuestion(const QString &primaryDbPath)
{
    return {QStringLiteral("Cannot Locate Primary Database File"),
            QStringLiteral("Is this the first time that Tavora has been executed?\n\n"
                           "The Primary Database file pointed to by the ini file cannot be found.\n\n"
                           "If this is the first time that Tavora is being run since installation then this is "
                           "perfectly normal. Simply click Yes and the system will complete its configuration.\n\n"
                           "If Tavora has been running succesfully in the past - you need to report this message to "
                           "your IT manager! Select No - Tavora will exit after notifying you of the problem.") +
                    namedFile(primaryDbPath),
            MsgIcon::Information, MsgButtons::YesNo, kHelpContext};
}

MsgRequest checkRegionalSettings()
{
    return {QStringLiteral("Check Your Regional Settings"),
            QStringLiteral("This is probably the first time that Tavora has been run on this system.\n\n"
                           "Please ensure that your Regional Settings for Date and Currency are correct according to "
                           "your environment as these have an important impact on the operation of Tav.\n\n"
                           "You can change or check your Regional settings in the region and language settings of "
                           "your desktop."),
            MsgIcon::Information, MsgButtons::OK, kHelpContext};
}

MsgRequest configurationNotCompleted(const QString &reason)
{
    return {QStringLiteral("Configuration Not Completed"),
            QStringLiteral("The configuration program TavConfig did not complete the configuration.\n") + reason +
                    QStringLiteral("\n\n") + kWillTerminate,
            MsgIcon::Critical, MsgButtons::OK, kHelpContext};
}

namespace {
const QString kUpgrade = QStringLiteral("Database Upgrade");
} // namespace

MsgRequest upgradeQuestion(const QString &file, int version, const QString &backup)
{
    return {kUpgrade,
            QStringLiteral("%1 was made by an earlier version of Tavora (template %2). Upgrade it now? A copy is kept "
                           "as %3.")
                    .arg(file, QString::number(version), backup),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest upgradeTooOld(const QString &file, int version, int oldest)
{
    return {QStringLiteral("Database Incompatibility"),
            QStringLiteral("%1 was made by an earlier version of Tavora (template %2). This version of Tavora upgrades "
                           "files of template %3 and later only.\n\n")
                            .arg(file, QString::number(version), QString::number(oldest)) +
                    kWillTerminate,
            MsgIcon::Critical, MsgButtons::OK, 0};
}

MsgRequest upgradeInUse(const QString &file, const QString &user)
{
    const QString who = user.isEmpty() ? QStringLiteral("another program") : user;
    return {kUpgrade,
            QStringLiteral("%1 cannot be upgraded while %2 is working in it. Nothing has been changed.\n\n")
                            .arg(file, who) +
                    kWillTerminate,
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest upgradeBackupFailed(const QString &file, const QString &backup, const QString &why)
{
    return {kUpgrade,
            QStringLiteral("%1 has not been upgraded: its copy %2 could not be made (%3). Nothing has been "
                           "changed.\n\n")
                            .arg(file, backup, why) +
                    kWillTerminate,
            MsgIcon::Critical, MsgButtons::OK, 0};
}

MsgRequest upgradeStepFailed(const QString &file, int version, const QString &backup, const QString &why)
{
    return {kUpgrade,
            QStringLiteral("%1 could not be upgraded to template %2 (%3). It is left whole at template %4; the copy "
                           "made before the upgrade is %5.\n\n")
                            .arg(file, QString::number(version + 1), why, QString::number(version), backup) +
                    kWillTerminate,
            MsgIcon::Critical, MsgButtons::OK, 0};
}

namespace {
const QString kNotConfigured = QStringLiteral("Tavora Not Configured Correctly");
} // namespace

MsgRequest setToSetupMode()
{
    return {kNotConfigured,
            QStringLiteral("Tavora has been set to Setup mode.\n\n"
                           "The setup procedures will need to be completed before being able to continue processing!"),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest notConfiguredCorrectly()
{
    return {kNotConfigured,
            QStringLiteral("Tavora has not been correctly configured!\n\nRectify this situation before continuing!"),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest periodClosed()
{
    return {QStringLiteral("Period Closed To Further Postings"),
            QStringLiteral("This period has been closed to further postings.\n\n"
                           "Either select a valid period (date) to post into or contact your accounts administrator."),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest dateOutsideFinancialYear(const QString &postingDate, const QString &endOfFinPeriod)
{
    return {QStringLiteral("Invalid Date"),
            postingDate + QStringLiteral(" is outside the financial year of this set of accounts ") + endOfFinPeriod +
                    QStringLiteral(". Re enter a valid date or use the set of accounts created for the financial year "
                                   "that you want to post into."),
            MsgIcon::Critical, MsgButtons::OK, 0};
}

MsgRequest financialCalendarMissing()
{
    return {QStringLiteral("Tavora Not Setup Correctly"),
            QStringLiteral("The financial calendar must be setup before transactions can be processed.\n\n"
                           "Select the Financial Calendar button on the accounts procedures form under setup."),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

} // namespace StartupMessages

namespace LoginMessages {

MsgRequest firstTimeLogin(const QString &firstUserName, const QString &firstPassword)
{
    return {QStringLiteral("First Time Login"),
            QStringLiteral("Login as\n  name : ") + firstUserName + QStringLiteral("\n  password:") + firstPassword +
                    QStringLiteral(
                            "\n\nYou can manage users by selecting the Setup button from the Main Menu and selecting "
                            "User Access.\n\nDont forget to Grant yourself access to User Access (so that you can "
                            "maintain users in future sessions) and dont forget to remove the '") +
                    firstUserName + QStringLiteral("' user to prevent people from using this user!"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest invalidLogin()
{
    return {QStringLiteral("Invalid Login!"), QStringLiteral("Invalid name or password specified"),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest onlineHelp(const QString &firstUserName)
{
    const QString capitalised = firstUserName.left(1).toUpper() + firstUserName.mid(1);
    return {QStringLiteral("Tav Online Help"),
            QStringLiteral("Tavora has a comprehesive on line help system!\n\nPress F1 or click the Help button on the "
                           "Main Menu at any time to view the help!\n\n(This message will not appear after the ") +
                    capitalised + QStringLiteral(" user is removed)"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest errorInitialising(const QString &errorText, const QString &file)
{
    const QString named = file.isEmpty() ? errorText : errorText + QLatin1Char('\n') + file;
    return {QStringLiteral("Error Initialising Program"), named + QStringLiteral("\n Retry (Y/N) ?"), MsgIcon::Question,
            MsgButtons::YesNo, 0};
}

MsgRequest accessDenied()
{
    return {QStringLiteral("Access Denied"), QStringLiteral("You do not have access to this area!"),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

} // namespace LoginMessages

namespace MainMenuMessages {

MsgRequest exitConfirm()
{
    return {QStringLiteral("Exit Tavora"), QStringLiteral("Are you sure that you want to exit Tavora?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest screenResolution(long heightTwips, long widthTwips)
{
    return {keys::startup::ProductTitle.toString(),
            QStringLiteral(
                    "Your screen resolution is not directly supported by the program - certain forms may display "
                    "incorrectly. Contact the support line and quote the screen height and widths presented here "
                    "in order for us to make amendments to the program. Screen Height=") +
                    vbStrNumber(heightTwips) + QStringLiteral(". Screen Width=") + vbStrNumber(widthTwips) +
                    QStringLiteral("."),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest noInventoryItems()
{
    return {QStringLiteral("No Inventory Items"), QStringLiteral("First create Inventory / Stock items!"),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

} // namespace MainMenuMessages
