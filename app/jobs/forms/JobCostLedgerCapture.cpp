#include "jobs/forms/JobCostLedgerCapture.h"

#include "jobs/core/CostLedgerAccept.h"
#include "jobs/keys.h"

#include "invoicing/forms/Invoice.h"

#include "shell/core/program_state.h"

#include "base/product.h"
#include "shell/forms/Calendar.h"
#include "shell/forms/GetPostingPeriod.h"
#include "shell/forms/Sessions.h"

#include "db/database.h"
#include "ui/Controls.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/GridRowCommit.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/locale.h"

#include <QApplication>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

// The grid's cell edits report their keys to the window (Enter, Up, Down).
class CellEditDelegate : public QStyledItemDelegate {
public:
    CellEditDelegate(QObject *keys, QObject *parent) : QStyledItemDelegate(parent), m_keys(keys) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) editor->installEventFilter(m_keys);
        return editor;
    }

private:
    QObject *m_keys;
};

} // namespace

JobCostLedgerCapture::JobCostLedgerCapture(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(keys::jobs::CostLedgerCaptureForm.toString(), parent), m_db(std::move(db)),
          m_company(programState().CurrentCompanyCode)
{
    setCaption(keys::jobs::CostLedgerCaptureCaption.toString());
    resizeTwips(this, 7116, 5040);
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("btnExit"));
    placeTwips(exit, 120, 120, 1100, 420);
    connect(exit, &QPushButton::clicked, this, &JobCostLedgerCapture::btnExit_Click);
    auto *accept = new QPushButton(QStringLiteral("&Accept"), this);
    accept->setObjectName(QStringLiteral("btnAccept"));
    placeTwips(accept, 1300, 120, 1100, 420);
    connect(accept, &QPushButton::clicked, this, &JobCostLedgerCapture::btnAccept_Click);

    m_dateLabel = makeLabel(this, QStringLiteral("Label2_0"), QStringLiteral("Date"), 2500, 60, 900, 285);
    QPushButton *dateButton =
            makeSelectItemButton(this, QStringLiteral("btnDate"), 3400, 30, 300, 285, SelectItemFocus::TabStop);
    connect(dateButton, &QPushButton::clicked, this, &JobCostLedgerCapture::btnDate_Click);
    m_date = makeTextBox(this, QStringLiteral("txtDate"), 2500, 360, 1200, 315);
    m_date->setToolTip(QStringLiteral("Double click here to select a date from the calendar"));
    m_date->installEventFilter(this);
    m_refLabel = makeLabel(this, QStringLiteral("Label2_1"), QStringLiteral("Reference"), 3800, 60, 1200, 285);
    m_ref = makeTextBox(this, QStringLiteral("txtRef"), 3800, 360, 1200, 315);
    m_descLabel = makeLabel(this, QStringLiteral("Label2_2"), QStringLiteral("Description"), 5100, 60, 1780, 285);
    m_desc = makeTextBox(this, QStringLiteral("txtDesc"), 5100, 360, 1780, 315);
    // The reference and description are posted to the cost ledger: they take no more than its columns hold.
    LimitFieldLengths(*m_db, QStringLiteral("CostLedgerTrans"),
                      {{m_ref, QStringLiteral("TransactionRef")}, {m_desc, QStringLiteral("Description")}});

    m_grid = new CostLedgerAllocationGrid(this);
    m_grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    placeTwips(m_grid, 120, 840, 6760, 2760);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    const int widths[CostLedgerAllocationGrid::kColumns] = {34, 54, 64, 64, 70, 70, 86};
    for (int c = 0; c < CostLedgerAllocationGrid::kColumns; ++c) m_grid->setColumnWidth(c, widths[c]);
    connect(m_grid, &QTableWidget::cellChanged, this, &JobCostLedgerCapture::cellChanged);
    m_grid->installEventFilter(this);
    m_grid->setItemDelegate(new CellEditDelegate(this, m_grid));

    makeLabel(this, QStringLiteral("Label1_0"), QStringLiteral("Total Allocated To Cost Ledger"), 1000, 3720, 3600,
              285);
    m_totalAllocated = makeTextBox(this, QStringLiteral("txtTotalAllocated"), 4700, 3690, 2180, 315);
    m_totalAllocated->setReadOnly(true);
    makeLabel(this, QStringLiteral("Label1_1"), QStringLiteral("Total To Allocate"), 1000, 4080, 3600, 285);
    m_totalToAllocate = makeTextBox(this, QStringLiteral("txtTotalToAllocate"), 4700, 4050, 2180, 315);
    m_totalToAllocate->setReadOnly(true);
    makeLabel(this, QStringLiteral("Label1_2"), QStringLiteral("Balance"), 1000, 4440, 3600, 285);
    m_balance = makeTextBox(this, QStringLiteral("txtBalance"), 4700, 4410, 2180, 315);
    m_balance->setReadOnly(true);
    // Tab: the grid, the totals, the entry's date, reference and description, then the buttons.
    QWidget *const chain[] = {m_grid, m_totalAllocated, m_totalToAllocate, m_balance, m_date, m_ref, m_desc,
                              exit,   accept,           dateButton};
    for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
    showFreeFields(false);
}

