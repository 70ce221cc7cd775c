#include "jobs/forms/JobCard.h"

#include "jobs/core/JobCardNumbers.h"
#include "jobs/core/JobCardRecord.h"
#include "jobs/core/NextService.h"
#include "jobs/forms/ChosenRows.h"
#include "jobs/forms/JobOrderCommands.h"
#include "jobs/forms/JobStockCommands.h"
#include "jobs/forms/JobTemplateCommands.h"
#include "jobs/keys.h"
#include "jobs/messages.h"
#include "jobs/reports/JobCardPrints.h"

#include "invoicing/forms/InvoiceSetup.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/master_lookups.h"
#include "shell/core/program_state.h"
#include "shell/forms/Calendar.h"
#include "shell/forms/HasAccess.h"
#include "shell/forms/TavDIMain.h"

#include "base/product.h"
#include "base/tav_error.h"
#include "db/database.h"
#include "db/recordset.h"
#include "ui/Controls.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/GridRowCommit.h"
#include "ui/Pending.h"
#include "ui/RecordBinder.h"
#include "ui/RecordsetModel.h"
#include "ui/WindowPlace.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/locale.h"
#include "value/money_range.h"
#include "value/variant.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// The grid's columns, in the order of its select list.
enum Column {
    ColCompany,
    ColBranch,
    ColNumber,
    ColDescription,
    ColUsed,
    ColComments,
    ColQuantity,
    ColCost,
    ColSell,
    ColCategory,
    ColInvoiced,
    ColId,
    ColStockLinked,
    ColBrand,
    ColOtherCategory,
};

const QString kLinesSql = QStringLiteral(
        "SELECT CompanyCode, BranchCode, JobCardNo, Description, UsedYesNo, Comments, Quantity, Cost, SellPrice, "
        "JobCategory, Invoiced, ID, StockLinked, Brand, OtherCategory FROM JobCardItems WHERE CompanyCode = ? AND "
        "JobCardNo = ? ORDER BY ID");

bool yesNoColumn(int column) { return column == ColUsed || column == ColInvoiced; }

// True when the grid's line was issued from stock. A line another clerk took
// off the card meanwhile (a return to stock) reads as nothing, not as an error.
bool jobLineFromStock(const RecordsetModel &model, int row)
{
    const Variant linked = model.value(row, QStringLiteral("StockLinked"));
    return !linked.isNull() && linked.toBool();
}

// The grid's cell editor: a Yes/No cell takes Y or N (any other character is
// refused with "Enter Y (Yes) or N (No)"); a text cell as long as its field
// takes a further character only over a selection of more than one
// character. Backspace, Escape and the navigation keys pass unchecked;
// numeric cells take their field's whole range (the cell's value is checked
// when it is written).
class LineDelegate : public QStyledItemDelegate {
public:
    LineDelegate(RecordsetModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setProperty("capacity", m_model->cellCapacity(index.column()));
            line->setProperty("yesNo", yesNoColumn(index.column()));
            line->installEventFilter(const_cast<LineDelegate *>(this));
        }
        return editor;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *line = qobject_cast<QLineEdit *>(watched);
        if (line && event->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            if (line->property("yesNo").toBool() && typeYesNoKey(line, ke)) return true;
            if (refuseKeyInFullCell(line, ke, line->property("capacity").toInt())) return true;
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    RecordsetModel *m_model;
};


} // namespace

JobCardDiaryHooks &jobCardDiaryHooks()
{
    static JobCardDiaryHooks hooks;
    return hooks;
}

JobCard::JobCard(std::shared_ptr<Database> db, QWidget *parent)
    : MdiChild(keys::jobs::JobCardForm.toString(), parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Job Card"));
    resizeTwips(this, 9963, 8700);
    build();
    buildMenus();
}

JobCard::~JobCard() = default;

QLineEdit *JobCard::field(const char *name, const QString &caption, double left, double top, double width,
                          double labelWidth)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    placeTwips(e, left + labelWidth, top, width, 315);
    if (!caption.isEmpty()) {
        QLabel *l = makeLabel(this, (QByteArray("lbl") + name).constData(), caption, left, top + 30, labelWidth - 60, 285);
        l->setBuddy(e);
    }
    connect(e, &QLineEdit::textEdited, this, [this] { markEdited(); });
    return e;
}

