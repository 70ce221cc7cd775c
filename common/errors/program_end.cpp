#include "program_end.h"
#include "program_ending.h"

#include "error_log.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Hook {
    int id;
    QString name;
    std::function<void()> run;
};

std::vector<Hook> &hooks()
{
    static std::vector<Hook> list;
    return list;
}

int g_nextId = 1;
bool g_ending = false;
bool g_programEnding = false;
ExitFunction g_exit;

} // namespace

int registerShutdownHook(const QString &name, std::function<void()> hook)
{
    const int id = g_nextId++;
    hooks().push_back(Hook{id, name, std::move(hook)});
    return id;
}

void unregisterShutdownHook(int id)
{
    auto &list = hooks();
    std::erase_if(list, [id](const Hook &h) { return h.id == id; });
}

bool programEnding() { return g_programEnding; }

void beginProgramEnd() { g_programEnding = true; }

void terminateProgram(int exitCode)
{
    g_programEnding = true;
    if (!g_ending) {
        g_ending = true;
        struct Reset {
            ~Reset() { g_ending = false; }
        } reset;                                // only a replaced exit function comes back here
        const std::vector<Hook> list = hooks(); // a hook may unregister itself
        for (const Hook &h : list) {
            try {
                if (h.run) h.run();
            } catch (const std::exception &e) {
                std::fprintf(stderr, "shutdown step \"%s\" failed: %s\n", qPrintable(h.name), e.what());
            } catch (...) {
                std::fprintf(stderr, "shutdown step \"%s\" failed\n", qPrintable(h.name));
            }
        }
        ErrorLog::close();
        std::fflush(nullptr);
        if (g_exit) {
            g_exit(exitCode);
            return;
        }
        std::exit(exitCode);
    }
    // Ending already: a hook asked again. Finish without running the hooks twice.
    ErrorLog::close();
    if (g_exit) {
        g_exit(exitCode);
        return;
    }
    std::exit(exitCode);
}

ExitFunction setExitFunction(ExitFunction exitFunction)
{
    ExitFunction before = std::move(g_exit);
    g_exit = std::move(exitFunction);
    g_programEnding = false;
    return before;
}

void throwProgramEnded(int exitCode) { throw ProgramEnded(exitCode); }
