#include "ui/RecordsetModel.h"

#include "ui/GridRowCommit.h"

#include "base/product.h"
#include "base/tav_error.h"
#include "db/database.h"
#include "ui/FieldText.h"
#include "ui/MdiChild.h"
#include "ui/RecordBinder.h"
#include "ui/msg.h"
#include "value/format.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QPointer>
#include <QTableView>

#include <algorithm>
#include <cmath>

RecordsetModel::RecordsetModel(QObject *parent) : QAbstractTableModel(parent) {}

RecordsetModel::~RecordsetModel()
{
    if (m_binder) m_binder->detach();
}

void RecordsetModel::setRecordset(Recordset *recordset)
{
    if (m_binder) {
        m_binder->setRecordset(nullptr);
        m_editRow = 0;
    }
    beginResetModel();
    m_rs = recordset;
    m_reader.reset();
    if (m_rs && m_rs->isOpen()) m_reader = m_rs->clone();
    if (!m_held) columnsFromFields();
    mapColumns();
    m_rows = 0;
    m_complete = !m_reader;
    endResetModel();
    ensureRows(kFirstRows);
}

void RecordsetModel::ensureRows(int rows)
{
    if (m_complete || rows <= m_rows || !m_reader || !isLive()) return;
    int known = m_rows;
    if (known == 0) {
        if (m_reader->recordCount() == 0) {
            m_complete = true;
            return;
        }
        // The first screen is walked row by row: its rows come with the
        // recordset's first read, carrying the shown columns.
        m_reader->moveFirst();
        known = 1;
        const int first = std::min(rows, int(kFirstRows));
        while (known < first) {
            m_reader->moveNext();
            if (m_reader->eof()) {
                m_complete = true;
                break;
            }
            ++known;
        }
    }
    if (!m_complete && known < rows) {
        // Further rows are known by their keys only; a row is read when one
        // of its cells is shown.
        m_reader->setAbsolutePosition(known - 1);
        m_reader->move(rows - known);
        if (!m_reader->eof()) {
            known = rows;
        } else {
            known = int(m_reader->totalCount());
            m_complete = true;
        }
    }
    if (known > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, known - 1);
        m_rows = known;
        endInsertRows();
    }
}

bool RecordsetModel::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && !m_complete; }

void RecordsetModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid()) ensureRows(m_rows + kPageRows);
}

void RecordsetModel::setColumns(std::vector<GridColumn> columns)
{
    // Only the columns change: the rows known stay known (no row is read again).
    if (m_binder) {
        m_binder->setRecordset(nullptr);
        m_editRow = 0;
    }
    beginResetModel();
    m_held = !columns.empty();
    m_columns = std::move(columns);
    if (!m_held) columnsFromFields();
    mapColumns();
    endResetModel();
}

void RecordsetModel::mapColumns()
{
    m_fieldIndex.clear();
    for (const GridColumn &c : m_columns)
        m_fieldIndex.push_back(m_reader && !c.field.isEmpty() ? m_reader->fieldIndex(c.field) : -1);
    // A held layout names what the grid shows: those columns come with the
    // rows read from now on, not by reading the rows again for each.
    if (m_held && m_reader && m_reader->isOpen()) {
        std::vector<int> shown;
        for (size_t c = 0; c < m_columns.size(); ++c) {
            if (!m_columns[c].visible) continue;
            if (m_columns[c].lookup)
                for (const QString &f : m_columns[c].lookupFields) shown.push_back(m_reader->fieldIndex(f));
            else
                shown.push_back(m_fieldIndex[c]);
        }
        m_reader->prefetch(shown);
    }
}

void RecordsetModel::columnsChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
    emit layoutChanged();
}

void RecordsetModel::columnsFromFields()
{
    m_columns.clear();
    if (!m_reader) return;
    for (int i = 0; i < m_reader->fieldCount(); ++i) {
        GridColumn c;
        c.field = m_reader->field(i).name();
        c.heading = c.field;
        m_columns.push_back(c);
    }
}

int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_reader) return 0;
    return m_rows + (newRowLine() >= 0 ? 1 : 0);
}

int RecordsetModel::newRowLine() const { return m_add && m_complete && m_rs && m_rs->updatable() ? m_rows : -1; }

