#include "forms/StartUtility.h"
#include "ui/ProgramIcon.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TavDBUtility"));
    installProgramIcon();
    return StartUtility(app);
}
