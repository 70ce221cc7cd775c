#pragma once
// Drops on a window's controls, and the window brought forward by a drag.
//
// A window names the controls that take a row dragged onto them
// (takeDropsOn); its own event filter reads the row there. Every other
// control of the window that would take a drop by itself (a text box, which
// types a drag's text) refuses it: the drag is answered there with no action
// (not handed on to the frame or window behind it) and nothing is typed,
// whatever the drag holds. A drag from the program's own windows
// (data of a type under kProgramDragTypePrefix) over a refusing control still
// brings the window forward.

#include <QList>
#include <QStringView>

// The drags the program's own windows start hold data of types under this prefix.
inline constexpr QStringView kProgramDragTypePrefix = u"application/x-tavora-";

class QWidget;

// Brings the window `form` (or a control of it) shows in to the front and makes
// it the active one (the one call for a window a drag passes over, and for a
// window brought back in front of the clerk): its MDI sub-window becomes the area's active window, a
// top-level window is raised and activated. Nothing for none.
void bringWindowForward(QWidget *form);

// The controls of `form` (its descendants) that take drops are `targets`; they
// are made to accept drops. A grid, a combo box or a spin box named takes
// them on its own parts too (its viewport, which is made to accept them, its
// text box); the window itself or
// a frame named takes them on its background, not on the boxes it holds.
// Every other descendant accepting drops at the time of the call, and each of
// `refused` (a button or a frame that would otherwise hand the drop on to the
// window behind it), refuses them. Call it once the window's controls are made.
void takeDropsOn(QWidget *form, const QList<QWidget *> &targets, const QList<QWidget *> &refused = {});

// True when `control` was made to refuse drops by takeDropsOn.
bool refusesDrops(const QWidget *control);
