#pragma once
// The non-stock entry window, one instance whose caption is its mode:
// "Creditors Non Stock Purchases" or "Creditors Non Stock Returns". The header
// names the supplier, branch, reference, date, description and total; the
// grid spreads the amount before VAT over ledger accounts, and the VAT is the
// total less the lines, recomputed on every change (none while the entry has
// no line, which then does not balance).
//
// Entering the Amount of a line whose ledger account carries a cost-ledger
// code opens the cost-ledger allocation for the line (its number in the
// grid, the entry's key, the date's ledger period); the total allocated
// becomes the line's amount and the posting copies the line's rows. The
// allocations are kept under the entry (company, supplier, reference) and so
// live as long as its lines: an entry left for another reference (or another
// supplier's entry under the reference), or put aside with Exit, posts them
// when it is called up again. A line whose account changes drops the
// allocations made under the account it had.
//
// The lines are the stored rows of the entry (company, supplier, reference),
// bound when Reference or Code is left and written as each line is edited. A
// supplier code corrected after the lines were typed keeps them (they and
// their allocations move to the supplier now named), unless that supplier
// has lines of its own under the reference, which are then shown.
// Accept checks that the entry is bound and balances, then posts a purchase
// (the window closes) or, for a return, checks the header and opens the
// allocation window, whose Accept posts the return while the entry still
// balances; a refused return keeps the allocation window open. Exit asks
// before it closes.

#include "ui/MdiChild.h"

#ifndef Q_MOC_RUN
#include "supplier_posting/core/NonStockLines.h"
#include "supplier_posting/core/NonStockPosting.h"
#endif

#include <memory>
#include <optional>

class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TaMainMenu;
struct PickDrag;

class DrsCrsNonStock : public MdiChild {
    Q_OBJECT
public:
    enum Column { ColLedgerCode = 0, ColLedgerName = 1, ColDescription = 2, ColAmount = 3, ColumnCount = 4 };

    DrsCrsNonStock(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~DrsCrsNonStock() override;

    // Opens the window (one instance) with the mode's caption.
    static DrsCrsNonStock *open(const std::shared_ptr<Database> &db, const QString &caption);
    static void openPurchasesFromMenu(TaMainMenu &menu);
    static void openReturnsFromMenu(TaMainMenu &menu);

    bool isReturns() const;
    bool linesBound() const { return m_bound; }
    QTableWidget *grid() const { return m_grid; }
    Currency vatAmount() const { return m_vat; }
    // The key of the cost-ledger work rows of the entry shown.
    QString docKey() const;
    // The entry as the posting takes it.
    NonStockEntry entry() const;
    // True when the total less the VAT is the sum of the entry's stored lines
    // (within 0.001). The VAT is worked out afresh first, so a total changed
    // or a line deleted since it was shown is never taken for balanced.
    bool DrsCrsNonStockBalanced();

    // Picks from the lists.
    void pickSupplier(const QString &code, const QString &name);
    void pickBranch(const QString &code, const QString &name);
    void pickLedger(const QString &code, const QString &name);

public slots:
    void Code_LostFocus();
    void Reference_LostFocus();
    void TotalTransaction_LostFocus();
    void btnDrsControl_Click();
    void btnBranch_Click();
    // The date picker for the document date (also a double click or Page
    // Down in the date).
    void btnDrsCrsDate_Click();
    void Accept_Click();
    void Exit_Click();
    // Deletes the grid's current line.
    void deleteCurrentLine();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    QString branchCode() const;
    NonStockKey key() const;
    void bindLines();
    void showLine(int row, const NonStockLineRow &line);
    void cellChanged(int row, int column);
    // The grid's current cell moved from previousColumn (negative: from none).
    void currentCellMoved(int row, int column, int previousRow, int previousColumn);
    // Entering a line's Amount: an account with a cost-ledger code takes the
    // line's amount from its allocation window.
    void allocateLine(int row);
    void lineAllocated(std::int64_t lineId, const Currency &total);
    // The grid row that holds the stored line, or -1 when none does.
    int rowOfLine(std::int64_t lineId) const;
    // The branch's general-ledger account of a code, when the ledger holds it.
    struct LedgerAccount {
        QString code;
        QString name;
        QString costLedgerCode;
    };
    std::optional<LedgerAccount> findLedgerAccount(const QString &code) const;
    // Closes the cost-ledger allocation window open for this entry's line in
    // that row (-1: for any line of the entry).
    void closeLineAllocation(int row);
    // A double click (or Page Down) in the grid: the ledger list from the Ledger Code column.
    void gridLedgerList(int column);
    void addBlankRow();
    void recomputeVat();
    // True when the lines' amounts, their sum and what the total leaves of
    // them are all within what money holds (a total that is not is left out:
    // its own box refuses it).
    bool lineAmountsFit() const;
    // The Amount of the line in that row back to what the line holds.
    void undoAmount(int row);
    // The return's header checks; the first that fails shows its message.
    bool ValidateNonStockHeader();
    // The return as the window holds it now, with the allocation made on the
    // supplier's items at that branch (branch, supplier).
    bool postReturn(const AllocationResult &allocation, const QString &branch, const QString &supplier);
    void dropOn(QLineEdit *box, const PickDrag &drag);

    std::shared_ptr<Database> m_db;
    QString m_company;
    // The key of a return's allocation work rows ([CrsTrans Tmp]): this window's own, of this session.
    QString m_agingKey;
    bool m_bound = false;
    // The entry whose lines the grid shows (once bound).
    NonStockKey m_boundKey;
    bool m_filling = false;
    // A Ledger Code being typed is put into its line unchecked while the
    // ledger list opens from it; the check comes when the cell is left.
    bool m_quietCodeCheck = false;
    // The row whose Ledger Code was checked as its edit was written: the move
    // out of the cell that follows does not check it a second time.
    int m_checkedCodeRow = -1;
    Currency m_vat;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_branchName = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_accountName = nullptr;
    QLineEdit *m_reference = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_description = nullptr;
    QLineEdit *m_total = nullptr;
    QLabel *m_vatLabel = nullptr;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_accept = nullptr;
    QPushButton *m_exit = nullptr;
};

// The supplier, branch and ledger list rows that write into the window.
void registerNonStockPickRows();