void JobCard::build()
{
    auto *exit = makeButton(this, "Exit", QStringLiteral("E&xit"), 120, 120, 1000, 420);
    connect(exit, &QPushButton::clicked, this, &JobCard::Exit_Click);
    m_update = makeButton(this, "Update", QStringLiteral("Accept / Update"), 1180, 120, 1500, 420);
    connect(m_update, &QPushButton::clicked, this, &JobCard::Update_Click);
    m_invoice = makeButton(this, "InvoiceB", QStringLiteral("Invoice Job Card"), 2740, 120, 1500, 420);
    connect(m_invoice, &QPushButton::clicked, this, &JobCard::InvoiceB_Click);
    m_print = makeButton(this, "PrintB", QStringLiteral("Print Job Card"), 4300, 120, 1500, 420);
    connect(m_print, &QPushButton::clicked, this, &JobCard::PrintB_Click);
    // Exit and the close box ask whether to abandon the card's changes, and
    // the card's save writes the line being typed inside its own transaction:
    // the line is theirs to drop or write.
    for (QWidget *w : std::initializer_list<QWidget *>{exit, m_update, m_print, this}) leaveTypedRowToWindow(w);
    m_printCosting = makeButton(this, "PrintCosting", QStringLiteral("Print Costing"), 5860, 120, 1500, 420);
    connect(m_printCosting, &QPushButton::clicked, this, &JobCard::PrintCosting_Click);
    m_company = new QLineEdit(this);
    m_company->setObjectName(QStringLiteral("CompanyCode"));
    m_company->setReadOnly(true);
    placeTwips(m_company, 8400, 160, 500, 315);
    m_branch = new QLineEdit(this);
    m_branch->setObjectName(QStringLiteral("BranchCode"));
    m_branch->setReadOnly(true);
    placeTwips(m_branch, 8960, 160, 700, 315);

    m_number = field("JobCardNumber", QStringLiteral("Job Card Number"), 120, 700, 1400, 1830);
    m_number->setReadOnly(true);
    m_date = field("DateOpened", QStringLiteral("Da&te Opened"), 3550, 700, 1200, 1250);
    m_datePick = makeButton(this, "btnDateOpened", QStringLiteral("..."), 6030, 700, 300, 315);
    m_datePick->setToolTip(QStringLiteral("Select Date"));
    connect(m_datePick, &QPushButton::clicked, this, &JobCard::btnDateOpened_Click);
    m_date->installEventFilter(this);
    m_time = field("TimeOpened", QStringLiteral("Appointment Time"), 6450, 700, 1000, 1750);

    m_customer = field("CodeSelect", QString(), 120, 1100, 1500, 1830);
    m_customerLabel = makeLabel(this, "lblCustomerCode", QStringLiteral("Customer Code"), 120, 1130, 1770, 285);
    m_customerLabel->installEventFilter(this);
    m_customer->setReadOnly(true);
    m_name = field("NameSelect", QStringLiteral("Customer Name"), 3550, 1100, 4700, 1500);
    m_name->setReadOnly(true);

    m_costCentre = new QComboBox(this);
    m_costCentre->setObjectName(QStringLiteral("cmbCostCentre"));
    makeEditable(m_costCentre);
    placeTwips(m_costCentre, 1950, 1500, 1500, 315);
    makeLabel(this, "lblCostCentre", QStringLiteral("Service Department"), 120, 1530, 1770, 285)->setBuddy(m_costCentre);
    connect(m_costCentre, &QComboBox::currentTextChanged, this, [this] { markEdited(); });
    m_salesRep = field("SalesRep", QStringLiteral("Rep"), 3550, 1500, 1600, 550);
    m_salesRep->installEventFilter(this);
    auto *repPick = makeSelectItemButton(this, QStringLiteral("btnSalesRep"), 5730, 1500, 300, 315,
                                         SelectItemFocus::TabStop);
    connect(repPick, &QPushButton::clicked, this, &JobCard::btnSalesRep_Click);
    m_technician = field("Technician", QStringLiteral("Technician"), 6150, 1500, 2550, 1050);

    m_orderNo = field("CustomerOrderNo", QStringLiteral("&Customer Order No."), 120, 1900, 1500, 1830);
    m_serial = field("SerialNumber", QStringLiteral("Serial Number"), 3550, 1900, 1500, 1500);
    m_category = field("InternalOrderNo", QStringLiteral("Category"), 6700, 1900, 2100, 950);
    m_description = field("Description", QStringLiteral("Job Description"), 120, 2300, 7850, 1830);
    m_notes = field("Notes", QStringLiteral("Job Notes"), 120, 2700, 7850, 1830);
    // The header's texts take no more than the card's columns hold.
    LimitFieldLengths(*m_db, QStringLiteral("JobCards"),
                      {{m_serial, QStringLiteral("Details1")},
                       {m_description, QStringLiteral("Details2")},
                       {m_notes, QStringLiteral("Details3")},
                       {m_technician, QStringLiteral("Technicians")},
                       {m_costCentre->lineEdit(), QStringLiteral("JobCostCentre")},
                       {m_orderNo, QStringLiteral("CustomerOrderNo")},
                       {m_category, QStringLiteral("InternalOrderNo")},
                       {m_salesRep, QStringLiteral("SalesAgent")}});

    auto *frame = new QGroupBox(QStringLiteral("Time / Materials"), this);
    frame->setObjectName(QStringLiteral("TimeFrame"));
    placeTwips(frame, 120, 3150, 9663, 4500);
    m_grid = new QTableView(frame);
    m_grid->setObjectName(QStringLiteral("TimeGrid"));
    placeTwips(m_grid, 120, 300, 9423, 4000);
    m_model = new RecordsetModel(this);
    m_model->setObjectName(QStringLiteral("Data1"));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new LineDelegate(m_model, m_grid));
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    m_chosen = trackChosenRows(m_grid, m_model, QStringLiteral("ID"));
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (current.row() == previous.row()) return;
                // The row left is written; a refused write keeps the clerk on it.
                if (!m_model->submitRow()) {
                    QMetaObject::invokeMethod(
                            this, [this, previous] { m_grid->setCurrentIndex(previous); }, Qt::QueuedConnection);
                    return;
                }
                recalcTotals();
            });

    m_complete = new QCheckBox(QStringLiteral("This Job Is Complete (Ticked)"), this);
    m_complete->setObjectName(QStringLiteral("Complete"));
    placeTwips(m_complete, 120, 7780, 3300, 315);
    // Any change of the box's value, a load's included, raises the flag.
    connect(m_complete, &QCheckBox::toggled, this, [this] { m_completeChanged = true; });
    connect(m_complete, &QCheckBox::clicked, this, [this] {
        m_update->setEnabled(true);
        markEdited();
    });
    m_invoiced = new QCheckBox(QStringLiteral("This Job Has Been Invoiced"), this);
    m_invoiced->setObjectName(QStringLiteral("Invoiced"));
    placeTwips(m_invoiced, 120, 8180, 3300, 315);
    connect(m_invoiced, &QCheckBox::clicked, this, [this] {
        m_invoice->setEnabled(true);
        markEdited();
    });
    m_cost = field("Cost", QStringLiteral("Cost Value"), 6000, 7780, 1400, 1200);
    m_cost->setReadOnly(true);
    m_sell = field("Sell", QStringLiteral("Sell Value"), 6000, 8180, 1400, 1200);
    m_sell->setReadOnly(true);
}

