#pragma once
// A row of a pick list or list window dragged onto a window's field: an event
// filter hands its events here. A drag holding such a row is accepted as it
// enters and moves over the field (`entered`, when given, is told as it
// enters: a window brings itself forward there); its drop is accepted and the
// row handed to `drop`. True when the event was one of those (the filter then
// returns true); false for any other event or a drag that holds no row.

#include "picklists/core/PickSelection.h"
#include "picklists/core/list_kinds.h"

#include <QStringView>
#include <functional>

class QEvent;
class QWidget;

bool acceptPickDrop(QEvent *event, const std::function<void(const PickDrag &)> &drop,
                    const std::function<void(const PickDrag &)> &entered = {});

// True when the row was dragged from the window with exactly this Caption: a
// list window (whose drag key is its Caption) or a pick list (its Caption and
// "Code"). "Customers" is not "Customers Order Numbers".
bool pickDragFrom(const PickDrag &drag, QStringView caption);

// The window holding the dragged grid (the drag's source, or any widget in
// that window) is asked to unload once the drop is over (it is the drag's
// source until then): a pick list minimises, which empties its Tag; a list
// window closes. Nothing for a source of neither kind, or none.
void unloadDragSource(QWidget *source);
// The same, the window minimised whatever its kind (a pick list's Tag emptied).
void minimiseDragSource(QWidget *source);

// The list window of that kind (a row of which was just dropped) is unloaded
// once the drop is over: it is the drag's source until then.
void unloadListAfterDrop(ListKind kind);
