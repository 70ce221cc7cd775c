#include "accounts/forms/CustAccTrans.h"

#include "accounts/core/ContractTemplate.h"
#include "accounts/core/MatchTransactions.h"
#include "accounts/forms/AccountGrids.h"
#include "accounts/forms/JobCostingEnquiry.h"
#include "accounts/keys.h"
#include "accounts/messages.h"
#include "period_end/core/AgeAccounts.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/PostingPeriods.h"
#include "shell/core/program_state.h"
#include "shell/forms/GetPostingPeriod.h"
#include "shell/forms/Sessions.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/recordset.h"
#include "errors/handle_error.h"
#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"
#include "ui/Pending.h"
#include "ui/RecordsetModel.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/format.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace keys::accounts;

namespace {

constexpr int kIdColumn = 7;

const std::vector<GridColumnSpec> &listingColumns()
{
    static const std::vector<GridColumnSpec> columns{
            {QStringLiteral("Date"), 1100},
            {QStringLiteral("Ref #"), 800},
            {QStringLiteral("Type"), 600},
            {QStringLiteral("Description"), 2400},
            {QStringLiteral("Amount"), 1200, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("Balance"), 1200, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("Period"), 700},
            {QStringLiteral("ID"), 0, Qt::AlignLeft | Qt::AlignVCenter, true},
    };
    return columns;
}

} // namespace

// The listing of one refill: the "Balance BFWD" line (when there is one) and
// the range's lines, read a page at a time as the view scrolls.
class TransactionListingModel : public QAbstractTableModel {
public:
    static constexpr int kPageLines = 200;

    using QAbstractTableModel::QAbstractTableModel;

    void setListing(const AccountTransactions *source, const ListingPlan &plan)
    {
        beginResetModel();
        m_source = source;
        m_plan = plan;
        m_lines.clear();
        m_bfwd = plan.show == ListingPlan::Show::Lines && plan.summary.hasBroughtForwardLine();
        if (source && plan.show == ListingPlan::Show::Lines)
            m_lines = source->firstPage(plan.summary, plan.from, plan.to, kPageLines);
        endResetModel();
    }
    void clear() { setListing(nullptr, ListingPlan{}); }

    bool hasBroughtForwardLine() const { return m_bfwd; }
    std::optional<TransactionLine> lineAt(int row) const
    {
        const int i = row - (m_bfwd ? 1 : 0);
        if (i < 0 || size_t(i) >= m_lines.size()) return std::nullopt;
        return m_lines[size_t(i)];
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_lines.size()) + (m_bfwd ? 1 : 0);
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(listingColumns().size());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
        return listingColumns().at(size_t(section)).heading;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid()) return {};
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(listingColumns().at(size_t(index.column())).alignment);
        if (role != Qt::DisplayRole) return {};
        if (m_bfwd && index.row() == 0) {
            if (index.column() == 3) return QStringLiteral("Balance BFWD");
            if (index.column() == 5) return vb::Format(Variant(m_plan.summary.broughtForward), QStringLiteral("Fixed"));
            return QString();
        }
        const std::optional<TransactionLine> l = lineAt(index.row());
        if (!l) return {};
        switch (index.column()) {
        case 0:
            return NonBlankText(l->date);
        case 1:
            return l->reference;
        case 2:
            return l->type;
        case 3:
            return l->description;
        case 4:
            return vb::Format(Variant(l->amount), QStringLiteral("0.00"));
        case 5:
            return vb::Format(Variant(l->balance), QStringLiteral("0.00"));
        case 6:
            return vb::Format(Variant(l->period), QStringLiteral("#0"));
        case kIdColumn:
            return QString::number(l->id);
        }
        return {};
    }
    bool canFetchMore(const QModelIndex &parent) const override
    {
        return !parent.isValid() && m_source && std::int64_t(m_lines.size()) < m_plan.summary.inRange &&
               !m_lines.empty();
    }
    void fetchMore(const QModelIndex &parent) override
    {
        if (!canFetchMore(parent)) return;
        std::vector<TransactionLine> more = m_source->nextPage(m_plan.from, m_plan.to, m_lines.back(), kPageLines);
        if (more.empty()) {
            m_plan.summary.inRange = std::int64_t(m_lines.size()); // rows went meanwhile
            return;
        }
        const int first = rowCount();
        beginInsertRows(QModelIndex(), first, first + int(more.size()) - 1);
        m_lines.insert(m_lines.end(), more.begin(), more.end());
        endInsertRows();
    }

