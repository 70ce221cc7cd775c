#pragma once
// Preparing forms from the structure of the data behind them.
//
// LimitFieldLengths(binder, lock): every line edit and editable combo box bound
// to a text field takes the field's declared size as its maximum length; with
// lock set the binder's view-only lock locks every bound control (text, number, date and money boxes
// alike, check boxes and combos disabled), so a user without the edit right can
// change nothing. A bound field the recordset lacks stops the walk with "Cannot
// size controls - field widths are not limited" ("Cannot Size Fields"); the
// controls sized before keep their length. Returns false then.
//
// LimitFieldLengths(db, table, boxes): the same for a form whose boxes are not
// bound through a binder but stand for columns of one table: each box takes
// the declared size of its text column as its maximum length (a memo or number
// column leaves the box as designed). A column the table lacks stops the walk
// with the same message; false then.
//
// FieldLengthDelegate(lengths, parent): for a grid of the form's own (not a
// recordset's, whose model limits its cells itself) whose columns stand for
// text fields: a cell's editor takes no more characters than its column's
// field holds (lengths[column]; 0 or a column past the end: no limit).
// cellFieldLengths(db, table, columnCount, columns) reads those lengths from
// the table's structure: each (grid column, field) pair of a text field gives
// the field's size; other columns, and a field the table lacks, give 0. A
// grid whose delegate does more derives it from this one.
//
// CreateDefaultGridLayout(source, layout, form, view): when the layout rows of
// a form and view (a recordset over SavedFormLayout) are empty, adds one row
// per field of the source in field order: FormName, FormView, FieldName and
// FieldCaption (the field's name), FieldColNo (0, 1, ...), FieldVisible True.
// Layout rows that exist are left alone.
//
// addDataControlButtons(row, binder): the data control's four move buttons
// (Data1First "|<", Data1Previous "<", Data1Next ">", Data1Last ">|") added to
// a layout row of a bound form, each moving the binder.
//
// placeDataControl(parent, binder, caption, left, top, width, height): the
// same four buttons with the caption between them ("|<", "<", caption, ">",
// ">|"; no caption where it is empty), as one control "Data1" placed in twips
// on a form laid out in twips. Like the data control they stand for, they
// take no focus.

#include <QString>
#include <QStyledItemDelegate>

#include <utility>
#include <vector>

class Database;
class QBoxLayout;
class QLineEdit;
class QWidget;
class RecordBinder;
class Recordset;

bool LimitFieldLengths(RecordBinder &binder, bool lock);
bool LimitFieldLengths(Database &db, const QString &table, const std::vector<std::pair<QLineEdit *, QString>> &boxes);
void addDataControlButtons(QBoxLayout *row, RecordBinder *binder);
QWidget *placeDataControl(QWidget *parent, RecordBinder *binder, const QString &caption, double left, double top,
                          double width, double height);
std::vector<int> cellFieldLengths(Database &db, const QString &table, int columnCount,
                                  const std::vector<std::pair<int, QString>> &columns);

class FieldLengthDelegate : public QStyledItemDelegate {
public:
    FieldLengthDelegate(std::vector<int> lengths, QObject *parent);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    std::vector<int> m_lengths;
};

void CreateDefaultGridLayout(Recordset &source, Recordset &layout, const QString &formName, const QString &view);