int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

bool RecordsetModel::isLive() const { return m_rs && m_rs->isOpen() && m_rs->database().isOpen(); }

bool RecordsetModel::readerAt(int row) const
{
    if (!m_reader || row < 0 || !isLive()) return false;
    if (row >= m_rows) {
        const_cast<RecordsetModel *>(this)->ensureRows(row + 1);
        if (row >= m_rows) return false;
    }
    m_reader->setAbsolutePosition(row);
    return true;
}

int RecordsetModel::fieldOf(int column) const
{
    return column >= 0 && size_t(column) < m_fieldIndex.size() ? m_fieldIndex[size_t(column)] : -1;
}

Variant RecordsetModel::value(int row, const QString &field) const
{
    if (!m_reader) return Variant::null();
    const int f = m_reader->fieldIndex(field);
    if (f < 0 || !readerAt(row)) return Variant::null();
    try {
        return m_reader->field(f).value();
    } catch (const TavError &e) {
        if (e.number() == 3167) return Variant::null(); // deleted by another connection
        throw;
    }
}

Variant RecordsetModel::cellValue(int row, int column) const
{
    const bool looked = column >= 0 && size_t(column) < m_columns.size() && m_columns[size_t(column)].lookup;
    const int f = fieldOf(column);
    if ((!looked && f < 0) || !readerAt(row)) return Variant::null();
    try {
        if (!looked) return m_reader->field(f).value();
        const GridColumn &c = m_columns[size_t(column)];
        std::vector<Variant> keys;
        for (const QString &name : c.lookupFields) {
            const int k = m_reader->fieldIndex(name);
            keys.push_back(k < 0 ? Variant::null() : m_reader->field(k).value());
        }
        return c.lookup(keys);
    } catch (const TavError &e) {
        if (e.number() == 3167) return Variant::null();
        throw;
    }
}

QString RecordsetModel::cellText(int row, int column) const
{
    const Variant v = cellValue(row, column);
    if (v.isNull() || v.isEmpty()) return QString();
    const QString &format = m_columns.at(size_t(column)).displayFormat;
    if (!format.isEmpty()) return vb::Format(v, format);
    return vb::CStr(v);
}

int RecordsetModel::rowOf(Bookmark bookmark) const
{
    if (!m_reader || !isLive()) return -1;
    try {
        m_reader->setBookmark(bookmark);
    } catch (const TavError &e) {
        if (e.number() == 3159) return -1;
        throw;
    }
    const int row = int(m_reader->absolutePosition());
    const_cast<RecordsetModel *>(this)->ensureRows(row + 1);
    return row;
}

Bookmark RecordsetModel::bookmarkAt(int row) const
{
    if (!readerAt(row)) return 0;
    return m_reader->bookmark();
}

int RecordsetModel::currentRow() const
{
    if (!isLive()) return -1;
    const int row = int(m_rs->absolutePosition());
    if (row >= 0) const_cast<RecordsetModel *>(this)->ensureRows(row + 1);
    return row;
}

void RecordsetModel::refresh()
{
    const int known = m_rows;
    beginResetModel();
    m_rows = 0;
    m_complete = !m_reader;
    endResetModel();
    ensureRows(std::max(known, int(kPageRows)));
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    const GridColumn &c = m_columns.at(size_t(index.column()));
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (editingRow(index.row()) && !c.field.isEmpty() && !c.lookup) {
            const Variant v = m_binder->value(c.field);
            if (v.isNull() || v.isEmpty()) return QString();
            return c.displayFormat.isEmpty() ? vb::CStr(v) : vb::Format(v, c.displayFormat);
        }
        if (index.row() == newRowLine()) return QString();
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment);
    default:
        return {};
    }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || size_t(section) >= m_columns.size()) return {};
        return m_columns[size_t(section)].heading;
    }
    return {};
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    const bool open = !m_columns.at(size_t(index.column())).locked && isLive() && m_rs->updatable();
    const bool newLine = index.row() == newRowLine();
    const bool kept = !newLine && m_hooks.cellLocked && m_hooks.cellLocked(index.row(), index.column());
    if (open && !kept && ((newLine && m_add) || (!newLine && m_change))) f |= Qt::ItemIsEditable;
    return f;
}

