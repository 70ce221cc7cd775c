#pragma once
// The "Stock Reports" window: the clerk picks one of four stock reports (the
// master file list, the master file graph, the reorder report, the serial
// number report), narrows the company's stock by branch, product group and
// stock-code range, and sets the print order, the summaries, the zero-stock,
// cost and serial-number options. "Print Selected Report" gathers the fields
// into a StockReportCriteria, asks the reorder questions and hands it to the
// stock master file reports or the stock value graph; the serial number report
// sets up the criteria form as a "Serial Number Enquiry". Right 32 opens it;
// without right 42 the costs box is unticked and greyed.

#include "printing/reports/stock_master.h"

#include "ui/MdiChild.h"

#include <memory>

class Database;
class QCheckBox;
class QComboBox;
struct PickDrag;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TaMainMenu;
struct PickDrag;

class StockReportMenu : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 8340;
    static constexpr int kHeightTwips = 4656;

    StockReportMenu(std::shared_ptr<Database> db, const QString &company, QWidget *parent = nullptr);

    // Opens the one instance when right 32 is granted (the refusal shown otherwise).
    static StockReportMenu *open(const std::shared_ptr<Database> &db);
    static void openFromMenu(TaMainMenu &menu);

    // The window's fields as a report takes them.
    StockReportCriteria criteria() const;

    // A row dragged from a list window dropped on the form: "Select Branch"
    // fills the branch code and name, "Product Groups" the product group,
    // whichever field it falls on; the list window is unloaded in every case.
    void StockReportMenuDrop(const PickDrag &drag, QWidget *source);

public slots:
    void PrintGraph_Click();
    void Exit_Click();
    void btnBranchCode_Click();
    void btnProductGroup_Click();
    void btnFromStockCode_Click();
    void btnToStockCode_Click();
    // Sets up the criteria form as the "Serial Number Enquiry" (its location
    // and unit-type lists filled afresh from the company's units) and shows it.
    void ShowSerialNumberEnquiry();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void summaryClicked();
    void openStockPickList(bool to, bool pageDown);
    void dropOn(QLineEdit *box, const PickDrag &drag, QWidget *source);

    std::shared_ptr<Database> m_db;
    QString m_company;
    QComboBox *m_report = nullptr;
    QRadioButton *m_byBranch = nullptr;
    QRadioButton *m_byStock = nullptr;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_branchName = nullptr;
    QLineEdit *m_group = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QLineEdit *m_period = nullptr;
    QLineEdit *m_removeLessThan = nullptr;
    QCheckBox *m_serials = nullptr;
    QCheckBox *m_acrossBranches = nullptr;
    QCheckBox *m_groupSummary = nullptr;
    QCheckBox *m_includeNil = nullptr;
    QCheckBox *m_showCosts = nullptr;
    QToolButton *m_branchButton = nullptr;
    QToolButton *m_groupButton = nullptr;
    QToolButton *m_fromButton = nullptr;
    QToolButton *m_toButton = nullptr;
};
