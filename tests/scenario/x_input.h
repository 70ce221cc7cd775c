#pragma once
// Key presses and mouse clicks sent through the X server (the XTEST
// extension), as a clerk's keyboard and mouse make them: the server delivers
// them to the window that has the X input focus or lies under the pointer, the
// window manager sees them, and Qt gets them as it gets a clerk's. Used by the
// scenario runner's real-screen mode (a real X server with a window manager).
//
// Each call returns once the events it sent have reached the program and Qt
// has handled them: after the fake events the connection sends the program a
// marker message, and the call runs the program's events until the marker
// arrives (the server keeps the order of its events to one client).

#include <QPoint>
#include <QtGlobal>
#include <QString>
#include <Qt>
#include <memory>
#include <stdexcept>

namespace scenario {

// A key or pointer event the X server cannot send (no keycode for a
// character, the marker never arrived ...).
class XInputError : public std::runtime_error {
public:
    explicit XInputError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

class XInput {
public:
    // Connects to the X server the program's display names ($DISPLAY).
    // Throws XInputError when there is none or it lacks the XTEST extension.
    XInput();
    ~XInput();
    XInput(const XInput &) = delete;
    XInput &operator=(const XInput &) = delete;

    // Whether this runner was built with the XTEST extension at all.
    static bool available();

    // Presses and releases one key with its modifiers (Ctrl, Alt, Shift, Meta
    // are held around it): Qt::Key_Return, Qt::Key_F4 with Ctrl, Qt::Key_A ...
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers);
    // Types the characters one by one (capitals and symbols with Shift, a line
    // break as Enter, a tab as Tab), letting the program act after each.
    void type(const QString &text);
    // Moves the pointer to a point of the screen (global coordinates).
    void moveTo(const QPoint &global);
    // Presses and releases a button at a point, `count` times in quick
    // succession (2: a double click).
    void click(const QPoint &global, Qt::MouseButton button, int count = 1);
    // Presses a button at one point, moves the pointer with it held to
    // another (by way of the middle) and releases it there: a drag by hand.
    void drag(const QPoint &from, const QPoint &to, Qt::MouseButton button);
    // Asks the window manager to close a top-level window, as its close box does.
    void closeTopLevel(unsigned long window);

private:
    struct Private;
    std::unique_ptr<Private> d;
    // Runs the program's events until every marker sent has arrived.
    void sync();
    // Runs the program's events until its windows have received `count` key
    // (or mouse button) releases in all, at most timeoutMs; then sync().
    bool awaitReleases(bool mouse, quint64 count, int timeoutMs);
};

} // namespace scenario
