#pragma once
// "Accounts Setup": the accounting settings of the current company's branch
// rows, one row at a time: the fourteen default ledger accounts, the document
// styles, counters and prefixes, the financial year end, the option flags and
// setup mode. Bound boxes are written when the row is left or the window closes.
//
//  - A default ledger account is checked when its field is left: a code that is
//    no account of the company and branch shown is refused ("<code> is not an
//    account in the general ledger.", "Invalid Ledger Account") and the stored
//    value comes back; blank is allowed. The ledger list's pick ("AccSetUp..."
//    keys) and its drops fill the field the same way; drops of other lists are
//    not taken. The list opened from a field shows the ledger of the company
//    and branch shown alone, and a typed code completes from that ledger, so
//    both offer only accounts the field takes.
//  - A double click on the year end opens the date picker.
//  - The company-wide columns (the two control accounts, the two VAT accounts,
//    InSetupMode): an accepted change is written to every row of the company at
//    once; the window stays on its row.
//  - The year end, the current period and setup mode can be edited on the main
//    branch "000" only. A year end equal to the calendar's last period end is
//    written to the company's "000" row and the current period shown again; any
//    other date is silently replaced by the calendar's (also when the row is
//    written by a move or the close before the box was left); no date gives
//    "Invalid Date" and keeps the focus; no calendar puts the company into
//    setup mode.
//  - "Preview" previews the chosen invoice style on a sample invoice.

#include "ui/MdiChild.h"

#include <QString>
#include <memory>

class CustPickList;
class Database;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class Recordset;
class RecordBinder;
struct PickDrag;

class AccSetup : public MdiChild {
    Q_OBJECT

public:
    explicit AccSetup(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~AccSetup() override;

    static AccSetup *instance();
    // Shows the window in place of the other set-up window, which is hidden:
    // the first time in its fixed frame, in the middle of the main window up
    // and down and 200 twips from its left edge.
    void showInPlaceOf(QWidget *other);

    QString branchCode() const;
    bool showBranch(const QString &branch);
    RecordBinder *binder() const { return m_binder; }

    // A ledger account chosen in the ledger list for the field of a pick key ("AccSetUp...").
    void pickAccount(const QString &key, const QString &code);
    // The ledger list for the field of a pick key, showing only the accounts of
    // the company and the branch shown.
    CustPickList *showLedgerList(const QString &key);
    // The field of a pick key; nullptr for another key.
    QLineEdit *accountField(const QString &key) const;
    // Leaving a default ledger field: checks the code, writes a company-wide one everywhere.
    bool commitAccountField(QLineEdit *field);
    // Before the row is written by a move or the close: the same for every
    // default ledger field whose text is not the stored code (one whose text
    // Page Down took into the ledger list's search, the focus then elsewhere).
    // False when a code was refused (the field shows the stored code again).
    bool commitTypedAccounts();
    // Leaving the year end.
    void checkYearEnd();
    // Before the row is written by a move or the close: the same test for a
    // year end that was typed and not left.
    void checkYearEndBeforeSave();
    // The row shown read again, after another window wrote it (the take-on
    // takes the company out of set-up mode); not while the clerk edits it.
    void showStoredRow();

public slots:
    void Exit_Click();
    void Business_Click();
    void btnPreviewInvoice_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void rowChanged();
    void applyCompanyWide(const QString &field);
    void showCurrentPeriod();

    std::shared_ptr<Database> m_db;
    std::unique_ptr<Recordset> m_rs;
    RecordBinder *m_binder = nullptr;
    QComboBox *m_invoiceStyle = nullptr;
    QComboBox *m_statementStyle = nullptr;
    QLineEdit *m_yearEnd = nullptr;
    QLineEdit *m_currentPeriod = nullptr;
    QCheckBox *m_inSetupMode = nullptr;
    bool m_checkingYearEnd = false;
    // A pick from the ledger list is handing the focus back to its field.
    bool m_picking = false;
    // Page Down is taking the field's text into the ledger list's search box:
    // the field is not being left, so its code is not checked yet.
    bool m_searchingList = false;
};
