#pragma once
// The customer and supplier master files: one window class for both twins,
// DebtorsMasterFile ("Debtors Master File", table Debtors) and
// CreditorsMasterFile ("Creditors Master File", table Creditors); what
// differs is data (AccountKind).
//
// The window shows one account of its rows (every company and branch, in
// company, branch, code order: a copy of its pick list's rows) through its
// data control Data1 (a RecordBinder): the address, contact and trading boxes
// are bound and saved when the row is left or the window closes, the edited
// row marked against other clerks' edits; the code, name, branch, lists,
// ticks and ageing labels are filled at every reposition, from the row as it
// is stored now. Showing a row writes nothing.
//
// The account shown is published as an AccountKey (currentAccount(), the
// accountChanged signal): the enquiries and editors opened from here take it
// when they open, and those that follow the master file take it again when it
// changes; nothing reads this window's controls.
//
// Moving: a code typed into CodeSelect completes as it is typed and moves the
// form when the box loses the focus (in the branch shown); Page Down or a
// double click opens the pick list with the Tag "Master File", whose pick
// positions the form; a pick-list row dropped on the form or a frame moves it
// to that account (in the dropped row's branch); another kind of drop is
// refused with "Drag And Drop Incompatible". Enter moves on as Tab; F1 opens
// the help (customers).
//
// Commands: New opens the new-record dialog; Delete asks "Confirm Deletion"
// and deletes the row shown (never an account with transactions); Change Name
// renames it (Cancel or a blank answer changes nothing); both seek a code
// typed over the account shown first, and do nothing to any account when it
// names none; a choice in Rep, Category, Area or Price List and a click on a
// tick write that field at once, by ID and company, when it differs from what
// is stored (so choosing back the former item writes it again); a row another
// clerk edits gives 3260 through HandleError and the box shows the stored
// value again.

#ifndef Q_MOC_RUN
#include "accounts/core/AccountCommands.h"
#include "accounts/core/AccountKey.h"
#include "db/recordset.h"
#include "errors/message_sink.h"
#endif

#include "ui/MdiChild.h"

#include <QHash>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

class Database;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class RecordBinder;
struct PickDrag;

enum class BoxedRecord;

