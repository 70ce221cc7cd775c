// Errors that escape an event handler: every kind reaches the central error
// handler with the receiver's name, instead of leaving the event loop.

#include "tav_test.h"

#include "ui/EventGuard.h"

#include "errors/program_end.h"
#include "base/tav_error.h"
#include "ui/scripted_msg.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QObject>

#include <new>
#include <stdexcept>

namespace {

using EventErrorTest = TavTest;

TEST_F(EventErrorTest, EveryErrorEscapingAnEventGoesToTheHandler)
{
    QObject receiver;
    receiver.setObjectName(QStringLiteral("Invoice"));
    struct Case {
        const char *name;
        std::function<bool()> deliver;
        const char *textPart; // in the handler's message
    };
    const Case cases[] = {
            {"TavError", []() -> bool { throw TavError(3021, QStringLiteral("No current record.")); },
             "No current record"},
            {"library error", []() -> bool { throw std::runtime_error("vector too long"); }, "vector too long"},
            {"out of memory", []() -> bool { throw std::bad_alloc(); }, "Out of memory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int exitCode = -1;
        ScopedExitFunction exit([&](int code) { exitCode = code; });
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Tavora"), vbOK);
        bool result = true;
        EXPECT_NO_THROW(result = deliverEvent(&receiver, c.deliver));
        EXPECT_FALSE(result);
        ASSERT_TRUE(msg.done());
        ASSERT_EQ(msg.shown().size(), 1);
        EXPECT_TRUE(msg.shown().front().text.contains(QString::fromLatin1(c.textPart)))
                << msg.shown().front().text.toStdString();
    }
}

TEST_F(EventErrorTest, ADeliveredEventKeepsItsResultAndTheProgramsEndPassesThrough)
{
    QObject receiver;
    ScriptedMsg none(gtestMsgFailure());
    EXPECT_TRUE(deliverEvent(&receiver, [] { return true; }));
    EXPECT_FALSE(deliverEvent(&receiver, [] { return false; }));
    EXPECT_THROW(deliverEvent(&receiver, []() -> bool { throwProgramEnded(0); }), ProgramEnded);
}

} // namespace
