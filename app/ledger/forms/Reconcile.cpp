#include "ledger/forms/Reconcile.h"

#include "ui/Controls.h"
#include "picklists/forms/PickDrop.h"

#include "ledger/messages.h"
#include "ledger/reports/ReconciliationStatements.h"
#include "masters/forms/LookupListOpeners.h"
#include "picklists/forms/Branches.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/forms/PickLists.h"
#include "picklists/core/PickSelection.h"
#include "picklists/core/list_kinds.h"
#include "picklists/keys.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "errors/trap.h"
#include "ui/ControlEvents.h"
#include "ui/FieldText.h"
#include "ui/FormRegistry.h"
#include "ui/GridRowCommit.h"
#include "ui/WaitCursor.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/format.h"
#include "value/conversions.h"
#include "value/parse.h"

#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QEvent>
#include <QMimeData>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using keys::reconciliation::BankReconciliation;
using keys::reconciliation::CreditorsReconciliation;

namespace {

QString fixed(Currency c) { return vb::Format(Variant(c), QStringLiteral("Fixed")); }

const char *const kFields[Reconcile::ColumnCount] = {
        "ID",   "BranchCode", "CompanyCode", "Code",    "Date",    "Transaction", "TransType",     "Amount",    "BankAmount",
        "Difference", "User", "Desc",        "Period",  "Cleared", "AccType",     "PeriodCleared", "AuditTrail"};
// Shown columns and their widths in twips (0: hidden).
// PeriodCleared is widened from its design 700 so that its caption shows whole.
const int kWidths[Reconcile::ColumnCount] = {0, 0, 0, 0, 1000, 1500, 0, 1200, 1200, 1200, 0, 2500, 700, 700, 0, 1400, 0};

const char *const kBankCaptions[4] = {"Opening Balance per cashbook", "Opening Balance per Bank Statement",
                                      "Balance per cashbook", "Balance per Bank Statement"};
const char *const kCreditorsCaptions[4] = {"Opening Balance per Ledger", "Opening Balance per Statement",
                                           "Balance per Ledger", "Balance per Statement"};

// Whether the row was stored otherwise than the list shows it when a mark
// was written over it (another clerk's mark or amount meanwhile): the
// running balance shown counted the row as listed, not as it was stored.
bool reconRowMarkedMeanwhile(const ReconRow &listed, const MarkResult &m)
{
    return m.before && (m.before->cleared != listed.cleared || m.before->statementAmount != listed.statementAmount ||
                        m.before->periodCleared != listed.periodCleared);
}

// The grid's cell editor. An amount typed into the statement column is an
// amount seen on this period's statement even when it is the text the cell
// already shows (seen on another period's statement, say): the cell does not
// change then and the grid reports no change, so the editor reports it.
class ReconStatementDelegate : public QStyledItemDelegate {
public:
    ReconStatementDelegate(QTableWidget *grid, std::function<void(int, int)> typedAsShown)
            : QStyledItemDelegate(grid), m_typedAsShown(std::move(typedAsShown))
    {}

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        const bool asShown = line && index.data(Qt::EditRole).toString() == line->text();
        QStyledItemDelegate::setModelData(editor, model, index);
        if (asShown) m_typedAsShown(index.row(), index.column());
    }

private:
    std::function<void(int, int)> m_typedAsShown;
};

} // namespace

QString Reconcile::instanceName() { return keys::reconciliation::ReconcileInstance.toString(); }

Reconcile *Reconcile::openInstance() { return FormRegistry::global().find<Reconcile>(instanceName()); }

Reconcile *Reconcile::open(ReconMode mode)
{
    const bool wasOpen = FormRegistry::global().isOpen(instanceName());
    auto *form = FormRegistry::global().instance<Reconcile>(instanceName(), PrimaryDBPtr());
    form->setMode(mode);
    form->showForm();
    if (!wasOpen) centreInMainWindow(form);
    return form;
}

void openCreditorsReconciliation(TaMainMenu &) { Reconcile::open(ReconMode::Creditors); }
void openBankReconciliation(TaMainMenu &) { Reconcile::open(ReconMode::Bank); }

