#pragma once
// The main menu: a child of the main window with four framed columns of
// buttons (customers, suppliers, general ledger, stock), a top row (Exit,
// Set-up, the title, Modules, Help), the home-page box, and a bottom row with
// the version, the company name and a running date and clock (100 ms).
// What each button does is the command table (MainMenuCommands.h).
//
// Unloading the menu (its Exit button, its close box, or closing the main
// window) asks "Are you sure that you want to exit Tavora?"; anything but Yes
// keeps everything open. Yes ends the program in order: this program's session
// row, the databases of the workspace, the print engine, the error log; the
// other windows are dropped without running their own unload steps.

#include "ui/MdiChild.h"

#include <QString>
#include <memory>

class Database;
class QLabel;
class QLineEdit;
class QTimer;
class TavDIMain;

class TaMainMenu : public MdiChild {
    Q_OBJECT

public:
    // Design size in twips.
    static constexpr int kWidthTwips = 9348;
    static constexpr int kHeightTwips = 5136;

    explicit TaMainMenu(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~TaMainMenu() override;

    Database &database() const { return *m_db; }
    const std::shared_ptr<Database> &databasePtr() const { return m_db; }

    // The load steps: place the menu in the main window, date, time, version,
    // the screen check, the company name, the print engine. Errors go to the
    // central handler as "MainMenu Form_Load".
    void Form_Load();

    // The exit question; on Yes the program's end runs (and true is returned,
    // should the end return at all, as it does under a test's exit function).
    bool Form_QueryUnload();
    bool isEnding() const { return m_ending; }

    // "version <major>.<minor>.<revision>" without leading zeros.
    static QString versionText(int major, int minor, int revision);
    // The program's version text (from the application's version, "a.b.c").
    static QString programVersionText();

    // The main-branch CompanyName of a company, as stored ("" when none).
    static QString companyNameOf(const std::shared_ptr<Database> &db, const QString &companyCode);
    // The current company's name, read afresh, on the menu's company label and
    // in the main window's caption (at login, and again once it is renamed).
    void showCompanyName();

public slots:
    void Exit_Click();
    void HelpButton_Click();
    void TavHomePage_Click();
    void Timer1_Timer();
    // A command button's click: runs its row of the command table.
    void runCommand(const QString &control);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void endOfProgram();

    std::shared_ptr<Database> m_db;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_homePage = nullptr;
    QLineEdit *m_version = nullptr;
    QLabel *m_company = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_time = nullptr;
    QTimer *m_timer = nullptr;
    bool m_ending = false;
};

// Loads the main menu into the main window after a login (or the developer
// start): the main window is made when there is none, captioned with the
// trimmed company name and " - Tavora", shown maximised with the menu in it.
TaMainMenu *openMainMenu(const std::shared_ptr<Database> &db);
// The company renamed: the main menu that is open shows the new name at once
// (its label and the main window's caption); nothing when no menu is open.
void showRenamedCompany();
