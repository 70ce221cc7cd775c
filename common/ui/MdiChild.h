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
// Where a form's window stands and the frame it has: ui/WindowPlace.h.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include "ui/WindowPlace.h"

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

// Widens a label or button to its whole text (its design width kept when that is wider).
void fitTextWidth(QWidget *control);

// The least width at which a line edit or a spin box (a date edit) shows the
// sample text whole, with its frame, margins, cursor and, on a spin box, its
// buttons; the box's minimum width is raised to it (a wider minimum is kept).
int textBoxWidthFor(const QWidget *box, const QString &sample);
void reserveTextWidth(QWidget *box, const QString &sample);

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