private:
    const AccountTransactions *m_source = nullptr;
    ListingPlan m_plan;
    bool m_bfwd = false;
    std::vector<TransactionLine> m_lines;
};

AccountEnquiryHooks &accountEnquiryHooks()
{
    static AccountEnquiryHooks hooks;
    return hooks;
}

// ------------------------------------------------------------------ opening

QString CustAccTrans::instanceName(AccountKind kind)
{
    switch (kind) {
    case AccountKind::Customer:
        return CustAccTransInstance.toString();
    case AccountKind::Supplier:
        return SupplierAccTransInstance.toString();
    case AccountKind::Ledger:
        break;
    }
    return LedgerAccTransInstance.toString();
}

CustAccTrans *CustAccTrans::openFor(AccountKind kind, const EnquirySubject &subject)
{
    auto *form = FormRegistry::global().instance<CustAccTrans>(instanceName(kind), PrimaryDBPtr());
    const QString caption = (kind == AccountKind::Customer   ? CustomerTransactionsCaption
                             : kind == AccountKind::Supplier ? SupplierTransactionsCaption
                                                             : LedgerTransactionsCaption)
                                    .toString();
    const bool fresh = !form->isVisible();
    form->setCaption(caption);
    form->RetrieveData(subject);
    form->RepopulateGrid();
    form->showForm();
    setFormFrame(form, FormBorder::Sizable, FrameButtons::Minimise);
    if (fresh) centreInMainWindow(form);
    return form;
}

CustAccTrans *CustAccTrans::openList(std::shared_ptr<Database> db, const TransactionListQuery &query)
{
    auto rows = std::make_unique<Recordset>(*db, query.sql, RecordsetType::Snapshot, query.binds);
    if (rows->totalCount() == 0) return nullptr;
    auto *form = FormRegistry::global().create<CustAccTrans>(db);
    form->m_listRows = std::move(rows);
    form->setListMode(query.heading);
    form->showForm();
    setFormFrame(form, FormBorder::Sizable, FrameButtons::Minimise);
    centreInMainWindow(form);
    return form;
}

