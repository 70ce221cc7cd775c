#include "sales_orders/forms/OrdersDisplay.h"

#include "ui/Controls.h"

#include "sales_orders/keys.h"
#include "sales_orders/messages.h"

#include "accounts/forms/EnquirySubject.h"
#include "accounts/keys.h"
#include "invoicing/core/DocumentLookups.h"
#include "invoicing/core/SalesOrderLoader.h"
#include "invoicing/forms/InvoiceSetup.h"
#include "invoicing/messages.h"
#include "picklists/core/Branches.h"
#include "picklists/forms/Branches.h"
#include "picklists/core/list_kinds.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/keys.h"
#include "picklists/forms/PickLists.h"
#include "printing/reports/order_documents.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/PostingPeriods.h"
#include "shell/core/program_state.h"
#include "shell/forms/Calendar.h"
#include "shell/forms/GetPostingPeriod.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "db/criteria.h"
#include "db/database.h"
#include "db/statement.h"
#include "ui/ControlEvents.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/RecordsetModel.h"
#include "ui/WaitCursor.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/money_range.h"
#include "value/format.h"
#include "value/locale.h"
#include "value/variant.h"

#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QResizeEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace {

const QString kName = keys::sales_orders::OrdersForm.toString();
// The description's own text while no selection describes its filters.
const QString kNoFiltersText = QStringLiteral("Filters and orders");
// The grid's margins together: 120 twips at its left and at its right.
constexpr int kGridMarginTwips = 240;

// The capture layout's columns.
enum CaptureCol {
    cBranch = 0,
    cCustomer = 1,
    cStock = 2,
    cDescription = 3,
    cIntOrd = 4,
    cCustOrd = 5,
    cDate = 6,
    cDue = 7,
    cCost = 8,
    cQuoted = 9,
    cQty = 10,
    cDelivered = 11,
    cAgent = 12,
    cSummarise = 13,
};

const QStringList kCaptureCaptions{QStringLiteral("Branch"),     QStringLiteral("Customer"),
                                   QStringLiteral("Stock Code"), QStringLiteral("Description"),
                                   QStringLiteral("Int Ord #"),  QStringLiteral("Cust Ord #"),
                                   QStringLiteral("Date"),       QStringLiteral("Due Date"),
                                   QStringLiteral("Cost"),       QStringLiteral("Quoted"),
                                   QStringLiteral("Order Qty"),  QStringLiteral("Deliv'd"),
                                   QStringLiteral("Sales Agent"), QString()};
const int kCaptureWidths[] = {700, 700, 1000, 3000, 700, 700, 700, 700, 900, 900, 900, 900, 900, 600};

const QStringList kSelectionCaptions{
        QStringLiteral("Branch"),       QStringLiteral("Customer"),      QStringLiteral("Stock Code"),
        QStringLiteral("Description"),  QStringLiteral("Int Ord #"),     QStringLiteral("Date"),
        QStringLiteral("Cust Ord #"),   QStringLiteral("Due Date"),      QStringLiteral("Cost"),
        QStringLiteral("Quoted"),       QStringLiteral("Order Qty"),     QStringLiteral("Deliv'd"),
        QStringLiteral("Sales Agent"),  QStringLiteral("Color/Size"),    QStringLiteral("Product Type"),
        QStringLiteral("Area"),         QStringLiteral("Customer Type"), QStringLiteral("Complete"),
        QStringLiteral("Cancelled"),    QStringLiteral("Order Period"),  QStringLiteral("Deliver Period"),
        QString(),                      QStringLiteral("VAT %"),         QStringLiteral("Unit")};
const int kSelectionWidths[] = {700, 700, 1000, 3000, 700, 700, 700, 700, 900, 900, 700, 900,
                                1500, 600, 1500, 1500, 1500, 700, 700, 1000, 1000, 300, 1000, 1000};

constexpr double kTwipsPerPixel = 15.0;

QString shortDate(const vb::Date &d)
{
    return d == vb::Date() ? QString() : vb::Format(Variant(d), QStringLiteral("Short Date"));
}
QString fixed(double v) { return vb::Format(Variant(v), QStringLiteral("Fixed")); }
// A number as the desktop writes it (its decimal separator), so that the
// totals and the save read it back as the same number.
QString plain(double v) { return vb::CStr(Variant(v)); }
QString yesNo(bool v) { return vb::Format(Variant(v), QStringLiteral("Yes/No")); }

// A cell of the customer view (the stock item's code under "Stock Code", a
// summarised line's too, and its name under "Description"):
// the number columns (quantities and the cost,
// held as doubles) in Str form with its leading blank for a number that is not
// negative (5 shows as " 5"); every other value trimmed, and Null or blank as a
// single space.
QString numberCell(double v) { return vb::Str(Variant(TextToNumber(Variant(v)))); }
QString dateCell(const vb::Date &d) { return NonBlankText(d == vb::Date() ? Variant::null() : Variant(d)); }

QStringList customerViewCells(const SalesOrderLine &l)
{
    return {NonBlankText(l.branchCode),      NonBlankText(l.customerCode),
            NonBlankText(l.itemCode),        NonBlankText(l.stockName),
            NonBlankText(l.internalOrderNo), NonBlankText(l.customerOrderNo),
            dateCell(l.orderDate),           dateCell(l.dueDate),
            numberCell(l.costPrice),         NonBlankText(Variant(Currency::fromDouble(l.quotedPrice))),
            numberCell(l.orderQuantity),     numberCell(l.delivered),
            NonBlankText(l.rep)};
}
QString money(const Currency &c) { return vb::Format(Variant(c), QStringLiteral("Currency")); }

void layGrid(QTableWidget *grid, const QStringList &captions, const int *widths)
{
    grid->clear();
    grid->setColumnCount(static_cast<int>(captions.size()));
    // A layout shows all its columns: what the one before hid is shown again.
    for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnHidden(c, false);
    grid->setHorizontalHeaderLabels(captions);
    // The designed widths, widened where a heading needs more, the dates to a
    // whole short date and the amounts to a line's largest.
    const QString widestDate = shortDate(vb::DateSerial(2026, 12, 28));
    const QString widestAmount = fixed(-9999999.99);
    for (int c = 0; c < captions.size(); ++c) {
        const QString &caption = captions[c];
        int w = headingWidthTwips(grid, caption, widths[c]);
        if (caption == QLatin1String("Date") || caption == QLatin1String("Due Date"))
            w = cellWidthTwips(grid, widestDate, w);
        else if (caption == QLatin1String("Cost") || caption == QLatin1String("Quoted"))
            w = cellWidthTwips(grid, widestAmount, w);
        grid->setColumnWidth(c, static_cast<int>(std::ceil(w / kTwipsPerPixel)));
    }
}

QString cell(const QTableWidget *grid, int row, int col)
{
    const QTableWidgetItem *it = grid->item(row, col);
    return it ? it->text() : QString();
}

void setCell(QTableWidget *grid, int row, int col, const QString &text)
{
    auto *it = new QTableWidgetItem(text);
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, col, it);
}

} // namespace

