#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TavConfig"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("TavConfig"));
    w.show();
    return app.exec();
}
