#include "purchasing/forms/PurchOrdCapture.h"

#include "masters/messages.h"
#include "purchasing/core/Allocations.h"
#include "ui/Controls.h"
#include "ui/ControlEvents.h"
#include "ui/MdiChild.h"
#include "purchasing/core/LandedCost.h"
#include "purchasing/core/LineArithmetic.h"
#include "purchasing/core/OrderNumbers.h"
#include "purchasing/core/OrderPlacing.h"
#include "purchasing/core/OrderQueries.h"
#include "purchasing/core/OrderReceiving.h"
#include "purchasing/core/OrderTotals.h"
#include "purchasing/core/StockDetails.h"
#include "purchasing/forms/ArrayGrid.h"
#include "purchasing/forms/FormLayout.h"
#include "purchasing/keys.h"
#include "purchasing/messages.h"

#include "masters/core/PurchaseOrderDragMode.h"
#include "masters/forms/RtClick.h"
#include "picklists/core/PickSelection.h"
#include "picklists/forms/Branches.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/forms/PickLists.h"
#include "picklists/keys.h"
#include "shell/forms/Calendar.h"
#include "serials/forms/SerialNumbersList.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/Sessions.h"
#include "stock/core/SerialCapture.h"
#include "stock/messages.h"

#include "db/sessions.h"
#include "db/transaction.h"
#include "errors/handle_error.h"
#include "errors/trap.h"
#include "ui/FieldText.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/WindowDrops.h"
#include "ui/WindowPlace.h"
#include "ui/GridRowCommit.h"
#include "ui/RecordBinder.h"
#include "ui/RecordsetModel.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/format.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <climits>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

namespace kp = keys::purchasing;

namespace {

constexpr int kNotesLimit = 64000;
// The grid's top under the notes, and right under the header where the view shows no notes
// (costing and checking in, whose window is only as high as a few lines).
constexpr int kGridTopTwips = 2280;
constexpr int kCostingGridTopTwips = 1680;
constexpr int kHeightTwips = 5628;
constexpr int kCostingHeightTwips = 3252;
// Column arranging: the width of the grid's edge zones that scroll it while a
// column is dragged, and the least time between two such scrolls.
constexpr int kEdgeZoneTwips = 300;
constexpr qint64 kEdgeScrollMs = 150;

// The header boxes: name, label, left, top, width, right-aligned.
struct BoxDesign {
    const char *name;
    const char *label;
    int left, top, width;
    bool right;
};
const BoxDesign kBoxes[] = {
        {"ExpectedLocalFOB", "Estimated Cost at last cost price", 6600, 0, 1335, true},
        {"ForeignFOB", "Suppliers Currency Amount", 6600, 240, 1335, true},
        {"ExchangeRate", "Exchange Rate (Factor)", 6600, 480, 1335, true},
        {"LocalFOB", "Local Currency Amount", 6600, 720, 1335, true},
        {"ShippingCosts", "Shipping Costs", 6600, 960, 1335, true},
        {"DutyCosts", "Total Duty", 6600, 1200, 1335, true},
        {"TotalCostOfIndent", "Total Cost Of Indent", 6600, 1440, 1335, true},
        {"OrderNo", "Order #", 9660, 0, 1572, false},
        {"IndentNo", "Indent #", 9660, 240, 1572, false},
        {"BranchCode", "Branch", 9660, 480, 948, false},
        {"Branch", nullptr, 10620, 480, 2292, false},
        {"SuppCode", "Supplier", 9660, 720, 948, false},
        {"Suppname", nullptr, 10620, 720, 2292, false},
        {"OrderDate", "Order Date", 9660, 960, 948, false},
        {"ExpectedDate", "Expected Date", 9660, 1200, 948, false},
        {"ReceivedDate", "Received Date", 9660, 1440, 948, false},
        {"SupplierReference", "Supplier Ref", 11860, 1080, 1068, false},
};
constexpr int kWidthTwips = 13100;
// The small buttons left of their boxes: the supplier list and the date pickers.
const char *const kBoxButtons[][2] = {{"btnSuppCode", "SuppCode"},
                                      {"btnOrderDate", "OrderDate"},
                                      {"btnExpectedDate", "ExpectedDate"},
                                      {"btnReceivedDate", "ReceivedDate"}};
const char *const kDateBoxes[] = {"OrderDate", "ExpectedDate", "ReceivedDate"};

// The header boxes whose right-click menu copies their value onto every line.
const char *const kAllocatingBoxes[] = {"OrderNo", "IndentNo", "SuppCode", "OrderDate",
                                        "ExpectedDate", "ExchangeRate", "LocalFOB"};

// The grid's cell editors, each handed to the window as it opens.
class OrderCellDelegate : public QStyledItemDelegate {
public:
    OrderCellDelegate(std::function<void(QLineEdit *, int column)> opened, QObject *parent)
            : QStyledItemDelegate(parent), m_opened(std::move(opened))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) m_opened(line, index.column());
        return editor;
    }

private:
    std::function<void(QLineEdit *, int)> m_opened;
};

} // namespace

PurchOrdCapture::PurchOrdCapture(std::shared_ptr<Database> db, const PurchaseSelection &selection, OrderView view,
                                 QWidget *parent)
        : MdiChild(kp::InstanceCapture.toString(), parent), m_db(std::move(db)), m_selection(selection), m_view(view)
{
    // An indent names the lines of one order type: called up by indent, and
    // for costing and checking in whatever the key, the window takes only the
    // lines of the order type chosen.
    m_selection.typeOnly =
            view == OrderView::Costing || view == OrderView::CheckIn || selection.key == OrderKey::IndentNo;
    setCaption(viewCaption(view));
    setTag(layoutName(selection.type));
    resizeTwips(this, kWidthTwips, kHeightTwips);
    resize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    buildControls();
    m_loaded = load();
    // Coming back to the window ends a column drag left unfinished.
    if (QMdiArea *area = FormRegistry::global().mdiArea()) onFormActivate(area, this, [this] { endColumnDrag(); });
}

PurchOrdCapture::~PurchOrdCapture()
{
    if (m_model) m_model->setRecordset(nullptr);
}

PurchOrdCapture *PurchOrdCapture::current()
{
    return qobject_cast<PurchOrdCapture *>(FormRegistry::global().find(kp::InstanceCapture.toString()));
}

void PurchOrdCapture::showPlaced()
{
    showForm();
    // Centred at the window's full height, as it loads; the costing and
    // check-in views, made lower by the loading, keep that top.
    const int loadedHeight = height();
    const bool lowered = loadedHeight < twipsToPixels(kHeightTwips);
    if (lowered) resizeForm(this, QSize(width(), twipsToPixels(kHeightTwips)));
    centreInMainWindow(this);
    if (lowered) resizeForm(this, QSize(width(), loadedHeight));
    QMdiSubWindow *sub = formSubWindow(this);
    if (!sub || !sub->mdiArea()) return;
    // The frame's own width is kept beside the form's.
    const int frame = sub->width() - width();
    const int wide = sub->mdiArea()->viewport()->width() - twipsToPixels(200) - frame;
    if (wide > 0) resizeForm(this, QSize(wide, height()));
    moveFormTwips(this, 50, formTopTwips(this));
}

bool PurchOrdCapture::closeCurrent()
{
    PurchOrdCapture *form = current();
    if (!form) return true;
    if (!form->m_model->submitRow()) return false;
    form->saveChangedNotes();
    form->close();
    return true;
}

