#pragma once
// Design sizes and fonts: the windows were designed in twips and in the
// fonts of another desktop.
//  - sizes and places in twips convert at 15 twips to the pixel, to the
//    nearest whole pixel (twipsToPixels / pixelsToTwips);
//  - the designed fonts ("MS Sans Serif", "Arial") become the desktop's
//    default sans font at the designed point size (formFont).

#include <QFont>
#include <QRect>

class QWidget;

inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels and back, to the nearest whole unit (half away from zero).
int twipsToPixels(double twips);
double pixelsToTwips(int pixels);
QRect twipsRect(double left, double top, double width, double height);

// Places a control by its design position and size in twips.
void placeTwips(QWidget *w, double left, double top, double width, double height);

// Sizes a window by its design size in twips (the form's ScaleWidth and
// ScaleHeight).
void resizeTwips(QWidget *w, double width, double height);

// The desktop's default sans font at a point size (the designed "Arial 8.4"
// becomes formFont(8.4)).
QFont formFont(double pointSize, bool bold = false);

// Gives a window (and so its controls) the designed font.
void setFormFont(QWidget *w, double pointSize, bool bold = false);