OrdersDisplay::OrdersDisplay(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kName, parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Customers Orders"));
    resizeTwips(this, kWidthTwips, kHeightTwips);

    auto button = [this](const char *name, const char *text, double left) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        placeTwips(b, left, 120, 1100, 420);
        return b;
    };
    connect(button("Exit", "E&xit", 120), &QPushButton::clicked, this, &OrdersDisplay::Exit_Click);
    m_accept = button("AcceptB", "&Accept", 1320);
    connect(m_accept, &QPushButton::clicked, this, &OrdersDisplay::AcceptB_Click);
    m_invoice = button("InvoiceB", "&Invoice", 2520);
    connect(m_invoice, &QPushButton::clicked, this, &OrdersDisplay::InvoiceB_Click);
    connect(button("PreviewB", "P&review", 3720), &QPushButton::clicked, this, &OrdersDisplay::PreviewB_Click);
    connect(button("PrintB", "&Print", 4920), &QPushButton::clicked, this, &OrdersDisplay::PrintB_Click);

    m_description = new QLabel(kNoFiltersText, this);
    m_description->setObjectName(QStringLiteral("FiltersAndOrders"));
    placeTwips(m_description, 6240, 120, 5400, 420);
    m_description->setWordWrap(true);

    auto field = [this](const char *name, const char *label, double left, double top, double width) {
        auto *l = new QLabel(QString::fromLatin1(label), this);
        placeTwips(l, left, top, width, 255);
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        placeTwips(e, left, top + 255, width, 315);
        l->setBuddy(e);
        e->installEventFilter(this);
        return std::make_pair(l, e);
    };
    // The "..." button beside a header field does what a double click in it does.
    auto pickButton = [this](const char *name, double left, double top) {
        // Tab and Enter go from field to field past it.
        return makeSelectItemButton(this, QString::fromLatin1(name), left, top + 255, 300, 315);
    };
    auto [custLabel, custCode] = field("CustCode", "Customer Code", 120, 660, 1200);
    m_custCode = custCode;
    m_custCode->setToolTip(QStringLiteral("Double click in here for a list of available accounts"));
    auto *btnCustCode = pickButton("btnCustCode", 1340, 660);
    placeTwips(custLabel, 120, 660, 1520, 255);
    auto [nameLabel, custName] = field("CustName", "Name", 1700, 660, 3400);
    m_custName = custName;
    auto [branchLabel, branch] = field("BranchCode", "Branch", 5160, 660, 600);
    m_branch = branch;
    m_branch->setToolTip(QStringLiteral("Double click in here for a list of available branches"));
    auto *btnBranchCode = pickButton("btnBranchCode", 5780, 660);
    placeTwips(branchLabel, 5160, 660, 920, 255);
    m_branchName = new QLineEdit(this);
    m_branchName->setObjectName(QStringLiteral("Branch"));
    m_branchName->setReadOnly(true);
    placeTwips(m_branchName, 6140, 915, 2400, 315);
    auto [saLabel, salesAgent] = field("SalesAgent", "Sales Agent", 8600, 660, 2640);
    m_salesAgent = salesAgent;
    auto *btnSalesAgent = pickButton("btnSalesAgent", 11280, 660);
    // The dates come before the order numbers: Enter and Tab go through the
    // header in this order, and leaving the internal order number, the last
    // of it, goes on to the line entry.
    auto [odLabel, orderDate] = field("OrderDate", "Order Date", 120, 1260, 1200);
    m_orderDate = orderDate;
    auto *btnOrderDate = pickButton("btnOrderDate", 1340, 1260);
    auto [ddLabel, dueDate] = field("DueDate", "Due Date", 1700, 1260, 1200);
    m_dueDate = dueDate;
    auto *btnDueDate = pickButton("btnDueDate", 2920, 1260);
    auto [coLabel, custOrdNo] = field("CustOrdNo", "Cust Order No.", 3280, 1260, 1600);
    m_custOrdNo = custOrdNo;
    auto [ioLabel, intOrdNo] = field("IntOrdNo", "Int Order No", 4940, 1260, 1400);
    m_intOrdNo = intOrdNo;
    m_header = {branchLabel, m_branch,      btnBranchCode, m_branchName, coLabel,      m_custOrdNo,
                ioLabel,     m_intOrdNo,    odLabel,       m_orderDate,  btnOrderDate, ddLabel,
                m_dueDate,   btnDueDate,    saLabel,       m_salesAgent, btnSalesAgent};
    m_headerButtons = {btnCustCode, btnBranchCode, btnOrderDate, btnDueDate, btnSalesAgent};
    m_customerFields = {custLabel, m_custCode, nameLabel, m_custName};
    connect(btnCustCode, &QPushButton::clicked, this, &OrdersDisplay::btnCustCode_Click);
    connect(btnBranchCode, &QPushButton::clicked, this, &OrdersDisplay::btnBranchCode_Click);
    connect(btnOrderDate, &QPushButton::clicked, this, [this] { pickDate(m_orderDate); });
    connect(btnDueDate, &QPushButton::clicked, this, [this] { pickDate(m_dueDate); });
    connect(btnSalesAgent, &QPushButton::clicked, this, &OrdersDisplay::btnSalesAgent_Click);

    auto *frame = new QGroupBox(QStringLiteral("Displayed Orders"), this);
    frame->setObjectName(QStringLiteral("OrderSelection"));
    placeTwips(frame, 120, 1920, 11520, 600);
    auto option = [frame](const char *name, const char *text, double left) {
        auto *r = new QRadioButton(QString::fromLatin1(text), frame);
        r->setObjectName(QString::fromLatin1(name));
        placeTwips(r, left, 240, 2400, 300);
        return r;
    };
    m_allOrders = option("AllOrders", "All Orders", 120);
    m_outstanding = option("OutStanding", "Outstanding", 2640);
    m_completed = option("Completed", "Completed", 5160);
    m_cancelled = option("Cancelled", "Cancelled", 7680);
    // Outstanding orders first, as the window opens.
    m_outstanding->setChecked(true);
    // Each press of an option in the customer view reads the lines of its
    // status, the option already shown too (the lines may have changed since).
    for (QRadioButton *r : {m_allOrders, m_outstanding, m_completed, m_cancelled})
        connect(r, &QRadioButton::clicked, this, [this] {
            if (m_mode == Mode::DrsViewOrders) fillCustomerGrid();
        });

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->setVisible(false);
    placeTwips(m_grid, 120, 2640, kWidthTwips - kGridMarginTwips, 2880);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (m_mode == Mode::NewOrder) editRow(row);
    });
    m_noRecords = new QLabel(QStringLiteral("No Data To Display"), this);
    m_noRecords->setObjectName(QStringLiteral("NoRecords"));
    m_noRecords->setAlignment(Qt::AlignCenter);
    placeTwips(m_noRecords, 120, 3800, 11520, 400);
    m_noRecords->hide();

    auto [scLabel, stockCode] = field("StockCode", "Stock Code", 120, 5640, 1400);
    m_stockCode = stockCode;
    auto [snLabel, stockName] = field("StockName", "Description", 1580, 5640, 3600);
    m_stockName = stockName;
    auto [qLabel, quantity] = field("Quantity", "Quantity", 5240, 5640, 1000);
    m_quantity = quantity;
    auto [cpLabel, costPrice] = field("CostPrice", "Cost Price", 6300, 5640, 1200);
    m_costPrice = costPrice;
    auto *spLabel = new QLabel(QStringLiteral("Selling Price"), this);
    placeTwips(spLabel, 7560, 5640, 1400, 255);
    m_sellPrice = new QComboBox(this);
    m_sellPrice->setObjectName(QStringLiteral("SellPrice"));
    makeEditable(m_sellPrice);
    placeTwips(m_sellPrice, 7560, 5895, 1400, 315);
    auto [qpLabel, quotedPrice] = field("QuotedPrice", "Quoted Price", 9020, 5640, 1400);
    m_quotedPrice = quotedPrice;
    m_entry = {m_stockCode, m_stockName, m_quantity, m_costPrice, m_sellPrice, m_quotedPrice};
    onLostFocus(
            m_stockCode,
            [this] {
                const QString code = m_stockCode->text().trimmed();
                if (focusLeftForm() || code.isEmpty()) return;
                // The item already in the entry (picked or dropped from its
                // own branch, or a stored row brought back) stays: looked up
                // again in the order's branch it would be swapped for that
                // branch's item of the same code, or, with none there, hold
                // the focus in the box for good.
                if (!m_stockBranch.isEmpty() && code == m_entryItem) return;
                // In the summary mode a code the attribute lists built on the
                // summarised item looked up is that item's: nothing to look up.
                if (programState().SemiColSizeMode && m_stockSummarise && !m_entryItem.isEmpty() &&
                    code.startsWith(m_entryItem, Qt::CaseInsensitive))
                    return;
                lookUpStock(code, m_branch->text());
            },
            this);
    // Leaving the selling price, touched or not, makes it the quoted price (a
    // price cleared there clears the quoted price too: the line does not go
    // in at the price the clerk took away); Enter moves on as in the other
    // entry fields.
    m_sellPrice->setInsertPolicy(QComboBox::NoInsert);
    m_sellPrice->installEventFilter(this);
    onLostFocus(
            m_sellPrice,
            [this] {
                if (m_mode == Mode::NewOrder) m_quotedPrice->setText(m_sellPrice->currentText().trimmed());
            },
            this);
    // Leaving the quoted price stores the line entered, as Enter there does:
    // a line typed in and left for Accept, Print or another row is not lost.
    // An empty entry stores nothing.
    onLostFocus(
            m_quotedPrice,
            [this] {
                if (m_mode != Mode::NewOrder || focusLeftForm() || m_stockCode->text().trimmed().isEmpty()) return;
                storeLine();
            },
            this);

    auto total = [this](const char *name, const char *label, double left) {
        auto *l = new QLabel(QString::fromLatin1(label), this);
        placeTwips(l, left, 6480, 1400, 255);
        auto *v = new QLabel(this);
        v->setObjectName(QString::fromLatin1(name));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setFrameShape(QFrame::Panel);
        v->setFrameShadow(QFrame::Sunken);
        placeTwips(v, left, 6735, 1800, 315);
        return v;
    };
    m_totalCost = total("TotalCost", "Total Cost", 3600);
    m_totalSellExVat = total("TotalSellExVAT", "Total Sell", 5520);
    m_vat = total("VAT", "VAT", 7440);
    m_totalSell = total("TotalSell", "Total", 9360);

    // Type-ahead of the two code boxes, in the branch of the header.
    installMasterCodeTypeAhead(m_custCode, QStringLiteral("Debtors"), [this] { return m_branch->text(); });
    installMasterCodeTypeAhead(m_stockCode, QStringLiteral("Stock"), [this] { return m_branch->text(); });
    // Leaving the header fields.
    onLostFocus(m_custCode, [this] { CustCode_LostFocus(); }, this);
    onLostFocus(m_intOrdNo, [this] { IntOrdNo_LostFocus(); }, this);
    onLostFocus(m_orderDate, [this] { date_LostFocus(m_orderDate); }, this);
    onLostFocus(m_dueDate, [this] { date_LostFocus(m_dueDate); }, this);
    // Rows dragged from the lists: a customer onto the header, a stock item onto the line entry.
    m_grid->viewport()->installEventFilter(this);
    // A row dragged over the branch boxes brings the window forward and is taken by neither.
    m_branchName->installEventFilter(this);
    installEventFilter(this);
    takeDropsOn(this, {this, m_custCode, m_custName, m_stockCode, m_stockName, m_grid->viewport()},
                {m_branch, m_branchName});
    LimitFieldLengths(*m_db, QStringLiteral("SalesOrders"),
                      {{m_custCode, QStringLiteral("CustomerCode")},
                       {m_branch, QStringLiteral("BranchCode")},
                       {m_custOrdNo, QStringLiteral("CustOrderNumber")},
                       {m_intOrdNo, QStringLiteral("IntOrderNumber")},
                       {m_salesAgent, QStringLiteral("Rep")},
                       {m_stockCode, QStringLiteral("SummaryInfo")},
                       {m_stockName, QStringLiteral("Description")}});

    // Coming back to the customer view reads the customer's lines again: an
    // invoice posted meanwhile has delivered some, another clerk has added some.
    // The customer is the one the customer master file shows now (the clerk
    // may have moved it on); once that window has closed, the last one shown.
    if (QMdiArea *area = FormRegistry::global().mdiArea())
        onFormActivate(area, this, [this] {
            if (m_mode != Mode::DrsViewOrders) return;
            if (const std::optional<EnquirySubject> now = masterFileSubject(AccountKind::Customer)) {
                m_viewCustomer = now->key.code;
                m_custCode->setText(now->key.code);
                m_custName->setText(now->name);
            }
            fillCustomerGrid();
            // The clerk comes back to the status options, once the sub-window
            // has given the focus back to the control that had it.
            QTimer::singleShot(0, m_allOrders, [this] {
                if (m_mode == Mode::DrsViewOrders) m_allOrders->setFocus(Qt::OtherFocusReason);
            });
        });

    layCaptureGrid();
    recalcTotals();
    showEmptyTotals();
}

