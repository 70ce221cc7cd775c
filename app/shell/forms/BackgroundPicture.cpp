#include "shell/forms/BackgroundPicture.h"

#include <QPainter>
#include <QWidget>

QPixmap backgroundPicture()
{
    // Loaded once: QPixmap keeps the pictures it loads from a file in its cache.
    return QPixmap(QStringLiteral(":/shell/forms/pictures/background.png"));
}

void paintBackgroundPicture(QWidget *window)
{
    QPainter painter(window);
    const QPixmap picture = backgroundPicture();
    // A window larger than the picture (a larger font) gets the page's dark blue around it.
    painter.fillRect(window->rect(), QColor(0x10, 0x1f, 0x33));
    painter.drawPixmap(0, 0, picture);
}
