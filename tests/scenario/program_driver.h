#pragma once
// What the runner starts when a script says `start`: the real main program
// (Tav32's start-up, in this process, without its event loop), the database
// utility (TavDBUtility's start-up, the same way) or the runner's own fixture
// form (used by the runner's self-tests).

#include <QString>
#include <QStringList>
#include <memory>

class QApplication;

namespace scenario {

class ProgramDriver {
public:
    virtual ~ProgramDriver() = default;
    // "tav32", "dbutility" or "fixture": passed on to clerk processes so they start the same program.
    virtual QString kind() const = 0;
    // Starts the program with its command-line arguments (without the program
    // name) and returns when its first window is up. The program's end
    // (terminateProgram) arrives as a ProgramEnded exception.
    virtual void start(const QStringList &arguments) = 0;
    // Whether the same process may start the program a second time (after it ended).
    virtual bool canStartAgain() const = 0;
};

// The drivers: the main program (program_tav32.cpp, built into tav_scenario
// only, so the engine and its self-tests do not need the program) and the
// fixture (fixture_program.cpp).
std::unique_ptr<ProgramDriver> makeTav32Driver();
std::unique_ptr<ProgramDriver> makeFixtureDriver();
// The database utility (program_dbutility.cpp, built into tav_scenario only).
std::unique_ptr<ProgramDriver> makeDBUtilityDriver();

// The application object the main program runs under (its event-level error
// handling); argc must outlive it.
std::unique_ptr<QApplication> makeTav32Application(int &argc, char **argv);

} // namespace scenario
