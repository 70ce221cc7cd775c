#include "picklists/forms/ColorPickList.h"

#include "picklists/keys.h"
#include "shell/core/OpenDatabases.h"


#include "db/recordset.h"
#include "ui/RecordBinder.h"
#include "ui/FormRegistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>

namespace kp = keys::picklists;

namespace {
constexpr int kGridHeightTwips = 5160;
// The set-up mode's feature controls take the foot of the grid.
constexpr int kSetUpShorterTwips = 1200;

// The set-up mode's tables: FeatureList's choice, the grid's source, and the
// widths of the first two columns (0: as the grid lays them out).
struct AttributeSetUpSource {
    QStringView feature;
    const char *sql;
    int firstWidth;
    int secondWidth;
};
const AttributeSetUpSource kSetUpSources[] = {
        {kp::FeatureColor, "SELECT * FROM ColorTable ORDER BY ColorCode", 0, 0},
        {kp::FeatureSize,
         "SELECT [Unique], SizeACode, SizeBCode, SizeCCode, SizeDCode, SizeECode FROM SizeTable ORDER BY [Unique]", 0,
         0},
        {kp::FeatureOther, "SELECT Code, Description FROM ColorSizeOther ORDER BY Code", 500, 4000},
};
} // namespace

ColorPickList::ColorPickList(QWidget *parent) : MdiChild(QStringLiteral("ColorPickList"), parent)
{
    setCaption(QStringLiteral("Colour"));
    resizeTwips(this, 4800, 5400);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("ColorList"));
    placeTwips(m_grid, 120, 120, 4560, kGridHeightTwips);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new RecordsetModel(this);
    m_model->setObjectName(QStringLiteral("Data1"));
    m_grid->setModel(m_model);
    m_model->apply(m_grid);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i, const QModelIndex &previous) {
                // In the set-up mode the row left is saved (a refused save keeps its edits).
                if (inSetUp() && previous.isValid() && previous.row() != i.row()) m_model->submitRow();
                if (m_rs && i.isValid() && i.row() != m_model->newRowLine())
                    if (const Bookmark b = m_model->bookmarkAt(i.row())) m_rs->setBookmark(b);
            });
    m_grid->installEventFilter(this);

    // The set-up mode's controls, hidden until the set-up menu opens the list.
    const int setUpTop = 120 + kGridHeightTwips - kSetUpShorterTwips + 120;
    m_featureList = new QComboBox(this);
    m_featureList->setObjectName(QStringLiteral("FeatureList"));
    placeTwips(m_featureList, 120, setUpTop, 2400, 315);
    connect(m_featureList, &QComboBox::currentIndexChanged, this, [this] { FeatureList_Click(); });
    m_featureEnabled = new QCheckBox(QStringLiteral("Enabled"), this);
    m_featureEnabled->setObjectName(QStringLiteral("FeatureEnabled"));
    placeTwips(m_featureEnabled, 2640, setUpTop, 1500, 315);
    m_featureCaption = new QLineEdit(this);
    m_featureCaption->setObjectName(QStringLiteral("FeatureCaption"));
    placeTwips(m_featureCaption, 120, setUpTop + 420, 4560, 315);
    showFeatureControls(false);
}

ColorPickList::~ColorPickList()
{
    if (m_model) m_model->setRecordset(nullptr);
}

void ColorPickList::setRecordset(std::unique_ptr<Recordset> rs)
{
    showFeatureControls(false);
    m_model->setRecordset(nullptr);
    m_rs = std::move(rs);
    m_model->setRecordset(m_rs.get());
    m_model->apply(m_grid);
    if (m_rs && m_rs->totalCount() > 0) {
        m_rs->moveFirst();
        m_grid->setCurrentIndex(m_model->index(0, 0));
    }
}

QString ColorPickList::gridTag() const { return formTag(m_grid); }
void ColorPickList::setGridTag(const QString &key) { setFormTag(m_grid, key); }

void ColorPickList::showList(bool focus)
{
    showForm();
    if (!m_placed) {
        // Loaded: a fixed border without minimise or maximise button, in the
        // middle of the main window.
        m_placed = true;
        setFormFrame(this, FormBorder::FixedSingle, FrameButtons::None);
        centreInMainWindow(this);
    }
    QWidget *win = formWindow(this);
    win->setWindowState(win->windowState() & ~Qt::WindowMinimized);
    win->raise();
    if (focus) {
        win->activateWindow();
        m_grid->setFocus(Qt::OtherFocusReason);
    }
}

