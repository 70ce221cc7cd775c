#pragma once
// The file chooser of the SQL window and the import: the utility's one file
// dialog (UtilityFileDialog.h), or the chooser a test installs. A cancelled
// dialog, an empty answer and a name with wildcards ("*.csv" left in the box)
// all give no path, so nothing is ever written to or read from such a name.

#include <QString>
#include <functional>
#include <optional>

struct FileChoice {
    QString title;
    QString filter; // "Name|*.EXT|Name|*.EXT" as the utility's dialog takes it
    bool save = false;
    QString fileName;      // the name the dialog opens with; empty: the last one chosen
    QString defaultSuffix; // the extension of a name typed without one ("csv"); empty: none
};

class QWidget;

// The dialog opens over parent, which is active again when it closes.
std::optional<QString> chooseFile(const FileChoice &choice, QWidget *parent);

// Tests: answers every chooseFile in place of the dialog (an empty function
// restores the dialog).
using FileChooser = std::function<std::optional<QString>(const FileChoice &)>;
void setFileChooser(FileChooser chooser);
