#pragma once
// The picture behind the splash window and the login window: the program's
// mark and name over a ruled, ink-blue page (496 x 382 pixels, the login
// window's size), compiled into the program as a resource.

#include <QPixmap>

class QWidget;

QPixmap backgroundPicture();

// Paints the picture over the whole of a window, from its top-left corner.
void paintBackgroundPicture(QWidget *window);
