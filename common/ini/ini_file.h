#pragma once
// Private-profile configuration files ("TAV.INI" and the like).
//
// Format: sections headed by their name in square brackets, followed by lines
// "key=value". Blank lines, comment lines (";" or "#") and any other line are
// kept as they stand when the file is written back.
//
// Reading, as the programs have always relied on:
//  - section and key names are matched without regard to case; surrounding
//    blanks around names and values are ignored;
//  - when a section or key occurs twice, the first one counts;
//  - a value written between a matching pair of double quotes or apostrophes
//    is returned without them;
//  - a missing file, section or key gives the caller's default text;
//  - a value is read into a field of a given width that holds the characters
//    and a terminating null, so at most (width - 1) characters come back and a
//    longer value is cut (an 85-character path read with width 80 gives its
//    first 79 characters). The default text is returned whole. Null
//    characters are never part of a value.
//
// Writing one key rewrites only that key's line (or adds the key at the end of
// its section, or the section at the end of the file); every other section,
// key, comment and blank line stays as it was. Files are UTF-8 with "\n" line
// ends; files with CR LF line ends are read as well (and written back with
// "\n"). A byte-order mark at the start is skipped.

#include <QString>
#include <QStringList>
#include <optional>

class IniFile {
public:
    // Width that means "no field limit".
    static constexpr int Unlimited = 0;

    // Reads and parses the file now. A missing or unreadable file reads as empty.
    explicit IniFile(const QString &path);

    const QString &path() const { return m_path; }
    // True when the file was found and read.
    bool fileRead() const { return m_read; }

    // The whole value of section/key, or nullopt when the section or key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;
    bool hasSection(const QString &section) const;

    // The value of section/key cut to (width - 1) characters, or defaultText
    // (whole) when the section or key is missing. width <= 0 means no limit;
    // width 1 gives an empty text for a present key.
    QString readString(const QString &section, const QString &key, const QString &defaultText,
                       int width = Unlimited) const;

    // One-shot read of a file: IniFile(path).readString(section, key, defaultText, width).
    static QString readString(const QString &path, const QString &section, const QString &key,
                              const QString &defaultText, int width = Unlimited);

    // Sets section/key to value in the file, creating the file (not its folder),
    // the section or the key when missing; every other line is kept. The file is
    // replaced atomically, so a failure leaves the old file intact.
    // Returns false (and changes nothing) when the file cannot be written, or when
    // a name or the value would not read back as given: an empty section or key,
    // a line break in any of the three, "]" in the section, "=" in the key, or a
    // key starting with "[", ";" or "#".
    static bool writeString(const QString &path, const QString &section, const QString &key, const QString &value);

private:
    struct Line {
        QString text;    // the line as it stands in the file, without its line end
        QString section; // for a section header: the section name
        QString key;     // for a key line: the key name
        QString value;   // for a key line: the value (unquoted)
        enum Kind { Other, Section, Key } kind = Other;
    };
    static Line parseLine(const QString &text);
    static QList<Line> parseText(const QString &text);
    // Index of the first header of section, or -1.
    static int findSection(const QList<Line> &lines, const QString &section);

    QString m_path;
    bool m_read = false;
    QList<Line> m_lines;
};
