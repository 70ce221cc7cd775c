#pragma once
// The utility's start: the one procedure main() calls once the application
// object exists.

class QApplication;

// Shows the utility's main window and runs the event loop; returns its exit code.
int StartUtility(QApplication &app);
