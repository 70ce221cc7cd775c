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
    int line = 0;  // 1-based line of the command in the script
    QString clerk; // "@name" prefix without the "@"; empty: the first program
    QString verb;
    QStringList args;
    QStringList block;
    QString source; // the command's first line as written, for messages

    QJsonObject toJson() const;
    static Command fromJson(const QJsonObject &o);
};

// A script error: its line and what is wrong.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const QString &message)
            : std::runtime_error(message.toStdString()), m_line(line), m_message(message)
    {}
    int line() const { return m_line; }
    const QString &message() const { return m_message; }

private:
    int m_line;
    QString m_message;
};

// Parses a whole script. Throws ScriptError on a line the format does not know.
QList<Command> parseScript(const QString &text);

// "\n" -> line break, "\t" -> tab, "\\" -> backslash; any other backslash stays.
QString unescape(const QString &text);
// The reverse, for messages and for rows printed in the script's own form.
QString escape(const QString &text);

// The verbs a clerk's program runs (everything else runs in the runner itself).
bool isProgramVerb(const QString &verb);
// The verbs that act on the program (before them every shown box must have been expected).
bool isActionVerb(const QString &verb);

} // namespace scenario
