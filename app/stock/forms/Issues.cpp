#include "stock/forms/Issues.h"

#include "stock/core/MovementPoster.h"
#include "stock/core/MovementRows.h"
#include "stock/core/ReceiptsBatches.h"
#include "stock/core/SerialMoves.h"
#include "stock/messages.h"

#include "serials/forms/SerialNumbersList.h"

#include "shell/forms/Calendar.h"
#include "shell/forms/GetPostingPeriod.h"
#include "shell/forms/HasAccess.h"
#include "shell/forms/Sessions.h"
#include "shell/forms/TaMainMenu.h"
#include "shell/forms/TavDIMain.h"

#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/keys.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "errors/handle_error.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/PostingPeriods.h"
#include "shell/core/program_state.h"
#include "ui/Controls.h"
#include "ui/ControlEvents.h"
#include "ui/FieldText.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/money_text.h"
#include "value/locale.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

const QString kIssuesName = QStringLiteral("Issues");
const QString kReceiptsName = QStringLiteral("StockReceiptsForm");
const QString kIssuesCaption = QStringLiteral("Stock Issues");
const QString kReceiptsCaption = QStringLiteral("Stock Receipts");

// As the desktop writes numbers: the totals and the posting read the cell back.
QString numberText(double v) { return vb::CStr(Variant(v)); }
// Money and the unit cost beside it show two decimals (the unit cost more when it has them).
QString moneyText(Currency c) { return formatMoney(c); }
Currency moneyOf(const QString &text) { return Currency::fromDouble(TextToNumber(Variant(text))); }

MsgRequest refusal(const char *title, const QString &text)
{
    return {QString::fromLatin1(title), text, MsgIcon::Exclamation, MsgButtons::OK, 0};
}

// The line grid's cell editor: Enter, Up, Down and Esc all put the typed text
// into its cell, which runs the line check; the grid then moves (Enter along
// the line, Up and Down a line while there is one). Esc keeps the text.
// Page Down or a double click in the stock code's editor drops the edit and
// looks its text up in the stock list instead.
class LineCellDelegate : public QStyledItemDelegate {
public:
    LineCellDelegate(std::function<void(const QString &)> stockSearch, QObject *parent)
            : QStyledItemDelegate(parent), m_stockSearch(std::move(stockSearch))
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) editor->setProperty("stockCode", index.column() == Issues::ColStockCode);
        return editor;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        const bool pageDown =
                event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown;
        if (editor && editor->property("stockCode").toBool() &&
            (pageDown || event->type() == QEvent::MouseButtonDblClick)) {
            auto *box = qobject_cast<QLineEdit *>(editor);
            const QString text = box ? box->text() : QString();
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            m_stockSearch(text);
            return true;
        }
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const bool leave =
                    key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down;
            if (leave || key == Qt::Key_Escape) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                // The move keys go on to the grid.
                return !leave;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    std::function<void(const QString &)> m_stockSearch;
};

} // namespace

