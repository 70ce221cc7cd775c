#include "x_input.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QTimer>
#include <QWidget>

namespace scenario {
namespace {

// Counts the key and mouse button releases the program's windows receive: a
// click goes to the window manager first (it focuses and raises the window it
// lands on, then lets the click through), so it reaches the program only after
// the window manager has acted, which no marker of the runner's can order.
class ReleaseCounter final : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Each event from the window system reaches one window object before
        // it is handed to the widgets.
        if (o->isWindowType() && e->spontaneous()) {
            if (e->type() == QEvent::MouseButtonRelease) ++mouse;
            if (e->type() == QEvent::KeyRelease) ++keys;
        }
        return false;
    }
    quint64 mouse = 0;
    quint64 keys = 0;
};

} // namespace
} // namespace scenario

// The X headers come last: their macros (KeyPress, FocusIn, None ...) clash with Qt's names.
#ifdef TAV_SCENARIO_XTEST
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#endif

#include <cstdlib>

namespace scenario {

#ifdef TAV_SCENARIO_XTEST

namespace {

// How long the program may take to receive the events of one step.
constexpr int kDeliveryTimeoutMs = 15000;
// How long a key's release is waited for after the marker (a key the window
// manager takes never arrives).
constexpr int kKeyWaitMs = 300;

// Sees the marker messages arrive at the program (before Qt would handle
// them: they are the runner's, not the program's).
class MarkerFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t") return false;
        const auto *ev = static_cast<const xcb_generic_event_t *>(message);
        if ((ev->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto *cm = static_cast<const xcb_client_message_event_t *>(message);
        if (cm->type != atom) return false;
        seen = std::max(seen, cm->data.data32[0]);
        if (loop) loop->quit();
        return true;
    }
    xcb_atom_t atom = 0;
    quint32 seen = 0;
    QEventLoop *loop = nullptr;
};

} // namespace

struct XInput::Private {
    Display *dpy = nullptr;
    MarkerFilter filter;
    ReleaseCounter releases;
    std::unique_ptr<QWidget> markerWindow; // a window of the program's, never shown: the markers go to it
    quint32 sent = 0;
    // Where each keysym is on the keyboard: its keycode and whether Shift gives it.
    struct Place {
        KeyCode code = 0;
        bool shift = false;
    };
    QHash<KeySym, Place> places;
    int minCode = 8, maxCode = 255, perCode = 1;
    QList<KeyCode> spare; // keycodes with no symbol, for characters the keyboard lacks

    ~Private()
    {
        QCoreApplication::instance()->removeNativeEventFilter(&filter);
        QCoreApplication::instance()->removeEventFilter(&releases);
        if (dpy) XCloseDisplay(dpy);
    }

    void readKeyboard()
    {
        places.clear();
        spare.clear();
        XDisplayKeycodes(dpy, &minCode, &maxCode);
        KeySym *syms = XGetKeyboardMapping(dpy, KeyCode(minCode), maxCode - minCode + 1, &perCode);
        if (!syms) return;
        // Unshifted places first, so a key that gives the symbol by itself wins.
        for (int level = 0; level < std::min(perCode, 2); ++level)
            for (int kc = minCode; kc <= maxCode; ++kc) {
                const KeySym s = syms[(kc - minCode) * perCode + level];
                if (s != NoSymbol && !places.contains(s)) places.insert(s, Place{KeyCode(kc), level == 1});
            }
        for (int kc = maxCode; kc >= minCode; --kc) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i)
                if (syms[(kc - minCode) * perCode + i] != NoSymbol) empty = false;
            if (empty) spare << KeyCode(kc);
        }
        XFree(syms);
    }

    Place place(KeySym sym)
    {
        const auto it = places.constFind(sym);
        if (it != places.constEnd()) return *it;
        // A character the keyboard has no key for: give it a spare key, as a
        // clerk's keyboard layout would have one.
        if (spare.isEmpty())
            throw XInputError(QStringLiteral("the X keyboard has no key for the symbol 0x%1").arg(sym, 0, 16));
        const KeyCode kc = spare.takeFirst();
        QList<KeySym> row(perCode, NoSymbol);
        row[0] = sym;
        if (perCode > 1) row[1] = sym;
        XChangeKeyboardMapping(dpy, kc, perCode, row.data(), 1);
        XSync(dpy, False);
        places.insert(sym, Place{kc, false});
        return Place{kc, false};
    }
};

