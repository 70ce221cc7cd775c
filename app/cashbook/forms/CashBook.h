#pragma once
// The cash book window, one class with two instances: "CashBook" (caption
// "Cashbook": receipts or payments against the bank) and "JournalForm"
// (caption "Journal", or "Purchase Order" with the Tag "PurchaseOrders" for the
// purchase journal of a received order).
//
// The window owns the entry being captured (CashBookEntry). A line is typed in
// the entry fields and committed when the clerk leaves Debit or Credit (focus
// out or Enter): a line on the debtors or creditors control account first goes
// to the open-item allocation window, and in the cash book then through the
// settlement-discount VAT analysis (CashBookVat); a line on an account with a
// cost-ledger code is analysed in the cost-ledger capture as soon as the clerk
// enters its debit, the total allocated becoming its amount; every other line
// goes straight into the grid. A line picked back from the grid (double click) is
// edited in the fields and replaces its own line when committed again, its
// allocation included. Accept checks the balance, the cost-ledger analysis and
// the period, then posts the whole entry in one transaction; Exit abandons it
// after a question. While lines are being captured only Accept and Exit close
// the window.

#include "ui/MdiChild.h"

#ifndef Q_MOC_RUN
#include "cashbook/core/CashBookEntry.h"
#include "cashbook/core/OpenItemsForAllocation.h"
#include "cashbook/core/PreparedBatch.h"
#include "picklists/core/PickSelection.h"
#endif

#include <memory>
#include <optional>
#include <vector>

class Database;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TaMainMenu;

class CashBookVat;

class CashBook : public MdiChild {
    Q_OBJECT

public:
    // The grid's columns.
    enum Column {
        ColLedger = 0,
        ColSubAccount = 1,
        ColName = 2,
        ColRef = 3,
        ColDate = 4,
        ColDescription = 5,
        ColDebit = 6,
        ColCredit = 7,
        ColBucketCurrent = 8, // 8..12: the allocation by age
        ColStored = 13,
        ColBranch = 14,
        ColCleared = 15,
        ColumnCount = 16
    };

    CashBook(std::shared_ptr<Database> db, CashBookMode mode, QWidget *parent = nullptr);
    ~CashBook() override;

    // The cash book (small selector until receipts or payments is chosen) and
    // the journal, loaded and shown (the main menu has checked the right).
    static CashBook *openCashBook(const std::shared_ptr<Database> &db);
    static CashBook *openJournal(const std::shared_ptr<Database> &db);
    static void openCashBookFromMenu(TaMainMenu &menu);
    static void openJournalFromMenu(TaMainMenu &menu);
    // The purchase journal of a received order: the order's purchase, VAT
    // input and supplier lines, dated on the received date; posting marks the
    // order's lines SupplierUpdated.
    static CashBook *openPurchaseJournal(const std::shared_ptr<Database> &db, const std::vector<CashBookLine> &lines,
                                         const vb::Date &receivedDate, const std::vector<PurchaseOrderRef> &orders);

    const CashBookEntry &entry() const { return m_entry; }
    QTableWidget *grid() const { return m_grid; }
    // True once receipts or payments was chosen (or always outside the cash book).
    bool captureLayout() const { return m_captureLayout; }

