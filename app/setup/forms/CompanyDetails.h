#pragma once
// "Company Details": the names, registration and VAT numbers, addresses,
// adverts, telephone numbers and invoice message of each branch row of the
// current company, edited in place (bound boxes written when the row is left
// or the window closes; no save button). Program set-up opens it with the
// accounts set-up window (AccSetup) hidden beside it; "&Accounts" shows that
// one and hides this one. The branch shown is chosen from the "Select Branch"
// list opened here (double click or a drop): both windows move to that branch
// by its key. A row dragged from the branch list opened for another caller, or
// from any other list, is refused with "Only branches may be dropped onto this
// form". The business name is not typed in: Change Name beside it (and the
// window's context menu) renames the company on all its rows. Exit closes the
// set-up windows and the configuration menu.

#include "ui/MdiChild.h"

#include <QString>
#include <functional>
#include <memory>

class Database;
class QLineEdit;
class QPushButton;
class Recordset;
class RecordBinder;
struct PickDrag;

// Shows the take-on window (TakeOnMenu) when its window supplies this; until
// then the "&Take On" buttons of the company details and accounts set-up
// windows are disabled with their pending note.
std::function<void()> &takeOnMenuOpener();
// Gives a "&Take On" button its state and its click (hiding `from` after it).
void wireTakeOnButton(QPushButton *button, QWidget *from);

// The branch of the set-up row a window's binder shows, and a move of the
// binder to the row of a branch (by its key; it stays put when there is none).
QString boundBranchCode(RecordBinder &binder);
bool showBranchRow(RecordBinder &binder, const QString &branch);

class CompanyDetails : public MdiChild {
    Q_OBJECT

public:
    explicit CompanyDetails(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~CompanyDetails() override;

    // Program set-up: the window (made when none is open) on the company's rows,
    // with AccSetup made hidden beside it unless withAccounts is false (program
    // set-up makes it only once the clerk's right to it has been tested).
    static CompanyDetails *open(const std::shared_ptr<Database> &db, bool withAccounts = true);
    // The accounts set-up window beside it, made hidden when none is open.
    static void prepareAccounts(const std::shared_ptr<Database> &db);

    // The branch shown ("" when the row has none).
    QString branchCode() const;
    // Moves this window and AccSetup to the company's row of the branch; false when it has none.
    bool showBranch(const QString &branch);
    // A row dropped or picked from a list window.
    void dropBranch(const PickDrag &drag);

    RecordBinder *binder() const { return m_binder; }

public slots:
    void Exit_Click();
    void Accounts_Click();
    void btnBranchCode_Click();
    // "Change Name" beside the business name: asks for the company's new name, as the window's context
    // menu does; the window, the main window's caption and the main menu show it at once.
    void btnChangeName_Click();
    // The rows read again (the company renamed), on the branch shown.
    void reloadRows();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::shared_ptr<Database> m_db;
    std::unique_ptr<Recordset> m_rs;
    RecordBinder *m_binder = nullptr;
    QLineEdit *m_companyCode = nullptr;
    QLineEdit *m_branchCode = nullptr;
};
