#pragma once
// Entry point of the main program, called by main() and by the scenario runner.
int runTav32(int argc, char **argv);