void PurchOrdCapture::buildControls()
{
    auto button = [this](const char *name, const QString &caption, int left, int top, int width) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // A button designed a little left of the window starts at its edge
        // and ends where it was designed to, short of the next.
        placeTwips(b, std::max(0, left), top, width + std::min(0, left), 852);
        return b;
    };
    auto *exit = button("Exit", QStringLiteral("E&xit"), -60, 0, 1152);
    connect(exit, &QPushButton::clicked, this, &PurchOrdCapture::Exit_Click);
    const bool costingViews = m_view == OrderView::Costing || m_view == OrderView::CheckIn;
    auto *print = button("ButtonPrint", QStringLiteral("&Print Order"), 1080, 0, 1332);
    print->setEnabled(!costingViews);
    connect(print, &QPushButton::clicked, this, &PurchOrdCapture::ButtonPrint_Click);
    // Places the order; by indent number it builds the indent's purchase journal.
    auto *place = button("PlaceOnOrder", costingViews ? QStringLiteral("Accounts") : QStringLiteral("Place &Order"), 2400,
                         0, 1332);
    connect(place, &QPushButton::clicked, this, &PurchOrdCapture::PlaceOnOrder_Click);
    auto *cost = button("Cost", QStringLiteral("&Cost"), -60, 840, 1152);
    connect(cost, &QPushButton::clicked, this, &PurchOrdCapture::Cost_Click);
    cost->setEnabled(costingViews);
    auto *costing = button("PrintCosting", QStringLiteral("Print Cos&ting"), 1080, 840, 1332);
    costing->setEnabled(costingViews);
    connect(costing, &QPushButton::clicked, this, &PurchOrdCapture::PrintCosting_Click);
    auto *receive = button("Receive", QStringLiteral("&Receive Goods"), 2400, 840, 1332);
    receive->setEnabled(costingViews);
    connect(receive, &QPushButton::clicked, this, &PurchOrdCapture::Receive_Click);

    for (const BoxDesign &d : kBoxes) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QLatin1String(d.name));
        if (d.right) box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        placeTwips(box, d.left, d.top, d.width, 255);
        box->installEventFilter(this);
        if (d.label) {
            auto *l = new QLabel(QLatin1String(d.label), this);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            const int width = d.left == 11860 ? 1100 : (d.left == 6600 ? 2760 : 1320);
            // The right column's labels leave room for the small buttons before their boxes.
            placeTwips(l, d.left - width - (d.left == 9660 ? 300 : 60), d.top, width, 255);
            l->setBuddy(box);
        }
    }
    // The boxes whose values are allocated to the lines take no more than the lines' columns hold.
    LimitFieldLengths(*m_db, QStringLiteral("PurchaseOrders"),
                      {{box(QStringLiteral("OrderNo")), QStringLiteral("OrderNo")},
                       {box(QStringLiteral("IndentNo")), QStringLiteral("IndentNo")},
                       {box(QStringLiteral("SuppCode")), QStringLiteral("Supplier")},
                       {box(QStringLiteral("BranchCode")), QStringLiteral("SupplierBranchCode")}});
    // The supplier's reference is the purchase journal's: no more than the ledger's rows hold.
    LimitFieldLengths(*m_db, QStringLiteral("LedTrans"),
                      {{box(QStringLiteral("SupplierReference")), QStringLiteral("Transaction")}});
    // The date boxes show a whole short date; the supplier reference's label,
    // right of them, starts where they end.
    const QString widestDate = vb::Format(Variant(vb::DateSerial(2026, 12, 28)), QStringLiteral("Short Date"));
    int datesEnd = 0;
    for (const char *name : kDateBoxes) {
        QLineEdit *date = box(QLatin1String(name));
        reserveTextWidth(date, widestDate);
        datesEnd = std::max(datesEnd, date->geometry().right() + 1);
    }
    for (QLabel *l : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        if (l->buddy() == box(QStringLiteral("SupplierReference")) && l->x() < datesEnd + 4)
            l->setGeometry(datesEnd + 4, l->y(), l->geometry().right() + 1 - datesEnd - 4, l->height());
    for (const auto &[name, target] : kBoxButtons) {
        const QLineEdit *of = box(QLatin1String(target));
        QToolButton *b = makeSelectItemPictureButton(this, QLatin1String(name), 9660 - 270,
                                                     int(pixelsToTwips(of->y())), 252, 252);
        const QString field = QLatin1String(target);
        connect(b, &QToolButton::clicked, this, [this, field] {
            field == QLatin1String("SuppCode") ? SuppCode_DblClick() : pickDate(box(field));
        });
    }
    // Rows of the supplier list dropped on the supplier; a row dragged over
    // the window, its boxes, buttons and labels brings the window forward and
    // is refused there.
    installEventFilter(this);
    QList<QWidget *> refused{this};
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPushButton *>(w) || qobject_cast<QLabel *>(w)) {
            w->installEventFilter(this);
            refused << w;
        }
    takeDropsOn(this, {box(QStringLiteral("SuppCode")), box(QStringLiteral("Suppname"))}, refused);
    // Their right-click menu is the window's own (opened on the press), never the text box's standard one.
    for (const char *name : kAllocatingBoxes) box(QLatin1String(name))->setContextMenuPolicy(Qt::PreventContextMenu);
    box(QStringLiteral("ExchangeRate"))
            ->setToolTip(QStringLiteral("An exchange rate (factor) to used to cost the items into your trading currency."));
    box(QStringLiteral("ExpectedLocalFOB"))
            ->setToolTip(QStringLiteral("This is the expected total cost of the order at previous unit cost prices."));
    box(QStringLiteral("ForeignFOB"))->setToolTip(QStringLiteral("Amount in suppliers currency (calculated by the system)"));

    auto *notesLabel = new QLabel(QStringLiteral("Notes / Special Instructions"), this);
    notesLabel->setObjectName(QStringLiteral("lblNotes"));
    placeTwips(notesLabel, 0, 1680, 3000, 200);
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("txtOrderNotes"));
    placeTwips(m_notes, 0, 1860, 12700, 432);
    limitMemoLength(m_notes, kNotesLimit);
    // Tab leaves the notes for the next control, as it leaves every box of the
    // window; it types no tab character into them.
    m_notes->setTabChangesFocus(true);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("TDBGridS1"));
    m_grid->setProperty("Tag", QStringLiteral("PurchaseOrderTDBGridS1"));
    placeTwips(m_grid, 0, 2280, 12700, 3252);
    m_model = new RecordsetModel(this);
    m_model->setObjectName(QStringLiteral("Data1"));
    m_grid->setModel(m_model);
    // Leaving a row writes it; when the write is refused (its message shown)
    // the grid goes back to that row, for the clerk to mend it.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &previous) {
                if (m_returningToRow || !m_model->isLive() || m_model->submitRow()) return;
                m_returningToRow = true;
                m_grid->setCurrentIndex(previous);
                m_returningToRow = false;
            });
    // The number columns grow with the figures of the lines brought into view:
    // loaded, read again, typed and recomputed, or scrolled to.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { fitFigureColumns(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { fitFigureColumns(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { fitFigureColumns(); });
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fitFigureColumns(); });
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // A stock code typed into a line of an order being captured completes from the stock items.
    m_grid->setItemDelegate(new OrderCellDelegate(
            [this](QLineEdit *cell, int column) {
                if (capturingStock(column))
                    installMasterCodeTypeAhead(cell, QStringLiteral("Stock"), [] { return MainBranchCode; });
            },
            m_grid));
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    m_grid->horizontalHeader()->viewport()->installEventFilter(this);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { endColumnDrag(); });
    // The keyboard order: the header's boxes (the branch's name before its
    // code), the buttons, the small list and date buttons, the notes; then
    // the lines. A disabled button is passed over.
    const char *const tabOrder[] = {"Branch",        "BranchCode",       "IndentNo",     "OrderNo",
                                    "ExpectedLocalFOB", "ForeignFOB",    "ShippingCosts", "LocalFOB",
                                    "DutyCosts",     "SuppCode",         "Suppname",     "ExchangeRate",
                                    "TotalCostOfIndent", "OrderDate",    "ExpectedDate", "ReceivedDate",
                                    "SupplierReference", "Exit",         "ButtonPrint",  "PlaceOnOrder",
                                    "Cost",          "PrintCosting",     "Receive",      "btnSuppCode",
                                    "btnOrderDate",  "btnExpectedDate",  "btnReceivedDate", "txtOrderNotes",
                                    "TDBGridS1"};
    QWidget *previous = nullptr;
    for (const char *name : tabOrder) {
        QWidget *w = findChild<QWidget *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        if (previous && w) setTabOrder(previous, w);
        if (w) previous = w;
    }
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to) {
                // The grid's own move is undone: the layout rows say where columns stand.
                m_grid->horizontalHeader()->blockSignals(true);
                m_grid->horizontalHeader()->moveSection(to, from);
                m_grid->horizontalHeader()->blockSignals(false);
                if (moveOrderLayoutColumn(*m_db, layoutKey(), from, to)) PurchOrdLayout();
            });
}

