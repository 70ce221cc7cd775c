#include "forms/FileChoice.h"

#include "forms/UtilityFileDialog.h"

#include "core/UtilityState.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

FileChooser &installed()
{
    static FileChooser chooser;
    return chooser;
}

} // namespace

void setFileChooser(FileChooser chooser) { installed() = std::move(chooser); }

std::optional<QString> chooseFile(const FileChoice &choice, QWidget *parent)
{
    std::optional<QString> path;
    if (installed()) {
        path = installed()(choice);
    } else {
        // The windows check the file themselves (a missing one has its own message).
        const QString chosen = chooseUtilityFile(
                parent, {choice.title, choice.filter, choice.save, false, choice.fileName, choice.defaultSuffix});
        // The window manager hands the focus back only once the dialog is
        // gone: ask for the window again when the events have run.
        if (parent) {
            QPointer<QWidget> window = parent->window();
            QTimer::singleShot(150, window, [window] {
                if (!window) return;
                window->raise();
                window->activateWindow();
            });
        }
        if (!chosen.isEmpty()) path = chosen;
    }
    if (!path || path->trimmed().isEmpty() || !namesOneFile(*path)) return std::nullopt;
    return path;
}