void JobCard::buildMenus()
{
    // Pop-up menus only: the Job Menu on the grid, the Customer Menu on the
    // "Customer Code" label. The Job Menu's commands come with the job card
    // work and the units of a card.
    m_jobMenu = new QMenu(QStringLiteral("Job Menu"), this);
    m_jobMenu->setObjectName(QStringLiteral("JobMenu"));
    struct Item {
        const char *name;
        const char *caption;
        const char *what;
        const char *folder;
    };
    const auto sub = [this](const char *name, const char *caption, std::initializer_list<Item> items) {
        QMenu *menu = m_jobMenu->addMenu(QString::fromLatin1(caption));
        menu->setObjectName(QString::fromLatin1(name));
        for (const Item &i : items) {
            QAction *a = menu->addAction(QString::fromLatin1(i.caption));
            a->setObjectName(QString::fromLatin1(i.name));
            const auto handler = jobMenuHandlers().find(a->objectName());
            if (handler != jobMenuHandlers().end() && handler->second)
                connect(a, &QAction::triggered, this, [this, run = handler->second] { run(m_db, context()); });
            else
                markPending(a, false, pendingNote(QString::fromLatin1(i.what), QString::fromLatin1(i.folder)));
        }
    };
    sub("JobMenuTemplate", "Template Items",
        {{"JobMenuAddItemsFromTemplate", "Add All Items From Template", "the job card's template items", "jobs"},
         {"JobMenuAddSelectedItemsFromTemplate", "Add Selected Items From Template", "the job card's template items", "jobs"},
         {"JobMenuEditTemplateItems", "Edit Template Items", "the job card's template items", "jobs"}});
    sub("JobMenuStockItems", "Stock Items",
        {{"IssueToJobCard", "Issue To Job Card From Stock", "stock issues to a job card", "jobs"},
         {"ReturnToStock", "Return Goods To Stock", "stock returns from a job card", "jobs"}});
    sub("JobMenuSuppliersOrders", "Suppliers Orders",
        {{"JobMenuNewSuppliersOrder", "Create New Order From Supplier", "the job card's suppliers' orders", "jobs"},
         {"JobMenuAddExistingSuppliersOrders", "Add Existing Order To Job Card", "the job card's suppliers' orders", "jobs"},
         {"JobMenuRemoveExistingSuppliersOrder", "Remove Order From Job Card", "the job card's suppliers' orders", "jobs"},
         {"JobMenuEditSuppliersOrders", "Edit / Update Orders From Supplier(s)", "the job card's suppliers' orders", "jobs"},
         {"JobMenuIssueSuppliersOrders", "Issue Ordered Goods To Job", "the job card's suppliers' orders", "jobs"},
         {"JobMenuEditSuppliersOrdersPrint", "Print Order List For This Job Card", "the job card's suppliers' orders", "jobs"}});
    sub("JobMenuSerialNumbers", "Serial Numbers",
        {{"JobMenuSerialNumbersAddToJob", "Add Units To Job", "the units of a job card", "serials"},
         {"JobMenuSerialNumbersApportionCosts", "Amend Job Card Costs Apportioned", "the units of a job card", "serials"}});

    // The commands that have landed.
    const auto wire = [this](const char *name, void (*run)(JobCard &)) {
        QAction *a = m_jobMenu->findChild<QAction *>(QString::fromLatin1(name));
        markPending(a, true, QString());
        connect(a, &QAction::triggered, this, [this, run] { run(*this); });
    };
    wire("JobMenuAddItemsFromTemplate", AddAllItemsFromTemplate);
    wire("JobMenuAddSelectedItemsFromTemplate", [](JobCard &card) { AddSelectedItemsFromTemplate(card); });
    wire("JobMenuEditTemplateItems", [](JobCard &card) { EditTemplateItems(card); });
    wire("IssueToJobCard", IssueToJobCard);
    wire("ReturnToStock", ReturnToStock);
    wire("JobMenuNewSuppliersOrder", CreateSupplierOrder);
    wire("JobMenuAddExistingSuppliersOrders", [](JobCard &card) { AddExistingSupplierOrder(card); });
    wire("JobMenuRemoveExistingSuppliersOrder", [](JobCard &card) { RemoveSupplierOrder(card); });
    wire("JobMenuEditSuppliersOrders", [](JobCard &card) { EditSupplierOrders(card); });
    wire("JobMenuIssueSuppliersOrders", [](JobCard &card) { IssueSupplierOrder(card); });
    wire("JobMenuEditSuppliersOrdersPrint", PrintSupplierOrderList);

    m_customerMenu = new QMenu(QStringLiteral("Customer Menu"), this);
    m_customerMenu->setObjectName(QStringLiteral("CustomerMenu"));
    QAction *change = m_customerMenu->addAction(QStringLiteral("Change Customer"));
    change->setObjectName(QStringLiteral("CustomerMenuChangeCustomer"));
    connect(change, &QAction::triggered, this, &JobCard::CustomerMenuChangeCustomer_Click);
}

std::map<QString, JobMenuHandler> &jobMenuHandlers()
{
    static std::map<QString, JobMenuHandler> handlers;
    return handlers;
}

JobCard *JobCard::form(const std::shared_ptr<Database> &db)
{
    return FormRegistry::global().instance<JobCard>(keys::jobs::JobCardForm.toString(), db);
}

