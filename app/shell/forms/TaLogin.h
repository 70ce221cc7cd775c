#pragma once
// The login window: a user name, a password (at most 10 characters, shown as
// "*") and the company (a disabled box holding "00"), over the login picture.
// Loading it runs the first-user check (shell/core/UserLogin.h): the first user
// "vole" when Users is empty, and "First Time Login" while the table's first
// row is that user with its first password.
//
// Login hands the typed name and password to CheckLogin (shell/core/UserLogin.h)
// and shows its result: on success it sets the run's user, company and rights,
// writes this program's session row, clears the user's work rows left by
// sessions that died, opens the main menu and closes itself. A refusal shows
// "Invalid name or password specified" and puts the focus back in the user
// name with its text selected; retries are unlimited. A failure of the database
// goes to the error handler (logged) and leaves the window open.

#include <QString>
#include <QWidget>
#include <memory>

class Database;
class QComboBox;
class QLineEdit;
class QPushButton;
class TaMainMenu;

class TaLogin : public QWidget {
    Q_OBJECT

public:
    // Design size in twips.
    static constexpr int kWidthTwips = 7440;
    static constexpr int kHeightTwips = 5736;

    explicit TaLogin(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~TaLogin() override;

    // The load steps: the first-user check, the window's place, the company box.
    // A failure asks "Error Initialising Program": Yes retries, No ends the
    // program (false is returned should the end return).
    bool Form_Load();

    // The main menu the last successful login opened (nullptr before).
    TaMainMenu *mainMenu() const { return m_menu; }

    // The company code of the Company box: blank gives "00", a one-character
    // code is padded on the left ("7" gives "07").
    static QString companyCodeFrom(const QString &boxText);

public slots:
    void Command1_Click(); // Quit: ends the program at once
    void Command2_Click(); // Login

protected:
    // The background picture (BackgroundPicture.h).
    void paintEvent(QPaintEvent *event) override;

private:
    void UserName_GotFocus();
    void UserPassWord_GotFocus();
    void Combo1_LostFocus();

    std::shared_ptr<Database> m_db;
    QLineEdit *m_userName = nullptr;
    QLineEdit *m_password = nullptr;
    QComboBox *m_company = nullptr;
    QPushButton *m_quit = nullptr;
    QPushButton *m_login = nullptr;
    TaMainMenu *m_menu = nullptr;
};
