#include "sales_orders/forms/SalesOrdSelect.h"

#include "ui/Controls.h"

#include "sales_orders/forms/OrdersDisplay.h"
#include "sales_orders/forms/Quotes.h"
#include "sales_orders/keys.h"
#include "sales_orders/messages.h"

#include "accounts/forms/DrsSalesStats.h"
#include "masters/forms/LookupListOpeners.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/StockSelection.h"
#include "picklists/core/list_kinds.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/TavDIMain.h"
#include "shell/forms/TaMainMenu.h"

#include "ui/ControlEvents.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDropEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace {
namespace kso = keys::sales_orders;
const QString kName = kso::SelectForm.toString();
} // namespace

SalesOrdSelect::SalesOrdSelect(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kName, parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Sales Orders"));
    resizeTwips(this, kWidthTwips, kHeightTwips);

    auto *filters = new QGroupBox(QStringLiteral("Retrieve By"), this);
    placeTwips(filters, 120, 600, 5760, 4215);
    auto box = [this, filters](const char *name, double left, double top, double width) {
        auto *e = new QLineEdit(filters);
        e->setObjectName(QString::fromLatin1(name));
        placeTwips(e, left, top, width, 315);
        e->installEventFilter(this);
        return e;
    };
    auto label = [filters](const char *text, double top, QLineEdit *buddy) {
        auto *l = new QLabel(QString::fromLatin1(text), filters);
        placeTwips(l, 120, top, 2400, 315);
        l->setBuddy(buddy);
    };
    // A filter box, its label and its list button (the button's own name, as
    // the designer gave it: not always "btn" and the box's name).
    auto row = [this, filters, box, label](const char *name, const char *text, int index, const char *buttonName) {
        const double top = 300 + index * 345;
        QLineEdit *e = box(name, 2580, top, 2580);
        label(text, top, e);
        m_filters << e;
        QToolButton *b = makeSelectItemPictureButton(filters, QString::fromLatin1(buttonName), 5220, top, 300, 315);
        connect(b, &QToolButton::clicked, this, [this, e] { openList(e); });
        // Enter moves on from the button as from every box of the window (a
        // tool button takes no Enter of its own, so the focus stayed there).
        EnterAsTab::install(b);
        return e;
    };
    m_customer = row("CustomerCode", "&Customer Code", 0, "btnCustomerCode");
    m_customer->setToolTip(QStringLiteral("Double click in here for a list of available accounts"));
    m_custOrderNo = row("CustOrderNo", "C&ustomer Order Number", 1, "btnCustomerOrderNo");
    m_intOrderNo = row("IntOrderNo", "&Our Sales Order Number", 2, "btnIntOrderNo");
    m_stock = row("StockCode", "&Stock Code", 3, "btnStockCode");
    m_group = row("StockProductGoup", "Stock &Product Group", 4, "btnStockProdGroups");
    m_area = row("Area", "&Area", 5, "btnArea");
    m_category = row("Category", "Cate&gories", 6, "btnCategory");
    m_agent = row("SalesAgent", "Sa&les Agent", 7, "btnSalesAgent");
    // The period boxes, and the branch whose code keys the type-ahead.
    label("Order Da&te Period", 300 + 8 * 345, box("OrderPeriod", 2580, 300 + 8 * 345, 2580));
    label("&Due Date Period", 300 + 9 * 345, box("DuePeriod", 2580, 300 + 9 * 345, 2580));
    m_branch = box("BranchCode", 2580, 300 + 10 * 345, 600);
    label("Branch", 300 + 10 * 345, m_branch);
    box("BranchName", 3240, 300 + 10 * 345, 1920);
    installMasterCodeTypeAhead(m_customer, QStringLiteral("Debtors"), [this] { return m_branch->text(); });
    installMasterCodeTypeAhead(m_stock, QStringLiteral("Stock"), [this] { return m_branch->text(); });
    LimitFieldLengths(*m_db, QStringLiteral("SalesOrders"),
                      {{m_customer, QStringLiteral("CustomerCode")},
                       {m_custOrderNo, QStringLiteral("CustOrderNumber")},
                       {m_intOrderNo, QStringLiteral("IntOrderNumber")},
                       {m_stock, QStringLiteral("StockCode")},
                       {m_agent, QStringLiteral("Rep")},
                       {m_branch, QStringLiteral("BranchCode")}});
    LimitFieldLengths(*m_db, QStringLiteral("StockMast"), {{m_group, QStringLiteral("ProductType")}});
    LimitFieldLengths(*m_db, QStringLiteral("Debtors"),
                      {{m_area, QStringLiteral("Area")}, {m_category, QStringLiteral("CustomerType")}});
    // Dragging over the window brings it forward; rows are dropped on the
    // filter boxes only (the periods and the branch refuse them).
    installEventFilter(this);
    QList<QWidget *> dropTargets{this};
    for (QLineEdit *e : std::as_const(m_filters)) dropTargets << e;
    takeDropsOn(this, dropTargets);

    auto *status = new QGroupBox(QStringLiteral("Retrieve"), this);
    placeTwips(status, 120, 4875, 5760, 1260);
    auto option = [status](const char *name, const char *text, double top) {
        auto *r = new QRadioButton(QString::fromLatin1(text), status);
        r->setObjectName(QString::fromLatin1(name));
        placeTwips(r, 240, top, 4000, 300);
        return r;
    };
    m_all = option("AllItemsSelected", " All &Items", 240);
    m_outstanding = option("OutStanding", "Outstandin&g Items Only", 560);
    m_delivered = option("DeliveredOnly", " D&elivered Items Only", 880);
    m_outstanding->setChecked(true);
    // Tab stops in the frame on the option chosen, whichever it is.
    tabStopOnChosen({m_all, m_outstanding, m_delivered});
    // Enter on an option moves the focus on, as it does in the filters.
    for (QRadioButton *r : {m_all, m_outstanding, m_delivered}) EnterAsTab::install(r);

    auto button = [this](const char *name, const char *text, double left, double top, double width) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        placeTwips(b, left, top, width, 420);
        return b;
    };
    // Made in the tab order: after the options come Retrieve and Create New,
    // Exit last, so that Enter (which presses a button) after the status
    // does not close the window.
    connect(button("ReceiveExisting", "&Retrieve Order(s)", 120, 6255, 2820), &QPushButton::clicked, this,
            &SalesOrdSelect::ReceiveExisting_Click);
    connect(button("CreateNew", "Create &New Order", 3060, 6255, 2820), &QPushButton::clicked, this,
            &SalesOrdSelect::CreateNew_Click);
    // Exit is a picture button, as on the program's other windows.
    QPushButton *exit = button("Exit", "E&xit", 120, 120, 1000);
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(exit, &QPushButton::clicked, this, &SalesOrdSelect::Exit_Click);
}