void PurchOrdCapture::resizeEvent(QResizeEvent *event)
{
    MdiChild::resizeEvent(event);
    if (!m_grid) return;
    placeGrid();
}

QLineEdit *PurchOrdCapture::box(const QString &name) const { return findChild<QLineEdit *>(name); }

LayoutKey PurchOrdCapture::layoutKey() const { return {tag(), caption()}; }

bool PurchOrdCapture::load()
{
    // Each stage of the loading is trapped: the error handler's answer runs
    // the failed stage again, goes on with the next one, ends the program or
    // leaves the loading (the window is then not shown).
    TrapScope trap(QStringLiteral("Retrieve Suppliers Order"));
    trap.step([&] {
        const ListSource src = orderLinesSource(programState().CurrentCompanyCode, m_selection);
        m_lines = std::make_unique<Recordset>(*m_db, src.sql, RecordsetType::Dynaset, src.binds);
        m_model->setRecordset(m_lines.get());
        const bool creating = m_view == OrderView::CreateNew || m_view == OrderView::ContinueCreate;
        // The grid itself deletes lines of a new order called up by its number only.
        m_model->setEditing(creating, true, m_view == OrderView::CreateNew && m_selection.key == OrderKey::OrderNo);
        RecordsetModel::EditHooks hooks;
        hooks.onAddNew = [this](RecordBinder &row) {
            fillNewLineKeys(row);
            beginUnstoredLineSerials(row);
        };
        hooks.beforeColUpdate = [this](int row, int column, const Variant &v) { onBeforeColUpdate(row, column, v); };
        hooks.afterColUpdate = [this](int row, int column) { onAfterColUpdate(row, column); };
        m_model->setEditHooks(hooks);
    });
    trap.step([&] {
        ensureOrderLayout(*m_db, layoutKey(), orderLineFields());
        PurchOrdLayout();
    });
    trap.step([&] {
        applyViewSettings();
        // The branch of the order is its first line's: a blank one stays blank.
        if (m_lines && !m_lines->bof() && !m_lines->eof()) {
            m_lines->moveFirst();
            QString code = NonBlankText(m_lines->value("SupplierBranchCode")).trimmed();
            box(QStringLiteral("BranchCode"))->setText(code);
            if (!code.isEmpty()) box(QStringLiteral("Branch"))->setText(GetBranchName(code));
            // An order called up by its number shows the indent it is checked in by.
            if (m_selection.key == OrderKey::OrderNo)
                box(QStringLiteral("IndentNo"))->setText(NonBlankText(m_lines->value("IndentNo")).trimmed());
        }
        // Only the job card paths give the order a job card.
        box(QStringLiteral("OrderNo"))->setProperty("Tag", m_selection.jobCard);
    });
    trap.step([&] {
        RetrieveTotals();
        if (m_view == OrderView::CheckIn) box(QStringLiteral("ReceivedDate"))->setText(vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date")));
    });
    trap.step([&] { RetrieveDutyRates(); });
    trap.step([&] {
        // A new local order is in the company's own currency, and is its own
        // indent: its lines carry its number as their indent number, by which
        // it is checked in.
        if (m_view == OrderView::CreateNew && m_selection.type == OrderType::Local) {
            box(QStringLiteral("ExchangeRate"))->setText(QStringLiteral("1"));
            if (box(QStringLiteral("IndentNo"))->text().trimmed().isEmpty())
                box(QStringLiteral("IndentNo"))->setText(box(QStringLiteral("OrderNo"))->text().trimmed());
        }
        if (m_notes->isEnabled()) {
            m_notesOrderNo = box(QStringLiteral("OrderNo"))->text().trimmed();
            m_notesLoaded = readOrderNotes(*m_db, programState().CurrentCompanyCode, m_notesOrderNo);
            m_notes->setPlainText(m_notesLoaded);
        }
    });
    return !trap.left();
}

// A line begun on the grid's new-row line belongs to the order shown before
// its first write, whichever cell is typed first: the company, the main branch
// (the stock look-up's branch for a blank one; a stock item found replaces it),
// the order and indent numbers and the job card of the header, the supplier
// or stock code the window was called up by (a new order is called up by its
// number alone), so that the line is found again with the order,
// and the order's type: that of its stored lines (an order called up as the
// other type keeps its own), else the type chosen.
void PurchOrdCapture::fillNewLineKeys(RecordBinder &row)
{
    const auto put = [&row](const char *field, const QString &value) {
        if (!value.trimmed().isEmpty()) row.setValue(QLatin1String(field), value.trimmed());
    };
    const OrderType type = storedOrderType(*m_db, programState().CurrentCompanyCode,
                                           box(QStringLiteral("OrderNo"))->text())
                                   .value_or(m_selection.type);
    row.setValue(QStringLiteral("Imported"), Variant(storedAsImported(type)));
    put("CompanyCode", programState().CurrentCompanyCode);
    put("BranchCode", MainBranchCode);
    put("OrderNo", box(QStringLiteral("OrderNo"))->text());
    put("IndentNo", box(QStringLiteral("IndentNo"))->text());
    put("JobOrBatchNo", jobCardOfOrder(box(QStringLiteral("OrderNo"))->text()));
    // A new order's For value is its new number, whatever key is chosen: it
    // names no supplier or stock item for its lines.
    if (m_view == OrderView::CreateNew) return;
    if (m_selection.key == OrderKey::Supplier) put("Supplier", m_selection.forValue);
    if (m_selection.key == OrderKey::StockCode) put("StockCode", m_selection.forValue);
}

// Each line begun on the new-row line has a key of its own for the serial
// numbers captured before it is stored, so that two new lines of one item
// never share them; the insert of the line moves them to the stored line's
// capture in the insert's own transaction. What a line given up (never
// stored) left there goes when the next line is begun or the window closes.
void PurchOrdCapture::beginUnstoredLineSerials(RecordBinder &row)
{
    static int lines = 0;
    discardUnstoredLineSerials();
    m_unstoredSerialsKey = Sessions::makeDocKey(Sessions::currentSessionId(), kp::InstanceCapture.toString(),
                                                QString::number(++lines));
    row.setInsertHook([this, key = m_unstoredSerialsKey](Bookmark inserted) {
        adoptUnstoredLineSerials(*m_db, programState().CurrentCompanyCode, key, inserted);
    });
}

void PurchOrdCapture::discardUnstoredLineSerials()
{
    if (m_unstoredSerialsKey.isEmpty()) return;
    try {
        deleteCapturedUnits(*m_db, programState().CurrentCompanyCode, m_unstoredSerialsKey);
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("PurchOrdCapture"));
    }
}

