#include "ui/ProgramIcon.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap tile(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal margin = size / 16.0;
    const QRectF square(margin, margin, size - 2 * margin, size - 2 * margin);
    QPainterPath path;
    path.addRoundedRect(square, size / 6.0, size / 6.0);
    painter.fillPath(path, QColor(0x23, 0x3d, 0x5e)); // the main menu's ink
    // An amber rule under the letter, the colour of the login's panel.
    const qreal ruleHeight = qMax<qreal>(1.0, size / 14.0);
    painter.fillRect(QRectF(square.left() + size / 5.0, square.bottom() - size / 4.0, square.width() - 2 * size / 5.0,
                            ruleHeight),
                     QColor(0xFF, 0xB0, 0x50));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(qMax(8, int(size * 0.62)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(square.adjusted(0, -size / 12.0, 0, -size / 12.0), Qt::AlignCenter, QStringLiteral("T"));
    return pixmap;
}

} // namespace

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(tile(size));
    return icon;
}

void installProgramIcon() { QApplication::setWindowIcon(programIcon()); }
