#include "forms/StartUtility.h"

#include "forms/TavUtilsMainMenu.h"

#include "core/UtilityLog.h"

#include "errors/handle_error.h"
#include "errors/program_end.h"

#include "base/tav_error.h"
#include "ui/ProgramStart.h"

#include <QRegularExpression>

namespace {

QString programVersionText()
{
    static const QRegularExpression re(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch m = re.match(QStringLiteral(TAV_VERSION));
    return TavUtilsMainMenu::versionText(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

} // namespace

void startUtilityWindows(const QStringList &arguments)
{
    TavUtilsMainMenu *menu = nullptr;
    try {
        openUtilityLog();
        menu = &TavUtilsMainMenu::instance();
        menu->setVersionCaption(programVersionText());
        menu->show();
    } catch (const TavError &e) {
        if (HandleError(e, QStringLiteral("Tav Utils Main")) == ErrorCode::End) terminateProgram(kExitAfterError);
        return;
    }
    const QString commandLine = arguments.join(QLatin1Char(' '));
    if (!commandLine.trimmed().isEmpty()) menu->openDatabase(commandLine);
}

ProgramStartup utilityStartup()
{
    return ProgramStartup{QStringLiteral("TavDBUtility"), {}, startUtilityWindows};
}
