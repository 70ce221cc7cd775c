#pragma once
// The grids of the account enquiries: read-only table models that read their
// rows a page at a time as the view scrolls, and the small plumbing the
// enquiry windows share (the "No Data To Display" label, grid sizes in twips).
//
//  - PagedGridModel: a PagedQuery shown through a cell formatter; it knows its
//    row count from the query's count and reads pages of kPageRows rows when
//    the view asks for them (canFetchMore / fetchMore), so a long listing
//    opens with one page read.
//  - TextGridModel: rows of texts already at hand (a cross-tab's rows).

#ifndef Q_MOC_RUN
#include "accounts/core/PagedQuery.h"
#endif

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class Database;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QTableView;
class QWidget;

struct GridColumnSpec {
    QString heading;
    int widthTwips = 0; // 0: the view's default
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool hidden = false;
};

class PagedGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using Formatter = std::function<QStringList(const Statement &row)>;
    static constexpr int kPageRows = 200;

    explicit PagedGridModel(QObject *parent = nullptr);

    // Runs the count and reads the first page.
    void setQuery(std::shared_ptr<Database> db, PagedQuery query, std::vector<GridColumnSpec> columns,
                  Formatter formatter);
    void clear();

    std::int64_t totalRows() const { return m_total; }
    const std::vector<GridColumnSpec> &columns() const { return m_columns; }
    // The texts of a row (reading its page when needed); empty when there is no such row.
    QStringList rowTexts(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    std::vector<QStringList> readPage() const;

    std::shared_ptr<Database> m_db;
    PagedQuery m_query;
    std::vector<GridColumnSpec> m_columns;
    Formatter m_formatter;
    std::vector<QStringList> m_rows;
    std::int64_t m_total = 0;
};

class TextGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TextGridModel(QObject *parent = nullptr);
    void setRows(std::vector<GridColumnSpec> columns, std::vector<QStringList> rows);
    const std::vector<QStringList> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<GridColumnSpec> m_columns;
    std::vector<QStringList> m_rows;
};

namespace accountgrid {
// The top of an enquiry window: "E&xit", the bordered Code and CustName labels
// (ampersands shown as typed) and, when asked, the period boxes FromPeriod
// ("1") and ToPeriod ("12") with their labels Label1 and Label2. `periods` is
// the line of the boxes, for the window's own controls after them.
struct EnquiryHeader {
    QVBoxLayout *outer = nullptr;
    QPushButton *exit = nullptr;
    QLabel *code = nullptr;
    QLabel *name = nullptr;
    QLabel *label1 = nullptr;
    QLabel *label2 = nullptr;
    QLineEdit *from = nullptr;
    QLineEdit *to = nullptr;
    QHBoxLayout *periods = nullptr;
};
EnquiryHeader makeEnquiryHeader(QWidget *form, bool withPeriods);

// A read-only grid: one row selected at a time, fixed row heights, no editing.
QTableView *makeGrid(QWidget *parent, const QString &name);
// Column widths and hidden columns of the specs.
void applyColumns(QTableView *view, const std::vector<GridColumnSpec> &columns);
// The big "No Data To Display" label in the grid's place (hidden).
QLabel *makeNoRecordsLabel(QWidget *parent);
// Shows the label with a caption instead of the grid, or the grid.
void showNoRecords(QTableView *grid, QLabel *label, const QString &caption);
void showGrid(QTableView *grid, QLabel *label);
// The text of a cell of the view's model ("" when there is none).
QString cellText(const QTableView *view, int row, int column);
} // namespace accountgrid