void OrdersDisplay::showEmptyTotals()
{
    // Before a line is stored the three part totals read 0 in the "Fixed"
    // format and the total 0 in the "Currency" format.
    for (QLabel *l : {m_totalCost, m_totalSellExVat, m_vat}) l->setText(fixed(0));
    m_totalSell->setText(money(Currency()));
}

OrdersDisplay *OrdersDisplay::open(const std::shared_ptr<Database> &db)
{
    const bool wasOpen = FormRegistry::global().isOpen(kName);
    auto *form = FormRegistry::global().instance<OrdersDisplay>(kName, db);
    form->showForm();
    if (!wasOpen) centreInMainWindow(form);
    return form;
}

OrdersDisplay *OrdersDisplay::openSupplierView(const std::shared_ptr<Database> &db)
{
    // Not the orders window: a window of its own, for every press, that no
    // opener of the orders window (selection, pick lists, customer view) finds.
    auto *form = FormRegistry::global().create<OrdersDisplay>(db);
    form->showSupplierView();
    form->showForm();
    centreInMainWindow(form);
    bringWindowForward(form);
    return form;
}

void OrdersDisplay::showSupplierView()
{
    m_mode = Mode::CrsViewOrders;
    setCaption(keys::accounts::OrdersFromSupplierCaption.toString());
    setTag(keys::accounts::CrsViewOrders.toString());
    for (QWidget *w : m_headerButtons) w->hide();
    // The window as designed, with nothing in it to type into: a supplier has
    // no sales order to capture, and its boxes would look up customers and
    // stock items (an empty date left would be refused over and over).
    for (const QList<QWidget *> &part : {m_customerFields, m_header, m_entry})
        for (QWidget *w : part)
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) w->setEnabled(false);
    findChild<QGroupBox *>(QStringLiteral("OrderSelection"))->setEnabled(false);
    m_grid->hide();
    m_noRecords->show();
}

