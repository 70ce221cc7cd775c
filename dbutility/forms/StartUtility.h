#pragma once
// The utility's start: the one procedure main() calls once the application
// object exists.

#include <QStringList>

class QApplication;

// Opens the log "TavUtils.Txt", shows the main menu with the program's version
// and, when the command line names a database, opens it. Returns with the main
// menu up (the scenario runner keeps the event loop itself).
void startUtilityWindows(const QStringList &arguments);

// startUtilityWindows, then the event loop; returns its exit code.
int StartUtility(QApplication &app);
