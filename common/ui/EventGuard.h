#pragma once
// The guard around every event a program delivers: an error that escapes an
// event handler goes to the central error handler, as an untrapped error in a
// form's event would, instead of ending the process through Qt.

#include <QApplication>

#include <functional>

// Delivers one event through deliver. An error escaping it goes to the central
// error handler with the receiver's name (else its class) and ".Event" as the
// location; code 3 ends the program in order. An error of the run-time library
// counts as "Out of memory" (7) or "Internal error" (51); the end of the program
// itself passes through. Returns deliver's result, false after an error.
bool deliverEvent(QObject *receiver, const std::function<bool()> &deliver);

// An application object whose events all go through deliverEvent. Each of the
// programs runs on one.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};