Reconcile::Reconcile(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(instanceName(), parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Reconciliation"));
    setFormFont(this, 7.8);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 8);
    outer->setSizeConstraint(QLayout::SetMinimumSize);

    auto box = [this](const char *name, int widthTwips, const char *tip = nullptr) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (widthTwips) e->setFixedWidth(twipsToPixels(widthTwips));
        if (tip) e->setToolTip(QString::fromLatin1(tip));
        e->installEventFilter(this);
        return e;
    };
    auto picker = [this](const char *name, void (Reconcile::*slot)()) {
        // Placed by the window's layout.
        QToolButton *b = makeSelectItemPictureButton(this, QString::fromLatin1(name), 0, 0);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    auto label = [this](const char *name, const char *text, QWidget *buddy = nullptr) {
        auto *l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        if (buddy) l->setBuddy(buddy);
        return l;
    };
    const char *accountsTip = "Double click in here for a list of available accounts";

    auto *head = new QGridLayout;
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    head->addWidget(exit, 0, 0, 2, 1, Qt::AlignTop);
    BranchCode = box("BranchCode", 700, accountsTip);
    Branchname = box("Branchname", 2400);
    head->addWidget(label("Label4", "For Branch", BranchCode), 0, 1);
    auto *branchLine = new QHBoxLayout;
    branchLine->addWidget(BranchCode);
    branchLine->addWidget(picker("btnBranchCode", &Reconcile::btnBranchCode_Click));
    branchLine->addWidget(Branchname);
    branchLine->addStretch(1);
    head->addLayout(branchLine, 0, 2);
    CodeSelect = box("CodeSelect", 1200, accountsTip);
    NameSelect = box("NameSelect", 3000);
    head->addWidget(label("Label1_0", "Code", CodeSelect), 1, 1);
    auto *codeLine = new QHBoxLayout;
    codeLine->addWidget(CodeSelect);
    codeLine->addWidget(picker("btnCodeSelect", &Reconcile::btnCodeSelect_Click));
    codeLine->addWidget(label("Label1_1", "Name", NameSelect));
    codeLine->addWidget(NameSelect);
    codeLine->addStretch(1);
    head->addLayout(codeLine, 1, 2);
    FromDate = box("FromDate", 1200);
    ToDate = box("ToDate", 1200);
    FinPeriod = box("FinPeriod", 600);
    auto *dates = new QHBoxLayout;
    dates->addWidget(label("Label1_2", "From Date", FromDate));
    dates->addWidget(FromDate);
    dates->addWidget(label("Label1_3", "To Date", ToDate));
    dates->addWidget(ToDate);
    dates->addWidget(label("Label1_8", "For Period", FinPeriod));
    dates->addWidget(FinPeriod);
    dates->addWidget(picker("btnFinPeriod", &Reconcile::btnFinPeriod_Click));
    dates->addStretch(1);
    auto *retrieve = new QPushButton(QStringLiteral("Retrieve Items"), this);
    retrieve->setObjectName(QStringLiteral("RetrieveRecords"));
    dates->addWidget(retrieve);
    head->addLayout(dates, 2, 1, 1, 2);
    head->setColumnStretch(2, 1);
    outer->addLayout(head);

    TDBGridS1 = new QTableWidget(0, ColumnCount, this);
    TDBGridS1->setObjectName(QStringLiteral("TDBGridS1"));
    TDBGridS1->setSelectionBehavior(QAbstractItemView::SelectItems);
    TDBGridS1->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGridS1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    TDBGridS1->verticalHeader()->setDefaultSectionSize(twipsToPixels(270));
    TDBGridS1->verticalHeader()->setVisible(false);
    TDBGridS1->setMinimumSize(twipsToPixels(11000), twipsToPixels(3200));
    for (int c = 0; c < ColumnCount; ++c) {
        TDBGridS1->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(kFields[c])));
        if (kWidths[c] == 0)
            TDBGridS1->setColumnHidden(c, true);
        else
            TDBGridS1->setColumnWidth(c, twipsToPixels(kWidths[c]));
    }
    TDBGridS1->horizontalHeader()->setStretchLastSection(false);
    TDBGridS1->installEventFilter(this);
    // Hidden until a retrieval has run, its room kept.
    QSizePolicy gridPolicy = TDBGridS1->sizePolicy();
    gridPolicy.setRetainSizeWhenHidden(true);
    TDBGridS1->setSizePolicy(gridPolicy);
    TDBGridS1->setVisible(false);
    outer->addWidget(TDBGridS1, 1);

    // The figures and matching.
    auto *foot = new QGridLayout;
    const char *captionNames[4] = {"Label1_12", "Label1_11", "Label1_4", "Label1_5"};
    const char *figureNames[4] = {"Label1_10", "Label1_9", "Label1_6", "Label1_7"};
    for (int i = 0; i < 4; ++i) {
        m_captions[i] = label(captionNames[i], kBankCaptions[i]);
        m_captions[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_figures[i] = label(figureNames[i], "");
        m_figures[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_figures[i]->setFrameShape(QFrame::Panel);
        m_figures[i]->setFrameShadow(QFrame::Sunken);
        m_figures[i]->setMinimumWidth(twipsToPixels(1500));
    }
    // Opening figures on the first line, closing ones on the second.
    foot->addWidget(m_captions[0], 0, 4);
    foot->addWidget(m_figures[0], 0, 5);
    foot->addWidget(m_captions[1], 0, 6);
    foot->addWidget(m_figures[1], 0, 7);
    foot->addWidget(m_captions[2], 1, 4);
    foot->addWidget(m_figures[2], 1, 5);
    foot->addWidget(m_captions[3], 1, 6);
    foot->addWidget(m_figures[3], 1, 7);
    Reference = box("Reference", 1500);
    Amount = box("Amount", 1200);
    foot->addWidget(label("Label1_14", "Reference", Reference), 1, 0);
    auto *matchLine = new QHBoxLayout;
    matchLine->addWidget(Reference);
    matchLine->addWidget(label("Label1_13", "Amount", Amount));
    matchLine->addWidget(Amount);
    auto *match = new QPushButton(QStringLiteral("Match"), this);
    match->setObjectName(QStringLiteral("BtnMatch"));
    matchLine->addWidget(match);
    foot->addLayout(matchLine, 1, 1);
    foot->setColumnStretch(3, 1);
    outer->addLayout(foot);

    auto *buttons = new QHBoxLayout;
    btnPayReconciled = new QPushButton(QStringLiteral("Pay Reconciled &Transactions"), this);
    btnPayReconciled->setObjectName(QStringLiteral("btnPayReconciled"));
    btnPayReconciled->setVisible(false);
    auto *print = new QPushButton(QStringLiteral("&Print Reconciliation Statement"), this);
    print->setObjectName(QStringLiteral("BtnPrint"));
    buttons->addWidget(btnPayReconciled);
    buttons->addStretch(1);
    buttons->addWidget(print);
    outer->addLayout(buttons);

    connect(exit, &QPushButton::clicked, this, &Reconcile::Exit_Click);
    connect(retrieve, &QPushButton::clicked, this, &Reconcile::RetrieveReconItems);
    connect(match, &QPushButton::clicked, this, &Reconcile::MatchReconItem);
    connect(btnPayReconciled, &QPushButton::clicked, this, &Reconcile::AddReconciledToPaymentBatch);
    connect(print, &QPushButton::clicked, this, &Reconcile::BtnPrint_Click);
    connect(TDBGridS1, &QTableWidget::cellDoubleClicked, this, [this] { TDBGridS1_DblClick(); });
    connect(TDBGridS1, &QTableWidget::cellChanged, this, &Reconcile::TDBGridS1_AfterColEdit);
    TDBGridS1->setItemDelegate(new ReconStatementDelegate(
            TDBGridS1, [this](int row, int column) { TDBGridS1_AfterColEdit(row, column); }));
    // A row dragged over the window (the grid and the other controls that take
    // no drop hand it on to the window) brings the window forward.
    installEventFilter(this);
    takeDropsOn(this, {BranchCode, Branchname, CodeSelect, NameSelect, this});
    EnterAsTab::installOnForm(this);

    // Opening: today's dates, the main branch and the company's default bank account.
    const QString today = vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date"));
    FromDate->setText(today);
    ToDate->setText(today);
    QString branch = QStringLiteral("000");
    BranchCode->setText(branch);
    Branchname->setText(GetBranchName(branch));
    CodeSelect->setText(CompanySettings(m_db, programState().CurrentCompanyCode).text(
            QStringLiteral("DefaultBankAccount")));
    resize(twipsToPixels(11796), sizeHint().height());
}

void Reconcile::setMode(ReconMode mode)
{
    const bool changed = mode != m_mode || caption() == QStringLiteral("Reconciliation");
    m_mode = mode;
    const bool bank = mode == ReconMode::Bank;
    setCaption((bank ? BankReconciliation : CreditorsReconciliation).toString());
    for (int i = 0; i < 4; ++i)
        m_captions[i]->setText(QString::fromLatin1(bank ? kBankCaptions[i] : kCreditorsCaptions[i]));
    TDBGridS1->horizontalHeaderItem(ColStatement)->setText(bank ? QStringLiteral("Bank") : QStringLiteral("Supplier"));
    // The other captions are the field names as each mode's rows name them.
    TDBGridS1->horizontalHeaderItem(ColDesc)->setText(bank ? QStringLiteral("Desc") : QStringLiteral("DESC"));
    TDBGridS1->horizontalHeaderItem(ColPeriodCleared)
            ->setText(bank ? QStringLiteral("PeriodCleared") : QStringLiteral("PeriodCl"));
    // The suppliers' opener starts with no supplier, each time it is pressed.
    if (!bank) {
        CodeSelect->clear();
        NameSelect->clear();
    }
    if (!changed) return;
    // The rows of the other mode are no longer shown.
    m_rows.clear();
    TDBGridS1->setRowCount(0);
    TDBGridS1->setVisible(false);
    btnPayReconciled->setVisible(false);
    for (QLabel *f : m_figures) f->clear();
}

ReconInput Reconcile::input() const
{
    return {m_mode, BranchCode->text(), CodeSelect->text(), FromDate->text(), ToDate->text(), FinPeriod->text()};
}

// ------------------------------------------------------------------ retrieval

void Reconcile::RetrieveReconItems()
{
    const ReconCheck check = checkReconRetrieval(input(), programState().CurrentCompanyCode);
    if (check.refusal) {
        Msg::show(*check.refusal);
        return;
    }
    // A run-time error goes to the error handler: its retry runs the retrieval
    // again, its end ends the program, any other answer leaves the window as it was.
    std::vector<ReconRow> rows;
    ReconFigures f;
    TrapPolicy policy;
    policy.action = reportTrapAction;
    if (trap(QStringLiteral("Reconcile - RetrieveRecords"),
             [&] {
                 rows = retrieveReconRows(*m_db, check.selection);
                 f = reconFigures(*m_db, check.selection);
             },
             policy) != TrapResult::Done)
        return;
    m_selection = check.selection;
    m_rows = std::move(rows);
    m_filling = true;
    TDBGridS1->setRowCount(int(m_rows.size()));
    for (int r = 0; r < int(m_rows.size()); ++r) showRow(r);
    m_filling = false;
    m_figures[0]->setText(fixed(f.openingBooks));
    m_figures[1]->setText(fixed(f.openingStatement));
    m_figures[2]->setText(fixed(f.books));
    m_statement = f.statement;
    showStatementBalance();
    TDBGridS1->setVisible(true);
    btnPayReconciled->setVisible(m_mode == ReconMode::Creditors);
    if (!m_rows.empty()) TDBGridS1->setCurrentCell(0, ColStatement);
}

void Reconcile::showRow(int row)
{
    const ReconRow &r = m_rows[std::size_t(row)];
    const QString texts[ColumnCount] = {
            QString::number(r.id), r.branch, r.company, r.code,
            vb::Format(r.date, QStringLiteral("Short Date")), r.reference, r.type, fixed(r.amount),
            fixed(r.statementAmount), fixed(r.difference), r.user, r.desc, QString::number(r.period),
            r.cleared ? QStringLiteral("Yes") : QStringLiteral("No"), r.accType, QString::number(r.periodCleared),
            QString::number(r.auditTrail)};
    const bool filling = m_filling;
    m_filling = true;
    for (int c = 0; c < ColumnCount; ++c) {
        auto *item = new QTableWidgetItem(texts[c]);
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (c == ColStatement) flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        if (c == ColAmount || c == ColStatement || c == ColDifference)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        TDBGridS1->setItem(row, c, item);
    }
    m_filling = filling;
}

void Reconcile::showStatementBalance() { m_figures[3]->setText(fixed(m_statement)); }

// ------------------------------------------------------------------ marks

void Reconcile::TDBGridS1_DblClick()
{
    const int row = TDBGridS1->currentRow();
    if (!TDBGridS1->isVisible() || row < 0 || row >= int(m_rows.size())) return;
    // The mark the clerk sees is the one taken off or put on.
    const ReconRow &shown = m_rows[std::size_t(row)];
    const MarkResult m =
            markReconRow(*m_db, m_selection, shown.id, shown.cleared ? MarkKind::Unclear : MarkKind::Clear);
    if (m.written) {
        // Written over another clerk's change: the balance as the stored rows give it.
        const bool meanwhile = reconRowMarkedMeanwhile(shown, m);
        m_rows[std::size_t(row)] = m.row;
        showRow(row);
        m_statement = meanwhile ? reconFigures(*m_db, m_selection).statement : m_statement + m.statementChange;
    } else if (m.stored) {
        // Another clerk's mark meanwhile stands: shown, with the balance per
        // statement as the stored rows give it.
        m_rows[std::size_t(row)] = *m.stored;
        showRow(row);
        m_statement = reconFigures(*m_db, m_selection).statement;
    } else {
        return;
    }
    showStatementBalance();
    TDBGridS1->setCurrentCell(row, ColPeriodCleared);
}

void Reconcile::TDBGridS1_AfterColEdit(int row, int column)
{
    if (m_filling || column != ColStatement || row < 0 || row >= int(m_rows.size())) return;
    const QString typed = TDBGridS1->item(row, column) ? TDBGridS1->item(row, column)->text() : QString();
    // Text that is no amount is refused as a money field refuses it, and the
    // row is shown as stored: a slip of the finger must not take a mark off.
    FieldTextRule money;
    money.type = FieldType::Currency;
    const std::optional<Variant> value = typedFieldValue(typed, money);
    if (!value) {
        showRow(row);
        TDBGridS1->setCurrentCell(row, ColStatement);
        return;
    }
    const Currency seen = value->isNull() ? Currency() : value->toCurrency();
    const MarkResult m = setStatementAmount(*m_db, m_selection, m_rows[std::size_t(row)].id, seen);
    if (m.written) {
        // Typed over another clerk's change: the balance as the stored rows give it.
        const bool meanwhile = reconRowMarkedMeanwhile(m_rows[std::size_t(row)], m);
        m_rows[std::size_t(row)] = m.row;
        m_statement = meanwhile ? reconFigures(*m_db, m_selection).statement : m_statement + m.statementChange;
        showStatementBalance();
    }
    showRow(row);
    TDBGridS1->setCurrentCell(row, ColStatement);
}

void Reconcile::dropOn(QLineEdit *box, const PickDrag &drag)
{
    ListKind kind;
    if ((box == BranchCode || box == Branchname) && drag.key == listKindInfo(ListKind::SelectBranch).caption) {
        BranchCode->setText(drag.code);
        Branchname->setText(drag.name);
        kind = ListKind::SelectBranch;
    } else if ((box == CodeSelect || box == NameSelect) &&
               drag.key == listKindInfo(ListKind::SelectCashbook).caption) {
        CodeSelect->setText(drag.code);
        NameSelect->setText(drag.name);
        kind = ListKind::SelectCashbook;
    } else {
        return;
    }
    unloadListAfterDrop(kind);
}

bool Reconcile::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // Dragging over the window, the grid or the branch boxes gives the window the focus.
    const auto bringForward = [this](const PickDrag &) {
        bringWindowForward(this);
        setFocus(Qt::OtherFocusReason);
    };
    if (box == BranchCode || box == Branchname) {
        if (acceptPickDrop(
                    event, [&](const PickDrag &drag) { dropOn(box, drag); }, bringForward))
            return true;
    }
    if (box == CodeSelect || box == NameSelect) {
        if (acceptPickDrop(event, [&](const PickDrag &drag) { dropOn(box, drag); })) return true;
    }
    if (watched == this && acceptPickDrop(
                                   event, [](const PickDrag &) {}, bringForward))
        return true;
    if (watched == TDBGridS1 && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Typing goes only into the statement amount column; Backspace, which
        // would rub a cell out, is typing too.
        const bool typing = k->key() == Qt::Key_Backspace || (!k->text().isEmpty() && k->text().at(0).isPrint());
        if (typing && TDBGridS1->currentColumn() != ColStatement) {
            Msg::show(LedgerMessages::cannotEditColumn());
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == BranchCode) {
            btnBranchCode_Click();
            return true;
        }
        if (watched == CodeSelect) {
            btnCodeSelect_Click();
            return true;
        }
        if (watched == FinPeriod) {
            btnFinPeriod_Click();
            return true;
        }
    }
    return MdiChild::eventFilter(watched, event);
}

