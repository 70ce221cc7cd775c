#pragma once
// The hourglass: the mouse pointer shows it while the object lives (or between
// on() and off()), and returns to what it was when it goes. Without a widget
// application (a program run with no screen) it does nothing.

#include <QApplication>

class WaitCursor {
public:
    explicit WaitCursor(bool shown = true)
    {
        if (shown) on();
    }
    ~WaitCursor() { off(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    void on()
    {
        if (m_on || !qobject_cast<QApplication *>(QCoreApplication::instance())) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_on = true;
    }
    void off()
    {
        if (m_on) QApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = false;
};
