#include "masters/forms/RtClick.h"

#include "masters/keys.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/SalesAgents.h"

#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>

namespace {
QPointer<RtClick> g_open;
} // namespace

RtClick::RtClick(const QString &tag, QWidget *source) : QMenu(source)
{
    setObjectName(keys::masters::RtClickForm.toString());
    setAttribute(Qt::WA_DeleteOnClose);
    m_request.tag = tag;
    m_request.source = source;
    const MenuOptions options = currentMenuOptions();
    const MenuContext context = classifyContext(tag);
    m_layout = contextMenuLayout(context, options);
    for (const MenuItemDesign &d : menuItemDesigns()) {
        const MenuItemState &state = m_layout.item(d.item);
        if (d.lineAbove) addSeparator();
        QAction *a = addAction(state.caption);
        a->setObjectName(d.control.toString());
        a->setToolTip(d.toolTip.toString());
        a->setVisible(state.visible);
        a->setEnabled(d.item == MenuItem::Cancel ? m_layout.shown : contextItemAvailable(context, d.item, options));
        m_actions[size_t(d.item)] = a;
        const MenuItem item = d.item;
        connect(a, &QAction::triggered, this, [this, item] { run(item); });
    }
    setToolTipsVisible(true);
}

RtClick *RtClick::showFor(const QString &tag, QWidget *source, QPoint globalPos)
{
    if (g_open) g_open->close();
    if (!contextMenuLayout(tag, currentMenuOptions()).shown) return nullptr;
    auto *menu = new RtClick(tag, source);
    g_open = menu;
    menu->popup(globalPos);
    return menu;
}

RtClick *RtClick::openMenu() { return g_open && g_open->isVisible() ? g_open.data() : nullptr; }

void RtClick::run(MenuItem item)
{
    // The menu closes first: the item's questions and windows come after it.
    const ContextRequest request = m_request;
    close();
    if (item == MenuItem::Cancel || item == MenuItem::Cut) return;
    runContextItem(item, request);
}

void RtClick::nCancel_Click() { run(MenuItem::Cancel); }
void RtClick::NCut_Click() { run(MenuItem::Cut); }
void RtClick::NCopy_Click() { run(MenuItem::Copy); }
void RtClick::NPaste_Click() { run(MenuItem::Paste); }
void RtClick::nMemo_Click() { run(MenuItem::MemoEdit); }
void RtClick::nChangeOrder_Click() { run(MenuItem::ChangeOrder); }
void RtClick::NDelete_Click() { run(MenuItem::Delete); }
void RtClick::nInsert_Click() { run(MenuItem::Insert); }
void RtClick::NMaster_Click() { run(MenuItem::MasterFile); }
void RtClick::nAlternatives_Click() { run(MenuItem::Alternatives); }

bool RtClick::event(QEvent *e)
{
    // Tab and Shift+Tab would move between the items: here they run one.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QMenu::event(e);
}

void RtClick::keyPressEvent(QKeyEvent *e)
{
    std::optional<MenuItem> item;
    const bool shortcuts = !m_layout.shortcutsHidden;
    switch (e->key()) {
    case Qt::Key_Tab:
        if (shortcuts) item = (e->modifiers() & Qt::ShiftModifier) ? MenuItem::MasterFile : MenuItem::MemoEdit;
        break;
    case Qt::Key_Backtab:
        if (shortcuts) item = MenuItem::MasterFile;
        break;
    case Qt::Key_O:
        if (shortcuts) item = MenuItem::ChangeOrder;
        break;
    case Qt::Key_D:
        item = MenuItem::Delete;
        break;
    case Qt::Key_I:
        item = MenuItem::Insert;
        break;
    case Qt::Key_M:
        item = MenuItem::MasterFile;
        break;
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        QMenu::keyPressEvent(e);
        return;
    default:
        // Any other key does nothing (and closes nothing).
        e->accept();
        return;
    }
    e->accept();
    if (item && action(*item)->isEnabled() && action(*item)->isVisible()) run(*item);
}

void installContextMenuHooks()
{
    PickListHooks &hooks = pickListHooks();
    hooks.showContextMenu = [](CustPickList &list, QPoint globalPos) {
        RtClick::showFor(list.caption(), &list, globalPos);
    };
    auto toolbar = [](MenuItem item) {
        return [item](CustPickList &list) { runContextItem(item, {list.caption(), &list}); };
    };
    hooks.nInsert_Click = toolbar(MenuItem::Insert);
    hooks.NDelete_Click = toolbar(MenuItem::Delete);
    hooks.NMaster_Click = toolbar(MenuItem::MasterFile);
    hooks.nMemo_Click = toolbar(MenuItem::MemoEdit);
    listContextMenuHook() = [](SalesAgents &list, const QString &menuTag, QPoint globalPos) {
        RtClick::showFor(menuTag, &list, globalPos);
    };
    listDeleteHook() = [](SalesAgents &list, const QString &menuTag) {
        if (!contextItemAvailable(classifyContext(menuTag), MenuItem::Delete, currentMenuOptions())) return false;
        runContextItem(MenuItem::Delete, {menuTag, &list});
        return true;
    };
}

bool showPeriodFrameMenu(QWidget *window, QObject *watched, QEvent *event, const std::array<QGroupBox *, 4> &frames,
                         const std::function<QString(int frame)> &contextOf)
{
    const bool menuKey = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Menu;
    if (event->type() != QEvent::ContextMenu && !menuKey) return false;
    for (int f = 0; f < int(frames.size()); ++f) {
        QGroupBox *frame = frames[size_t(f)];
        if (watched != frame) continue;
        RtClick::showFor(contextOf(f), window,
                         menuKey ? frame->mapToGlobal(frame->rect().center())
                                 : static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    return false;
}