namespace {

KeySym keysymOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Return: return XK_Return;
    case Qt::Key_Enter: return XK_KP_Enter;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return XK_Tab;
    case Qt::Key_Escape: return XK_Escape;
    case Qt::Key_Backspace: return XK_BackSpace;
    case Qt::Key_Delete: return XK_Delete;
    case Qt::Key_Insert: return XK_Insert;
    case Qt::Key_Home: return XK_Home;
    case Qt::Key_End: return XK_End;
    case Qt::Key_PageUp: return XK_Prior;
    case Qt::Key_PageDown: return XK_Next;
    case Qt::Key_Left: return XK_Left;
    case Qt::Key_Right: return XK_Right;
    case Qt::Key_Up: return XK_Up;
    case Qt::Key_Down: return XK_Down;
    case Qt::Key_Space: return XK_space;
    case Qt::Key_Menu: return XK_Menu;
    case Qt::Key_Pause: return XK_Pause;
    case Qt::Key_Print: return XK_Print;
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return XK_F1 + (key - Qt::Key_F1);
    // Qt names a letter key by its capital; the key itself gives the small letter.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return XK_a + (key - Qt::Key_A);
    // The other printable keys are named by their Latin-1 character, as X names them.
    if (key >= 0x20 && key <= 0xff) return KeySym(key);
    return NoSymbol;
}

KeySym keysymOfChar(QChar ch)
{
    if (ch == u'\n') return XK_Return;
    if (ch == u'\t') return XK_Tab;
    const char16_t u = ch.unicode();
    if ((u >= 0x20 && u <= 0x7e) || (u >= 0xa0 && u <= 0xff)) return KeySym(u);
    return KeySym(0x01000000 | u);
}

} // namespace

XInput::XInput() : d(std::make_unique<Private>())
{

    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) throw XInputError(QStringLiteral("no X display (DISPLAY is not set)"));
    d->dpy = XOpenDisplay(display.constData());
    if (!d->dpy) throw XInputError(QStringLiteral("cannot connect to the X display %1").arg(QString::fromLatin1(display)));
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d->dpy, &eventBase, &errorBase, &major, &minor))
        throw XInputError(QStringLiteral("the X server %1 lacks the XTEST extension").arg(QString::fromLatin1(display)));
    d->readKeyboard();
    d->filter.atom = xcb_atom_t(XInternAtom(d->dpy, "_TAV_SCENARIO_MARKER", False));
    d->markerWindow = std::make_unique<QWidget>();
    d->markerWindow->setObjectName(QStringLiteral("_scenario_marker"));
    d->markerWindow->winId(); // made on the server by the program's own connection, never mapped
    QCoreApplication::instance()->installNativeEventFilter(&d->filter);
    QCoreApplication::instance()->installEventFilter(&d->releases);
}

XInput::~XInput() = default;

bool XInput::available() { return true; }