    // Picks from the lists: the ledger account, the customer or supplier, the branch.
    void pickLedger(const QString &code, const QString &name);
    void pickSubAccount(const QString &code, const QString &name);
    void pickBranch(const QString &code, const QString &name);
    // A row dragged from a list onto an account or branch field: a customer
    // or supplier on the matching control account, a ledger account, a
    // branch; anything else is refused with "Drag And Drop Incompatible".
    void dropItem(const PickDrag &drag);

public slots:
    void Receipts_Click();
    void Payments_Click();
    void LedgerCode_GotFocus();
    void LedgerCode_LostFocus();
    void SubAccCode_LostFocus();
    void EntryDate_GotFocus();
    void EntryDate_LostFocus();
    void Debit_GotFocus();
    void Debit_LostFocus();
    void Credit_LostFocus();
    void Credit_GotFocus();
    void Grid1_DblClick(int row);
    void btnRetrieveBatch_Click();
    void btnAccount_Click();
    void btnSubAccount_Click();
    void btnBranchCode_Click();
    void btnEntryDate_Click();
    void Accept_Click();
    void Exit_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The cost-ledger capture is open for a line of this entry.
    bool costLedgerCaptureServesThisEntry() const;
    // The VAT analysis of a cash book line, while it is shown and neither accepted nor left.
    static CashBookVat *vatAnalysisInProgress();
    // Gives a refused field the focus back with its text selected.
    void focusBack(QLineEdit *box);
    void buildControls();
    void setCaptureLayout(bool on);
    // The capture layout, shown in the middle of the main window.
    void placeForCapture();
    void chooseType(bool receipts);
    void newEntry();
    // Closes the allocation, VAT analysis and cost-ledger capture of a line of this entry.
    void closeLineWindows();
    void refreshGrid();
    // A journal window just opened: placed in the main window, the cursor in the ledger code.
    void openedForEntry();
    // Makes the cell current and leaves the grid scrolled where it was.
    void setCurrentCellInPlace(int row, int column);
    void clearLineFields();
    QString debtorsControl() const;
    QString creditorsControl() const;
    QString controlOf(const char *field) const;
    bool isDebtorsControl() const;
    bool isCreditorsControl() const;
    bool lookUpSubAccount(bool customer);
    // The customer or supplier code of a control account's line, checked
    // unless it is empty or its list serves a window; false when refused.
    bool checkSubAccount();
    // The line in the fields with its signed amount (debit positive).
    CashBookLine lineFromFields(const Currency &amount) const;
    // Stores a finished line as line `slot` (0: a new line): the slot is the
    // one the line was going to when it left the fields, whatever line has
    // been picked back since (the windows a line goes through are not
    // modal); a line picked back since stays in the fields.
    void storeLine(CashBookLine line, int slot);
    // The analysis rows that lines from..to no longer carry are dropped; a
    // refusal by the database is reported (the clerk starts the entry again).
    void dropStaleCostRows(int from, int to);
    // A line on an account with a cost-ledger code goes through its analysis
    // first (the cost-ledger capture); any other line is stored at once.
    void commitLine(CashBookLine line);
    // The entry takes its period from its date before its first line leaves
    // the fields, when the clerk never entered the date (the one the entry
    // began with): checked as leaving the date checks it. False when the date
    // is refused: the cursor is put in it and the line waits in the fields.
    bool takeEntryPeriod();
    void openAllocation(bool customer, const Currency &amount);
    // The allocation (or its VAT analysis) left by Exit: the line's flags
    // cleared; in the cash book its amounts back to zero and the window active.
    void allocationAbandoned();
    // The work rows of the last line allocation opened, once that allocation
    // is stored or given up: set to what the entry's stored lines on its
    // control account and account allocate.
    void markStoredAllocations();
    // The window made the active one (a drag over its fields, a line given back).
    void bringForward();
    void allocationAccepted(const CashBookLine &line, int slot, int periodWhenLeft, bool customer,
                            const AllocationResult &result);
    // A line finished after the entry was moved to another period (its other
    // lines redated) takes their date, so that the entry stays in one period.
    void followEntryPeriod(CashBookLine &line, int periodWhenLeft) const;
    // A line whose allocation or analysis ends after it left the fields: it
    // takes the reference, date (when it reads as one the entry took) and
    // description the entry's fields hold now, unless another line has been
    // picked into them meanwhile (slot is the line's place when it left
    // them), then follows the entry's period.
    void finishFromFields(CashBookLine &line, int slot, int periodWhenLeft) const;
    Currency amountOf(QLineEdit *box) const;
    bool amountRefusedAsTooLarge(QLineEdit *box, bool debit);
    void setAmountText(QLineEdit *box, const Currency &amount, const QString &pattern);
    QString userName() const;
    void finish();

    std::shared_ptr<Database> m_db;
    CashBookEntry m_entry;
    QString m_company;
    bool m_captureLayout = false;
    bool m_receipts = false;
    bool m_entryClosed = false;
    bool m_entryDateInvalid = false;
    bool m_allocationOpen = false;
    bool m_lineAllocated = false;
    bool m_preparedBatch = false;
    // The prepared batch rows the window has taken up (kept through a change
    // of capture type, so that they can be taken up again).
    std::vector<std::int64_t> m_batchRows;
    // Those rows as they were prepared, given back to the batch when the entry
    // is abandoned unposted.
    std::vector<TakenBatchRow> m_batchTaken;
    // The program moves the focus on from a field the clerk never entered (a
    // refused field given the focus back, the cursor sent on from a found
    // account): that field's leaving does not run.
    bool m_redirecting = false;
    bool m_costLedgerOpening = false; // the debit is left for the description as a line's cost-ledger analysis opens
    int m_editingLine = 0;            // the line picked back (0: a new line)
    // Counts the entries begun in this window: a line's allocation or analysis
    // finished after its entry was given up (another capture type) is dropped.
    int m_entryGeneration = 0;
    // The work rows of the line allocation last opened (none for a supplier of
    // an entry that took up a prepared batch: its rows are the batch).
    struct AllocationRows {
        AllocationSource source;
        QString ledgerCode; // the line's control account
    };
    std::optional<AllocationRows> m_allocationRows;
    QString m_previousEntryDate; // the last date the entry took: a declined period change puts it back

    QGroupBox *m_frame1 = nullptr;
    QGroupBox *m_frame2 = nullptr;
    QCheckBox *m_receiptsBox = nullptr;
    QCheckBox *m_paymentsBox = nullptr;
    QCheckBox *m_systemRef = nullptr;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_branchName = nullptr;
    QLineEdit *m_ledger = nullptr;
    QLineEdit *m_sub = nullptr;
    QLineEdit *m_accName = nullptr;
    QLineEdit *m_ref = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_description = nullptr;
    QLineEdit *m_debit = nullptr;
    QLineEdit *m_credit = nullptr;
    QLabel *m_capture = nullptr;
    QLabel *m_debitLabel = nullptr;
    QLabel *m_creditLabel = nullptr;
    QLabel *m_totalDebit = nullptr;
    QLabel *m_totalCredit = nullptr;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_retrieveBatch = nullptr;
    QPushButton *m_accept = nullptr;
    QPushButton *m_exit = nullptr;
};
