#pragma once
// Entry point of the main program, called by main() and by the scenario runner.

#include <QApplication>

#include <functional>

// The program's application object. Errors that escape an event handler go to
// the central error handler with the receiver's name as the location, as an
// untrapped error in a form's event would; code 3 ends the program in order.
class Tav32Application final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};

// Delivers one event through deliver. An error escaping it goes to the central
// error handler with the receiver's name (else its class) and ".Event" as the
// location; code 3 ends the program in order. An error of the run-time library
// counts as "Out of memory" (7) or "Internal error" (51); the end of the program
// itself passes through. Returns deliver's result, false after an error.
bool deliverEvent(QObject *receiver, const std::function<bool()> &deliver);

struct ProgramStartup;

// The program's start-up (ui/ProgramStart.h): its steps connect the Help
// buttons of message boxes to the help pages before the start-up shows its
// first box and register the postings of the document kinds and the other
// areas' hooks; its start is StartProgram.
ProgramStartup tav32Startup();

// Creates the application and runs the start-up (runProgram): the real message
// boxes, StartProgram, then the event loop. When the loop ends without the
// orderly end having run (the last window closed by the window manager), the
// orderly end runs then, so databases and the error log are always closed.
int runTav32(int argc, char **argv);
