#include "script.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

namespace scenario {

namespace {

// Splits off the first word of text (words end at blanks or tabs); the rest
// loses the one blank that separated it and nothing else.
QString takeWord(QString &text)
{
    int i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    int j = i;
    while (j < text.size() && text[j] != u' ' && text[j] != u'\t') ++j;
    const QString word = text.mid(i, j - i);
    text = j < text.size() ? text.mid(j + 1) : QString();
    return word;
}

QStringList words(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

bool isBlank(const QString &line) { return line.trimmed().isEmpty(); }
bool isComment(const QString &line) { return line.trimmed().startsWith(u'#'); }

QString chopRight(QString s)
{
    while (!s.isEmpty() && (s.back() == u' ' || s.back() == u'\t')) s.chop(1);
    return s;
}

const QStringList kVerbs = {
        QStringLiteral("config"), QStringLiteral("start"),          QStringLiteral("set"),
        QStringLiteral("click"),  QStringLiteral("doubleclick"),    QStringLiteral("rightclick"),
        QStringLiteral("drag"),
        QStringLiteral("key"),    QStringLiteral("type"),
        QStringLiteral("menu"),   QStringLiteral("answer"),         QStringLiteral("sql"),
        QStringLiteral("wait"),   QStringLiteral("process-events"), QStringLiteral("end"),
        QStringLiteral("closebox"), QStringLiteral("layout"),
};
const QStringList kExpects = {
        QStringLiteral("box"),       QStringLiteral("input"), QStringLiteral("window"), QStringLiteral("no"),
        QStringLiteral("focus"),     QStringLiteral("text"),  QStringLiteral("match"),  QStringLiteral("enabled"),
        QStringLiteral("disabled"),  QStringLiteral("query"), QStringLiteral("ended"),  QStringLiteral("centred"),
        QStringLiteral("maximised"), QStringLiteral("layout"), QStringLiteral("closebox"), QStringLiteral("active"),
        QStringLiteral("selection"), QStringLiteral("frame"), QStringLiteral("checked"), QStringLiteral("unchecked"),
};

} // namespace

QString unescape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar n = text[i + 1];
            if (n == u'n') {
                out += u'\n';
                ++i;
                continue;
            }
            if (n == u't') {
                out += u'\t';
                ++i;
                continue;
            }
            if (n == u'\\') {
                out += u'\\';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

QString escape(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QStringList splitMenuPath(const QString &path)
{
    QStringList parts{QString()};
    for (int i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        if (c == u'\\' && i + 1 < path.size() && (path[i + 1] == u'/' || path[i + 1] == u'\\')) {
            parts.last() += path[++i];
            continue;
        }
        if (c == u'/')
            parts << QString();
        else
            parts.last() += c;
    }
    return parts;
}

bool isProgramVerb(const QString &verb)
{
    return !(verb == QLatin1String("config") || verb == QLatin1String("sql") || verb == QLatin1String("expect query"));
}

bool isActionVerb(const QString &verb)
{
    static const QStringList actions = {
            QStringLiteral("start"),      QStringLiteral("set"), QStringLiteral("click"), QStringLiteral("doubleclick"),
            QStringLiteral("rightclick"), QStringLiteral("key"), QStringLiteral("type"), QStringLiteral("menu"),  QStringLiteral("wait"),
            QStringLiteral("process-events"), QStringLiteral("end"), QStringLiteral("closebox"), QStringLiteral("drag"),
    };
    return actions.contains(verb);
}

namespace {

// One file of a script: the script itself or an included file.
struct ScriptFile {
    QString text;
    QString label;  // as commands and errors name it: empty for the script, else relative to the script's folder
    QString folder; // where its includes are looked for
};

// The files being read, innermost last, to refuse an include cycle.
using IncludeStack = QStringList;

void parseFile(const ScriptFile &file, const QString &scriptFolder, IncludeStack &stack, QList<Command> &out);

// The commands of `include <name>` on line lineNo of `from`.
void parseInclude(const ScriptFile &from, int lineNo, const QString &name, const QString &scriptFolder,
                  IncludeStack &stack, QList<Command> &out)
{
    if (name.isEmpty()) throw ScriptError(lineNo, QStringLiteral("\"include\" needs a file name"), from.label);
    const QString path = QDir::cleanPath(QDir(from.folder).absoluteFilePath(name));
    if (stack.contains(path))
        throw ScriptError(lineNo, QStringLiteral("%1 includes itself").arg(QDir(scriptFolder).relativeFilePath(path)),
                          from.label);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ScriptError(lineNo, QStringLiteral("cannot read the included file %1").arg(path), from.label);
    stack << path;
    parseFile({QString::fromUtf8(f.readAll()), QDir(scriptFolder).relativeFilePath(path), QFileInfo(path).path()},
              scriptFolder, stack, out);
    stack.removeLast();
}

void parseFile(const ScriptFile &file, const QString &scriptFolder, IncludeStack &stack, QList<Command> &out)
{
    QStringList lines = file.text.split(u'\n');
    for (QString &l : lines)
        if (l.endsWith(u'\r')) l.chop(1);

    int i = 0;
    while (i < lines.size()) {
        const QString raw = lines[i];
        const int lineNo = i + 1;
        ++i;
        if (isBlank(raw) || isComment(raw)) continue;

        Command c;
        c.line = lineNo;
        c.file = file.label;
        c.source = raw.trimmed();
        QString rest = raw;
        QString verb = takeWord(rest);
        // Errors of this line name the file it is in.
        const auto fail = [&](const QString &message) { return ScriptError(lineNo, message, file.label); };
        if (verb.startsWith(u'@')) {
            c.clerk = verb.mid(1);
            if (c.clerk.isEmpty()) throw fail(QStringLiteral("a clerk name must follow \"@\""));
            verb = takeWord(rest);
        }

        if (verb == QLatin1String("include")) {
            if (!c.clerk.isEmpty()) throw fail(QStringLiteral("include belongs to the whole scenario, not to a clerk"));
            parseInclude(file, lineNo, chopRight(rest).trimmed(), scriptFolder, stack, out);
            continue;
        }
        if (verb == QLatin1String("expect")) {
            const QString what = takeWord(rest);
            if (!kExpects.contains(what)) throw fail(QStringLiteral("unknown expectation \"expect %1\"").arg(what));
            verb = QStringLiteral("expect ") + what;
            if (what == QLatin1String("no")) {
                const QString w = takeWord(rest);
                if (w != QLatin1String("window") && w != QLatin1String("frame"))
                    throw fail(QStringLiteral("\"expect no\" is followed by \"window\" or \"frame\""));
                verb = QStringLiteral("expect no ") + w;
            }
        } else if (verb == QLatin1String("layout")) {
            if (takeWord(rest) != QLatin1String("except"))
                throw fail(QStringLiteral("\"layout\" is followed by \"except <window or control> <why>\""));
            verb = QStringLiteral("layout except");
        } else if (!kVerbs.contains(verb)) {
            throw fail(QStringLiteral("unknown command \"%1\"").arg(verb));
        }
        c.verb = verb;

        auto needName = [&]() {
            const QString name = takeWord(rest);
            if (name.isEmpty()) throw fail(QStringLiteral("\"%1\" needs a control name").arg(verb));
            return name;
        };
        auto needText = [&](const QString &what) {
            const QString t = chopRight(rest);
            if (t.trimmed().isEmpty()) throw fail(QStringLiteral("\"%1\" needs %2").arg(verb, what));
            return t;
        };

        if (verb == QLatin1String("config")) {
            if (!c.clerk.isEmpty()) throw fail(QStringLiteral("config belongs to the whole scenario, not to a clerk"));
            if (!rest.trimmed().isEmpty())
                throw fail(QStringLiteral("config takes its settings on the lines below it"));
            while (i < lines.size() && !isBlank(lines[i])) {
                if (!isComment(lines[i])) c.block << chopRight(lines[i]).trimmed();
                ++i;
            }
        } else if (verb == QLatin1String("start")) {
            c.args = words(rest);
            if (!c.args.isEmpty() && c.args.first().startsWith(u'@')) {
                if (!c.clerk.isEmpty()) throw fail(QStringLiteral("the clerk is named twice"));
                c.clerk = c.args.takeFirst().mid(1);
            }
        } else if (verb == QLatin1String("type") || verb == QLatin1String("expect selection")) {
            c.args << needName() << chopRight(rest);
        } else if (verb == QLatin1String("set") || verb == QLatin1String("expect text")) {
            c.args << needName() << chopRight(rest);
        } else if (verb == QLatin1String("expect match")) {
            c.args << needName() << needText(QStringLiteral("a regular expression"));
        } else if (verb == QLatin1String("click") || verb == QLatin1String("doubleclick") ||
                   verb == QLatin1String("rightclick")) {
            c.args << needName();
            const QStringList cell = words(rest);
            if (!cell.isEmpty()) {
                bool okRow = false, okCol = false;
                if (cell.size() == 2) {
                    cell[0].toInt(&okRow);
                    cell[1].toInt(&okCol);
                }
                if (!okRow || !okCol)
                    throw fail(
                            QStringLiteral("\"%1\" takes a control name and optionally a row and a column").arg(verb));
                c.args << cell;
            }
        } else if (verb == QLatin1String("drag")) {
            // drag <control> <row> <col> <row> <col> [left|right]
            // drag <control> <row> <col> onto <control> [left|right]
            c.args << needName();
            QStringList cells = words(rest);
            QString button = QStringLiteral("left");
            if (cells.size() >= 4 && cells[2] == QLatin1String("onto")) {
                if (cells.size() == 5) button = cells.takeLast().toLower();
                bool ok = cells.size() == 4 && (button == QLatin1String("left") || button == QLatin1String("right"));
                for (int i = 0; i < 2 && ok; ++i) cells[i].toInt(&ok);
                if (!ok)
                    throw fail(QStringLiteral("\"drag ... onto\" takes a control name, the row and column dragged "
                                              "from, onto and the control dropped on, and optionally the button "
                                              "(left or right)"));
            } else {
                if (cells.size() == 5) button = cells.takeLast().toLower();
                bool ok = cells.size() == 4 && (button == QLatin1String("left") || button == QLatin1String("right"));
                for (const QString &n : cells) {
                    bool isNumber = false;
                    n.toInt(&isNumber);
                    ok = ok && isNumber;
                }
                if (!ok)
                    throw fail(QStringLiteral("\"drag\" takes a control name, the row and column dragged from, the "
                                              "row and column dropped on, and optionally the button (left or right)"));
            }
            c.args << cells << button;
        } else if (verb == QLatin1String("key")) {
            c.args << needName() << needText(QStringLiteral("a key"));
        } else if (verb == QLatin1String("expect focus") || verb == QLatin1String("expect enabled") ||
                   verb == QLatin1String("expect disabled") || verb == QLatin1String("expect checked") ||
                   verb == QLatin1String("expect unchecked") || verb == QLatin1String("expect centred") ||
                   verb == QLatin1String("expect maximised")) {
            c.args << needName();
            // A window centred up and down only keeps its own left edge.
            if (verb == QLatin1String("expect centred") && rest.trimmed() == QLatin1String("updown")) {
                c.args << QStringLiteral("updown");
                rest.clear();
            }
            if (!rest.trimmed().isEmpty()) throw fail(QStringLiteral("\"%1\" takes one control name").arg(verb));
        } else if (verb == QLatin1String("expect frame")) {
            // expect frame <control> fixed|sizable [min] [max]
            c.args << needName();
            const QStringList kind = words(rest);
            const bool ok = !kind.isEmpty() &&
                            (kind[0] == QLatin1String("fixed") || kind[0] == QLatin1String("sizable")) &&
                            (kind.size() == 1 || (kind.size() == 2 && (kind[1] == QLatin1String("min") ||
                                                                       kind[1] == QLatin1String("max"))) ||
                             (kind.size() == 3 && kind[1] == QLatin1String("min") && kind[2] == QLatin1String("max")));
            if (!ok) throw fail(QStringLiteral("\"expect frame\" takes a control name, fixed or sizable, then min and max "
                                               "for the buttons the title bar shows"));
            c.args << kind;
        } else if (verb == QLatin1String("menu")) {
            c.args << needText(QStringLiteral("a menu command"));
        } else if (verb == QLatin1String("answer")) {
            const QString button = takeWord(rest);
            if (button.isEmpty()) throw fail(QStringLiteral("\"answer\" needs a button"));
            c.args << button;
            if (!rest.isEmpty()) c.args << chopRight(rest);
        } else if (verb == QLatin1String("expect box") || verb == QLatin1String("expect input")) {
            const QStringList parts = chopRight(rest).split(QStringLiteral(" | "));
            if (parts.first().trimmed().isEmpty()) throw fail(QStringLiteral("\"%1\" needs a title").arg(verb));
            const int most = verb == QLatin1String("expect box") ? 3 : 2;
            if (parts.size() > most) throw fail(QStringLiteral("too many \" | \" fields"));
            c.args = parts;
            // A title that starts with a blank is written with it after the
            // one blank that separates it ("expect box  Title").
            c.args[0] = chopRight(c.args[0]);
        } else if (verb == QLatin1String("layout except")) {
            c.args << needName() << needText(QStringLiteral("the reason the window or control is exempt"));
        } else if (verb == QLatin1String("expect layout")) {
            if (!chopRight(rest).trimmed().isEmpty()) c.args << chopRight(rest).trimmed();
        } else if (verb == QLatin1String("expect no frame")) {
            if (!rest.trimmed().isEmpty()) throw fail(QStringLiteral("\"expect no frame\" takes nothing more"));
        } else if (verb == QLatin1String("expect closebox") || verb == QLatin1String("expect active") ||
                   verb == QLatin1String("closebox")) {
            c.args << needText(QStringLiteral("a window caption"));
        } else if (verb == QLatin1String("expect window") || verb == QLatin1String("expect no window")) {
            c.args << needText(QStringLiteral("a window caption"));
        } else if (verb == QLatin1String("expect query")) {
            QStringList sql;
            if (!rest.trimmed().isEmpty()) sql << rest.trimmed();
            bool separator = false;
            while (i < lines.size() && !isBlank(lines[i])) {
                const QString l = chopRight(lines[i]);
                ++i;
                if (l.trimmed() == QLatin1String("----")) {
                    separator = true;
                    break;
                }
                if (!isComment(l)) sql << l.trimmed();
            }
            if (sql.isEmpty()) throw fail(QStringLiteral("\"expect query\" needs a query"));
            if (separator) {
                while (i < lines.size() && !isBlank(lines[i])) {
                    c.block << lines[i];
                    ++i;
                }
            }
            c.args << sql.join(u' ');
        } else if (verb == QLatin1String("expect ended")) {
            const QStringList w = words(rest);
            if (w.size() > 1) throw fail(QStringLiteral("\"expect ended\" takes at most an exit code"));
            if (w.size() == 1) {
                bool ok = false;
                w[0].toInt(&ok);
                if (!ok) throw fail(QStringLiteral("the exit code must be a number"));
                c.args << w[0];
            }
        } else if (verb == QLatin1String("sql")) {
            c.args << needText(QStringLiteral("a statement"));
        } else if (verb == QLatin1String("wait")) {
            const QStringList w = words(rest);
            if (w.size() > 1) throw fail(QStringLiteral("\"wait\" takes at most a number of milliseconds"));
            if (w.size() == 1) {
                bool ok = false;
                const int ms = w[0].toInt(&ok);
                if (!ok || ms < 0) throw fail(QStringLiteral("\"wait\" takes a number of milliseconds"));
                c.args << w[0];
            }
        } else if (verb == QLatin1String("process-events") || verb == QLatin1String("end")) {
            if (!rest.trimmed().isEmpty()) throw fail(QStringLiteral("\"%1\" takes nothing more").arg(verb));
        }

        if (!c.clerk.isEmpty() && !isProgramVerb(c.verb))
            throw fail(QStringLiteral("\"%1\" runs in the runner and takes no clerk").arg(c.verb));
        out << c;
    }
}

} // namespace

QList<Command> parseScript(const QString &text, const QString &scriptPath)
{
    const QString folder = scriptPath.isEmpty() ? QDir::currentPath() : QFileInfo(scriptPath).absolutePath();
    IncludeStack stack;
    if (!scriptPath.isEmpty()) stack << QDir::cleanPath(QFileInfo(scriptPath).absoluteFilePath());
    QList<Command> out;
    parseFile({text, QString(), folder}, folder, stack, out);
    return out;
}

QString Command::location() const
{
    return file.isEmpty() ? QStringLiteral("line %1").arg(line) : QStringLiteral("%1, line %2").arg(file).arg(line);
}

QJsonObject Command::toJson() const
{
    QJsonObject o;
    o[QStringLiteral("line")] = line;
    o[QStringLiteral("file")] = file;
    o[QStringLiteral("verb")] = verb;
    o[QStringLiteral("args")] = QJsonArray::fromStringList(args);
    o[QStringLiteral("block")] = QJsonArray::fromStringList(block);
    o[QStringLiteral("source")] = source;
    return o;
}

Command Command::fromJson(const QJsonObject &o)
{
    Command c;
    c.line = o.value(QStringLiteral("line")).toInt();
    c.file = o.value(QStringLiteral("file")).toString();
    c.verb = o.value(QStringLiteral("verb")).toString();
    for (const auto &v : o.value(QStringLiteral("args")).toArray()) c.args << v.toString();
    for (const auto &v : o.value(QStringLiteral("block")).toArray()) c.block << v.toString();
    c.source = o.value(QStringLiteral("source")).toString();
    return c;
}

} // namespace scenario
