// tav_screen_keys: a clerk's keyboard for a program running in a process of
// its own at a real X server with a window manager (run-under-xvfb). The
// program under test is the shipped binary, untouched: this tool only looks
// at the window manager's list of windows and sends keys through the X server
// (XTEST), as a keyboard does.
//
//   tav_screen_keys wait <title> [seconds]          a window of that title is shown (default 20 s)
//   tav_screen_keys gone <title> [seconds]          no window of that title is shown
//   tav_screen_keys active <title> [seconds]        a window of that title is the active one and holds
//                                                   the keyboard focus (default 20 s)
//   tav_screen_keys keys <title> <key>...           activates the window, then presses the keys
//   tav_screen_keys type <title> <text>             activates the window, then types the text
//   tav_screen_keys click <title> <x> <y> [count]   activates the window, then clicks at that point of
//                                                   it (count 2: a double click)
//   tav_screen_keys close <title>                   activates the window, then asks the window manager to
//                                                   close it (as a click on its close box)
//   tav_screen_keys list                            prints the titles of the windows shown (the active
//                                                   one marked "* ", "(focus)" when it holds the focus)
//
// A key is an X key name ("Return", "Tab", "Escape", "y") with optional
// modifiers in front ("alt+o", "ctrl+shift+Tab"). A title matches a window
// whose title is exactly that text. Exit code 0 when done, 1 when the window
// never came (or never went), 2 for a wrong command line or no X server.

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

Display *g_dpy = nullptr;

Atom atom(const char *name) { return XInternAtom(g_dpy, name, False); }

// A window property as bytes (empty when the window has none).
std::vector<unsigned char> property(Window w, Atom name, Atom type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::vector<unsigned char> out;
    if (XGetWindowProperty(g_dpy, w, name, 0, 1 << 16, False, type, &actualType, &format, &count, &after, &data) ==
                Success &&
        data) {
        const size_t unit = format == 32 ? sizeof(long) : size_t(format / 8);
        out.assign(data, data + count * unit);
        XFree(data);
    }
    return out;
}

std::string title(Window w)
{
    std::vector<unsigned char> name = property(w, atom("_NET_WM_NAME"), atom("UTF8_STRING"));
    if (name.empty()) name = property(w, XA_WM_NAME, AnyPropertyType);
    return std::string(name.begin(), name.end());
}

// A window of the client list can close between the listing and the next
// question about it: its BadWindow (or BadDrawable) error only means it is
// gone. Any other error is reported and ends the run, as Xlib's own handler would.
int toleratingVanishedWindows(Display *dpy, XErrorEvent *e)
{
    if (e->error_code == BadWindow || e->error_code == BadDrawable) return 0;
    char text[256] = {};
    XGetErrorText(dpy, e->error_code, text, sizeof text);
    std::fprintf(stderr, "tav_screen_keys: X error: %s (request %d)\n", text, int(e->request_code));
    std::exit(2);
}

// The windows the window manager shows (its client list), viewable ones only.
std::vector<Window> shownWindows()
{
    std::vector<Window> out;
    const std::vector<unsigned char> raw = property(DefaultRootWindow(g_dpy), atom("_NET_CLIENT_LIST"), XA_WINDOW);
    const auto *ids = reinterpret_cast<const long *>(raw.data());
    for (size_t i = 0; i < raw.size() / sizeof(long); ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(g_dpy, Window(ids[i]), &a) && a.map_state == IsViewable) out.push_back(Window(ids[i]));
    }
    return out;
}

