#pragma once
// The orders window: one instance, in one of three modes (a supplier's view
// is a window of its own, below).
//  - new order: the header (customer, branch, order numbers, dates, sales
//    agent) and the line entry below it store lines into the order grid; Accept
//    saves them as one order under the next internal order number and closes;
//    Preview and Print save first and then stay on the saved order, so a
//    second press prints it again without saving another. Showing called-up
//    orders or the customer view meanwhile puts an unsaved order aside: the
//    next new order comes back with its lines (Exit drops them).
//  - retrieved: the lines a SalesOrderFilter selected, with their description;
//    Invoice hands an order called up by its number to the customer invoice.
//  - customer view: the lines of the customer the customer master file
//    shows, by status option.
//  - supplier view: a new window for each press of the supplier statistics'
//    Orders button, captioned "Orders From Supplier", beside the one above. A
//    supplier has no sales orders: it lists none and captures nothing.

#include "sales_orders/core/SalesOrderFilter.h"
#include "sales_orders/core/SalesOrderSave.h"

#include "stock/forms/AttributeSteps.h"

#include "ui/MdiChild.h"
#include "value/variant.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Criteria;
struct PickDrag;
class Database;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The line entry is the attribute lists' "SalesOrder" target: they append the
// attribute codes to StockCode and their names to StockName.
class OrdersDisplay : public MdiChild, public AttributeChainTarget {
    Q_OBJECT

public:
    enum class Mode { NewOrder, OrdersRetrieved, DrsViewOrders, CrsViewOrders };

    static constexpr int kWidthTwips = 11760;
    static constexpr int kHeightTwips = 7560;

    explicit OrdersDisplay(std::shared_ptr<Database> db, QWidget *parent = nullptr);

    // The one instance, created and shown.
    static OrdersDisplay *open(const std::shared_ptr<Database> &db);
    // A supplier's view: a new window, shown and brought to the front.
    static OrdersDisplay *openSupplierView(const std::shared_ptr<Database> &db);

    void startNewOrder(const QString &customerCode, const QString &customerOrderNo, const QString &internalOrderNo);
    void showRetrieved(const SalesOrderFilter &filter);
    void showCustomerOrders(const QString &customerCode, const QString &customerName);

    // What Preview and Print call with the lines shown (the sales order print
    // by default; tests put a recorder here).
    using Printer = std::function<bool(const std::shared_ptr<Database> &, const QString &, const Criteria &)>;
    static Printer &printer();

    Mode mode() const { return m_mode; }
    QString internalOrderNo() const;

    // A pick from the Customers or Stock Items list (caller key "SalesOrder").
    void pickCustomer(const QString &code, const QString &name, const QString &branch);
    void pickStock(const QString &code, const QString &name, const QString &branch);
    // The open instance (none when the window is not open).
    static OrdersDisplay *openInstance();

    // The line entry as the attribute lists build it.
    QString chainDescription() const override;
    void setChainStockCode(const QString &code) override;
    void setChainDescription(const QString &text) override;