OrdersDisplay::Printer &OrdersDisplay::printer()
{
    static Printer p = [](const std::shared_ptr<Database> &db, const QString &company, const Criteria &lines) {
        return PrintSalesOrder(db, company, lines);
    };
    return p;
}

QString OrdersDisplay::companyCode() const { return programState().CurrentCompanyCode; }

QString OrdersDisplay::internalOrderNo() const { return m_intOrdNo->text().trimmed(); }

void OrdersDisplay::setMode(Mode mode)
{
    m_mode = mode;
    const bool capture = mode == Mode::NewOrder;
    for (QWidget *w : m_entry) w->setVisible(capture);
    // Called-up lines show no order header (their filters are described over
    // the grid); the customer view shows only the customer's code and name.
    for (QWidget *w : m_header) w->setVisible(capture);
    for (QWidget *w : m_headerButtons) w->setVisible(capture);
    for (QWidget *w : m_customerFields) w->setVisible(mode != Mode::OrdersRetrieved);
    m_custCode->setEnabled(capture);
    // A new order's clerk may type part of a name to look the customer up by
    // it (Page Down or a double click); elsewhere the name is the customer's shown.
    m_custName->setReadOnly(!capture);
    findChild<QGroupBox *>(QStringLiteral("OrderSelection"))->setEnabled(mode == Mode::DrsViewOrders);
    // Accept reads "Update" once lines called up by an order number show
    // (fillRetrievedGrid); disabled, it keeps the caption it had.
    if (capture) m_accept->setText(QStringLiteral("&Accept"));
    m_accept->setEnabled(capture || (mode == Mode::OrdersRetrieved && m_filter.isOrderNumberSelection()));
    // Invoice is only ever taken away here: by a new order, the customer view,
    // and a retrieval of all or of delivered lines (never invoiced from here).
    // A retrieval of outstanding lines leaves it as it was; the window opened
    // afresh offers it. Lines not called up by an order number are refused
    // with the reason when it is pressed.
    if (mode != Mode::OrdersRetrieved || m_filter.status == SalesOrderStatus::All ||
        m_filter.status == SalesOrderStatus::Delivered)
        m_invoice->setEnabled(false);
}

void OrdersDisplay::layCaptureGrid()
{
    layGrid(m_grid, kCaptureCaptions, kCaptureWidths);
    // The header gives branch, customer, order numbers and delivery for every line.
    for (int c : {cBranch, cCustomer, cIntOrd, cCustOrd, cDelivered}) m_grid->setColumnHidden(c, true);
    m_grid->setRowCount(0);
    m_editedRow = -1;
}

void OrdersDisplay::startNewOrder(const QString &customerCode, const QString &customerOrderNo,
                                  const QString &internalOrderNo)
{
    // A new order put aside and called up again keeps the lines it has stored
    // and the line being entered: only the header takes what the selection
    // holds. Called-up orders, the customer view or a saved order make way for
    // an empty grid: those lines are no lines of the new order. A new order
    // the window left for called-up orders or the customer view comes back
    // with the lines it had.
    const bool keepLines = m_mode == Mode::NewOrder && m_savedOrderNo.isEmpty() && m_grid->rowCount() > 0;
    const bool restoreLines = !keepLines && !m_asideRows.empty();
    m_filter = {};
    m_lines.clear();
    m_savedOrderNo.clear();
    setMode(Mode::NewOrder);
    if (!keepLines) layCaptureGrid();
    if (restoreLines) {
        m_grid->setRowCount(static_cast<int>(m_asideRows.size()));
        for (int r = 0; r < m_grid->rowCount(); ++r)
            for (int c = 0; c < m_asideRows[size_t(r)].size(); ++c) setCell(m_grid, r, c, m_asideRows[size_t(r)][c]);
        m_editedRow = m_asideEditedRow;
    }
    m_asideRows.clear();
    m_asideEditedRow = -1;
    m_grid->show();
    m_noRecords->hide();
    m_description->setText(kNoFiltersText);
    m_custCode->setText(customerCode.trimmed());
    m_custName->clear();
    m_branch->setText(QStringLiteral("000"));
    m_branchName->clear();
    m_salesAgent->clear();
    m_customerFound = false;
    // An order begun afresh has no line priced for any customer yet: the one
    // an earlier order named moves none of its prices.
    if (!keepLines && !restoreLines) m_pricedFor.reset();
    if (!customerCode.trimmed().isEmpty()) {
        // The customer's first branch in this company.
        const Variant branch = m_db->scalar(QStringLiteral("SELECT BranchCode FROM Debtors WHERE CompanyCode = ? "
                                                           "AND Code = ? ORDER BY BranchCode LIMIT 1"),
                                            {companyCode(), customerCode.trimmed()});
        if (!branch.isNull()) findCustomer(customerCode.trimmed(), branch.toText());
    }
    m_custOrdNo->setText(customerOrderNo.trimmed());
    m_intOrdNo->setText(internalOrderNo.trimmed());
    m_orderDate->setText(shortDate(vb::Date::today()));
    m_dueDate->setText(shortDate(vb::Date::today()));
    recalcTotals();
    if (!keepLines && !restoreLines) {
        ClearOrderLineEntry();
        showEmptyTotals();
    }
    m_custCode->setFocus();
}

void OrdersDisplay::putNewOrderAside()
{
    // Only a new order with stored lines that no save has taken: the line
    // being entered stays in its (hidden) boxes meanwhile.
    if (m_mode != Mode::NewOrder || !m_savedOrderNo.isEmpty() || m_grid->rowCount() == 0) return;
    m_asideRows.clear();
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m_grid->columnCount(); ++c) row << cell(m_grid, r, c);
        m_asideRows.push_back(row);
    }
    m_asideEditedRow = m_editedRow;
}

void OrdersDisplay::showRetrieved(const SalesOrderFilter &filter)
{
    putNewOrderAside();
    m_filter = filter;
    m_savedOrderNo.clear();
    setMode(Mode::OrdersRetrieved);
    // The selection's status shows in the displayed-orders options (the
    // window's own start at "Outstanding" gives way to it).
    QRadioButton *shown = filter.status == SalesOrderStatus::All         ? m_allOrders
                          : filter.status == SalesOrderStatus::Delivered ? m_completed
                                                                         : m_outstanding;
    shown->setChecked(true);
    m_description->setText(filter.description());
    m_custCode->setText(filter.customerCode.trimmed());
    m_custOrdNo->setText(filter.customerOrderNo.trimmed());
    m_intOrdNo->setText(filter.internalOrderNo.trimmed());
    fillRetrievedGrid(retrieveSalesOrders(*m_db, companyCode(), filter));
    // The clerk starts in the lines, or on Exit when there are none.
    if (m_grid->isVisibleTo(this))
        m_grid->setFocus(Qt::OtherFocusReason);
    else
        findChild<QPushButton *>(QStringLiteral("Exit"))->setFocus(Qt::OtherFocusReason);
}

