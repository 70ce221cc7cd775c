#include "stock/forms/ColorPickList.h"

#include "stock/core/AttributeChain.h"
#include "stock/keys.h"

#include "shell/forms/TavDIMain.h"

#include "db/database.h"
#include "db/statement.h"
#include "shell/core/program_state.h"
#include "ui/FormRegistry.h"
#include "ui/msg.h"

#include <QComboBox>
#include <QHeaderView>
#include <QHash>
#include <QKeyEvent>
#include <QTableWidget>

namespace ks = keys::stock;

namespace {

QHash<QString, std::function<AttributeChainTarget *()>> &targets()
{
    static QHash<QString, std::function<AttributeChainTarget *()>> t;
    return t;
}

QString instanceName(AttributeListId id)
{
    return id == AttributeListId::Color ? ks::ColorPickListForm.toString() : ks::SizePickListForm.toString();
}

void minimise(QWidget *form)
{
    QWidget *w = formWindow(form);
    w->setWindowState(w->windowState() | Qt::WindowMinimized);
}

void apply(ColorPickList *list, const AttributeListChange &c)
{
    if (!list) return;
    if (c.fill) list->fill(*c.fill);
    if (c.caption) list->setCaption(*c.caption);
    if (c.secondColumnCaption && list->grid()->columnCount() > 1)
        list->grid()->setHorizontalHeaderItem(1, new QTableWidgetItem(*c.secondColumnCaption));
    if (c.tag) list->setTag(*c.tag);
    if (c.gridTag) list->setGridTag(*c.gridTag);
    if (c.show) list->showForm();
    if (c.minimise) minimise(list);
}

} // namespace

void registerAttributeChainTarget(const QString &callerKey, std::function<AttributeChainTarget *()> resolve)
{
    targets().insert(callerKey, std::move(resolve));
}

AttributeChainTarget *attributeChainTarget(const QString &callerKey)
{
    const auto it = targets().constFind(callerKey);
    return it != targets().constEnd() && *it ? (*it)() : nullptr;
}

ColorPickList::ColorPickList(std::shared_ptr<Database> db, const QString &instanceName, QWidget *parent)
        : MdiChild(instanceName, parent), m_db(std::move(db))
{
    setCaption(ks::ColorPickListDesignCaption.toString());
    setTwipsSize(kWidthTwips, kHeightTwips);
    resize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("ColorList"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->installEventFilter(this);
    placeTwips(m_grid, 60, 60, kWidthTwips - 120, kHeightTwips - 120);

    // Set-up mode's controls, hidden until the set-up menu shows them.
    m_features = new QComboBox(this);
    m_features->setObjectName(QStringLiteral("FeatureList"));
    m_features->addItems({QStringLiteral("Color"), QStringLiteral("Size"), QStringLiteral("Other")});
    m_features->setCurrentIndex(-1);
    m_features->hide();
    connect(m_features, &QComboBox::activated, this, &ColorPickList::FeatureList_Click);
}

ColorPickList::~ColorPickList() = default;

ColorPickList *ColorPickList::instance(const std::shared_ptr<Database> &db, AttributeListId id)
{
    const bool wasOpen = FormRegistry::global().isOpen(instanceName(id));
    auto *list = FormRegistry::global().instance<ColorPickList>(instanceName(id), db, instanceName(id));
    if (!wasOpen) {
        FormRegistry::global().setPickList(list);
        centreInMainWindow(list, kWidthTwips, kHeightTwips);
    }
    return list;
}

ColorPickList *ColorPickList::openInstance(AttributeListId id)
{
    return FormRegistry::global().find<ColorPickList>(instanceName(id));
}

AttributeChainState &ColorPickList::chainState()
{
    static AttributeChainState state;
    return state;
}

bool ColorPickList::startChain(const std::shared_ptr<Database> &db, const QString &summaryOrder,
                               const QString &itemCode, const QString &callerKey)
{
    chainState() = AttributeChainState{summaryOrder, 1, false};
    const QChar first = summaryOrder.isEmpty() ? QChar() : summaryOrder.front();
    const AttributeListKind kind = first == u'C'   ? AttributeListKind::Sphere
                                   : first == u'O' ? AttributeListKind::Properties
                                                   : AttributeListKind::None;
    if (kind == AttributeListKind::None) return false;
    ColorPickList *list = instance(db, AttributeListId::Color);
    list->fill(kind);
    list->setTag(itemCode);
    list->setGridTag(callerKey);
    list->showForm();
    list->m_grid->setFocus(Qt::OtherFocusReason);
    return true;
}

void ColorPickList::fill(AttributeListKind kind)
{
    const QString sql = attributeListSql(kind);
    if (sql.isEmpty()) return;
    QStringList names;
    QList<QStringList> rows;
    Statement st(*m_db, sql);
    for (int c = 0; c < st.columnCount(); ++c) names << st.columnName(c);
    while (st.step()) {
        QStringList row;
        for (int c = 0; c < st.columnCount(); ++c) row << (st.isNull(c) ? QString() : st.readText(c));
        rows << row;
    }
    fillRows(names, rows, kind);
    if (const QString caption = attributeListCaption(kind); !caption.isEmpty()) setCaption(caption);
}

void ColorPickList::fillRows(const QStringList &names, const QList<QStringList> &rows, AttributeListKind layout)
{
    m_names = names;
    m_grid->clear();
    m_grid->setColumnCount(int(names.size()));
    m_grid->setRowCount(int(rows.size()));
    m_grid->setHorizontalHeaderLabels(names);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < names.size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    layoutColumns(layout);
    if (!rows.isEmpty()) m_grid->setCurrentCell(0, 0);
}

void ColorPickList::layoutColumns(AttributeListKind kind)
{
    const int n = m_grid->columnCount();
    for (int c = 0; c < n; ++c) m_grid->setColumnHidden(c, false);
    auto hide = [&](std::initializer_list<int> columns) {
        for (int c : columns)
            if (c < n) m_grid->setColumnHidden(c, true);
    };
    auto caption = [&](int c, const QString &text) {
        if (c < n) m_grid->setHorizontalHeaderItem(c, new QTableWidgetItem(text));
    };
    auto width = [&](int c, int twips) {
        if (c < n) m_grid->setColumnWidth(c, twipsToPixels(twips));
    };
    switch (kind) {
    case AttributeListKind::Sphere:
        caption(0, QStringLiteral("Sphere Code"));
        caption(1, ks::SphereCaption.toString());
        hide({0});
        width(1, 2500);
        break;
    case AttributeListKind::Cyl:
        caption(1, ks::CylCaption.toString());
        hide({0, 2, 3, 4, 5, 6});
        break;
    case AttributeListKind::Properties:
        hide({0, 1});
        width(2, 4500);
        break;
    case AttributeListKind::ColorList:
        width(0, 500);
        width(1, kWidthTwips - 600);
        break;
    case AttributeListKind::SizeList:
        hide({0, 6});
        break;
    case AttributeListKind::SetupOther:
        width(0, 500);
        width(1, 4000);
        break;
    default:
        break;
    }
}

QString ColorPickList::gridTag() const { return formTag(m_grid); }
void ColorPickList::setGridTag(const QString &key) { setFormTag(m_grid, key); }

AttributeList ColorPickList::listState() const
{
    AttributeList l{caption(), tag(), gridTag(), std::nullopt};
    const int row = m_grid->currentRow();
    if (row >= 0 && row < m_grid->rowCount()) {
        AttributeRow r;
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            // The source's column names, whatever the header shows.
            r.names << m_names.value(c);
            r.values << (m_grid->item(row, c) ? m_grid->item(row, c)->text() : QString());
        }
        l.current = r;
    }
    return l;
}