    // The line entry: store the entry into the grid (a new row, or the row
    // being edited); bring a stored row back for editing.
    void storeLine();
    void editRow(int row);
    // A row dragged from a list: onto the line entry (a stock item) or onto
    // the header or the form (a customer); a row of another list is refused.
    void OrderCaptureDrop(const PickDrag &drag);
    void OrdersDisplayDrop(const PickDrag &drag);
    // A pick in the branch or sales agents list opened from the header.
    void setBranch(const QString &code, const QString &name);
    void setSalesAgent(const QString &agent);
    // The captured lines as the save takes them.
    std::vector<SalesOrderCaptureLine> capturedLines() const;
    SalesOrderTotals totals() const { return m_totals; }

public slots:
    void AcceptB_Click();
    void InvoiceB_Click();
    void PreviewB_Click();
    void PrintB_Click();
    void Exit_Click();
    void btnCustCode_Click();
    void btnBranchCode_Click();
    void btnSalesAgent_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The order grid keeps the window's width, less its margins.
    void resizeEvent(QResizeEvent *event) override;

private:
    void setMode(Mode mode);
    void showSupplierView();
    void layCaptureGrid();
    void fillRetrievedGrid(const std::vector<SalesOrderLine> &lines);
    void fillCustomerGrid();
    void recalcTotals();
    // The grid's lines as the totals read them, and the branch's tax rate.
    std::vector<SalesOrderCaptureLine> figuredLines() const;
    double taxRate() const;
    // The entry, stored as a new line or over the row it came from, gives
    // values and totals that money holds.
    bool entryFits() const;
    void showEmptyTotals();
    void lookUpStock(const QString &code, const QString &branch);
    // Empties the line entry for the next line.
    void ClearOrderLineEntry();
    // Positions the order on a customer of the branch: name, branch and sales
    // agent from it. False (nothing changed) when there is none.
    bool findCustomer(const QString &code, const QString &branch);
    // The lines (the one being typed too) priced from the first customer's
    // price list follow a change to a customer of another list.
    void followCustomerChange(const Variant &fromList, const Variant &toList);
    bool focusLeftForm() const;
    void refocus(QWidget *field);
    void CustCode_LostFocus();
    void IntOrdNo_LostFocus();
    void date_LostFocus(QLineEdit *box);
    void pickDate(QLineEdit *box);
    void openCustomerNameList();
    void openStockList();
    // A new order with unsaved lines, left for called-up orders or the
    // customer view: its lines are kept for the next new order.
    void putNewOrderAside();
    // A new order is saved once: true when it is (or already was) saved.
    bool saveIfNew();
    void print(bool preview);
    QString companyCode() const;

    std::shared_ptr<Database> m_db;
    Mode m_mode = Mode::NewOrder;
    SalesOrderFilter m_filter;
    std::vector<SalesOrderLine> m_lines; // retrieved or customer-view lines
    SalesOrderTotals m_totals;
    QString m_viewCustomer;
    int m_editedRow = -1; // -1: the next stored line is a new row
    QString m_stockBranch;
    QString m_entryItem; // the code of the stock item the entry last looked up
    bool m_stockSummarise = false;
    QString m_savedOrderNo;
    std::vector<QStringList> m_asideRows; // the put-aside new order's grid rows
    int m_asideEditedRow = -1;
    bool m_customerFound = false; // the header's code is a customer found in its branch
    // The customer found last, whose price list priced the lines.
    struct PricedCustomer {
        QString code;
        QString branch;
        Variant priceList;
    };
    std::optional<PricedCustomer> m_pricedFor;
    bool m_focusingBack = false;  // a refused field is taking the focus back

    QLabel *m_description = nullptr;
    QLabel *m_noRecords = nullptr;
    QLineEdit *m_custCode = nullptr;
    QLineEdit *m_custName = nullptr;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_branchName = nullptr;
    QLineEdit *m_custOrdNo = nullptr;
    QLineEdit *m_intOrdNo = nullptr;
    QLineEdit *m_orderDate = nullptr;
    QLineEdit *m_dueDate = nullptr;
    QLineEdit *m_salesAgent = nullptr;
    QTableWidget *m_grid = nullptr;
    QLineEdit *m_stockCode = nullptr;
    QLineEdit *m_stockName = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_costPrice = nullptr;
    QComboBox *m_sellPrice = nullptr;
    QLineEdit *m_quotedPrice = nullptr;
    QList<QWidget *> m_entry;  // the line entry fields
    QList<QWidget *> m_header; // the header fields a retrieval hides
    QList<QWidget *> m_headerButtons;
    QList<QWidget *> m_customerFields; // the customer's code and name with their labels
    QRadioButton *m_allOrders = nullptr;
    QRadioButton *m_outstanding = nullptr;
    QRadioButton *m_completed = nullptr;
    QRadioButton *m_cancelled = nullptr;
    QLabel *m_totalCost = nullptr;
    QLabel *m_totalSellExVat = nullptr;
    QLabel *m_vat = nullptr;
    QLabel *m_totalSell = nullptr;
    QPushButton *m_accept = nullptr;
    QPushButton *m_invoice = nullptr;
};
