#pragma once
// The one Qt application of the benchmark run: a QApplication on the offscreen
// platform (unless QT_QPA_PLATFORM says otherwise), made when a benchmark first
// needs windows, fonts or painting, so those that show windows and those that
// only draw share it.

#include <QApplication>

namespace bench {

inline QApplication *widgetsApp()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) return app;
    if (QCoreApplication::instance()) return nullptr; // a plain core application: no windows here
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tav_bench";
    static char *argv[] = {name, nullptr};
    return new QApplication(argc, argv);
}

} // namespace bench