class AccountMasterFile : public MdiChild {
    Q_OBJECT

public:
    AccountMasterFile(AccountKind kind, std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~AccountMasterFile() override;

    // The instance name ("DebtorsMasterFile", "CreditorsMasterFile") and the open instance.
    static QString instanceName(AccountKind kind);
    static AccountMasterFile *openInstance(AccountKind kind);
    // The window of the kind with its rows (the pick list's, or the same read
    // afresh), shown; the open one when there is one. The master-file openers
    // call this after the right and show the pick list beside it.
    static AccountMasterFile *openForm(AccountKind kind);
    // The main menu's Master File: the master-file opener of the kind (right
    // 1 / 10, refused: its message and nullptr), then the pick list's Tag
    // becomes "Master File" so a pick positions this window.
    static AccountMasterFile *openMasterFile(AccountKind kind);

    AccountKind kind() const { return m_kind; }
    Database &database() const { return *m_db; }
    std::shared_ptr<Database> databasePtr() const { return m_db; }
    RecordBinder *data1() const { return m_binder; }

    // The account shown (empty when there are no rows) and its name.
    AccountKey currentAccount() const { return m_account; }
    QString currentName() const { return m_name; }
    bool hasRows() const;

    // Gives the window its rows and shows the first.
    void setRows(std::unique_ptr<Recordset> rows);
    // Reads the rows again (after a delete or rename) and shows the row of
    // that ID when it is still there, else the first.
    void reloadRows(std::int64_t keepId = 0);
    // Another clerk deleted an account this window showed or edited: the rows
    // are read again and the form shows the row it stands on, else the first.
    void accountDeleted();

    // Moves to the code of the branch (FindMasterRecord); false, and nothing
    // moves, when there is no such account, after offering the new-record
    // dialog when asked to.
    bool positionOn(const QString &code, const QString &branch, bool offerToCreate = false);
    // A pick that found no account of this company to move to (a customer of
    // another company from the list): the code and name boxes show the account
    // the form stands on again, never another's over its fields.
    void showStandingAccount();

    // The contract with the new-record dialog: it writes the code and branch
    // of a new account into CodeSelect and BranchCode and calls this.
    void CodeSelect_LostFocus();

public slots:
    void Data1_Reposition();
    void CodeSelect_DblClick();
    void NameSelect_DblClick();
    void btnSelect_Click();
    void btnNew_Click();
    void btnDelete_Click();
    // The context menu's Delete: its question first, then what the button checks.
    void deleteFromMenu();
    void btnChangeName_Click();
    void Rep_Click();
    void Category_Click();
    void Area_Click();
    void PriceList_Click();
    void chkSuspended_Click();
    void chkMonthlyBilling_Click();
    void chkInvoiceGroup_Click();
    void DrsSalesInfo_Click();
    void AltDelivery_Click();
    void btnQuotes_Click();
    void btnRequestQuote_Click();
    void SerialNoB_Click();
    void InternalNotesB_Click();
    void StatementNotesB_Click();
    void JobCallB_Click();
    void Exit_Click();

signals:
    // The account shown changed (every reposition).
    void accountChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The code in CodeSelect sought as leaving the box seeks it: the form
    // moved to its account, none has it (the box shows the account shown's
    // code again), or the form could not move to it.
    BoxedRecord seekTypedCode();
    // What the Code and Branch boxes name, a code typed over the account
    // shown sought first.
    BoxedRecord boxedAccount();
    // Deletes the account shown: no record, the question when given, then the delete.
    void deleteShown(const std::optional<MsgRequest> &question);
    void buildControls();
    void fillLists();
    void bindBoxes();
    void showPickList(const QString &search, bool byName, bool front);
    void dropRow(const PickDrag &drag);
    bool acceptsDrags(QObject *watched) const;
    // A list or tick's choice: written when it differs from what is stored.
    void writeField(AccountField field, const Variant &value, const std::function<void()> &showStored);
    void showStoredField(AccountField field);
    QString listText(AccountField field) const;

    AccountKind m_kind;
    std::shared_ptr<Database> m_db;
    std::unique_ptr<Recordset> m_rows;
    RecordBinder *m_binder = nullptr;
    AccountKey m_account;
    QString m_name;
    QHash<int, Variant> m_stored; // the list and tick values stored for the row shown
    bool m_filling = false;

    QToolButton *btnNew = nullptr;
    QToolButton *btnDelete = nullptr;
    QToolButton *btnSelect = nullptr;
    QToolButton *btnChangeName = nullptr;
    QPushButton *ExitButton = nullptr;
    QLineEdit *CodeSelect = nullptr;
    QLineEdit *NameSelect = nullptr;
    QLineEdit *BranchCode = nullptr;
    QLineEdit *Branchname = nullptr;
    QComboBox *Rep = nullptr;
    QComboBox *Category = nullptr;
    QComboBox *Area = nullptr;
    QComboBox *PriceList = nullptr;
    QComboBox *ExchangeCombo = nullptr;
    QCheckBox *chkSuspended = nullptr;
    QCheckBox *chkMonthlyBilling = nullptr;
    QCheckBox *chkInvoiceGroup = nullptr;
    QLabel *BalTotal = nullptr;
    QLabel *BalCurr = nullptr;
    QLabel *Bal30 = nullptr;
    QLabel *Bal60 = nullptr;
    QLabel *Bal90 = nullptr;
    QLabel *Bal120 = nullptr;
    QPushButton *DrsSalesInfo = nullptr;
    QList<QGroupBox *> m_frames;
};

// What other areas supply to the master files (empty while pending).
struct MasterFileHooks {
    // The right-click context menu of the form's background (its Tag
    // "CustomersMaster File" / "SuppliersMaster File"), supplied by the master records.
    std::function<void(AccountMasterFile &form, QPoint globalPos, const QString &context)> showContextMenu;
    // The job and call history window of a customer (the diary's Contact window).
    std::function<void(const AccountKey &customer, const QString &name)> showContactLog;
    // The supplier quote request selection for a supplier code (job cards' JobCardSelect).
    std::function<void(const AccountKey &supplier)> showSupplierQuoteRequests;
    // The list windows of the side views (the pick lists' list window).
    std::function<void(AccountKind kind, const AccountKey &account)> showAlternativeAddresses;
    std::function<void(const AccountKey &customer, const QString &name)> showCustomerQuotes;
    std::function<void(AccountKind kind, const AccountKey &account)> showUnits;
};
MasterFileHooks &masterFileHooks();

// The main menu's openers (the customer "&Master File" and supplier "Ma&ster File" buttons).
class TaMainMenu;
void openCustomerMasterFile(TaMainMenu &menu);
void openSupplierMasterFile(TaMainMenu &menu);
