#include "messages_startup.h"

namespace StartupMessages {

namespace {
const QString kMissingIni = QStringLiteral("Missing INI Configuration");
const QString kInvalidIni = QStringLiteral("Invalid INI Configuration");
const QString kWillTerminate = QStringLiteral("Tavora will now terminate.");
} // namespace

MsgRequest noIniFile()
{
    return {kMissingIni,
            QStringLiteral("An ini file has not been specified in the parameters on the command line and a TAV.INI file "
                           "cannot be found in the Windows directory or in the Tavora directory.\n\n")
                + kWillTerminate,
            MsgIcon::None, MsgButtons::OK, kHelpContext};
}

MsgRequest iniFileNotFound(const QString &iniFilePath, bool checkFailed)
{
    return {kMissingIni,
            QStringLiteral("The ini file specified on the command line cannot be found.\n") + iniFilePath
                + QStringLiteral("\n\n") + kWillTerminate,
            checkFailed ? MsgIcon::Exclamation : MsgIcon::None, MsgButtons::OK, kHelpContext};
}

MsgRequest reportsDbNotFound()
{
    return {QStringLiteral("Reporting Database Could Not Be Located"),
            QStringLiteral("The Reports database can not be located!\n\nUse the TavConfig program included with Tavora "
                           "to specify the correct location to the reports database."),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest noPrimaryDb()
{
    return {kInvalidIni,
            QStringLiteral("A primary database has not been specified in the TAV.INI file (or in the .INI file "
                           "specified by the parameters) in the Windows directory.\n\n")
                + kWillTerminate,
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
            databasePath
                + QStringLiteral("\n\nsuccesfully repaired!\n\n"
                                 "You should compact your database from within Tavora as soon as possible."),
            MsgIcon::Information, MsgButtons::OK, 0};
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

} // namespace StartupMessages