CustAccTrans::CustAccTrans(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(CustAccTransForm.toString(), parent), m_db(std::move(db))
{
    setCaption(CustomerTransactionsCaption.toString());
    setFormFont(this, 7.8, true);
    // Wide enough for every column of the listing and the grid's scroll bar.
    resize(twipsToPixels(8800), twipsToPixels(6228));
    buildControls();
}

CustAccTrans::~CustAccTrans()
{
    if (m_listModel) m_listModel->setRecordset(nullptr);
}

void CustAccTrans::buildControls()
{
    const accountgrid::EnquiryHeader h = accountgrid::makeEnquiryHeader(this, true);
    ExitButton = h.exit;
    Code = h.code;
    CustName = h.name;
    Label1 = h.label1;
    Label2 = h.label2;
    FromPeriod = h.from;
    ToPeriod = h.to;
    PrintB = new QPushButton(QStringLiteral("&Print"), this);
    PrintB->setObjectName(QStringLiteral("PrintB"));
    h.periods->addWidget(PrintB);
    QVBoxLayout *outer = h.outer;

    Grid1 = accountgrid::makeGrid(this, QStringLiteral("Grid1"));
    m_model = new TransactionListingModel(this);
    Grid1->setModel(m_model);
    accountgrid::applyColumns(Grid1, listingColumns());
    Grid1->viewport()->installEventFilter(this);
    Grid1->installEventFilter(this);
    NoRecords = accountgrid::makeNoRecordsLabel(this);
    outer->addWidget(Grid1, 1);
    outer->addWidget(NoRecords, 1);

    connect(ExitButton, &QPushButton::clicked, this, &CustAccTrans::Exit_Click);
    connect(PrintB, &QPushButton::clicked, this, &CustAccTrans::PrintB_Click);
    markPending(PrintB, bool(accountEnquiryHooks().printTransactions),
                pendingNote(QStringLiteral("the account's transactions report"), QStringLiteral("ledger_reports")));
    connect(FromPeriod, &QLineEdit::textChanged, this, &CustAccTrans::FromPeriod_Change);
    onLostFocus(
            ToPeriod, [this] { ToPeriod_LostFocus(); }, this);
    connect(Grid1, &QTableView::doubleClicked, this, &CustAccTrans::Grid1_DblClick);
}

CustAccTrans::Mode CustAccTrans::mode() const
{
    const QString c = caption();
    if (c == CustomerTransactionsCaption) return Mode::Customer;
    if (c == SupplierTransactionsCaption) return Mode::Supplier;
    if (c == LedgerTransactionsCaption) return Mode::Ledger;
    return Mode::List;
}

AccountKind CustAccTrans::accountKind() const
{
    switch (mode()) {
    case Mode::Supplier:
        return AccountKind::Supplier;
    case Mode::Ledger:
        return AccountKind::Ledger;
    default:
        return AccountKind::Customer;
    }
}

void CustAccTrans::setListMode(const QString &heading)
{
    setCaption(heading);
    Label1->setText(heading);
    Label1->setMinimumWidth(twipsToPixels(5000));
    for (QWidget *w : std::initializer_list<QWidget *>{Code, CustName, Label2, FromPeriod, ToPeriod, PrintB}) w->hide();
    m_listModel = new RecordsetModel(this);
    m_listModel->setColumns({
            {QStringLiteral("ID"), QStringLiteral("ID"), 800},
            {QStringLiteral("Code"), QStringLiteral("Code"), 800},
            {QStringLiteral("Transaction"), QStringLiteral("Ref"), 800},
            {QStringLiteral("Date"), QStringLiteral("Date"), 1100},
            {QStringLiteral("Desc"), QStringLiteral("Description"), 3000},
            {QStringLiteral("Amount"), QStringLiteral("Amount"), 1500, true, true, Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Fixed")},
            {QStringLiteral("Period"), QStringLiteral("Period"), 800},
    });
    m_listModel->setRecordset(m_listRows.get());
    Grid1->setModel(m_listModel);
    m_listModel->apply(Grid1);
    accountgrid::showGrid(Grid1, NoRecords);
}

// ------------------------------------------------------------------ listing

void CustAccTrans::RetrieveData(const EnquirySubject &subject)
{
    m_subject = subject;
    Code->setText(subject.key.code);
    CustName->setText(subject.name);
    m_transactions = std::make_unique<AccountTransactions>(*m_db, accountKind(), subject.key);
}

void CustAccTrans::RepopulateGrid()
{
    if (mode() == Mode::List || !m_transactions) return;
    WaitCursor busy;
    for (;;) {
        try {
            // Today's period, looked up without a box, is counted with the range.
            const PeriodLookup today =
                    ClassifyPostingPeriod(vb::Date::today().datePart(), QStringLiteral("GeneralLedger"), true,
                                          calendarService(), currentCompanySettings());
            ListingPlan plan = planListing(
                    *m_transactions, FromPeriod->text(), ToPeriod->text(),
                    [] {
                        return GetPostingPeriod(vb::Date::today().datePart(), QStringLiteral("GeneralLedger"), true);
                    },
                    today.refused() ? std::nullopt : std::optional<int>(today.period));
            for (const MsgRequest &m : plan.messages) Msg::show(m);
            if (plan.periodText) {
                const QSignalBlocker block(FromPeriod); // the boxes are rewritten, not retyped
                FromPeriod->setText(*plan.periodText);
                ToPeriod->setText(*plan.periodText);
            }
            m_plan = plan;
            m_model->setListing(m_transactions.get(), m_plan);
            if (plan.show == ListingPlan::Show::Lines) {
                accountgrid::showGrid(Grid1, NoRecords);
                if (m_model->rowCount() > 0) Grid1->selectRow(m_model->rowCount() - 1);
            } else {
                accountgrid::showNoRecords(Grid1, NoRecords, plan.label);
            }
            return;
        } catch (const TavError &e) {
            busy.off();
            const bool retry =
                    Msg::show(AccountMessages::gridCreationError(e.description(), m_plan.summary.inRange)) == vbYes;
            busy.on();
            if (retry) continue;
            formWindow(this)->close();
            return;
        }
    }
}

void CustAccTrans::FromPeriod_Change() { RepopulateGrid(); }
void CustAccTrans::ToPeriod_LostFocus() { RepopulateGrid(); }

int CustAccTrans::currentRow() const
{
    const QModelIndex i = Grid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

std::optional<TransactionLine> CustAccTrans::lineAt(int row) const
{
    if (mode() == Mode::List) return std::nullopt;
    return m_model->lineAt(row);
}

// ------------------------------------------------------------------ commands

void CustAccTrans::Grid1_DblClick() { ViewInvoice_Click(); }

void CustAccTrans::ViewInvoice_Click()
{
    if (mode() != Mode::Customer) return;
    const std::optional<TransactionLine> l = lineAt(currentRow());
    if (!l) return;
    const QString type = l->type.trimmed();
    if (type != u"IN" && type != u"CN") return;
    if (accountEnquiryHooks().reprintDocument)
        // The account's rows stand under its own company and branch, as the document's header does.
        accountEnquiryHooks().reprintDocument(m_subject.key.company, m_subject.key.branch, l->reference.trimmed(),
                                              type == u"IN" ? QStringLiteral("Invoice") : QStringLiteral("Credit Note"),
                                              m_subject.key.code);
}

void CustAccTrans::PrintB_Click()
{
    if (mode() == Mode::List || !accountEnquiryHooks().printTransactions) return;
    // The periods the listing read; boxes it could not read list nothing, and
    // print nothing either (not the rows of some other range).
    if (!enquiryPeriod(FromPeriod->text()) || !enquiryPeriod(ToPeriod->text())) return;
    accountEnquiryHooks().printTransactions(accountKind(), m_subject, m_plan.from, m_plan.to,
                                            m_plan.summary.broughtForward);
}

void CustAccTrans::Exit_Click() { formWindow(this)->close(); }

void CustAccTrans::AdjustAging_Click()
{
    const int row = currentRow();
    if (row < 0) {
        Msg::show(AccountMessages::noRowSelected());
        return;
    }
    const Mode m = mode();
    if (m != Mode::Customer && m != Mode::Supplier) return;
    const std::optional<TransactionLine> line = lineAt(row);
    if (!line || !isAdjustableType(line->type)) {
        Msg::show(AccountMessages::invalidTransactionSelected());
        return;
    }
    const AccountKind kind = accountKind();
    const bool customers = kind == AccountKind::Customer;
    // The row's period, closed periods allowed; a refused date stops here (its message shown).
    const int period = line->date.isNull()
                               ? Periods::Refused
                               : GetPostingPeriod(line->date.toDate().datePart(), accountTables(kind).module, true);
    if (period == Periods::Refused) return;
    WaitCursor busy;
    // A failure names its step: the clearing of the account's buckets or their rebuild.
    // The account's code is re-aged in every branch of the company, as the
    // ageing selection for all branches and this one account does.
    AgeingStep failedAt = AgeingStep::Clear;
    try {
        AgeAccounts(*m_db,
                    AgeingFilter::oneAccount(customers ? AgeingLedger::Debtors : AgeingLedger::Creditors,
                                             m_subject.key.company, QStringLiteral("*"), m_subject.key.code, period),
                    AgeingSteps{}, nullProgress(), &failedAt);
    } catch (const TavError &e) {
        busy.off();
        // The buckets stay as they were. A failed rebuild shows the error's own
        // text before its step's message.
        if (failedAt != AgeingStep::Clear) Msg::show(ageingErrorBox(e));
        Msg::show(failedAt == AgeingStep::Clear ? AccountMessages::problemZeroingAging()
                                                : AccountMessages::problemUpdatingAges(customers));
        return;
    }
    const auto context = readAgeingAdjustment(*m_db, kind, m_subject.key, m_subject.name, line->id);
    if (const auto *refusal = std::get_if<MsgRequest>(&context)) {
        Msg::show(*refusal);
        return;
    }
    if (accountEnquiryHooks().showAgeingAdjustment)
        accountEnquiryHooks().showAgeingAdjustment(std::get<AgeingAdjustmentContext>(context));
}

void reAgeLedgerForAllocation(Database &db, AccountKind kind, const QString &company, int period)
{
    const bool customers = kind == AccountKind::Customer;
    AgeingStep failedAt = AgeingStep::Clear;
    try {
        const AgeingRun run = AgeAccounts(
                db, AgeingFilter::wholeLedger(customers ? AgeingLedger::Debtors : AgeingLedger::Creditors, company, period),
                AgeingSteps{}, nullProgress(), &failedAt);
        for (const MsgRequest &note : run.notes) Msg::show(note);
    } catch (const TavError &e) {
        // A failed rebuild shows the error's own text first.
        if (failedAt != AgeingStep::Clear) Msg::show(ageingErrorBox(e));
        Msg::show(AccountMessages::problemUpdatingAges(customers));
    }
}

void CustAccTrans::MatchTransactions_Click()
{
    const Mode m = mode();
    if (m != Mode::Customer && m != Mode::Supplier) return;
    const AccountKind kind = accountKind();
    const int proposed = GetPostingPeriod(vb::Date::today().datePart(), accountTables(kind).module, false);
    const InputRequest ask = AccountMessages::periodToMarkCleared(proposed);
    const std::optional<QString> answer = Msg::input(ask.title, ask.prompt, ask.defaultText);
    if (!answer || answer->trimmed().isEmpty()) return;
    const auto period = matchPeriod(*answer);
    if (const auto *refusal = std::get_if<MsgRequest>(&period)) {
        Msg::show(*refusal);
        return;
    }
    const int p = std::get<int>(period);
    const QString docKey =
            Sessions::makeDocKey(Sessions::currentSessionId(), QStringLiteral("Aging"), accountTables(kind).batch);
    WaitCursor busy;
    // The ledger is re-aged as at the period to mark cleared, as every opening
    // of the allocation window re-ages it.
    reAgeLedgerForAllocation(*m_db, kind, m_subject.key.company, p);
    try {
        prepareMatchRows(*m_db, kind, m_subject.key, programState().CurrentUserName, docKey);
    } catch (const TavError &e) {
        HandleError(e, keys::location::MatchTransactions.toString());
        return;
    }
    if (!accountEnquiryHooks().showMatchWindow) return;
    AccountEnquiryHooks::MatchWindow window{kind, m_subject.key, m_subject.name, p, docKey, {}};
    std::shared_ptr<Database> db = m_db;
    const AccountKey account = m_subject.key;
    window.apply = [db, kind, account, p](const AllocationResult &allocation) -> std::optional<MsgRequest> {
        return applyMatch(*db, kind, account, p, allocation).refusal;
    };
    accountEnquiryHooks().showMatchWindow(window);
}

void CustAccTrans::SearchForTransaction_Click()
{
    JobCostingEnquiry::openForSearch(accountKind(), mode() != Mode::List);
}

void CustAccTrans::ShowLedgerTransactions_Click()
{
    const std::optional<TransactionLine> line = lineAt(currentRow());
    if (!line || line->date.isNull()) {
        Msg::show(AccountMessages::invalidTransactionDate());
        return;
    }
    const QString dateText = NonBlankText(line->date);
    const TransactionListQuery q = documentLedgerLines(m_subject.key.company, line->date.toDate(),
                                                       line->rawReference.toText().trimmed(), dateText);
    if (!openList(m_db, q)) Msg::show(AccountMessages::noTransactionsFound());
}

void CustAccTrans::AddToContractBilling_Click()
{
    if (mode() != Mode::Customer || m_subject.key.isEmpty()) return;
    const std::optional<TransactionLine> line = lineAt(currentRow());
    if (!line || line->type.trimmed() != u"IN") return;
    const MsgRequest confirm = AccountMessages::confirmContractTemplate();
    if (!Msg::question(confirm.title, confirm.text)) return;
    std::optional<MsgRequest> refusal;
    {
        WaitCursor busy;
        try {
            refusal = useInvoiceAsContractTemplate(*m_db, m_subject.key, line->rawReference.toText()).refusal;
        } catch (const TavError &) {
            refusal = AccountMessages::contractTemplateFailed();
        }
    }
    if (refusal) Msg::show(*refusal);
}

// ------------------------------------------------------------------ pop-up menu

QMenu *CustAccTrans::popupMenu()
{
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("CustAccTransHeadMenu"));
    QMenu *sub = m_menu->addMenu(QStringLiteral("Customer Account Transaction Menu"));
    sub->setObjectName(QStringLiteral("CustAccTransMenu"));
    const Mode m = mode();
    auto item = [&](const char *name, const char *text, void (CustAccTrans::*slot)()) {
        QAction *a = sub->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    const std::optional<TransactionLine> line = lineAt(currentRow());
    const QString type = line ? line->type.trimmed() : QString();
    const AccountEnquiryHooks &hooks = accountEnquiryHooks();
    sub->setToolTipsVisible(true);
    // Adjust Aging and Match Transactions re-age the account before their window
    // opens, so they stay enabled and name the window still to come; a command
    // that would do nothing at all is disabled with its pending note.
    auto stillToCome = [](QAction *a, bool ready, const QString &note) { a->setToolTip(ready ? QString() : note); };
    QAction *adjust = item("AdjustAging", "Adjust Aging", &CustAccTrans::AdjustAging_Click);
    adjust->setEnabled(m != Mode::Ledger);
    stillToCome(adjust, bool(hooks.showAgeingAdjustment),
                pendingNote(QStringLiteral("the ageing adjustment window"), QStringLiteral("period_end")));
    if (m == Mode::Customer || m == Mode::Supplier)
        stillToCome(item("MatchTransactions", "Match Transactions", &CustAccTrans::MatchTransactions_Click),
                    bool(hooks.showMatchWindow),
                    pendingNote(QStringLiteral("the allocation window"), QStringLiteral("cashbook")));
    item("SearchForTransaction", "Search For Transaction", &CustAccTrans::SearchForTransaction_Click);
    item("ShowLedgerTransactions", "Show Transaction", &CustAccTrans::ShowLedgerTransactions_Click);
    if (m == Mode::Customer && type == u"IN")
        item("AddToContractBilling", "Use This Invoice For Contract Billing",
             &CustAccTrans::AddToContractBilling_Click);
    if (m == Mode::Customer && (type == u"IN" || type == u"CN"))
        markPending(item("ViewInvoice", "View Invoice", &CustAccTrans::ViewInvoice_Click), bool(hooks.reprintDocument),
                    pendingNote(QStringLiteral("the copy of a posted document"), QStringLiteral("printing")));
    sub->setEnabled(m != Mode::List);
    // The attached-image commands, in every mode: they have no action, so they
    // show but are never enabled.
    QMenu *images = m_menu->addMenu(QStringLiteral("Attached Image Menu"));
    images->setObjectName(QStringLiteral("ImageMenu"));
    const std::pair<const char *, const char *> imageItems[] = {{"ImageMenuAttachImage", "Attach Image"},
                                                                {"ImageMenuDisplayAttached", "Display Image"}};
    for (const auto &[name, text] : imageItems) {
        QAction *a = images->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(false);
    }
    return m_menu;
}

bool CustAccTrans::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Grid1->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::RightButton) {
            const QModelIndex at = Grid1->indexAt(e->position().toPoint());
            if (at.isValid()) Grid1->setCurrentIndex(Grid1->model()->index(at.row(), 2));
            popupMenu()->popup(e->globalPosition().toPoint());
            return true;
        }
    }
    // The Menu key on the grid: the pop-up menu on the current row.
    if (watched == Grid1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Menu) {
        const QRect cell = Grid1->visualRect(Grid1->currentIndex());
        popupMenu()->popup(Grid1->viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint()));
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}
