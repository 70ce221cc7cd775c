#pragma once
// A Qt table model over a Recordset: what the original's data-bound grids
// showed, for QTableView.
//
//  - Lazy: the model knows the rows it has reached (a first page of them after
//    setRecordset, more as the view scrolls: canFetchMore / fetchMore, or a row
//    looked up by rowOf); it never counts the recordset to its end. A cell is
//    read when the view asks for it, through a clone of the recordset, so the
//    grid never moves the recordset's own current row. A list of 100,000 rows
//    opens with one page read.
//  - Columns: a held layout (setColumns, the grid's HoldFields): field, heading,
//    width in twips, visibility, lock, alignment and display format. The layout
//    survives setRecordset (a list reopened in another order keeps its columns);
//    without one, every field of the recordset is a column headed by its name.
//  - Rows and bookmarks: bookmarkAt(row) / rowOf(bookmark) translate between
//    grid rows and the recordset's bookmarks, so a form moves the recordset to
//    the grid's row and the grid to a row found in the recordset.
//  - A row that another connection deleted shows blank cells (its read raises
//    3167, which the model swallows); refresh() after a requery drops it.
//  - The model does not own the recordset: it must outlive the model or be
//    replaced (setRecordset) first.
//
// apply(view) gives a QTableView the layout (widths, hidden columns), fixed
// row heights and single-row selection, as the pick lists and list windows use.

#ifndef Q_MOC_RUN
#include "db/recordset.h"
#include "value/variant.h"
#endif

#include <QAbstractTableModel>
#include <QString>
#include <memory>
#include <vector>

class QTableView;

struct GridColumn {
    QString field;       // the recordset's field shown in the column
    QString heading;     // the column heading ("" for none)
    int widthTwips = 0;  // 0: the view's default width
    bool visible = true; // hidden columns still hold their field (the key parts of a row)
    bool locked = true;  // read-only in the grid
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString displayFormat; // a vb::Format pattern ("" = general)
};

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit RecordsetModel(QObject *parent = nullptr);
    ~RecordsetModel() override;

    // Binds the model to a recordset (nullptr: an empty grid). A held layout is
    // kept; otherwise the columns are the recordset's fields.
    void setRecordset(Recordset *recordset);
    Recordset *recordset() const { return m_rs; }

    // Holds a column layout (kept across setRecordset). An empty layout lets the
    // columns follow the recordset's fields again.
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn> &columns() const { return m_columns; }
    bool holdsLayout() const { return m_held; }
    GridColumn &column(int index) { return m_columns.at(size_t(index)); }
    // Tells the views that column() edits changed the headings or the layout.
    void columnsChanged();

    // Rows and bookmarks; -1 / 0 when there is no such row.
    int rowOf(Bookmark bookmark) const;
    Bookmark bookmarkAt(int row) const;
    // The row the recordset stands on (-1 when none).
    int currentRow() const;

    // The value of a field (by the field's name) or of a column in a row; Null
    // when the row does not exist or was deleted.
    Variant value(int row, const QString &field) const;
    Variant cellValue(int row, int column) const;
    // The text a cell shows (formatted as its column says).
    QString cellText(int row, int column) const;

    // Reads everything again: after a requery, rows added or other changes.
    void refresh();
    // Makes the model know at least `rows` rows (fewer when the recordset has fewer).
    void ensureRows(int rows);
    // True when the model knows every row of the recordset.
    bool allRowsKnown() const { return m_complete; }
    // The rows a page of fetchMore adds.
    static constexpr int kPageRows = 256;

    // Gives a view the layout: column widths, hidden columns, fixed row heights.
    void apply(QTableView *view) const;

    // QAbstractItemModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    void columnsFromFields();
    bool readerAt(int row) const; // positions the reader; false when no such row
    int fieldOf(int column) const;

    Recordset *m_rs = nullptr;
    std::unique_ptr<Recordset> m_reader; // a clone: reads rows without moving m_rs
    std::vector<GridColumn> m_columns;
    std::vector<int> m_fieldIndex; // per column: the reader's field ordinal, -1 when absent
    bool m_held = false;
    int m_rows = 0;          // rows known so far
    bool m_complete = false; // every row known
};