Issues::Issues(std::shared_ptr<Database> db, MovementKind kind, bool viewCosts, QWidget *parent)
        : MdiChild(kind == MovementKind::Issue ? kIssuesName : kReceiptsName, parent), m_db(std::move(db)),
          m_kind(kind), m_viewCosts(viewCosts), m_company(programState().CurrentCompanyCode)
{
    // The capture rows of the window's serial numbers are kept under a key of
    // this session, so that another clerk's program with the same window open
    // never reads, posts or deletes them, and the rows of a program that died
    // are cleared at the user's next login.
    static std::int64_t instances = 0;
    m_docKey = Sessions::makeDocKey(Sessions::currentSessionId(), objectName(), QString::number(++instances));
    setCaption(kind == MovementKind::Issue ? kIssuesCaption : kReceiptsCaption);
    resizeTwips(this, kWidthTwips, kHeightTwips);
    buildControls();

    // The reference proposed: the next number when issues are numbered.
    CompanySettings main(m_db, m_company);
    m_date->setText(vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date")));
    if (main.flag(QStringLiteral("IssueUseAutoIncrement"))) {
        m_reference->setText(QString::number(TextToNumber(main.value(QStringLiteral("LastIssueNo"))) + 1, 'f', 0));
        m_reference->setReadOnly(true);
    }
}

Issues::~Issues() = default;

void Issues::buildControls()
{
    const bool issue = m_kind == MovementKind::Issue;
    m_branchLabel = makeLabel(this, "Label4_0", issue ? QStringLiteral("&From Branch") : QStringLiteral("To Branch"), 120,
                          120, 1300, 315);
    m_branch = makeTextBox(this, "BranchCode", 1440, 120, 700, 315);
    m_branch->setMaxLength(3);
    m_branch->setToolTip(issue ? QStringLiteral("Capture the branch code that you want to issue the stock from. "
                                                "Typically 000.")
                               : QStringLiteral("Capture the branch code that you want to receive the stock into. "
                                                "Typically 000."));
    m_branchName = makeTextBox(this, "Branchname", 2200, 120, 3000, 315);
    m_toLabel = makeLabel(this, "Label4_1", QStringLiteral("&To Branch"), 120, 480, 1300, 315);
    m_toBranch = makeTextBox(this, "ToBranchCode", 1440, 480, 700, 315);
    m_toBranch->setMaxLength(3);
    m_toBranch->setToolTip(QStringLiteral("Capture the branch code that you want to receive the stock into. "
                                          "Typically 000."));
    m_toBranchName = makeTextBox(this, "ToBranchName", 2200, 480, 3000, 315);
    makeLabel(this, "Label0", issue ? QStringLiteral("D&estination") : QStringLiteral("Source"), 120, 840, 1300, 315);
    // The other party: a customer's or supplier's code, "TRFR", or a source or
    // destination of the clerk's own ("Opening"), as long as its column takes.
    m_destination = makeTextBox(this, "Destination", 1440, 840, 2800, 315);
    LimitFieldLengths(*m_db, issue ? QStringLiteral("Issues") : QStringLiteral("Receipts"),
                      {{m_destination, QStringLiteral("Destination")}});
    m_destination->setToolTip(
            QStringLiteral("Capture the suppliers code here. Double click to select the supplier from a list."));
    makeLabel(this, "Label2", QStringLiteral("&Reference"), 120, 1200, 1300, 315);
    m_reference = makeTextBox(this, "Reference", 1440, 1200, 2000, 315);
    m_reference->setMaxLength(kReferenceLength);
    m_reference->setToolTip(QStringLiteral("Capture the reference number here. Typically the suppliers invoice "
                                           "number or delivery note number."));
    makeLabel(this, "Label1", QStringLiteral("&Date"), 120, 1560, 1300, 315);
    m_date = makeTextBox(this, "IssRecDate", 1440, 1560, 1500, 315);
    m_date->setMaxLength(dateBoxLength(10));
    // The captions' access keys lead to their boxes (the second row's to the
    // job card box in job mode).
    const std::pair<const char *, QWidget *> buddies[] = {{"Label4_0", m_branch},
                                                          {"Label4_1", m_toBranch},
                                                          {"Label0", m_destination},
                                                          {"Label2", m_reference},
                                                          {"Label1", m_date}};
    for (const auto &[name, buddy] : buddies)
        if (auto *l = findChild<QLabel *>(QString::fromLatin1(name))) l->setBuddy(buddy);

    // The list buttons beside the boxes.
    auto listButton = [this](const char *name, double left, double top, void (Issues::*click)()) {
        auto *b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        placeTwips(b, left, top, 360, 315);
        connect(b, &QPushButton::clicked, this, click);
        return b;
    };
    listButton("btnFromBranch", 5240, 120, &Issues::btnFromBranch_Click);
    m_btnToBranch = listButton("btnToBranch", 5240, 480, &Issues::btnToBranch_Click);
    m_btnToBranch->hide();
    listButton("btnDestination", 4280, 840, &Issues::openDestinationList);
    listButton("btnDate", 2980, 1560, &Issues::btnDate_Click);
    for (QLineEdit *e : {m_branch, m_branchName, m_reference, m_date, m_destination, m_toBranch, m_toBranchName})
        e->installEventFilter(this);
    onLostFocus(
            m_reference, [this] { Reference_LostFocus(); }, this);
    onLostFocus(
            m_date, [this] { IssRecDate_LostFocus(); }, this);

    auto check = [this](const char *name, const QString &text, double top) {
        auto *c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(name));
        placeTwips(c, 5800, top, 3000, 315);
        return c;
    };
    m_interBranch = check("InterBranch", QStringLiteral("Transfer Inter Branch"), 120);
    m_issueToJob =
            check("IssueToJob", issue ? QStringLiteral("Issue To Job") : QStringLiteral("Receive From Job"), 480);
    m_issueToOther = check("IssueToOther",
                           issue ? QStringLiteral("Issue To Supplier") : QStringLiteral("Receive From Customer"), 840);
    m_promptSerials = check("PromptForSerialNumbers", QStringLiteral("&Prompt for Serial Numbers"), 1200);
    connect(m_interBranch, &QCheckBox::toggled, this, &Issues::InterBranch_Toggled);
    connect(m_issueToJob, &QCheckBox::toggled, this, &Issues::IssueToJob_Toggled);
    connect(m_issueToOther, &QCheckBox::toggled, this, &Issues::IssueToOther_Toggled);
    if (!issue) {
        m_interBranch->setEnabled(false);
        m_interBranch->hide();
    }
    for (QWidget *w : std::initializer_list<QWidget *>{m_toLabel, m_toBranch, m_toBranchName}) {
        w->hide();
        w->setEnabled(false);
    }

    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    placeTwips(m_grid, 120, 2040, kWidthTwips - 360, 3300);
    const char *captions[ColumnCount] = {"ID",
                                         "Branch",
                                         "Company",
                                         "Destination",
                                         "Sales Account",
                                         "Stock Code",
                                         issue ? "Qty Issued" : "Qty Received",
                                         "Reference",
                                         "Description",
                                         "Date",
                                         "Unit Sell",
                                         "Total Sell",
                                         "Unit Cost",
                                         "Total Cost",
                                         "RSL",
                                         "Period",
                                         "Audit Trail",
                                         "Type"};
    QStringList headers;
    for (const char *c : captions) headers << QString::fromLatin1(c);
    m_grid->setHorizontalHeaderLabels(headers);
    for (int c : {ColId, ColBranch, ColCompany, ColDestination, ColSalesAccount, ColReference, ColDate, ColRsl,
                  ColPeriod, ColAuditTrail})
        m_grid->setColumnHidden(c, true);
    // Without the right to see costs the cost columns and their total are absent.
    m_grid->setColumnHidden(ColUnitCost, !m_viewCosts);
    m_grid->setColumnHidden(ColTotalCost, !m_viewCosts);
    m_grid->setColumnWidth(ColDescription, 220);
    m_grid->setItemDelegate(new LineCellDelegate([this](const QString &text) { openStockList(text); }, m_grid));
    m_grid->installEventFilter(this);
    // A double click on a code opens the stock list, on any other cell edits
    // it, keeping its text; a key typed on a cell starts its edit afresh.
    m_grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == ColStockCode)
            openStockList();
        else
            editCellKeepingText(row, column);
    });
    // A click on any cell but a code opens its edit too, the text kept and the cursor after it.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column != ColStockCode) editCellKeepingText(row, column);
    });
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_filling) return;
        lineCheck(item->row(), item->column());
        recalcTotals();
    });
    addLine();
    // The grid shows once the reference has been left with a branch (the batch load).
    m_grid->hide();

    makeLabel(this, "Label3", QStringLiteral("Cost Value"), 120, 5460, 1100, 315)->setVisible(m_viewCosts);
    m_totalCost = makeTextBox(this, "TotalCost", 1260, 5460, 1500, 315);
    m_totalCost->setReadOnly(true);
    m_totalCost->setVisible(m_viewCosts);
    makeLabel(this, "Label5", QStringLiteral("Sell Value"), 3000, 5460, 1100, 315);
    m_totalSell = makeTextBox(this, "TotalSell", 4140, 5460, 1500, 315);
    m_totalSell->setReadOnly(true);
    recalcTotals();

    m_accept = new QPushButton(QStringLiteral("&Accept / Post"), this);
    m_accept->setObjectName(QStringLiteral("Accept"));
    placeTwips(m_accept, kWidthTwips - 3720, 5880, 1680, 420);
    connect(m_accept, &QPushButton::clicked, this, &Issues::Accept_Click);
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, kWidthTwips - 1920, 5880, 1680, 420);
    connect(exit, &QPushButton::clicked, this, &Issues::Exit_Click);
    // Enter in a header box or a mode box moves on, as Tab does (the grid's cell editor keeps its own).
    EnterAsTab::installOnForm(this);
    // Rows of the lists are dropped on the header's branch and destination
    // boxes; a row dragged over the window, its other boxes or its mode boxes
    // brings the window forward and is refused there.
    takeDropsOn(this, {m_branch, m_branchName, m_toBranch, m_toBranchName, m_destination},
                {this, m_interBranch, m_issueToJob});
}