void RecordsetModel::setEditing(bool add, bool change, bool remove)
{
    if (add == m_add) {
        m_change = change;
        m_remove = remove;
        return;
    }
    beginResetModel();
    m_add = add;
    m_change = change;
    m_remove = remove;
    endResetModel();
}

RecordBinder *RecordsetModel::binder()
{
    if (!m_binder) {
        m_binder = new RecordBinder(nullptr, this);
        m_binder->setObjectName(QStringLiteral("RowBuffer"));
    }
    if (m_binder->recordset() != m_rs) m_binder->setRecordset(m_rs);
    return m_binder;
}

bool RecordsetModel::editingRow(int row) const
{
    if (!m_binder || !m_binder->isDirty()) return false;
    if (m_binder->isAdding()) return row == newRowLine();
    return m_editRow != 0 && row < m_rows && bookmarkAt(row) == m_editRow;
}

int RecordsetModel::cellCapacity(int column) const
{
    const int f = fieldOf(column);
    if (f < 0 || !m_reader) return 0;
    const Field &field = m_reader->field(f);
    return field.fieldType() == FieldType::Text ? field.size() : 0;
}

bool RecordsetModel::cellIsYesNo(int column) const
{
    const int f = fieldOf(column);
    return f >= 0 && m_reader && m_reader->field(f).fieldType() == FieldType::Boolean;
}

void RecordsetModel::beginCellEdit(int column)
{
    if (m_hooks.beforeColEdit) m_hooks.beforeColEdit(column);
}

bool RecordsetModel::convert(int column, const QString &text, Variant &out) const
{
    const int f = fieldOf(column);
    if (f < 0) return false;
    // A cell reads its text as a bound control does (FieldText); a paste is
    // cut to a text field's size as typing is.
    const FieldTextRule rule = FieldTextRule::of(m_reader->field(f));
    const int size = cellCapacity(column);
    const std::optional<Variant> v = typedFieldValue(size > 0 ? text.left(size) : text, rule);
    if (!v) return false;
    // A Byte, Integer or Long column holds 0..255, -32768..32767 or
    // -2147483648..2147483647: a number beyond that is refused rather than
    // stored out of the column's range.
    if (!fitsFieldRange(*v, rule.type)) {
        Msg::show(QStringLiteral("Invalid Number"), QStringLiteral("The number does not fit in this column!"),
                  MsgIcon::Exclamation);
        return false;
    }
    out = *v;
    return true;
}

bool RecordsetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const GridColumn &c = m_columns.at(size_t(index.column()));
    const int row = index.row();
    // A cell left as it was shown (an editor opened and closed again) changes
    // nothing: no row edit begins, no new row is started.
    const bool inBuffer = row == newRowLine() ? m_binder && m_binder->isAdding() : editingRow(row);
    if (!inBuffer && value.toString() == data(index, Qt::EditRole).toString()) return true;
    Variant v;
    if (!convert(index.column(), value.toString(), v)) return false;
    RecordBinder *b = binder();
    if (row == newRowLine()) {
        if (!b->isAdding()) {
            if (!submitRow()) return false;
            if (!b->addNew()) return false;
            m_editRow = 0;
            if (m_hooks.onAddNew) m_hooks.onAddNew(*b);
        }
    } else if (!editingRow(row)) {
        if (!submitRow()) return false;
        const Bookmark target = bookmarkAt(row);
        if (!b->moveTo(target)) return false;
        m_editRow = target;
    }
    if (m_hooks.beforeColUpdate) m_hooks.beforeColUpdate(row, index.column(), v);
    if (!b->setValue(c.field, v)) return false;
    emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    if (m_hooks.afterColUpdate) m_hooks.afterColUpdate(row, index.column());
    return true;
}

