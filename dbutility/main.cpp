#include "forms/StartUtility.h"

#include "ui/ProgramStart.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return runProgram(app, utilityStartup());
}