void PurchOrdCapture::applyViewSettings()
{
    const bool creating = m_view == OrderView::CreateNew || m_view == OrderView::ContinueCreate;
    const bool costingViews = !creating;
    const QString forText = m_selection.forValue.trimmed();
    box(QStringLiteral("BranchCode"))->setText(m_selection.branch);
    box(QStringLiteral("Branch"))->setText(m_selection.branchName);
    if (m_view == OrderView::CreateNew || m_selection.key == OrderKey::OrderNo)
        box(QStringLiteral("OrderNo"))->setText(forText);
    if (m_view == OrderView::CheckIn || (m_view != OrderView::CreateNew && m_selection.key == OrderKey::IndentNo))
        box(QStringLiteral("IndentNo"))->setText(forText);
    // The order number of an indent is not typed over.
    box(QStringLiteral("OrderNo"))
            ->setEnabled(!costingViews && !(m_view == OrderView::ContinueCreate && m_selection.key == OrderKey::IndentNo));
    if (m_view == OrderView::CreateNew) {
        const QString today = vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date"));
        box(QStringLiteral("OrderDate"))->setText(today);
        box(QStringLiteral("ExpectedDate"))->setText(today);
    }
    // The notes belong to an order captured by its number.
    m_notes->setEnabled(creating && m_selection.key == OrderKey::OrderNo);
    // Costing and checking in show no notes: the grid stands right under the header.
    findChild<QLabel *>(QStringLiteral("lblNotes"))->setVisible(creating);
    m_notes->setVisible(creating);
    m_gridTopTwips = creating ? kGridTopTwips : kCostingGridTopTwips;
    if (costingViews) {
        resizeTwips(this, kWidthTwips, kCostingHeightTwips);
        resize(width(), twipsToPixels(kCostingHeightTwips));
    }
    placeGrid();
}

void PurchOrdCapture::placeGrid()
{
    const int top = twipsToPixels(m_gridTopTwips);
    m_grid->setGeometry(0, top, std::max(100, width()), std::max(60, height() - top));
    m_notes->setGeometry(0, twipsToPixels(1860), std::max(100, width()), twipsToPixels(432));
    fitFigureColumns();
}

bool PurchOrdCapture::capturingStock(int column) const
{
    return (m_view == OrderView::CreateNew || m_view == OrderView::ContinueCreate) && column >= 0 &&
           size_t(column) < m_model->columns().size() &&
           m_model->columns()[size_t(column)].field == QLatin1String("StockCode");
}

void PurchOrdCapture::showStockPickList()
{
    if (CustPickList *list = pickList(PickListKind::StockItems)) list->showFor(kp::PickCapture.toString());
}

void PurchOrdCapture::pickDate(QLineEdit *field)
{
    CalendarTargetControl = field;
    Calendar::CalendarSelfLoad();
}

void PurchOrdCapture::HandleSupplierDrop(const PickDrag &drag)
{
    if (pickDragFrom(drag, keys::picklists::SuppliersCaption)) {
        box(QStringLiteral("SuppCode"))->setText(drag.code);
        box(QStringLiteral("Suppname"))->setText(drag.name);
    } else {
        Msg::show(PurchasingMessages::onlySuppliersDropped());
        box(QStringLiteral("SuppCode"))->setFocus(Qt::OtherFocusReason);
    }
    // The supplier list is put away either way (once the drag is over: it may be the drag's source).
    unloadDragSource(pickList(PickListKind::Suppliers));
}

void PurchOrdCapture::SuppCode_DblClick()
{
    // The list opens on an empty code search, which takes the focus.
    if (CustPickList *list = pickList(PickListKind::Suppliers)) list->showForCode(kp::PickCapture.toString(), QString());
}

void PurchOrdCapture::RetrieveTotals()
{
    showTotals(::RetrieveTotals(*m_db, programState().CurrentCompanyCode, m_selection,
                                box(QStringLiteral("BranchCode"))->text(), box(QStringLiteral("ExchangeRate"))->text()));
}

void PurchOrdCapture::showTotals(const OrderTotals &t)
{
    if (t.hasLines) {
        if (t.suppCode) box(QStringLiteral("SuppCode"))->setText(*t.suppCode);
        if (t.suppName) box(QStringLiteral("Suppname"))->setText(*t.suppName);
        box(QStringLiteral("ExpectedDate"))->setText(t.expectedDate.trimmed());
        box(QStringLiteral("OrderDate"))->setText(t.orderDate.trimmed());
        box(QStringLiteral("OrderNo"))->setProperty("Tag", t.jobCard.trimmed());
    }
    box(QStringLiteral("ExchangeRate"))->setText(t.exchangeRate.trimmed());
    box(QStringLiteral("ExpectedLocalFOB"))->setText(t.expectedLocalFob);
    box(QStringLiteral("LocalFOB"))->setText(t.localFob);
    box(QStringLiteral("ForeignFOB"))->setText(t.foreignFob);
    box(QStringLiteral("ShippingCosts"))->setText(t.shippingCosts);
    box(QStringLiteral("DutyCosts"))->setText(t.dutyCosts);
    box(QStringLiteral("TotalCostOfIndent"))->setText(t.totalCostOfIndent);
}

void PurchOrdCapture::RetrieveDutyRates()
{
    m_dutyGroups = std::make_shared<DutyRateGroups>(
            ::RetrieveDutyRates(*m_db, programState().CurrentCompanyCode, m_selection));
    ArrayGrid::follow(m_dutyGroups);
}

int PurchOrdCapture::GetColumnNo(const QString &field) const
{
    for (int i = 0; i < int(m_model->columns().size()); ++i)
        if (m_model->columns()[size_t(i)].field == field) return i;
    return -1;
}

void PurchOrdCapture::PurchOrdLayout()
{
    // New columns start the grid's rows afresh: a line being typed is written
    // first. When its writing is refused the line stays as typed and the
    // layout waits for the next time it is applied.
    if (!m_model->submitRow()) return;
    // A column that no layout row names keeps what the grid shows in it now.
    std::vector<LayoutColumn> shown;
    for (const GridColumn &g : m_model->columns()) shown.push_back({g.field, g.heading, g.visible});
    const AppliedLayout a = applyOrderLayout(*m_db, layoutKey(), orderLineFields(), shown);
    for (int i = 0; i < a.invalidRows; ++i) Msg::show(PurchasingMessages::invalidFormLayout());
    std::vector<GridColumn> columns;
    for (const LayoutColumn &c : a.columns) {
        GridColumn g = GridColumn::of(c.field, c.heading, 0, c.visible, false);
        const int f = m_lines ? m_lines->fieldIndex(c.field) : -1;
        // The number columns show "0.00##": the doubles, and the money columns
        // (ExpTotC, ForeignPri, ForeignFob, ForeignTot), which are stored as currency.
        if (f >= 0 && (m_lines->field(f).type() == 7 || m_lines->field(f).type() == 5))
            g.displayFormat = QStringLiteral("0.00##");
        if (c.field == QLatin1String("CompanyCode")) g.locked = true;
        columns.push_back(g);
    }
    m_model->setColumns(std::move(columns));
    m_model->apply(m_grid);
    fitFigureColumns();
    // The layout editor of this view works on the same rows: it shows them as
    // they now stand, so that its next double click switches what is shown.
    if (auto *editor = FormRegistry::global().find<FormLayout>(QStringLiteral("FormLayout"));
        editor && editor->key() == layoutKey())
        editor->reread();
}

