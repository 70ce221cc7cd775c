#pragma once
// A Qt table model over a Recordset: what a data-bound grid
// shows, for QTableView.
//
//  - Lazy: the model knows the rows it has reached (a first screen of them
//    after setRecordset, more as the view scrolls: canFetchMore / fetchMore, or
//    a row looked up by rowOf); it never counts the recordset to its end. The
//    first screen comes with the recordset's first read, carrying the columns a
//    held layout shows; rows beyond it are known by their keys until shown. A
//    cell is read when the view asks for it, through a clone of the recordset,
//    so the grid never moves the recordset's own current row. A list of
//    100,000 rows opens with one read of its first rows.
//  - Columns: a held layout (setColumns, the grid's HoldFields): field, heading,
//    width in twips, visibility, lock, alignment and display format; a column
//    may be looked up from other fields of its row (GridColumn::lookup). The layout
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
// It also installs the grid's row rule (GridRowCommit.h): the row being typed
// is saved when the focus leaves the grid, a button of its window is pressed
// or the window closes.
// Whether column borders can be dragged is the window's: apply leaves it.
//
// Editing (setEditing; a list window whose kind allows it): a cell typed into
// goes to the row buffer of the model's RecordBinder (rowBinder()), which
// takes the row's edit lock on the first change; the row is saved when the
// user leaves it (submitRow, on a change of current row, or when the window
// closes), through the binder's save with its lock, validation and error
// handling. With adding allowed the grid shows a new-row line after the last
// row; typing into it begins a new row (hook onAddNew: hidden keys before the
// first save) and leaving it inserts the row (hook afterInsert); the saved row
// keeps the line it was typed on (a view standing there stays on it) and a
// fresh new-row line follows. A cell edit starting runs beforeColEdit; a
// typed value runs beforeColUpdate before and afterColUpdate after its write. A cell's
// text is read as a bound control's text is (FieldText.h: by the field's type,
// blank text Null); a text cell holds at most its field's declared size
// (cellCapacity); a cell whose text is no value of its field is refused with
// "You must enter a valid date!" ("Invalid Date") for a date, "You must enter
// a number!" ("Invalid Number") for any other type, and keeps its value.

#ifndef Q_MOC_RUN
#include "db/recordset.h"
#include "value/variant.h"
#endif

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTableView;
class RecordBinder;

struct GridColumn {
    QString field;       // the recordset's field shown in the column
    QString heading;     // the column heading ("" for none)
    int widthTwips = 0;  // 0: the view's default width
    bool visible = true; // hidden columns still hold their field (the key parts of a row)
    bool locked = true;  // read-only in the grid
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString displayFormat; // a vb::Format pattern ("" = general)
    // A column looked up beside its row rather than read from it (a name
    // beside its code): the row's values of lookupFields, in that order, go
    // to lookup, whose answer is the cell's value. Read only for the rows
    // shown, so a list over one table keeps opening on its first screen.
    std::vector<QString> lookupFields;
    std::function<Variant(const std::vector<Variant> &)> lookup;

    static GridColumn of(const QString &field, const QString &heading = QString(), int widthTwips = 0,
                         bool visible = true, bool locked = true)
    {
        GridColumn c;
        c.field = field;
        c.heading = heading;
        c.widthTwips = widthTwips;
        c.visible = visible;
        c.locked = locked;
        return c;
    }
};

// The width (twips) a grid column needs to show its whole heading, drawn bold
// as the current column's heading is; at least `designed`.
int headingWidthTwips(const QTableView *grid, const QString &heading, int designed);

// The width (twips) a grid column needs to show a cell's text whole (as a
// formatted date), with the margins the cell painter keeps; at least `designed`.
int cellWidthTwips(const QTableView *grid, const QString &text, int designed);

