#pragma once
// The stock movement window, one class with two instances: "Issues" (caption
// "Stock Issues": issues to a customer, a supplier or a job card, and
// transfers between branches) and "StockReceiptsForm" ("Stock Receipts":
// receipts from a supplier, a customer or a job card).
//
// The header names the branch, the other party, the reference and the date;
// three boxes choose the mode. Leaving the reference with a branch filled in
// loads the batch prepared under that reference, branch and user into the
// line grid (asking first when lines were typed). A line is checked when its
// stock code, quantity or a price is committed: the item is looked up in the
// branch, its name, prices, sales account and period filled in, the line's
// totals worked out to the cent; the window's totals follow every change.
// Accept checks the header, then runs the posting's pre-pass (its warnings,
// refusal and question shown before anything is written), then posts.

#include "ui/MdiChild.h"

// (moc cannot read the C++20 library headers these pull in; it needs none of them.)
#ifndef Q_MOC_RUN
#include "picklists/core/PickSelection.h"
#include "stock/core/JobOrders.h"
#include "stock/core/StockMovement.h"
#endif

#include <cstdint>
#include <memory>

class Database;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TaMainMenu;

class Issues : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 11400;
    static constexpr int kHeightTwips = 6600;
    // The most characters the Reference box takes.
    static constexpr int kReferenceLength = 15;

    // Grid columns: the fields of a ReceiptsBatch row.
    enum Column {
        ColId = 0,
        ColBranch = 1,
        ColCompany = 2,
        ColDestination = 3,
        ColSalesAccount = 4,
        ColStockCode = 5,
        ColQuantity = 6,
        ColReference = 7,
        ColDescription = 8,
        ColDate = 9,
        ColUnitSell = 10,
        ColTotalSell = 11,
        ColUnitCost = 12,
        ColTotalCost = 13,
        ColRsl = 14,
        ColPeriod = 15,
        ColAuditTrail = 16,
        ColDocType = 17,
        ColumnCount = 18
    };

    Issues(std::shared_ptr<Database> db, MovementKind kind, bool viewCosts, QWidget *parent = nullptr);
    ~Issues() override;

    // The two instances, loaded and shown (the main menu has checked the right).
    static Issues *openIssues(const std::shared_ptr<Database> &db);
    static Issues *openReceipts(const std::shared_ptr<Database> &db);
    static void openIssuesFromMenu(TaMainMenu &menu);
    static void openReceiptsFromMenu(TaMainMenu &menu);
    // Issues a supplier's order to its job card: asks whether to save the job
    // card first (Cancel: nothing), checks the right to issue stock, saves or
    // unloads the job card, prepares the order's batch in the job card's
    // branch, then shows the issues window in job mode (the mode fixed) on
    // that batch.
    static IssueOrderResult IssueOrderToJobCard(const std::shared_ptr<Database> &db, const JobCardOrder &order);
    // The job card window's two ways in (it has checked the right and saved
    // or closed itself): the issues window in job mode for the job card, its
    // branch and customer, the mode fixed; and the receipts window as a return
    // from the job card under the goods received number, loading the batch the
    // job card prepared under that number, its branch and the user.
    static Issues *openForJobCard(const std::shared_ptr<Database> &db, const QString &jobCard, const QString &customer,
                                  const QString &branch);
    static Issues *openJobReturn(const std::shared_ptr<Database> &db, const QString &jobCard, const QString &customer,
                                 const QString &branch, const QString &goodsReceivedNo);

    MovementKind kind() const { return m_kind; }
    // The movement the window holds now.
    StockMovement movement() const;
    QTableWidget *grid() const { return m_grid; }
    // A stock item chosen for the current line (the stock pick list).
    void pickStockCode(const QString &code);
    void setDestination(const QString &code);
    // A branch chosen in the branch list: the issuing (or receiving) branch,
    // or with receiving true the receiving branch of a transfer.
    void pickBranch(bool receiving, const QString &code, const QString &name);
    // A row dragged from a list and dropped on a header box.
    void dropOn(QLineEdit *box, const PickDrag &drag);

public slots:
    void Accept_Click();
    void Exit_Click();
    // A line with a stock code is in the grid: closing would lose it (and asks first).
    bool hasCapturedLines() const;
    void Reference_LostFocus();
    void IssRecDate_LostFocus();
    void InterBranch_Toggled(bool on);
    void IssueToJob_Toggled(bool on);
    void IssueToOther_Toggled(bool on);
    void btnFromBranch_Click();
    // In job mode the job card list; otherwise, in transfer mode, the branch list.
    void btnToBranch_Click();
    void btnDate_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // The stock list for the current line; a search text is looked up in it.
    void openStockList(const QString &search = QString());
    void openDestinationList();
    void openBranchList(bool receiving);
    void lineCheck(int row, int column);
    void recalcTotals();
    void gridEnter();
    int addLine();
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    void loadBatch();
    void editCellKeepingText(int row, int column); // the grid's click and double click
    void setUpJobMode(const QString &branch, const QString &jobCard, const QString &customer);
    void setUpJobOrder(const JobCardOrder &order);
    StockMovementMode mode() const;

    std::shared_ptr<Database> m_db;
    MovementKind m_kind;
    bool m_viewCosts;
    QString m_company;
    QString m_docKey;
    QString m_batchSource; // the batch key last loaded; empty until a load ran
    // The batch whose rows were put into the grid (empty when none was): the
    // posting clears that batch, whatever the reference box says by then.
    QString m_loadedBatchReference;
    QString m_loadedBatchBranch;
    bool m_posted = false;
    bool m_filling = false;
    std::int64_t m_nextLineId = 1;

    QLabel *m_branchLabel = nullptr;
    QLabel *m_toLabel = nullptr;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_branchName = nullptr;
    QLineEdit *m_toBranch = nullptr;
    QLineEdit *m_toBranchName = nullptr;
    QLineEdit *m_destination = nullptr;
    QLineEdit *m_reference = nullptr;
    QLineEdit *m_date = nullptr;
    QCheckBox *m_interBranch = nullptr;
    QCheckBox *m_issueToJob = nullptr;
    QCheckBox *m_issueToOther = nullptr;
    QCheckBox *m_promptSerials = nullptr;
    QPushButton *m_btnToBranch = nullptr;
    QTableWidget *m_grid = nullptr;
    QLineEdit *m_totalCost = nullptr;
    QLineEdit *m_totalSell = nullptr;
    QPushButton *m_accept = nullptr;
};
