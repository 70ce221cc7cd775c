#pragma once
// The one start-up of the three programs. Each program's main() runs it with
// its own description, and the test harness that starts a program in its own
// process prepares it with the same description, so a program at a clerk's
// screen and the program under test differ only in where their boxes go and
// how their end leaves the process:
//
//   prepareProgram   the application's name and version, the program icon,
//                    the end's quiet focus (below) and the
//                    program's own hooks (harness and main() alike);
//   runProgram       prepareProgram, then the real message and input boxes
//                    (QtMessageSink), the program's end (terminateProgram
//                    leaves the process, or the event loop), the program's
//                    first window, the event loop, and the orderly end once
//                    the loop is left; the exit function it installed for
//                    an end that leaves the loop is taken away again when it
//                    returns (the one found before is back).

#include <QString>
#include <QStringList>
#include <functional>

class QApplication;

struct ProgramStartup {
    QString name;                                         // the application's name ("Tav32")
    std::function<void()> installSteps;                   // the program's own hooks (may be empty)
    std::function<void(const QStringList &arguments)> start; // opens the first window (arguments without the program's name)
    // How the end leaves: false, the process exits there and then (the
    // default); true, the event loop is left with the code (and a start that
    // ended before the loop ran returns that code without running it).
    bool endLeavesEventLoop = false;
    // The title of a box that names none ("Tavora"); empty: the application's name.
    QString title;
};

// The program's end: once it is ending (errors/program_ending.h), the focus
// changes that hiding and closing its windows cause reach no control and no
// window's filter, so no LostFocus handler, no commit of a pending edit on
// leaving a box (a line edit's editingFinished, a grid's cell editor) runs
// against databases already closed, and none can raise an error or end the
// program a second time. Installs one filter on the application (once; later
// calls do nothing); prepareProgram installs it.
void dropFocusChangesWhileEnding();

// The program-wide steps of the start-up; call once the QApplication exists.
void prepareProgram(const ProgramStartup &program);

// main()'s whole start-up: returns the program's exit code.
int runProgram(QApplication &app, const ProgramStartup &program);