Window findWindow(const std::string &wanted)
{
    for (Window w : shownWindows())
        if (title(w) == wanted) return w;
    return 0;
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Waits until a window of the title is shown (present) or gone; 0 when it never was.
Window await(const std::string &wanted, bool present, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    for (;;) {
        const Window w = findWindow(wanted);
        if (present ? w != 0 : w == 0) return present ? w : 1;
        if (std::chrono::steady_clock::now() > end) return 0;
        pause(50);
    }
}

Window activeWindow()
{
    const std::vector<unsigned char> raw = property(DefaultRootWindow(g_dpy), atom("_NET_ACTIVE_WINDOW"), XA_WINDOW);
    return raw.size() >= sizeof(long) ? Window(*reinterpret_cast<const long *>(raw.data())) : 0;
}

// Whether `inner` is `outer` or lies inside it.
bool within(Window inner, Window outer)
{
    while (inner && inner != PointerRoot) {
        if (inner == outer) return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(g_dpy, inner, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        if (parent == root) return false;
        inner = parent;
    }
    return false;
}

// The window manager has made the window the active one and the keyboard
// focus has moved into it: a key pressed now reaches that window, after the
// focus change the program handles first.
bool holdsFocus(Window w)
{
    if (activeWindow() != w) return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(g_dpy, &focus, &revert);
    return within(focus, w);
}

// Waits until the window of the title is active and holds the focus; 0 when it never did.
Window awaitActive(const std::string &wanted, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    for (;;) {
        const Window w = findWindow(wanted);
        if (w && holdsFocus(w)) return w;
        if (std::chrono::steady_clock::now() > end) return 0;
        pause(50);
    }
}

void sendToManager(Window w, const char *message, long first, long second)
{
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = atom(message);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = first;
    ev.xclient.data.l[1] = second;
    XSendEvent(g_dpy, DefaultRootWindow(g_dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(g_dpy);
}

// Activates the window (as a click on its title bar does) and waits until it
// holds the keyboard focus.
bool activate(Window w)
{
    for (int i = 0; i < 100; ++i) {
        if (holdsFocus(w)) return true;
        if (i % 10 == 0) sendToManager(w, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
        pause(50);
    }
    return false;
}

struct Place {
    KeyCode code = 0;
    bool shift = false;
};

Place place(KeySym sym)
{
    const KeyCode code = XKeysymToKeycode(g_dpy, sym);
    if (!code) return {};
    return {code, XkbKeycodeToKeysym(g_dpy, code, 0, 0) != sym && XkbKeycodeToKeysym(g_dpy, code, 0, 1) == sym};
}

void press(KeyCode code, bool down) { XTestFakeKeyEvent(g_dpy, code, down ? True : False, CurrentTime); }

// Presses one key with its modifiers held; false when the keyboard has no such key.
bool pressKey(KeySym sym, const std::vector<KeySym> &modifiers)
{
    const Place p = place(sym);
    if (!p.code) return false;
    std::vector<KeyCode> held;
    for (KeySym m : modifiers) held.push_back(XKeysymToKeycode(g_dpy, m));
    if (p.shift) held.push_back(XKeysymToKeycode(g_dpy, XK_Shift_L));
    for (KeyCode c : held) press(c, true);
    press(p.code, true);
    press(p.code, false);
    for (auto it = held.rbegin(); it != held.rend(); ++it) press(*it, false);
    XSync(g_dpy, False);
    pause(30);
    return true;
}

bool pressNamed(const std::string &spec)
{
    std::vector<KeySym> modifiers;
    std::string rest = spec;
    for (size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
        const std::string m = rest.substr(0, plus);
        rest = rest.substr(plus + 1);
        if (m == "ctrl") modifiers.push_back(XK_Control_L);
        else if (m == "alt") modifiers.push_back(XK_Alt_L);
        else if (m == "shift") modifiers.push_back(XK_Shift_L);
        else return false;
    }
    const KeySym sym = XStringToKeysym(rest.c_str());
    return sym != NoSymbol && pressKey(sym, modifiers);
}

bool typeText(const std::string &text)
{
    for (unsigned char c : text) {
        KeySym sym = c;
        if (c == '\n') sym = XK_Return;
        if (c == '\t') sym = XK_Tab;
        if (!pressKey(sym, {})) return false;
    }
    return true;
}

// Clicks the left button `count` times at a point of the window (its own coordinates).
void clickAt(Window w, int x, int y, int count)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(g_dpy, w, DefaultRootWindow(g_dpy), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(g_dpy, DefaultScreen(g_dpy), rootX, rootY, CurrentTime);
    XSync(g_dpy, False);
    pause(100);
    for (int i = 0; i < count; ++i) {
        XTestFakeButtonEvent(g_dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(g_dpy, 1, False, CurrentTime);
        XSync(g_dpy, False);
        pause(20);
    }
    pause(100);
}

int usage()
{
    std::fprintf(stderr, "usage: tav_screen_keys wait|gone <title> [seconds] | keys <title> <key>... | "
                         "active <title> [seconds] | type <title> <text> | click <title> <x> <y> [count] | close <title> | list\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) return usage();
    g_dpy = XOpenDisplay(nullptr);
    XSetErrorHandler(toleratingVanishedWindows);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!g_dpy || !XTestQueryExtension(g_dpy, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "tav_screen_keys: no X server with the XTEST extension\n");
        return 2;
    }
    const std::string verb = argv[1];
    if (verb == "list") {
        // The active window is marked, "(focus)" when it holds the keyboard focus.
        for (Window w : shownWindows())
            std::printf("%s%s%s\n", w == activeWindow() ? "* " : "", title(w).c_str(),
                        w == activeWindow() && holdsFocus(w) ? " (focus)" : "");
        return 0;
    }
    if (argc < 3) return usage();
    const std::string wanted = argv[2];
    if (verb == "wait" || verb == "gone") {
        const double seconds = argc > 3 ? std::atof(argv[3]) : 20.0;
        if (await(wanted, verb == "wait", seconds)) return 0;
        std::fprintf(stderr, "tav_screen_keys: the window \"%s\" %s within %g s; shown:\n", wanted.c_str(),
                     verb == "wait" ? "was not shown" : "did not go", seconds);
        for (Window w : shownWindows()) std::fprintf(stderr, "  \"%s\"\n", title(w).c_str());
        return 1;
    }
    if (verb == "active") {
        const double seconds = argc > 3 ? std::atof(argv[3]) : 20.0;
        if (awaitActive(wanted, seconds)) return 0;
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(g_dpy, &focus, &revert);
        const Window active = activeWindow();
        std::fprintf(stderr, "tav_screen_keys: the window \"%s\" was not active within %g s: the active window is "
                     "\"%s\"%s\n", wanted.c_str(), seconds, active ? title(active).c_str() : "",
                     active && !within(focus, active) ? " (without the focus)" : "");
        return 1;
    }
    const Window w = await(wanted, true, 20.0);
    if (!w) {
        std::fprintf(stderr, "tav_screen_keys: no window \"%s\"\n", wanted.c_str());
        return 1;
    }
    if (verb != "keys" && verb != "type" && verb != "click" && verb != "close") return usage();
    // A clerk's key goes to the window that holds the focus, and a clerk's
    // click on a close box activates its window first: the window is active
    // before the key, the click or the close is sent.
    if (!activate(w)) {
        std::fprintf(stderr, "tav_screen_keys: the window \"%s\" was not activated\n", wanted.c_str());
        return 1;
    }
    if (verb == "close") {
        sendToManager(w, "_NET_CLOSE_WINDOW", CurrentTime, 2);
        XCloseDisplay(g_dpy);
        return 0;
    }
    if (verb == "click") {
        if (argc < 5) return usage();
        clickAt(w, std::atoi(argv[3]), std::atoi(argv[4]), argc > 5 ? std::atoi(argv[5]) : 1);
        XCloseDisplay(g_dpy);
        return 0;
    }
    for (int i = 3; i < argc; ++i) {
        if (verb == "keys" ? pressNamed(argv[i]) : typeText(argv[i])) continue;
        std::fprintf(stderr, "tav_screen_keys: cannot press \"%s\"\n", argv[i]);
        return 2;
    }
    XCloseDisplay(g_dpy);
    return 0;
}
