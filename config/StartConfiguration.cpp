#include "StartConfiguration.h"

#include "ConfigurationDetails.h"
#include "ConfigurationOptions.h"

#include "errors/program_end.h"
#include "platform/platform.h"
#include "ui/HelpWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tavconfig {

namespace {

bool isIniArgument(const QString &argument, QString *path)
{
    for (const QLatin1String prefix : {QLatin1String("INI="), QLatin1String("/INI=")}) {
        if (argument.startsWith(prefix, Qt::CaseInsensitive)) {
            if (path) *path = argument.mid(prefix.size());
            return true;
        }
    }
    return false;
}

QString firstExisting(const QStringList &candidates)
{
    for (const QString &c : candidates)
        if (QFileInfo(c).isFile()) return QDir::cleanPath(c);
    return candidates.isEmpty() ? QString() : QDir::cleanPath(candidates.first());
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine line;
    QStringList words;
    bool iniFound = false;
    for (const QString &argument : arguments) {
        QString path;
        if (isIniArgument(argument, &path)) {
            if (!iniFound && !path.trimmed().isEmpty()) {
                line.iniPath = QFileInfo(path).absoluteFilePath();
                iniFound = true;
            }
            continue;
        }
        words << argument;
    }
    const QString joined = words.join(u' ');
    // "Auto" counts as a word of its own (beside blanks, punctuation or a
    // switch mark such as "/"), not inside a longer word, an underscore
    // joining a word as a letter does: an unattended run writes the
    // configuration and the company's name without a question.
    static const QRegularExpression autoWord(QStringLiteral("(?<![\\p{L}\\p{N}_])auto(?![\\p{L}\\p{N}_])"),
                                             QRegularExpression::CaseInsensitiveOption);
    line.unattended = autoWord.match(joined).hasMatch();
    line.iniOnly = joined.contains(QLatin1String("inionly"), Qt::CaseInsensitive);
    return line;
}

State &state()
{
    static State s;
    return s;
}

QString defaultFolder()
{
    const QString ini = state().commandLine.iniPath;
    if (!ini.isEmpty()) return QFileInfo(ini).absolutePath();
    return platform::windowsDirectory();
}

QString defaultTav32Path()
{
    const QString folder = platform::programFolder();
    return firstExisting({folder + u'/' + Tav32ProgramName, folder + QStringLiteral("/../app/") + Tav32ProgramName});
}

bool showHelp() { return HelpWindow::open() != nullptr; }

void StartConfiguration(const QStringList &arguments)
{
    State &s = state();
    s.commandLine = CommandLine::parse(arguments);
    s.UnattendedMode = s.commandLine.unattended;

    if (!s.UnattendedMode) {
        ConfigurationOptions::load()->show();
        return;
    }
    ConfigurationDetails *details = ConfigurationDetails::load();
    if (!s.commandLine.iniPath.isEmpty()) details->useConfigurationInUse(s.commandLine.iniPath);
    details->show();
    details->CreateConfiguration_Click();
}

void endTavConfig(int exitCode)
{
    State &s = state();
    s.ended = true;
    s.exitCode = exitCode;
    if (ConfigurationDetails *details = ConfigurationDetails::current()) details->closeWithoutQuestion();
    if (ConfigurationOptions *options = ConfigurationOptions::current()) options->close();
    terminateProgram(exitCode);
}

} // namespace tavconfig