// The width (pixels) a grid needs to show its shown columns whole beside an
// upright scroll bar: the columns as wide as they are now, the row header
// where it shows, the bar with the style's spacing, and the frame on either side.
int wholeColumnsWidth(const QTableView *grid);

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

    // True while the recordset and its database are open. Once the database is
    // closed (the program's end closes every database before its windows go)
    // the grid shows blank cells, takes no edits and saves nothing.
    bool isLive() const;

    // Reads everything again: after a requery, rows added or other changes.
    void refresh();
    // Makes the model know at least `rows` rows (fewer when the recordset has fewer).
    void ensureRows(int rows);
    // True when the model knows every row of the recordset.
    bool allRowsKnown() const { return m_complete; }
    // The rows known right after setRecordset: a screen of a tall grid, read
    // with the recordset's first chunk; the view asks for more (fetchMore)
    // when its last known row comes into sight.
    static constexpr int kFirstRows = 64;
    // The rows a page of fetchMore adds.
    static constexpr int kPageRows = 256;

    // Gives a view the layout: column widths, hidden columns, fixed row heights.
    void apply(QTableView *view) const;

    // Editing.
    struct EditHooks {
        std::function<void(RecordBinder &row)> onAddNew;    // a new row begun: set its hidden keys
        std::function<void(Bookmark inserted)> afterInsert; // a new row saved
        std::function<void(int column)> beforeColEdit;      // a cell edit starts
        // A typed cell value accepted (converted, the row buffer holding its
        // row): beforeColUpdate runs before it is written into the buffer, so
        // the hook may write other cells of the row (rowBinder()) and replace
        // the value written; afterColUpdate after it. Both see the row and the column.
        std::function<void(int row, int column, Variant &value)> beforeColUpdate;
        std::function<void(int row, int column)> afterColUpdate;
        // A cell of a saved row that its row's own state keeps as it stands
        // (a job card line's goods issued from stock): not editable.
        std::function<bool(int row, int column)> cellLocked;
    };
    void setEditing(bool add, bool change, bool remove);
    bool allowsAdd() const { return m_add; }
    bool allowsChange() const { return m_change; }
    bool allowsDelete() const { return m_remove; }
    void setEditHooks(EditHooks hooks) { m_hooks = std::move(hooks); }
    const EditHooks &editHooks() const { return m_hooks; }
    // The row of the new-row line (-1 when adding is off or the rows are not all known).
    int newRowLine() const;
    // The row buffer (created with the first edit; nullptr before).
    RecordBinder *rowBinder() const { return m_binder; }
    // The capacity of a cell's text (its TEXT(n) size), 0 when it has none.
    int cellCapacity(int column) const;
    // True when the cell's field is a Yes/No (Boolean) field.
    bool cellIsYesNo(int column) const;
    // A cell edit starts (the view's editor opens): runs beforeColEdit.
    void beginCellEdit(int column);
    // Saves the row being edited; false when the save was refused (the row keeps its edits).
    bool submitRow();
    // Drops the row's edits.
    void revertRow();
    // Deletes a row (after the caller's confirmation); the recordset then stands on its first row.
    // A row another connection deleted first raises 3167 once the grid shows the rows on file.
    bool deleteRow(int row);

    // QAbstractItemModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    void columnsFromFields();
    void mapColumns();            // m_fieldIndex from the columns and the reader
    bool readerAt(int row) const; // positions the reader; false when no such row
    int fieldOf(int column) const;
    RecordBinder *binder();
    bool editingRow(int row) const; // the row buffer holds this row
    bool convert(int column, const QString &text, Variant &out) const;

    Recordset *m_rs = nullptr;
    std::unique_ptr<Recordset> m_reader; // a clone: reads rows without moving m_rs
    std::vector<GridColumn> m_columns;
    std::vector<int> m_fieldIndex; // per column: the reader's field ordinal, -1 when absent
    bool m_held = false;
    int m_rows = 0;          // rows known so far
    bool m_complete = false; // every row known
    bool m_add = false, m_change = false, m_remove = false;
    EditHooks m_hooks;
    RecordBinder *m_binder = nullptr;
    Bookmark m_editRow = 0; // the row the buffer holds (0: none, or the new row)
};
