#include "tav32_app.h"

#include <QApplication>
#include <QMainWindow>

int runTav32(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tav32"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Tavora"));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
