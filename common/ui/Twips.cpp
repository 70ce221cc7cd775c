#include "ui/Twips.h"

#include <QFontDatabase>
#include <QWidget>

#include <cmath>

int twipsToPixels(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }

double pixelsToTwips(int pixels) { return double(pixels) * kTwipsPerPixel; }

QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

void placeTwips(QWidget *w, double left, double top, double width, double height)
{
    if (w) w->setGeometry(twipsRect(left, top, width, height));
}

void resizeTwips(QWidget *w, double width, double height)
{
    if (w) w->resize(twipsToPixels(width), twipsToPixels(height));
}

QFont formFont(double pointSize, bool bold)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

void setFormFont(QWidget *w, double pointSize, bool bold)
{
    if (w) w->setFont(formFont(pointSize, bold));
}