JobCostLedgerCapture::~JobCostLedgerCapture() = default;

bool JobCostLedgerCapture::unassisted() const { return m_request.mode == keys::jobs::ModeUnassisted; }

void JobCostLedgerCapture::showFreeFields(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_dateLabel, m_refLabel, m_descLabel, m_date, m_ref, m_desc})
        w->setVisible(on);
}

JobCostLedgerCapture *JobCostLedgerCapture::open(const std::shared_ptr<Database> &db,
                                                 CostLedgerAllocationRequest request)
{
    auto *form =
            FormRegistry::global().instance<JobCostLedgerCapture>(keys::jobs::CostLedgerCaptureForm.toString(), db);
    form->m_request = std::move(request);
    form->m_filling = true;
    form->m_grid->layOut(*db, form->m_request.line);
    form->m_grid->setFixedColumns(form->unassisted() ? 1 : 4);
    form->m_filling = false;
    form->showFreeFields(form->unassisted());
    form->RecalcGrid();
    form->showForm();
    // A fixed single border with the close box alone.
    setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
    form->raise();
    form->m_grid->setFocus(Qt::OtherFocusReason);
    return form;
}

JobCostLedgerCapture *JobCostLedgerCapture::openUnassisted(const std::shared_ptr<Database> &db, const QString &company,
                                                           const QString &user)
{
    static int serial = 0;
    CostLedgerAllocationRequest request;
    request.mode = keys::jobs::ModeUnassisted.toString();
    const QString blanks(6, QLatin1Char(' '));
    request.line = {QStringLiteral("000"),
                    blanks,
                    blanks,
                    1,
                    user,
                    Sessions::makeDocKey(Sessions::currentSessionId(), keys::jobs::CostLedgerCaptureForm.toString(),
                                         QStringLiteral("Unassisted#%1").arg(++serial))};
    JobCostLedgerCapture *form = open(db, std::move(request));
    form->m_company = company;
    return form;
}

void JobCostLedgerCapture::cellChanged()
{
    if (m_filling) return;
    RecalcGrid();
}

int JobCostLedgerCapture::appendRow()
{
    m_filling = true;
    const int n = m_grid->rowCount() + 1;
    m_grid->setRowCount(n);
    const QString fixed[] = {QString::number(n), m_grid->cellText(1, 1), m_grid->cellText(1, 2),
                             m_grid->cellText(1, 3)};
    for (int c = 0; c < CostLedgerAllocationGrid::kColumns; ++c) {
        auto *item = new QTableWidgetItem(c < 4 ? fixed[c] : QString());
        if (c < m_grid->fixedColumns()) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(n - 1, c, item);
    }
    m_filling = false;
    return n - 1;
}