Issues *Issues::openIssues(const std::shared_ptr<Database> &db)
{
    const bool wasOpen = FormRegistry::global().isOpen(kIssuesName);
    auto *form = FormRegistry::global().instance<Issues>(kIssuesName, db, MovementKind::Issue,
                                                         HasAccess(Right::StockViewCosts, false));
    form->showForm();
    if (!wasOpen) centreInMainWindow(form);
    return form;
}

Issues *Issues::openReceipts(const std::shared_ptr<Database> &db)
{
    const bool wasOpen = FormRegistry::global().isOpen(kReceiptsName);
    auto *form = FormRegistry::global().instance<Issues>(kReceiptsName, db, MovementKind::Receipt,
                                                         HasAccess(Right::StockViewCosts, false));
    form->showForm();
    if (!wasOpen) centreInMainWindow(form);
    return form;
}

IssueOrderResult Issues::IssueOrderToJobCard(const std::shared_ptr<Database> &db, const JobCardOrder &order)
{
    const int answer = Msg::show(StockMessages::confirmExitJobCard());
    if (answer != vbYes && answer != vbNo) return IssueOrderResult::Cancelled;
    if (!HasAccess(Right::StockIssues, true)) return IssueOrderResult::Refused;
    try {
        // The job card is left before its order is issued: saved (and only then
        // does the issue go on), or closed as it was last saved.
        if (answer == vbYes) {
            if (!order.saveJobCard || !order.saveJobCard()) return IssueOrderResult::NotSaved;
        } else if (order.unloadJobCard) {
            order.unloadJobCard();
        }
        const ProgramState &state = programState();
        // The batch is prepared in the job card's branch, which the window then takes.
        const JobReceiptsBatchRequest request{
                state.CurrentCompanyCode, order.branch,          order.jobCard,    order.orderNo,
                order.customer,           state.CurrentUserName, vb::Date::today()};
        if (!BuildJobReceiptsBatch(*db, request)) return IssueOrderResult::Failed;
        openIssues(db)->setUpJobOrder(order);
        return IssueOrderResult::Shown;
    } catch (const TavError &e) {
        // What was set on the windows stays; the clerk is told what failed.
        Msg::show(StockMessages::issueOrderFailed(e.description()));
        return IssueOrderResult::Failed;
    }
}