SalesOrdSelect *SalesOrdSelect::open(const std::shared_ptr<Database> &db)
{
    const bool wasOpen = FormRegistry::global().isOpen(kName);
    auto *form = FormRegistry::global().instance<SalesOrdSelect>(kName, db);
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
        centreInMainWindow(form);
    }
    return form;
}

void SalesOrdSelect::openFromMenu(TaMainMenu &menu) { open(menu.databasePtr()); }

SalesOrderFilter SalesOrdSelect::filter() const
{
    SalesOrderFilter f;
    f.customerCode = m_customer->text();
    f.customerOrderNo = m_custOrderNo->text();
    f.internalOrderNo = m_intOrderNo->text();
    f.stockCode = m_stock->text();
    f.productGroup = m_group->text();
    f.area = m_area->text();
    f.category = m_category->text();
    f.salesAgent = m_agent->text();
    f.status = m_all->isChecked()         ? SalesOrderStatus::All
               : m_delivered->isChecked() ? SalesOrderStatus::Delivered
                                          : SalesOrderStatus::Outstanding;
    return f;
}

void SalesOrdSelect::ReceiveExisting_Click() { OrdersDisplay::open(m_db)->showRetrieved(filter()); }

void SalesOrdSelect::CreateNew_Click()
{
    OrdersDisplay::open(m_db)->startNewOrder(m_customer->text(), m_custOrderNo->text(), m_intOrderNo->text());
}

void SalesOrdSelect::Exit_Click() { formWindow(this)->close(); }