JobCard *JobCard::openForm() { return FormRegistry::global().find<JobCard>(keys::jobs::JobCardForm.toString()); }

vb::Date JobCard::now() const { return m_now.value_or(vb::Date::now()); }

void JobCard::bindLines(const QString &number, LinesLayout layout)
{
    m_model->revertRow();
    m_model->setRecordset(nullptr);
    m_lineRs = std::make_unique<Recordset>(*m_db, kLinesSql, RecordsetType::Dynaset,
                                           Binds{programState().CurrentCompanyCode, number});
    m_model->setRecordset(m_lineRs.get());
    RecordsetModel::EditHooks hooks;
    // A new line is tied to the card before its first write, whichever cell is typed first.
    hooks.onAddNew = [this](RecordBinder &row) {
        row.setValue(QStringLiteral("CompanyCode"), programState().CurrentCompanyCode);
        row.setValue(QStringLiteral("BranchCode"), m_branch->text().trimmed());
        row.setValue(QStringLiteral("JobCardNo"), m_number->text().trimmed());
    };
    hooks.beforeColUpdate = [this](int row, int column, Variant &v) { onBeforeColUpdate(row, column, v); };
    // A line issued from stock keeps the code, quantity and cost of the issue:
    // they are what the stock and the ledger were moved by, and what a return
    // to stock puts back. Only a return takes such a line off the card.
    hooks.cellLocked = [this](int row, int column) {
        return (column == ColDescription || column == ColQuantity || column == ColCost) &&
               jobLineFromStock(*m_model, row);
    };
    m_model->setEditHooks(hooks);
    layOutGrid(layout);
}

void JobCard::refreshLines(LinesLayout layout)
{
    m_model->submitRow();
    bindLines(m_number->text().trimmed(), layout);
    recalcTotals();
}