void PurchOrdCapture::fitFigureColumns()
{
    // A figure shows whole, never cut short: a number column is widened (never
    // narrowed) to the widest figure of the lines in view, as the grid draws
    // them. Only the lines in view are measured, so that a long order costs no
    // more than a screenful each time.
    if (!m_model || !m_grid) return;
    const int rows = m_model->rowCount();
    if (rows <= 0) return;
    const int height = m_grid->viewport()->height();
    const int first = std::max(0, m_grid->rowAt(0));
    int last = m_grid->rowAt(std::max(0, height - 1));
    if (last < 0) last = rows - 1;
    QStyleOptionViewItem option;
    option.initFrom(m_grid);
    const int gridLine = m_grid->showGrid() ? 1 : 0;
    const std::vector<GridColumn> &columns = m_model->columns();
    for (int c = 0; c < int(columns.size()); ++c) {
        if (m_grid->isColumnHidden(c) || columns[size_t(c)].displayFormat != QLatin1String("0.00##")) continue;
        int width = m_grid->columnWidth(c);
        for (int r = first; r <= std::min(last, rows - 1); ++r) {
            const QModelIndex cell = m_model->index(r, c);
            width = std::max(width, m_grid->itemDelegateForIndex(cell)->sizeHint(option, cell).width() + gridLine);
        }
        if (width > m_grid->columnWidth(c)) m_grid->setColumnWidth(c, width);
    }
}

