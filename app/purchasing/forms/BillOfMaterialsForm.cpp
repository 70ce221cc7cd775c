#include "purchasing/forms/BillOfMaterialsForm.h"

#include "purchasing/core/BillOfMaterials.h"
#include "purchasing/forms/PurchaseOrderRows.h"
#include "purchasing/keys.h"

#include "manufacturing/forms/FinishedGoodsReports.h"

#include "picklists/core/PickSelection.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/forms/PickLists.h"
#include "shell/core/program_state.h"
#include "stock/core/MovementRows.h"

#include "errors/handle_error.h"
#include "ui/ControlEvents.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/WindowDrops.h"
#include "ui/WindowPlace.h"
#include "ui/RecordBinder.h"
#include "ui/RecordsetModel.h"
#include "ui/msg.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/money_range.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

namespace kp = keys::purchasing;

namespace {

struct BoxDesign {
    const char *name;
    const char *labelName;
    const char *label;
    int left, top, width;
    bool right;
    int labelLeft = -1; // -1: the label stands 2400 twips wide just left of its box
    int labelWidth = 2400;
};
// The header: the finished good and its description side by side on the top
// line, the batch quantity right-aligned under the description with its label
// at the description's left; the totals in one column below the code. The
// code's label is designed 1815 twips from 3720; the desktop's font needs 100
// more, taken on its left so that it still ends where designed.
const BoxDesign kBoxes[] = {
        {"Branch", "Label1", "Finished Product Code", 5500, 0, 2000, false, 3620, 1915},
        {"IndentNo", nullptr, nullptr, 7700, 0, 3500, false},
        {"OrderNo", "Label3", "Quantity Finished Products", 10200, 480, 1000, true, 7700, 2400},
        {"ForeignFOB", "Label5", "Suppliers Currency Amount", 6120, 480, 1335, true},
        {"LocalFOB", "Label7", "Total Stock Materials Cost", 6120, 840, 1335, true},
        {"DutyCosts", "Label8", "Costs Added In Production", 6120, 1200, 1335, true},
        {"TotalCostOfIndent", "Label11", "Total Cost Of Finished Product", 6120, 1560, 1335, true, -1, 2700},
};
constexpr int kGridTop = 1920;

// The grid's columns 5 to 14: caption and width (0: the grid's default).
struct ColumnDesign {
    const char *heading;
    int width;
};
const ColumnDesign kShown[] = {
        {"Raw Material Code", 2500},  {"Raw Material Description", 3500},
        {"Qty Of Goods Produced", 0}, {"Qty Of Materials", 0},
        {"Materials Unit Cost", 0},   {"Materials Unit Foreign Cost", 0},
        {"Added Cost Per Unit", 0},   {"Added Cost Percentage", 0},
        {"Added Cost Total", 0},      {"TotalCost", 0},
};

} // namespace

BillOfMaterialsForm::BillOfMaterialsForm(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kp::InstanceBillOfMaterials.toString(), parent), m_db(std::move(db))
{
    setCaption(kp::CaptionBillOfMaterials.toString());
    setProperty("HelpContextID", kHelpContext);
    resizeTwips(this, kWidthTwips, 5628);
    resize(twipsToPixels(kWidthTwips), twipsToPixels(5628));
    buildControls();
    RefreshBOM();
    if (QMdiArea *area = FormRegistry::global().mdiArea()) onFormActivate(area, this, [this] { Form_Activate(); });
}

void BillOfMaterialsForm::Form_Activate()
{
    // Coming back to the editor shows the bill as stored, unless a row is
    // being typed: that row is neither saved half-typed nor thrown away.
    if (RecordBinder *row = m_model->rowBinder(); row && row->isDirty()) return;
    RefreshBOM();
}

BillOfMaterialsForm::~BillOfMaterialsForm()
{
    if (m_model) m_model->setRecordset(nullptr);
}

BillOfMaterialsForm *BillOfMaterialsForm::current()
{
    return qobject_cast<BillOfMaterialsForm *>(FormRegistry::global().find(kp::InstanceBillOfMaterials.toString()));
}

