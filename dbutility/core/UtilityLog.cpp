#include "core/UtilityLog.h"

#include "platform/platform.h"

#include <QDir>

QString utilityLogPath()
{
    return QDir(platform::windowsDirectory()).filePath(QStringLiteral("TavUtils.Txt"));
}