void SalesOrdSelect::closeEvent(QCloseEvent *event)
{
    // The orders window reads this window's order numbers when it invoices: it
    // goes with this window, or this window stays.
    FormRegistry &registry = FormRegistry::global();
    if (QWidget *orders = registry.find(kso::OrdersForm.toString())) {
        if (Msg::show(SalesOrderMessages::ordersScreenOpen()) != vbYes || !registry.close(kso::OrdersForm.toString())) {
            event->ignore();
            bringWindowForward(orders);
            return;
        }
    }
    MdiChild::closeEvent(event);
}

void SalesOrdSelect::openList(QLineEdit *field)
{
    const QString key = kso::SelectCaller.toString();
    if (field == m_customer || field == m_stock) {
        const bool stock = field == m_stock;
        if (CustPickList *list = pickListInstance(stock ? PickListKind::StockItems : PickListKind::Customers)) {
            list->showForCode(key, stock ? m_stock->text() : QString());
        }
        return;
    }
    const SalesOrderFilter f = filter();
    OrderNumberCriteria criteria;
    criteria.callerKey = key;
    criteria.customerCode = f.customerCode;
    criteria.retrieve = f.status == SalesOrderStatus::Outstanding ? OrderRetrieve::Outstanding
                        : f.status == SalesOrderStatus::Delivered ? OrderRetrieve::Delivered
                                                                  : OrderRetrieve::All;
    if (field == m_custOrderNo) OpenCustomerOrderNumberList(criteria);
    if (field == m_intOrderNo) OpenInternalOrderNumberList(criteria);
    if (field == m_group) OpenProductGroupsList(key);
    if (field == m_area) OpenCustomerAreasList(key);
    if (field == m_category) OpenCustomerCategoriesList(key);
    if (field == m_agent) OpenSalesAgentsList(key);
}

void SalesOrdSelect::SalesOrdSelectDrop(const PickDrag &drag, QWidget *source, QLineEdit *destination)
{
    // The list each filter takes its rows from, by its Caption.
    namespace kp = keys::picklists;
    const QString name = destination->objectName();
    const QStringView caption = destination == m_customer   ? kp::CustomersCaption
                                : destination == m_stock    ? kp::StockItemsCaption
                                : destination == m_custOrderNo ? listKindInfo(ListKind::CustomersOrderNumbers).caption
                                : destination == m_intOrderNo  ? listKindInfo(ListKind::InternalOrderNumbers).caption
                                : destination == m_group       ? listKindInfo(ListKind::ProductGroups).caption
                                : destination == m_area        ? listKindInfo(ListKind::CustomerAreas).caption
                                : destination == m_category    ? listKindInfo(ListKind::CustomerCategories).caption
                                                               : listKindInfo(ListKind::SalesAgents).caption;
    if (pickDragFrom(drag, caption))
        destination->setText(drag.code);
    else
        Msg::show(SalesOrderMessages::selectionDropRefused(name));
    unloadDragSource(source);
}

