#pragma once
// The open-item allocation window Aging: one amount (a cash book or journal
// line, a credit note, or nothing when the user matches an account's items
// against each other) set off against one customer's or supplier's open
// transactions, and apportioned over the account's five ageing buckets.
//
// One instance ("Aging"), modeless. Its openers register at start-up
// (installAgingWindow): the cash book and journal lines (openAllocationWindow),
// the customer and supplier credit notes (setCreditNoteAllocator) and the
// account enquiry's matching (showMatchWindow). Opening it re-ages every
// account of the ledger (customers or suppliers) of the company, in every
// branch, as at the allocation period, and prepares the user's work rows of
// the opener's document (OpenItemsForAllocation.h); the matching has re-aged
// its account and prepared its rows itself.
//
// The user double-clicks a row to allocate or release its outstanding amount,
// or types an allocation into the row's "Allocate" cell (AgingAllocation.h);
// every change is kept in the row. Accept spreads a remainder over the oldest
// buckets after the "Balnce To Be Aged" question (not for the matching), then
// hands the allocation back by kind: the line's opener takes it, a credit note
// is posted with it (the poster's questions asked, its refusal shown and the
// window left open), the matching applies it (its refusal shown, the window
// left open). "Abort / Exit" tells the opener and closes; the close box is
// refused ("Incorrect Exit Method - Aging").

#ifndef Q_MOC_RUN
#include "cashbook/core/AgingAllocation.h"
#include "cashbook/core/OpenItemsForAllocation.h"
#include "cashbook/forms/AllocationRequest.h"
#endif

#include "ui/MdiChild.h"

#include <functional>
#include <memory>

class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class AgingRowsModel;

class Aging : public MdiChild {
    Q_OBJECT

public:
    // One allocation: what its opener gave and what Accept and Exit do.
    struct Session {
        AgingKind kind = AgingKind::CashBookDebtor;
        AllocationSource source; // the account and the work rows
        QString name;            // the account's name (the header reads it afresh)
        int period = 0;          // FinPeriod
        Currency amount;         // TotalPaid, the start amount
        bool keepPrepared = false;
        // Re-age the account and prepare the rows on opening (the matching has
        // done both before it opens the window).
        bool prepare = true;
        // Accept's hand-back, after the remainder was spread: true when the
        // window may close (the opener took the allocation, the posting was made).
        std::function<bool(const AllocationResult &)> accept;
        std::function<void()> abort;
    };

    explicit Aging(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~Aging() override;

    // The one window, loaded with the session and shown in front. A window
    // still open for another allocation gives that one up first (its opener is
    // told as by Exit).
    static Aging *open(Session session);

    // Closes the window when it is open for the work rows of this document
    // (its opener's entry is going); the opener is not told.
    static void unloadFor(const QString &docKey);

    const Session &session() const { return m_session; }
    const AgingAllocation &allocation() const { return m_state; }
    QTableView *grid() const { return TDBGridS1; }

    // A typed allocation of a row (the grid's "Allocate" cell): false when it
    // was refused (its message shown, the cell keeps its value).
    bool typeAllocation(int row, const QString &text);

public slots:
    // A double click on the grid's current row.
    void TDBGridS1_DblClick();
    void ButtonAccept_Click();
    void Exit_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void load(Session session);
    void showFields();
    bool keepRow(int row);
    void closeSelf();

    std::shared_ptr<Database> m_db;
    Session m_session;
    AgingAllocation m_state;
    bool m_closing = false;
    // ExitAllowed: set by Accept; a refused Accept leaves it set, so the
    // close box also closes the window until it is next activated.
    bool m_exitAllowed = false;

    AgingRowsModel *m_model = nullptr;
    QLabel *Code = nullptr;
    QLabel *AccName = nullptr;
    QLabel *TotalPaid = nullptr;
    QLabel *BalPaid = nullptr;
    QLabel *Actual[5] = {};
    QLineEdit *Pay[5] = {};
    QLineEdit *FinPeriod = nullptr;
    QLineEdit *MarkAllCleared = nullptr;
    QTableView *TDBGridS1 = nullptr;
    QPushButton *ButtonAccept = nullptr;
    QPushButton *ExitButton = nullptr;
};

// Registers the window with its openers (start-up).
void installAgingWindow();
