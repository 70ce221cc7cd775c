#pragma once
// The stock movements enquiry CustIssues: the issues to a customer ("Issues To
// Customer", the one default window), the receipts from a supplier ("Receipts
// From Supplier"), and the issues ("Issues To Customers") or receipts
// ("Receipts From Suppliers") of a stock item, each of those a new window.
//
// Each time the window becomes active it takes the account or item its master
// file shows (keeping the last one once that has closed) and lists its
// movements of the period range, read a page at a time; a change of a period
// box or of "Display all" lists again. More than 1998 rows bring the mode's
// message first and are all listed. Without the right to view costs the
// costs show 0.00. A double click on an issue asks for a copy of its invoice;
// the right button offers the serial numbers moved by the row's document
// (stock code of the row, its reference).

#ifndef Q_MOC_RUN
#include "accounts/core/StockMovements.h"
#include "accounts/forms/EnquirySubject.h"
#endif

#include "ui/MdiChild.h"

#include <functional>
#include <memory>
#include <optional>

class Database;
class PagedGridModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;

class CustIssues : public MdiChild {
    Q_OBJECT

public:
    explicit CustIssues(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // Opens the window of a Caption ("" the customer's default window) on the
    // subject and lists it.
    static CustIssues *openFor(const QString &caption, const EnquirySubject &subject);

    MovementMode mode() const;
    const std::optional<EnquirySubject> &subject() const { return m_subject; }
    QTableView *grid() const { return Grid1; }
    PagedGridModel *model() const { return m_model; }

    // Form_Activate: the subject taken again from its master file, then the refill.
    void Form_Activate();
    void refresh();

public slots:
    void Grid1_DblClick();
    void mnuIssueSerialNumbers_Click();
    void Exit_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::shared_ptr<Database> m_db;
    std::optional<EnquirySubject> m_subject;
    PagedGridModel *m_model = nullptr;
    QLabel *Code = nullptr;
    QLabel *CustName = nullptr;
    QLineEdit *FromPeriod = nullptr;
    QLineEdit *ToPeriod = nullptr;
    QCheckBox *DisplayAll = nullptr;
    QTableView *Grid1 = nullptr;
    QLabel *NoRecords = nullptr;
    QMenu *m_menu = nullptr;
};

// The serial numbers of a movement's document (the pick lists' list window,
// "Serial Numbers For Stock Item"); empty while pending.
std::function<void(const PagedQuery &query)> &movementSerialNumbersList();