void Issues::setUpJobMode(const QString &branch, const QString &jobCard, const QString &customer)
{
    m_interBranch->setChecked(false);
    m_issueToOther->setChecked(false);
    m_branch->setText(NormaliseBranchCode(branch));
    m_issueToJob->setChecked(true);
    m_toBranchName->setText(jobCard.trimmed());
    m_destination->setText(customer);
    m_issueToJob->setEnabled(false);
    // A job's issue is of no supplier's order until an order's batch is set
    // up (setUpJobOrder): the order of a batch the window showed before does
    // not go with the lines of another issue.
    m_toBranchName->setProperty("Tag", QString());
}

void Issues::setUpJobOrder(const JobCardOrder &order)
{
    setUpJobMode(order.branch, order.jobCard, order.customer);
    // The batch's reference whole ("Job", the card's number, "/", the order's
    // number), also where it is longer than a clerk may type: cut, it would
    // find no batch.
    const QString reference = jobOrderBatchReference(order.jobCard, order.orderNo);
    setTextWhole(m_reference, reference, kReferenceLength);
    if (CompanySettings(m_db, m_company).flag(QStringLiteral("SerialNumberTracking")))
        m_promptSerials->setChecked(true);
    // The posting marks the order's lines billed to the job.
    m_toBranchName->setProperty("Tag", order.orderNo.trimmed());
    Reference_LostFocus();
}

Issues *Issues::openForJobCard(const std::shared_ptr<Database> &db, const QString &jobCard, const QString &customer,
                               const QString &branch)
{
    Issues *form = openIssues(db);
    form->setUpJobMode(branch, jobCard, customer);
    // The job's issue starts from its reference: the lines show again once it
    // has been left (the batch load), also in a window that was open already.
    // Until then there is nothing to post: lines captured before for another
    // issue, hidden now, do not go to the job unseen.
    form->m_grid->hide();
    form->m_batchSource.clear();
    return form;
}

Issues *Issues::openJobReturn(const std::shared_ptr<Database> &db, const QString &jobCard, const QString &customer,
                              const QString &branch, const QString &goodsReceivedNo)
{
    Issues *form = openReceipts(db);
    form->setUpJobMode(branch, jobCard, customer);
    form->m_toLabel->setText(QStringLiteral("&From Job Number"));
    // The longer caption whole; in job mode the box beside it is the job
    // card number's, further right.
    fitTextWidth(form->m_toLabel);
    form->m_reference->setText(goodsReceivedNo);
    form->Reference_LostFocus();
    return form;
}

void Issues::openIssuesFromMenu(TaMainMenu &menu) { openIssues(menu.databasePtr()); }
void Issues::openReceiptsFromMenu(TaMainMenu &menu) { openReceipts(menu.databasePtr()); }

// ------------------------------------------------------------------ modes

StockMovementMode Issues::mode() const
{
    if (m_interBranch->isChecked()) return StockMovementMode::Transfer;
    if (m_issueToOther->isChecked()) return StockMovementMode::Other;
    if (m_issueToJob->isChecked()) return StockMovementMode::Job;
    return StockMovementMode::Plain;
}

void Issues::InterBranch_Toggled(bool on)
{
    m_issueToOther->setVisible(!on);
    m_issueToJob->setVisible(!on);
    for (QWidget *w : std::initializer_list<QWidget *>{m_toLabel, m_toBranch, m_toBranchName}) {
        w->setVisible(on);
        w->setEnabled(on);
    }
    m_btnToBranch->setVisible(on);
    m_toLabel->setText(QStringLiteral("&To Branch"));
    // The transfer's destination comes and goes with the box: unticked, the
    // "TRFR" it put there gives way to an empty destination.
    if (on)
        m_destination->setText(QStringLiteral("TRFR"));
    else if (m_destination->text() == QStringLiteral("TRFR"))
        m_destination->clear();
}

void Issues::IssueToJob_Toggled(bool on)
{
    m_interBranch->setVisible(!on && m_kind == MovementKind::Issue);
    m_issueToOther->setVisible(!on);
    m_toLabel->setText(on ? QStringLiteral("&To Job Number") : QStringLiteral("&To Branch"));
    m_toLabel->setBuddy(on ? m_toBranchName : m_toBranch);
    for (QWidget *w : std::initializer_list<QWidget *>{m_toLabel, m_toBranchName}) {
        w->setVisible(on);
        w->setEnabled(on);
    }
    m_btnToBranch->setVisible(on);
    m_destination->setEnabled(!on);
}

void Issues::IssueToOther_Toggled(bool on)
{
    m_interBranch->setVisible(!on && m_kind == MovementKind::Issue);
    m_issueToJob->setVisible(!on);
}

// ------------------------------------------------------------------ lines

QString Issues::cell(int row, int column) const
{
    const QTableWidgetItem *item = m_grid->item(row, column);
    return item ? item->text() : QString();
}

void Issues::setCell(int row, int column, const QString &text)
{
    const bool filling = m_filling;
    m_filling = true;
    QTableWidgetItem *item = m_grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        m_grid->setItem(row, column, item);
    }
    item->setText(text);
    m_filling = filling;
}

int Issues::addLine()
{
    const bool filling = m_filling;
    m_filling = true;
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    for (int c = 0; c < ColumnCount; ++c) {
        auto *item = new QTableWidgetItem;
        // Only the line's own entries are typed: code, quantity, description and prices.
        const bool editable = c == ColStockCode || c == ColQuantity || c == ColDescription || c == ColUnitSell ||
                              (m_viewCosts && c == ColUnitCost);
        if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(row, c, item);
    }
    m_grid->item(row, ColId)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(m_nextLineId++));
    m_filling = filling;
    return row;
}

