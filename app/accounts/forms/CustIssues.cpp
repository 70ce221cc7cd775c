#include "accounts/forms/CustIssues.h"

#include "accounts/forms/AccountGrids.h"
#include "accounts/forms/CustAccTrans.h"
#include "accounts/keys.h"
#include "accounts/messages.h"
#include "shell/core/OpenDatabases.h"
#include "shell/forms/HasAccess.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"
#include "ui/WaitCursor.h"
#include "ui/msg.h"
#include "value/conversions.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>

using namespace keys::accounts;

std::function<void(const PagedQuery &)> &movementSerialNumbersList()
{
    static std::function<void(const PagedQuery &)> list;
    return list;
}

CustIssues *CustIssues::openFor(const QString &caption, const EnquirySubject &subject)
{
    CustIssues *form = caption.isEmpty() ? FormRegistry::global().instance<CustIssues>(CustIssuesInstance.toString(),
                                                                                       PrimaryDBPtr())
                                         : FormRegistry::global().create<CustIssues>(PrimaryDBPtr());
    if (!caption.isEmpty()) form->setCaption(caption);
    form->m_subject = subject;
    const bool fresh = !form->isVisible();
    form->showForm();
    setFormFrame(form, FormBorder::Sizable, FrameButtons::Minimise);
    if (fresh) centreInMainWindow(form);
    form->refresh();
    return form;
}

