#include "purchasing/forms/FormLayout.h"

#include "purchasing/core/OrderQueries.h"
#include "purchasing/forms/PurchOrdCapture.h"

#include "masters/forms/RtClick.h"

#include "ui/Controls.h"
#include "ui/GridRowCommit.h"
#include "ui/FormRegistry.h"
#include "ui/WindowPlace.h"
#include "ui/RecordsetModel.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

namespace {
// The grid's designed width, and how much wider the editor is.
constexpr int kLayoutEditorGridTwips = 4000;
constexpr int kLayoutEditorBesideGridTwips = 500;
} // namespace

FormLayout::FormLayout(std::shared_ptr<Database> db, PurchOrdCapture *order, QWidget *parent)
        : MdiChild(QStringLiteral("FormLayout"), parent), m_db(std::move(db)), m_order(order), m_key(order->layoutKey())
{
    setCaption(QStringLiteral("Form Layout - ") + order->caption());
    // The grid 4000 twips wide, the editor 500 wider.
    resizeTwips(this, kLayoutEditorGridTwips + kLayoutEditorBesideGridTwips, 4992);
    resize(twipsToPixels(kLayoutEditorGridTwips + kLayoutEditorBesideGridTwips), twipsToPixels(4992));
    QPushButton *exit = makeButton(this, QStringLiteral("Exit"), QStringLiteral("E&xit"), 120, 0, 972, 852);
    connect(exit, &QPushButton::clicked, this, &FormLayout::close);
    QLabel *hint = makeLabel(this, QStringLiteral("Label1"),
                             QStringLiteral("Double click on row to hide / show column in this view"), 1080, 240, 3135,
                             375, {nullptr, true});
    hint->setAlignment(Qt::AlignCenter);
    hint->setFont(formFont(8.4, true));
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("TDBGridS1"));
    placeTwips(m_grid, 120, 960, kLayoutEditorGridTwips, 3975);
    m_model = new RecordsetModel(this);
    m_model->setObjectName(QStringLiteral("Data1"));
    m_grid->setModel(m_model);
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { m_model->submitRow(); });
    bind();
}

FormLayout::~FormLayout()
{
    if (m_model) m_model->setRecordset(nullptr);
}

void FormLayout::bind()
{
    ensureOrderLayout(*m_db, m_key, orderLineFields());
    m_model->setRecordset(nullptr);
    m_rows = std::make_unique<Recordset>(*m_db,
                                         QStringLiteral("SELECT FieldName, FieldCaption, FieldColNo, FieldVisible FROM "
                                                        "SavedFormLayout WHERE FormName = ? AND FormView = ? ORDER BY "
                                                        "FieldColNo"),
                                         RecordsetType::Dynaset, Binds{m_key.formName, m_key.view});
    std::vector<GridColumn> columns{
            GridColumn::of(QStringLiteral("FieldName"), QStringLiteral("FieldName"), 1200),
            GridColumn::of(QStringLiteral("FieldCaption"), QStringLiteral("FieldCaption"), 1200, true, false),
            GridColumn::of(QStringLiteral("FieldColNo"), QStringLiteral("FieldColNo"), 500, true, false),
            GridColumn::of(QStringLiteral("FieldVisible"), QStringLiteral("FieldVisible"), 500)};
    columns[3].displayFormat = QStringLiteral("Yes/No");
    m_model->setColumns(std::move(columns));
    m_model->setRecordset(m_rows.get());
    m_model->setEditing(false, true, false);
    m_model->apply(m_grid);
    fitGridToColumns();
    // The editor stands on the first row, as it does after a reset.
    if (m_model->rowCount() > 0) m_grid->setCurrentIndex(m_model->index(0, 0));
}

void FormLayout::fitGridToColumns()
{
    // A heading wider than its column's designed width widens the column: the
    // grid grows with its columns, so that the visibility column the double
    // click switches shows whole beside the vertical scroll bar, and the
    // editor stays 500 twips wider than the grid.
    const int gridWidth = std::max(twipsToPixels(kLayoutEditorGridTwips), wholeColumnsWidth(m_grid));
    m_grid->resize(gridWidth, m_grid->height());
    const int editorWidth = gridWidth + twipsToPixels(kLayoutEditorBesideGridTwips);
    if (width() < editorWidth) resizeForm(this, QSize(editorWidth, height()));
}

FormLayout *FormLayout::showFor(PurchOrdCapture *order)
{
    if (!order) return nullptr;
    // The editor already open takes the order window's rows in place of the
    // ones it showed (a row typed there written first), and its caption takes
    // the order window's caption once more after what it says.
    if (auto *open = FormRegistry::global().find<FormLayout>(QStringLiteral("FormLayout"))) {
        if (open->m_model->isLive() && !writeTypedRowNow(open->m_grid)) return open;
        open->m_order = order;
        open->m_key = order->layoutKey();
        open->setCaption(open->caption() + QStringLiteral(" - ") + order->caption());
        open->bind();
        open->showForm();
        widenToContents(open);
        keepInsideArea(open);
        return open;
    }
    auto *form = FormRegistry::global().instance<FormLayout>(QStringLiteral("FormLayout"), order->database(), order);
    form->showForm();
    // A sizable frame without a maximise button, at its designed place (kept inside the main window).
    setFormFrame(form, FormBorder::Sizable, FrameButtons::Minimise);
    // Wide enough for the whole caption with the view's name.
    widenToContents(form);
    moveFormTwips(form, 2736, 2736);
    keepInsideArea(form);
    return form;
}

void FormLayout::resizeEvent(QResizeEvent *event)
{
    MdiChild::resizeEvent(event);
    if (!m_grid) return;
    const double high = pixelsToTwips(height());
    m_grid->resize(m_grid->width(), high < 2000 ? 0 : twipsToPixels(high - 1500));
}

void FormLayout::reset()
{
    m_model->revertRow();
    resetOrderLayout(*m_db, m_key, orderLineFields());
    bind();
}

void FormLayout::reread()
{
    if (!m_rows || !m_model->isLive() || !m_model->submitRow()) return;
    m_rows->requery();
    m_model->refresh();
}

void FormLayout::closeEvent(QCloseEvent *event)
{
    // The row typed, a cell still open included, is written before the order
    // window lays out the layout again.
    if (m_model->isLive() && !writeTypedRowNow(m_grid)) {
        event->ignore();
        return;
    }
    // The order window shown now takes up the layout: another order may have
    // replaced the one the editor was opened from meanwhile.
    PurchOrdCapture *order = PurchOrdCapture::current();
    if (!order) order = m_order;
    if (order) order->PurchOrdLayout();
    MdiChild::closeEvent(event);
}

bool FormLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonDblClick) {
            // Switches the row's visibility.
            const QModelIndex i = m_grid->indexAt(mouse->position().toPoint());
            if (i.isValid()) {
                const bool visible = m_model->value(i.row(), QStringLiteral("FieldVisible")).toBool();
                m_model->setEditing(false, true, false);
                auto &c = m_model->column(3);
                c.locked = false;
                m_model->setData(m_model->index(i.row(), 3), visible ? QStringLiteral("0") : QStringLiteral("-1"));
                c.locked = true;
                m_model->submitRow();
            }
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
            RtClick::showFor(QStringLiteral("PurchOrderFormLayout"), this, mouse->globalPosition().toPoint());
            return true;
        }
    }
    return MdiChild::eventFilter(watched, event);
}
