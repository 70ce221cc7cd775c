#pragma once
// The file chooser of the SQL window and the import: a Qt file dialog, or
// the chooser a test installs. A cancelled dialog, an empty answer and a name
// with wildcards ("*.csv" left in the box) all give no path.

#include <QString>
#include <functional>
#include <optional>

struct FileChoice {
    QString title;
    QString filter;  // Qt's filter text: "Script Files (*.scr *.SCR)"
    bool save = false;
};

std::optional<QString> chooseFile(const FileChoice &choice);

// Tests: answers every chooseFile in place of the dialog (an empty function
// restores the dialog).
using FileChooser = std::function<std::optional<QString>(const FileChoice &)>;
void setFileChooser(FileChooser chooser);
