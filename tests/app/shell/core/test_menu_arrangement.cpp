// Where the window the program opens by itself after the main menu (the
// login's diary) stands: clear of the menu where the area has room, beside it
// with the menu moved as little as can be, else over no button of the menu,
// else at its own place. The menu and the diary have their real sizes under
// the window manager (frames included); the work areas are the main window's
// client area at each screen size.

#include "shell/core/MenuArrangement.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// The main menu's frame (631 x 370 with its title bar and borders) at a place,
// and its buttons as they stand in it: the top row of four and eight in each of
// the four frames (in the designed places, twips at 15 to the pixel).
struct Menu {
    QRect frame;
    QList<QRect> buttons;
};

Menu mainMenuAt(int left, int top)
{
    const QPoint inside(left + 4, top + 24);
    auto px = [&](int l, int t, int w, int h) { return QRect(inside.x() + l / 15, inside.y() + t / 15, w / 15, h / 15); };
    Menu m{QRect(left, top, 631, 370), {}};
    for (int l : {120, 1200, 7200, 8280}) m.buttons << px(l, 240, 972, 972);
    for (int frameLeft : {120, 2400, 4680, 6960})
        for (int t = 360; t <= 2880; t += 360) m.buttons << px(frameLeft + 120, 1320 + t, 1935, 375);
    return m;
}

QString describe(const QRect &r) { return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()); }

TEST(MenuArrangement, TheLoginsDiaryStandsWholeAndCoversNoButtonOfTheMenu)
{
    const QRect diary(0, 0, 616, 519);
    // A menu whose buttons stand in its left part only.
    const Menu leftButtons{QRect(100, 100, 600, 400), {QRect(110, 130, 190, 30), QRect(110, 400, 190, 30)}};
    // The same menu with a button in its right part too.
    Menu everywhere = leftButtons;
    everywhere.buttons << QRect(560, 300, 120, 30);

    const struct {
        const char *what;
        QRect area;
        Menu menu;
        QRect window;
        QRect menuAfter;
        QRect windowAfter;
    } cases[] = {
        {"1920x1080: the diary at its place is clear of the centred menu; nothing moves", QRect(0, 0, 1920, 1061),
         mainMenuAt(645, 332), diary, QRect(645, 332, 631, 370), diary},
        {"1280x1024: no room beside the centred menu; the menu moves left just enough, the diary at its right",
         QRect(0, 0, 1280, 1005), mainMenuAt(325, 304), diary, QRect(33, 304, 631, 370), QRect(664, 304, 616, 519)},
        {"an area exactly as wide as the menu and the diary together: the diary beside the menu, the menu at the "
         "left edge", QRect(0, 0, 1247, 880), mainMenuAt(308, 255), diary, QRect(0, 255, 631, 370),
         QRect(631, 255, 616, 519)},
        {"1280x1024, the menu moved by the clerk to the top left: the diary below it, nothing else moves",
         QRect(0, 0, 1280, 1005), mainMenuAt(0, 0), diary, QRect(0, 0, 631, 370), QRect(0, 370, 616, 519)},
        {"1280x1024, the menu moved by the clerk to the right: the diary clear at its place", QRect(0, 0, 1280, 1005),
         mainMenuAt(649, 500), diary, QRect(649, 500, 631, 370), diary},
        {"a short wide screen: the menu moves up, the diary below it", QRect(0, 0, 1200, 900),
         mainMenuAt(285, 200), QRect(0, 0, 616, 519), QRect(285, 11, 631, 370), QRect(285, 381, 616, 519)},
        {"1024x768: neither fits and every place covers a button; the diary stays at its place",
         QRect(0, 0, 1024, 749), mainMenuAt(197, 176), diary, QRect(197, 176, 631, 370), diary},
        {"no room for both: the diary over the part of the menu without buttons, as little of it as can be",
         QRect(0, 0, 800, 600), leftButtons, QRect(0, 0, 300, 500), QRect(100, 100, 600, 400),
         QRect(500, 0, 300, 500)},
        {"no room for both and a button under every place: the diary at its place", QRect(0, 0, 800, 600),
         everywhere, QRect(0, 0, 300, 500), QRect(100, 100, 600, 400), QRect(0, 0, 300, 500)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const MenuArrangement got = arrangeBesideMainMenu(c.area, c.menu.frame, c.menu.buttons, c.window);
        EXPECT_EQ(describe(got.menu).toStdString(), describe(c.menuAfter).toStdString());
        EXPECT_EQ(describe(got.window).toStdString(), describe(c.windowAfter).toStdString());
        // Whatever the rule, the diary keeps its size and a window that fits stays inside the area.
        EXPECT_EQ(got.window.size(), c.window.size());
        EXPECT_TRUE(c.area.contains(got.window));
        EXPECT_TRUE(c.area.contains(got.menu));
        // Where the two fit side by side or one above the other, no button is covered.
        const bool room = c.menu.frame.width() + c.window.width() <= c.area.width() ||
                          c.menu.frame.height() + c.window.height() <= c.area.height();
        if (room) {
            const QPoint moved = got.menu.topLeft() - c.menu.frame.topLeft();
            for (const QRect &b : c.menu.buttons) EXPECT_FALSE(got.window.intersects(b.translated(moved)));
        }
    }
}

} // namespace
