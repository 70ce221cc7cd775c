#pragma once
// The three ways a clerk opens a box's list on the report windows: a double
// click in the box, Page Down in it, or the picture button beside it.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

enum class OpenListBy { DoubleClick, PageDown, Button };

inline void openListBy(OpenListBy how, QLineEdit *box, QAbstractButton *button)
{
    if (how == OpenListBy::DoubleClick) {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), box->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &dbl);
    } else if (how == OpenListBy::PageDown) {
        QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &pageDown);
    } else {
        button->click();
    }
}