void BillOfMaterialsForm::buildControls()
{
    auto button = [this](const char *name, const QString &caption, int left, int top, int width) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        placeTwips(b, left, top, width, 852);
        return b;
    };
    connect(button("Exit", QStringLiteral("E&xit"), 0, 0, 1152), &QPushButton::clicked, this,
            &BillOfMaterialsForm::Exit_Click);
    connect(button("Cost", QStringLiteral("&Cost"), 0, 852, 1152), &QPushButton::clicked, this,
            &BillOfMaterialsForm::Cost_Click);
    // The make-up sheet of the bill shown, printed by the production reports window.
    connect(button("PrintCosting", QStringLiteral("Print Cos&ting"), 1200, 852, 1332), &QPushButton::clicked, this,
            &BillOfMaterialsForm::PrintCosting_Click);

    for (const BoxDesign &d : kBoxes) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QLatin1String(d.name));
        if (d.right) box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        placeTwips(box, d.left, d.top, d.width, 285);
        if (d.label) {
            auto *l = new QLabel(QLatin1String(d.label), this);
            l->setObjectName(QLatin1String(d.labelName));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            const int left = d.labelLeft >= 0 ? d.labelLeft : d.left - d.labelWidth - 60;
            placeTwips(l, left, d.top, d.labelWidth, 285);
            l->setBuddy(box);
        }
    }
    QLineEdit *branch = box(QStringLiteral("Branch"));
    branch->raise(); // over the end of its label
    // The code and description of the finished good go into every row of its
    // bill: they take no more than the rows' fields hold, so a row added for
    // a new finished good is never refused at its write for their length.
    LimitFieldLengths(*m_db, QStringLiteral("BillOfMaterials"),
                      {{branch, QStringLiteral("FinishedGoods")},
                       {box(QStringLiteral("IndentNo")), QStringLiteral("Description")}});
    branch->installEventFilter(this);
    // A finished good dragged from the "Bills Of Material" list lands on its code or description.
    for (QLineEdit *target : {branch, box(QStringLiteral("IndentNo"))}) target->installEventFilter(this);
    // A row dragged over any other part of the editor (its buttons, labels,
    // other boxes, the materials grid) brings it forward and is refused there.
    takeDropsOn(this, {branch, box(QStringLiteral("IndentNo"))}, {this});
    installMasterCodeTypeAhead(branch, QStringLiteral("Stock"), [] { return QStringLiteral("000"); });
    connect(branch, &QLineEdit::textChanged, this, [this] { RefreshBOM(); });

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("TDBGridS1"));
    placeTwips(m_grid, 0, kGridTop, 11400, 5628 - kGridTop);
    // Headings three lines high, wrapped.
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    m_grid->horizontalHeader()->setMinimumHeight(3 * fontMetrics().height() + 6);
    m_model = new RecordsetModel(this);
    m_model->setObjectName(QStringLiteral("Data1"));
    m_grid->setModel(m_model);
    // Leaving a row writes it; a refused write keeps the clerk on that row.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (current.row() == previous.row() || !m_model->isLive() || m_model->submitRow()) return;
                QMetaObject::invokeMethod(
                        this, [this, previous] { m_grid->setCurrentIndex(previous); }, Qt::QueuedConnection);
            });
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);

    // The keyboard order: the header's boxes from the finished good's code,
    // then the buttons, then the materials. The code comes first, so the
    // window gives it the focus when it is opened or a bill is chosen from
    // the list (not Exit, which Enter would press).
    QWidget *previous = nullptr;
    for (const char *name : {"Branch", "IndentNo", "OrderNo", "ForeignFOB", "LocalFOB", "DutyCosts",
                             "TotalCostOfIndent", "Exit", "Cost", "PrintCosting", "TDBGridS1"}) {
        QWidget *w = findChild<QWidget *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
}

QLineEdit *BillOfMaterialsForm::box(const QString &name) const { return findChild<QLineEdit *>(name); }

int BillOfMaterialsForm::GetColumnNo(const QString &field) const
{
    for (int i = 0; i < int(m_model->columns().size()); ++i)
        if (m_model->columns()[size_t(i)].field == field) return i;
    return -1;
}

void BillOfMaterialsForm::RefreshBOM()
{
    if (m_model->isLive() && !m_model->submitRow()) return;
    const QString company = programState().CurrentCompanyCode;
    const QString code = box(QStringLiteral("Branch"))->text();
    try {
        const ListSource src = billOfMaterialsRowsSource(company, code);
        m_model->setRecordset(nullptr);
        m_rows = std::make_unique<Recordset>(*m_db, src.sql, RecordsetType::Dynaset, src.binds);
        m_model->setRecordset(m_rows.get());
        m_model->setEditing(true, true, true);
        RecordsetModel::EditHooks hooks;
        hooks.onAddNew = [this](RecordBinder &) { fillRowKeys(); };
        hooks.beforeColUpdate = [this](int, int, const Variant &) { fillRowKeys(); };
        m_model->setEditHooks(hooks);
        std::vector<GridColumn> columns;
        const QStringList &fields = billOfMaterialsFields();
        for (int i = 0; i < fields.size(); ++i) {
            if (i < 5) {
                columns.push_back(GridColumn::of(fields[i], QString(), 0, false));
                continue;
            }
            const ColumnDesign &d = kShown[i - 5];
            GridColumn c = GridColumn::of(fields[i], QLatin1String(d.heading), d.width, true, i >= 13);
            if (i >= 7) {
                c.displayFormat = QStringLiteral("Fixed");
                c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            }
            columns.push_back(c);
        }
        m_model->setColumns(std::move(columns));
        m_model->apply(m_grid);
        m_model->ensureRows(1);
        if (m_model->rowCount() > 0 && m_model->bookmarkAt(0)) {
            const Variant q = m_model->value(0, QStringLiteral("QuantityProduced"));
            // As the desktop writes numbers: Cost and a material picked read it back.
            box(QStringLiteral("OrderNo"))->setText(q.isNull() ? QString() : vb::CStr(q));
        }
        // A line whose quantity or costs take its cost past what money holds
        // (a run of digits typed by mistake) leaves the totals unshown, with a
        // word, rather than ending the program.
        std::optional<BomTotals> t;
        if (!fitsInMoney(
                    [&] { t = billOfMaterialsTotals(*m_db, company, code, box(QStringLiteral("OrderNo"))->text()); }))
            Msg::show(amountTooLarge(QStringLiteral("The bill's totals are not shown.")));
        else if (t)
            showTotals(*t);
    } catch (const TavError &e) {
        HandleError(e, QStringLiteral("RefreshBOM"));
    }
}

