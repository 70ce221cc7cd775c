#include "cashbook/forms/Aging.h"

#include "accounts/forms/CustAccTrans.h"
#include "accounts/messages.h"
#include "cashbook/core/AgingMessages.h"
#include "invoicing/core/DocumentChecks.h"
#include "invoicing/core/DocumentPosters.h"
#include "invoicing/forms/Invoice.h"
#include "period_end/core/AgeAccounts.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "errors/handle_error.h"
#include "errors/trap.h"
#include "ui/ControlEvents.h"
#include "ui/FieldText.h"
#include "ui/FormRegistry.h"
#include "ui/RecordsetModel.h"
#include "ui/msg.h"
#include "value/format.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kInstance = QStringLiteral("Aging");
const QString kLocationDblClick = QStringLiteral("Aging DblClick");
const QString kLocationAccept = QStringLiteral("Aging Accept");

bool isCustomerKind(AgingKind k)
{
    return k == AgingKind::CashBookDebtor || k == AgingKind::JournalDebtor || k == AgingKind::CustCreditNote ||
           k == AgingKind::CustAdjust;
}

bool isAdjustKind(AgingKind k) { return k == AgingKind::CustAdjust || k == AgingKind::SuppAdjust; }

// The work rows' BatchNo of a kind.
QString batchOf(AgingKind k)
{
    switch (k) {
    case AgingKind::CashBookDebtor:
    case AgingKind::CashBookCreditor:
        return QStringLiteral("CashBook");
    case AgingKind::JournalDebtor:
    case AgingKind::JournalCreditor:
        return QStringLiteral("Journal");
    case AgingKind::CustCreditNote:
        return QStringLiteral("CustCredit");
    case AgingKind::SuppCreditNote:
        return QStringLiteral("SuppCredit");
    case AgingKind::CrsNonStockReturns:
        return QStringLiteral("CrsNonStock");
    case AgingKind::CustAdjust:
        return QStringLiteral("CustAdjust");
    case AgingKind::SuppAdjust:
        return QStringLiteral("SuppAdjust");
    }
    return {};
}

QString standard(const Currency &c) { return vb::Format(Variant(c), QStringLiteral("Standard")); }

// A cash book or journal line's work rows belong to its entry, which clears
// them when it ends (a prepared payment batch taken up among them). The rows of
// a credit note's, a return's or a match's allocation end with the window: a
// posting or a match has applied them, or the allocation was given up, and the
// next one is made afresh from the account.
bool agingRowsEndWithWindow(AgingKind k)
{
    return k != AgingKind::CashBookDebtor && k != AgingKind::CashBookCreditor && k != AgingKind::JournalDebtor &&
           k != AgingKind::JournalCreditor;
}

// Left behind, an ended allocation's rows would read as a settlement still
// under way: the supplier's reconciliation keeps the transactions they name out
// of its payment batch. Rows a failed delete leaves are cleared with the session.
void dropEndedAllocationRows(const Aging::Session &session)
{
    if (!agingRowsEndWithWindow(session.kind)) return;
    try {
        dropOpenItems(*PrimaryDBPtr(), session.source);
    } catch (const TavError &) {}
}

} // namespace

// The grid's rows: the allocation's work rows in the seven columns of the
// window, "Allocate" the only one the user can type into.
class AgingRowsModel : public QAbstractTableModel {
public:
    explicit AgingRowsModel(Aging *window) : QAbstractTableModel(window), m_window(window) {}

    static constexpr int kAllocateColumn = 6;