void PurchOrdCapture::writeCell(int row, const QString &field, const Variant &value)
{
    RecordBinder *b = m_model->rowBinder();
    if (!b) return;
    b->setValue(field, value);
    if (row >= 0) emit m_model->dataChanged(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
}

void PurchOrdCapture::onBeforeColUpdate(int row, int column, const Variant &value)
{
    if (m_filling) return;
    const QString field = m_model->columns()[size_t(column)].field;
    const CompanySettings settings(m_db, programState().CurrentCompanyCode, m_selection.branch);
    LineEditSettings s;
    s.addUserName = settings.flag(QStringLiteral("PurchaseOrdersAddUsername"));
    s.serialTracking = settings.flag(QStringLiteral("SerialNumberTracking"));
    s.userName = programState().CurrentUserName;
    RecordBinder *b = m_model->rowBinder();
    const LineEdit e = lineArithmetic(field, value, [b](const QString &f) { return b ? b->value(f) : Variant(); }, s);
    for (const CellWrite &w : e.writes) writeCell(row, w.field, w.value);
    if (field == QLatin1String("IndentNo") && b) {
        // The indent typed over on a stored line: the serial numbers captured
        // for it follow the line to the new indent's capture, in the write of
        // the row (a new line's are adopted by its insert).
        b->setWriteHook([this, b] {
            if (b->isAdding()) return;
            moveOrderLineCapture(*m_db, programState().CurrentCompanyCode, b->recordset()->bookmark(),
                                 b->value(QStringLiteral("IndentNo")).toText());
        });
    }
    if (e.captureSerials && b) {
        // The capture of a stored line lasts until the order is received: keyed
        // by the order and the line, not the session. A line not stored yet has
        // no ID: its serial numbers wait under this window's key for the line
        // being added and follow the line when it is stored.
        // A line of an order not yet on an indent (or without a branch or item) holds Nulls: they read as blank.
        const QString company = programState().CurrentCompanyCode;
        const QString branch = b->value(QStringLiteral("BranchCode")).toText();
        const QString stockCode = b->value(QStringLiteral("StockCode")).toText();
        const CaptureKey key = b->isAdding()
                                       ? CaptureKey{company, m_unstoredSerialsKey,
                                                    QString::fromLatin1(kUnstoredLineReference), branch, stockCode}
                                       : orderLineCaptureKey(company, b->value(QStringLiteral("IndentNo")).toText(),
                                                             m_model->bookmarkAt(row), branch, stockCode);
        CaptureReceiptSerialNumbers(m_db, key, TextToNumber(value));
    }
}

void PurchOrdCapture::onAfterColUpdate(int row, int column)
{
    if (m_filling || (m_view != OrderView::CreateNew && m_view != OrderView::ContinueCreate)) return;
    if (m_model->columns()[size_t(column)].field != QLatin1String("StockCode")) return;
    RecordBinder *b = m_model->rowBinder();
    if (!b) return;
    const QString code = b->value(QStringLiteral("StockCode")).toString();
    const QString branch = NormaliseBranchCode(b->value(QStringLiteral("BranchCode")));
    Q_UNUSED(row);
    InsertStockDetails(branch, code); // a code not found leaves the cell as typed, without a message
}

void PurchOrdCapture::pickStockItem(const PickSelection &s) { InsertStockDetails(s.recordBranch, s.code); }

void PurchOrdCapture::InsertStockDetails(const QString &itemBranch, const QString &code)
{
    // Lines are filled from stock items only while an order is captured: an
    // item picked in a list left open for an earlier order window does not
    // replace the item of a line being costed or checked in.
    if (m_view != OrderView::CreateNew && m_view != OrderView::ContinueCreate) return;
    StockLineRequest r;
    r.company = programState().CurrentCompanyCode;
    r.itemBranch = itemBranch;
    r.code = code;
    r.orderNo = box(QStringLiteral("OrderNo"))->text();
    r.orderDate = box(QStringLiteral("OrderDate"))->text();
    r.expectedDate = box(QStringLiteral("ExpectedDate"))->text();
    r.today = vb::Date::today();
    const std::optional<std::vector<CellWrite>> cells = stockLineCells(*m_db, calendarService(), r);
    if (!cells) return;
    int row = m_grid->currentIndex().row();
    if (row < 0) row = m_model->newRowLine();
    if (row < 0) return;
    m_filling = true;
    // The first cell through the grid begins the row's edit (a new row on the new-row line).
    const int stockColumn = GetColumnNo(QStringLiteral("StockCode"));
    m_model->setData(m_model->index(row, std::max(0, stockColumn)), cells->front().value.toString());
    RecordBinder *b = m_model->rowBinder();
    if (!b) {
        m_filling = false;
        return;
    }
    // A cell holding a database null is not blank (below): a null the stock
    // item gave, or one a stored line holds in a cell not written here. The
    // cells a new line was never given are blank, as are the header's date
    // texts that are no date.
    const bool storedLine = !b->isAdding();
    QSet<QString> written, heldNull;
    for (const CellWrite &w : *cells) {
        written.insert(w.field.toLower());
        // The header's date texts go into date cells as dates, as a typed cell is read;
        // one that is no date leaves the cell blank (the blank-cell rule below fills it).
        const int f = m_lines->fieldIndex(w.field);
        if (f >= 0 && w.value.isText() && m_lines->field(f).fieldType() == FieldType::Date) {
            b->setValue(w.field, fieldValueFromText(w.value.toString(), FieldTextRule::of(m_lines->field(f)))
                                         .value_or(Variant::null()));
        } else {
            b->setValue(w.field, w.value);
            if (w.value.isNull()) heldNull.insert(w.field.toLower());
        }
    }
    // The supplier of the line.
    const QString windowSupplier = box(QStringLiteral("SuppCode"))->text();
    const Variant lineSupplier = b->value(QStringLiteral("Supplier"));
    const QString windowBranch = box(QStringLiteral("BranchCode"))->text();
    if (lineSupplier.isNull() || lineSupplier.toString().trimmed().isEmpty()) {
        b->setValue(QStringLiteral("Supplier"), NonBlankText(Variant(windowSupplier)));
        b->setValue(QStringLiteral("SupplierBranchCode"), NonBlankText(Variant(windowBranch)));
    } else if (lineSupplier.toString() != windowSupplier && !windowSupplier.trimmed().isEmpty()) {
        if (Msg::show(PurchasingMessages::changeSupplierQuestion(lineSupplier.toString(), windowSupplier)) == vbYes) {
            b->setValue(QStringLiteral("SupplierBranchCode"), NonBlankText(Variant(windowBranch)));
            b->setValue(QStringLiteral("Supplier"), NonBlankText(Variant(windowSupplier)));
        }
    }
    // Blank cells get their defaults.
    const QString jobCard = jobCardOfOrder(b->value(QStringLiteral("OrderNo")).toText());
    for (const GridColumn &c : m_model->columns()) {
        const Variant held = b->value(c.field);
        if (!IsBlank(held)) continue;
        const QString key = c.field.toLower();
        if (held.isNull() && (heldNull.contains(key) || (storedLine && !written.contains(key)))) continue;
        const int f = m_lines->fieldIndex(c.field);
        if (f >= 0 && m_lines->field(f).type() == 8) { // a date field
            const Variant order(box(QStringLiteral("OrderDate"))->text());
            vb::Date d = vb::Date::today();
            try {
                if (!box(QStringLiteral("OrderDate"))->text().trimmed().isEmpty()) d = order.toDate();
            } catch (const TavError &) {
            }
            b->setValue(c.field, Variant(d));
        } else if (c.field == QLatin1String("JobOrBatchNo")) {
            b->setValue(c.field, jobCard);
        } else if (c.field == QLatin1String("OrderNo")) {
            b->setValue(c.field, box(QStringLiteral("OrderNo"))->text());
        } else {
            b->setValue(c.field, f >= 0 && m_lines->field(f).type() == 10 ? Variant(QStringLiteral("0")) : Variant(0));
        }
    }
    m_filling = false;
    emit m_model->dataChanged(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
}

void PurchOrdCapture::pickSupplier(const PickSelection &s)
{
    box(QStringLiteral("SuppCode"))->setText(s.code);
    box(QStringLiteral("Suppname"))->setText(s.name);
    QString branch = s.recordBranch;
    box(QStringLiteral("BranchCode"))->setText(branch);
    box(QStringLiteral("Branch"))->setText(GetBranchName(branch));
}

std::vector<std::int64_t> PurchOrdCapture::loadedLineIds() const
{
    std::vector<std::int64_t> ids;
    m_model->ensureRows(INT_MAX);
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (row != m_model->newRowLine())
            if (const Bookmark b = m_model->bookmarkAt(row)) ids.push_back(b);
    return ids;
}

void PurchOrdCapture::followSelectionKey(OrderKey key, const QString &value)
{
    const QString v = value.trimmed();
    if (m_selection.key != key || v.isEmpty()) return;
    m_selection.forValue = v;
}

void PurchOrdCapture::rereadLines(const std::vector<std::int64_t> &kept)
{
    const ListSource src = orderLinesSource(programState().CurrentCompanyCode, m_selection, kept);
    auto lines = std::make_unique<Recordset>(*m_db, src.sql, RecordsetType::Dynaset, src.binds);
    m_model->setRecordset(lines.get());
    m_lines = std::move(lines);
}

std::vector<std::int64_t> PurchOrdCapture::loadedLinesOfOrder(const QString &orderNo) const
{
    std::vector<std::int64_t> ids;
    const QString number = orderNo.trimmed();
    m_model->ensureRows(INT_MAX);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (row == m_model->newRowLine()) continue;
        const QString lineOrder = m_model->value(row, QStringLiteral("OrderNo")).toText().trimmed();
        if (lineOrder == number || lineOrder.isEmpty())
            if (const Bookmark b = m_model->bookmarkAt(row)) ids.push_back(b);
    }
    return ids;
}

bool PurchOrdCapture::showsOneOrder() const
{
    return m_view == OrderView::CreateNew || m_selection.key == OrderKey::OrderNo;
}

QString PurchOrdCapture::jobCardOfOrder(const QString &orderNo) const
{
    if (showsOneOrder()) return box(QStringLiteral("OrderNo"))->property("Tag").toString().trimmed();
    return storedOrderJobCard(*m_db, programState().CurrentCompanyCode, orderNo);
}

PurchOrdCapture::HeaderOrderLines PurchOrdCapture::linesOfHeaderOrder() const
{
    // Lines called up by order number, or a new order's, are the order (under
    // the number the header now gives it). Lines called up by another key (a
    // supplier's, a stock item's) belong to several orders: those of the
    // header's number are the order, with the lines typed here before the
    // number was (they carry none); the other orders' lines are left as they are.
    const QString orderNo = box(QStringLiteral("OrderNo"))->text();
    return {showsOneOrder() ? loadedLineIds() : loadedLinesOfOrder(orderNo), jobCardOfOrder(orderNo)};
}

void PurchOrdCapture::allocate(PurchaseOrderAllocation allocation)
{
    if (!m_model->submitRow()) return;
    allocateTo(allocation, loadedLineIds(), box(QStringLiteral("OrderNo"))->property("Tag").toString());
}

void PurchOrdCapture::allocateTo(PurchaseOrderAllocation allocation, const std::vector<std::int64_t> &lines,
                                 const QString &jobCard)
{
    HeaderAllocationRequest r;
    r.company = programState().CurrentCompanyCode;
    r.lines = lines;
    r.allocation = allocation;
    r.sessionId = Sessions::currentSessionId();
    OrderHeader &h = r.header;
    h.orderNo = box(QStringLiteral("OrderNo"))->text();
    h.orderJobCard = jobCard;
    h.indentNo = box(QStringLiteral("IndentNo"))->text();
    h.suppCode = box(QStringLiteral("SuppCode"))->text();
    h.branchCode = box(QStringLiteral("BranchCode"))->text();
    h.orderDate = box(QStringLiteral("OrderDate"))->text();
    h.expectedDate = box(QStringLiteral("ExpectedDate"))->text();
    h.exchangeRate = box(QStringLiteral("ExchangeRate"))->text();
    h.localFob = box(QStringLiteral("LocalFOB"))->text();
    h.foreignFob = box(QStringLiteral("ForeignFOB"))->text();
    const HeaderAllocationResult res = allocateHeaderValue(m_db, r);
    if (res.exchangeRateText) box(QStringLiteral("ExchangeRate"))->setText(*res.exchangeRateText);
    if (res.refusal) {
        Msg::show(*res.refusal);
        return;
    }
    if (res.periodRefusal) Msg::show(*res.periodRefusal);
    if (res.error) {
        HandleError(*res.error, QStringLiteral("PurchOrdCapture"));
    } else if (allocation == PurchaseOrderAllocation::OrderNo) {
        followSelectionKey(OrderKey::OrderNo, h.orderNo);
    } else if (allocation == PurchaseOrderAllocation::IndentNo) {
        followSelectionKey(OrderKey::IndentNo, h.indentNo);
    } else if (allocation == PurchaseOrderAllocation::SuppCode) {
        followSelectionKey(OrderKey::Supplier, h.suppCode);
    }
    const int column = m_grid->currentIndex().column();
    rereadLines(loadedLineIds());
    // A date allocated: the grid stands on the first line again, in the column it
    // was in; the other allocations leave no line current (the lines were gone
    // through to their end).
    if (allocation == PurchaseOrderAllocation::OrderDate || allocation == PurchaseOrderAllocation::ExpectedDate)
        backToFirstLine(column);
}

void PurchOrdCapture::backToFirstLine(int column)
{
    if (m_model->rowCount() <= 0 || m_model->newRowLine() == 0) return;
    m_grid->setCurrentIndex(m_model->index(0, std::max(0, column)));
    m_grid->scrollToTop();
}

void PurchOrdCapture::hideCurrentColumn()
{
    const int column = m_grid->currentIndex().column();
    if (column < 0) return;
    if (hideOrderLayoutColumn(*m_db, layoutKey(), column)) PurchOrdLayout();
}

void PurchOrdCapture::resetLayout()
{
    resetOrderLayout(*m_db, layoutKey(), orderLineFields());
    PurchOrdLayout();
}

void PurchOrdCapture::deleteCurrentLine()
{
    // The question first, as every delete of the context menu asks it. The
    // menu deletes the line in every view, also where the grid itself takes
    // no deletes (costing, checking in).
    if (Msg::show(StockMessages::confirmDeletion()) != vbYes) return;
    const int row = m_grid->currentIndex().row();
    if (row < 0 || row == m_model->newRowLine() || !m_model->bookmarkAt(row)) {
        Msg::show(MastersMessages::noRecordToDelete());
        return;
    }
    removeLine(row);
}

void PurchOrdCapture::gridDeleteLine()
{
    const int row = m_grid->currentIndex().row();
    if (!m_model->allowsDelete() || row < 0) return;
    // On the new-row line it drops what was typed there.
    if (row == m_model->newRowLine()) {
        m_model->revertRow();
        return;
    }
    if (m_model->bookmarkAt(row)) removeLine(row);
}

void PurchOrdCapture::removeLine(int row)
{
    const Bookmark line = m_model->bookmarkAt(row);
    // A line taken into stock stays: its receipt is posted, and the indent's
    // journal and costing are built from its line.
    if (TextToNumber(m_model->value(row, QStringLiteral("Received"))) != 0) {
        Msg::show(PurchasingMessages::receivedLineNotDeleted(m_model->value(row, QStringLiteral("StockCode")).toText()));
        return;
    }
    // The serial numbers captured for the line go with it (a line stored
    // later under the same ID must not find them), their list first.
    const QString company = programState().CurrentCompanyCode;
    const CaptureKey capture = orderLineCaptureKey(company, m_model->value(row, QStringLiteral("IndentNo")).toText(),
                                                   line, QString(), QString());
    closeCaptureWindows(capture.docKey, capture.reference);
    m_model->revertRow();
    // The lines as loaded, taken before the delete changes the recordset's rows.
    const std::vector<std::int64_t> kept = loadedLineIds();
    try {
        Transaction together(*m_db);
        m_lines->setBookmark(line);
        m_lines->deleteRecord();
        deleteCapturedUnits(*m_db, company, capture.docKey, capture.reference);
        together.commit();
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("PurchOrdCapture"));
    }
    rereadLines(kept);
}

