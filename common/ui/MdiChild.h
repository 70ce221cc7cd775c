#pragma once
// The base of the program's windows and the small helpers every form uses for
// its design sizes and its Tag:
//  - sizes and places are designed in twips and converted at 15 twips to the
//    pixel (twipsToPixels / pixelsToTwips, rounded to the nearest);
//  - the Caption is the window title; the Tag is the string property "Tag"
//    (formTag / setFormTag work on any widget, MdiChild declares it as a real
//    property);
//  - the designed fonts ("MS Sans Serif", "Arial") become the desktop's default
//    sans font at the designed point size (formFont);
//  - a form shows as a child window of the main window's MDI area when the form
//    registry knows one (FormRegistry::setMdiArea), else as a top-level window.
//
// A form's place ("Left", "Top") is the place of its window: the MDI sub-window
// within the MDI area, or the top-level window on the screen. formLeftTwips /
// formTopTwips / moveFormTwips read and set it for any widget; a sub-window
// shown in the MDI area is always kept inside the area's client area
// (keepInsideArea), never past its right or bottom edge.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;

inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels and back, to the nearest whole unit (half away from zero).
int twipsToPixels(double twips);
double pixelsToTwips(int pixels);
QRect twipsRect(double left, double top, double width, double height);

// Places a control by its design position and size in twips.
void placeTwips(QWidget *w, double left, double top, double width, double height);

// The desktop's default sans font at a point size (the designed "Arial 8.4"
// becomes formFont(8.4)).
QFont formFont(double pointSize, bool bold = false);

// The Tag of any widget (the string property "Tag"; "" when never set).
QString formTag(const QObject *form);
void setFormTag(QObject *form, const QString &tag);

// The window a form shows in: its MDI sub-window when it has one, else the widget itself.
QWidget *formWindow(QWidget *form);
QMdiSubWindow *formSubWindow(QWidget *form);

// The form's place in twips: the left/top of formWindow(form) within its parent
// (the MDI area's viewport) or on the screen for a top-level window.
int formLeftTwips(QWidget *form);
int formTopTwips(QWidget *form);
void moveFormTwips(QWidget *form, double left, double top);

// Shows a form: as a sub-window of `area` when given (added once, the form's
// own size kept, with a close box), else as a top-level window. A form with a
// layout is first grown to the least size its layout needs (never shrunk). The window
// state becomes normal, the window is brought to the front and kept inside the
// area (keepInsideArea).
void showForm(QWidget *form, QMdiArea *area);

// Moves a form's sub-window back inside its MDI area's client area where it
// would reach past the right or bottom edge (or lies left of or above it); a
// window larger than the area keeps its top-left corner at the area's.
void keepInsideArea(QWidget *form);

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

// The sub-window active in the form's MDI area (the window a form being opened
// was opened from), when it is another form's; else nullptr.
QWidget *callerOf(QWidget *form);

// Widens a label or button to its whole text (its design width kept when that is wider).
void fitTextWidth(QWidget *control);

// The least width at which a line edit or a spin box (a date edit) shows the
// sample text whole, with its frame, margins, cursor and, on a spin box, its
// buttons; the box's minimum width is raised to it (a wider minimum is kept).
int textBoxWidthFor(const QWidget *box, const QString &sample);
void reserveTextWidth(QWidget *box, const QString &sample);

// The frame buttons of a sub-window: always the close box (with the system
// menu, which the title bar needs to draw it), and the minimise and maximise
// buttons as asked. Setting the flags hides a shown sub-window: it is shown
// again, at the same size and place.
void setFrameButtons(QWidget *form, bool minimise, bool maximise);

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

// Alt with a letter that no control owns as its access key does nothing: the
// key press reaches no text box, list or combo (the shortcuts of the access
// keys that exist are matched before it). Installed once on the application
// by the first form made.
void installAccessKeyGuard();

class MdiChild : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Tag READ tag WRITE setTag NOTIFY tagChanged)

public:
    // formName becomes the objectName (the window name IsFormLoaded looks for).
    explicit MdiChild(const QString &formName, QWidget *parent = nullptr);

    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    QString tag() const { return m_tag; }
    void setTag(const QString &tag);

    // The design size of the client area in twips (the form's ScaleWidth/ScaleHeight).
    void setTwipsSize(double width, double height);
    // The form's font: the default sans font at a designed point size.
    void setFormFont(double pointSize, bool bold = false) { setFont(formFont(pointSize, bold)); }

    // Shows the form in the main window's MDI area when there is one
    // (FormRegistry::global().mdiArea()), else as a top-level window.
    void showForm();

    QMdiSubWindow *subWindow() const;

signals:
    void tagChanged(const QString &tag);

protected:
    // A close the form accepted closes its frame too (the sub-window it shows
    // in), however the close came (Exit's close(), the close box, Ctrl+F4, the
    // program's end), and the window beneath becomes the active one.
    bool event(QEvent *event) override;

private:
    QString m_tag;
};
