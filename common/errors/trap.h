#pragma once
// The one helper every procedure that traps its run-time errors uses. A
// statement (or a step of several) runs; when it raises a TavError, the policy's
// rollback runs first (postings undo their transaction), HandleError is called
// with the procedure's location text, and its code is acted on:
//   1 retry  -> the failed step runs again
//   2 next   -> the procedure goes on with the next step
//   3 end    -> terminateProgram(kExitAfterError)
//   other    -> the procedure is left (no further step runs)
// A policy may map the codes differently (postings ignore the code and leave,
// report procedures leave on 2).
//
//   TrapScope trap(QStringLiteral("MainMenu Form_Load"));
//   trap.step([&] { fillCombos(); });
//   trap.step([&] { openReports(); });     // runs after a "next", not after a "leave"
//   if (trap.left()) return;
//
// Exceptions other than TavError pass through untouched (out of memory becomes
// error 7 first).

#include <QString>
#include <functional>
#include <initializer_list>

class TavError;

enum class TrapAction { Retry, Next, End, Leave };

// The common mapping: 1 Retry, 2 Next, 3 End, anything else Leave.
TrapAction standardTrapAction(int code);
// Postings: whatever the code, leave (the caller shows its own abort message).
TrapAction leaveOnAnyCode(int code);
// Report runs: 1 Retry, 3 End, anything else (2 "next" included) Leave: the job is closed and left.
TrapAction reportTrapAction(int code);

struct TrapPolicy {
    // Runs before HandleError on every error (roll the transaction back).
    std::function<void()> rollback;
    // Runs before a retry (the start-up sets the hourglass pointer).
    std::function<void()> beforeRetry;
    // Turns HandleError's code into the action.
    std::function<TrapAction(int code)> action = standardTrapAction;
    // Called with the error before it is handled (for callers that show its text
    // in a message of their own).
    std::function<void(const TavError &)> onError;
    // False: HandleError is not called (no log line, no box) and the action is
    // that of "no code"; for procedures that show their own failure message only.
    bool callHandler = true;
};

enum class TrapResult {
    Done, // the step ran to its end (perhaps after retries)
    Next, // the step failed and the handler said go on with the next
    Leave // the step failed and the procedure is to be left
};

// Runs one step under the trap. End calls terminateProgram; should that return
// (a test's exit function), the result is Leave.
TrapResult trap(const QString &location, const std::function<void()> &step, const TrapPolicy &policy = {});

// A procedure of several steps: each step runs only while the procedure has not
// been left, so "next" goes on with the following step and "leave" skips the rest.
class TrapScope {
public:
    explicit TrapScope(QString location, TrapPolicy policy = {});

    // Runs the step unless the procedure has been left. True while the procedure
    // goes on (the step ran, or failed with "next").
    bool step(const std::function<void()> &step);
    // Runs the steps in order, as step() does.
    bool steps(std::initializer_list<std::function<void()>> list);

    bool left() const { return m_left; }
    // True when a step failed (whatever the handler said).
    bool failed() const { return m_failed; }
    const QString &location() const { return m_location; }

private:
    QString m_location;
    TrapPolicy m_policy;
    bool m_left = false;
    bool m_failed = false;
};
