#pragma once
// Messages of the start-up: finding the configuration file, the databases it
// names and the repair mode. Texts verbatim (lines joined with "\n"), except
// that the configuration file is always called "TAV.INI" and a message about a
// database file names it on a line of its own after the text. The central error
// handler's own messages are its table in common/errors/handle_error.cpp (that
// library cannot depend on this one).

#include "errors/message_sink.h"

#include <QString>

namespace StartupMessages {

// The help topic of the start-up's Help buttons.
inline constexpr int kHelpContext = 30;

// 1: no "INI=" path and no TAV.INI in the configuration folder or the program folder.
MsgRequest noIniFile();
// 2: the configuration file named cannot be found (exclamation icon when the check itself failed).
MsgRequest iniFileNotFound(const QString &iniFilePath, bool checkFailed = false);
// 3: the reports database file cannot be found (its path on the last line); start-up goes on.
MsgRequest reportsDbNotFound(const QString &reportsDbPath);
// 4: no primary database named; the program ends.
MsgRequest noPrimaryDb();
// 5: no reports database named; Yes goes on without reports.
MsgRequest continueWithoutReports();
// 6: repair mode's warning; No ends the program.
MsgRequest repairWarning();
// 7: a database repaired.
MsgRequest repairDone(const QString &databasePath);
// After the repair of a damaged file: rows may be missing; the damaged file kept beside it.
MsgRequest repairSalvaged(const QString &databasePath);
// 8 and 9: a history database asked for repair but not named.
MsgRequest history1NotSpecified();
MsgRequest history2NotSpecified();
// 10: the end of repair mode.
MsgRequest exitAfterRepair();

// First run and new company.
// The first-run question: the company database named in TAV.INI does not exist
// (its path on the last line).
MsgRequest firstRunQuestion(const QString &primaryDbPath);
// The advice shown after the first financial calendar has been built (OK and Help).
MsgRequest checkRegionalSettings();
// TavConfig did not complete an unattended configuration: why (the program
// could not be found or started, it failed, or it did not finish in time).
MsgRequest configurationNotCompleted(const QString &reason);

// Upgrades of files made by an earlier version (schema_upgrade.h). Each names the file.
// The question asked before a file of an older template is upgraded (Yes/No).
MsgRequest upgradeQuestion(const QString &file, int version, const QString &backup);
// A file older than the oldest template this program upgrades: its version and that oldest one.
MsgRequest upgradeTooOld(const QString &file, int version, int oldest);
// Another program works in the file (user: its session's user, empty when not known).
MsgRequest upgradeInUse(const QString &file, const QString &user);
// The copy could not be made: nothing was upgraded.
MsgRequest upgradeBackupFailed(const QString &file, const QString &backup, const QString &why);
// A step failed: the file is whole at `version`, the copy kept.
MsgRequest upgradeStepFailed(const QString &file, int version, const QString &backup, const QString &why);

// Posting periods.
// An empty financial calendar: the company has been put into set-up mode.
MsgRequest setToSetupMode();
// Set-up mode: nothing may be posted.
MsgRequest notConfiguredCorrectly();
// The period of the date is closed for the module.
MsgRequest periodClosed();
// The date lies outside the financial years: the date and the end of the
// financial year, both as regional short dates.
MsgRequest dateOutsideFinancialYear(const QString &postingDate, const QString &endOfFinPeriod);
// CheckFinancialCalendarExists on an empty calendar.
MsgRequest financialCalendarMissing();

} // namespace StartupMessages

// Messages of the login window and the right check. Texts verbatim, lines
// joined with "\n".

namespace LoginMessages {

// "First Time Login": the first user's name and password and how to manage users.
MsgRequest firstTimeLogin(const QString &firstUserName, const QString &firstPassword);
// "Invalid Login!": no such user or a wrong password.
MsgRequest invalidLogin();
// "Tav Online Help": the reminder shown after the first user logs in.
MsgRequest onlineHelp(const QString &firstUserName);
// "Error Initialising Program": a failure while the login window loads; Yes
// retries. The database file, when known, follows the error's text on a line of its own.
MsgRequest errorInitialising(const QString &errorText, const QString &file = QString());
// "Access Denied": HasAccess refuses a right.
MsgRequest accessDenied();

} // namespace LoginMessages

// Messages of the main window and the main menu. Texts verbatim, lines joined
// with "\n".

namespace MainMenuMessages {

// "Exit Tavora": the confirmation of the program's end (Yes/No).
MsgRequest exitConfirm();
// The unsupported-screen warning; heights and widths in twips.
MsgRequest screenResolution(long heightTwips, long widthTwips);
// "No Inventory Items": stock issues or receipts with no stock items.
MsgRequest noInventoryItems();

} // namespace MainMenuMessages