bool ColorPickList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runStep();
            return true;
        }
    }
    return MdiChild::eventFilter(watched, event);
}

void ColorPickList::runStep()
{
    // Set-up mode edits the tables; Enter takes no step there.
    if (tag() == ks::SetupConfigTag) return;
    const bool isColor = objectName() == ks::ColorPickListForm;
    const AttributeListId self = isColor ? AttributeListId::Color : AttributeListId::Size;
    ColorPickList *color = isColor ? this : openInstance(AttributeListId::Color);
    ColorPickList *size = isColor ? openInstance(AttributeListId::Size) : this;
    const AttributeList colorState = color ? color->listState() : AttributeList{};
    const AttributeList sizeState = size ? size->listState() : AttributeList{};
    const AttributeChainTarget *reader = attributeChainTarget(gridTag());
    const AttributeStepResult r =
            programState().ClothingMode
                    ? clothingStep(self, colorState, sizeState)
                    : attributeChainStep(chainState(), self, colorState, sizeState,
                                         reader ? reader->chainDescription() : QString());

    if (AttributeChainTarget *target = attributeChainTarget(r.key)) {
        if (r.description) target->setChainDescription(*r.description);
        if (r.stockCode) target->setChainStockCode(*r.stockCode);
        if (r.setSummariseMarker) target->setChainSummariseMarker();
    }
    // A list the step needs is made when it is not open yet.
    if (r.color.fill || r.color.show || r.color.tag || r.color.gridTag)
        color = instance(m_db, AttributeListId::Color);
    if (r.size.fill || r.size.show || r.size.tag || r.size.gridTag) size = instance(m_db, AttributeListId::Size);
    apply(color, r.color);
    apply(size, r.size);
    if (r.message) Msg::show(*r.message);
}

void ColorPickList::FeatureList_Click()
{
    static const AttributeListKind kinds[] = {AttributeListKind::SetupColor, AttributeListKind::SetupSize,
                                              AttributeListKind::SetupOther};
    const int i = m_features->currentIndex();
    if (i < 0 || i > 2) return;
    // Pending: the set-up grids edit their table in place over the editable list model (picklists).
    fill(kinds[i]);
}
