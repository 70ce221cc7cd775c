#pragma once
// The account transactions enquiry CustAccTrans: one account's transactions
// for a range of periods with the "Balance BFWD" line and a running balance.
// Its Caption is its mode: "Customer Account Transactions" (the instance
// CustAccTrans), "Supplier Account Transactions" (SupplierAccTransForm),
// "General Ledger Transactions" (LedgerAccTransForm); any other Caption is a
// read-only list in a window of its own (a search's results, a document's
// ledger lines).
//
// RetrieveData takes the account (AccountKey and name) from its opener;
// RepopulateGrid lists it for the period boxes (From on every change, To when
// it loses the focus), reading the lines a page at a time. Each line carries
// the transaction's ID (a hidden column), so the commands of the pop-up menu
// act on that very row: "Adjust Aging" (not in the ledger mode), "Match
// Transactions", "Search For Transaction", "Show Transaction", "View Invoice"
// on a customer's IN or CN line and "Use This Invoice For Contract Billing"
// on a customer's IN line.

#ifndef Q_MOC_RUN
#include "accounts/core/AccountTransactions.h"
#include "accounts/core/AgeingAdjustment.h"
#include "accounts/core/AllocationResult.h"
#include "accounts/core/TransactionSearch.h"
#include "accounts/forms/EnquirySubject.h"
#endif

#include "ui/MdiChild.h"

#include <functional>
#include <memory>

class Database;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class Recordset;
class RecordsetModel;
class TransactionListingModel;

class CustAccTrans : public MdiChild {
    Q_OBJECT

public:
    enum class Mode { Customer, Supplier, Ledger, List };

    explicit CustAccTrans(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~CustAccTrans() override;

    static QString instanceName(AccountKind kind);
    // The opener of an account's listing: the instance of the kind (made on
    // first use, its Caption the mode's), RetrieveData, RepopulateGrid, shown in front.
    static CustAccTrans *openFor(AccountKind kind, const EnquirySubject &subject);
    // A read-only list in a new window, captioned with the query's heading.
    // Nothing is opened (and false returned) when the query finds no row.
    static CustAccTrans *openList(std::shared_ptr<Database> db, const TransactionListQuery &query);

    Mode mode() const;
    const AccountKey &account() const { return m_subject.key; }

    void RetrieveData(const EnquirySubject &subject);
    void RepopulateGrid();

    // The state of the last refill (for the print and the tests).
    const ListingPlan &plan() const { return m_plan; }
    QTableView *grid() const { return Grid1; }
    // The transaction of a grid row (none for the "Balance BFWD" line or no row).
    std::optional<TransactionLine> lineAt(int row) const;
    // The current grid row (-1 when none).
    int currentRow() const;
    // The pop-up menu as it would open on the current row (built afresh).
    QMenu *popupMenu();

public slots:
    void FromPeriod_Change();
    void ToPeriod_LostFocus();
    void Grid1_DblClick();
    void ViewInvoice_Click();
    void PrintB_Click();
    void Exit_Click();
    void AdjustAging_Click();
    void MatchTransactions_Click();
    void SearchForTransaction_Click();
    void ShowLedgerTransactions_Click();
    void AddToContractBilling_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void setListMode(const QString &heading);
    AccountKind accountKind() const;

    std::shared_ptr<Database> m_db;
    EnquirySubject m_subject;
    std::unique_ptr<AccountTransactions> m_transactions;
    ListingPlan m_plan;
    TransactionListingModel *m_model = nullptr;
    std::unique_ptr<Recordset> m_listRows;
    RecordsetModel *m_listModel = nullptr;
    QMenu *m_menu = nullptr;

    QPushButton *ExitButton = nullptr;
    QLabel *Code = nullptr;
    QLabel *CustName = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *FromPeriod = nullptr;
    QLineEdit *ToPeriod = nullptr;
    QPushButton *PrintB = nullptr;
    QTableView *Grid1 = nullptr;
    QLabel *NoRecords = nullptr;
};

// What later areas supply to the enquiry (empty while pending: the command does nothing).
struct AccountEnquiryHooks {
    // Prints one account's transactions for a period range with its opening
    // balance (the customer and supplier ledger reports).
    std::function<void(AccountKind kind, const EnquirySubject &subject, int from, int to, Currency openingBalance)>
            printTransactions;
    // Shows a copy of a posted customer invoice or credit note ("Invoice" / "Credit Note"):
    // the document of that number and kind at the enquiry row's company and
    // branch, made out to the row's customer.
    std::function<void(const QString &company, const QString &branch, const QString &number, const QString &kindWord,
                       const QString &customer)>
            reprintDocument;
    // Shows a copy of the document behind a row of the issues enquiry: the
    // document of that number at the row's company and branch, made out to the
    // row's customer, of the kind the row is ("Invoice", or "Credit Note" for a
    // returned quantity) (the reprint of the issues).
    std::function<void(const QString &company, const QString &branch, const QString &number, const QString &kindWord,
                       const QString &customer)>
            reprintIssueDocument;
    // The ageing adjustment window of the period-end procedures, filled from the context.
    std::function<void(const AgeingAdjustmentContext &context)> showAgeingAdjustment;
    // The allocation window of the cash book in its matching mode: the account's
    // work rows (the user's, of the batch, of the document key) for the period;
    // it calls apply with the allocation when the user accepts and shows the
    // refusal it returns, if any.
    struct MatchWindow {
        AccountKind kind;
        AccountKey account;
        QString name;
        int period = 0;
        QString docKey;
        std::function<std::optional<MsgRequest>(const AllocationResult &)> apply;
    };
    std::function<void(const MatchWindow &window)> showMatchWindow;
};
AccountEnquiryHooks &accountEnquiryHooks();

// Re-ages every account of the customer or supplier ledger of a company, in
// every branch, as at the allocation period, before an allocation window
// opens. A failure is told in boxes and leaves the buckets as they were; it
// never stops the allocation.
void reAgeLedgerForAllocation(Database &db, AccountKind kind, const QString &company, int period);
