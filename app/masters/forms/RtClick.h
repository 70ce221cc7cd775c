#pragma once
// The right-click context menu: a pop-up menu (objectName "RtClick") of the
// items Cancel, Cut, Copy, Paste, Memo Edit, Change Order, Delete, Insert /
// Add, Master File and the Alternatives item, captioned and enabled for the
// context the window gives it (its Tag, ContextTable.h): an item with no effect
// in the context is disabled; a context in which no item has an effect shows
// no menu at all. The menu opens at the mouse (a key opens it at the window's
// corner) and closes after every item, which then acts on the window that
// showed it (ContextActions.h).
//
// Keys while it is open: Escape closes it; the access keys O (Change Order),
// D (Delete), I (Insert / Add) and M (Master File), with or without Alt; Tab
// runs Memo Edit and Shift+Tab Master File, except in the two widened
// purchase-order contexts (exchange rate, local amount). Other keys do nothing.

#ifndef Q_MOC_RUN
#include "masters/core/ContextTable.h"
#endif

#include "masters/forms/ContextActions.h"

#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <array>
#include <functional>

class QAction;
class QGroupBox;

class RtClick : public QMenu {
    Q_OBJECT

public:
    // Builds the menu for a context and shows it at globalPos (not blocking);
    // nullptr when the context offers no item. A menu still open is closed first.
    static RtClick *showFor(const QString &tag, QWidget *source, QPoint globalPos);
    // The menu that is open, if any.
    static RtClick *openMenu();

    const QString &tag() const { return m_request.tag; }
    QWidget *source() const { return m_request.source; }
    QAction *action(MenuItem item) const { return m_actions[size_t(item)]; }
    const ContextMenuLayout &layout() const { return m_layout; }

public slots:
    void nCancel_Click();
    void NCut_Click();
    void NCopy_Click();
    void NPaste_Click();
    void nMemo_Click();
    void nChangeOrder_Click();
    void NDelete_Click();
    void nInsert_Click();
    void NMaster_Click();
    void nAlternatives_Click();

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    RtClick(const QString &tag, QWidget *source);
    void run(MenuItem item);

    ContextRequest m_request;
    ContextMenuLayout m_layout;
    std::array<QAction *, kMenuItemCount> m_actions{};
};

// The pick lists' and list windows' right button and toolbar, wired to the menu
// and its items.
void installContextMenuHooks();

// The statistics windows' period frames: a right click (a context-menu
// request) or the Menu key on one of the four frames shows the menu of that
// frame's context (contextOf(frame): "DrsSalesCurrent", "StkSalesBudget", ...),
// whose "Cumulative" shows the frame's running totals. For a window's event
// filter: true when the event was such a request on one of the frames.
bool showPeriodFrameMenu(QWidget *window, QObject *watched, QEvent *event, const std::array<QGroupBox *, 4> &frames,
                         const std::function<QString(int frame)> &contextOf);
