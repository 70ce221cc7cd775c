#include "forms/FileChoice.h"

#include "forms/UtilityFileDialog.h"

#include "core/UtilityState.h"

namespace {

FileChooser &installed()
{
    static FileChooser chooser;
    return chooser;
}

} // namespace

void setFileChooser(FileChooser chooser) { installed() = std::move(chooser); }

std::optional<QString> chooseFile(const FileChoice &choice)
{
    std::optional<QString> path;
    if (installed()) {
        path = installed()(choice);
    } else {
        // The windows check the file themselves (a missing one has its own message).
        const QString chosen = chooseUtilityFile(nullptr, {choice.title, choice.filter, choice.save, false});
        if (!chosen.isEmpty()) path = chosen;
    }
    if (!path || path->trimmed().isEmpty() || !namesOneFile(*path)) return std::nullopt;
    return path;
}
