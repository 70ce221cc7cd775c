#include "ui/MdiChild.h"

#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"

#include <QFontDatabase>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVariant>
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

QFont formFont(double pointSize, bool bold)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

QString formTag(const QObject *form)
{
    if (!form) return QString();
    return form->property("Tag").toString();
}

void setFormTag(QObject *form, const QString &tag)
{
    if (form) form->setProperty("Tag", tag);
}

QMdiSubWindow *formSubWindow(QWidget *form)
{
    if (!form) return nullptr;
    return qobject_cast<QMdiSubWindow *>(form->parentWidget());
}

QWidget *formWindow(QWidget *form)
{
    if (QMdiSubWindow *sub = formSubWindow(form)) return sub;
    return form;
}

int formLeftTwips(QWidget *form)
{
    QWidget *w = formWindow(form);
    if (!w) return 0;
    return int(pixelsToTwips(w->isWindow() ? w->frameGeometry().x() : w->x()));
}

int formTopTwips(QWidget *form)
{
    QWidget *w = formWindow(form);
    if (!w) return 0;
    return int(pixelsToTwips(w->isWindow() ? w->frameGeometry().y() : w->y()));
}

void moveFormTwips(QWidget *form, double left, double top)
{
    QWidget *w = formWindow(form);
    if (w) w->move(twipsToPixels(left), twipsToPixels(top));
}

void showForm(QWidget *form, QMdiArea *area)
{
    if (!form) return;
    // Every number box of a form shown selects its text when clicked into.
    NumberBoxClick::installOnForm(form);
    QWidget *win = form;
    if (area) {
        QMdiSubWindow *sub = formSubWindow(form);
        if (!sub) {
            const QSize size = form->size();
            sub = area->addSubWindow(form);
            // The sub-window takes the form's designed client size plus its own frame.
            sub->show();
            sub->resize(size + (sub->size() - form->size()));
        }
        win = sub;
    }
    win->setWindowState(win->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    win->show();
    form->show();
    win->raise();
    if (area) {
        if (QMdiSubWindow *sub = formSubWindow(form)) area->setActiveSubWindow(sub);
    } else {
        win->activateWindow();
    }
}

MdiChild::MdiChild(const QString &formName, QWidget *parent) : QWidget(parent)
{
    setObjectName(formName);
    setFont(formFont(8.25));
}

void MdiChild::setTag(const QString &tag)
{
    if (tag == m_tag) return;
    m_tag = tag;
    emit tagChanged(m_tag);
}

void MdiChild::setTwipsSize(double width, double height) { resize(twipsToPixels(width), twipsToPixels(height)); }

void MdiChild::showForm() { ::showForm(this, FormRegistry::global().mdiArea()); }

QMdiSubWindow *MdiChild::subWindow() const { return qobject_cast<QMdiSubWindow *>(parentWidget()); }
