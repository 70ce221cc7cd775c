#pragma once
// A row of a pick list or list window dragged onto a window's field: an event
// filter hands its events here. A drag holding such a row is accepted as it
// enters and moves over the field (`entered`, when given, is told as it
// enters: a window brings itself forward there); its drop is accepted and the
// row handed to `drop`. True when the event was one of those (the filter then
// returns true); false for any other event or a drag that holds no row.

#include "picklists/core/PickSelection.h"
#include "picklists/core/list_kinds.h"

#include <functional>

class QEvent;

bool acceptPickDrop(QEvent *event, const std::function<void(const PickDrag &)> &drop,
                    const std::function<void(const PickDrag &)> &entered = {});

// The list window of that kind (a row of which was just dropped) is unloaded
// once the drop is over: it is the drag's source until then.
void unloadListAfterDrop(ListKind kind);