CustIssues::CustIssues(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(CustIssuesForm.toString(), parent), m_db(std::move(db))
{
    setCaption(IssuesToCustomerCaption.toString());
    setFormFont(this, 7.8, true);
    resize(twipsToPixels(9800), twipsToPixels(6228));
    const accountgrid::EnquiryHeader h = accountgrid::makeEnquiryHeader(this, true);
    Code = h.code;
    CustName = h.name;
    FromPeriod = h.from;
    ToPeriod = h.to;
    DisplayAll = new QCheckBox(DisplayAllReceipts.toString(), this);
    DisplayAll->setObjectName(QStringLiteral("DisplayAll"));
    DisplayAll->setLayoutDirection(Qt::RightToLeft);
    DisplayAll->setChecked(true);
    h.periods->addWidget(DisplayAll);
    QVBoxLayout *outer = h.outer;
    QPushButton *exit = h.exit;
    Grid1 = accountgrid::makeGrid(this, QStringLiteral("Grid1"));
    m_model = new PagedGridModel(this);
    Grid1->setModel(m_model);
    Grid1->viewport()->installEventFilter(this);
    Grid1->installEventFilter(this);
    NoRecords = accountgrid::makeNoRecordsLabel(this);
    outer->addWidget(Grid1, 1);
    outer->addWidget(NoRecords, 1);

    connect(exit, &QPushButton::clicked, this, &CustIssues::Exit_Click);
    connect(FromPeriod, &QLineEdit::textChanged, this, &CustIssues::refresh);
    connect(ToPeriod, &QLineEdit::textChanged, this, &CustIssues::refresh);
    connect(DisplayAll, &QCheckBox::toggled, this, &CustIssues::refresh);
    connect(Grid1, &QTableView::doubleClicked, this, &CustIssues::Grid1_DblClick);
    if (QMdiArea *area = FormRegistry::global().mdiArea()) onFormActivate(area, this, [this] { Form_Activate(); });
}

MovementMode CustIssues::mode() const { return movementModeOfCaption(caption()); }

void CustIssues::Form_Activate()
{
    const MovementMode m = mode();
    std::optional<EnquirySubject> now;
    if (isStockMode(m))
        now = stockMasterSubject() ? stockMasterSubject()() : std::nullopt;
    else
        now = masterFileSubject(m == MovementMode::SupplierReceipts ? AccountKind::Supplier : AccountKind::Customer);
    if (now) m_subject = now;
    refresh();
}

void CustIssues::refresh()
{
    const MovementMode m = mode();
    setProperty("HelpContextID", movementHelpContext(m));
    if (!isReceiptMode(m)) {
        const QSignalBlocker block(DisplayAll);
        DisplayAll->setText(DisplayAllIssues.toString());
    }
    if (!m_subject) {
        m_model->clear();
        accountgrid::showNoRecords(Grid1, NoRecords, AccountMessages::noDataToDisplay());
        return;
    }
    Code->setText(m_subject->key.code);
    CustName->setText(m_subject->name);
    WaitCursor wait;
    const bool costs = HasAccess(42, true);
    // A failure asks "Grid creation error": Yes reads again (as often as it
    // fails), No closes the window.
    for (;;) {
        try {
            const PagedQuery q = movementQuery(m, m_subject->key, TextToNumber(Variant(FromPeriod->text())),
                                               TextToNumber(Variant(ToPeriod->text())), DisplayAll->isChecked());
            std::vector<GridColumnSpec> columns;
            const QStringList headings = movementHeadings(m);
            const int widths[] = {1200, 2200, 800, 800, 1100, 1000, 1000, 700};
            // The quantity and the two amounts line up on the right.
            for (int c = 0; c < 8; ++c)
                columns.push_back({headings[c], widths[c],
                                   (c == 2 || c == 5 || c == 6) ? Qt::AlignRight | Qt::AlignVCenter
                                                                : Qt::AlignLeft | Qt::AlignVCenter});
            m_model->setQuery(m_db, q, columns,
                              [m, costs](const Statement &row) { return movementCells(row, m, costs); });
            accountgrid::applyColumns(Grid1, columns);
            break;
        } catch (const TavError &e) {
            wait.off();
            if (Msg::show(AccountMessages::gridCreationError(e.description(), 0)) != vbYes) {
                formWindow(this)->close();
                return;
            }
            wait.on();
        }
    }
    wait.off();
    if (m_model->totalRows() == 0) {
        accountgrid::showNoRecords(Grid1, NoRecords, AccountMessages::noDataToDisplay());
        return;
    }
    if (m_model->totalRows() > kMaxListingLines)
        Msg::show(AccountMessages::tooManyMovements(movementCountText(m), m_model->totalRows()));
    accountgrid::showGrid(Grid1, NoRecords);
}

void CustIssues::Grid1_DblClick()
{
    const MovementMode m = mode();
    if (m != MovementMode::CustomerIssues && m != MovementMode::StockIssues) return;
    const QModelIndex i = Grid1->currentIndex();
    if (!i.isValid() || !m_subject || !accountEnquiryHooks().reprintIssueDocument) return;
    // A customer's rows are its own documents; an item's issue may be on a
    // document of another branch than the item's (its stock taken across).
    const QString reference = accountgrid::cellText(Grid1, i.row(), 3).trimmed();
    // The row's customer: the enquiry's own, or an item's issue row's destination.
    const QString customer =
            m == MovementMode::StockIssues ? accountgrid::cellText(Grid1, i.row(), 0).trimmed() : m_subject->key.code;
    const QString branch =
            m == MovementMode::StockIssues
                    ? issueDocumentBranch(*m_db, m_subject->key.company, m_subject->key.branch, customer, reference)
                    : m_subject->key.branch;
    // A credit note's lines stand as issues of a negative quantity; its number
    // may be an invoice's too (the two are counted apart), so the row's sign
    // says which document it is.
    const bool returned = accountgrid::cellText(Grid1, i.row(), 2).trimmed().toDouble() < 0;
    accountEnquiryHooks().reprintIssueDocument(m_subject->key.company, branch, reference,
                                               returned ? QStringLiteral("Credit Note") : QStringLiteral("Invoice"),
                                               customer);
}

void CustIssues::mnuIssueSerialNumbers_Click()
{
    const QModelIndex i = Grid1->currentIndex();
    if (!i.isValid() || !m_subject || !movementSerialNumbersList()) return;
    // The row's own stock code (the item itself in the item modes).
    const QString stockCode = isStockMode(mode()) ? m_subject->key.code : accountgrid::cellText(Grid1, i.row(), 0);
    movementSerialNumbersList()(
            serialNumbersOfMovement(m_subject->key.company, stockCode, accountgrid::cellText(Grid1, i.row(), 3)));
}

void CustIssues::Exit_Click() { formWindow(this)->close(); }

bool CustIssues::eventFilter(QObject *watched, QEvent *event)
{
    // The right button on the grid, or the Menu key in it: "Serial Numbers" of the row.
    std::optional<QPoint> at;
    if (watched == Grid1->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::RightButton) {
            const QModelIndex cell = Grid1->indexAt(e->position().toPoint());
            if (cell.isValid()) Grid1->setCurrentIndex(cell);
            at = e->globalPosition().toPoint();
        }
    } else if (watched == Grid1 && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent *>(event)->key() == Qt::Key_Menu) {
        const QRect cell = Grid1->visualRect(Grid1->currentIndex());
        at = Grid1->viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint());
    }
    if (at) {
        delete m_menu;
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("mnuIssues"));
        QAction *a = m_menu->addAction(QStringLiteral("Serial Numbers"));
        a->setObjectName(QStringLiteral("mnuIssueSerialNumbers"));
        connect(a, &QAction::triggered, this, &CustIssues::mnuIssueSerialNumbers_Click);
        m_menu->popup(*at);
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}
