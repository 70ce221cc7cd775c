#include "errors_fixture.h"

#include "errors/error_texts.h"
#include "errors/program_end.h"
#include "errors/trap.h"

#include <stdexcept>

using TrapTest = ErrorsTest;

namespace {
[[noreturn]] void raiseError(long number) { throw TavError(number, errorDescription(number), QStringLiteral("test")); }
} // namespace

TEST_F(TrapTest, RetryRunsTheFailedStepAgain)
{
    int runs = 0, hourglass = 0;
    msg->expect(QStringLiteral("Record Locked"), vbYes);
    TrapPolicy policy;
    policy.beforeRetry = [&] { ++hourglass; };
    const TrapResult r = trap(
            QStringLiteral("Debtors Save"),
            [&] {
                if (++runs == 1) raiseError(3186);
            },
            policy);
    EXPECT_EQ(r, TrapResult::Done);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(hourglass, 1);
    EXPECT_TRUE(msg->done());
}

TEST_F(TrapTest, NextGoesOnWithTheFollowingStep)
{
    QStringList ran;
    msg->expect(QStringLiteral("Invalid SQL Expression"), vbOK); // 3061 gives 2
    TrapScope scope(QStringLiteral("MainMenu Form_Load"));
    scope.steps({[&] { ran << "a"; },
                 [&] {
                     raiseError(3061);
                     ran << "never";
                 },
                 [&] { ran << "c"; }});
    EXPECT_EQ(ran, QStringList({"a", "c"}));
    EXPECT_FALSE(scope.left());
    EXPECT_TRUE(scope.failed());
}

TEST_F(TrapTest, LeaveSkipsTheRestOfTheProcedure)
{
    QStringList ran;
    msg->expect(QStringLiteral("Record Locked"), vbNo); // no code
    TrapScope scope(QStringLiteral("Debtors Save"));
    EXPECT_TRUE(scope.step([&] { ran << "a"; }));
    EXPECT_FALSE(scope.step([&] { raiseError(3186); }));
    EXPECT_FALSE(scope.step([&] { ran << "c"; }));
    EXPECT_EQ(ran, QStringList({"a"}));
    EXPECT_TRUE(scope.left());
}

TEST_F(TrapTest, NoCurrentRecordLeavesTheProcedureWithoutEndingTheProgram)
{
    ScopedExitFunction exitCatcher;
    msg->expect(QStringLiteral("Tavora"), vbOK);
    EXPECT_EQ(trap(QStringLiteral("Stock Find"), [] { raiseError(3021); }), TrapResult::Leave);
    EXPECT_EQ(logLines().size(), 1);
}

TEST_F(TrapTest, EndRunsTheShutdownAndEndsTheProgram)
{
    ScopedExitFunction exitCatcher;
    QStringList order;
    const int h1 = registerShutdownHook(QStringLiteral("databases"), [&] {
        order << QStringLiteral("rollback and close databases");
        EXPECT_TRUE(ErrorLog::isOpen()); // the log closes after the hooks
    });
    msg->expect(ExpectedBox{QStringLiteral("Tavora"), vbOK, std::nullopt, MsgIcon::Critical, MsgButtons::OK});
    bool ranAfter = false;
    try {
        TrapScope scope(QStringLiteral("Stock Update"));
        scope.step([] { raiseError(3163); }); // field too small: code 3
        ranAfter = true;
        ADD_FAILURE() << "the program did not end";
    } catch (const ProgramEnded &e) {
        EXPECT_EQ(e.exitCode(), kExitAfterError);
    }
    unregisterShutdownHook(h1);
    EXPECT_FALSE(ranAfter);
    EXPECT_EQ(order, QStringList({"rollback and close databases"}));
    EXPECT_FALSE(ErrorLog::isOpen());
    EXPECT_EQ(logLines().size(), 1);
}

TEST_F(TrapTest, PostingsRollBackBeforeTheHandlerAndIgnoreItsCode)
{
    ScopedExitFunction exitCatcher;
    int boxesAtRollback = -1, rollbacks = 0;
    TrapPolicy posting;
    posting.rollback = [&] {
        ++rollbacks;
        boxesAtRollback = int(msg->shown().size());
    };
    posting.action = leaveOnAnyCode;
    msg->expect(QStringLiteral("Tavora"), vbOK); // 3163 gives 3, ignored by postings
    EXPECT_EQ(trap(
                      QStringLiteral("Invoice Update"), [] { raiseError(3163); }, posting),
              TrapResult::Leave);
    EXPECT_EQ(rollbacks, 1);
    EXPECT_EQ(boxesAtRollback, 0);
    EXPECT_TRUE(ErrorLog::isOpen()); // the program did not end
}

TEST_F(TrapTest, AProcedureWithItsOwnMessageSkipsTheHandler)
{
    QString seen;
    TrapPolicy own;
    own.callHandler = false;
    own.onError = [&](const TavError &e) { seen = e.description(); };
    EXPECT_EQ(trap(
                      QStringLiteral("Issues Update"),
                      [] {
                          throw TavError(31004, QStringLiteral("Error updating serial numbers!"),
                                         QStringLiteral("Updating Serial Numbers"));
                      },
                      own),
              TrapResult::Leave);
    EXPECT_EQ(seen, QStringLiteral("Error updating serial numbers!"));
    EXPECT_TRUE(msg->shown().isEmpty());
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(TrapTest, OtherExceptionsPassThroughAndOutOfMemoryIsError7)
{
    EXPECT_THROW(trap(QStringLiteral("X"), [] { throw std::runtime_error("not a run-time error"); }),
                 std::runtime_error);
    EXPECT_TRUE(msg->shown().isEmpty());

    ScopedExitFunction exitCatcher;
    msg->expect(QStringLiteral("Tavora"), vbOK);
    EXPECT_THROW(trap(QStringLiteral("X"), [] { throw std::bad_alloc(); }), ProgramEnded);
    EXPECT_TRUE(logLines().value(0).startsWith(QStringLiteral("\"Out of memory - Error number -  7 - ")));
}