void ColorPickList::minimise()
{
    QWidget *win = formWindow(this);
    win->setWindowState((win->windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
    if (win->isVisible()) win->showMinimized();
}

void ColorPickList::showFeatureControls(bool shown)
{
    m_featureList->setVisible(shown);
    m_featureCaption->setVisible(shown);
    m_featureEnabled->setVisible(shown);
    m_grid->resize(m_grid->width(), twipsToPixels(kGridHeightTwips - (shown ? kSetUpShorterTwips : 0)));
    m_model->setEditing(shown, shown, shown);
    m_grid->setEditTriggers(shown ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
}

bool ColorPickList::inSetUp() const { return m_featureList && !m_featureList->isHidden(); }

void ColorPickList::openSetUp()
{
    if (inSetUp() && !m_model->submitRow()) return;
    setRecordset(nullptr);
    setCaption(QStringLiteral("Colour"));
    setTag(kp::SetupConfigTag.toString());
    {
        const QSignalBlocker quiet(m_featureList);
        m_featureList->clear();
        for (QStringView feature : {kp::FeatureColor, kp::FeatureSize, kp::FeatureOther})
            m_featureList->addItem(feature.toString());
        m_featureList->setCurrentIndex(-1);
    }
    showFeatureControls(true);
    showList(false);
    m_featureList->setFocus(Qt::OtherFocusReason);
}

void ColorPickList::FeatureList_Click()
{
    if (!inSetUp()) return;
    const QString choice = m_featureList->currentText();
    const AttributeSetUpSource *source = nullptr;
    for (const AttributeSetUpSource &s : kSetUpSources)
        if (s.feature == choice) source = &s;
    if (!source) return;
    // The row being edited is saved first; a refused save keeps its table.
    if (!m_model->submitRow()) return;
    m_model->setColumns({});
    setRecordset(std::make_unique<Recordset>(PrimaryDB(), QString::fromLatin1(source->sql), RecordsetType::Dynaset));
    // Every column of the table is typed into.
    std::vector<GridColumn> columns = m_model->columns();
    for (GridColumn &c : columns) c.locked = false;
    m_model->setColumns(std::move(columns));
    m_model->apply(m_grid);
    showFeatureControls(true);
    if (source->firstWidth > 0) m_grid->setColumnWidth(0, twipsToPixels(source->firstWidth));
    if (source->secondWidth > 0) m_grid->setColumnWidth(1, twipsToPixels(source->secondWidth));
}

void ColorPickList::closeEvent(QCloseEvent *event)
{
    if (inSetUp() && !m_model->submitRow()) {
        event->ignore();
        return;
    }
    MdiChild::closeEvent(event);
}

bool ColorPickList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The set-up mode: Delete removes the current row of the table, Escape
        // drops the edits of a row not yet saved.
        if (inSetUp() && key == Qt::Key_Delete) {
            const int row = m_grid->currentIndex().row();
            if (row >= 0 && row != m_model->newRowLine()) m_model->deleteRow(row);
            return true;
        }
        if (inSetUp() && key == Qt::Key_Escape && m_model->rowBinder() && m_model->rowBinder()->isDirty()) {
            m_model->revertRow();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (const auto &step = attributeStepHook()) step(*this);
            return true;
        }
    }
    return MdiChild::eventFilter(watched, event);
}

namespace {
ColorPickList *instance(QStringView name)
{
    FormRegistry &registry = FormRegistry::global();
    if (auto *w = registry.find<ColorPickList>(name.toString())) return w;
    auto *w = new ColorPickList;
    registry.adopt(name.toString(), w, FormFlag::PickList);
    w->setObjectName(QStringLiteral("ColorPickList"));
    return w;
}
} // namespace

ColorPickList *colorPickList() { return instance(kp::ColorPickListInstance); }
ColorPickList *sizePickList() { return instance(kp::SizePickListInstance); }

std::function<void(ColorPickList &list)> &attributeStepHook()
{
    static std::function<void(ColorPickList &)> hook;
    return hook;
}

void prepareClothingLists()
{
    Database &db = PrimaryDB();
    ColorPickList *colours = colorPickList();
    colours->setCaption(kp::ColorListCaption.toString());
    colours->model()->setColumns({});
    auto table = std::make_unique<Recordset>(db, QStringLiteral("ColorTable"), RecordsetType::Table);
    table->setIndex(QStringLiteral("ColorTable_ColorCode"));
    colours->setRecordset(std::move(table));
    colours->grid()->setColumnWidth(0, twipsToPixels(500));
    colours->grid()->setColumnWidth(1, colours->grid()->width() - twipsToPixels(600));
    colours->minimise();

    ColorPickList *sizes = sizePickList();
    sizes->setCaption(kp::SizeListCaption.toString());
    sizes->model()->setColumns({});
    sizes->setRecordset(std::make_unique<Recordset>(db, QStringLiteral("SizeTable"), RecordsetType::Dynaset));
    sizes->grid()->setColumnHidden(0, true);
    if (sizes->model()->columnCount() > 6) sizes->grid()->setColumnHidden(6, true);
    // Each size column as wide as its heading and its sizes: none is cut.
    sizes->grid()->resizeColumnsToContents();
    sizes->minimise();
}

void openAttributeSetUp() { colorPickList()->openSetUp(); }