void OrdersDisplay::showCustomerOrders(const QString &customerCode, const QString &customerName)
{
    putNewOrderAside();
    m_filter = {};
    m_viewCustomer = customerCode;
    setMode(Mode::DrsViewOrders);
    m_accept->setEnabled(false);
    m_description->setText(kNoFiltersText);
    m_custCode->setText(customerCode);
    m_custName->setText(customerName);
    fillCustomerGrid();
    m_allOrders->setFocus(Qt::OtherFocusReason);
}

void OrdersDisplay::fillRetrievedGrid(const std::vector<SalesOrderLine> &lines)
{
    m_lines = lines;
    layGrid(m_grid, kSelectionCaptions, kSelectionWidths);
    m_grid->setRowCount(static_cast<int>(lines.size()));
    int r = 0;
    for (const SalesOrderLine &l : lines) {
        // The descriptive texts are trimmed, and Null or blank shows as a single space.
        const QStringList cells{l.branchCode,
                                l.customerCode,
                                l.stockCode,
                                NonBlankText(l.description),
                                NonBlankText(l.internalOrderNo),
                                shortDate(l.orderDate),
                                l.customerOrderNo,
                                shortDate(l.dueDate),
                                fixed(l.costPrice),
                                fixed(l.quotedPrice),
                                plain(l.orderQuantity),
                                plain(l.delivered),
                                l.rep,
                                l.summarise ? QStringLiteral("True") : QStringLiteral("False"),
                                NonBlankText(l.productType),
                                NonBlankText(l.area),
                                NonBlankText(l.customerType),
                                yesNo(l.completed),
                                yesNo(l.cancelled),
                                QString::number(l.orderPeriod),
                                QString::number(l.deliveryPeriod),
                                QString(),
                                plain(l.itemVat),
                                NonBlankText(l.unit)};
        for (int c = 0; c < cells.size(); ++c) setCell(m_grid, r, c, cells[c]);
        ++r;
    }
    const bool any = !lines.empty();
    m_grid->setVisible(any);
    m_noRecords->setVisible(!any);
    if (!any) m_accept->setEnabled(false);
    else if (m_filter.isOrderNumberSelection()) m_accept->setText(QStringLiteral("Update"));
    recalcTotals();
}

void OrdersDisplay::fillCustomerGrid()
{
    CustomerOrderView view = CustomerOrderView::All;
    if (m_outstanding->isChecked()) view = CustomerOrderView::Outstanding;
    if (m_completed->isChecked()) view = CustomerOrderView::Completed;
    if (m_cancelled->isChecked()) view = CustomerOrderView::Cancelled;
    // The hourglass while the lines are read. Lines that cannot be read leave
    // the view as it stands, without a message: the window stays open and the
    // next status option or visit reads them again.
    WaitCursor wait;
    try {
        m_lines = customerSalesOrders(*m_db, companyCode(), m_viewCustomer, view);
    } catch (const TavError &) {
        return;
    }
    layGrid(m_grid, kCaptureCaptions, kCaptureWidths);
    m_grid->setColumnHidden(cSummarise, true);
    m_grid->setRowCount(static_cast<int>(m_lines.size()));
    int r = 0;
    for (const SalesOrderLine &l : m_lines) {
        const QStringList cells = customerViewCells(l);
        for (int c = 0; c < cells.size(); ++c) setCell(m_grid, r, c, cells[c]);
        ++r;
    }
    m_grid->setVisible(!m_lines.empty());
    m_noRecords->setVisible(m_lines.empty());
    recalcTotals();
}

std::vector<SalesOrderCaptureLine> OrdersDisplay::capturedLines() const
{
    std::vector<SalesOrderCaptureLine> out;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        SalesOrderCaptureLine l;
        l.branchCode = cell(m_grid, r, cBranch);
        l.customerCode = cell(m_grid, r, cCustomer);
        l.stockCode = cell(m_grid, r, cStock);
        l.description = cell(m_grid, r, cDescription);
        l.cost = cell(m_grid, r, cCost);
        l.quoted = cell(m_grid, r, cQuoted);
        l.quantity = cell(m_grid, r, cQty);
        l.summarise = cell(m_grid, r, cSummarise) == QLatin1String("True");
        out.push_back(std::move(l));
    }
    return out;
}

std::vector<SalesOrderCaptureLine> OrdersDisplay::figuredLines() const
{
    std::vector<SalesOrderCaptureLine> lines;
    // The customer view shows its quantities and costs in the period form
    // whatever the desktop's decimal separator; read back on a comma desktop
    // " 2.5" would count as 25. Its totals take the lines' own figures.
    if (m_mode == Mode::DrsViewOrders) {
        for (const SalesOrderLine &l : m_lines) {
            SalesOrderCaptureLine figures;
            figures.cost = plain(l.costPrice);
            figures.quoted = plain(l.quotedPrice);
            figures.quantity = plain(l.orderQuantity);
            lines.push_back(std::move(figures));
        }
        return lines;
    }
    // The three columns read (cost, quoted, quantity) mean the same in both layouts.
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        SalesOrderCaptureLine l;
        l.cost = cell(m_grid, r, cCost);
        l.quoted = cell(m_grid, r, cQuoted);
        l.quantity = cell(m_grid, r, cQty);
        lines.push_back(std::move(l));
    }
    return lines;
}

double OrdersDisplay::taxRate() const
{
    // A branch the company has not set up (or a rate left blank) has no rate:
    // the totals then show no VAT rather than stopping at the missing value.
    return TextToNumber(CompanySettings(m_db, companyCode(), m_branch->text()).value(QStringLiteral("DefaultTaxRate")));
}

bool OrdersDisplay::entryFits() const
{
    std::vector<SalesOrderCaptureLine> lines = figuredLines();
    SalesOrderCaptureLine entry;
    entry.cost = m_costPrice->text();
    entry.quoted = m_quotedPrice->text();
    entry.quantity = m_quantity->text();
    if (m_editedRow >= 0 && m_editedRow < int(lines.size()))
        lines[size_t(m_editedRow)] = entry;
    else
        lines.push_back(entry);
    return fitsInMoney([&] { (void)salesOrderTotals(lines, taxRate()); });
}

void OrdersDisplay::recalcTotals()
{
    m_totals = salesOrderTotals(figuredLines(), taxRate());
    m_totalCost->setText(money(m_totals.totalCost));
    m_totalSellExVat->setText(money(m_totals.sellExVat));
    m_vat->setText(money(m_totals.vat));
    m_totalSell->setText(money(m_totals.totalSell));
}

