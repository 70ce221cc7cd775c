#pragma once
// Where a form's window stands and what frame it has: the window a form shows
// in (its MDI sub-window, or the top-level window), its place in twips, the
// frame's border and title-bar buttons, and the places a window takes beside,
// over or in the middle of another.
//
// A form's place ("Left", "Top") is the place of its window: the MDI sub-window
// within the MDI area, or the top-level window on the screen. formLeftTwips /
// formTopTwips / moveFormTwips read and set it for any widget; a sub-window
// shown in the MDI area is always kept inside the area's client area
// (keepInsideArea), never past its right or bottom edge.

#include <QWidget>

#include <optional>

class QFileDialog;

class QMdiArea;
class QMdiSubWindow;

// The window a form shows in: its MDI sub-window when it has one, else the widget itself.
QWidget *formWindow(QWidget *form);
QMdiSubWindow *formSubWindow(QWidget *form);

// The form's place in twips: the left/top of formWindow(form) within its parent
// (the MDI area's viewport) or on the screen for a top-level window.
int formLeftTwips(QWidget *form);
int formTopTwips(QWidget *form);
void moveFormTwips(QWidget *form, double left, double top);

// The border of a form's frame: fixed single and fixed dialog hold the window
// at its size (the form's own size plus the frame); sizable lets the clerk
// drag its edges.
enum class FormBorder { FixedSingle, FixedDialog, Sizable };

// The buttons beside the close box in the frame's title bar.
enum class FrameButtons { None, Minimise, Maximise, MinimiseAndMaximise };

// The frame a form has, set once as the form opens (before or after it is
// first shown): its border and its title-bar buttons. Every frame has its
// close box (with the system menu, which the title bar needs to draw it).
// Until a form sets one, its frame is sizable with both buttons. A frame
// already shown is given the new flags at the same place and size (a fixed
// frame at the form's size plus the frame's own), and shown again. A form
// shown as a top-level window (no MDI area) keeps the window's own frame.
void setFormFrame(QWidget *form, FormBorder border, FrameButtons buttons);

// The frame a form asked for (sizable with both buttons where it asked none).
FormBorder formBorder(const QWidget *form);
FrameButtons formFrameButtons(const QWidget *form);

// Resizes a form to a new client size in pixels; a fixed frame is held at the
// new size (plus its frame), a sizable one grows or shrinks with it; the
// window is then kept inside its area.
void resizeForm(QWidget *form, const QSize &size);

// Shows a form: as a sub-window of `area` when given (added once, the form's
// own size kept, with the frame the form set), else as a top-level window. A
// form with a layout is first grown to the least size its layout needs (never
// shrunk). The window state becomes normal, the window is brought to the front
// and kept inside the area (keepInsideArea).
void showForm(QWidget *form, QMdiArea *area);

// A form laid out by a layout whose contents grew (a name shown, a line
// wrapped) grows its frame with it (a fixed frame is held at the grown size),
// then kept inside the area. Called on the form's layout request.
void growFrameToLayout(QWidget *form);

// Moves a form's sub-window back inside its MDI area's client area where it
// would reach past the right or bottom edge (or lies left of or above it); a
// window larger than the area keeps its top-left corner at the area's. Where
// it stands above the icon bar of minimised windows at the foot of the area
// (the icons in the bar under its own width) it is kept above that bar where
// it fits; an icon dragged up out of the bar squeezes no window.
void keepInsideArea(QWidget *form);

// Keeps a dialog window (a file dialog, a box of its own) wholly on its
// screen, frame included, each time it is shown: Qt centres a dialog over the
// window that opened it and pulls it back by the title bar's height only, so
// over a window low on the screen its frame's foot could hang past the
// screen's edge. The frame's margins are read from the opener's window (the
// window manager draws both); the dialog keeps its place where it fits.
void keepDialogOnScreen(QWidget *dialog);

// The file dialog of the programs' "..." and "change" buttons: Qt's own (a
// native Open dialog insists that the file exists), kept wholly on its screen,
// taking any name unless mustExist, and asking nothing about an existing file
// (where a file is replaced, the caller asks). Set before the caller's own
// settings: Qt's own dialog makes its controls as the option is set.
void prepareFileNameDialog(QFileDialog *dialog, bool save, bool mustExist = false);

// Shows a prepared file dialog; the name chosen, none on Cancel or an empty name.
std::optional<QString> execFileNameDialog(QFileDialog *dialog);

// Places a form's sub-window beside the window that opened it: to its right
// where the area has room, else to its left, else below it, else above it;
// else where it covers none of the caller's boxes and buttons, where the area
// has such a place; else against the edge with more room beside the caller;
// then kept inside the area. No caller: nothing moves.
void placeBeside(QWidget *form, QWidget *caller);

// Whether a form's sub-window lies over a box, button, list or grid shown of
// another form in the same MDI area.
bool coversControlsOf(QWidget *form, QWidget *other);

// Centres a form's sub-window over the window that opened it (kept inside the
// area). No caller: nothing moves.
void centreOver(QWidget *form, QWidget *caller);

// Places a form's window in the middle of the main window's client area (the
// registry's MDI area), `raiseTwips` (200) higher than the middle; `edgeTwips`
// (200) from the top (left) edge when the area is not taller (wider) than the
// window, frame included. A dialog shown as a window of its own is placed
// likewise over the area on the screen. Nothing without an MDI area. A form
// placed beside its caller before is no longer marked so.
void centreInMainWindow(QWidget *form, int raiseTwips = 200, int edgeTwips = 200);

// The sub-window active in the form's MDI area (the window a form being opened
// was opened from), when it is another form's; else nullptr.
QWidget *callerOf(QWidget *form);

// Widens a form (and its frame) to what it shows: its frame's whole caption
// beside the title bar's buttons, and every shown control's right edge with a
// margin like its left one. A form already wide enough keeps its width.
void widenToContents(QWidget *form);

// The room the title bar of a sub-window gives its caption, and the room its
// caption needs there (its width in the title bar's font and the margin the
// style keeps); a caption that needs more than its room is cut.
int titleLabelWidth(const QMdiSubWindow *sub);
int titleTextWidth(const QMdiSubWindow *sub);

// Minimises a form's window (its sub-window, or the top-level window); a
// minimised sub-window that was active hands the focus to the window beneath.
void minimiseForm(QWidget *form);

// Marks a window (the main menu) to be activated only when no other window is
// open, so that closing a window never activates it over the others.
void setActivatedLast(QWidget *form);

// Activates the topmost shown, not minimised sub-window of the area (the window
// beneath one that closed or went away), `except` left out; a window marked
// setActivatedLast only when no other is there.
void activateTopWindow(QMdiArea *area, QWidget *except = nullptr);