bool RecordsetModel::submitRow()
{
    if (!m_binder || !m_binder->isDirty()) return true;
    if (!isLive()) return false; // its database is closed: the row cannot be saved
    const bool adding = m_binder->isAdding();
    if (!m_binder->save()) return false;
    m_editRow = 0;
    if (adding) {
        const Bookmark inserted = m_rs->lastModified();
        // The new-row line becomes the saved row in its place, so a view
        // standing on it stays on the row; a fresh new-row line follows it.
        const bool line = newRowLine() >= 0;
        beginInsertRows(QModelIndex(), m_rows + (line ? 1 : 0), m_rows + (line ? 1 : 0));
        ++m_rows;
        endInsertRows();
        emit dataChanged(index(m_rows - 1, 0), index(m_rows - 1, std::max(0, columnCount() - 1)));
        if (m_hooks.afterInsert) m_hooks.afterInsert(inserted);
    } else {
        emit dataChanged(index(0, 0), index(std::max(0, m_rows - 1), std::max(0, columnCount() - 1)));
    }
    return true;
}

void RecordsetModel::revertRow()
{
    if (!m_binder) return;
    m_binder->cancel();
    m_editRow = 0;
    emit dataChanged(index(0, 0), index(std::max(0, rowCount() - 1), std::max(0, columnCount() - 1)));
}

bool RecordsetModel::deleteRow(int row)
{
    if (!m_remove || !m_rs || row < 0 || row >= m_rows) return false;
    revertRow();
    const Bookmark b = bookmarkAt(row);
    if (b == 0) return false;
    m_rs->setBookmark(b);
    try {
        m_rs->deleteRecord();
    } catch (const TavError &e) {
        if (e.number() != 3167) throw;
        // Another clerk deleted the row meanwhile: the recordset has let it go
        // as well. The grid shows the rows as they now are (its row count
        // would otherwise run one past the recordset's end) before the error
        // goes on to say so.
        refresh();
        if (m_rs->totalCount() > 0) m_rs->moveFirst();
        throw;
    }
    refresh();
    if (m_rs->totalCount() > 0) m_rs->moveFirst();
    return true;
}

int headingWidthTwips(const QTableView *grid, const QString &heading, int designed)
{
    const QHeaderView *header = grid->horizontalHeader();
    QFont font = header->font();
    font.setBold(true);
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int pixels = QFontMetrics(font).horizontalAdvance(heading) + 4 * margin;
    return std::max(designed, int(std::ceil(pixelsToTwips(pixels))));
}

int cellWidthTwips(const QTableView *grid, const QString &text, int designed)
{
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    // One pixel more for the grid line between the columns. The text's width
    // is taken to its last fraction of a pixel: a cell that gives it the
    // rounded-down width wraps it onto a second line.
    const int pixels = int(std::ceil(QFontMetricsF(grid->font()).horizontalAdvance(text))) + margin + 1;
    return std::max(designed, int(std::ceil(pixelsToTwips(pixels))));
}

int wholeColumnsWidth(const QTableView *grid)
{
    int columns = 0;
    for (int c = 0; c < grid->horizontalHeader()->count(); ++c)
        if (!grid->isColumnHidden(c)) columns += grid->columnWidth(c);
    // The row header as the grid sizes it (its least width at the least).
    const QHeaderView *rows = grid->verticalHeader();
    const int rowHeader = rows->isHidden() ? 0 : std::max(rows->minimumWidth(), rows->sizeHint().width());
    const QStyle *style = grid->style();
    int bar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    if (style->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, grid))
        bar += style->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, grid);
    return columns + rowHeader + bar + 2 * grid->frameWidth();
}

void RecordsetModel::apply(QTableView *view) const
{
    if (!view) return;
    // The row being typed is written when the clerk leaves the grid, presses a
    // button of its window or closes it (a model that edits nothing has none).
    writeTypedRowOnLeave(view, [grid = QPointer<QTableView>(view)] {
        auto *model = grid ? qobject_cast<RecordsetModel *>(grid->model()) : nullptr;
        return !model || !model->isLive() || model->submitRow();
    });
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const GridColumn &c = m_columns[i];
        view->setColumnHidden(int(i), !c.visible);
        if (!c.visible) continue;
        // The designed width (or the grid's own), widened where the heading needs more.
        const int designed = c.widthTwips > 0 ? c.widthTwips : int(pixelsToTwips(view->columnWidth(int(i))));
        const QString heading = headerData(int(i), Qt::Horizontal, Qt::DisplayRole).toString();
        view->setColumnWidth(int(i), twipsToPixels(headingWidthTwips(view, heading, designed)));
    }
}