void OrdersDisplay::lookUpStock(const QString &code, const QString &branch)
{
    Statement s(*m_db, QStringLiteral("SELECT Code, StockName, BranchCode, Summarise, AvgCost, SellPrice, ListA, "
                                      "ListB, ListC, ListD, ListE, ListF FROM StockMast WHERE CompanyCode = ? AND "
                                      "BranchCode = ? AND Code = ?"));
    s.bindAll({companyCode(), NormaliseBranchCode(branch), code});
    if (!s.step()) {
        m_stockCode->setFocus();
        return;
    }
    // A new item for the entry brings its description and its proposed
    // selling price as the quoted price; looking the same item up again (or
    // a stored row brought back, whose cells follow) keeps what the clerk typed.
    const bool newItem = s.readText(0) != m_entryItem || s.readText(2) != m_stockBranch ||
                         m_stockName->text().trimmed().isEmpty();
    m_entryItem = s.readText(0);
    m_stockBranch = s.readText(2);
    if (newItem) m_stockName->setText(s.readText(1));
    m_stockSummarise = s.value(3).toBool();
    m_costPrice->setText(plain(s.readDouble(4)));
    m_sellPrice->clear();
    for (int c = 5; c <= 11; ++c) m_sellPrice->addItem(plain(s.readDouble(c)));
    // The customer's price list picks the proposed price.
    const Variant list = m_db->scalar(QStringLiteral("SELECT PriceList FROM Debtors WHERE CompanyCode = ? AND "
                                                     "BranchCode = ? AND Code = ?"),
                                      {companyCode(), NormaliseBranchCode(m_branch->text()), m_custCode->text().trimmed()});
    m_sellPrice->setCurrentIndex(CustomerPriceListEntry(list));
    if (newItem) m_quotedPrice->setText(m_sellPrice->currentText());
}

void OrdersDisplay::pickCustomer(const QString &code, const QString &name, const QString &branch)
{
    m_custCode->setText(code);
    m_custName->setText(name);
    m_branch->setText(NormaliseBranchCode(branch));
    findCustomer(code, branch);
    m_custCode->setFocus(Qt::OtherFocusReason);
}

bool OrdersDisplay::findCustomer(const QString &code, const QString &branch)
{
    Statement s(*m_db, QStringLiteral("SELECT LedgName, BranchCode, Rep, Code, PriceList FROM Debtors WHERE "
                                      "CompanyCode = ? AND BranchCode = ? AND Code = ?"));
    s.bindAll({companyCode(), NormaliseBranchCode(branch), code});
    m_customerFound = s.step();
    if (!m_customerFound) return false;
    // The order takes the customer's branch and sales agent unless typed over.
    m_custName->setText(s.readText(0));
    m_branch->setText(s.readText(1));
    m_salesAgent->setText(s.readText(2));
    // The new order's branch name comes from the branch's set-up, and a
    // branch the company has not set up is said not to be found (the order
    // could not be saved in it); the branch box keeps the customer's code.
    QString branchCode = s.readText(1);
    m_branchName->setText(m_mode == Mode::NewOrder ? GetBranchName(m_db, companyCode(), branchCode)
                                                   : lookupBranch(m_db, companyCode(), branchCode).name);
    // Only the new order's customer prices its lines: a customer dropped on
    // the customer view or on called-up orders names the lines to show, and
    // leaves a new order put aside meanwhile priced as it was.
    if (m_mode != Mode::NewOrder) return true;
    const PricedCustomer found{s.readText(3), s.readText(1), s.value(4)};
    if (m_pricedFor && (m_pricedFor->branch != found.branch || m_pricedFor->code != found.code))
        followCustomerChange(m_pricedFor->priceList, found.priceList);
    m_pricedFor = found;
    return true;
}

void OrdersDisplay::followCustomerChange(const Variant &fromList, const Variant &toList)
{
    const size_t from = size_t(CustomerPriceListEntry(fromList));
    const size_t to = size_t(CustomerPriceListEntry(toList));
    if (from == to) return;
    // A quoted price still at the first customer's list price takes the new
    // customer's; a price the clerk typed stays.
    const auto follow = [&](const QString &quoted, const std::array<Currency, 7> &prices) -> std::optional<QString> {
        Currency price = Currency::fromDouble(TextToNumber(Variant(quoted)));
        if (!followListPrice(price, prices[from], prices[to])) return std::nullopt;
        return plain(price.toDouble());
    };
    bool rowsChanged = false;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        SalesOrderCaptureLine stored;
        stored.stockCode = cell(m_grid, r, cStock);
        stored.summarise = cell(m_grid, r, cSummarise) == QLatin1String("True");
        const std::optional<StockItemRecord> item =
                findStockItem(*m_db, companyCode(), NormaliseBranchCode(cell(m_grid, r, cBranch)),
                              savedStockCode(stored, programState().SemiColSizeMode));
        if (!item) continue;
        if (const auto price = follow(cell(m_grid, r, cQuoted), item->prices)) {
            setCell(m_grid, r, cQuoted, *price);
            rowsChanged = true;
        }
    }
    // The line being typed: its item's prices are the price list's entries.
    if (!m_entryItem.isEmpty() && m_sellPrice->count() == 7) {
        std::array<Currency, 7> prices{};
        for (int i = 0; i < 7; ++i) prices[size_t(i)] = Currency::fromDouble(TextToNumber(Variant(m_sellPrice->itemText(i))));
        const std::optional<QString> price = follow(m_quotedPrice->text(), prices);
        m_sellPrice->setCurrentIndex(int(to));
        if (price) m_quotedPrice->setText(m_sellPrice->currentText());
    }
    if (rowsChanged) recalcTotals();
}

bool OrdersDisplay::focusLeftForm() const
{
    // A LostFocus towards another window (a list, the date picker) checks
    // nothing; nor does the LostFocus of a field the focus only passed through
    // while the program moves it on (a refused field taking it back).
    if (m_focusingBack) return true;
    QWidget *now = QApplication::focusWidget();
    return !now || (now != this && !isAncestorOf(now));
}

void OrdersDisplay::refocus(QWidget *field)
{
    m_focusingBack = true;
    field->setFocus(Qt::OtherFocusReason);
    m_focusingBack = false;
}

void OrdersDisplay::CustCode_LostFocus()
{
    if (m_mode != Mode::NewOrder || focusLeftForm()) return;
    // A pick started from this field is pending.
    if (CustPickList *list = pickList(PickListKind::Customers))
        if (list->tag() == keys::sales_orders::OrderCaller) return;
    const QString code = m_custCode->text().trimmed();
    if (code.isEmpty() || findCustomer(code, m_branch->text())) return;
    Msg::show(SalesOrderMessages::invalidCustomerCode());
    refocus(m_custCode);
}

void OrdersDisplay::IntOrdNo_LostFocus()
{
    if (m_mode != Mode::NewOrder || focusLeftForm()) return;
    if (m_custCode->text().trimmed().isEmpty() || !m_customerFound) {
        Msg::show(SalesOrderMessages::invalidCustomerAccount());
        refocus(m_custCode);
        return;
    }
    m_custOrdNo->setText(NonBlankText(m_custOrdNo->text()));
    m_intOrdNo->setText(NonBlankText(m_intOrdNo->text()));
    refocus(m_stockCode);
}

void OrdersDisplay::date_LostFocus(QLineEdit *box)
{
    if (focusLeftForm()) return;
    vb::Date date;
    if (!Locale::parseShortDate(box->text().trimmed(), date)) {
        Msg::show(box == m_orderDate ? SalesOrderMessages::invalidOrderDate() : SalesOrderMessages::invalidDueDate());
        refocus(box);
        return;
    }
    if (GetPostingPeriod(date, QStringLiteral("Debtors"), false) == Periods::Refused) refocus(box);
}

void OrdersDisplay::pickDate(QLineEdit *box)
{
    CalendarTargetControl = box;
    Calendar::CalendarSelfLoad();
}