void Issues::lineCheck(int row, int column)
{
    m_promptSerials->setEnabled(false);
    const double quantity = TextToNumber(Variant(cell(row, ColQuantity)));
    auto totals = [&] {
        setCell(row, ColTotalSell, moneyText(roundedToCent(quantity * TextToNumber(Variant(cell(row, ColUnitSell))))));
        setCell(row, ColTotalCost, moneyText(roundedToCent(quantity * TextToNumber(Variant(cell(row, ColUnitCost))))));
    };
    switch (column) {
    case ColStockCode: {
        const QString code = cell(row, ColStockCode).trimmed();
        const std::optional<StockItemRow> item =
                code.isEmpty() ? std::nullopt
                               : readStockItem(*m_db, m_company, NormaliseBranchCode(m_branch->text()), code);
        setCell(row, ColBranch, m_branch->text());
        setCell(row, ColCompany, m_company);
        setCell(row, ColDestination, m_destination->text());
        setCell(row, ColReference, m_reference->text());
        setCell(row, ColDate, m_date->text());
        setCell(row, ColDocType,
                m_kind == MovementKind::Receipt ? QStringLiteral("RS")
                : m_interBranch->isChecked()    ? QStringLiteral("IB")
                                                : QStringLiteral("IS"));
        if (!item) {
            // An unknown code keeps what was typed; nothing of another item stays on the line.
            for (int c : {ColSalesAccount, ColDescription, ColUnitSell, ColTotalSell, ColUnitCost, ColTotalCost})
                setCell(row, c, QString());
            if (!code.isEmpty()) Msg::show(StockMessages::stockCodeNotFound(code));
            return;
        }
        setCell(row, ColStockCode, item->code);
        // An item without a sales account sells to "000"; the clerk is told so.
        const bool noSalesCode = item->salesCode.trimmed().isEmpty();
        setCell(row, ColSalesAccount, noSalesCode ? QStringLiteral("000") : item->salesCode);
        setCell(row, ColDescription, item->stockName);
        setCell(row, ColUnitSell, moneyText(item->sellPrice));
        setCell(row, ColUnitCost, formatAmount(item->avgCost));
        totals();
        if (noSalesCode) Msg::show(StockMessages::itemWithoutSalesCode());
        return;
    }
    case ColQuantity: {
        setCell(row, ColQuantity, numberText(quantity));
        totals();
        const QString code = cell(row, ColStockCode).trimmed();
        if (!m_promptSerials->isChecked() || code.isEmpty()) return;
        const std::optional<StockItemRow> item =
                readStockItem(*m_db, m_company, NormaliseBranchCode(m_branch->text()), code);
        if (!item || !item->serialNumbered) return;
        const qlonglong lineId = m_grid->item(row, ColId)->data(Qt::UserRole).toLongLong();
        CaptureReceiptSerialNumbers(m_db, {m_company, m_docKey, serialCaptureReference(lineId),
                                           NormaliseBranchCode(m_branch->text()), code},
                                    quantity);
        return;
    }
    case ColUnitSell:
        setCell(row, ColUnitSell, moneyText(moneyOf(cell(row, ColUnitSell))));
        totals();
        return;
    case ColUnitCost:
        setCell(row, ColUnitCost, formatAmount(TextToNumber(Variant(cell(row, ColUnitCost)))));
        totals();
        return;
    default:
        return;
    }
}

void Issues::recalcTotals()
{
    Currency cost, sell;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const double q = TextToNumber(Variant(cell(r, ColQuantity)));
        cost += roundedToCent(q * TextToNumber(Variant(cell(r, ColUnitCost))));
        sell += roundedToCent(q * TextToNumber(Variant(cell(r, ColUnitSell))));
    }
    m_totalCost->setText(moneyText(cost));
    m_totalSell->setText(moneyText(sell));
}

void Issues::gridEnter()
{
    const int row = m_grid->currentRow();
    const int column = m_grid->currentColumn();
    // The next visible column to the right; past the last, the next line's
    // code (a new line after the last).
    int next = column + 1;
    while (next < ColumnCount && m_grid->isColumnHidden(next)) ++next;
    if (next < ColumnCount) {
        m_grid->setCurrentCell(row, next);
        return;
    }
    if (row + 1 < m_grid->rowCount()) {
        m_grid->setCurrentCell(row + 1, column);
        return;
    }
    m_grid->setCurrentCell(addLine(), ColStockCode);
}

void Issues::pickStockCode(const QString &code)
{
    int row = m_grid->currentRow();
    if (row < 0) row = m_grid->rowCount() - 1;
    m_grid->setCurrentCell(row, ColStockCode);
    setCell(row, ColStockCode, code);
    lineCheck(row, ColStockCode);
    recalcTotals();
}

void Issues::editCellKeepingText(int row, int column)
{
    QTableWidgetItem *item = m_grid->item(row, column);
    if (!item || !(item->flags() & Qt::ItemIsEditable)) return;
    m_grid->editItem(item);
    // The editor shows the cell's text with the cursor at its end, nothing selected.
    if (auto *editor = qobject_cast<QLineEdit *>(m_grid->indexWidget(m_grid->model()->index(row, column))))
        editor->end(false);
}

