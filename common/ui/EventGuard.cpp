#include "ui/EventGuard.h"

#include "base/tav_error.h"
#include "errors/error_texts.h"
#include "errors/handle_error.h"
#include "errors/program_end.h"

#include <new>
#include <optional>

bool deliverEvent(QObject *receiver, const std::function<bool()> &deliver)
{
    std::optional<TavError> error;
    try {
        return deliver();
    } catch (const TavError &e) {
        error = e;
    } catch (const ProgramEnded &) {
        throw;
    } catch (const std::bad_alloc &) {
        error = TavError(7, errorDescription(7));
    } catch (const std::exception &e) {
        error = TavError(51, errorDescription(51) + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
    }
    QString location = receiver ? receiver->objectName() : QString();
    if (location.isEmpty() && receiver) location = QString::fromLatin1(receiver->metaObject()->className());
    if (HandleError(*error, location + QStringLiteral(".Event")) == ErrorCode::End) terminateProgram(kExitAfterError);
    return false;
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    return deliverEvent(receiver, [&] { return QApplication::notify(receiver, event); });
}
