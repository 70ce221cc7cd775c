#include "picklists/forms/list_dispatch.h"

#include <QWidget>
#include <optional>

namespace {

DispatchTable<ListSelection> &table()
{
    static DispatchTable<ListSelection> rows;
    return rows;
}

QString kindKey(ListKind kind) { return QString::number(int(kind)); }

// The key of the row that answers a Tag: the Tag's own row, else the kind's
// row for any Tag; none when the kind has neither.
std::optional<QString> answeringTag(const QString &key, const QString &tag)
{
    if (table().hasRow(key, tag)) return tag;
    if (table().hasRow(key, kAnyTag)) return kAnyTag;
    return std::nullopt;
}

void runRow(const ListRow &row, QWidget *target, const ListSelection &s)
{
    const ListSide *list = CurrentSide<ListSide>::get();
    if (row.clear == TagClear::First && list && list->clearTag) list->clearTag();
    if (row.steps) row.steps(target, s);
    if (list && list->after) list->after(row.after);
    if (row.clear == TagClear::Last && list && list->clearTag) list->clearTag();
    if (!row.focus.isEmpty() && target) {
        if (row.focus == target->objectName() || row.focus == row.target) {
            // The window takes the focus back where it had it (the box the
            // list was opened from), not on itself, where no key would land.
            target->activateWindow();
            QWidget *last = target->focusWidget();
            if (last && last != target && target->isAncestorOf(last) && last->isEnabled() &&
                last->isVisibleTo(target))
                last->setFocus(Qt::OtherFocusReason);
            else
                target->setFocus(Qt::OtherFocusReason);
        } else {
            pickrow::focus(target, row.focus);
        }
    }
}

} // namespace

void addListRow(ListKind kind, ListRow row)
{
    const QString tag = row.tag;
    const QString target = row.target;
    table().add(kindKey(kind), tag, target,
                [r = std::move(row)](QWidget *t, const ListSelection &s) { runRow(r, t, s); });
}

void removeListRow(ListKind kind, const QString &tag) { table().remove(kindKey(kind), tag); }

bool hasListRow(ListKind kind, const QString &tag) { return table().hasRow(kindKey(kind), tag); }

bool listPickAnswered(const QString &caption, const QString &tag)
{
    const std::optional<ListKind> kind = dispatchKindOf(caption);
    return kind && answeringTag(kindKey(*kind), tag);
}

ListOutcome dispatchListPick(const ListSide &list, const ListSelection &selection)
{
    if (list.empty) return ListOutcome::EmptyList;
    const std::optional<ListKind> kind = dispatchKindOf(list.caption);
    if (!kind) return ListOutcome::NoKind;
    const CurrentSide<ListSide> current(&list);
    const QString key = kindKey(*kind);
    const std::optional<QString> tag = answeringTag(key, list.tag);
    if (!tag) return ListOutcome::NoRow;
    switch (table().dispatch(key, *tag, selection, list.clearTag)) {
    case DispatchOutcome::Handled:
        return ListOutcome::Handled;
    case DispatchOutcome::TargetClosed:
        return ListOutcome::TargetClosed;
    case DispatchOutcome::NoRow:
        break;
    }
    return ListOutcome::NoRow;
}
