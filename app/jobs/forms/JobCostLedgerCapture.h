#pragma once
// The cost-ledger allocation window "Job Cost Ledger" (one instance,
// "JobCostLedgerCapture"). In a document mode it splits one document line's
// ledger amount over contracts and cost ledger sub-accounts (the line's
// branch, ledger account and cost-ledger code fixed); Accept parks the rows
// under the user, the document's key and the line and hands the total written
// back to the opener. In the free mode ("Unassisted") the clerk types date,
// reference, description and whole lines, and Accept posts them as cost
// ledger entries. An amount typed in the last row brings a new row repeating
// line 1's codes. Exit writes nothing.

#include "ui/MdiChild.h"

#ifndef Q_MOC_RUN
#include "jobs/core/CostLedgerAccept.h"
#include "picklists/forms/CostLedgerAllocationGrid.h"
#include "value/currency.h"
#endif

#include <functional>
#include <memory>
#include <vector>

class Database;
class QLabel;
class QLineEdit;

// The opener of an allocation: told the total written on Accept, or that the
// window was left by Exit.
class CostLedgerAllocationTarget {
public:
    virtual ~CostLedgerAllocationTarget() = default;
    virtual void allocationAccepted(const Currency &total) = 0;
    virtual void allocationExited() {}
};

// A target made of two callbacks.
class CallbackAllocationTarget : public CostLedgerAllocationTarget {
public:
    CallbackAllocationTarget(std::function<void(const Currency &)> accepted, std::function<void()> exited = {})
            : m_accepted(std::move(accepted)), m_exited(std::move(exited))
    {}
    void allocationAccepted(const Currency &total) override
    {
        if (m_accepted) m_accepted(total);
    }
    void allocationExited() override
    {
        if (m_exited) m_exited();
    }

private:
    std::function<void(const Currency &)> m_accepted;
    std::function<void()> m_exited;
};

struct CostLedgerAllocationRequest {
    QString mode;        // keys::jobs::Mode...: the opener
    CostLedgerLine line; // branch, ledger and cost-ledger codes, line, user, DocKey
    int period = 0;      // the document's posting period
    std::shared_ptr<CostLedgerAllocationTarget> target;
    // Set: the line's number read again at Accept (the opener's lines may have
    // moved on while the window was open); the rows are parked under it.
    std::function<int()> lineItemAtAccept;
};

class JobCostLedgerCapture : public MdiChild {
    Q_OBJECT

public:
    explicit JobCostLedgerCapture(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~JobCostLedgerCapture() override;

    // A document line's allocation: its parked rows loaded.
    static JobCostLedgerCapture *open(const std::shared_ptr<Database> &db, CostLedgerAllocationRequest request);
    // Free cost ledger entries: an empty grid under a key of its own, so no
    // document's parked rows are shown or posted.
    static JobCostLedgerCapture *openUnassisted(const std::shared_ptr<Database> &db, const QString &company,
                                                const QString &user);

    CostLedgerAllocationGrid *grid() const { return m_grid; }
    const CostLedgerAllocationRequest &request() const { return m_request; }
    bool unassisted() const;

public slots:
    void btnAccept_Click();
    void btnExit_Click();
    void btnDate_Click();
    // "Total Allocated To Cost Ledger": the lines with a contract and a sub-account.
    void RecalcGrid();
    // Enter on a cell (or leaving a cell's edit with Enter): the next column
    // of the row; from the Amount column the row below (Amount again), and
    // from the last row a new row at its Contract Number.
    void enterMove();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cellChanged();
    int appendRow(); // a new last row with line 1's codes; its index (0-based)
    void showFreeFields(bool on);
    void commitOpenEditor();
    std::vector<CostLedgerEntryLine> gridLines() const; // the grid's lines as typed

    std::shared_ptr<Database> m_db;
    QString m_company;
    CostLedgerAllocationRequest m_request;
    CostLedgerAllocationGrid *m_grid = nullptr;
    QLabel *m_dateLabel = nullptr;
    QLabel *m_refLabel = nullptr;
    QLabel *m_descLabel = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_ref = nullptr;
    QLineEdit *m_desc = nullptr;
    QLineEdit *m_totalAllocated = nullptr;
    QLineEdit *m_totalToAllocate = nullptr;
    QLineEdit *m_balance = nullptr;
    bool m_filling = false;
};

// Registers the window as the supplier invoice and credit note lines'
// cost-ledger allocation (done once at start-up).
void installJobCostLedgerCapture();
