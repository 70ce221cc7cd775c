#pragma once
// The scenario script: parsing the text into commands, and the small text
// helpers (escapes, variables) the runner uses. The format is described in
// tests/README.md.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QList>
#include <stdexcept>

namespace scenario {

// One command of a script. `verb` is the command word ("click", "expect box",
// "config" ...); `args` the words or fields the verb takes; `block` the lines
// of a config block or the expected rows of a query.
struct Command {
    int line = 0;  // 1-based line of the command in its file
    QString file;  // the included file that holds it (relative to the script's folder); empty: the script
    QString clerk; // "@name" prefix without the "@"; empty: the first program
    QString verb;
    QStringList args;
    QStringList block;
    QString source; // the command's first line as written, for messages

    // "line 12", or "preamble/login.inc, line 5" for a command of an included file.
    QString location() const;
    QJsonObject toJson() const;
    static Command fromJson(const QJsonObject &o);
};

// A script error: its line, the included file it is in (empty: the script) and what is wrong.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const QString &message, const QString &file = QString())
            : std::runtime_error(message.toStdString()), m_line(line), m_message(message), m_file(file)
    {}
    int line() const { return m_line; }
    const QString &message() const { return m_message; }
    const QString &file() const { return m_file; }

private:
    int m_line;
    QString m_message;
    QString m_file;
};

// Parses a whole script. Throws ScriptError on a line the format does not know.
// `include <file>` lines are replaced by the commands of that file, found
// relative to the folder of the file that includes it: scriptPath's folder for
// the script itself (the working folder when scriptPath is empty).
QList<Command> parseScript(const QString &text, const QString &scriptPath = QString());

// "\n" -> line break, "\t" -> tab, "\\" -> backslash; any other backslash stays.
QString unescape(const QString &text);
// The reverse, for messages and for rows printed in the script's own form.
QString escape(const QString &text);

// A menu path's parts, split at each "/"; "\/" is a "/" inside a caption
// ("Insert \/ Add") and "\\" a backslash. Any other backslash stays.
QStringList splitMenuPath(const QString &path);

// The verbs a clerk's program runs (everything else runs in the runner itself).
bool isProgramVerb(const QString &verb);
// The verbs that act on the program (before them every shown box must have been expected).
bool isActionVerb(const QString &verb);

} // namespace scenario