void JobCard::layOutGrid(LinesLayout layout)
{
    const int descriptionTwips = layout == LinesLayout::AsLoaded ? 1500 : 2500;
    if (layout != LinesLayout::AfterTemplateCopy) m_itemColumnsOnly = layout == LinesLayout::NewUnitCard;
    const bool loadedColumns = !m_itemColumnsOnly;
    const auto col = [](const char *field, const QString &heading, int width, bool visible, const char *format = "") {
        GridColumn c = GridColumn::of(QString::fromLatin1(field), heading, width, visible, !visible);
        c.displayFormat = QString::fromLatin1(format);
        return c;
    };
    std::vector<GridColumn> columns = {
            col("CompanyCode", QString(), 0, false),
            col("BranchCode", QString(), 0, false),
            col("JobCardNo", QString(), 0, false),
            col("Description", QStringLiteral("Description"), descriptionTwips, true),
            col("UsedYesNo", QStringLiteral("Used"), 500, true, "Yes/No"),
            col("Comments", QStringLiteral("Comments"), 2500, true),
            col("Quantity", QStringLiteral("Quantity"), 700, true, "Fixed"),
            col("Cost", QStringLiteral("Cost"), 900, true, "Fixed"),
            col("SellPrice", QStringLiteral("SellPrice"), 900, true, "Fixed"),
            col("JobCategory", QStringLiteral("Category"), 1000, true),
            col("Invoiced", QStringLiteral("Invoiced"), 700, loadedColumns, "Yes/No"),
            col("ID", QString(), 0, false),
            col("StockLinked", QString(), 0, false),
            col("Brand", QStringLiteral("Brand"), 1200, loadedColumns),
            col("OtherCategory", QStringLiteral("OtherCategory"), 1200, loadedColumns),
    };
    for (GridColumn &c : columns) {
        if (c.visible) c.widthTwips = headingWidthTwips(m_grid, c.heading, c.widthTwips);
        if (c.field == QLatin1String("Quantity") || c.field == QLatin1String("Cost") ||
            c.field == QLatin1String("SellPrice"))
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    m_model->setColumns(std::move(columns));
    m_model->apply(m_grid);
    // Several lines are chosen at once (Ctrl or Shift with a click or an
    // arrow key) for the Job Menu's commands on the chosen lines.
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

bool JobCard::load(const QString &numberText)
{
    const QString company = programState().CurrentCompanyCode;
    const QString number = numberText.trimmed();
    try {
        const std::optional<JobCardRecord> record = readJobCard(*m_db, company, number);
        if (!record) {
            Msg::show(JobMessages::jobCardMissing());
            return false;
        }
        // Everything is read before the window changes: a read that fails
        // leaves the card shown whole, its header with its own lines.
        QStringList centres;
        Recordset centresRs(*m_db, QStringLiteral("SELECT JobCostCentre FROM JobCostCentres ORDER BY JobCostCentre"),
                            RecordsetType::Snapshot);
        for (; !centresRs.eof(); centresRs.moveNext())
            centres << NonBlankText(centresRs.value(QStringLiteral("JobCostCentre")));
        m_loading = true;
        bindLines(number);
        // Every load sets the window's width again, whatever the clerk made it,
        // and a window already shown (the next service card) is placed again.
        resizeForm(this, QSize(twipsToPixels(9963), height()));
        if (isVisible()) placeInMain();
        const JobCardHeader &h = record->header;
        m_costCentre->clear();
        m_costCentre->addItems(centres);
        m_number->setText(h.number);
        m_branch->setText(h.branch);
        m_company->setText(h.company);
        m_customer->setText(h.customer);
        m_customer->setReadOnly(true);
        m_customerChanged = false;
        m_name->setText(record->customerName);
        m_serial->setText(h.serial);
        m_technician->setText(h.technician);
        m_date->setText(h.dateText);
        m_time->setText(h.timeText);
        m_description->setText(h.description);
        m_notes->setText(h.notes);
        m_complete->setChecked(h.complete);
        m_invoiced->setChecked(h.invoiced);
        m_cost->setText(vb::Format(Variant(record->cost), QStringLiteral("Fixed")));
        m_sell->setText(vb::Format(Variant(record->sell), QStringLiteral("Fixed")));
        m_costCentre->setEditText(h.costCentre);
        m_orderNo->setText(h.customerOrderNo);
        m_salesRep->setText(h.salesAgent);
        m_category->setText(h.category);
        m_hasAppointment = h.hasAppointment;
        setTag(h.hasAppointment ? h.number : QString());

        // A complete card is closed to line changes; only right 45 may untick it.
        const bool reopen = HasAccess(45, false);
        m_complete->setEnabled(!h.complete || reopen);
        m_model->setEditing(!h.complete, !h.complete, !h.complete);
        m_invoiced->setEnabled(!h.invoiced || reopen);
        m_update->setEnabled(!h.invoiced);
        m_invoice->setEnabled(!h.invoiced);
        m_headerEdited = false;
        m_loading = false;
        m_loadedHeader = header();
        return true;
    } catch (const TavError &e) {
        m_loading = false;
        // The engine's description under the program's title.
        Msg::show(product::Title.toString(), e.description(), MsgIcon::None);
        return false;
    }
}

JobCardContext JobCard::context() const
{
    JobCardContext c;
    c.company = m_company->text().trimmed();
    c.branch = m_branch->text().trimmed();
    c.number = m_number->text().trimmed();
    c.customer = m_customer->text().trimmed();
    c.serial = m_serial->text().trimmed();
    c.cost = Variant(TextToNumber(Variant(m_cost->text()))).toCurrency();
    c.sell = Variant(TextToNumber(Variant(m_sell->text()))).toCurrency();
    return c;
}

JobCardHeader JobCard::header() const
{
    JobCardHeader h;
    h.company = m_company->text().trimmed();
    h.branch = m_branch->text().trimmed();
    h.number = m_number->text().trimmed();
    h.customer = m_customer->text();
    h.customerChanged = m_customerChanged;
    h.serial = m_serial->text();
    h.technician = m_technician->text();
    h.dateText = m_date->text();
    h.timeText = m_time->text();
    h.description = m_description->text();
    h.notes = m_notes->text();
    h.complete = m_complete->isChecked();
    h.invoiced = m_invoiced->isChecked();
    h.costCentre = m_costCentre->currentText();
    h.customerOrderNo = m_orderNo->text();
    h.category = m_category->text();
    h.salesAgent = m_salesRep->text();
    h.hasAppointment = m_hasAppointment;
    return h;
}

void JobCard::recalcTotals()
{
    if (m_number->text().trimmed().isEmpty()) return;
    const JobCardTotals t = jobCardTotals(*m_db, programState().CurrentCompanyCode, m_number->text().trimmed());
    // After a row change the totals show as plain numbers; a load shows them "Fixed".
    m_cost->setText(vb::CStr(Variant(t.cost)));
    m_sell->setText(vb::CStr(Variant(t.sell)));
}

SaveResult JobCard::save()
{
    JobCardSaver saver(*m_db, [](const MsgRequest &m) { return Msg::show(m); },
                       [this] {
                           if (!m_model->submitRow())
                               throw TavError(0, QStringLiteral("The line being edited could not be written."));
                       });
    if (m_now) saver.setNow(*m_now);
    const SaveResult result = saver.save(header(), m_loadedHeader);
    if (result != SaveResult::Saved) {
        if (saver.message()) Msg::show(*saver.message());
        return result;
    }
    m_headerEdited = false;
    m_loadedHeader = header();
    const QString number = m_number->text().trimmed();
    // The next service is offered for a ticked job whose box changed since the
    // window was made: ticked by the clerk, or by loading a complete card.
    const bool offerNext = m_complete->isChecked() && m_completeChanged;
    QString next;
    if (offerNext && Msg::show(JobMessages::scheduleAnotherJob()) == vbYes) {
        next = CopyJobCard(m_db, number, m_serial->text().trimmed());
        if (next == QLatin1String("0")) Msg::show(JobMessages::newJobCardNotCreated());
    }
    if (next.isEmpty() || next == QLatin1String("0")) {
        m_closing = true;
        close();
        return result;
    }
    if (!load(next)) {
        Msg::show(JobMessages::newCardNotDisplayed());
        m_closing = true;
        close();
        return result;
    }
    Msg::show(JobMessages::confirmNewAppointment());
    vb::Date day;
    const bool dated = Locale::parseShortDate(m_date->text().trimmed(), day);
    if (!dated) {
        Msg::show(JobMessages::newCalendarNotDisplayed());
    } else if (const auto &diary = jobCardDiaryHooks().openForJob) {
        // The card and the new card are stored by now: a diary that cannot
        // open says why and leaves the new card on screen to be scheduled.
        try {
            diary(day, &JobCard::handSlotToOpenCard);
        } catch (const TavError &e) {
            Msg::show(product::Title.toString(), e.description(), MsgIcon::None);
        }
    }
    return result;
}

void JobCard::Update_Click() { save(); }

void JobCard::PrintB_Click()
{
    // The card printed is the one on screen now: a save may close the window.
    const JobCardContext card = context();
    const std::shared_ptr<Database> db = m_db;
    const int answer = Msg::show(JobMessages::saveBeforePrinting());
    if (answer == vbYes) {
        // A save the card refuses has shown its message; the print goes on all
        // the same and, as after No, shows the card as stored.
        save();
    } else if (answer != vbNo) {
        return;
    }
    PrintJobCard(db, card.company, card.number, card.serial);
}

void JobCard::PrintCosting_Click()
{
    const JobCardContext card = context();
    PrintJobCardCosting(m_db, card.company, card.number);
}

JobCardOrder JobCard::orderToIssue(const QString &orderNo)
{
    JobCardOrder order;
    const JobCardContext c = context();
    order.jobCard = c.number;
    order.customer = c.customer;
    order.branch = c.branch;
    order.orderNo = orderNo;
    QPointer<JobCard> self(this);
    order.saveJobCard = [self] { return self && self->save() == SaveResult::Saved; };
    order.unloadJobCard = [self] {
        if (self) self->unloadUnsaved();
    };
    return order;
}

std::vector<long long> JobCard::chosenLineIds() const { return *m_chosen; }

void JobCard::unloadUnsaved()
{
    m_model->revertRow();
    m_closing = true;
    close();
}

bool JobCard::dateLeftForAnotherField(Qt::FocusReason reason) const
{
    // A control losing the focus sees the control that takes it as the focus widget already.
    QWidget *to = QApplication::focusWidget();
    if (to == m_datePick && reason == Qt::MouseFocusReason) return false;
    return to && to != m_date && isAncestorOf(to);
}

bool JobCard::confirmAbort() { return Msg::show(JobMessages::abortChanges()) == vbYes; }

void JobCard::Exit_Click()
{
    if (!confirmAbort()) return;
    m_model->revertRow();
    m_closing = true;
    close();
}

void JobCard::closeEvent(QCloseEvent *event)
{
    // The close box asks as Exit does while the job is not complete; Exit, a
    // save and the program's end (its database closed) close without asking.
    const bool quitting = FormRegistry::global().isQuitting() || !m_model->isLive();
    if (!m_closing && !quitting && !m_complete->isChecked() && !confirmAbort()) {
        event->ignore();
        return;
    }
    if (!m_closing && !quitting) m_model->revertRow();
    m_closing = false;
    MdiChild::closeEvent(event);
}

void JobCard::InvoiceB_Click()
{
    try {
        const JobCardContext c = context();
        JobCardValues v;
        v.jobCardNumber = c.number;
        v.branchCode = c.branch;
        v.customerCode = c.customer;
        v.costCentre = m_costCentre->currentText().trimmed();
        v.customerOrderNo = m_orderNo->text().trimmed();
        v.internalOrderNo = m_category->text().trimmed();
        v.salesRep = m_salesRep->text().trimmed();
        v.technician = m_technician->text().trimmed();
        v.description = m_description->text().trimmed();
        v.notes = m_notes->text().trimmed();
        // The lines as stored: the line being edited is written first.
        if (!m_model->submitRow()) return;
        recalcTotals();
        v.sell = context().sell;
        v.items = jobCardItems(*m_db, c.company, c.number);
        InvoiceJobCard(v);
    } catch (const TavError &e) {
        Msg::show(QString(), e.description(), MsgIcon::None);
    }
}

void JobCard::btnDateOpened_Click()
{
    vb::Date day;
    const bool dated = Locale::parseShortDate(m_date->text().trimmed(), day);
    if (const auto &diary = jobCardDiaryHooks().openForJob) {
        diary(dated ? std::optional<vb::Date>(day) : std::nullopt, &JobCard::handSlotToOpenCard);
        return;
    }
    CalendarTargetControl = m_date;
    Calendar::CalendarSelfLoad();
}

void JobCard::handSlotToOpenCard(const vb::Date &day, const QString &time)
{
    if (JobCard *card = openForm()) card->setAppointment(day, time);
}

void JobCard::setAppointment(const vb::Date &day, const QString &time)
{
    m_date->setText(vb::Format(Variant(day), QStringLiteral("Short Date")));
    m_time->setText(time);
    m_headerEdited = true;
}

void JobCard::appointmentMade(const vb::Date &start)
{
    m_date->setText(vb::Format(Variant(start.datePart()), QStringLiteral("Short Date")));
    m_time->setText(vb::Format(Variant(start), QStringLiteral("hh:mm")));
    m_hasAppointment = true;
    setTag(m_number->text().trimmed());
}

void JobCard::appointmentChangedInDiary(std::int64_t appointmentId)
{
    JobCard *card = openForm();
    if (!card) return;
    try {
        const QString company = card->m_company->text().trimmed();
        const std::optional<std::int64_t> own =
                jobCardAppointment(*card->m_db, company, card->m_number->text().trimmed());
        if (!own || *own != appointmentId) return;
        const Variant from = card->m_db->scalar(
                QStringLiteral("SELECT FromDateTime FROM Appointments WHERE AppointmentID = ? AND CompanyCode = ?"),
                {Variant(static_cast<long long>(appointmentId)), company});
        if (!from.isNull()) card->appointmentMade(from.toDate());
    } catch (const TavError &e) {
        // The move itself is saved; the card keeps what it shows.
        Msg::show(product::Title.toString(), e.description(), MsgIcon::None);
    }
}

void JobCard::btnSalesRep_Click() { OpenSalesAgentsList(QStringLiteral("JobCard")); }

void JobCard::setSalesAgent(const QString &agent)
{
    m_salesRep->setText(agent);
    m_headerEdited = true;
}

void JobCard::setLineBrand(const QString &brand)
{
    const QModelIndex at = m_grid->currentIndex();
    const int row = at.isValid() ? at.row() : m_model->newRowLine();
    if (row < 0) return;
    m_model->setData(m_model->index(row, ColBrand), brand);
}

void JobCard::CustomerMenuChangeCustomer_Click()
{
    if (Msg::show(JobMessages::confirmChangeCustomer()) != vbYes) return;
    Msg::show(JobMessages::captureNewCustomer());
    m_customer->setReadOnly(false);
    m_customerChanged = true;
    m_customer->setFocus();
}

void JobCard::onBeforeColUpdate(int, int column, Variant &value)
{
    if (column == ColQuantity || column == ColCost || column == ColSell) {
        keepTotalsWithinMoney(column, value);
        return;
    }
    if (column != ColDescription) return;
    RecordBinder *row = m_model->rowBinder();
    if (!row) return;
    // A description typed ties the line to the card: its company, the card's
    // branch and number, an existing line's too (a template line copied in
    // the main branch joins the card's branch, where an invoice of it posts).
    QString branch = m_branch->text().trimmed();
    row->setValue(QStringLiteral("CompanyCode"), programState().CurrentCompanyCode);
    row->setValue(QStringLiteral("BranchCode"), branch);
    row->setValue(QStringLiteral("JobCardNo"), m_number->text().trimmed());
    // A description that is a stock code of the card's branch becomes that item, its code as stored.
    const QString typed = value.toText();
    const QString code = typed.trimmed();
    // The Stock Items list searches for what was typed, as the line does.
    try {
        searchStockItemsList(typed, programState().CurrentCompanyCode, code, branch);
    } catch (const TavError &) {
    }
    if (code.isEmpty()) return;
    // A lookup that cannot be read counts as not found: the description stays as typed.
    try {
        Recordset stock(*m_db,
                        QStringLiteral("SELECT CompanyCode, BranchCode, Code, StockName, AvgCost, SellPrice FROM "
                                       "StockMast WHERE CompanyCode = ? AND Code = ?"),
                        RecordsetType::Snapshot, {programState().CurrentCompanyCode, code});
        if (!::FindMasterRecord(stock, programState().CurrentCompanyCode, QStringLiteral("Code"), code, branch))
            return;
        const Variant found = stock.value(QStringLiteral("Code"));
        const Variant name = stock.value(QStringLiteral("StockName"));
        const Variant cost = stock.value(QStringLiteral("AvgCost"));
        const Variant sell = stock.value(QStringLiteral("SellPrice"));
        value = found;
        row->setValue(QStringLiteral("Comments"), name);
        row->setValue(QStringLiteral("Cost"), cost);
        row->setValue(QStringLiteral("SellPrice"), sell);
    } catch (const TavError &) {
    }
}

// A quantity, cost or selling price that would take the card's totals past
// what money holds is put back: the totals are figured from the stored lines
// whenever a row is left, where the overflow would end the program.
void JobCard::keepTotalsWithinMoney(int column, Variant &value)
{
    RecordBinder *row = m_model->rowBinder();
    if (!row) return;
    const auto field = [](int c) {
        return c == ColQuantity ? QStringLiteral("Quantity") : c == ColCost ? QStringLiteral("Cost") : QStringLiteral("SellPrice");
    };
    const auto figure = [&](int c) { return c == column ? value : row->value(field(c)); };
    const bool fits = fitsInMoney([&] {
        (void)jobCardTotalsWithLine(*m_db, programState().CurrentCompanyCode, m_number->text().trimmed(),
                                    row->isAdding() ? 0 : row->value(QStringLiteral("ID")).toLongLong(),
                                    figure(ColQuantity).toDouble(), figure(ColCost).toCurrency(),
                                    figure(ColSell).toCurrency());
    });
    if (fits) return;
    Msg::show(JobMessages::amountTooLarge());
    value = row->value(field(column));
}

bool JobCard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_grid->viewport() && type == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        if (!m_complete->isChecked()) m_jobMenu->popup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    }
    if (watched == m_grid->viewport() && type == QEvent::MouseButtonDblClick &&
        m_grid->currentIndex().column() == ColBrand && m_model->allowsChange()) {
        OpenStockBrandsList(QStringLiteral("JobCard"));
        return true;
    }
    if (watched == m_customerLabel && type == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        if (!m_complete->isChecked())
            m_customerMenu->popup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    }
    if (watched == m_date && type == QEvent::MouseButtonDblClick) {
        btnDateOpened_Click();
        return true;
    }
    if (watched == m_salesRep && type == QEvent::MouseButtonDblClick) {
        btnSalesRep_Click();
        return true;
    }
    if (watched == m_date && type == QEvent::FocusOut && !m_loading && isVisible() &&
        dateLeftForAnotherField(static_cast<QFocusEvent *>(event)->reason())) {
        // Only a move to another control of the card leaves the date: a click
        // on its own button or the diary opened from the box (where a day is
        // picked for it), a list or a message taking the focus, or the card
        // closing, do not. An emptied box holds no date either.
        vb::Date day;
        if (!Locale::parseShortDate(m_date->text().trimmed(), day)) {
            Msg::show(JobMessages::dateOpenedInvalid());
            QMetaObject::invokeMethod(m_date, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        }
    }
    if (watched == m_grid && type == QEvent::KeyPress && gridKeyPress(static_cast<QKeyEvent *>(event))) return true;
    return MdiChild::eventFilter(watched, event);
}

bool JobCard::gridKeyPress(QKeyEvent *event)
{
    const QModelIndex at = m_grid->currentIndex();
    if (!at.isValid()) return false;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // A line typed on the new-row line is written when the clerk moves down
    // from it (Down, or Enter past its last column); the next new-row line follows.
    const bool adding = m_model->rowBinder() && m_model->rowBinder()->isAdding() && at.row() == m_model->rowCount() - 1;
    const auto nextLine = [this, at] {
        // A cell still being typed in (Down reaches the grid past its editor)
        // belongs to the line: it goes in before the line is written.
        commitOpenCellEditor(m_grid);
        if (m_model->submitRow()) {
            recalcTotals();
            m_grid->setCurrentIndex(m_model->index(std::min(at.row() + 1, m_model->rowCount() - 1), ColDescription));
        }
        return true;
    };
    if (event->key() == Qt::Key_Down && adding) return nextLine();
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Delete) {
        deleteLine(at.row());
        return true;
    }
    // Escape drops the edits of the row not yet written.
    if (event->key() == Qt::Key_Escape && m_model->rowBinder() && m_model->rowBinder()->isDirty()) {
        m_model->revertRow();
        return true;
    }
    if (!enter) return false;
    // Enter moves to the next cell of the row, then to the next row.
    int column = at.column() + 1;
    while (column < m_model->columnCount() && m_grid->isColumnHidden(column)) ++column;
    if (column < m_model->columnCount()) {
        m_grid->setCurrentIndex(m_model->index(at.row(), column));
        return true;
    }
    if (adding) return nextLine();
    if (at.row() + 1 < m_model->rowCount()) m_grid->setCurrentIndex(m_model->index(at.row() + 1, ColDescription));
    return true;
}

