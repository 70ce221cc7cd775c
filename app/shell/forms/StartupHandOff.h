#pragma once
// The hand-over at the end of start-up: once the databases are open and the
// splash has gone, StartProgram calls showLoginOrMainWindow() exactly once.
//
// The login window owns this hand-over: it shows the login window, which
// opens the main window after a successful login. The one definition lives in
// app/StartupHandOff.cpp; until the login window exists that file holds the
// default: an empty main window with no user logged in. The login module
// takes over app/StartupHandOff.cpp and rewrites its body (define the
// function nowhere else: a second definition would not link).
//
// Contract for the implementer:
//  - called on the GUI thread inside the running QApplication, after every
//    database is open (CompanySettings / CalendarService are ready);
//  - must leave at least one top-level window open (the event loop runs on
//    until the last window closes), or call the orderly program end itself;
//  - must not block (no exec of its own); modal dialogs are fine.

void showLoginOrMainWindow();

// The developer start (builds with TAV_DEVELOPER_SWITCH and the word
// "Calibration" only): user "Developer" of company "00" holding every right is
// already set in programState(); shows the main menu without a login. Same
// contract and same file as above.
void showMainMenuWithoutLogin();
