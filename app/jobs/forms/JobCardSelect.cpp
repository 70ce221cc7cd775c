#include "jobs/forms/JobCardSelect.h"

#include "sales_orders/forms/Quotes.h"

#include "jobs/forms/JobCard.h"

#include "jobs/core/JobCardCreate.h"
#include "jobs/core/JobCardNumbers.h"
#include "jobs/keys.h"
#include "jobs/messages.h"

#include "picklists/core/list_kinds.h"
#include "picklists/core/list_sources.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/forms/PickLists.h"
#include "picklists/keys.h"
#include "picklists/forms/Branches.h"
#include "picklists/forms/ListOpeners.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/program_state.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "ui/Controls.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/Pending.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/vbdate.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The small "..." button beside a box that has a list.
QPushButton *jobSelectListButton(QWidget *parent, const char *name, double left, double top)
{
    return makeSelectItemButton(parent, QString::fromLatin1(name), left, top, 300, 315, SelectItemFocus::TabStop);
}

// The boxes of the "Retrieve By" frame and their list buttons, in one column.
constexpr double kBoxLeft = 2580;
constexpr double kBoxWidth = 1440;
constexpr double kPickLeft = 4080;

} // namespace

QString JobCardSelect::instanceName(JobCardSelectMode mode)
{
    switch (mode) {
    case JobCardSelectMode::JobCard: return keys::jobs::JobCardSelectForm.toString();
    case JobCardSelectMode::CustomerQuote: return keys::jobs::QuoteSelectForm.toString();
    case JobCardSelectMode::SupplierQuote: break;
    }
    return keys::jobs::SupplierQuoteSelectForm.toString();
}

