#pragma once
// The cost-ledger capture of a cash book or journal line ("JobCostLedgerCapture"
// as the cash book opens it): the line's analysis over contracts and cost
// ledger sub-accounts in the cost-ledger allocation grid, the line's branch,
// ledger account and cost-ledger code fixed. A row whose amount is typed in
// the last row brings a new row. Accept saves the line's rows (replacing what
// it had) and hands the line back to be stored; Exit drops it.

#include "ui/MdiChild.h"

#ifndef Q_MOC_RUN
#include "picklists/forms/CostLedgerAllocationGrid.h"
#endif

#include <functional>
#include <memory>

class Database;
class QLabel;

struct CashBookCostLedgerRequest {
    CostLedgerLine line;
    QString amountText; // the line's amount, shown above the grid
    std::function<void()> accepted;
    std::function<void()> exited;
};

class CashBookCostLedger : public MdiChild {
    Q_OBJECT

public:
    explicit CashBookCostLedger(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~CashBookCostLedger() override;

    static CashBookCostLedger *open(const std::shared_ptr<Database> &db, CashBookCostLedgerRequest request);

    CostLedgerAllocationGrid *grid() const { return m_grid; }

public slots:
    void btnAccept_Click();
    void Exit_Click();

private:
    void cellChanged(int row, int column);

    std::shared_ptr<Database> m_db;
    CashBookCostLedgerRequest m_request;
    CostLedgerAllocationGrid *m_grid = nullptr;
    QLabel *m_amount = nullptr;
    bool m_filling = false;
};
