#pragma once
// The saved column layouts of the purchase order grid: rows of SavedFormLayout
// per layout name (local or import) and view (the window's caption), one row
// per grid column, FieldColNo the 0-based column index. Shared by every user.

#include <QString>
#include <QStringList>
#include <vector>

class Database;

struct LayoutKey {
    QString formName; // "PurchaseOrders" or "LocalPurchaseOrders"
    QString view;     // the window's caption
    bool operator==(const LayoutKey &) const = default;
};

struct LayoutColumn {
    QString field;
    QString heading;
    bool visible = true;
};

// The grid's columns after applying the layout rows to the columns it shows
// now (`shown`; when it does not hold one column per field, as before any
// layout: `fields`, the order lines' fields in order): each row in column
// order sets its column's field, heading and visibility; a column no row
// names keeps what it showed. `invalidRows` counts the rows whose column lies
// outside the grid or which name no field of `fields` (skipped; each one is an
// "Invalid Form Layout" message).
struct AppliedLayout {
    std::vector<LayoutColumn> columns;
    int invalidRows = 0;
};
AppliedLayout applyOrderLayout(Database &db, const LayoutKey &key, const QStringList &fields,
                               const std::vector<LayoutColumn> &shown = {});

// Adds one visible row per field, headed by its name, in field order, when the
// view has no rows yet; true when rows were added.
bool ensureOrderLayout(Database &db, const LayoutKey &key, const QStringList &fields);

// Hides the column shown at index `column` (the first row with that number);
// false when no row has it.
bool hideOrderLayoutColumn(Database &db, const LayoutKey &key, int column);

// Replaces the view's rows with the default ones (every field visible, in field order).
void resetOrderLayout(Database &db, const LayoutKey &key, const QStringList &fields);

// Moves the column at `from` to `to`: the columns between shift by one towards
// the gap and the moved one takes `to`. A drop on no column (to < 0) and a
// drop on the column itself change nothing; false then.
bool moveOrderLayoutColumn(Database &db, const LayoutKey &key, int from, int to);