void OrdersDisplay::btnCustCode_Click()
{
    if (m_mode != Mode::NewOrder) return;
    if (CustPickList *list = pickListInstance(PickListKind::Customers))
        list->showForCode(keys::sales_orders::OrderCaller.toString(), m_custCode->text());
}

void OrdersDisplay::openCustomerNameList()
{
    if (m_mode != Mode::NewOrder) return;
    if (CustPickList *list = pickListInstance(PickListKind::Customers)) {
        list->showFor(keys::sales_orders::OrderCaller.toString());
        list->nameSearchBox()->setText(m_custName->text());
        list->nameSearchBox()->setFocus(Qt::OtherFocusReason);
    }
}

void OrdersDisplay::openStockList()
{
    if (m_mode != Mode::NewOrder) return;
    if (CustPickList *list = pickListInstance(PickListKind::StockItems))
        list->showForCode(keys::sales_orders::OrderCaller.toString(), m_stockCode->text());
}

void OrdersDisplay::btnBranchCode_Click()
{
    ShowBranchPickList(keys::sales_orders::OrderHeaderCaller.toString());
    if (auto *list = FormRegistry::global().find(listKindInfo(ListKind::SelectBranch).instance.toString()))
        if (auto *grid = list->findChild<QWidget *>(QStringLiteral("DBGrid1"))) grid->setFocus(Qt::OtherFocusReason);
}

void OrdersDisplay::btnSalesAgent_Click()
{
    if (m_mode != Mode::NewOrder) return;
    OpenSalesAgentsList(keys::sales_orders::OrderHeaderCaller.toString());
}

void OrdersDisplay::setBranch(const QString &code, const QString &name)
{
    m_branch->setText(code);
    m_branchName->setText(name);
}

void OrdersDisplay::setSalesAgent(const QString &agent) { m_salesAgent->setText(agent); }

void OrdersDisplay::OrderCaptureDrop(const PickDrag &drag)
{
    if (pickDragFrom(drag, keys::picklists::StockItemsCaption)) {
        m_stockCode->setText(drag.code);
        m_stockName->setText(drag.name);
        lookUpStock(drag.code, drag.branch);
    } else {
        Msg::show(SalesOrderMessages::dropIncompatible());
    }
    unloadDragSource(pickList(PickListKind::StockItems));
}

void OrdersDisplay::OrdersDisplayDrop(const PickDrag &drag)
{
    if (!pickDragFrom(drag, keys::picklists::CustomersCaption)) {
        Msg::show(SalesOrderMessages::onlyCustomersOnForm());
        return;
    }
    m_custCode->setText(drag.code);
    m_custName->setText(drag.name);
    m_branch->setText(NormaliseBranchCode(drag.branch));
    findCustomer(drag.code, drag.branch);
    // The customer view lists the lines of the customer it names: the one
    // dropped, until the view is filled again for the customer master file's.
    if (m_mode == Mode::DrsViewOrders) {
        m_viewCustomer = drag.code;
        fillCustomerGrid();
    }
    unloadDragSource(pickList(PickListKind::Customers));
}

void OrdersDisplay::pickStock(const QString &code, const QString &name, const QString &branch)
{
    m_stockCode->setText(code);
    m_stockName->setText(name);
    lookUpStock(code, branch);
    m_stockCode->setFocus();
}

OrdersDisplay *OrdersDisplay::openInstance() { return FormRegistry::global().find<OrdersDisplay>(kName); }

QString OrdersDisplay::chainDescription() const { return m_stockName->text(); }

void OrdersDisplay::setChainStockCode(const QString &code) { m_stockCode->setText(code); }

void OrdersDisplay::setChainDescription(const QString &text) { m_stockName->setText(text); }

void OrdersDisplay::storeLine()
{
    if (m_mode != Mode::NewOrder) return;
    // A line is stored only for a stock item on file: a blank or unknown
    // code would stay in the grid, refused by every save.
    SalesOrderCaptureLine entry;
    entry.branchCode = m_stockBranch.isEmpty() ? NormaliseBranchCode(m_branch->text()) : m_stockBranch;
    entry.stockCode = m_stockCode->text().trimmed();
    entry.summarise = m_stockSummarise;
    if (const auto refusal = lineToStoreRefusal(*m_db, companyCode(), entry, programState().SemiColSizeMode)) {
        Msg::show(*refusal);
        refocus(m_stockCode);
        return;
    }
    // A quantity or price whose value, or the order's total with it, is beyond
    // what money holds is put back (the row's own, or none for a new line).
    if (!entryFits()) {
        const bool stored = m_editedRow >= 0 && m_editedRow < m_grid->rowCount();
        m_quantity->setText(stored ? cell(m_grid, m_editedRow, cQty) : QStringLiteral("0"));
        m_quotedPrice->setText(stored ? cell(m_grid, m_editedRow, cQuoted) : QStringLiteral("0"));
        m_costPrice->setText(stored ? cell(m_grid, m_editedRow, cCost) : m_costPrice->text());
        Msg::show(InvoicingMessages::amountTooLarge());
        refocus(m_quantity);
        return;
    }
    int row = m_editedRow;
    if (row < 0 || row >= m_grid->rowCount()) {
        row = m_grid->rowCount();
        m_grid->insertRow(row);
    }
    setCell(m_grid, row, cBranch, m_stockBranch.isEmpty() ? NormaliseBranchCode(m_branch->text()) : m_stockBranch);
    setCell(m_grid, row, cCustomer, m_custCode->text().trimmed());
    setCell(m_grid, row, cStock, m_stockCode->text().trimmed());
    setCell(m_grid, row, cDescription, m_stockName->text());
    setCell(m_grid, row, cDate, m_orderDate->text());
    setCell(m_grid, row, cDue, m_dueDate->text());
    setCell(m_grid, row, cCost, m_costPrice->text());
    setCell(m_grid, row, cQuoted, m_quotedPrice->text());
    setCell(m_grid, row, cQty, m_quantity->text());
    setCell(m_grid, row, cAgent, m_salesAgent->text());
    setCell(m_grid, row, cSummarise, m_stockSummarise ? QStringLiteral("True") : QStringLiteral("False"));
    recalcTotals();
    ClearOrderLineEntry();
    m_editedRow = -1;
    m_stockCode->setFocus();
}

void OrdersDisplay::ClearOrderLineEntry()
{
    // An empty entry: no code or name, its figures (the selling price too) at 0.
    for (QLineEdit *e : {m_stockCode, m_stockName}) e->clear();
    for (QLineEdit *e : {m_quantity, m_costPrice, m_quotedPrice}) e->setText(QStringLiteral("0"));
    m_sellPrice->clear();
    m_sellPrice->setEditText(QStringLiteral("0"));
    m_stockBranch.clear();
    m_entryItem.clear();
    m_stockSummarise = false;
}

void OrdersDisplay::editRow(int row)
{
    if (row < 0 || row >= m_grid->rowCount()) return;
    m_editedRow = row;
    m_stockCode->setText(cell(m_grid, row, cStock));
    // The row's item as the save looks it up: in the summary mode a line of a
    // summarised item holds the item's code with its attribute codes, and the
    // item is the one of its first six characters.
    SalesOrderCaptureLine stored;
    stored.stockCode = cell(m_grid, row, cStock);
    stored.summarise = cell(m_grid, row, cSummarise) == QLatin1String("True");
    lookUpStock(savedStockCode(stored, programState().SemiColSizeMode), cell(m_grid, row, cBranch));
    m_stockName->setText(cell(m_grid, row, cDescription));
    m_costPrice->setText(cell(m_grid, row, cCost));
    m_quotedPrice->setText(cell(m_grid, row, cQuoted));
    m_quantity->setText(cell(m_grid, row, cQty));
    m_stockCode->setFocus();
}

