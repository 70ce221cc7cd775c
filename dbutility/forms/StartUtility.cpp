#include "forms/StartUtility.h"

#include <QApplication>
#include <QMainWindow>

int StartUtility(QApplication &app)
{
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("TavDBUtility"));
    w.show();
    return app.exec();
}