    void reload()
    {
        beginResetModel();
        endResetModel();
    }
    void rowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_window->allocation().rows().size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 7; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid()) return {};
        const AllocationRow &r = m_window->allocation().row(size_t(index.row()));
        const int c = index.column();
        if (role == Qt::TextAlignmentRole)
            return c == 3 || c >= 5 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                    : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        if (role == Qt::EditRole && c == kAllocateColumn)
            return vb::Format(Variant(r.allocate), QStringLiteral("Fixed"));
        if (role != Qt::DisplayRole) return {};
        switch (c) {
        case 0:
            return fieldValueText(r.date);
        case 1:
            return r.reference;
        case 2:
            return r.type;
        case 3:
            return standard(r.amount);
        case 4:
            return r.description;
        case 5:
            return standard(r.paid);
        case 6:
            return standard(r.allocate);
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        static const char *const headings[] = {"Date",        "Ref",        "Type",    "Amount",
                                               "Description", "Pd To Date", "Allocate"};
        return section >= 0 && section < 7 ? QString::fromLatin1(headings[section]) : QString();
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.column() == kAllocateColumn) f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole || index.column() != kAllocateColumn) return false;
        return m_window->typeAllocation(index.row(), value.toString());
    }

private:
    Aging *m_window;
};

Aging::Aging(std::shared_ptr<Database> db, QWidget *parent) : MdiChild(kInstance, parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Aging"));
    setFormFont(this, 8.25);
    buildControls();
    // Becoming the active window again withdraws the close box that a
    // refused Accept left usable.
    if (QMdiArea *area = FormRegistry::global().mdiArea())
        onFormActivate(area, this, [this] { m_exitAllowed = false; });
}

Aging::~Aging() = default;

