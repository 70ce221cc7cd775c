#pragma once
// The "Job Costing Reports" window: the clerk picks one of seven reports in
// "What To Print", a job card number or date range, which cards (complete or
// not, invoiced or not), a cost centre and, for some reports, a technician, a
// sales agent or the level of detail, and presses "Print". The choices become a
// JobCostReportCriteria handed to the report: job costs, the job card list and
// work in progress costing, technician productivity and commission
// (jobs/reports/JobCostingReports.h), the sales agents report and the job cost
// ledger (printing/reports/job_cost_reports.h).
//
// One instance, opened by the job costing menu, which empties the cost centre
// list and fills it with "* All *" and the job cost centres. A product group
// picked in the product groups list, or a stock item in the stock pick list,
// under the key "JobCostReports" fills "For Product Group" or "For Product";
// a row of those lists dropped on the field does the same.

#include "printing/reports/job_cost_reports.h"

#include "ui/MdiChild.h"

#include <memory>

class Database;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
struct PickDrag;

class JobCostReports : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 3840;
    static constexpr int kHeightTwips = 7140;

    JobCostReports(std::shared_ptr<Database> db, const QString &company, QWidget *parent = nullptr);

    // The job costing menu's "Job Costing Reports": the cost centre list
    // emptied and filled ("* All *" first, chosen), the window shown in front.
    static JobCostReports *open(const std::shared_ptr<Database> &db);

    // The window's choices as the reports take them.
    JobCostReportCriteria criteria() const;

    void setProductType(const QString &group);
    void setProductCode(const QString &code);
    void setTechnician(const QString &name);

    // A row dragged from a list dropped on "For Product Group" (a product
    // group: the list window the row came from is unloaded) or "For Product"
    // (a stock item: the pick list is minimised); another row is refused with
    // "Drag And Drop Incompatible".
    void drop(QLineEdit *box, const PickDrag &drag, QWidget *source);

public slots:
    void PrintB_Click();
    void Exit_Click();
    void ByJobCardNo_Click();
    void ByDate_Click();
    void cmbWhat_Click();
    void btnProductType_Click();
    void btnProductCode_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void fillCostCentres();
    void pickDate(QLineEdit *box);

    std::shared_ptr<Database> m_db;
    QString m_company;
    QRadioButton *m_byNumber = nullptr;
    QRadioButton *m_byDate = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QToolButton *m_fromButton = nullptr;
    QToolButton *m_toButton = nullptr;
    QGroupBox *m_which = nullptr;
    QGroupBox *m_invoicedOrNot = nullptr;
    QRadioButton *m_all = nullptr;
    QRadioButton *m_complete = nullptr;
    QRadioButton *m_incomplete = nullptr;
    QRadioButton *m_invoicedAndNot = nullptr;
    QRadioButton *m_invoiced = nullptr;
    QRadioButton *m_notInvoiced = nullptr;
    QComboBox *m_what = nullptr;
    QComboBox *m_costCentre = nullptr;
    QLabel *m_label4 = nullptr;
    QComboBox *m_technician = nullptr;
    QLineEdit *m_productType = nullptr;
    QLineEdit *m_productCode = nullptr;
};
