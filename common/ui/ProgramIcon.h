#pragma once
// The icon every window of the three programs carries in its title bar and
// the task bar: painted at start-up (a "T" on a rounded tile in the main
// menu's ink colour), so no picture file has to travel with the programs.

#include <QIcon>

QIcon programIcon();
// Sets programIcon() as the application's window icon; call once the
// QApplication exists.
void installProgramIcon();
