#pragma once
// A pick in a list window handed to the list selection dispatch, as the list
// window hands it over: its Caption, its Tag and the picked row's columns. What
// the dispatch did to the list is recorded: how often it cleared the Tag and
// what became of the window.

#include "picklists/forms/list_dispatch.h"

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
