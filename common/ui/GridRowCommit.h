#pragma once
// The row being typed in a grid is written at every point where the clerk is
// done with it, not only when the current row changes:
//  - the focus leaves the grid for another control of the grid's own form
//    (the MDI child or window it stands on): a box or another window opening
//    over it, such as a pick list opened from the grid, is no leaving, but
//    going on from there to another control of the form is, and so is the
//    clerk's click into another window already open (it may read the table
//    the row belongs to); a button that leaves the row to its window (below)
//    takes the focus without writing it;
//  - a push button of the grid's window is pressed (before its click runs, so
//    "Update", "Accept" and the like find the row written);
//  - the grid's window goes out of sight: its close was accepted (after the
//    window's own close handling, which may have saved the row or dropped
//    it), or it was minimised.
// An open cell editor is committed into the grid first. Without this rule the
// first line typed on an empty document, where there is no other row to move
// to, would never be written.
//
// A window whose button handles the row typed itself (an abort that asks
// first and drops the edits, a save that writes it inside its own
// transaction) marks that button, or the window itself for its closing, with
// leaveTypedRowToWindow: the rule then leaves the row to it.
//
// The recordset-bound grid (RecordsetModel::apply) installs the rule with the
// model's row save; a grid of its own kind installs it with its own write.
// Installing twice on one grid keeps the first.

#include <functional>

class QAbstractItemView;
class QWidget;

// writeRow writes the grid's current row when it holds typed changes and
// returns false when that write was refused (it has told the clerk why); a
// refused row stays in the grid for the clerk to mend.
void writeTypedRowOnLeave(QAbstractItemView *grid, std::function<bool()> writeRow);

// Writes the grid's typed row at once through the rule installed on it (a
// cell editor still open is committed first), for a window whose own handling
// must find the row written before it goes on, as a close that then gives
// back what the document did not use. True when the grid has no rule, nothing
// was typed or the write went through; false when it was refused.
bool writeTypedRowNow(QAbstractItemView *grid);

// Marks a button (its press) or a window (its close) as leaving the typed row
// to the window's own handling.
void leaveTypedRowToWindow(QWidget *buttonOrWindow);

// Takes the rule off the grid: nothing is written from then on. A window whose
// write reaches its own parts calls it from its destructor, before they go
// (the grid hides and its cell editor loses the focus only afterwards).
void dropTypedRowRule(QAbstractItemView *grid);

// Commits a cell editor that still holds the focus into the grid and closes
// it, as leaving the cell would, for a button whose click reads the grid: an
// access key presses the button without taking the focus from the editor.
void commitOpenCellEditor(QAbstractItemView *grid);
