#pragma once
// The hourglass: the mouse pointer shows it while the object lives (or between
// off() and on()), and returns to what it was when it goes.

#include <QApplication>

class WaitCursor {
public:
    WaitCursor() { on(); }
    ~WaitCursor() { off(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    void on()
    {
        if (!m_on) QApplication::setOverrideCursor(Qt::WaitCursor);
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
