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
// formTopTwips / moveFormTwips read and set it for any widget.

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
// own size kept), else as a top-level window. The window state becomes normal
// and the window is brought to the front.
void showForm(QWidget *form, QMdiArea *area);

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

private:
    QString m_tag;
};
