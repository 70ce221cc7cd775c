#pragma once
// What the two stock statistics windows share (StkSalesStats and
// StkPurchStats, one class each): one stock item's twelve periods with the
// current year's actual quantities, the budget the user may type, and the
// previous two years.
//
//  - fill(key): opened by the master files' buttons; the window captures the
//    item's key, shows its code and name, the current year and the budget as
//    whole numbers, "Previous Year 1" from the row's Year1 columns and
//    "Previous Year 2" as 0.00.
//  - follow(code): when the master file shows another item, the window moves
//    to that code in the branch it shows (it stays when the branch has none)
//    and refills all four columns, the current year and budget with two
//    decimals.
//  - The budget boxes are bound to the item's row: only a budget the user
//    changed is written, at full precision, when the window moves to another
//    item or closes.
//  - A right click on a figure frame shows the frame's context menu, whose
//    "Cumulative" shows the column's running total in a new window.
//  - The three enquiry buttons open the accounts enquiries on the item.

// (moc cannot read the C++20 library headers these pull in; it needs none of them.)
#ifndef Q_MOC_RUN
#include "stock/core/StockStatistics.h"
#endif

#include "ui/MdiChild.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class Database;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Recordset;
class RecordBinder;

// The enquiries the windows' buttons open on the item, supplied by the
// accounts windows (CustIssues, CustomerSalesAnalysis): each call opens a new
// enquiry window with the caption given. Empty while they are not built: the
// buttons then do nothing.
struct StockEnquirySteps {
    std::function<void(const QString &caption, const StockItemKey &item)> CustIssues;
    std::function<void(const QString &caption, const StockItemKey &item)> CustomerSalesAnalysis;
};
StockEnquirySteps &stockEnquirySteps();

class StockStatisticsWindow : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 9420;
    static constexpr int kHeightTwips = 5400;

    ~StockStatisticsWindow() override;

    StatisticsKind kind() const { return m_kind; }
    // The item shown (none before the first fill).
    const std::optional<StockItemKey> &key() const { return m_key; }

    // Points the window at the item and fills it (its caption set by the
    // opener); false when the company has no such item (the window keeps what
    // it showed).
    bool fill(const StockItemKey &item);
    // Moves to the code in the branch shown and refills; false when that
    // branch has no such code (the window stays on its row).
    bool follow(const QString &code);

    // Saves the budgets the user changed; false when the save was refused.
    bool saveBudgets();

    // The month shown for period i + 1.
    QString periodCaption(int i) const;

    // Every open statistics window follows the code (the master file moved).
    static void followAll(const QString &code);

    // Shows a window that has just been filled: placed over the main window
    // when it was not open before.
    static void showFilled(StockStatisticsWindow *window, bool wasOpen);

public slots:
    void IssueSummary_Click();
    void Orders_Click();
    void ProductSalesSum_Click();
    void Exit_Click();

protected:
    StockStatisticsWindow(StatisticsKind kind, const QString &formName, std::shared_ptr<Database> db, QWidget *parent);
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    bool display(const StockItemKey &item, bool followed);

    StatisticsKind m_kind;
    std::shared_ptr<Database> m_db;
    std::optional<StockItemKey> m_key;
    std::unique_ptr<Recordset> m_rs;
    std::unique_ptr<RecordBinder> m_binder;
    QLabel *m_codeLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    std::array<QLabel *, kStatisticsPeriods> m_period{};
    std::array<QLabel *, kStatisticsPeriods> m_current{};
    std::array<QLineEdit *, kStatisticsPeriods> m_budget{};
    std::array<QLabel *, kStatisticsPeriods> m_hist1{};
    std::array<QLabel *, kStatisticsPeriods> m_hist2{};
    std::array<QGroupBox *, 4> m_frames{};
};