void JobCard::deleteLine(int row)
{
    // Delete removes the line the cursor stands on, without a question, while
    // the card is open to changes; on the new-row line it drops what was
    // typed there. The totals follow as they do when the clerk leaves a row.
    if (!m_model->allowsDelete()) return;
    if (row == m_model->newRowLine()) {
        m_model->revertRow();
        return;
    }
    // A line issued from stock stands for goods taken out of stock and
    // charged to the job: deleting it would leave them issued to nothing.
    // Only the stock return takes such a line off the card.
    if (jobLineFromStock(*m_model, row)) {
        Msg::show(JobMessages::stockLineNotDeleted());
        return;
    }
    try {
        if (!m_model->deleteRow(row)) return;
    } catch (const TavError &e) {
        if (e.number() != 3167) {
            Msg::show(QString(), e.description(), MsgIcon::None);
            return;
        }
        // Another clerk removed the line meanwhile: it is gone as asked, and
        // the grid shows the card's lines as they are on file.
        bindLines(m_number->text().trimmed());
    }
    recalcTotals();
    m_grid->setCurrentIndex(m_model->index(std::min(row, m_model->rowCount() - 1), ColDescription));
}

void JobCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        Msg::showHelp(0);
        return;
    }
    MdiChild::keyPressEvent(event);
}

