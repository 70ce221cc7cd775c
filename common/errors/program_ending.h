#pragma once
// Whether the program is ending: from the start of its orderly end
// (terminateProgram, errors/program_end.h, or beginProgramEnd before it) on.
// The windows' handlers do no work then: the databases are closed. Replacing
// the exit function (a test's new run) starts with a program that is not ending.

bool programEnding();
// Marks the program as ending before terminateProgram is reached (the main
// menu's Exit closes the databases and hides the windows first).
void beginProgramEnd();
