#include "shell/core/MenuArrangement.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// A left (top) edge that keeps a span of `size` inside [first, first + room);
// the first edge when it does not fit.
int clampInto(int at, int size, int first, int room) { return std::max(first, std::min(at, first + room - size)); }

qint64 coveredArea(const QRect &a, const QRect &b)
{
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

qint64 distance(const QPoint &a, const QPoint &b)
{
    const qint64 dx = a.x() - b.x(), dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

// The places worth trying for the window: every combination of its own
// edges, the area's edges, and the edges that put it just beside the menu or
// just beside one of the menu's buttons; each kept inside the area.
QList<QRect> candidatePlaces(const QRect &area, const QRect &menu, const QList<QRect> &buttons, const QRect &window)
{
    const int w = window.width(), h = window.height();
    QList<int> lefts{window.left(), area.left(), area.right() + 1 - w, menu.left() - w, menu.right() + 1};
    QList<int> tops{window.top(), area.top(), area.bottom() + 1 - h, menu.top() - h, menu.bottom() + 1};
    for (const QRect &b : buttons) {
        lefts << b.left() - w << b.right() + 1;
        tops << b.top() - h << b.bottom() + 1;
    }
    QList<QRect> places;
    for (int left : std::as_const(lefts))
        for (int top : std::as_const(tops)) {
            const QRect place(clampInto(left, w, area.left(), area.width()), clampInto(top, h, area.top(), area.height()),
                              w, h);
            if (!places.contains(place)) places << place;
        }
    return places;
}

// The candidate that covers no button, least of the menu, nearest the window's
// own place; with `clearOnly` only one that covers nothing of the menu.
std::optional<QRect> bestPlace(const QList<QRect> &places, const QRect &menu, const QList<QRect> &buttons,
                               const QRect &window, bool clearOnly)
{
    std::optional<QRect> best;
    qint64 bestCovered = std::numeric_limits<qint64>::max(), bestDistance = std::numeric_limits<qint64>::max();
    for (const QRect &place : places) {
        if (std::any_of(buttons.begin(), buttons.end(), [&](const QRect &b) { return place.intersects(b); })) continue;
        const qint64 covered = coveredArea(place, menu);
        if (clearOnly && covered > 0) continue;
        const qint64 away = distance(place.topLeft(), window.topLeft());
        if (covered < bestCovered || (covered == bestCovered && away < bestDistance)) {
            best = place;
            bestCovered = covered;
            bestDistance = away;
        }
    }
    return best;
}

} // namespace

MenuArrangement arrangeBesideMainMenu(const QRect &area, const QRect &menu, const QList<QRect> &buttons,
                                      const QRect &window)
{
    const QList<QRect> places = candidatePlaces(area, menu, buttons, window);
    if (const auto clear = bestPlace(places, menu, buttons, window, true)) return {menu, *clear};

    const int w = window.width(), h = window.height();
    if (menu.width() + w <= area.width() && h <= area.height()) {
        QRect moved = menu;
        moved.moveLeft(clampInto(menu.left(), menu.width() + w, area.left(), area.width()));
        const QRect beside(moved.right() + 1, clampInto(menu.top(), h, area.top(), area.height()), w, h);
        return {moved, beside};
    }
    if (menu.height() + h <= area.height() && w <= area.width()) {
        QRect moved = menu;
        moved.moveTop(clampInto(menu.top(), menu.height() + h, area.top(), area.height()));
        const QRect below(clampInto(menu.left(), w, area.left(), area.width()), moved.bottom() + 1, w, h);
        return {moved, below};
    }

    if (const auto least = bestPlace(places, menu, buttons, window, false)) return {menu, *least};
    return {menu, window};
}