void Aging::buildControls()
{
    auto *outer = new QVBoxLayout(this);

    auto label = [this](const QString &name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    auto *account = new QHBoxLayout;
    Code = label(QStringLiteral("Code"), QString());
    AccName = label(QStringLiteral("AccName"), QString());
    account->addWidget(Code);
    account->addWidget(AccName, 1);
    outer->addLayout(account);

    auto *fields = new QGridLayout;
    fields->addWidget(label(QStringLiteral("Label1"), QStringLiteral("Total Payment")), 0, 1);
    fields->addWidget(label(QStringLiteral("Label2"), QStringLiteral("To Allocate")), 0, 2);
    TotalPaid = label(QStringLiteral("TotalPaid"), QString());
    BalPaid = label(QStringLiteral("BalPaid"), QString());
    for (QLabel *l : {TotalPaid, BalPaid}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(twipsToPixels(1300));
    }
    fields->addWidget(TotalPaid, 1, 1);
    fields->addWidget(BalPaid, 1, 2);

    static const char *const headings[] = {"Current", "30 Days", "60 Days", "90 Days", "120 Days"};
    static const char *const actualNames[] = {"ActualCurr", "Actual30Days", "Actual60Days", "Actual90Days",
                                              "Actual120Days"};
    static const char *const payNames[] = {"PayCurrent", "Pay30Days", "Pay60Days", "Pay90Days", "Pay120Days"};
    fields->addWidget(label(QStringLiteral("Label3"), QStringLiteral("Curent Aging")), 3, 0);
    fields->addWidget(label(QStringLiteral("Label4"), QStringLiteral("Payment Aging")), 4, 0);
    for (int i = 0; i < 5; ++i) {
        QLabel *h = label(QStringLiteral("Heading%1").arg(i), QString::fromLatin1(headings[i]));
        h->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fields->addWidget(h, 2, i + 1);
        Actual[i] = label(QString::fromLatin1(actualNames[i]), QString());
        Actual[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Actual[i]->setFrameShape(QFrame::Panel);
        Actual[i]->setFrameShadow(QFrame::Sunken);
        Actual[i]->setMinimumWidth(twipsToPixels(1100));
        fields->addWidget(Actual[i], 3, i + 1);
        Pay[i] = new QLineEdit(this);
        Pay[i]->setObjectName(QString::fromLatin1(payNames[i]));
        Pay[i]->setReadOnly(true);
        Pay[i]->setFocusPolicy(Qt::NoFocus);
        Pay[i]->setAlignment(Qt::AlignRight);
        Pay[i]->setMinimumWidth(twipsToPixels(1100));
        fields->addWidget(Pay[i], 4, i + 1);
    }
    outer->addLayout(fields);

    FinPeriod = new QLineEdit(this);
    FinPeriod->setObjectName(QStringLiteral("FinPeriod"));
    FinPeriod->hide();
    MarkAllCleared = new QLineEdit(QStringLiteral("True"), this);
    MarkAllCleared->setObjectName(QStringLiteral("MarkAllCleared"));
    MarkAllCleared->hide();

    TDBGridS1 = new QTableView(this);
    TDBGridS1->setObjectName(QStringLiteral("TDBGridS1"));
    m_model = new AgingRowsModel(this);
    TDBGridS1->setModel(m_model);
    TDBGridS1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGridS1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click allocates or releases the row; typing into "Allocate" edits it.
    TDBGridS1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    TDBGridS1->verticalHeader()->hide();
    TDBGridS1->verticalHeader()->setDefaultSectionSize(twipsToPixels(255));
    // The designed widths, widened where a heading needs more, the date
    // column to a whole short date and the amounts to an account's largest.
    static const int widths[] = {1000, 700, 500, 1000, 1700, 900, 900};
    const QString widestDate = vb::Format(Variant(vb::DateSerial(2026, 12, 28)), QStringLiteral("Short Date"));
    const QString widestAmount = standard(Currency::fromDouble(-9999999.99));
    int total = 0;
    for (int c = 0; c < 7; ++c) {
        int w = headingWidthTwips(TDBGridS1, m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                                  widths[c]);
        if (c == 0) w = cellWidthTwips(TDBGridS1, widestDate, w);
        if (c == 3 || c >= 5) w = cellWidthTwips(TDBGridS1, widestAmount, w);
        TDBGridS1->setColumnWidth(c, twipsToPixels(w));
        total += w;
    }
    TDBGridS1->setMinimumSize(twipsToPixels(total + 400), twipsToPixels(2600));
    outer->addWidget(TDBGridS1, 1);
    connect(TDBGridS1, &QTableView::doubleClicked, this, [this](const QModelIndex &) { TDBGridS1_DblClick(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ButtonAccept = new QPushButton(QStringLiteral("&Accept"), this);
    ButtonAccept->setObjectName(QStringLiteral("ButtonAccept"));
    ExitButton = new QPushButton(QStringLiteral("Abort / E&xit"), this);
    ExitButton->setObjectName(QStringLiteral("Exit"));
    buttons->addWidget(ButtonAccept);
    buttons->addWidget(ExitButton);
    outer->addLayout(buttons);
    connect(ButtonAccept, &QPushButton::clicked, this, &Aging::ButtonAccept_Click);
    connect(ExitButton, &QPushButton::clicked, this, &Aging::Exit_Click);
}

Aging *Aging::open(Session session)
{
    const bool wasOpen = FormRegistry::global().isOpen(kInstance);
    Aging *w = FormRegistry::global().instance<Aging>(kInstance, PrimaryDBPtr());
    if (wasOpen) {
        // The allocation shown is given up.
        dropEndedAllocationRows(w->m_session);
        if (w->m_session.abort) w->m_session.abort();
    }
    w->load(std::move(session));
    w->showForm();
    if (!wasOpen) centreInMainWindow(w);
    w->TDBGridS1->setFocus(Qt::OtherFocusReason);
    return w;
}

void Aging::unloadFor(const QString &docKey)
{
    auto *w = FormRegistry::global().find<Aging>(kInstance);
    if (!w || docKey.isEmpty() || w->m_session.source.docKey != docKey) return;
    w->closeSelf();
}

void Aging::load(Session session)
{
    m_session = std::move(session);
    m_exitAllowed = false;
    const AllocationSource &src = m_session.source;
    std::vector<AllocationRow> rows;
    if (m_session.prepare) {
        // The ledger's ageing is rebuilt as at the allocation period: every
        // account of the company in every branch, nil balances included, and
        // no other criterion. A failure there leaves the buckets as they were
        // and the allocation goes on.
        reAgeLedgerForAllocation(*m_db, src.kind, src.account.company, m_session.period);
    }
    AllocationAccount account;
    try {
        // The account first: rows that cannot be prepared leave it shown as
        // re-aged, its buckets the ones a remainder is spread over.
        account = readAllocationAccount(*m_db, src.kind, src.account);
        rows = m_session.prepare ? prepareOpenItems(*m_db, src, m_session.keepPrepared) : readOpenItems(*m_db, src);
    } catch (const TavError &e) {
        Msg::show(AgingMessages::preparationFailed(e.description()));
    }
    m_state = AgingAllocation(m_session.amount, m_session.period, account.ageing, std::move(rows),
                              m_session.keepPrepared);
    Code->setText(account.found ? account.code : src.account.code);
    AccName->setText(account.found ? account.name : m_session.name);
    const bool fixed = m_session.kind == AgingKind::CustCreditNote || m_session.kind == AgingKind::SuppCreditNote;
    TotalPaid->setText(
            vb::Format(Variant(m_session.amount), fixed ? QStringLiteral("Fixed") : QStringLiteral("Currency")));
    FinPeriod->setText(QString::number(m_session.period));
    setTag(agingKindTag(m_session.kind));
    m_model->reload();
    if (m_model->rowCount() > 0) TDBGridS1->setCurrentIndex(m_model->index(0, 0));
    showFields();
    // Until the first change in the grid the amount to allocate reads as the
    // opener wrote the start amount, the same text as the total ("Fixed" for a
    // credit note); rows taken up with their allocations show what is left.
    if (!m_session.keepPrepared) BalPaid->setText(TotalPaid->text());
}

void Aging::showFields()
{
    BalPaid->setText(vb::Format(Variant(m_state.balPaid()), QStringLiteral("Currency")));
    for (int i = 0; i < 5; ++i) {
        Actual[i]->setText(standard(m_state.accountAgeing()[size_t(i)]));
        Pay[i]->setText(standard(m_state.pay()[size_t(i)]));
    }
    MarkAllCleared->setText(m_state.markAllCleared() ? QStringLiteral("True") : QStringLiteral("False"));
}

bool Aging::keepRow(int row)
{
    // The error handler's answer is acted on: a retry writes the row again, the
    // end of the program ends it, anything else gives the change up.
    TrapPolicy policy;
    policy.action = reportTrapAction;
    return trap(kLocationDblClick,
                [&] {
                    saveAllocation(*m_db, m_session.source, m_state.row(size_t(row)).rowId,
                                   m_state.row(size_t(row)).allocate);
                },
                policy) == TrapResult::Done;
}

void Aging::TDBGridS1_DblClick()
{
    const int row = TDBGridS1->currentIndex().row();
    if (row < 0 || row >= m_model->rowCount()) return;
    const AgingAllocation before = m_state;
    m_state.toggle(size_t(row));
    // A row that could not be written is not allocated: the window shows, and
    // Accept hands over, only what the work rows hold.
    if (!keepRow(row)) m_state = before;
    m_model->rowChanged(row);
    showFields();
}

bool Aging::typeAllocation(int row, const QString &text)
{
    if (row < 0 || row >= m_model->rowCount()) return false;
    const QString t = text.trimmed();
    Currency typed;
    if (!t.isEmpty()) {
        FieldTextRule rule;
        rule.type = FieldType::Currency;
        const std::optional<Variant> v = typedFieldValue(t, rule);
        if (!v) return false;
        typed = v->toCurrency();
    }
    const AgingAllocation before = m_state;
    if (const std::optional<MsgRequest> refusal = m_state.typeAllocation(size_t(row), typed)) {
        Msg::show(*refusal);
        return false;
    }
    if (!keepRow(row)) {
        m_state = before;
        m_model->rowChanged(row);
        showFields();
        return false;
    }
    m_model->rowChanged(row);
    showFields();
    return true;
}

void Aging::ButtonAccept_Click()
{
    if (!isAdjustKind(m_session.kind) && m_state.hasRemainder()) {
        // More allocated than the amount (a prepared batch kept for a smaller
        // payment) is refused as a typed allocation beyond it is: the window
        // stays for the clerk to lower an allocation.
        if (m_state.allocatedBeyondAmount()) {
            Msg::show(AgingMessages::beyondAmountToAllocate());
            return;
        }
        // The question names the amount to allocate as the window shows it.
        if (Msg::show(AgingMessages::balanceToBeAged(BalPaid->text())) != vbYes) return;
        m_state.spreadRemainder();
        showFields();
    }
    // From here the window may be closed: by the acceptance itself, or, when
    // the acceptance is refused, by its close box until it is next activated.
    m_exitAllowed = true;
    bool done = true;
    if (m_session.accept) {
        try {
            done = m_session.accept(m_state.result());
        } catch (const TavError &e) {
            HandleError(e, kLocationAccept);
            done = false;
        }
    }
    if (done) closeSelf();
}

void Aging::Exit_Click()
{
    const std::function<void()> abort = m_session.abort;
    closeSelf();
    if (abort) abort();
}

void Aging::closeSelf()
{
    m_closing = true;
    m_session.abort = nullptr;
    if (!formWindow(this)->close()) m_closing = false;
}

void Aging::closeEvent(QCloseEvent *event)
{
    if (!m_closing && !FormRegistry::global().isQuitting()) {
        if (!m_exitAllowed) {
            Msg::show(AgingMessages::incorrectExit());
            event->ignore();
            return;
        }
        // The close box after a refused Accept: the allocation is given up
        // as by Abort, so its opener is left as Abort leaves it.
        const std::function<void()> abort = m_session.abort;
        m_session.abort = nullptr;
        MdiChild::closeEvent(event);
        if (event->isAccepted()) {
            dropEndedAllocationRows(m_session);
            if (abort) abort();
        }
        return;
    }
    MdiChild::closeEvent(event);
    if (event->isAccepted()) dropEndedAllocationRows(m_session);
}

// =============================================================================
// The openers

namespace {

Aging::Session sessionFor(AgingKind kind, const AccountKey &account, const QString &docKey)
{
    Aging::Session s;
    s.kind = kind;
    s.source.kind = isCustomerKind(kind) ? AccountKind::Customer : AccountKind::Supplier;
    s.source.account = account;
    s.source.userName = programState().CurrentUserName;
    s.source.batch = batchOf(kind);
    s.source.docKey = docKey;
    return s;
}

// What a credit note's allocation was made for: the account whose open items
// and ageing the window shows, the amount it spreads (the credit note's total
// and, for an account in a foreign currency, that total at home at the rate of
// the hand-over) and the date whose period ages them.
struct HandedOverCreditNote {
    QString company;
    QString branch;
    QString code;
    Currency total;
    Currency amount; // the window's start amount
    vb::Date date;

    HandedOverCreditNote(const DocumentModel &model, const Currency &amount)
            : company(NormaliseCompanyCode(model.companyCode)), branch(NormaliseBranchCode(model.header.accountBranch)),
              code(model.header.accountCode.trimmed()), total(model.totals.total), amount(amount),
              date(model.header.date)
    {}
    bool fits(const DocumentModel &model) const
    {
        const HandedOverCreditNote now(model, creditNoteAllocationAmount(model, PrimaryDBPtr()));
        return now.company == company && now.branch == branch && now.code.compare(code, Qt::CaseInsensitive) == 0 &&
               now.total == total && now.amount == amount && now.date == date;
    }
};

// A credit note posted with the window's allocation; true when the window is
// done (posted, or the allocation given up).
bool postCreditNote(const CreditNoteHandOver &h, const HandedOverCreditNote &handedOver,
                    const AllocationResult &allocation)
{
    Invoice *form = h.form;
    if (!form) return true; // the credit note's window has gone: nothing to post
    // The header is read from the form as it stands now: a reason, waybill or
    // address corrected on the form while this window was open is the one
    // the credit note keeps (and a customer typed over is caught below).
    form->gatherHeader();
    const DocumentModel &model = form->model();
    // The window is modeless: the credit note may have been changed on its form
    // since. Its allocation (another customer's items and ageing, another
    // amount or period) is not posted with it; the clerk accepts it afresh.
    if (!handedOver.fits(model)) {
        Msg::show(AgingMessages::creditNoteChanged());
        if (h.aborted) QTimer::singleShot(0, form, h.aborted);
        return true;
    }
    // What the form's Accept checked before it handed the credit note over
    // (the supplier's reference, the prices) may have been undone on the form
    // since: checked again, a refusal posts nothing and the window keeps its
    // allocation while the clerk puts the form right.
    if (const std::optional<LineRefusal> refusal = checkBeforePosting(*PrimaryDBPtr(), model)) {
        Msg::show(refusal->box);
        return false;
    }
    std::unique_ptr<DocumentPoster> poster = DocumentPosters::make(model.kind, model.layout, PrimaryDBPtr());
    if (!poster) return false;
    // The credit note's grid stands on the line its posting asks about or stopped on.
    const std::optional<PostOutcome> outcome =
            postWithQuestions(*poster, model, allocation, [shown = h.form](int line) {
                if (shown) shown->standOnLine(line);
            });
    if (!outcome) return false;
    const bool customerStock = model.kind == DocumentKind::CustomerCreditNote && model.layout == DocumentLayout::Stock;
    if (h.posted) h.posted(*outcome); // prints the credit note and closes its window
    if (customerStock) Msg::show(AgingMessages::customerCreditNoteUpdated());
    return true;
}

} // namespace

void installAgingWindow()
{
    setAllocationWindowOpener([](const AllocationRequest &r) {
        Aging::Session s = sessionFor(r.kind, AccountKey{r.company, r.branch, r.code, 0}, r.docKey);
        s.name = r.name;
        s.period = r.period;
        s.amount = r.amount;
        s.keepPrepared = r.keepPreparedAllocations;
        s.accept = [accepted = r.accepted, post = r.post](const AllocationResult &a) {
            if (post) return post(a);
            if (accepted) accepted(a);
            return true;
        };
        s.abort = r.aborted;
        Aging::open(std::move(s));
    });

    setCreditNoteAllocator([](const CreditNoteHandOver &h) {
        if (!h.form) return;
        const DocumentModel &model = h.form->model();
        const AgingKind kind =
                model.kind == DocumentKind::SupplierCreditNote ? AgingKind::SuppCreditNote : AgingKind::CustCreditNote;
        Aging::Session s =
                sessionFor(kind, AccountKey{model.companyCode, model.header.accountBranch, model.header.accountCode, 0},
                           model.docKey);
        s.name = model.header.accountName;
        s.period = h.period;
        s.amount = h.amount;
        s.accept = [h, handedOver = HandedOverCreditNote(model, h.amount)](const AllocationResult &a) {
            return postCreditNote(h, handedOver, a);
        };
        s.abort = h.aborted;
        const QString docKey = model.docKey;
        Aging *w = Aging::open(std::move(s));
        // A credit note abandoned on its form (closed, or put away by its
        // Abort) takes its allocation with it: nothing can post it afterwards.
        QObject::connect(h.form, &QObject::destroyed, w, [docKey] { Aging::unloadFor(docKey); });
        QObject::connect(h.form, &Invoice::documentAbandoned, w, [docKey] { Aging::unloadFor(docKey); });
    });

    accountEnquiryHooks().showMatchWindow = [](const AccountEnquiryHooks::MatchWindow &w) {
        Aging::Session s = sessionFor(w.kind == AccountKind::Supplier ? AgingKind::SuppAdjust : AgingKind::CustAdjust,
                                      w.account, w.docKey);
        s.name = w.name;
        s.period = w.period;
        s.prepare = false; // the enquiry re-aged the account and prepared the rows
        s.accept = [apply = w.apply](const AllocationResult &a) {
            if (!apply) return true;
            if (const std::optional<MsgRequest> refusal = apply(a)) {
                Msg::show(*refusal);
                return false;
            }
            return true;
        };
        Aging::open(std::move(s));
    };
}