void BillOfMaterialsForm::showTotals(const BomTotals &t)
{
    box(QStringLiteral("ForeignFOB"))->setText(t.foreignFob);
    box(QStringLiteral("TotalCostOfIndent"))->setText(t.totalCostOfIndent);
    box(QStringLiteral("LocalFOB"))->setText(t.localFob);
    if (t.dutyCosts) box(QStringLiteral("DutyCosts"))->setText(*t.dutyCosts);
}

void BillOfMaterialsForm::fillRowKeys()
{
    RecordBinder *row = m_model->rowBinder();
    if (!row) return;
    const QString code = NonBlankText(Variant(box(QStringLiteral("Branch"))->text()));
    const Variant finished = row->value(QStringLiteral("FinishedGoods"));
    if (!finished.isNull() && finished.toString() == code) return;
    row->setValue(QStringLiteral("CompanyCode"), programState().CurrentCompanyCode);
    row->setValue(QStringLiteral("BranchCode"), QStringLiteral("000"));
    row->setValue(QStringLiteral("FinishedGoods"), code);
    row->setValue(QStringLiteral("Description"), NonBlankText(Variant(newRowDescription())));
}

QString BillOfMaterialsForm::newRowDescription() const
{
    // A bill that has rows keeps the description they all carry: a code typed
    // over another leaves that other good's description in IndentNo. A new
    // finished good takes the description typed for it.
    const QString code = NonBlankText(Variant(box(QStringLiteral("Branch"))->text()));
    if (const auto stored = billOfMaterialsDescription(*m_db, programState().CurrentCompanyCode, code)) return *stored;
    return box(QStringLiteral("IndentNo"))->text();
}

void BillOfMaterialsForm::pickFinishedGood(const QString &code, const QString &description)
{
    box(QStringLiteral("IndentNo"))->setText(description);
    box(QStringLiteral("Branch"))->setText(code);
}

void BillOfMaterialsForm::dropOn(QWidget *target, const PickDrag &drag)
{
    if (target != box(QStringLiteral("Branch")) && target != box(QStringLiteral("IndentNo"))) return;
    if (drag.key != QLatin1String("Bills Of Material")) return; // a row of any other list: nothing
    pickFinishedGood(drag.code, drag.name);
    if (QWidget *list = FormRegistry::global().find(QStringLiteral("BOMPickList"))) list->close();
}