void JobCard::resizeEvent(QResizeEvent *event)
{
    MdiChild::resizeEvent(event);
    auto *frame = findChild<QGroupBox *>(QStringLiteral("TimeFrame"));
    if (!frame || width() < twipsToPixels(3000)) return;
    frame->resize(width() - twipsToPixels(300), frame->height());
    m_grid->resize(width() - twipsToPixels(500), m_grid->height());
}

void JobCard::showLoaded()
{
    showForm();
    placeInMain();
}

void JobCard::placeInMain()
{
    TavDIMain *main = TavDIMain::instance();
    QWidget *window = formWindow(this);
    if (!main || !window) return;
    const int mainHeight = main->clientHeightTwips();
    const int height = int(pixelsToTwips(window->height()));
    moveFormTwips(this, formLeftTwips(this), height >= mainHeight ? 200 : mainHeight / 2 - height / 2);
}

bool JobCard::changesPending() const
{
    return m_headerEdited || (m_model->rowBinder() && m_model->rowBinder()->isDirty());
}

bool JobCardChangesMayBeLost()
{
    JobCard *open = JobCard::openForm();
    return !open || !open->changesPending() || Msg::show(JobMessages::abortChanges()) == vbYes;
}

bool LoadJobCard(const std::shared_ptr<Database> &db, const QString &number, ShownCardChanges changes)
{
    JobCard *open = JobCard::openForm();
    if (changes == ShownCardChanges::Ask && !JobCardChangesMayBeLost()) return false;
    JobCard *form = JobCard::form(db);
    if (form->lines()->rowBinder()) form->lines()->revertRow();
    if (form->load(number)) return true;
    // A window made for a card that is not there, or that failed half way,
    // goes again without asking about changes the clerk never saw.
    if (!open) form->unloadUnsaved();
    return false;
}