void XInput::sync()
{
    // The marker, sent after the fake events on the same connection, reaches
    // the program after every event they caused.
    // The server queues fake input and turns it into events before it runs
    // the next request: a round trip first, so the marker comes after them.
    XSync(d->dpy, False);
    const quint32 id = ++d->sent;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = Window(d->markerWindow->winId());
    ev.xclient.message_type = Atom(d->filter.atom);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(id);
    // With no event mask the server sends it to the client that made the window: the program.
    XSendEvent(d->dpy, ev.xclient.window, False, 0, &ev);
    XFlush(d->dpy);
    QElapsedTimer waited;
    waited.start();
    while (d->filter.seen < id) {
        if (waited.elapsed() > kDeliveryTimeoutMs)
            throw XInputError(QStringLiteral("the program did not receive the key and mouse events within %1 s")
                                      .arg(kDeliveryTimeoutMs / 1000));
        QEventLoop loop;
        // The program's end unwinds through this loop: the filter must not keep it.
        struct Hold {
            QEventLoop *&slot;
            QEventLoop *outer;
            ~Hold() { slot = outer; }
        } hold{d->filter.loop, d->filter.loop};
        d->filter.loop = &loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Qt queues what it made of them (window system events, posted events);
    // they run now, until none is left (one pass of the event loop runs only
    // the most urgent kind of event that is ready).
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    QCoreApplication::sendPostedEvents();
}

bool XInput::awaitReleases(bool mouse, quint64 count, int timeoutMs)
{
    const quint64 &seen = mouse ? d->releases.mouse : d->releases.keys;
    QElapsedTimer waited;
    waited.start();
    while (seen < count && waited.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (seen < count) return false;
    sync();
    return true;
}

void XInput::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const KeySym sym = keysymOf(key);
    if (sym == NoSymbol) throw XInputError(QStringLiteral("no X key for the Qt key 0x%1").arg(int(key), 0, 16));
    if (key == Qt::Key_Backtab) modifiers |= Qt::ShiftModifier;
    const Private::Place p = d->place(sym);
    if (p.shift) modifiers |= Qt::ShiftModifier;
    QList<KeyCode> held;
    const std::pair<Qt::KeyboardModifier, KeySym> mods[] = {{Qt::ControlModifier, XK_Control_L},
                                                            {Qt::AltModifier, XK_Alt_L},
                                                            {Qt::MetaModifier, XK_Super_L},
                                                            {Qt::ShiftModifier, XK_Shift_L}};
    for (const auto &[mod, modSym] : mods)
        if (modifiers & mod) held << d->place(modSym).code;
    const quint64 before = d->releases.keys;
    for (KeyCode kc : held) XTestFakeKeyEvent(d->dpy, kc, True, CurrentTime);
    XTestFakeKeyEvent(d->dpy, p.code, True, CurrentTime);
    XTestFakeKeyEvent(d->dpy, p.code, False, CurrentTime);
    for (auto it = held.crbegin(); it != held.crend(); ++it) XTestFakeKeyEvent(d->dpy, *it, False, CurrentTime);
    sync();
    // A key the window manager keeps for itself never reaches the program: no error.
    awaitReleases(false, before + 1 + quint64(held.size()), kKeyWaitMs);
}

void XInput::type(const QString &text)
{
    const KeyCode shift = d->place(XK_Shift_L).code;
    for (const QChar ch : text) {
        const Private::Place p = d->place(keysymOfChar(ch));
        const quint64 before = d->releases.keys;
        if (p.shift) XTestFakeKeyEvent(d->dpy, shift, True, CurrentTime);
        XTestFakeKeyEvent(d->dpy, p.code, True, CurrentTime);
        XTestFakeKeyEvent(d->dpy, p.code, False, CurrentTime);
        if (p.shift) XTestFakeKeyEvent(d->dpy, shift, False, CurrentTime);
        // One character at a time, as a clerk types: the program acts on each.
        sync();
        awaitReleases(false, before + (p.shift ? 2 : 1), kKeyWaitMs);
    }
}

void XInput::moveTo(const QPoint &global)
{
    XTestFakeMotionEvent(d->dpy, DefaultScreen(d->dpy), global.x(), global.y(), CurrentTime);
    sync();
}

void XInput::click(const QPoint &global, Qt::MouseButton button, int count)
{
    const unsigned int b = button == Qt::RightButton ? 3 : button == Qt::MiddleButton ? 2 : 1;
    moveTo(global);
    const quint64 before = d->releases.mouse;
    for (int i = 0; i < count; ++i) {
        XTestFakeButtonEvent(d->dpy, b, True, CurrentTime);
        XTestFakeButtonEvent(d->dpy, b, False, CurrentTime);
    }
    sync();
    if (!awaitReleases(true, before + quint64(count), kDeliveryTimeoutMs))
        throw XInputError(QStringLiteral("the click at %1,%2 did not reach the program within %3 s")
                                  .arg(global.x())
                                  .arg(global.y())
                                  .arg(kDeliveryTimeoutMs / 1000));
}

void XInput::drag(const QPoint &from, const QPoint &to, Qt::MouseButton button)
{
    const unsigned int b = button == Qt::RightButton ? 3 : button == Qt::MiddleButton ? 2 : 1;
    moveTo(from);
    const quint64 before = d->releases.mouse;
    XTestFakeButtonEvent(d->dpy, b, True, CurrentTime);
    sync();
    moveTo((from + to) / 2);
    moveTo(to);
    XTestFakeButtonEvent(d->dpy, b, False, CurrentTime);
    sync();
    if (!awaitReleases(true, before + 1, kDeliveryTimeoutMs))
        throw XInputError(QStringLiteral("the drag to %1,%2 did not reach the program within %3 s")
                                  .arg(to.x())
                                  .arg(to.y())
                                  .arg(kDeliveryTimeoutMs / 1000));
}

void XInput::closeTopLevel(unsigned long window)
{
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = Window(window);
    ev.xclient.message_type = XInternAtom(d->dpy, "_NET_CLOSE_WINDOW", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = CurrentTime;
    ev.xclient.data.l[1] = 2; // a request on the user's behalf
    XSendEvent(d->dpy, DefaultRootWindow(d->dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    sync();
}

#else // no XTEST: the real-screen mode cannot run

struct XInput::Private {};

XInput::XInput() { throw XInputError(QStringLiteral("this runner was built without the XTEST extension (libxtst-dev)")); }
XInput::~XInput() = default;
bool XInput::available() { return false; }
void XInput::sync() {}
bool XInput::awaitReleases(bool, quint64, int) { return false; }
void XInput::key(Qt::Key, Qt::KeyboardModifiers) {}
void XInput::type(const QString &) {}
void XInput::moveTo(const QPoint &) {}
void XInput::click(const QPoint &, Qt::MouseButton, int) {}
void XInput::drag(const QPoint &, const QPoint &, Qt::MouseButton) {}
void XInput::closeTopLevel(unsigned long) {}

#endif

} // namespace scenario