// ------------------------------------------------------------------ matching and the batch

void Reconcile::MatchReconItem()
{
    if (!TDBGridS1->isVisible()) {
        Msg::show(LedgerMessages::periodNotSpecified());
        return;
    }
    if (Reference->text().trimmed().isEmpty()) {
        Msg::show(LedgerMessages::noReference());
        return;
    }
    Currency amount;
    if (Amount->text().trimmed().isEmpty() || !vb::TryParseNumber(Amount->text().trimmed(), amount)) {
        Msg::show(LedgerMessages::noAmount());
        return;
    }
    const MatchResult m = matchReconItem(*m_db, m_selection, m_rows, Reference->text().trimmed(), amount);
    // Rows another clerk marked since the retrieval are shown as stored, and
    // the balance per statement is the stored rows' again, as after a double
    // click on such a row; so too when the row marked is a listed one that
    // another clerk unmarked meanwhile (the balance shown still counted it).
    for (const auto &[index, stored] : m.markedMeanwhile) {
        m_rows[std::size_t(index)] = stored;
        showRow(index);
    }
    if (!m.markedMeanwhile.empty() || m.listedRowChanged) {
        m_statement = reconFigures(*m_db, m_selection).statement - m.mark.statementChange;
        showStatementBalance();
    }
    switch (m.outcome) {
    case MatchResult::Outcome::NotFound:
        Msg::show(LedgerMessages::referenceAmountNotFound());
        return;
    case MatchResult::Outcome::Several:
        Msg::show(LedgerMessages::severalMatch());
        return;
    case MatchResult::Outcome::Marked:
        break;
    }
    m_statement += m.mark.statementChange;
    if (m.rowIndex >= 0) {
        m_rows[std::size_t(m.rowIndex)] = m.mark.row;
        showRow(m.rowIndex);
        TDBGridS1->setCurrentCell(m.rowIndex, ColPeriodCleared);
        showStatementBalance();
    } else {
        // A row the retrieval did not list: the figure as a plain number.
        m_figures[3]->setText(vb::Format(Variant(m_statement.toDouble())));
    }
}

