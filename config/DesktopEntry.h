#pragma once
// The program-group shortcut as a freedesktop desktop entry: a ".desktop" file
// in the user's applications folder ($XDG_DATA_HOME/applications, else
// ~/.local/share/applications), in a subfolder named after the program group,
// named after the shortcut's label. It starts the target program with the
// arguments given.

#include <QString>
#include <QStringList>

namespace desktopentry {

// The user's applications folder (not created here).
QString applicationsFolder();

// The file the shortcut is written to: applications/<group>/<label>.desktop,
// with "/" in the names replaced by "-" (a blank label takes the group's name).
QString entryPath(const QString &group, const QString &label);

// One argument quoted for the Exec key as the freedesktop desktop entry format requires:
// arguments holding a reserved character are put in double quotes (with '"',
// '`', '$' and '\' escaped), '%' is doubled; the string-level escaping of '\'
// is applied as well.
QString quoteExecArgument(const QString &argument);
// The whole Exec value.
QString execLine(const QString &program, const QStringList &arguments);

// The full text of the entry.
QString entryText(const QString &name, const QString &program, const QStringList &arguments);

struct Result {
    bool ok = false;
    QString path;  // the entry's file
    QString error; // why it failed
};

// Writes the entry (creating its folders) and reads it back; ok only when the
// file holds exactly what was written.
Result createShortcut(const QString &group, const QString &label, const QString &program, const QStringList &arguments);

} // namespace desktopentry
