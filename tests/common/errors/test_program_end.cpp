#include "errors_fixture.h"

#include "errors/program_end.h"

#include <stdexcept>

using ProgramEndTest = ErrorsTest;

TEST_F(ProgramEndTest, HooksRunInOrderThenTheLogClosesThenTheExit)
{
    QStringList order;
    int exitCode = -1;
    ScopedExitFunction exitCatcher([&](int code) {
        order << QStringLiteral("exit");
        exitCode = code;
        EXPECT_FALSE(ErrorLog::isOpen());
    });
    const int a = registerShutdownHook(QStringLiteral("first"), [&] { order << QStringLiteral("first"); });
    const int b = registerShutdownHook(QStringLiteral("broken"), [&] {
        order << QStringLiteral("broken");
        throw std::runtime_error("cannot close");
    });
    const int c = registerShutdownHook(QStringLiteral("last"), [&] {
        order << QStringLiteral("last");
        terminateProgram(9); // asked again from a hook: no second round of hooks
    });
    terminateProgram(0);
    for (int id : {a, b, c}) unregisterShutdownHook(id);

    EXPECT_EQ(order, QStringList({"first", "broken", "last", "exit", "exit"}));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(ProgramEndTest, UnregisteredHooksDoNotRun)
{
    ScopedExitFunction exitCatcher;
    bool ran = false;
    const int id = registerShutdownHook(QStringLiteral("gone"), [&] { ran = true; });
    unregisterShutdownHook(id);
    EXPECT_THROW(terminateProgram(3), ProgramEnded);
    EXPECT_FALSE(ran);
}
