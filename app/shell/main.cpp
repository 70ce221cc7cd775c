#include "shell/forms/tav32_app.h"

int main(int argc, char **argv) { return runTav32(argc, argv); }
