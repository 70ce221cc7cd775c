#include "forms/StartUtility.h"

#include "ui/EventGuard.h"
#include "ui/ProgramStart.h"

int main(int argc, char **argv)
{
    // An error escaping a window's event goes to the error handler, as in the
    // accounts program, instead of ending the utility.
    GuardedApplication app(argc, argv);
    return runProgram(app, utilityStartup());
}