void Issues::setDestination(const QString &code) { m_destination->setText(code); }

void Issues::openStockList(const QString &search)
{
    CustPickList *list = pickList(PickListKind::StockItems);
    if (!list) return;
    list->showFor(windowTitle());
    if (search.isEmpty()) return;
    list->codeSearchBox()->setText(search);
    list->codeSearchBox()->setFocus(Qt::OtherFocusReason);
    list->CodeSearch_KeyUp();
}

void Issues::openDestinationList()
{
    // Issues go to customers, receipts come from suppliers; the other-party box turns them round.
    const bool suppliers = (m_kind == MovementKind::Issue) == m_issueToOther->isChecked();
    if (CustPickList *list = pickList(suppliers ? PickListKind::Suppliers : PickListKind::Customers))
        list->showFor(windowTitle());
}

bool Issues::eventFilter(QObject *watched, QEvent *event)
{
    const bool pageDown =
            event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown;
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            gridEnter();
            return true;
        }
        if (pageDown && m_grid->currentColumn() == ColStockCode) {
            openStockList();
            return true;
        }
    }
    if (watched == m_destination && (pageDown || event->type() == QEvent::MouseButtonDblClick)) {
        openDestinationList();
        return true;
    }
    // The branch boxes open the branch list; the date box the date picker.
    const bool dblClick = event->type() == QEvent::MouseButtonDblClick;
    if ((watched == m_branch || watched == m_toBranch) && (pageDown || dblClick)) {
        watched == m_branch ? btnFromBranch_Click() : openBranchList(true);
        return true;
    }
    // In job mode the job card box opens the job card list; a card is dragged from it.
    if (watched == m_toBranchName && dblClick && m_issueToJob->isChecked()) {
        btnToBranch_Click();
        return true;
    }
    if (watched == m_date && dblClick) {
        btnDate_Click();
        return true;
    }
    // Rows dragged from the lists onto the header boxes; a row dragged over
    // the window, a header box or a mode box brings the window forward.
    // (The other boxes refuse a row: takeDropsOn.)
    const auto forward = [this](const PickDrag &) {
        bringWindowForward(this);
        activateWindow();
    };
    auto *dropBox = qobject_cast<QLineEdit *>(watched);
    if (dropBox && acceptPickDrop(event, [&](const PickDrag &drag) { dropOn(dropBox, drag); }, forward))
        return true;
    return MdiChild::eventFilter(watched, event);
}

// ------------------------------------------------------------------ header