void Reconcile::AddReconciledToPaymentBatch()
{
    if (!TDBGridS1->isVisible() || m_mode != ReconMode::Creditors) return;
    // An amount still being typed into a cell (the button's key pressed
    // without leaving the cell) is stored first: the batch pays what it marks.
    commitOpenCellEditor(TDBGridS1);
    // The batch is made under the hourglass; the pointer is normal before any box.
    WaitCursor busy;
    int added = 0;
    try {
        added = addReconciledToPaymentBatch(*m_db, m_selection, programState().CurrentUserName);
    } catch (const TavError &e) {
        busy.off();
        Msg::show(LedgerMessages::batchFailed(e.description()));
        return;
    }
    busy.off();
    // Nothing taken: said first, then the count (0) as after any run.
    if (added == 0) Msg::show(LedgerMessages::nothingAddedToBatch());
    Msg::show(LedgerMessages::batchUpdated(added));
}

// ------------------------------------------------------------------ statements

void Reconcile::BtnPrint_Click()
{
    if (caption() == BankReconciliation)
        PrintBankRecon();
    else if (caption() == CreditorsReconciliation)
        PrintCreditorsRecon();
}

void Reconcile::PrintBankRecon() { printStatement(); }
void Reconcile::PrintCreditorsRecon() { printStatement(); }