void BillOfMaterialsForm::pickMaterial(const PickSelection &s)
{
    int row = m_grid->currentIndex().row();
    if (row < 0) row = m_model->newRowLine();
    if (row < 0) return;
    const int codeColumn = GetColumnNo(QStringLiteral("MaterialCode"));
    // The first cell through the grid begins the row's edit (a new row on the new-row line).
    m_model->setData(m_model->index(row, codeColumn), s.code);
    RecordBinder *b = m_model->rowBinder();
    if (!b) return;
    const std::optional<StockItemRow> item =
            readStockItem(*m_db, programState().CurrentCompanyCode, s.recordBranch, s.code);
    b->setValue(QStringLiteral("FinishedGoods"), box(QStringLiteral("Branch"))->text());
    b->setValue(QStringLiteral("Description"), newRowDescription());
    b->setValue(QStringLiteral("MaterialCode"), s.code);
    b->setValue(QStringLiteral("MaterialDescription"), s.name);
    b->setValue(QStringLiteral("QuantityProduced"), TextToNumber(Variant(box(QStringLiteral("OrderNo"))->text())));
    b->setValue(QStringLiteral("CostValue"), item ? item->avgCost : s.avgCost);
    b->setValue(QStringLiteral("ForeignPrice"), TextToNumber(s.foreignPrice));
    emit m_model->dataChanged(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
}

void BillOfMaterialsForm::showMaterialList()
{
    if (CustPickList *list = pickList(PickListKind::StockItems)) list->showFor(kp::PickBillOfMaterials.toString());
}

void BillOfMaterialsForm::Cost_Click()
{
    if (!m_model->submitRow()) return;
    const BomCosting c = UpdateBOMCosts(*m_db, programState().CurrentCompanyCode, box(QStringLiteral("Branch"))->text(),
                                        box(QStringLiteral("OrderNo"))->text());
    if (c.error) {
        // Costs past what money holds: nothing is written, and the clerk is told.
        if (c.error->number() == 6)
            Msg::show(amountTooLarge(QStringLiteral("The bill has not been costed.")));
        else
            HandleError(*c.error, QStringLiteral("UpdateBOMCosts"));
        return;
    }
    if (c.totals) showTotals(*c.totals);
    m_rows->requery();
    m_model->refresh();
}

void BillOfMaterialsForm::PrintCosting_Click()
{
    // A row being typed is written first, so the sheet shows it.
    if (!m_model->submitRow()) return;
    FinishedGoodsReports::printMakeUpSheet(m_db, box(QStringLiteral("Branch"))->text());
}

void BillOfMaterialsForm::Exit_Click()
{
    // Restored first: an editor closed maximised would leave the main window's
    // next window (the Bills Of Material list) maximised in its place.
    if (QMdiSubWindow *sub = formSubWindow(this); sub && sub->isMaximized()) sub->showNormal();
    close();
}

void BillOfMaterialsForm::resizeEvent(QResizeEvent *event)
{
    MdiChild::resizeEvent(event);
    if (!m_grid) return;
    const int top = twipsToPixels(kGridTop);
    m_grid->setGeometry(0, top, std::max(100, width()), std::max(60, height() - top));
}

void BillOfMaterialsForm::closeEvent(QCloseEvent *event)
{
    if (m_model->isLive() && !m_model->submitRow()) {
        event->ignore();
        return;
    }
    MdiChild::closeEvent(event);
}

bool BillOfMaterialsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_model) return MdiChild::eventFilter(watched, event);
    QLineEdit *branch = box(QStringLiteral("Branch"));
    if (watched == branch || watched == box(QStringLiteral("IndentNo"))) {
        auto *target = static_cast<QWidget *>(watched);
        const auto drop = [this, target](const PickDrag &d) { dropOn(target, d); };
        if (acceptPickDrop(event, drop, [this](const PickDrag &) { activateWindow(); })) return true;
    }
    if (watched == branch) {
        const bool pageDown =
                event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown;
        if (pageDown || event->type() == QEvent::MouseButtonDblClick) {
            ShowBOMPickList(kp::PickBillOfMaterials.toString());
            return true;
        }
    }
    const int codeColumn = GetColumnNo(QStringLiteral("MaterialCode"));
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // A click makes "Raw Material Code" of the clicked row current.
        const QModelIndex i = m_grid->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (i.isValid()) {
            m_grid->setCurrentIndex(m_model->index(i.row(), codeColumn));
            m_grid->setFocus();
            return true;
        }
    }
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        m_grid->currentIndex().column() == codeColumn) {
        showMaterialList();
        return true;
    }
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown && m_grid->currentIndex().column() == codeColumn)
        showMaterialList(); // the grid pages down as well
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        // Delete removes the material line the cursor stands on, without a
        // question; on the new line it drops what was typed there.
        const int row = m_grid->currentIndex().row();
        if (row >= 0 && row == m_model->newRowLine())
            m_model->revertRow();
        else if (row >= 0) {
            try {
                m_model->deleteRow(row);
            } catch (const TavError &e) {
                HandleError(e, QStringLiteral("BillOfMaterials"));
            }
        }
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}

BillOfMaterialsForm *OpenBillOfMaterialsEditor(const std::shared_ptr<Database> &db)
{
    registerPurchaseOrderRows();
    FormRegistry &registry = FormRegistry::global();
    const bool loaded = registry.isOpen(kp::InstanceBillOfMaterials.toString());
    auto *form = registry.instance<BillOfMaterialsForm>(kp::InstanceBillOfMaterials.toString(), db);
    form->showForm();
    // Loaded, it stands a little above the middle of the main window; later presses keep its top.
    if (!loaded) centreInMainWindow(form);
    // Each press gives the editor its own width again, whatever the clerk made
    // of it, and puts it 500 twips from the left edge; its height and top stay.
    resizeForm(form, QSize(twipsToPixels(BillOfMaterialsForm::kWidthTwips), form->height()));
    moveFormTwips(form, 500, formTopTwips(form));
    ShowBOMPickList(kp::PickBillOfMaterials.toString());
    return form;
}
