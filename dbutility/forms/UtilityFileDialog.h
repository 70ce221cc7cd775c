#pragma once
// The utility's one file dialog (Dialog1): every window of the utility asks for
// a path through it, and the name last chosen is offered again next time
// (in its folder, unless the request names another file name to start with).
// Cancel gives an empty path, so a cancelled dialog never names a file.

#include <QString>

class QWidget;

struct FileDialogRequest {
    QString title;
    QString filter;        // "Name|*.EXT|Name|*.EXT" as the windows write it
    bool save = false;     // a save dialog (the file need not exist) or an open one
    bool mustExist = true; // open dialogs: only an existing file is accepted
    QString fileName;      // the name the dialog opens with ("*.CSV"); empty: the last one chosen
    QString defaultSuffix; // the extension of a name typed without one ("MDB"); empty: none
};

// Shows the dialog (modal, object name "Dialog1"); the chosen path, or empty on Cancel.
QString chooseUtilityFile(QWidget *parent, const FileDialogRequest &request);

// The name the dialog holds now (the last one chosen; empty before any).
QString utilityDialogFileName();