bool JobCostLedgerCapture::eventFilter(QObject *watched, QEvent *event)
{
    // A double click in the date box picks the date from the calendar, as its button does.
    if (watched == m_date && event->type() == QEvent::MouseButtonDblClick) {
        btnDate_Click();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return MdiChild::eventFilter(watched, event);
    const bool inEdit = watched != m_grid && m_grid->viewport()->isAncestorOf(qobject_cast<QWidget *>(watched));
    if (watched != m_grid && !inEdit) return MdiChild::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const int row = m_grid->currentRow();
    // Moving the current cell stores an open edit's text first (the view commits it).
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        enterMove();
        return true;
    }
    // Up and Down store the edit and count it; the cursor moves unless the
    // line is the first (Up) or the last (Down).
    if (inEdit && (key == Qt::Key_Down || key == Qt::Key_Up)) {
        const int to = key == Qt::Key_Down ? row + 1 : row - 1;
        if (to >= 0 && to < m_grid->rowCount())
            m_grid->setCurrentCell(to, m_grid->currentColumn());
        else
            commitOpenEditor();
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}

void JobCostLedgerCapture::enterMove()
{
    const int row = m_grid->currentRow();
    const int column = m_grid->currentColumn();
    if (row < 0 || column < 0) return;
    const int last = CostLedgerAllocationGrid::kColumns - 1;
    if (column < last) {
        m_grid->setCurrentCell(row, column + 1);
        return;
    }
    if (row + 1 < m_grid->rowCount()) {
        m_grid->setCurrentCell(row + 1, last);
        return;
    }
    // From the last row: a new row, line 1's codes repeated.
    m_grid->setCurrentCell(appendRow(), CostLedgerAllocationGrid::kContractColumn);
}

std::vector<CostLedgerEntryLine> JobCostLedgerCapture::gridLines() const
{
    std::vector<CostLedgerEntryLine> lines;
    for (int r = 1; r <= m_grid->rowCount(); ++r)
        lines.push_back({m_grid->cellText(r, 1), m_grid->cellText(r, 2), m_grid->cellText(r, 3), m_grid->cellText(r, 4),
                         m_grid->cellText(r, 5), m_grid->cellText(r, 6)});
    return lines;
}

void JobCostLedgerCapture::RecalcGrid()
{
    const std::vector<CostLedgerEntryLine> lines = gridLines();
    if (const std::optional<Currency> total = costLedgerAllocatedTotal(lines)) {
        m_totalAllocated->setText(total->toString());
        return;
    }
    // An amount beyond the money range: the plain sum of the numbers typed
    // (Accept reports the overflow.)
    double sum = 0;
    for (const CostLedgerEntryLine &l : lines)
        if (costLedgerLineCounts(l)) sum += TextToNumber(Variant(l.amountText));
    m_totalAllocated->setText(QString::number(sum, 'g', 15));
}

void JobCostLedgerCapture::commitOpenEditor()
{
    // An edit still open in a cell counts: it is stored before Accept reads the grid.
    commitOpenCellEditor(m_grid);
}

void JobCostLedgerCapture::btnAccept_Click()
{
    commitOpenEditor();
    CostLedgerAcceptRequest request;
    request.company = m_company;
    request.user = m_request.line.userName;
    request.docKey = m_request.line.docKey;
    request.lineItem = m_request.lineItemAtAccept ? m_request.lineItemAtAccept() : m_request.line.lineItem;
    request.lines = gridLines();
    if (unassisted()) {
        CostLedgerFreeEntry entry;
        entry.dateText = m_date->text();
        entry.reference = m_ref->text();
        entry.description = m_desc->text();
        vb::Date date;
        if (!entry.dateText.trimmed().isEmpty() && Locale::parseShortDate(entry.dateText.trimmed(), date)) {
            entry.date = date;
            // Asked only once the description and reference are there, as the checks go in that order.
            if (!entry.description.trimmed().isEmpty() && !entry.reference.trimmed().isEmpty())
                entry.period = GetPostingPeriod(date, QStringLiteral("GeneralLedger"), false);
        }
        request.freeEntry = entry;
    }
    const CostLedgerAcceptResult result = acceptCostLedgerAllocation(*m_db, request);
    if (!result.accepted()) {
        raise();
        MsgRequest m = *result.refusal;
        // A failed write shows the engine's description under the program's title.
        if (m.title.isEmpty()) m.title = product::Title.toString();
        Msg::show(m);
        return;
    }
    const auto target = m_request.target;
    close();
    if (target) target->allocationAccepted(result.total);
}

void JobCostLedgerCapture::btnExit_Click()
{
    const auto target = m_request.target;
    close();
    if (target) target->allocationExited();
}

void JobCostLedgerCapture::btnDate_Click()
{
    CalendarTargetControl = m_date;
    Calendar::CalendarSelfLoad();
}

void installJobCostLedgerCapture()
{
    setCostLedgerAllocator([](const CostLedgerHandOver &h) {
        if (!h.form) return;
        CostLedgerAllocationRequest request;
        request.mode = h.mode;
        request.line = {h.branchCode, h.ledgerCode, h.costLedgerCode, h.lineItem, h.userName, h.docKey};
        request.period = h.period;
        request.target = std::make_shared<CallbackAllocationTarget>(h.accepted);
        JobCostLedgerCapture::open(h.form->database().shared_from_this(), std::move(request));
    });
}
