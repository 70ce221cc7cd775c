#include "ini/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Splits file text into lines without their "\n" or "\r\n" ends.
QStringList splitLines(QString text)
{
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return lines;
}

bool readWholeFile(const QString &path, QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    text = QString::fromUtf8(file.readAll());
    return true;
}

} // namespace

IniFile::Line IniFile::parseLine(const QString &text)
{
    Line line;
    line.text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('['))) {
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        line.section = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
        line.kind = Line::Section;
        return line;
    }
    if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'))) return line;
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    if (eq <= 0) return line;
    line.key = trimmed.left(eq).trimmed();
    if (line.key.isEmpty()) return line;
    QString value = trimmed.mid(eq + 1).trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    line.value = value;
    line.kind = Line::Key;
    return line;
}

QList<IniFile::Line> IniFile::parseText(const QString &text)
{
    QList<Line> lines;
    for (const QString &t : splitLines(text)) lines.append(parseLine(t));
    return lines;
}

int IniFile::findSection(const QList<Line> &lines, const QString &section)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Line::Section && sameName(lines[i].section, section)) return i;
    return -1;
}

IniFile::IniFile(const QString &path) : m_path(path)
{
    QString text;
    if (QFileInfo(path).isFile() && readWholeFile(path, text)) {
        m_read = true;
        m_lines = parseText(text);
    }
}

bool IniFile::hasSection(const QString &section) const { return findSection(m_lines, section) >= 0; }

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const int start = findSection(m_lines, section);
    if (start < 0) return std::nullopt;
    for (int i = start + 1; i < m_lines.size() && m_lines[i].kind != Line::Section; ++i)
        if (m_lines[i].kind == Line::Key && sameName(m_lines[i].key, key)) return m_lines[i].value;
    return std::nullopt;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultText, int width) const
{
    const std::optional<QString> found = value(section, key);
    if (!found) return defaultText;
    QString text = *found;
    text.remove(QChar(0));
    if (width > 0 && text.size() > width - 1) {
        qsizetype keep = width - 1;
        // Never leave half of a character that takes two UTF-16 units.
        if (keep > 0 && text.at(keep - 1).isHighSurrogate()) --keep;
        text.truncate(keep);
    }
    return text;
}

QString IniFile::readString(const QString &path, const QString &section, const QString &key, const QString &defaultText,
                            int width)
{
    return IniFile(path).readString(section, key, defaultText, width);
}

bool IniFile::writeString(const QString &path, const QString &section, const QString &key, const QString &value)
{
    auto hasLineBreak = [](const QString &s) { return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')); };
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    if (sectionName.isEmpty() || keyName.isEmpty()) return false;
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) return false;
    if (sectionName.contains(QLatin1Char(']')) || keyName.contains(QLatin1Char('='))) return false;
    if (keyName.startsWith(QLatin1Char('[')) || keyName.startsWith(QLatin1Char(';')) ||
        keyName.startsWith(QLatin1Char('#')))
        return false;

    QList<Line> lines;
    if (QFileInfo::exists(path)) {
        QString text;
        if (!QFileInfo(path).isFile() || !readWholeFile(path, text)) return false;
        lines = parseText(text);
    }

    const int start = findSection(lines, sectionName);
    if (start < 0) {
        if (!lines.isEmpty() && !lines.last().text.trimmed().isEmpty()) lines.append(parseLine(QString()));
        lines.append(parseLine(QLatin1Char('[') + sectionName + QLatin1Char(']')));
        lines.append(parseLine(keyName + QLatin1Char('=') + value));
    } else {
        int end = start + 1;
        while (end < lines.size() && lines[end].kind != Line::Section) ++end;
        int keyLine = -1;
        for (int i = start + 1; i < end; ++i)
            if (lines[i].kind == Line::Key && sameName(lines[i].key, keyName)) {
                keyLine = i;
                break;
            }
        if (keyLine >= 0) {
            lines[keyLine] = parseLine(lines[keyLine].key + QLatin1Char('=') + value);
        } else {
            // After the section's last non-blank line, so the blank line before
            // the next section stays where it was.
            int insertAt = start + 1;
            for (int i = start + 1; i < end; ++i)
                if (!lines[i].text.trimmed().isEmpty()) insertAt = i + 1;
            lines.insert(insertAt, parseLine(keyName + QLatin1Char('=') + value));
        }
    }

    QString out;
    for (const Line &line : lines) {
        out += line.text;
        out += QLatin1Char('\n');
    }
    // Through a symbolic link, the file it points at is replaced, not the link.
    const QFileInfo info(path);
    QSaveFile file(info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath() : path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = out.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