bool SalesOrdSelect::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    const bool filterField = field && m_filters.contains(field);
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto *source = qobject_cast<QWidget *>(static_cast<QDropEvent *>(event)->source());
        const auto forward = [this](const PickDrag &) { bringWindowForward(this); };
        if (filterField &&
            acceptPickDrop(event, [&](const PickDrag &drag) { SalesOrdSelectDrop(drag, source, field); }, forward))
            return true;
        // Over the window or a box that takes no row (the periods, the branch) it is let go without a word.
        if ((watched == this || field) && acceptPickDrop(event, {}, forward)) return true;
    }
    if (filterField && type == QEvent::MouseButtonDblClick) {
        openList(field);
        return true;
    }
    if (field && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (filterField && key == Qt::Key_PageDown) {
            openList(field);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return MdiChild::eventFilter(watched, event);
}

void installSalesOrderSteps()
{
    namespace kp = keys::picklists;
    const QString select = kso::SelectForm.toString();
    const QString selectKey = kso::SelectCaller.toString();
    const QString orders = kso::OrdersForm.toString();
    const QString orderKey = kso::OrderCaller.toString();

    // The selection's lists: column 0 into the filter (the sales agent's name is column 3).
    const auto into = [](QStringView box, int column) {
        return [box, column](QWidget *t, const ListSelection &s) { pickrow::write(t, box, s.column(column)); };
    };
    addListRow(ListKind::ProductGroups,
               {selectKey, select, TagClear::None, into(u"StockProductGoup", 0), AfterPick::Minimise, select});
    addListRow(ListKind::CustomersOrderNumbers,
               {selectKey, select, TagClear::None, into(u"CustOrderNo", 0), AfterPick::Minimise, select});
    addListRow(ListKind::InternalOrderNumbers,
               {selectKey, select, TagClear::None, into(u"IntOrderNo", 0), AfterPick::Minimise, select});
    addListRow(ListKind::CustomerAreas,
               {selectKey, select, TagClear::None, into(u"Area", 0), AfterPick::Minimise, select});
    addListRow(ListKind::CustomerCategories,
               {selectKey, select, TagClear::None, into(u"Category", 0), AfterPick::Minimise, select});
    addListRow(ListKind::SalesAgents,
               {selectKey, select, TagClear::None, into(u"SalesAgent", 3), AfterPick::Minimise, select});

    // The Customers and Stock Items lists: the code into the selection's filter.
    addPickRow(kp::CustomersCaption,
               {selectKey, select, TagClear::First,
                [](QWidget *t, const PickSelection &s) { pickrow::write(t, u"CustomerCode", s.code); }, {},
                QStringLiteral("CustomerCode")});
    addPickRow(kp::StockItemsCaption,
               {selectKey, select, TagClear::First,
                [](QWidget *t, const PickSelection &s) { pickrow::write(t, u"StockCode", s.code); }, {},
                QStringLiteral("StockCode")});
    // ... and the orders window's customer and line entry.
    addPickRow(kp::CustomersCaption, {orderKey, orders, TagClear::First,
                                      [](QWidget *t, const PickSelection &s) {
                                          static_cast<OrdersDisplay *>(t)->pickCustomer(s.code, s.name,
                                                                                        s.recordBranch);
                                      },
                                      {}, QStringLiteral("CustCode")});
    // A summarised item, or in clothing mode a style, goes on to its attribute
    // lists once the Stock Items list is put away; they take the focus.
    addPickRow(kp::StockItemsCaption, {orderKey, orders, TagClear::First,
                                       [](QWidget *t, const PickSelection &s) {
                                           static_cast<OrdersDisplay *>(t)->pickStock(s.code, s.name,
                                                                                      s.recordBranch);
                                       },
                                       [](QWidget *t, const PickSelection &s) {
                                           finishStockLinePick(t, PickLineKey::SalesOrder, s);
                                       },
                                       QString()});
    // The attribute lists write the order's line entry.
    registerAttributeChainTarget(orderKey, []() -> AttributeChainTarget * { return OrdersDisplay::openInstance(); });

    // The orders window's branch and sales agent lists: the pick into the header.
    const QString headerKey = kso::OrderHeaderCaller.toString();
    addListRow(ListKind::SelectBranch, {headerKey, orders, TagClear::First,
                                        [](QWidget *t, const ListSelection &s) {
                                            static_cast<OrdersDisplay *>(t)->setBranch(s.column(0), s.column(1));
                                        },
                                        AfterPick::Minimise, QStringLiteral("BranchCode")});
    addListRow(ListKind::SalesAgents, {headerKey, orders, TagClear::First,
                                       [](QWidget *t, const ListSelection &s) {
                                           static_cast<OrdersDisplay *>(t)->setSalesAgent(s.column(3));
                                       },
                                       AfterPick::Minimise, QStringLiteral("SalesAgent")});

    installQuoteSteps();

    // The customer statistics window's Orders button: the account's orders.
    customerOrdersDisplay() = [](const AccountKey &customer, const QString &name) {
        if (PrimaryDBOpen()) OrdersDisplay::open(PrimaryDBPtr())->showCustomerOrders(customer.code, name);
    };
    // The supplier statistics window's: a window of its own each time.
    supplierOrdersDisplay() = [] {
        if (PrimaryDBOpen()) OrdersDisplay::openSupplierView(PrimaryDBPtr());
    };
}
