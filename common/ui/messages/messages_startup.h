#pragma once
// Messages of the start-up: finding the configuration file, the databases it
// names and the repair mode. Texts verbatim (lines joined with "\n"), except
// that the configuration file is always called "TAV.INI". The central error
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
// 3: the reports database file cannot be found; start-up goes on.
MsgRequest reportsDbNotFound();
// 4: no primary database named; the program ends.
MsgRequest noPrimaryDb();
// 5: no reports database named; Yes goes on without reports.
MsgRequest continueWithoutReports();
// 6: repair mode's warning; No ends the program.
MsgRequest repairWarning();
// 7: a database repaired.
MsgRequest repairDone(const QString &databasePath);
// 8 and 9: a history database asked for repair but not named.
MsgRequest history1NotSpecified();
MsgRequest history2NotSpecified();
// 10: the end of repair mode.
MsgRequest exitAfterRepair();

} // namespace StartupMessages
