#pragma once
// Enter on a push button that has the focus presses it, as Space does: a
// button outside a dialog takes only Space by itself. Given to every push
// button under a form.

#include <QPushButton>
#include <QWidget>

inline void enterPressesButtons(QWidget *form)
{
    if (!form) return;
    for (QPushButton *b : form->findChildren<QPushButton *>()) b->setAutoDefault(true);
}
