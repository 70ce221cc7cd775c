#pragma once
// "Sales Order Selection": eight filters (customer, customer and internal
// order numbers, stock code, product group, area, category, sales agent) and
// the status calls up orders into the orders window; Create New Order opens it
// for a new order of the customer typed. Each filter opens its list on a double
// click, Page Down or its button; a pick comes back into the filter. Enter
// moves the focus on. Closing it while the orders window is open asks first:
// Yes closes both, No keeps both and brings the orders window forward.

#include "sales_orders/core/SalesOrderFilter.h"

#include "ui/MdiChild.h"

#include <QList>

#include <memory>

class Database;
struct PickDrag;
class QLineEdit;
class QRadioButton;
class TaMainMenu;

class SalesOrdSelect : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 6000;
    static constexpr int kHeightTwips = 6915;

    explicit SalesOrdSelect(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    static SalesOrdSelect *open(const std::shared_ptr<Database> &db);
    static void openFromMenu(TaMainMenu &menu);

    // The filters and status as they stand.
    SalesOrderFilter filter() const;

    // A row dragged from a list (the drag's source: a widget of the list's
    // window) onto a filter: taken when it comes from that filter's own list,
    // else refused with the filter's message; the list is put away either way.
    void SalesOrdSelectDrop(const PickDrag &drag, QWidget *source, QLineEdit *destination);

public slots:
    void ReceiveExisting_Click();
    void CreateNew_Click();
    void Exit_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // With the orders window open, asks before closing both.
    void closeEvent(QCloseEvent *event) override;

private:
    void openList(QLineEdit *field);

    std::shared_ptr<Database> m_db;
    QLineEdit *m_customer = nullptr;
    QLineEdit *m_custOrderNo = nullptr;
    QLineEdit *m_intOrderNo = nullptr;
    QLineEdit *m_stock = nullptr;
    QLineEdit *m_group = nullptr;
    QLineEdit *m_area = nullptr;
    QLineEdit *m_category = nullptr;
    QLineEdit *m_agent = nullptr;
    QLineEdit *m_branch = nullptr;
    QList<QLineEdit *> m_filters; // the eight filters, in their order
    QRadioButton *m_all = nullptr;
    QRadioButton *m_outstanding = nullptr;
    QRadioButton *m_delivered = nullptr;
};

// Registers the window's list and pick rows, the orders window's pick rows
// and the customer statistics window's Orders button.
void installSalesOrderSteps();