void Reconcile::printStatement()
{
    const ReconCheck check = checkReconStatement(input(), programState().CurrentCompanyCode);
    if (check.refusal) {
        Msg::show(*check.refusal);
        return;
    }
    // The statement carries the balance per books that a retrieval shows:
    // none is shown before one (or after the mode was switched).
    if (m_figures[2]->text().isEmpty()) {
        Msg::show(LedgerMessages::statementBeforeRetrieval());
        return;
    }
    printReconciliationStatement(m_db, check.selection, ToDate->text());
}

// ------------------------------------------------------------------ pickers

void Reconcile::btnBranchCode_Click()
{
    ShowBranchPickList(caption());
    focusBranchListGrid();
}

void Reconcile::btnCodeSelect_Click()
{
    if (caption() == BankReconciliation) {
        OpenCashBookList(BranchCode->text());
    } else if (caption() == CreditorsReconciliation) {
        if (CustPickList *list = pickListInstance(PickListKind::Suppliers)) list->showFor(caption());
    }
}

void Reconcile::btnFinPeriod_Click()
{
    // The calendar comes up read-only in the middle of the main window.
    if (SalesAgents *list = ShowFinancialCalendar(false, caption())) centreInMainWindow(list);
}

void Reconcile::Exit_Click() { formWindow(this)->close(); }
