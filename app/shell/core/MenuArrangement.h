#pragma once
// Where a window that the program opens by itself (the diary the login opens
// after the main menu) stands, so that the clerk sees every button of the main
// menu and the whole window. Arithmetic on rectangles only, all in the work
// area's coordinates: the work area (the main window's client area), the main
// menu's frame and the frames of its buttons, and the window's frame where it
// would open (its size and its own place).
//
// In this order:
//  1. The menu stays where it stands and the window takes the place in the
//     area clear of the menu that is nearest its own place (a window already
//     clear stays where it is).
//  2. Else, when the two fit side by side across the area, the menu moves left
//     just as far as the window needs and the window stands at its right, level
//     with it (higher only where the area's bottom needs); else, when they fit
//     one above the other, the menu moves up just as far as needed and the
//     window stands below it.
//  3. Else the window takes the place that covers no button of the menu and as
//     little of the menu as can be, nearest its own place.
//  4. Else the window stays at its own place.
// The window keeps its size throughout, and stays inside the area where it fits.

#include <QList>
#include <QRect>

struct MenuArrangement {
    QRect menu;   // the main menu's frame (moved only by rule 2)
    QRect window; // the window's frame
};

MenuArrangement arrangeBesideMainMenu(const QRect &area, const QRect &menu, const QList<QRect> &buttons,
                                      const QRect &window);
