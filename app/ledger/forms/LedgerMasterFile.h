#pragma once
// The ledger master file LedgerMasterFile ("General Ledger Master File"): one
// ledger account of the current company at a time, through its data control
// Data1 (a RecordBinder over a copy of the General Ledger pick list's rows).
// The type, parent, department and budget boxes are bound and saved when the
// row is left or the window closes; the cost-ledger choice is written at once;
// the code, name, branch, actuals and previous-year figures are shown from the
// row as stored at every reposition. The period headings follow the year end
// of the company's main-branch settings ("Previous Year 1" shows the
// Year1Actual figures; "Previous Year 2" shows 0.00).
//
// Moving: a code typed into CodeSelect moves the form when the box loses the
// focus (the branch shown first); a click in NameSelect finds the account of
// the whole typed name; Page Down or a double click opens the pick list with
// the Tag "Master File", whose pick positions the form.
//
// Commands: New opens the new-record dialog; Delete asks "Delete Item" and
// deletes the row shown (never an account with ledger transactions at its
// branch: "Transaction Records Exist"); Change Name renames it (Cancel or a
// blank answer changes nothing); "&Transactions" opens the account's ledger
// transactions. Delete and Change Name seek a code typed over the account
// shown first, and do nothing to any account when it names none.

#ifndef Q_MOC_RUN
#include "accounts/core/AccountKey.h"
#include "ledger/core/LedgerAccount.h"
#include "db/recordset.h"
#include "errors/message_sink.h"
#endif

#include "ui/MdiChild.h"

#include <QList>
#include <memory>
#include <optional>
#include <utility>

class Database;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class RecordBinder;
struct PickDrag;

enum class BoxedRecord;

class LedgerMasterFile : public MdiChild {
    Q_OBJECT

public:
    explicit LedgerMasterFile(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~LedgerMasterFile() override;

    static QString instanceName();
    static LedgerMasterFile *openInstance();
    // The window with its rows, shown (the open one when there is one).
    static LedgerMasterFile *openForm();
    // The main menu's Master File: the opener (right 18), then the pick list's Tag "Master File".
    static LedgerMasterFile *openMasterFile();

    RecordBinder *data1() const { return m_binder; }
    AccountKey currentAccount() const { return m_account; }
    bool hasRows() const;

    void setRows(std::unique_ptr<Recordset> rows);
    void reloadRows(std::int64_t keepId = 0);
    bool positionOn(const QString &code, const QString &branch, bool offerToCreate = false);
    // A new account is shown: without a type it would stand apart in the ledger's reports, so the parent
    // accounts list (whose row gives the parent and its type) is offered with the focus on the parent.
    void offerAccountType();

    // The new-record dialog writes the code and branch and calls this.
    void CodeSelect_LostFocus();
    // A row dropped on the form: a General Ledger code moves the form to that
    // account (in the row's branch); anything else is refused.
    void HandleLedgerDrop(const PickDrag &drag);
    // A row of the branch, parent account or department list, picked in the
    // list or dropped on its field: the branch code (and its name), the
    // parent account's description (and its account type), the department.
    void takeBranch(const QString &code);
    void takeParentAccount(const QString &parent, const QString &accountType);
    void takeDepartment(const QString &department);

public slots:
    void Data1_Reposition();
    void CodeSelect_DblClick();
    void NameSelect_Click();
    void btnSelect_Click();
    void btnNew_Click();
    void btnDelete_Click();
    // The context menu's Delete: its question first, then what the button checks.
    void deleteFromMenu();
    void btnChangeName_Click();
    void cmbCostLedger_Click();
    void DrsSalesInfo_Click();
    void Exit_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The code in CodeSelect sought at BranchCode's branch: the form moved to
    // its account, no account of the branch has it, or the form could not
    // move to it.
    BoxedRecord seekTypedCode();
    // What the Code and Branch boxes name, a code typed over the account
    // shown sought first.
    BoxedRecord boxedAccount();
    // Deletes the account shown: no record, the question when given, then the delete.
    void deleteShown(const std::optional<MsgRequest> &question);
    void buildControls();
    // The combo box on the stored cost-ledger code of the account shown.
    void showStoredCostLedger();
    bool acceptsDrags(QObject *watched) const;
    // A row dropped on the branch, parent account or department field: taken
    // from its own list, refused from any other.
    void dropOnField(QObject *field, const PickDrag &drag);
    void showPickList(const QString &search, bool byName);
    // Before the account is stored: a type that is no account category yet is
    // made one with the account (in its save's transaction), the clerk saying
    // its statement; false (the record stays unsaved) when the clerk cancels
    // to correct it.
    bool confirmAccountType();

    std::shared_ptr<Database> m_db;
    std::unique_ptr<Recordset> m_rows;
    RecordBinder *m_binder = nullptr;
    AccountKey m_account;
    QString m_storedCostLedger;
    // The account category the save being made adds with the account.
    std::optional<std::pair<QString, AccountStatement>> m_newCategory;
    bool m_filling = false;

    QLineEdit *CodeSelect = nullptr;
    QLineEdit *NameSelect = nullptr;
    QLineEdit *BranchCode = nullptr;
    QLineEdit *BranchName = nullptr;
    QComboBox *cmbCostLedger = nullptr;
    QLineEdit *txtCostLedger = nullptr;
    QList<QLabel *> Period, SalesCurr, SalesHist1, SalesHist2;
    QList<QLineEdit *> Budget;
    QList<QGroupBox *> m_frames;
};
