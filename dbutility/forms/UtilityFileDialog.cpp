#include "forms/UtilityFileDialog.h"

#include "ui/WindowPlace.h"

#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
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

// The dialog with a default extension. A save dialog adds it to a name typed
// without one ("New" becomes "New.MDB"). An open dialog takes the name with it
// when that file is there ("Company" finds "Company.MDB", and "company.mdb",
// as the filter lists both spellings), else the name as typed when that is
// there, so a file without an extension can still be chosen. Where the file
// need not exist yet (an export to create), a name that names neither takes
// the extension, as in a save dialog.
class DefaultExtensionFileDialog : public QFileDialog {
public:
    DefaultExtensionFileDialog(QWidget *parent, const QString &title, const QString &extension, bool save)
            : QFileDialog(parent, title), m_openExtension(save ? QString() : extension)
    {
        if (save && !extension.isEmpty()) setDefaultSuffix(extension);
    }

protected:
    void accept() override
    {
        if (!m_openExtension.isEmpty()) {
            const QStringList typed = selectedFiles();
            const QString typedName = typed.size() == 1 ? QFileInfo(typed.front()).fileName() : QString();
            if (!typedName.isEmpty() && !typedName.contains(QLatin1Char('.')) &&
                !typedName.contains(QLatin1Char('*')) && !typedName.contains(QLatin1Char('?'))) {
                const QString extended = openName(typed.front());
                // The name box holds the focus, where selectFile() leaves it as typed.
                auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                if (name && !extended.isEmpty()) name->setText(extended);
            }
        }
        QFileDialog::accept();
    }

private:
    // The name taken for a path typed without an extension; empty: the path as typed.
    QString openName(const QString &typed) const
    {
        QStringList spellings{m_openExtension, m_openExtension.toUpper(), m_openExtension.toLower()};
        spellings.removeDuplicates();
        for (const QString &extension : spellings) {
            const QString extended = typed + QLatin1Char('.') + extension;
            if (QFileInfo(extended).isFile()) return extended;
        }
        if (fileMode() != QFileDialog::AnyFile || QFileInfo::exists(typed)) return QString();
        return typed + QLatin1Char('.') + m_openExtension;
    }

    QString m_openExtension;
};

} // namespace

QString chooseUtilityFile(QWidget *parent, const FileDialogRequest &request)
{
    DefaultExtensionFileDialog dialog(parent, request.title, request.defaultSuffix, request.save);
    dialog.setObjectName(QStringLiteral("Dialog1"));
    prepareFileNameDialog(&dialog, request.save, request.mustExist);
    dialog.setNameFilters(qtFilters(request.filter));
    // A name typed into the box is completed in the box itself, not in a
    // list that pops up under it: a pop-up list still open when Enter takes
    // the name holds the keyboard, and once the dialog is gone the window
    // manager hands the focus back to none of the program's windows, so the
    // window that asked for the file is not active and takes no keys.
    if (auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")); name && name->completer())
        name->completer()->setCompletionMode(QCompleter::InlineCompletion);
    if (!lastName().isEmpty()) dialog.setDirectory(QFileInfo(lastName()).absolutePath());
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    else if (!lastName().isEmpty())
        dialog.selectFile(lastName());
    const std::optional<QString> file = execFileNameDialog(&dialog);
    if (!file) return QString();
    lastName() = *file;
    return *file;
}

QString utilityDialogFileName() { return lastName(); }
