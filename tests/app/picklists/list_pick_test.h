#pragma once
// A pick in a list window handed to the list selection dispatch, as the list
// window hands it over: its Caption, its Tag and the picked row's columns (and
// the same for a row of a master-file pick list). What the dispatch did to the
// list is recorded: how often it cleared the Tag and what became of the window.

#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"

#include <QStringList>

struct RecordedListPick {
    ListOutcome outcome = ListOutcome::NoRow;
    int tagCleared = 0;
    AfterPick after = AfterPick::Stays;
};

inline RecordedListPick pickInList(const QString &caption, const QString &tag, const QStringList &columns)
{
    RecordedListPick r;
    ListSide side;
    side.caption = caption;
    side.tag = tag;
    side.clearTag = [&r] { ++r.tagCleared; };
    side.after = [&r](AfterPick a) { r.after = a; };
    ListSelection s;
    s.caption = caption;
    s.columnTexts = columns;
    r.outcome = dispatchListPick(side, s);
    return r;
}

// A row confirmed in one of the master-file pick lists (its Caption names it),
// handed to the pick dispatch with the list's Tag, as the list hands it over.
struct RecordedMasterPick {
    PickOutcome outcome = PickOutcome::NoRow;
    int tagCleared = 0;
    bool minimised = false;
};

inline RecordedMasterPick pickInMasterList(const QString &tag, PickSelection s)
{
    RecordedMasterPick r;
    PickListSide side;
    side.caption = s.caption;
    side.tag = tag;
    side.clearTag = [&r] { ++r.tagCleared; };
    side.minimise = [&r] { r.minimised = true; };
    r.outcome = dispatchPick(side, s);
    return r;
}