void PurchOrdCapture::SavePurchOrderMemo() { saveNotesUnder(box(QStringLiteral("OrderNo"))->text().trimmed()); }

void PurchOrdCapture::saveNotesUnder(const QString &orderNo)
{
    if (!m_notes->isEnabled()) return;
    const QString text = m_notes->toPlainText();
    try {
        saveOrderNotes(*m_db, programState().CurrentCompanyCode, box(QStringLiteral("BranchCode"))->text(), orderNo,
                       text);
        m_notesLoaded = text;
        m_notesOrderNo = orderNo;
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("SavePurchOrderMemo"));
    }
}

void PurchOrdCapture::saveChangedNotes()
{
    if (!m_notes->isEnabled()) return;
    const QString text = m_notes->toPlainText();
    const QString header = box(QStringLiteral("OrderNo"))->text().trimmed();
    // The order goes to the header's number only when its lines were given it
    // (allocated, or typed under it); a number only typed into the header
    // takes no notes with it.
    bool linesCarryHeader = false;
    if (header != m_notesOrderNo) {
        m_model->ensureRows(INT_MAX);
        for (int row = 0; row < m_model->rowCount() && !linesCarryHeader; ++row)
            linesCarryHeader = row != m_model->newRowLine() &&
                               m_model->value(row, QStringLiteral("OrderNo")).toText().trimmed() == header;
    }
    const QString orderNo = linesCarryHeader ? header : m_notesOrderNo;
    // Closing writes only notes that changed, or that the order takes with it
    // to another number; placing and printing save them whatever they hold.
    if (text == m_notesLoaded && (orderNo == m_notesOrderNo || text.isEmpty())) return;
    saveNotesUnder(orderNo);
}

void PurchOrdCapture::Exit_Click()
{
    // Restored first: a window closed maximised would leave the main window's
    // next window (the selection) maximised in its place.
    if (QMdiSubWindow *sub = formSubWindow(this); sub && sub->isMaximized()) sub->showNormal();
    close();
}

void PurchOrdCapture::PlaceOnOrder_Click()
{
    // Called up by indent number, the button builds the indent's purchase journal.
    if (m_selection.key == OrderKey::IndentNo) {
        BuildAccountsScreen();
        return;
    }
    if (!m_model->submitRow()) return;
    PlacingRequest r;
    r.company = programState().CurrentCompanyCode;
    // The lines of the order the header names are placed (called up by a
    // supplier or stock code, the other orders' lines stay as they are).
    const HeaderOrderLines order = linesOfHeaderOrder();
    r.lines = order.lines;
    r.sessionId = Sessions::currentSessionId();
    r.header.expectedDate = box(QStringLiteral("ExpectedDate"))->text();
    r.header.orderDate = box(QStringLiteral("OrderDate"))->text();
    r.header.orderNo = box(QStringLiteral("OrderNo"))->text();
    r.header.orderJobCard = order.jobCard;
    r.header.suppCode = box(QStringLiteral("SuppCode"))->text();
    r.header.branchCode = box(QStringLiteral("BranchCode"))->text();
    const PlacingResult res = placeOrder(m_db, r);
    if (res.refusal) {
        Msg::show(*res.refusal);
        return;
    }
    for (const MsgRequest &m : res.periodRefusals) Msg::show(m);
    if (!res.error) {
        // The lines now carry the header's order number and supplier.
        followSelectionKey(OrderKey::OrderNo, NonBlankText(Variant(r.header.orderNo)));
        followSelectionKey(OrderKey::Supplier, r.header.suppCode);
    }
    rereadLines(loadedLineIds());
    if (res.error) {
        HandleError(*res.error, QStringLiteral("PlaceOnOrder"));
        return;
    }
    Msg::show(PurchasingMessages::placedOnOrder());
    SavePurchOrderMemo();
}

void PurchOrdCapture::Cost_Click() { costLines(); }

bool PurchOrdCapture::costLines(bool forPosting)
{
    if (!m_model->submitRow()) return false;
    CostingRequest r;
    r.company = programState().CurrentCompanyCode;
    r.lines = loadedLineIds();
    r.selection = m_selection;
    r.windowBranch = box(QStringLiteral("BranchCode"))->text();
    r.boxes.foreignFob = box(QStringLiteral("ForeignFOB"))->text();
    r.boxes.exchangeRate = box(QStringLiteral("ExchangeRate"))->text();
    r.boxes.localFob = box(QStringLiteral("LocalFOB"))->text();
    r.boxes.shippingCosts = box(QStringLiteral("ShippingCosts"))->text();
    r.header.expectedDate = box(QStringLiteral("ExpectedDate"))->text();
    r.header.indentNo = box(QStringLiteral("IndentNo"))->text();
    r.sessionId = Sessions::currentSessionId();
    r.forPosting = forPosting;
    // A local order's lines take the indent number of the box at every pass:
    // called up by indent, the run's totals and the window then find them by
    // that number.
    const QString indent = r.header.indentNo.trimmed();
    const bool takesIndent = m_selection.type == OrderType::Local && m_selection.key == OrderKey::IndentNo;
    if (takesIndent && !indent.isEmpty()) r.selection.forValue = indent;
    const CostingResult res = runCosting(m_db, r, *m_dutyGroups);
    if (res.refusal) {
        Msg::show(*res.refusal);
        return false;
    }
    if (takesIndent && !res.error) followSelectionKey(OrderKey::IndentNo, indent);
    *m_dutyGroups = res.groups;
    ArrayGrid::follow(m_dutyGroups);
    if (res.totals) showTotals(*res.totals);
    // The run's totals end on the first line: the grid shows it current.
    const int column = m_grid->currentIndex().column();
    rereadLines(loadedLineIds());
    backToFirstLine(column);
    for (const MsgRequest &m : res.messages) Msg::show(m);
    if (res.error) {
        // A line's figures past what money holds (a quantity or price typed
        // as a run of digits): the run stops there, its pass rolled back.
        if (res.error->number() == 6)
            Msg::show(PurchasingMessages::costingTooLarge());
        else
            HandleError(*res.error, QStringLiteral("Cost"));
        return false;
    }
    return true;
}

