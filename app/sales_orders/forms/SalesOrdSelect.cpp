#include "sales_orders/forms/SalesOrdSelect.h"

#include "sales_orders/forms/OrdersDisplay.h"
#include "sales_orders/forms/Quotes.h"
#include "sales_orders/keys.h"

#include "accounts/forms/DrsSalesStats.h"
#include "masters/forms/LookupListOpeners.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/TavDIMain.h"
#include "shell/forms/TaMainMenu.h"

#include "ui/FormRegistry.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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
    setTwipsSize(kWidthTwips, kHeightTwips);

    auto *filters = new QGroupBox(QStringLiteral("Retrieve By"), this);
    placeTwips(filters, 120, 600, 5760, 3180);
    auto row = [this, filters](const char *name, const char *label, int index) {
        const double top = 300 + index * 345;
        auto *l = new QLabel(QString::fromLatin1(label), filters);
        placeTwips(l, 120, top, 2400, 315);
        auto *e = new QLineEdit(filters);
        e->setObjectName(QString::fromLatin1(name));
        placeTwips(e, 2580, top, 2580, 315);
        l->setBuddy(e);
        e->installEventFilter(this);
        auto *b = new QToolButton(filters);
        b->setObjectName(QStringLiteral("btn") + QString::fromLatin1(name));
        b->setToolTip(QStringLiteral("Select Item"));
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        placeTwips(b, 5220, top, 300, 315);
        connect(b, &QToolButton::clicked, this, [this, e] { openList(e); });
        return e;
    };
    m_customer = row("CustomerCode", "&Customer Code", 0);
    m_customer->setToolTip(QStringLiteral("Double click in here for a list of available accounts"));
    m_custOrderNo = row("CustOrderNo", "C&ustomer Order Number", 1);
    m_intOrderNo = row("IntOrderNo", "&Our Sales Order Number", 2);
    m_stock = row("StockCode", "&Stock Code", 3);
    m_group = row("StockProductGoup", "Stock &Product Group", 4);
    m_area = row("Area", "&Area", 5);
    m_category = row("Category", "Cate&gories", 6);
    m_agent = row("SalesAgent", "Sa&les Agent", 7);

    auto *status = new QGroupBox(QStringLiteral("Retrieve"), this);
    placeTwips(status, 120, 3840, 5760, 1260);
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

    auto button = [this](const char *name, const char *text, double left, double top, double width) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        placeTwips(b, left, top, width, 420);
        return b;
    };
    connect(button("Exit", "E&xit", 120, 120, 1000), &QPushButton::clicked, this, &SalesOrdSelect::Exit_Click);
    connect(button("ReceiveExisting", "&Retrieve Order(s)", 120, 5220, 2820), &QPushButton::clicked, this,
            &SalesOrdSelect::ReceiveExisting_Click);
    connect(button("CreateNew", "Create &New Order", 3060, 5220, 2820), &QPushButton::clicked, this,
            &SalesOrdSelect::CreateNew_Click);
}

SalesOrdSelect *SalesOrdSelect::open(const std::shared_ptr<Database> &db)
{
    const bool wasOpen = FormRegistry::global().isOpen(kName);
    auto *form = FormRegistry::global().instance<SalesOrdSelect>(kName, db);
    form->showForm();
    if (!wasOpen) {
        setFixedChildBorder(form);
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

void SalesOrdSelect::openList(QLineEdit *field)
{
    const QString key = kso::SelectCaller.toString();
    if (field == m_customer || field == m_stock) {
        const bool stock = field == m_stock;
        if (CustPickList *list = pickListInstance(stock ? PickListKind::StockItems : PickListKind::Customers)) {
            list->codeSearchBox()->setText(stock ? m_stock->text() : QString());
            list->showFor(key);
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

bool SalesOrdSelect::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    const bool filterField = field && field->parentWidget() && field->parentWidget()->parentWidget() == this;
    if (filterField && event->type() == QEvent::MouseButtonDblClick) {
        openList(field);
        return true;
    }
    if (filterField && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_PageDown) {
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
    addPickRow(kp::StockItemsCaption, {orderKey, orders, TagClear::First,
                                       [](QWidget *t, const PickSelection &s) {
                                           static_cast<OrdersDisplay *>(t)->pickStock(s.code, s.name,
                                                                                      s.recordBranch);
                                       },
                                       {}, QStringLiteral("StockCode")});

    installQuoteSteps();

    // The customer statistics window's Orders button: the account's orders.
    customerOrdersDisplay() = [](const AccountKey &customer, const QString &name) {
        if (PrimaryDBOpen()) OrdersDisplay::open(PrimaryDBPtr())->showCustomerOrders(customer.code, name);
    };
}
