#pragma once
// The customer contact log ("Contact Information"), one instance, a child
// window of the main window: the dated notes of one customer (newest first),
// its status and comments, its appointments and the diary.
//
// The customer is the one the master file handed over at opening (company,
// branch, code and name): every row written, the saved status and the
// appointment list belong to it, whatever the master window shows later.
// A changed row is stamped with the customer, now and the user.

#include "accounts/core/AccountKey.h"
#ifndef Q_MOC_RUN
#include "accounts/core/SideViews.h"
#endif

#include "ui/MdiChild.h"

#include <memory>

class Database;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class Recordset;
class RecordsetModel;

class Contact : public MdiChild {
    Q_OBJECT

public:
    explicit Contact(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~Contact() override;

    // Fills the window with the customer's log and status and shows it.
    static Contact *open(const std::shared_ptr<Database> &db, const AccountKey &customer, const QString &name);
    static Contact *openForm();

    const AccountKey &customer() const { return m_customer; }
    QTableView *grid() const { return m_grid; }
    RecordsetModel *log() const { return m_model; }
    QLineEdit *status() const { return m_status; }
    QPlainTextEdit *comments() const { return m_comments; }

public slots:
    void ExitB_Click();
    void SaveB_Click();
    void CalendarB_Click();
    void CustomerAppointments_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void load(const AccountKey &customer, const QString &name);

    std::shared_ptr<Database> m_db;
    AccountKey m_customer;
    ContactStatus m_readStatus; // the status as read or last saved
    QString m_name;
    std::unique_ptr<Recordset> m_rs;
    RecordsetModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLineEdit *m_status = nullptr;
    QPlainTextEdit *m_comments = nullptr;
};
