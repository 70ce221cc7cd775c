// The real main program, started in this process: the start-up runs as it does
// in Tav32 (the same ProgramStartup: its name, icon and hooks, then splash,
// TAV.INI, databases, hand-over to the login), but the runner keeps the event
// loop, so the script acts between the program's events. The program's message
// boxes stay with the runner's answerer (the real boxes are not installed) and
// its end arrives as ProgramEnded (the runner's exit function).

#include "program_driver.h"

#include "shell/forms/tav32_app.h"

#include "ui/ProgramStart.h"

#include <QApplication>

namespace scenario {

namespace {

class Tav32Driver final : public ProgramDriver {
public:
    QString kind() const override { return QStringLiteral("tav32"); }
    // The program keeps its run in program-wide state (user, rights, open
    // databases): one run per process. Further runs are further clerks.
    bool canStartAgain() const override { return false; }
    void start(const QStringList &arguments) override
    {
        const ProgramStartup program = tav32Startup();
        prepareProgram(program);
        program.start(arguments);
    }
};

} // namespace

std::unique_ptr<ProgramDriver> makeTav32Driver() { return std::make_unique<Tav32Driver>(); }

std::unique_ptr<QApplication> makeTav32Application(int &argc, char **argv)
{
    return std::make_unique<Tav32Application>(argc, argv);
}

} // namespace scenario
