#pragma once
// The orderly end of the program. Every "end the program" (HandleError's code 3,
// the start-up's refusals, the repair mode) calls terminateProgram: the shutdown
// hooks run in the order they were registered (the database layer registers
// "roll back open transactions, close the databases"), then the error log is
// closed, then the process exits. Tests replace the exit function to see that
// the program ended without ending the test run.

#include <QString>
#include <exception>
#include <functional>

// The exit code of a program ended by an error (HandleError's code 3).
inline constexpr int kExitAfterError = 1;

// Registers a hook run by terminateProgram; returns its id for unregistering.
int registerShutdownHook(const QString &name, std::function<void()> hook);
void unregisterShutdownHook(int id);

// Runs the shutdown hooks (an exception from one is reported on the standard
// error output and the next still runs), closes the error log and calls the exit
// function with exitCode. A call made while ending (from a hook) skips the hooks.
// Returns only when a replaced exit function returns.
void terminateProgram(int exitCode);

// The function that finally ends the process (std::exit by default). Returns the
// one replaced; an empty function restores the default.
using ExitFunction = std::function<void(int exitCode)>;
ExitFunction setExitFunction(ExitFunction exitFunction);

// Thrown by throwProgramEnded, the exit function tests install.
class ProgramEnded : public std::exception {
public:
    explicit ProgramEnded(int exitCode) : m_exitCode(exitCode) {}
    int exitCode() const noexcept { return m_exitCode; }
    const char *what() const noexcept override { return "the program was ended"; }

private:
    int m_exitCode;
};

[[noreturn]] void throwProgramEnded(int exitCode);

// Installs an exit function for its lifetime (by default throwProgramEnded).
class ScopedExitFunction {
public:
    explicit ScopedExitFunction(ExitFunction exitFunction = throwProgramEnded)
            : m_before(setExitFunction(std::move(exitFunction)))
    {}
    ~ScopedExitFunction() { setExitFunction(std::move(m_before)); }
    ScopedExitFunction(const ScopedExitFunction &) = delete;
    ScopedExitFunction &operator=(const ScopedExitFunction &) = delete;

private:
    ExitFunction m_before;
};
