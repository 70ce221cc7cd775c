#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TavDBUtility"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("TavDBUtility"));
    w.show();
    return app.exec();
}
