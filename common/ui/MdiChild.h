#pragma once
// The base of the program's windows and the small helpers every form uses for
// its Tag (design sizes and fonts in twips: ui/Twips.h):
//  - the Caption is the window title; the Tag is the string property "Tag"
//    (formTag / setFormTag work on any widget, MdiChild declares it as a real
//    property);
//  - a form shows as a child window of the main window's MDI area when the form
//    registry knows one (FormRegistry::setMdiArea), else as a top-level window.
//
// Where a form's window stands and the frame it has: ui/WindowPlace.h.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include "ui/Twips.h"
#include "ui/WindowPlace.h"

class QMdiSubWindow;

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
    // The window's controls run no focus handler while they are deleted: a
    // control that held the focus loses it in its own destructor, after the
    // window's own parts are gone (a date box left with text that is no date
    // would ask about it and take the focus back into a dying window).
    ~MdiChild() override;

    // Stops (or lets again) the LostFocus / GotFocus handlers of the window's
    // controls: a window the clerk has agreed to close or put away checks no
    // box the focus leaves as it goes.
    void setFocusHandlersQuiet(bool quiet);

    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    QString tag() const { return m_tag; }
    void setTag(const QString &tag);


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
