#pragma once
// The utility's main menu: its first and last window. It opens, creates,
// repairs (compacts into a new file) and upgrades database files and sets up the
// equalisation of a file's structure; opening and creating fill the database
// window. Closing it asks first, then closes every database and ends the program.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

class TavUtilsMainMenu : public QWidget {
public:
    explicit TavUtilsMainMenu(QWidget *parent = nullptr);

    // The one main menu of the run (created on first use).
    static TavUtilsMainMenu &instance();

    // "Open A Database": the path from the command line when the start-up calls
    // it with one, else from the file dialog; the login prompts; the open.
    void openDatabase(const QString &commandLine = QString());
    void createDatabase();
    void repairDatabase();
    void equaliseDatabase();
    void upgradeDatabase();

    // "version <major>.<minor>.<revision>"
    static QString versionText(int major, int minor, int revision);
    void setVersionCaption(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The user name and password prompts; false when the user name is cancelled.
    bool login(const QString &fileName);
    QPushButton *m_equalise = nullptr;
    QLabel *m_version = nullptr;
};

// "The path that you have selected does not contain a valid database file ..."
void showInvalidDatabasePath();
