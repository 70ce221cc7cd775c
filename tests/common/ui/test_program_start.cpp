// runProgram's end: the exit function it installs for a program whose end
// leaves the event loop captures the run's own locals, so once the run is over
// the exit function that was there before it comes back.

#include "tav_test.h"

#include "errors/message_sink.h"
#include "errors/program_end.h"
#include "ui/ProgramStart.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

int g_exitSeenByTheCaller = -1;
void exitOfTheCallerOfRunProgram(int code) { g_exitSeenByTheCaller = code; }

class ProgramStartTest : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        m_sinkBefore = messageSink();
        m_nameBefore = QCoreApplication::applicationName();
        g_exitSeenByTheCaller = -1;
    }
    void TearDown() override
    {
        setMessageSink(m_sinkBefore);
        QCoreApplication::setApplicationName(m_nameBefore);
        TavTest::TearDown();
    }

private:
    MessageSink *m_sinkBefore = nullptr;
    QString m_nameBefore;
};

} // namespace

TEST_F(ProgramStartTest, TheExitFunctionFoundBeforeTheRunIsBackAfterIt)
{
    struct Case {
        const char *how;
        std::function<void()> start; // what the program's start does
        int code;                    // what runProgram returns
    };
    const Case cases[] = {
            {"ended while starting", [] { terminateProgram(5); }, 5},
            {"ended in the event loop", [] { QTimer::singleShot(0, [] { terminateProgram(4); }); }, 4},
            {"the loop left without the program's end",
             [] { QTimer::singleShot(0, [] { QCoreApplication::exit(2); }); }, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        ScopedExitFunction callers(&exitOfTheCallerOfRunProgram);
        ProgramStartup program;
        program.name = QStringLiteral("TavProgramStartTest");
        program.endLeavesEventLoop = true;
        program.start = [&c](const QStringList &) { c.start(); };
        EXPECT_EQ(runProgram(*qobject_cast<QApplication *>(QCoreApplication::instance()), program), c.code);

        // The exit function in place is the caller's again (asked before any
        // end is run through it: the run's own would write to its gone locals) ...
        ExitFunction now = setExitFunction(&exitOfTheCallerOfRunProgram);
        const auto *in = now.target<void (*)(int)>();
        ASSERT_TRUE(in && *in == &exitOfTheCallerOfRunProgram) << "the exit function is still the run's";
        // ... so a later end reaches it.
        g_exitSeenByTheCaller = -1;
        terminateProgram(9);
        EXPECT_EQ(g_exitSeenByTheCaller, 9);

        // No request to quit is left behind: a loop run afterwards (a box's) runs.
        QEventLoop later;
        QTimer::singleShot(0, &later, [&later] { later.exit(7); });
        EXPECT_EQ(later.exec(), 7) << "an event loop after the run ends at once";
    }
}
