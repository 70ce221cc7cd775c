#pragma once
// The dispatch of a pick in a list window (DispatchListSelection) and the one
// place where target forms register what such a pick writes into them.
//
// A pick runs these steps:
//  1. a list without rows: nothing happens;
//  2. the Caption gives the list kind (dispatchKindOf: exact, then the six
//     texts in order); a Caption of no kind: nothing happens;
//  3. the row of (kind, Tag) runs, the Tag compared exactly; a kind whose rows
//     ignore the Tag registers its row under kAnyTag (a Tag row, when one
//     matches, is tried first). No row: nothing happens, the window unchanged.
//     A row whose target form is not open is ignored and the Tag cleared.
//  4. the row's steps write into the target and call its procedures; then its
//     after-pick action (minimise, unload, hide or stays) and its focus.
//
// A row registered for a key that has one replaces it. Rows take the
// ListSelection only; they never read the list window.
//
//   addListRow(ListKind::SelectBranch, {u"Cashbook"_s, u"CashBook"_s, TagClear::First,
//       [](QWidget *t, const ListSelection &s) {
//           pickrow::write(t, u"BranchCode", s.column(0));
//           pickrow::write(t, u"Branchname", s.column(1)); },
//       AfterPick::Minimise, u"CashBook"_s});
//
// The rows this area supplies, and the list of the rows still waiting for
// their target forms (by caller key and the area that supplies the target),
// are in list_rows.cpp; each target area registers its own rows in a file of
// its own.

#include "picklists/core/ListSelection.h"
#include "picklists/forms/pick_dispatch.h"

#include <QString>
#include <functional>

class QWidget;

// The key of a row that answers whatever the Tag.
inline const QString kAnyTag = QStringLiteral("*");

enum class AfterPick { Minimise, Unload, Hide, Stays };

struct ListRow {
    QString tag;    // the caller key (kAnyTag: any)
    QString target; // the target's instance name in the form registry
    TagClear clear = TagClear::None;
    std::function<void(QWidget *target, const ListSelection &)> steps;
    AfterPick after = AfterPick::Minimise;
    QString focus; // the target's control focused last ("" none; the target's own name: the form)
};

void addListRow(ListKind kind, ListRow row);
void removeListRow(ListKind kind, const QString &tag);
bool hasListRow(ListKind kind, const QString &tag);

// What the dispatch needs of the list window that was picked from.
struct ListSide {
    QString caption;
    QString tag;
    bool empty = false;
    std::function<void()> clearTag;
    std::function<void(AfterPick)> after;
};

// True when a pick in a list of this Caption and Tag has a row to run: a
// caller is waiting for the pick (its target may since have closed).
bool listPickAnswered(const QString &caption, const QString &tag);

enum class ListOutcome { EmptyList, NoKind, NoRow, TargetClosed, Handled };
ListOutcome dispatchListPick(const ListSide &list, const ListSelection &selection);
