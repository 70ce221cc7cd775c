#pragma once
// "Table Modification Progress": the structure equalisation of one database
// file to a template (the program's own of a kind, shown by its caption, or a
// template file, shown by its path). It shows the two, runs the equalisation
// ("Proceed To Modify Database According To Template") and the equalisation of
// the stored queries ("Equalise Query Defs") with their progress, and closes
// by "E&xit" or its close box.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class OwnTemplate;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TableModification : public QWidget {
public:
    TableModification(const QString &templatePath, const QString &modifyPath, QWidget *parent = nullptr);
    // Equalising to the program's own template: the window keeps it (its
    // temporary file goes with the window) and shows its caption, not its path.
    TableModification(std::unique_ptr<OwnTemplate> own, const QString &modifyPath, QWidget *parent = nullptr);
    ~TableModification() override;

    // Runs when the window closes (the main menu comes back with its button enabled).
    void setOnClose(std::function<void()> onClose) { m_onClose = std::move(onClose); }

    void proceedToModify();
    void equaliseQueries();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class TableModificationHost;
    QString m_templatePath;
    std::unique_ptr<OwnTemplate> m_own;
    QLineEdit *m_template = nullptr;
    QLineEdit *m_modify = nullptr;
    QLineEdit *m_current = nullptr;
    QProgressBar *m_tables = nullptr;
    QProgressBar *m_fields = nullptr;
    QLabel *m_fieldsLabel = nullptr;
    std::function<void()> m_onClose;
    int m_ownTemplateHook = -1; // removes the own template should the program end with the window open
};

// Shows the window for the two files (the opener the main menu calls).
TableModification *openTableModification(QWidget *parent, const QString &templatePath, const QString &modifyPath,
                                         std::function<void()> onClose = {});
TableModification *openTableModification(QWidget *parent, std::unique_ptr<OwnTemplate> own, const QString &modifyPath,
                                         std::function<void()> onClose = {});
