#pragma once
// Entry point of the main program, called by main() and by the scenario runner.

#include "ui/EventGuard.h"

// The program's application object: every event goes through the guard of
// ui/EventGuard.h (an error escaping a handler goes to the central error
// handler with the receiver's name as the location; code 3 ends the program in
// order).
class Tav32Application final : public GuardedApplication {
public:
    using GuardedApplication::GuardedApplication;
};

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
