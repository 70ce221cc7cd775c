#pragma once
// The reconciliation window Reconcile: one window for both modes, its Caption
// the mode ("Bank Reconciliation": a bank account's CashBookTrans rows;
// "Creditors Reconciliation": a supplier's CrsTrans rows). The clerk chooses
// the branch, the account and the period with its dates and retrieves the
// transactions; the grid lists them (hidden until a retrieval has run) with
// the four figures under it. A double click on a row marks it seen on the
// statement (or unmarks it), an amount typed into the statement column marks
// what was seen; each mark is written at once, and the running "Balance per
// Bank Statement" follows it (a display only: a new retrieval recomputes all
// four figures from the stored rows). Match marks the uncleared row of a
// reference and amount; in creditors mode "Pay Reconciled &Transactions" puts
// the period's reconciled, unpaid supplier transactions into the "AutoPay"
// payment batch; Print prints the mode's reconciliation statement. Every
// read and write is the current company's (core/Reconciliation.h).

#ifndef Q_MOC_RUN
#include "ledger/core/Reconciliation.h"
#endif

#include "ui/MdiChild.h"

#include <memory>
#include <vector>

class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
struct PickDrag;

class Reconcile : public MdiChild {
    Q_OBJECT

public:
    explicit Reconcile(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    static QString instanceName();
    static Reconcile *openInstance();
    // Opens (or turns) the window to the mode and shows it.
    static Reconcile *open(ReconMode mode);

    ReconMode mode() const { return m_mode; }
    void setMode(ReconMode mode);
    const std::vector<ReconRow> &rows() const { return m_rows; }
    QTableWidget *grid() const { return TDBGridS1; }

    // Grid columns (the fields in their stored order).
    enum Column { ColDate = 4, ColReference = 5, ColAmount = 7, ColStatement = 8, ColDifference = 9, ColDesc = 11, ColCleared = 13,
                  ColPeriodCleared = 15, ColumnCount = 17 };

public slots:
    void RetrieveReconItems();
    void TDBGridS1_DblClick();
    void TDBGridS1_AfterColEdit(int row, int column);
    void MatchReconItem();
    void AddReconciledToPaymentBatch();
    void BtnPrint_Click();
    void PrintBankRecon();
    void PrintCreditorsRecon();
    void btnBranchCode_Click();
    void btnCodeSelect_Click();
    void btnFinPeriod_Click();
    void Exit_Click();
    // A list window's row dropped on the branch boxes ("Select Branch") or the
    // account boxes ("Select Cashbook"); any other drop does nothing.
    void dropOn(QLineEdit *box, const PickDrag &drag);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ReconInput input() const;
    void showRow(int row);
    void showStatementBalance();
    void printStatement();

    std::shared_ptr<Database> m_db;
    ReconMode m_mode = ReconMode::Bank;
    ReconSelection m_selection; // of the last retrieval
    std::vector<ReconRow> m_rows;
    Currency m_statement;       // the running balance per statement
    bool m_filling = false;

    QLineEdit *BranchCode = nullptr;
    QLineEdit *Branchname = nullptr;
    QLineEdit *CodeSelect = nullptr;
    QLineEdit *NameSelect = nullptr;
    QLineEdit *FinPeriod = nullptr;
    QLineEdit *FromDate = nullptr;
    QLineEdit *ToDate = nullptr;
    QLineEdit *Reference = nullptr;
    QLineEdit *Amount = nullptr;
    QTableWidget *TDBGridS1 = nullptr;
    QLabel *m_figures[4] = {};  // Label1_10, Label1_9, Label1_6, Label1_7
    QLabel *m_captions[4] = {}; // Label1_12, Label1_11, Label1_4, Label1_5
    QPushButton *btnPayReconciled = nullptr;
};

// The main menu's openers (the suppliers' and the general ledger's Reconcile buttons).
class TaMainMenu;
void openCreditorsReconciliation(TaMainMenu &menu);
void openBankReconciliation(TaMainMenu &menu);
