#pragma once
// "Customers Reports" / "Suppliers Reports": the ledger report selection
// window, one class in two registry instances (CustomersReports and
// SuppliersReportsForm). The clerk picks a report, sets the branch, period
// and filters, and for the reports with an options panel the dates, the
// statement settings and the "Print For" choice, then presses Print.
//
//  - The panel shown on the right is an explicit state (ReportPanel); the
//    window is 3200 twips wide without it and 7215 with it.
//  - Print gathers a ReportCriteria of the window (criteria()) and hands it to
//    the report of the Print table (printTarget()); nothing else reads the
//    window's controls. The age analyses, statements and remittance advices
//    ask for their confirmation first ("Confirm Age Analysis Run", ...); any
//    answer but No runs them. "&Age Analysis" with "Detailed" runs the
//    statement (remittance) run at once.
//  - The supplier option "Buyers Reports" has its own panel state "Buyers
//    Reports" and prints the buyer sales report only; like "Purchase Orders
//    For Period" it reads nothing of the options panel (the Buyer combo
//    narrows it), so the window stays narrow for both.
//  - "Name &Telephone Fax" and the supplier "&Name And Address List" print
//    nothing.
//  - The branch box opens the "Select Branch" list (double click, its button,
//    Page Down) and is normalised on leaving it ("*" kept: every branch); the
//    account box opens the Customers or Suppliers pick list.

#include "ui/MdiChild.h"

#include "ledger_reports/core/ReportCriteria.h"

#include "errors/message_sink.h"

#include <array>
#include <functional>
#include <memory>

class Database;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TaMainMenu;
struct PickDrag;

namespace ledger_reports {

class CustomersReports : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kNarrowTwips = 3200;
    static constexpr int kWideTwips = 7215;
    static constexpr int kHeightTwips = 6600;

    CustomersReports(std::shared_ptr<Database> db, ReportMode mode, QWidget *parent = nullptr);

    // The instance of a mode ("CustomersReports" / "SuppliersReportsForm"),
    // opened as the main menu opens it (the posting period of today).
    static CustomersReports *open(const std::shared_ptr<Database> &db, ReportMode mode);
    static void openCustomersFromMenu(TaMainMenu &menu);
    static void openSuppliersFromMenu(TaMainMenu &menu);
    static QString instanceName(ReportMode mode);
    static QString caption(ReportMode mode);
    // The branch list's and the pick lists' rows that write into both instances.
    static void installSteps();

    ReportMode mode() const { return m_mode; }
    ReportPanel panel() const { return m_panel; }
    int selectedOption() const;
    ReportCriteria criteria() const;

    // What Print runs for the criteria: the report's run, or the note of a
    // report another area supplies and has not yet (run then empty).
    struct PrintTarget {
        std::function<void()> run;
        QString pending;
        bool nothing() const { return !run && pending.isEmpty(); }
    };
    PrintTarget printTarget(const ReportCriteria &c);

    // The pick-list and list-window write-backs.
    void setBranch(const QString &code, const QString &name);
    void setAccount(const QString &code, const QString &name);

public slots:
    void PrintSelected_Click();
    void Exit_Click();
    void btnBranchCode_Click();
    void btnDrsControl_Click();
    void btnReportingDate_Click();
    void btnFinYearEnd_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseReport(int index);
    void detailedClicked();
    void setWide(bool wide);
    void showPanel(ReportPanel panel);
    void ShowStatementOptions();
    void ShowCommissionReportOptions();
    void ShowJournalReportOptions();
    void ShowUnitHistoryOptions();
    void ShowBuyersReportOptions();
    void printFor(QCheckBox *box);
    void balanceForwardClicked();
    void unsettledClicked();
    void reportingDateChanged(bool leaving);
    void branchLeft();
    void accountLeft();
    void dropOn(QLineEdit *box, const PickDrag &drag);
    void setAccountEnabled(bool enabled);
    void placeUnsettledOnly();
    void setDates(bool commissionLabels, bool setToday, bool unlockTo);
    void refreshPrintButton();
    void setWidgetTabOrder();
    bool confirmed(const MsgRequest &question);

    std::shared_ptr<Database> m_db;
    ReportMode m_mode;
    ReportPanel m_panel = ReportPanel::None;
    std::array<QRadioButton *, 8> m_option{};
    QCheckBox *m_detailed = nullptr;
    QLineEdit *m_branchCode = nullptr;
    QLineEdit *m_branchName = nullptr;
    QLineEdit *m_period = nullptr;
    QComboBox *m_area = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_rep = nullptr;
    QComboBox *m_department = nullptr;
    QLabel *m_repLabel = nullptr;
    QCheckBox *m_includeNil = nullptr;
    QPushButton *m_print = nullptr;
    QGroupBox *m_panelFrame = nullptr;
    QLabel *m_fromDateLabel = nullptr;
    QLineEdit *m_reportingDate = nullptr;
    QToolButton *m_btnReportingDate = nullptr;
    QLabel *m_toDateLabel = nullptr;
    QLineEdit *m_finYearEnd = nullptr;
    QToolButton *m_btnFinYearEnd = nullptr;
    QLabel *m_label5 = nullptr;
    QLineEdit *m_reportingPeriod = nullptr;
    QLabel *m_commRateLabel = nullptr;
    QLineEdit *m_commRate = nullptr;
    QCheckBox *m_balanceForward = nullptr;
    QCheckBox *m_unsettledOnly = nullptr;
    QCheckBox *m_settledCurrentPeriod = nullptr;
    QLabel *m_accountLabel = nullptr;
    QLineEdit *m_accountCode = nullptr;
    QLineEdit *m_accountName = nullptr;
    QToolButton *m_btnDrsControl = nullptr;
    QGroupBox *m_printFor = nullptr;
    QCheckBox *m_activeOrBalance = nullptr;
    QCheckBox *m_allCustomers = nullptr;
    QCheckBox *m_balancesOnly = nullptr;
    QCheckBox *m_singleCustomer = nullptr;
    QCheckBox *m_foreignCurrency = nullptr;
};

} // namespace ledger_reports
