#pragma once
// The "Cost Ledger Reports" window: "Cost Ledger Transactions" (the postings
// between two dates) or "Condensed Costing Report" (the totals up to a
// financial period), over a range of cost ledger accounts and sub-accounts and
// one contract or "All"; "Summarise" prints the totals without the posting
// lines. The account and sub-account boxes list the codes (the first chosen as
// from, the last as to) and take typed codes too. Choosing the condensed
// report puts today's general-ledger period into the period box (the refusal
// shown when today's period is closed, the box then "100", which printing
// refuses). "Print Selected Report" gathers the fields into a
// CostLedgerReportCriteria and prints (jobs/reports/CostLedgerReports.h).
// One instance, opened by the job costing menu.

struct CostLedgerReportCriteria;

#include "ui/MdiChild.h"

#include <memory>

class Database;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class JobCostLedgerReports : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 3492;
    static constexpr int kHeightTwips = 6336;

    JobCostLedgerReports(std::shared_ptr<Database> db, const QString &company, QWidget *parent = nullptr);

    static JobCostLedgerReports *open(const std::shared_ptr<Database> &db);

    CostLedgerReportCriteria criteria() const;

public slots:
    void btnPrint_Click();
    void Exit_Click();
    void Option1_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void fillCodes(const QString &sql, QComboBox *from, QComboBox *to);
    void pickDate(QLineEdit *box);

    std::shared_ptr<Database> m_db;
    QString m_company;
    QRadioButton *m_listing = nullptr;
    QRadioButton *m_condensed = nullptr;
    QComboBox *m_fromAccount = nullptr;
    QComboBox *m_toAccount = nullptr;
    QComboBox *m_fromSub = nullptr;
    QComboBox *m_toSub = nullptr;
    QLabel *m_fromLabel = nullptr;
    QLabel *m_toLabel = nullptr;
    QLineEdit *m_fromDate = nullptr;
    QLineEdit *m_toDate = nullptr;
    QToolButton *m_toDateButton = nullptr;
    QLineEdit *m_contract = nullptr;
    QCheckBox *m_summarise = nullptr;
};