JobCardSelect::JobCardSelect(std::shared_ptr<Database> db, JobCardSelectMode mode, QWidget *parent)
    : MdiChild(instanceName(mode), parent), m_db(std::move(db)), m_mode(mode),
      m_company(programState().CurrentCompanyCode)
{
    const bool supplier = mode == JobCardSelectMode::SupplierQuote;
    const bool quote = mode == JobCardSelectMode::CustomerQuote;
    setCaption((mode == JobCardSelectMode::JobCard ? keys::jobs::JobCardSelectCaption
                : quote                            ? keys::jobs::QuoteSelectCaption
                                                   : keys::jobs::SupplierQuoteSelectCaption)
                       .toString());
    resizeTwips(this, 4608, 4980);

    m_create = new QPushButton(mode == JobCardSelectMode::JobCard ? QStringLiteral("Create &New Job Card")
                               : quote                            ? QStringLiteral("Create &New Quote")
                                                                  : QStringLiteral("Create New Quote"),
                               this);
    m_create->setObjectName(QStringLiteral("CreateNew"));
    placeTwips(m_create, 120, 120, 2100, 420);
    connect(m_create, &QPushButton::clicked, this, &JobCardSelect::CreateNew_Click);
    m_retrieve = new QPushButton(mode == JobCardSelectMode::JobCard ? QStringLiteral("&Retrieve Job Card")
                                 : quote                            ? QStringLiteral("&Retrieve Quote")
                                                                    : QStringLiteral("Retrieve Quote"),
                                 this);
    m_retrieve->setObjectName(QStringLiteral("ReceiveExisting"));
    placeTwips(m_retrieve, 2340, 120, 2100, 420);
    connect(m_retrieve, &QPushButton::clicked, this, &JobCardSelect::ReceiveExisting_Click);

    m_numberLabel = new QLabel(mode == JobCardSelectMode::JobCard ? QStringLiteral("Job Card Number")
                               : quote                            ? QStringLiteral("Quote Number")
                                                                  : QStringLiteral("Our Quote Request Number"),
                               this);
    m_numberLabel->setObjectName(QStringLiteral("Label1"));
    placeTwips(m_numberLabel, 120, 660, 2460, 285);
    m_number = makeTextBox(this, "JobCardNo", 2640, 640, 1440, 315);
    auto *numberPick = jobSelectListButton(this, "btnJobCardNo", 4140, 640);
    connect(numberPick, &QPushButton::clicked, this, &JobCardSelect::btnJobCardNo_Click);

    auto *frame = new QGroupBox(QStringLiteral("Retrieve By"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    placeTwips(frame, 60, 1080, 4488, 3240);
    auto *branchLabel = new QLabel(QStringLiteral("Branch"), frame);
    branchLabel->setObjectName(QStringLiteral("Label2"));
    placeTwips(branchLabel, 120, 320, 700, 285);
    m_branch = makeTextBox(frame, "BranchCode", 840, 300, 600, 315);
    m_branch->setText(QStringLiteral("000"));
    m_branch->setToolTip(QStringLiteral("Double click in here for a list of available branches"));
    auto *branchPick = jobSelectListButton(frame, "btnBranchCode", 1480, 300);
    connect(branchPick, &QPushButton::clicked, this, &JobCardSelect::btnBranchCode_Click);
    m_branchName = makeTextBox(frame, "BranchName", 1840, 300, 2540, 315);
    m_branchName->setReadOnly(true);
    connect(m_branch, &QLineEdit::textChanged, this, &JobCardSelect::branchChanged);

    m_optCode = makeCheckBox(frame, "OptCustCode", supplier ? QStringLiteral("Suppliers Code") : QStringLiteral("Customer Code"), 120,
                     700, 2440, 315);
    m_optCode->setChecked(supplier);
    m_code = makeTextBox(frame, "CustCode", kBoxLeft, 700, kBoxWidth, 315);
    m_code->setToolTip(QStringLiteral("Double click in here for a list of available accounts"));
    connect(jobSelectListButton(frame, "btnCustCode", kPickLeft, 700), &QPushButton::clicked, this,
            &JobCardSelect::btnCustCode_Click);
    m_optOrder = makeCheckBox(frame, "OptCustOrdNo",
                      supplier ? QStringLiteral("Supplier Quote Reference") : QStringLiteral("Customer Order Number"), 120,
                      1060, 2440, 315);
    m_order = makeTextBox(frame, "CustOrdNo", kBoxLeft, 1060, kBoxWidth, 315);
    // Our sales order number, the area, the categories and the sales agent
    // can be ticked, but no list reads them: their boxes stay disabled.
    makeCheckBox(frame, "OptIntSalesOrdNo",
         supplier ? QStringLiteral("Our Quote Request No") : QStringLiteral("Our Sales Order Number"), 120, 1420, 2440, 315);
    makeTextBox(frame, "IntSalesOrdNo", kBoxLeft, 1420, kBoxWidth, 315)->setEnabled(false);
    m_optStock = makeCheckBox(frame, "OptStockCode", QStringLiteral("Stock Code"), 120, 1780, 2440, 315);
    m_stock = makeTextBox(frame, "StockCode", kBoxLeft, 1780, kBoxWidth, 315);
    auto *stockPick = jobSelectListButton(frame, "btnStockCode", kPickLeft, 1780);
    connect(stockPick, &QPushButton::clicked, this, &JobCardSelect::btnStockCode_Click);
    // Supplier quote requests are not listed by item.
    m_optStock->setEnabled(!supplier);
    m_stock->setEnabled(!supplier);
    stockPick->setEnabled(!supplier);
    const struct {
        const char *tick, *box, *caption;
        double top;
    } unread[] = {{"OptArea", "Area", "Area", 2140},
                  {"OptCategories", "Categories", "Categories", 2500},
                  {"OptSalesAgent", "SalesAgent", "Sales Agent", 2860}};
    for (const auto &u : unread) {
        makeCheckBox(frame, u.tick, QString::fromLatin1(u.caption), 120, u.top, 2440, 315);
        makeTextBox(frame, u.box, kBoxLeft, u.top, kBoxWidth, 315)->setEnabled(false);
    }

    auto *exit = makeButton(this, QStringLiteral("Exit"), QStringLiteral("E&xit"), 120, 4440, 1100, 420);
    connect(exit, &QPushButton::clicked, this, &JobCardSelect::Exit_Click);
    branchChanged();

    // The code boxes complete as typed, in the branch of the window.
    installMasterCodeTypeAhead(m_code, supplier ? QStringLiteral("Creditors") : QStringLiteral("Debtors"),
                               [this] { return m_branch->text(); });
    installMasterCodeTypeAhead(m_stock, QStringLiteral("Stock"), [this] { return m_branch->text(); });
    // Double click (and Page Down, but in the branch box) in the boxes that
    // have a list; rows dragged from the lists; dragging over the window
    // brings it forward.
    for (QWidget *w : std::initializer_list<QWidget *>{m_number, m_branch, m_code, m_stock, this, frame})
        w->installEventFilter(this);
    takeDropsOn(this, {m_number, m_branch, m_code, m_stock, this, frame});
    LimitFieldLengths(*m_db, QStringLiteral("JobCards"), {{m_code, QStringLiteral("CustCode")}});
    LimitFieldLengths(*m_db, QStringLiteral("StockMast"), {{m_stock, QStringLiteral("Code")}});
}

JobCardSelect::~JobCardSelect() = default;

JobCardSelect *JobCardSelect::open(const std::shared_ptr<Database> &db, JobCardSelectMode mode, const QString &code)
{
    const bool wasOpen = FormRegistry::global().isOpen(instanceName(mode));
    auto *form = FormRegistry::global().instance<JobCardSelect>(instanceName(mode), db, mode);
    // The supplier master file's Quotations sets the supplier shown there and
    // ticks "Suppliers Code" each time, an open window included.
    if (mode == JobCardSelectMode::SupplierQuote) {
        form->m_code->setText(code);
        form->m_optCode->setChecked(true);
    } else if (!code.isEmpty()) {
        form->m_code->setText(code);
    }
    form->showForm();
    // A window opening afresh: a fixed frame without minimise or maximise
    // buttons, in the middle of the main window.
    if (!wasOpen) {
        setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
        centreInMainWindow(form);
    }
    form->raise();
    return form;
}

void JobCardSelect::branchChanged()
{
    QString code = m_branch->text();
    m_branchName->setText(GetBranchName(code));
}

void JobCardSelect::setPickedCustomer(const QString &code, const QString &branch)
{
    m_pickedCode = code.trimmed();
    m_pickedBranch = branch;
    m_code->setText(code);
}

void JobCardSelect::setBranch(const QString &code) { m_branch->setText(code); }
void JobCardSelect::setNumber(const QString &number) { m_number->setText(number); }
void JobCardSelect::setStockCode(const QString &code) { m_stock->setText(code); }

void JobCardSelect::CreateNew_Click()
{
    switch (m_mode) {
    case JobCardSelectMode::JobCard: CreateNewJobCard(); return;
    case JobCardSelectMode::CustomerQuote: CreateNewQuote(); return;
    case JobCardSelectMode::SupplierQuote: CreateNewSupplierQuote(); return;
    }
}

void JobCardSelect::CreateNewJobCard()
{
    try {
        NewJobCardRequest r;
        r.company = m_company;
        r.typedNumber = Msg::input(QStringLiteral("New Job Card Number"), QStringLiteral("New JobCard Number is :"),
                                   GetNextJobCardNumber(*m_db, m_company));
        r.customer = m_code->text();
        // The branch of the customer last picked from the list, while the
        // box holds that customer's code (typed over and back again
        // included); another code typed by hand takes the window's branch.
        r.pickedBranch = m_code->text().trimmed() == m_pickedCode ? m_pickedBranch : QString();
        r.windowBranch = m_branch->text();
        r.today = vb::Date::today();
        if (const std::optional<MsgRequest> refusal = checkNewJobCard(*m_db, r)) {
            Msg::show(*refusal);
            return;
        }
        // The new card takes the place of the card shown: edits not saved
        // there are given up (or the card kept) before anything is written.
        if (!JobCardChangesMayBeLost()) return;
        const CreateResult result = createJobCard(*m_db, r);
        if (result.refusal) {
            Msg::show(*result.refusal);
            return;
        }
        // The selection's boxes keep what they held: the new number goes
        // only to the form that opens it.
        if (LoadJobCard(m_db, result.number, ShownCardChanges::GivenUp)) JobCard::form(m_db)->showLoaded();
        else Msg::show(JobMessages::unableToDisplayJobCard());
    } catch (const TavError &e) {
        Msg::show(JobMessages::unableToCreateJobCard(e.description()));
    }
}

void JobCardSelect::CreateNewQuote() { createQuoteOfKind(QuoteKind::Customer); }

void JobCardSelect::CreateNewSupplierQuote() { createQuoteOfKind(QuoteKind::Supplier); }

void JobCardSelect::createQuoteOfKind(QuoteKind kind)
{
    const bool customer = kind == QuoteKind::Customer;
    try {
        NewQuoteRequest r;
        r.kind = kind;
        r.company = m_company;
        r.typedNumber = Msg::input(customer ? QStringLiteral("New Quote Number")
                                            : QStringLiteral("New Quote Request Number"),
                                   customer ? QStringLiteral("New Quote Number is :")
                                            : QStringLiteral("New Quote Request Number is :"),
                                   nextQuoteNumber(*m_db, kind, m_company, m_branch->text()));
        r.code = m_code->text();
        r.branch = m_branch->text();
        r.user = programState().CurrentUserName;
        r.today = vb::Date::today();
        if (const std::optional<MsgRequest> refusal = checkNewQuote(*m_db, r)) {
            Msg::show(*refusal);
            return;
        }
        // The new quotation takes the place of the one shown: what the clerk
        // typed there is kept (or given up) before anything is written; kept
        // it cannot be, nothing is written and that quotation stays shown.
        if (!Quotes::KeepShownQuoteEdits(kind)) return;
        const CreateResult result = createQuote(*m_db, r);
        if (result.refusal) {
            Msg::show(*result.refusal);
            return;
        }
        // The new quotation opens in the quotation form at once.
        if (!(customer ? Quotes::LoadCustomerQuote(m_db, result.number, ShownQuoteEdits::Kept)
                       : Quotes::LoadSupplierQuoteRequest(m_db, result.number, ShownQuoteEdits::Kept)))
            Msg::show(JobMessages::unableToDisplayQuote(kind));
    } catch (const TavError &e) {
        Msg::show(JobMessages::unableToCreateQuote(e.description()));
    }
}

void JobCardSelect::ReceiveExisting_Click()
{
    if (m_number->text().trimmed().isEmpty()) {
        Msg::show(m_mode == JobCardSelectMode::JobCard ? JobMessages::noJobCardNumber()
                  : JobMessages::noQuoteNumber(m_mode == JobCardSelectMode::SupplierQuote ? QuoteKind::Supplier
                                                                                          : QuoteKind::Customer));
        return;
    }
    switch (m_mode) {
    case JobCardSelectMode::JobCard:
        // The number goes to the load as typed; the box keeps it.
        if (LoadJobCard(m_db, m_number->text())) JobCard::form(m_db)->showLoaded();
        return;
    case JobCardSelectMode::CustomerQuote:
        Quotes::LoadCustomerQuote(m_db, m_number->text());
        return;
    case JobCardSelectMode::SupplierQuote:
        Quotes::LoadSupplierQuoteRequest(m_db, m_number->text());
        return;
    }
}

void JobCardSelect::Exit_Click() { close(); }

void JobCardSelect::btnJobCardNo_Click()
{
    JobCardFilter filter;
    if (m_optCode->isChecked()) filter.customerCode = m_code->text().trimmed();
    if (m_optStock->isChecked() && m_optStock->isEnabled()) filter.stockCode = m_stock->text().trimmed();
    if (m_optOrder->isChecked()) filter.customerOrderNo = m_order->text();
    switch (m_mode) {
    case JobCardSelectMode::JobCard: ShowJobCardPickList(filter); break;
    case JobCardSelectMode::CustomerQuote: ShowCustomerQuotePickList(filter); break;
    case JobCardSelectMode::SupplierQuote: ShowSupplierQuotePickList(filter); break;
    }
}

void JobCardSelect::btnBranchCode_Click() { ShowBranchPickList(windowTitle()); }

void JobCardSelect::btnCustCode_Click()
{
    const bool supplier = m_mode == JobCardSelectMode::SupplierQuote;
    if (CustPickList *list = pickListInstance(supplier ? PickListKind::Suppliers : PickListKind::Customers))
        list->showForCode(supplier                                  ? keys::suppliers::SupplierQuoteRequest.toString()
                          : m_mode == JobCardSelectMode::JobCard ? keys::customers::JobCardSelect.toString()
                                                                 : keys::customers::QuoteSelect.toString(),
                          m_code->text());
}

void JobCardSelect::btnStockCode_Click()
{
    // Supplier quote requests are not listed by item.
    if (m_mode == JobCardSelectMode::SupplierQuote) return;
    if (CustPickList *list = pickListInstance(PickListKind::StockItems))
        list->showForCode(m_mode == JobCardSelectMode::JobCard ? keys::stock::JobCardSelect.toString()
                                                               : keys::stock::QuoteSelect.toString(),
                          m_stock->text());
}

void JobCardSelect::JobCardSelectDrop(const PickDrag &drag, QWidget *source, QWidget *destination)
{
    // Each box takes the rows of its own list; any other drop is ignored.
    namespace kp = keys::picklists;
    const bool supplier = m_mode == JobCardSelectMode::SupplierQuote;
    if (destination == m_code && pickDragFrom(drag, supplier ? kp::SuppliersCaption : kp::CustomersCaption)) {
        setPickedCustomer(drag.code, drag.branch);
    } else if (destination == m_stock && !supplier && pickDragFrom(drag, kp::StockItemsCaption)) {
        m_stock->setText(drag.code);
    } else if (destination == m_branch && pickDragFrom(drag, keys::branches::SelectBranchCaption)) {
        m_branch->setText(drag.code);
        m_branchName->setText(drag.name);
    } else if (destination == m_number && (pickDragFrom(drag, listKindInfo(ListKind::JobCards).caption) ||
                                           pickDragFrom(drag, listKindInfo(ListKind::Quotes).caption))) {
        // The job card and quote lists are put away, not closed.
        m_number->setText(drag.code);
        minimiseDragSource(source);
        return;
    } else {
        return;
    }
    unloadDragSource(source);
}

bool JobCardSelect::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto *source = qobject_cast<QWidget *>(static_cast<QDropEvent *>(event)->source());
        if (acceptPickDrop(
                    event,
                    [&](const PickDrag &drag) {
                        if (box) JobCardSelectDrop(drag, source, box);
                    },
                    [this](const PickDrag &) { bringWindowForward(this); }))
            return true;
    }
    // Page Down opens the lists of the code, stock and number boxes; the
    // branch list opens only by a double click or its button.
    const bool pageDown =
            type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown && box != m_branch;
    if (box && (type == QEvent::MouseButtonDblClick || pageDown)) {
        if (box == m_code) btnCustCode_Click();
        else if (box == m_stock) btnStockCode_Click();
        else if (box == m_branch) btnBranchCode_Click();
        else if (box == m_number) btnJobCardNo_Click();
        else return MdiChild::eventFilter(watched, event);
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}
