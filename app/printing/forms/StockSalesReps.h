#pragma once
// "Stock Sales Reports": the window where the clerk chooses one of the stock
// sales reports and its criteria, and "Generate Report" runs it: the issues
// report, the sales graph, the issue trail, the movement report and the
// receipts trail ("Receipts Report" generates nothing and says nothing). The period
// boxes take a whole number or "*"; anything else is refused before a report
// runs. While a trail is chosen the two boxes are record IDs and their labels
// say so.
//
// Codes come from the pick lists: a double click, the picture button or Page
// Down opens the list (Page Down in a stock code box also empties the stock
// list's code search and gives it the focus); a pick writes back; typed codes
// complete from the master files; rows dragged from the lists drop in (a
// customer row only on the customer boxes, a stock row only on the stock
// boxes; a branch or product group row dropped on the branch or group box
// fills the field of the list it came from, and that list goes away).
// "Print Summary Only (Required For Graphs)" clicked with the mouse enables
// the graph options. Right 32 opens the window from the main menu, which sets
// its defaults every time; right 42 lets "Print Costs And Selling Values" be
// ticked.

#include "ui/MdiChild.h"

#ifndef Q_MOC_RUN
#include "picklists/core/PickSelection.h"
#include "printing/reports/stock_sales.h"
#endif

#include <memory>

class Database;
class QCheckBox;
class QComboBox;
class QDropEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TaMainMenu;

class StockSalesReps : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 9600;
    static constexpr int kHeightTwips = 5760;

    StockSalesReps(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // The main menu's "Sales Reports": opens the one instance, fills the
    // customer combos and sets the defaults.
    static StockSalesReps *open(const std::shared_ptr<Database> &db);
    static void openFromMenu(TaMainMenu &menu);

    // The settings as they stand.
    StockSalesCriteria criteria() const;

    // What a list writes back.
    void setField(const QString &control, const QString &text);
    void setBranch(const QString &code, const QString &name);

    // A row dragged from a list (source: the list's grid) dropped on one of the
    // code boxes.
    void dropOn(QLineEdit *box, const PickDrag &drag, QWidget *source);
    // A row dropped on the branch or product group box (the list it came from decides).
    void StockSalesRepsDrop(const QString &dragKey, const QString &code, const QString &name, QWidget *source);

public slots:
    void ButtonGenerateReport_Click();
    void Exit_Click();
    void btnFromCustCode_Click();
    void btnToCustCode_Click();
    void btnFromStockCode_Click();
    void btnToStockCode_Click();
    void btnBranchCode_Click();
    void btnProductGroup_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void setDefaults();
    void reportChosen();
    void enableGraphOptions(bool enabled);
    void openList(QLineEdit *box, bool pageDown);

    std::shared_ptr<Database> m_db;
    QComboBox *m_report = nullptr;
    QCheckBox *m_showCosts = nullptr;
    QRadioButton *m_byStock = nullptr;
    QRadioButton *m_byCustomer = nullptr;
    QGroupBox *m_graphOptions = nullptr;
    QRadioButton *m_bar = nullptr;
    QRadioButton *m_bar3D = nullptr;
    QRadioButton *m_pie = nullptr;
    QLineEdit *m_fromCustomer = nullptr;
    QLineEdit *m_toCustomer = nullptr;
    QComboBox *m_area = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_rep = nullptr;
    QRadioButton *m_groupAgent = nullptr;
    QRadioButton *m_groupCategory = nullptr;
    QRadioButton *m_groupArea = nullptr;
    QLineEdit *m_fromStock = nullptr;
    QLineEdit *m_toStock = nullptr;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_branchName = nullptr;
    QLineEdit *m_group = nullptr;
    QRadioButton *m_acrossBranches = nullptr;
    QRadioButton *m_acrossGroups = nullptr;
    QRadioButton *m_graphSales = nullptr;
    QRadioButton *m_graphGP = nullptr;
    QCheckBox *m_summaryOnly = nullptr;
    QLineEdit *m_removeLessThan = nullptr;
    QLineEdit *m_fromPeriod = nullptr;
    QLineEdit *m_toPeriod = nullptr;
    QLabel *m_fromPeriodLabel = nullptr;
    QLabel *m_toPeriodLabel = nullptr;
};

// The list rows that write into the window (pick lists, branches, product groups).
void installStockSalesRepsRows();