void Issues::IssRecDate_LostFocus()
{
    vb::Date date;
    if (!Locale::parseShortDate(m_date->text().trimmed(), date)) {
        Msg::show(StockMessages::invalidMovementDate());
        m_date->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A refused period has shown its own message.
    if (GetPostingPeriod(date, QStringLiteral("Stock"), false) == Periods::Refused)
        m_date->setFocus(Qt::OtherFocusReason);
}

void Issues::openBranchList(bool receiving)
{
    ShowBranchPickList(windowTitle() + (receiving ? QStringLiteral("ToBranchCode") : QStringLiteral("FromBranchCode")));
}

void Issues::btnFromBranch_Click() { openBranchList(false); }

void Issues::btnToBranch_Click()
{
    if (m_issueToJob->isChecked())
        ShowJobCardPickList({});
    else if (m_toBranch->isEnabled())
        openBranchList(true);
}

void Issues::btnDate_Click()
{
    CalendarTargetControl = m_date;
    Calendar::CalendarSelfLoad();
}

void Issues::pickBranch(bool receiving, const QString &code, const QString &name)
{
    (receiving ? m_toBranch : m_branch)->setText(code);
    (receiving ? m_toBranchName : m_branchName)->setText(name);
    if (receiving) return;
    // The stock list follows the branch the stock leaves or enters.
    if (CustPickList *list = pickList(PickListKind::StockItems)) {
        list->branchCombo()->setEditText(code);
        list->cmbFilter_Click();
    }
}

void Issues::dropOn(QLineEdit *box, const PickDrag &drag)
{
    // A list window's row: the window is unloaded once the drop is over (it is
    // the drag's source until then).
    auto unloadList = [](ListKind kind) {
        const QString instance = listKindInfo(kind).instance.toString();
        if (auto *list = FormRegistry::global().find<SalesAgents>(instance))
            QMetaObject::invokeMethod(list, &QWidget::close, Qt::QueuedConnection);
    };
    if (box == m_destination) {
        // Issues take customers, receipts suppliers, whatever the other-party box says.
        const bool issue = m_kind == MovementKind::Issue;
        const QString caption =
                (issue ? keys::picklists::CustomersCaption : keys::picklists::SuppliersCaption).toString();
        if (drag.key != caption + QStringLiteral("Code") && drag.key != caption + QStringLiteral("Name")) {
            Msg::show(issue ? StockMessages::onlyCustomersDropped() : StockMessages::onlySuppliersDropped());
            return;
        }
        m_destination->setText(drag.code);
        if (CustPickList *list = pickList(issue ? PickListKind::Customers : PickListKind::Suppliers)) list->minimise();
        return;
    }
    if (box == m_toBranchName && m_issueToJob->isChecked()) {
        if (drag.key != listKindInfo(ListKind::JobCards).caption) return;
        m_toBranchName->setText(drag.code);
        m_destination->setText(drag.name);
        unloadList(ListKind::JobCards);
        return;
    }
    if (drag.key != keys::branches::SelectBranchCaption) return;
    pickBranch(box != m_branch && box != m_branchName, drag.code, drag.name);
    unloadList(ListKind::SelectBranch);
}

// ------------------------------------------------------------------ batch

void Issues::Reference_LostFocus() { loadBatch(); }

void Issues::loadBatch()
{
    // The batch is keyed by branch and reference (and, on a transfer, goes
    // to a receiving branch): without them nothing is loaded and the clerk
    // is sent to the box that lacks its value.
    auto refuse = [](QLineEdit *focus, const char *title, const char *text) {
        Msg::show({QString::fromLatin1(title), QString::fromLatin1(text), MsgIcon::Information, MsgButtons::OK, 0});
        focus->setFocus(Qt::OtherFocusReason);
    };
    if (m_branch->text().trimmed().isEmpty())
        return refuse(m_branch, "No Branch Code Specified",
                      "You must specify a Branch code to receive the goods into.");
    if (m_reference->text().trimmed().isEmpty())
        return refuse(m_reference, "No Reference Number Specified",
                      "You must specify a reference number to receive the goods with.");
    if (m_kind == MovementKind::Issue && m_interBranch->isChecked() && m_toBranch->text().trimmed().isEmpty())
        return refuse(m_toBranch, "No Branch Code Specified",
                      "You must specify a Branch code to transfer the goods into.");
    const QString reference = m_reference->text().trimmed();
    const QString branch = NormaliseBranchCode(m_branch->text());
    m_batchSource = reference + u'/' + branch;
    std::vector<MovementLine> batch;
    try {
        batch = readReceiptsBatch(*m_db, {m_company, reference, branch, programState().CurrentUserName});
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("Issues / Receipts"));
        return;
    }
    // The grid shows, its cursor on the first line's code, whether or not a
    // batch was prepared. The keyboard stays where the clerk moved it: the
    // date box after the reference checks its date when it is left, so
    // taking the focus from it would refuse a date not yet typed.
    const auto showGrid = [this] {
        m_grid->show();
        if (m_grid->rowCount() > 0) m_grid->setCurrentCell(0, ColStockCode);
    };
    if (batch.empty()) return showGrid();
    if (hasCapturedLines() && Msg::show(QStringLiteral("Replace Captured Lines"),
                           QStringLiteral("Loading the prepared batch for reference ") + reference +
                                   QStringLiteral(" will replace the lines captured so far.\n\nDo you want to "
                                                  "replace them?"),
                           MsgIcon::Question, MsgButtons::YesNo) != vbYes)
        return;
    closeCaptureWindows(m_docKey);
    deleteCapturedUnits(*m_db, m_company, m_docKey);
    m_grid->setRowCount(0);
    for (const MovementLine &l : batch) {
        const int row = addLine();
        const std::pair<int, QString> cells[] = {
                {ColBranch, l.branchCode},
                {ColCompany, l.companyCode},
                {ColDestination, l.destination},
                {ColSalesAccount, l.salesAccount},
                {ColStockCode, l.stockCode},
                {ColQuantity, numberText(l.quantity)},
                {ColReference, l.reference},
                {ColDescription, l.description},
                {ColDate, l.date.isZero() ? QString() : vb::Format(Variant(l.date), QStringLiteral("Short Date"))},
                {ColUnitSell, moneyText(l.unitSell)},
                {ColTotalSell, moneyText(l.totalSell)},
                {ColUnitCost, formatAmount(l.unitCost)},
                {ColTotalCost, moneyText(l.totalCost)},
                {ColRsl, l.rsl},
                {ColPeriod, QString::number(l.period)},
                {ColAuditTrail, QString::number(l.auditTrail)},
                {ColDocType, l.docType}};
        for (const auto &[column, text] : cells) setCell(row, column, text);
    }
    m_loadedBatchReference = reference;
    m_loadedBatchBranch = branch;
    recalcTotals();
    showGrid();
}

// ------------------------------------------------------------------ posting

