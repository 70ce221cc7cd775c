#pragma once
// Messages of the configuration program TavConfig: the exit question, the
// checks and overwrite questions of creating a configuration, the questions of
// taking over an existing configuration, and the reports of failures. Texts
// verbatim (lines joined with "\n").

#include "errors/message_sink.h"

#include <QString>

namespace TavConfigMessages {

// The title of boxes that have none of their own (the program's name).
inline constexpr const char *kProgramTitle = "TavConfig";

// Closing the configuration window.
MsgRequest exitQuestion();

// A box of the configuration window left blank; the creation stops.
MsgRequest noCompanyName();
MsgRequest noPrimaryDbLocation();
MsgRequest noIniFileLocation();
MsgRequest noReportsDbLocation();
MsgRequest noErrorLogLocation();

// The file an overwrite question is about.
enum class ConfigFile { PrimaryDatabase, IniFile, ReportsDatabase, ErrorLog };
// "WARNING - OVERWRITE FILE": Yes replaces the file, No keeps it, Cancel stops.
// boxText is the path as typed in its box (untrimmed).
MsgRequest overwriteFile(const QString &boxText, ConfigFile file);

// Two boxes name one file (what, other: "Primary Database", "INI File",
// "Reports Database", "Error Log"); the creation stops before anything is written.
MsgRequest sameFileTwice(const QString &what, const QString &other);
// A location longer than the accounts program reads back from the configuration file.
MsgRequest locationTooLong(const QString &what, const QString &path, int most);

// The shortcut (desktop entry) was made.
MsgRequest shortcutCreated();
// The shortcut could not be made or did not read back as written.
MsgRequest shortcutFailed(const QString &entryPath, const QString &reason);

// Taking over the settings of a picked configuration file / company database.
MsgRequest useIniFile();
MsgRequest useDatabaseFile();

// A failure the checks do not foresee: its description, no icon, the program's title.
MsgRequest failure(const QString &description);

} // namespace TavConfigMessages
