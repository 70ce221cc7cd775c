#pragma once
// The contract billing workbench "Contract Billing": choose a schedule, show it
// as a crosstab (customer, branch, name, the amount of each stock code), set
// the billing date and the notes of all its entries, print it, open one entry
// on the customer invoice and bill the whole schedule.

#include "ui/MdiChild.h"

#include <memory>

class Database;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QListWidget;

class ContractBilling : public MdiChild {
    Q_OBJECT

public:
    explicit ContractBilling(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    QString scheduleName() const;
    void setScheduleName(const QString &name);

public slots:
    void btnSchedule_Click();
    void btnRetrieve_Click();
    void btnDateUpdate_Click();
    void btnAccountUpdate_Click();
    void btnPrintSchedule_Click();
    void btnBillSchedule_Click();
    void DBGrid1_DblClick(int row);

private:
    void updateBillState();

    std::shared_ptr<Database> m_db;
    QPushButton *ButtonAbort = nullptr;
    QPushButton *btnBillSchedule = nullptr;
    QPushButton *btnPrintSchedule = nullptr;
    QPushButton *btnSchedule = nullptr;
    QLineEdit *txtScheduleName = nullptr;
    QPushButton *btnRetrieve = nullptr;
    QLineEdit *txtBillingDate = nullptr;
    QPushButton *btnDateUpdate = nullptr;
    QLineEdit *txtAccountNotes = nullptr;
    QPushButton *btnAccountUpdate = nullptr;
    QTableWidget *DBGrid1 = nullptr;
};

// The schedule names of the company, to pick one ("Select Contract Billing Schedule").
class ScheduleList : public MdiChild {
    Q_OBJECT

public:
    ScheduleList(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    QListWidget *list() const { return DBGrid1; }

signals:
    // A schedule taken: double-clicked, or Enter on the schedule stood on.
    void picked(const QString &schedule);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *DBGrid1 = nullptr;
};

// The schedule report (ContractBillingSchedule layout) of a company's schedule:
// to a preview window, or to a PDF file when pdfPath is given.
bool printContractBillingSchedule(const std::shared_ptr<Database> &db, const QString &companyCode,
                                  const QString &schedule, const QString &pdfPath = QString());