bool OrdersDisplay::saveIfNew()
{
    if (!m_savedOrderNo.isEmpty()) return true;
    SalesOrderDraft d;
    d.companyCode = companyCode();
    d.branchCode = m_branch->text();
    d.customerCode = m_custCode->text().trimmed();
    // The customer's order number as the header keeps it once the internal
    // order number is left: trimmed, and a blank one as a single blank.
    d.customerOrderNo = NonBlankText(m_custOrdNo->text());
    // A date that is no date saves nothing: a click on the button goes on
    // after leaving the box has refused the date, and a box left for another
    // window checks nothing.
    if (!Locale::parseShortDate(m_orderDate->text().trimmed(), d.orderDate)) {
        Msg::show(SalesOrderMessages::invalidOrderDate());
        refocus(m_orderDate);
        return false;
    }
    if (!Locale::parseShortDate(m_dueDate->text().trimmed(), d.dueDate)) {
        Msg::show(SalesOrderMessages::invalidDueDate());
        refocus(m_dueDate);
        return false;
    }
    d.salesAgent = m_salesAgent->text();
    d.semiColSizeMode = programState().SemiColSizeMode;
    d.lines = capturedLines();
    const auto result = SaveSalesOrderLines(*m_db, d);
    if (const auto *refusal = std::get_if<MsgRequest>(&result)) {
        Msg::show(*refusal);
        return false;
    }
    m_savedOrderNo = std::get<QString>(result);
    m_intOrdNo->setText(m_savedOrderNo);
    return true;
}

void OrdersDisplay::AcceptB_Click()
{
    if (m_mode != Mode::NewOrder) return;
    if (!saveIfNew()) return;
    // The window closes: the clerk is told the new order's number first.
    Msg::show(SalesOrderMessages::orderSaved(m_savedOrderNo));
    formWindow(this)->close();
}

void OrdersDisplay::InvoiceB_Click()
{
    if (m_mode != Mode::OrdersRetrieved || !m_filter.isOrderNumberSelection()) {
        Msg::show(QStringLiteral("Convert Sales Order To Invoice"),
                  QStringLiteral("You can only invoice new orders (by selecting Create New Order at the order "
                                 "selection screen) or by calling up orders by internal order number or customers "
                                 "order number."),
                  MsgIcon::Information);
        return;
    }
    std::vector<OrderDisplayRow> rows;
    for (const SalesOrderLine &l : m_lines) {
        OrderDisplayRow r;
        r.orderLineId = l.lineId;
        r.branchCode = l.branchCode;
        r.customerCode = l.customerCode;
        r.stockCode = l.stockCode;
        r.description = l.description;
        r.internalOrderNo = l.internalOrderNo;
        r.customerOrderNo = l.customerOrderNo;
        r.quotedPrice = Currency::fromDouble(l.quotedPrice);
        r.orderQuantity = l.orderQuantity;
        r.delivered = l.delivered;
        r.summarise = l.summarise;
        r.itemVat = l.itemVat;
        r.unit = l.unit;
        rows.push_back(std::move(r));
    }
    // What is still open now, not what was open when the order was called up:
    // an invoice made from this window, or by another clerk, has delivered some.
    InvoiceSelectedSalesOrders(openOrderDisplayRows(*m_db, companyCode(), rows), m_filter.internalOrderNo.trimmed());
}

void OrdersDisplay::print(bool preview)
{
    Q_UNUSED(preview); // the print ends in the preview window, from which the clerk prints
    if (m_mode == Mode::NewOrder) {
        if (!saveIfNew()) return;
        // From now on the window shows the saved order as called up, so a
        // second press prints it again and saves nothing.
        SalesOrderFilter f;
        f.customerCode = m_custCode->text().trimmed();
        f.internalOrderNo = m_savedOrderNo;
        showRetrieved(f);
    }
    // Exactly the lines shown; with none shown, the empty order is printed.
    const auto lineOf = [](const SalesOrderLine &l) { return eq("rowid", Variant(static_cast<double>(l.lineId))); };
    Criteria lines = m_lines.empty() ? Not(Criteria()) : lineOf(m_lines.front());
    for (std::size_t i = 1; i < m_lines.size(); ++i) lines = lines || lineOf(m_lines[i]);
    printer()(m_db, companyCode(), lines);
}

void OrdersDisplay::resizeEvent(QResizeEvent *event)
{
    MdiChild::resizeEvent(event);
    // Widened or narrowed by the clerk, the grid keeps its left edge, top and
    // height, and as much of the width as the design's margin (120 twips each
    // side) leaves.
    if (!m_grid) return;
    const QRect g = m_grid->geometry();
    m_grid->setGeometry(g.x(), g.y(), std::max(0, width() - twipsToPixels(kGridMarginTwips)), g.height());
}

void OrdersDisplay::PreviewB_Click() { print(true); }
void OrdersDisplay::PrintB_Click() { print(false); }
void OrdersDisplay::Exit_Click() { formWindow(this)->close(); }

bool OrdersDisplay::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool lineTarget = watched == m_stockCode || watched == m_stockName || (m_grid && watched == m_grid->viewport());
    const bool headerTarget = watched == this || watched == m_custCode || watched == m_custName;
    const auto forward = [this](const PickDrag &) {
        // Dragging over the form brings it forward.
        bringWindowForward(this);
    };
    if ((lineTarget || headerTarget) &&
        acceptPickDrop(
                event,
                [&](const PickDrag &drag) { lineTarget ? OrderCaptureDrop(drag) : OrdersDisplayDrop(drag); },
                forward))
        return true;
    if (type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_quotedPrice) {
                storeLine();
                return true;
            }
            focusNextChild();
            return true;
        }
        // Tab out of the quoted price stores the line entered, as Enter does,
        // and the focus goes back to the stock code for the next line.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && watched == m_quotedPrice &&
            m_mode == Mode::NewOrder && !m_stockCode->text().trimmed().isEmpty()) {
            storeLine();
            return true;
        }
        if (key->key() == Qt::Key_PageDown) {
            if (watched == m_stockCode) openStockList();
            else if (watched == m_custCode) btnCustCode_Click();
            else if (watched == m_custName) openCustomerNameList();
            else if (watched == m_salesAgent) btnSalesAgent_Click();
            else if (watched != m_branch) return MdiChild::eventFilter(watched, event);
            return true;
        }
    }
    if (type == QEvent::MouseButtonDblClick) {
        if (watched == m_stockCode) openStockList();
        else if (watched == m_custCode) btnCustCode_Click();
        else if (watched == m_custName) openCustomerNameList();
        else if (watched == m_branch) btnBranchCode_Click();
        else if (watched == m_orderDate || watched == m_dueDate) pickDate(static_cast<QLineEdit *>(watched));
        else if (watched == m_salesAgent) btnSalesAgent_Click();
        else return MdiChild::eventFilter(watched, event);
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}
