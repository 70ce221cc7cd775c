#include "ui/ProgramIcon.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TavDBUtility"));
    installProgramIcon();
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("TavDBUtility"));
    w.show();
    return app.exec();
}
