#include "core/UtilityLog.h"

#include "errors/error_log.h"
#include "platform/platform.h"

#include <QDir>

QString utilityLogPath()
{
    return QDir(platform::windowsDirectory()).filePath(QStringLiteral("TavUtils.Txt"));
}

void openUtilityLog()
{
    QDir().mkpath(platform::windowsDirectory());
    ErrorLog::open(utilityLogPath());
}

QString utilityLogRecord(const QVariantList &items)
{
    QStringList parts;
    for (const QVariant &item : items) {
        if (item.typeId() == QMetaType::QString) {
            QString text = item.toString();
            text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            parts << QLatin1Char('"') + text + QLatin1Char('"');
        } else {
            parts << item.toString();
        }
    }
    return parts.join(QLatin1Char(','));
}

void utilityLog(const QVariantList &items)
{
    ErrorLog::appendLine(utilityLogRecord(items));
}
