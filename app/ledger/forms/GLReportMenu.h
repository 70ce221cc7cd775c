#pragma once
// "General Ledger Reports": the ledger report selection window. The clerk
// picks one of six reports, narrows it by branch, department, account range,
// periods or dates and data source, and prints it; each report enables only
// the controls it reads (SetOptValues) and the window hands the reports a
// GLReportCriteria of the enabled controls only. Before a report is started
// the window refuses what that report cannot print from, with the message of
// the check (gl_report_criteria.h); the window stays open with every value
// kept.
//
//  - The branch starts as the company's main-branch row; its box opens the
//    "Select Branch" list (double click, its button, Page Down), whose pick or
//    a row dropped from it fills the code and the name.
//  - The account boxes (not the audit trail's last printed ID) open the
//    General Ledger pick list with the keys "General Ledger ReportsFromAccount"
//    / "...ToAccount" (the box's text in the list's code search); a pick or a
//    row dropped from that list fills the box.
//  - In date mode a double click in a period box opens the date picker.
//  - The four data sources are one choice; the trial balance offers all four.
//  - "Cash Journal" prints nothing and shows nothing; "Trust Accounts"
//    waits for the customer and supplier age analyses (disabled until then)
//    and takes the trial balance's settings, whatever report came before.

#include "ui/MdiChild.h"

#include "ledger/core/GLReportCriteria.h"

#include <array>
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

class GLReportMenu : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 4000;
    static constexpr int kHeightTwips = 8316;

    explicit GLReportMenu(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    static GLReportMenu *open(const std::shared_ptr<Database> &db);
    static void openFromMenu(TaMainMenu &menu);
    // Registers what the branch list and the General Ledger pick list write
    // into this window.
    static void installSteps();

    // The report selected now.
    GLReport selectedReport() const;
    // The criteria of the enabled controls, as the reports take them.
    GLReportCriteria criteria() const;

    // The pick-list and list-window write-backs.
    void setBranch(const QString &code, const QString &name);
    void setAccount(bool from, const QString &code);

public slots:
    void SetOptValues();
    void PrintByPeriod_Click();
    void BtnPrint_Click();
    void Exit_Click();
    void btnBranch_Click();
    void btnFromAcc_Click();
    void btnToAccount_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPeriodMode(bool byPeriod);
    void chooseDataSource(QCheckBox *box);
    void openAccountList(bool from);
    void openDatePicker(QLineEdit *box);
    void dropOn(QLineEdit *box, const PickDrag &drag);
    void loadDepartments();

    std::shared_ptr<Database> m_db;
    std::array<QRadioButton *, 6> m_option{};
    QGroupBox *m_whatFrame = nullptr;
    QGroupBox *m_periodFrame = nullptr;
    QGroupBox *m_sourceFrame = nullptr;
    QLineEdit *m_branchCode = nullptr;
    QLineEdit *m_branchName = nullptr;
    QComboBox *m_department = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_label4 = nullptr;
    QLineEdit *m_fromAccount = nullptr;
    QLineEdit *m_toAccount = nullptr;
    QToolButton *m_btnFromAcc = nullptr;
    QToolButton *m_btnToAccount = nullptr;
    QCheckBox *m_group = nullptr;
    QCheckBox *m_includeNil = nullptr;
    QCheckBox *m_byPeriod = nullptr;
    QLineEdit *m_fromPeriod = nullptr;
    QLineEdit *m_toPeriod = nullptr;
    std::array<QCheckBox *, 4> m_source{};
};
