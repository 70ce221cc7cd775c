#pragma once
// Sales and budget information DrsSalesStats: an account's twelve periods of
// the current year (named by month from the company's year end), its budgets
// (bound to BudgetMnth1..12 and editable), "Previous Year 1" (Year1Actual1..12)
// and "Previous Year 2" (0.00). Two windows: DrsSalesStats, "Customer - Sales
// and Budget Information", and SupplierStatsForm, "Supplier - Purchase and
// Budget Information"; the Caption is the mode.
//
// The window has its own current row over a copy of its master file's rows:
// it opens on the account the master file shows and follows it (every figure,
// the previous year included, read again at each move); a budget typed is
// stored when the row is left or the window closes; a budget that is no
// number is refused when its cell is left. A right click on a column offers
// "Cumulative", its running totals. The buttons open the account's
// transactions, stock movements, orders (customers; the supplier's button is
// disabled) and quantities by product.

#ifndef Q_MOC_RUN
#include "accounts/core/AccountKey.h"
#include "db/recordset.h"
#endif

#include "ui/MdiChild.h"

#include <QPoint>
#include <array>
#include <functional>
#include <memory>

class AccountMasterFile;
class Database;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordBinder;

class DrsSalesStats : public MdiChild {
    Q_OBJECT

public:
    enum class Column { Current, Budget, History1, History2 };

    DrsSalesStats(AccountKind kind, std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~DrsSalesStats() override;

    static QString instanceName(AccountKind kind);
    // DrsSalesInfo_Click of a master file: the window of its kind, on the
    // account the master file shows, filled and shown (nothing without rows).
    static DrsSalesStats *openFor(AccountMasterFile &master);

    AccountKind kind() const { return m_kind; }
    const AccountKey &account() const { return m_account; }
    QString accountName() const;

    // Moves to the master file's account (saving budget edits first) and fills.
    void followMaster(const AccountMasterFile &master);

    // The texts of a column's twelve cells, and its running totals as shown by "Cumulative".
    QStringList cells(Column column) const;
    QLabel *Period(int i) const { return m_period[size_t(i)]; }
    QLineEdit *Budget(int i) const { return m_budget[size_t(i)]; }
    QLabel *SalesCurr(int i) const { return m_current[size_t(i)]; }
    QLabel *SalesHist1(int i) const { return m_hist1[size_t(i)]; }
    QLabel *SalesHist2(int i) const { return m_hist2[size_t(i)]; }
    RecordBinder *StatsData1() const { return m_binder; }

public slots:
    void AccTransactions_Click();
    void IssueSummary_Click();
    void Orders_Click();
    void ProductSalesSum_Click();
    void Exit_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void fill();
    bool positionOn(std::int64_t id);

    AccountKind m_kind;
    std::shared_ptr<Database> m_db;
    std::unique_ptr<Recordset> m_rows;
    RecordBinder *m_binder = nullptr;
    AccountKey m_account;
    std::array<QLabel *, 12> m_period{};
    std::array<QLabel *, 12> m_current{};
    std::array<QLineEdit *, 12> m_budget{};
    std::array<QLabel *, 12> m_hist1{};
    std::array<QLabel *, 12> m_hist2{};
    std::array<QGroupBox *, 4> m_frames{};
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QPushButton *IssueSummary = nullptr;
    QPushButton *Orders = nullptr;
};

// The orders display of a customer (the sales orders area); empty while pending.
std::function<void(const AccountKey &customer, const QString &name)> &customerOrdersDisplay();
// The orders display of the supplier view (the sales orders area); empty while pending.
std::function<void()> &supplierOrdersDisplay();