bool LoadJobCard(const QString &number) { return LoadJobCard(PrimaryDBPtr(), number); }

std::optional<JobCardContext> openJobCardContext()
{
    JobCard *form = JobCard::openForm();
    if (!form) return std::nullopt;
    return form->context();
}

QString CopyJobCard(const std::shared_ptr<Database> &db, const QString &from, const QString &serial,
                    ShownCardChanges shown)
{
    const QString company = programState().CurrentCompanyCode;
    try {
        const std::optional<QString> number =
                parseTypedNumber(Msg::input(QStringLiteral("New Job Card Number"), QStringLiteral("New JobCard Number is :"),
                                            GetNextJobCardNumber(*db, company)));
        if (!number) {
            Msg::show(JobMessages::invalidJobCardNumber());
            return QStringLiteral("0");
        }
        if (JobCardExists(*db, company, *number)) {
            Msg::show(JobMessages::jobCardNumberUsed(*number));
            return QStringLiteral("0");
        }
        if (shown == ShownCardChanges::Ask && !JobCardChangesMayBeLost()) return QStringLiteral("0");
        const CopyJobCardResult r = copyJobCard(*db, company, from.trimmed(), serial, *number, vb::Date::today());
        for (const MsgRequest &note : r.notes) Msg::show(note);
        if (r.refusal) Msg::show(*r.refusal);
        return r.number;
    } catch (const TavError &e) {
        Msg::show(JobMessages::copyFailed(e.description()));
        return QStringLiteral("0");
    }
}
