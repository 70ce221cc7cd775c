#include "ui/ProgramStart.h"

#include "ui/ControlEvents.h"
#include "ui/ProgramIcon.h"
#include "ui/qt_message_sink.h"

#include "errors/program_end.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

void prepareProgram(const ProgramStartup &program)
{
    QCoreApplication::setApplicationName(program.name);
    QtMessageSink::setProgramTitle(program.title.isEmpty() ? program.name : program.title);
    QCoreApplication::setApplicationVersion(QStringLiteral(TAV_VERSION));
    installProgramIcon();
    dropFocusChangesWhileEnding();
    accessKeysLeaveTheFocusedControl();
    enterPressesTheFocusedButton();
    if (program.installSteps) program.installSteps();
}

int runProgram(QApplication &app, const ProgramStartup &program)
{
    prepareProgram(program);
    QtMessageSink::install();

    std::optional<int> endedWith;
    bool looping = false;
    // The exit function sees this run's locals: it is in place for the run only,
    // and the one found before it comes back when the run returns.
    std::optional<ScopedExitFunction> runsExit;
    if (program.endLeavesEventLoop)
        runsExit.emplace([&](int exitCode) {
            endedWith = exitCode;
            if (looping) QCoreApplication::exit(exitCode);
        });

    if (program.start) program.start(QApplication::arguments().mid(1));
    if (endedWith) return *endedWith;
    looping = true;
    const int rc = app.exec();
    // The loop is over: an end from here on must not ask it to quit, as that
    // request would stay behind and end the next loop (a box's) at once.
    looping = false;
    if (endedWith) return *endedWith;
    // The loop ended without the program's end (its last window went): the orderly end runs now.
    terminateProgram(rc);
    return rc;
}
