#include "accounts/forms/AccountGrids.h"

#include "db/database.h"
#include "ui/MdiChild.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

PagedGridModel::PagedGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void PagedGridModel::setQuery(std::shared_ptr<Database> db, PagedQuery query, std::vector<GridColumnSpec> columns,
                              Formatter formatter)
{
    beginResetModel();
    m_db = std::move(db);
    m_query = std::move(query);
    m_columns = std::move(columns);
    m_formatter = std::move(formatter);
    m_rows.clear();
    m_total = 0;
    try {
        m_total = countRows(*m_db, m_query);
        m_rows = readPage();
    } catch (...) {
        // A query that fails leaves the grid empty and the model whole.
        m_rows.clear();
        m_total = 0;
        endResetModel();
        throw;
    }
    endResetModel();
}

void PagedGridModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_total = 0;
    endResetModel();
}

std::vector<QStringList> PagedGridModel::readPage() const
{
    std::vector<QStringList> page;
    if (!m_db || std::int64_t(m_rows.size()) >= m_total) return page;
    Statement st = pageStatement(*m_db, m_query, std::int64_t(m_rows.size()), kPageRows);
    while (st.step()) page.push_back(m_formatter(st));
    return page;
}

QStringList PagedGridModel::rowTexts(int row)
{
    if (row < 0 || row >= m_total) return {};
    while (row >= int(m_rows.size()) && canFetchMore(QModelIndex())) fetchMore(QModelIndex());
    return row < int(m_rows.size()) ? m_rows[size_t(row)] : QStringList();
}

int PagedGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int PagedGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PagedGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size()) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(m_columns[size_t(index.column())].alignment);
    if (role != Qt::DisplayRole) return {};
    const QStringList &r = m_rows[size_t(index.row())];
    return index.column() < r.size() ? r[index.column()] : QString();
}

QVariant PagedGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || size_t(section) >= m_columns.size()) return {};
    return m_columns[size_t(section)].heading;
}

bool PagedGridModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && std::int64_t(m_rows.size()) < m_total;
}

void PagedGridModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent)) return;
    const int first = int(m_rows.size());
    std::vector<QStringList> page = readPage();
    if (page.empty()) {
        m_total = first; // the rows changed meanwhile: stop at what was read
        return;
    }
    beginInsertRows(QModelIndex(), first, first + int(page.size()) - 1);
    m_rows.insert(m_rows.end(), page.begin(), page.end());
    endInsertRows();
}

TextGridModel::TextGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void TextGridModel::setRows(std::vector<GridColumnSpec> columns, std::vector<QStringList> rows)
{
    beginResetModel();
    m_columns = std::move(columns);
    m_rows = std::move(rows);
    endResetModel();
}

int TextGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int TextGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant TextGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size()) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(m_columns[size_t(index.column())].alignment);
    if (role != Qt::DisplayRole) return {};
    const QStringList &r = m_rows[size_t(index.row())];
    return index.column() < r.size() ? r[index.column()] : QString();
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || size_t(section) >= m_columns.size()) return {};
    return m_columns[size_t(section)].heading;
}

namespace accountgrid {

EnquiryHeader makeEnquiryHeader(QWidget *form, bool withPeriods)
{
    EnquiryHeader h;
    h.outer = new QVBoxLayout(form);
    h.outer->setContentsMargins(6, 4, 6, 6);
    auto *head = new QHBoxLayout;
    h.exit = new QPushButton(QStringLiteral("E&xit"), form);
    h.exit->setObjectName(QStringLiteral("Exit"));
    h.exit->setMinimumSize(twipsToPixels(972), twipsToPixels(600));
    head->addWidget(h.exit);
    auto *right = new QVBoxLayout;
    auto *names = new QHBoxLayout;
    auto label = [form](const char *name, int minTwips) {
        auto *l = new QLabel(form);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setFrameShape(QFrame::Box);
        if (minTwips) l->setMinimumWidth(twipsToPixels(minTwips));
        return l;
    };
    h.code = label("Code", 1200);
    h.name = label("CustName", 0);
    names->addWidget(h.code);
    names->addWidget(h.name, 1);
    right->addLayout(names);
    if (withPeriods) {
        h.periods = new QHBoxLayout;
        auto box = [form](const char *name, const char *text) {
            auto *e = new QLineEdit(QString::fromLatin1(text), form);
            e->setObjectName(QString::fromLatin1(name));
            e->setMaximumWidth(twipsToPixels(600));
            return e;
        };
        h.label1 = new QLabel(QStringLiteral("&From Period"), form);
        h.label1->setObjectName(QStringLiteral("Label1"));
        h.from = box("FromPeriod", "1");
        h.label1->setBuddy(h.from);
        h.label2 = new QLabel(QStringLiteral("&To Period"), form);
        h.label2->setObjectName(QStringLiteral("Label2"));
        h.to = box("ToPeriod", "12");
        h.label2->setBuddy(h.to);
        h.periods->addWidget(h.label1);
        h.periods->addWidget(h.from);
        h.periods->addWidget(h.label2);
        h.periods->addWidget(h.to);
        h.periods->addStretch(1);
        right->addLayout(h.periods);
    }
    head->addLayout(right, 1);
    h.outer->addLayout(head);
    return h;
}

QTableView *makeGrid(QWidget *parent, const QString &name)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(twipsToPixels(245) + 2);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setHighlightSections(false);
    view->setWordWrap(false);
    return view;
}

void applyColumns(QTableView *view, const std::vector<GridColumnSpec> &columns)
{
    for (size_t c = 0; c < columns.size(); ++c) {
        const int column = int(c);
        if (columns[c].widthTwips > 0) {
            // The designed width, or wider where the heading or a text shown
            // needs it, so no text of the first screen is cut.
            const QAbstractItemView *v = view;
            const int needed = std::max(view->horizontalHeader()->sectionSizeHint(column), v->sizeHintForColumn(column));
            view->setColumnWidth(column, std::max(twipsToPixels(columns[c].widthTwips), needed));
        }
        view->setColumnHidden(column, columns[c].hidden);
    }
}

QLabel *makeNoRecordsLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("NoRecords"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(formFont(19.8, true));
    label->setStyleSheet(QStringLiteral("color: #000080;"));
    label->hide();
    return label;
}

void showNoRecords(QTableView *grid, QLabel *label, const QString &caption)
{
    label->setText(caption);
    label->show();
    grid->hide();
}

void showGrid(QTableView *grid, QLabel *label)
{
    label->hide();
    grid->show();
}

QString cellText(const QTableView *view, int row, int column)
{
    if (!view || !view->model()) return QString();
    return view->model()->index(row, column).data().toString();
}

} // namespace accountgrid
