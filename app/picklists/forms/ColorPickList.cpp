#include "picklists/forms/ColorPickList.h"

#include "picklists/keys.h"
#include "shell/core/OpenDatabases.h"

#include "db/recordset.h"
#include "ui/FormRegistry.h"

#include <QKeyEvent>
#include <QTableView>

namespace kp = keys::picklists;

ColorPickList::ColorPickList(QWidget *parent) : MdiChild(QStringLiteral("ColorPickList"), parent)
{
    setCaption(QStringLiteral("Colour"));
    setTwipsSize(4800, 5400);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("ColorList"));
    placeTwips(m_grid, 120, 120, 4560, 5160);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new RecordsetModel(this);
    m_model->setObjectName(QStringLiteral("Data1"));
    m_grid->setModel(m_model);
    m_model->apply(m_grid);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &i) {
        if (m_rs && i.isValid())
            if (const Bookmark b = m_model->bookmarkAt(i.row())) m_rs->setBookmark(b);
    });
    m_grid->installEventFilter(this);
}

ColorPickList::~ColorPickList()
{
    if (m_model) m_model->setRecordset(nullptr);
}

void ColorPickList::setRecordset(std::unique_ptr<Recordset> rs)
{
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

bool ColorPickList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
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
    for (int c = 0; c < sizes->model()->columnCount(); ++c) sizes->grid()->setColumnWidth(c, twipsToPixels(500));
    sizes->grid()->setColumnHidden(0, true);
    if (sizes->model()->columnCount() > 6) sizes->grid()->setColumnHidden(6, true);
    sizes->minimise();
}
