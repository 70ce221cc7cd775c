#include "forms/UtilityFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {

QString &lastName()
{
    static QString name;
    return name;
}

// "Name|*.MDB|Other|*.DBF" -> "Name (*.MDB *.mdb)", "Other (*.DBF *.dbf)", and every file.
QStringList qtFilters(const QString &filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString pattern = parts.at(i + 1);
        QStringList patterns{pattern};
        if (pattern.toLower() != pattern) patterns << pattern.toLower();
        out << QStringLiteral("%1 (%2)").arg(parts.at(i), patterns.join(QLatin1Char(' ')));
    }
    if (parts.size() == 1 && !filter.isEmpty()) out << QStringLiteral("%1 (%1 %2)").arg(filter, filter.toLower());
    out << QStringLiteral("All files (*)");
    return out;
}

} // namespace

QString chooseUtilityFile(QWidget *parent, const FileDialogRequest &request)
{
    QFileDialog dialog(parent, request.title);
    dialog.setObjectName(QStringLiteral("Dialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save || !request.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(qtFilters(request.filter));
    if (!lastName().isEmpty()) {
        dialog.setDirectory(QFileInfo(lastName()).absolutePath());
        dialog.selectFile(request.fileName.isEmpty() ? lastName() : request.fileName);
    } else if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    if (dialog.exec() != QDialog::Accepted) return QString();
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return QString();
    lastName() = files.front();
    return files.front();
}

QString utilityDialogFileName() { return lastName(); }
