#include "tav32_app.h"

#include "StartProgram.h"
#include "TavDIMain.h"

#include "errors/handle_error.h"
#include "errors/program_end.h"
#include "errors/tav_error.h"
#include "ui/qt_message_sink.h"

bool Tav32Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const TavError &e) {
        QString location = receiver ? receiver->objectName() : QString();
        if (location.isEmpty() && receiver) location = QString::fromLatin1(receiver->metaObject()->className());
        if (HandleError(e, location + QStringLiteral(".Event")) == ErrorCode::End) terminateProgram(kExitAfterError);
        return false;
    }
}

void prepareTav32()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tav32"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAV_VERSION));
    installHelpHandler();
}

int runTav32(int argc, char **argv)
{
    Tav32Application app(argc, argv);
    prepareTav32();
    QtMessageSink::install();
    StartProgram(QApplication::arguments().mid(1));
    const int rc = app.exec();
    terminateProgram(rc);
    return rc;
}
