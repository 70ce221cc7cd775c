#include "DesktopEntry.h"

#include "errors/error_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace desktopentry {

namespace {

QString safeFileName(QString name)
{
    name = name.trimmed();
    name.replace(u'/', u'-');
    name.replace(u'\n', u' ');
    name.replace(u'\r', u' ');
    if (name == QLatin1String(".") || name == QLatin1String("..")) name = QStringLiteral("Tavora");
    return name;
}

// A value of a string key: no line breaks; '\' written as "\\".
QString stringValue(QString value)
{
    value.replace(u'\\', QLatin1String("\\\\"));
    value.replace(u'\n', u' ');
    value.replace(u'\r', u' ');
    return value;
}

} // namespace

QString applicationsFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !data.startsWith(u'/')) data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/applications"));
}

QString entryPath(const QString &group, const QString &label)
{
    const QString folder = safeFileName(group);
    QString name = safeFileName(label);
    if (name.isEmpty()) name = folder;
    return applicationsFolder() + u'/' + folder + u'/' + name + QStringLiteral(".desktop");
}

QString quoteExecArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = argument.isEmpty();
    for (QChar c : argument)
        if (reserved.contains(c)) needsQuotes = true;
    QString out;
    if (needsQuotes) out += u'"';
    for (QChar c : argument) {
        if (needsQuotes && (c == u'"' || c == u'`' || c == u'$' || c == u'\\')) out += u'\\';
        if (c == u'%') out += u'%';
        out += c;
    }
    if (needsQuotes) out += u'"';
    // The Exec value is itself a string value: each '\' is written twice.
    out.replace(u'\\', QLatin1String("\\\\"));
    return out;
}

QString execLine(const QString &program, const QStringList &arguments)
{
    QStringList parts{quoteExecArgument(program)};
    for (const QString &a : arguments) parts << quoteExecArgument(a);
    return parts.join(u' ');
}

QString entryText(const QString &name, const QString &program, const QStringList &arguments)
{
    QStringList lines{QStringLiteral("[Desktop Entry]"),
                      QStringLiteral("Type=Application"),
                      QStringLiteral("Version=1.0"),
                      QStringLiteral("Name=") + stringValue(name),
                      QStringLiteral("Exec=") + execLine(program, arguments),
                      QStringLiteral("Terminal=false"),
                      QStringLiteral("Categories=Office;Finance;")};
    return lines.join(u'\n') + u'\n';
}

Result createShortcut(const QString &group, const QString &label, const QString &program, const QStringList &arguments)
{
    Result result;
    result.path = entryPath(group, label);
    QString name = label.trimmed();
    if (name.isEmpty()) name = group.trimmed();
    const QByteArray text = entryText(name, program, arguments).toUtf8();

    if (!QDir().mkpath(QFileInfo(result.path).absolutePath())) {
        result.error = errorDescription(76);
        return result;
    }
    QSaveFile out(result.path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        result.error = errorDescription(75) + QStringLiteral(" (") + out.errorString() + u')';
        return result;
    }
    QFile back(result.path);
    if (!back.open(QIODevice::ReadOnly)) {
        result.error = errorDescription(75) + QStringLiteral(" (") + back.errorString() + u')';
        return result;
    }
    if (back.readAll() != text) {
        result.error = errorDescription(75);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace desktopentry