void PurchOrdCapture::DutyCosts_DblClick() { ArrayGrid::showFor(m_dutyGroups); }

void PurchOrdCapture::closeEvent(QCloseEvent *event)
{
    // The row typed, a cell still open included, is written before the close
    // goes on.
    if (m_model->isLive() && !writeTypedRowNow(m_grid)) {
        event->ignore();
        return;
    }
    if (m_model->isLive()) {
        saveChangedNotes();
        discardUnstoredLineSerials();
    }
    MdiChild::closeEvent(event);
}

void PurchOrdCapture::endColumnDrag()
{
    if (!m_columnDragActive) return;
    m_columnDragActive = false;
    m_dragColumn = -1;
    m_grid->viewport()->unsetCursor();
}

void PurchOrdCapture::scrollGridAtEdge(int x)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastEdgeScroll < kEdgeScrollMs) return;
    const int zone = twipsToPixels(kEdgeZoneTwips);
    QScrollBar *bar = m_grid->horizontalScrollBar();
    const int left = m_grid->columnAt(0);
    int step = 0;
    if (x < zone)
        step = -1;
    else if (x > m_grid->viewport()->width() - zone && left >= 0 && left < m_model->columnCount() - 2)
        step = 1;
    if (step == 0) return;
    m_lastEdgeScroll = now;
    // One column, whatever the scroll mode.
    int next = left + step;
    while (next >= 0 && next < m_model->columnCount() && m_grid->isColumnHidden(next)) next += step;
    if (next < 0 || next >= m_model->columnCount()) return;
    bar->setValue(m_grid->horizontalScrollMode() == QAbstractItemView::ScrollPerItem
                          ? bar->value() + step
                          : bar->value() + m_grid->columnViewportPosition(next) - m_grid->columnViewportPosition(left));
}

// While arranging is on, a right button press on a grid column starts dragging
// it and its release on another column moves it there: the view's layout rows
// are renumbered and applied, the grid keeps its scroll position and selects
// the moved column. A release on no column moves nothing; a release on the
// column pressed is a plain right click (the menu, from which arranging is
// switched off again). Any other button ends a drag.
bool PurchOrdCapture::arrangeColumnsEvent(QObject *watched, QEvent *event)
{
    const bool onGrid = watched == m_grid->viewport() || watched == m_grid->horizontalHeader()->viewport();
    if (!onGrid) return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const auto gridX = [&] {
        return m_grid->viewport()->mapFromGlobal(mouse->globalPosition().toPoint()).x();
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::RightButton) {
            endColumnDrag();
            return false;
        }
        if (!PurchaseOrderDragMode()) return false;
        m_dragColumn = m_grid->columnAt(gridX());
        if (m_dragColumn < 0) return true;
        m_columnDragActive = true;
        m_grid->setCurrentIndex(m_model->index(std::max(0, m_grid->currentIndex().row()), m_dragColumn));
        m_grid->viewport()->setCursor(Qt::DragMoveCursor);
        scrollGridAtEdge(gridX());
        return true;
    case QEvent::MouseMove:
        if (!m_columnDragActive) return false;
        scrollGridAtEdge(gridX());
        return true;
    case QEvent::MouseButtonRelease: {
        if (!m_columnDragActive || mouse->button() != Qt::RightButton) return false;
        const int from = m_dragColumn;
        const QPoint at = m_grid->viewport()->mapFromGlobal(mouse->globalPosition().toPoint());
        endColumnDrag();
        const bool inside = at.x() >= 0 && at.x() < m_grid->viewport()->width();
        const int to = inside ? m_grid->columnAt(at.x()) : -1;
        if (to == from) {
            RtClick::showFor(tag(), this, mouse->globalPosition().toPoint());
            return true;
        }
        const int scrolled = m_grid->horizontalScrollBar()->value();
        try {
            if (!moveOrderLayoutColumn(*m_db, layoutKey(), from, to)) return true; // a drop on no column
        } catch (const TavError &e) {
            HandleError(e, QStringLiteral("PurchOrdCapture"));
            return true;
        }
        const int row = m_grid->currentIndex().row();
        PurchOrdLayout();
        m_grid->horizontalScrollBar()->setValue(scrolled);
        if (row >= 0) m_grid->setCurrentIndex(m_model->index(row, to));
        m_grid->selectionModel()->select(QItemSelection(m_model->index(0, to),
                                                        m_model->index(std::max(0, m_model->rowCount() - 1), to)),
                                         QItemSelectionModel::ClearAndSelect);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        endColumnDrag();
        return false;
    default: return false;
    }
}

bool PurchOrdCapture::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick:
        if (m_grid && arrangeColumnsEvent(watched, event)) return true;
        break;
    default: break;
    }
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        if (auto *b = qobject_cast<QLineEdit *>(watched)) {
            for (const char *name : kAllocatingBoxes)
                if (b->objectName() == QLatin1String(name)) {
                    RtClick::showFor(QStringLiteral("PurchOrdCapture") + b->objectName(), this, at);
                    return true;
                }
        }
        if (watched == m_grid->viewport()) {
            const QModelIndex i = m_grid->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            if (i.isValid()) m_grid->setCurrentIndex(i);
            RtClick::showFor(tag(), this, at);
            return true;
        }
        // A column's heading is part of the grid: its menu acts on that
        // column (Hide Column), the current line staying where it is.
        if (watched == m_grid->horizontalHeader()->viewport()) {
            const int column = m_grid->columnAt(static_cast<QMouseEvent *>(event)->position().toPoint().x());
            const int row = std::max(0, m_grid->currentIndex().row());
            if (column >= 0 && row < m_model->rowCount()) m_grid->setCurrentIndex(m_model->index(row, column));
            RtClick::showFor(tag(), this, at);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == box(QStringLiteral("DutyCosts"))) {
        DutyCosts_DblClick();
        return true;
    }
    const auto forward = [this](const PickDrag &) {
        if (isEnabled()) bringWindowForward(this);
    };
    if ((watched == box(QStringLiteral("SuppCode")) || watched == box(QStringLiteral("Suppname"))) &&
        acceptPickDrop(event, [this](const PickDrag &drag) { HandleSupplierDrop(drag); }, forward))
        return true;
    if (event->type() == QEvent::MouseButtonDblClick)
        for (const char *name : kDateBoxes)
            if (watched == box(QLatin1String(name))) {
                pickDate(box(QLatin1String(name)));
                return true;
            }
    if (watched == box(QStringLiteral("SuppCode")) &&
        (event->type() == QEvent::MouseButtonDblClick ||
         (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown))) {
        SuppCode_DblClick();
        return true;
    }
    // Delete is the grid's own delete, where the view lets the grid take
    // deletes: the grid selects its current line whole.
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && m_model->allowsDelete()) {
        gridDeleteLine();
        return true;
    }
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown && m_grid->currentIndex().isValid() &&
        capturingStock(m_grid->currentIndex().column())) {
        showStockPickList();
        return true;
    }
    // A double click on a line's stock code opens the Stock Items list too, not the cell's editor.
    if (event->type() == QEvent::MouseButtonDblClick && m_grid && watched == m_grid->viewport()) {
        const QModelIndex i = m_grid->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (i.isValid() && capturingStock(i.column())) {
            m_grid->setCurrentIndex(i);
            showStockPickList();
            return true;
        }
    }
    // Leaving the current row saves it.
    return MdiChild::eventFilter(watched, event);
}
