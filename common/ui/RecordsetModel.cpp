#include "ui/RecordsetModel.h"

#include "base/tav_error.h"
#include "ui/MdiChild.h"
#include "value/format.h"

#include <QHeaderView>
#include <QTableView>

RecordsetModel::RecordsetModel(QObject *parent) : QAbstractTableModel(parent) {}

RecordsetModel::~RecordsetModel() = default;

void RecordsetModel::setRecordset(Recordset *recordset)
{
    beginResetModel();
    m_rs = recordset;
    m_reader.reset();
    if (m_rs && m_rs->isOpen()) m_reader = m_rs->clone();
    if (!m_held) columnsFromFields();
    m_fieldIndex.clear();
    for (const GridColumn &c : m_columns)
        m_fieldIndex.push_back(m_reader && !c.field.isEmpty() ? m_reader->fieldIndex(c.field) : -1);
    m_rows = 0;
    m_complete = !m_reader;
    endResetModel();
    ensureRows(kPageRows);
}

void RecordsetModel::ensureRows(int rows)
{
    if (m_complete || rows <= m_rows || !m_reader) return;
    int known = m_rows;
    if (known == 0) {
        if (m_reader->recordCount() == 0) {
            m_complete = true;
            return;
        }
        m_reader->moveFirst();
        known = 1;
    } else {
        m_reader->setAbsolutePosition(known - 1);
    }
    while (known < rows) {
        m_reader->moveNext();
        if (m_reader->eof()) {
            m_complete = true;
            break;
        }
        ++known;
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
    m_held = !columns.empty();
    m_columns = std::move(columns);
    setRecordset(m_rs);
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
    return m_rows;
}

int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

bool RecordsetModel::readerAt(int row) const
{
    if (!m_reader || row < 0) return false;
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
    const int f = fieldOf(column);
    if (f < 0 || !readerAt(row)) return Variant::null();
    try {
        return m_reader->field(f).value();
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
    if (!m_reader) return -1;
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
    if (!m_rs || !m_rs->isOpen()) return -1;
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
    if (!m_columns.at(size_t(index.column())).locked && m_rs && m_rs->updatable()) f |= Qt::ItemIsEditable;
    return f;
}

void RecordsetModel::apply(QTableView *view) const
{
    if (!view) return;
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const GridColumn &c = m_columns[i];
        view->setColumnHidden(int(i), !c.visible);
        if (c.widthTwips > 0) view->setColumnWidth(int(i), twipsToPixels(c.widthTwips));
    }
}