StockMovement Issues::movement() const
{
    StockMovement m;
    m.kind = m_kind;
    m.docKey = m_docKey;
    MovementHeader &h = m.header;
    h.company = m_company;
    h.branch = m_branch->text();
    h.reference = m_reference->text();
    Locale::parseShortDate(m_date->text().trimmed(), h.date);
    h.destination = m_destination->text();
    h.toBranch = m_toBranch->text();
    h.jobCard = m_toBranchName->text();
    h.orderNo = m_toBranchName->property("Tag").toString();
    h.mode = mode();
    h.moveSerials = m_promptSerials->isChecked();
    h.user = programState().CurrentUserName;
    h.batchReference = m_loadedBatchReference;
    h.batchBranch = m_loadedBatchBranch;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        MovementLine l;
        l.lineId = m_grid->item(r, ColId)->data(Qt::UserRole).toLongLong();
        l.branchCode = cell(r, ColBranch);
        l.companyCode = cell(r, ColCompany);
        l.destination = cell(r, ColDestination);
        l.salesAccount = cell(r, ColSalesAccount);
        l.stockCode = cell(r, ColStockCode);
        l.quantity = TextToNumber(Variant(cell(r, ColQuantity)));
        l.reference = cell(r, ColReference);
        l.description = cell(r, ColDescription);
        l.unitSell = moneyOf(cell(r, ColUnitSell));
        l.totalSell = moneyOf(cell(r, ColTotalSell));
        l.unitCost = TextToNumber(Variant(cell(r, ColUnitCost)));
        l.totalCost = moneyOf(cell(r, ColTotalCost));
        l.rsl = cell(r, ColRsl);
        l.period = int(TextToNumber(Variant(cell(r, ColPeriod))));
        l.auditTrail = static_cast<std::int64_t>(TextToNumber(Variant(cell(r, ColAuditTrail))));
        l.docType = cell(r, ColDocType);
        l.user = programState().CurrentUserName;
        m.lines.push_back(l);
    }
    return m;
}

void Issues::Accept_Click()
{
    auto refuse = [](QLineEdit *focus, const MsgRequest &box) {
        Msg::show(box);
        if (focus) focus->setFocus(Qt::OtherFocusReason);
    };
    if (m_batchSource.isEmpty()) return refuse(nullptr, StockMessages::noRecordsToUpdate());
    if (m_branch->text().trimmed().isEmpty())
        return refuse(m_branch, refusal("No Branch Code Specified", QStringLiteral("You must specify a Branch Code")));
    vb::Date date;
    if (!Locale::parseShortDate(m_date->text().trimmed(), date))
        return refuse(m_date, StockMessages::invalidMovementDate());
    try {
        // In job mode the destination is the job card's customer: its box is not the clerk's to type in, so
        // it follows the job card named, however the number was entered; the job card number is then the
        // check.
        const bool job = m_issueToJob->isChecked();
        if (job && !m_toBranchName->text().trimmed().isEmpty()) {
            const QString customer = jobCardCustomer(*m_db, m_company, m_toBranchName->text()).trimmed();
            if (!customer.isEmpty()) m_destination->setText(customer);
        }
        if (!job && m_destination->text().trimmed().isEmpty())
            return refuse(m_destination, refusal("Invalid Destination",
                                                 QStringLiteral("You must specify a valid Destination!\n\nEither a "
                                                                "customer account code or other destination.")));
        if (m_interBranch->isChecked() && m_toBranch->text().trimmed().isEmpty())
            return refuse(m_toBranch, refusal("Invalid Destination Branch",
                                              QStringLiteral("You must specify a valid Destination Branch Code in "
                                                             "order to transfer inter branch!")));
        if (job && m_toBranchName->text().trimmed().isEmpty())
            return refuse(m_toBranchName, refusal("Invalid Job Card Number",
                                                  QStringLiteral("If you select Issue To Job - You must specify a "
                                                                 "valid Job Card Number to issue goods to!")));

        const StockMovement m = movement();
        MovementPoster poster(*m_db);
        const MovementCheck check = poster.check(m);
        if (check.refusal) return refuse(nullptr, *check.refusal);
        for (const MsgRequest &w : check.warnings) Msg::show(w);
        MovementAnswers answers;
        if (check.question) {
            if (Msg::show(*check.question) != vbYes) return;
            answers.ignoreSequence = true;
        }
        const MovementOutcome outcome = poster.post(m, answers);
        if (!outcome.posted()) return refuse(nullptr, *outcome.refusal);
        m_reference->setText(outcome.reference);
        if (m.header.mode == StockMovementMode::Job)
            Msg::show(m_kind == MovementKind::Issue
                              ? MsgRequest{QStringLiteral("Issue Successful"),
                                           QStringLiteral("Items successfully issued to Job"), MsgIcon::Information,
                                           MsgButtons::OK, 0}
                              : MsgRequest{QStringLiteral("Receipt Successful"),
                                           QStringLiteral("Items successfully received / removed from Job"),
                                           MsgIcon::Information, MsgButtons::OK, 0});
        m_posted = true;
    } catch (const TavError &) {
        // A read or write that failed outside the posting's own error handling: nothing was posted.
        Msg::show(StockMessages::issueUpdateFailed());
        return;
    }
    formWindow(this)->close();
}

void Issues::Exit_Click() { formWindow(this)->close(); }

bool Issues::hasCapturedLines() const
{
    for (int r = 0; r < m_grid->rowCount(); ++r)
        if (!cell(r, ColStockCode).trimmed().isEmpty()) return true;
    return false;
}

void Issues::closeEvent(QCloseEvent *event)
{
    // Every close but the posting's own asks, a window with no line captured too.
    if (!m_posted && Msg::show(QStringLiteral("Abort ") + windowTitle(),
                               QStringLiteral("Are you sure that you want to exit without updating the data "
                                              "captured so far?"),
                               MsgIcon::Question, MsgButtons::YesNo) != vbYes) {
        event->ignore();
        return;
    }
    // The window's captured serial numbers go with it.
    closeCaptureWindows(m_docKey);
    if (!m_posted) deleteCapturedUnits(*m_db, m_company, m_docKey);
    MdiChild::closeEvent(event);
}
