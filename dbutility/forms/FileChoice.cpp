#include "forms/FileChoice.h"

#include <QFileDialog>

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
        const QString chosen = choice.save ? QFileDialog::getSaveFileName(nullptr, choice.title, QString(), choice.filter,
                                                                         nullptr, QFileDialog::DontConfirmOverwrite)
                                           : QFileDialog::getOpenFileName(nullptr, choice.title, QString(), choice.filter);
        if (!chosen.isEmpty()) path = chosen;
    }
    if (!path || path->trimmed().isEmpty() || path->contains(QLatin1Char('*')) || path->contains(QLatin1Char('?')))
        return std::nullopt;
    return path;
}
