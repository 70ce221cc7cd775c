// The database utility, started in this process: its start-up runs as in
// TavDBUtility (the same ProgramStartup: its name and icon, the log opened,
// the main menu shown, the command line's database opened), but the runner
// keeps the event loop. Its boxes go to the
// runner's answerer and its end arrives as ProgramEnded.

#include "program_driver.h"

#include "forms/StartUtility.h"

#include "ui/ProgramStart.h"

namespace scenario {

namespace {

class DBUtilityDriver final : public ProgramDriver {
public:
    QString kind() const override { return QStringLiteral("dbutility"); }
    // The utility keeps its open database and windows in program-wide state:
    // one run per process.
    bool canStartAgain() const override { return false; }
    void start(const QStringList &arguments) override
    {
        const ProgramStartup program = utilityStartup();
        prepareProgram(program);
        program.start(arguments);
    }
};

} // namespace

std::unique_ptr<ProgramDriver> makeDBUtilityDriver() { return std::make_unique<DBUtilityDriver>(); }

} // namespace scenario
