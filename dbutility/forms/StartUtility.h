#pragma once
// The utility's start-up (ui/ProgramStart.h), which main() runs and the
// scenario runner prepares and starts in its own process.

#include <QStringList>

struct ProgramStartup;

// Opens the log "TavUtils.Txt", shows the main menu with the program's version
// and, when the command line names a database, opens it. Returns with the main
// menu up (the event loop is the caller's).
void startUtilityWindows(const QStringList &arguments);

// The utility's ProgramStartup: named "TavDBUtility", started by startUtilityWindows.
ProgramStartup utilityStartup();
