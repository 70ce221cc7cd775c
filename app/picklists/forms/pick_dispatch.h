#pragma once
// The selection dispatch of the five pick lists (SelectionMade's frame) and the
// one place where target forms register what a pick writes into them.
//
// A form that wants a record shows a pick list and writes its caller key into
// the list's Tag. When the user confirms a row, the list builds a PickSelection
// from it and the frame runs:
//  1. an empty list is minimised and nothing else happens;
//  2. "Supplier Equivalents" has one row whatever the Tag (its stock code goes
//     into the Stock Items list's code box; the list is minimised);
//  3. otherwise the row of (Caption, Tag) runs: an exact, case-sensitive match
//     on the whole Tag. A Tag without a row (the empty Tag included) does
//     nothing: the list stays open with its Tag. A row whose target form is not
//     open is ignored and the Tag cleared: a late choice never reaches a fresh,
//     unset form.
// A row's steps: the Tag is cleared first (TagClear::First) or after the list
// is minimised (Last; None leaves it to the minimising, which empties it too);
// `steps` write into the target, position it and focus it; the list is
// minimised; then `afterMinimise` runs (e.g. a line completed once the list is
// away). Rows take the PickSelection only and never read the list.
//
// Registering: each target form adds the rows of its keys with addPickRow,
// using the helpers of namespace pickrow for the usual steps:
//
//   addPickRow(keys::picklists::CustomersCaption,
//              {keys::customers::MasterFile.toString(), u"DebtorsMasterFile"_s, TagClear::First,
//               [](QWidget *t, const PickSelection &s) {
//                   pickrow::write(t, u"CodeSelect", s.code);
//                   pickrow::write(t, u"NameSelect", s.name);
//                   pickrow::position(t, u"Data1", u"CodeSelect", s);
//               }, {}, u"CodeSelect"_s});
//
// Each target area registers the rows of its keys in one file of its own
// (invoicing/forms/InvoicePickRows.cpp for the documents), in the list's test
// order. The rows still waiting for their target forms are listed in
// list_rows.cpp of this folder.

#include "picklists/core/PickSelection.h"

#include "ui/Dispatch.h"

#include <QString>
#include <QStringView>
#include <functional>

class QWidget;

enum class TagClear { First, Last, None };

// The list being dispatched, for the frame steps of its row (the Tag, the
// window after the pick): set for the length of one dispatch; a dispatch
// started inside another restores the outer one when it ends.
template <class Side> class CurrentSide {
public:
    explicit CurrentSide(const Side *side) : m_saved(slot()) { slot() = side; }
    ~CurrentSide() { slot() = m_saved; }
    CurrentSide(const CurrentSide &) = delete;
    CurrentSide &operator=(const CurrentSide &) = delete;
    static const Side *get() { return slot(); }

private:
    static const Side *&slot()
    {
        static const Side *side = nullptr;
        return side;
    }
    const Side *m_saved;
};

struct PickRow {
    QString tag;    // the caller key
    QString target; // the target's instance name in the form registry
    TagClear clear = TagClear::First;
    // Before the list is minimised: writes, position, focus.
    std::function<void(QWidget *target, const PickSelection &)> steps;
    // After the list is minimised and its Tag cleared.
    std::function<void(QWidget *target, const PickSelection &)> afterMinimise;
    // The target's control that gets the focus last ("" for none).
    QString focus;
};

// Registers the row of (caption, row.tag); a second row for a key replaces the first.
void addPickRow(QStringView caption, PickRow row);
void removePickRow(QStringView caption, QStringView tag);
bool hasPickRow(QStringView caption, QStringView tag);
// The keys of a list that have rows, in the order registered.
QStringList pickRowKeys(QStringView caption);

// What the frame needs of the list that was picked from.
struct PickListSide {
    QString caption;
    QString tag;
    bool empty = false;             // the list has no records
    std::function<void()> clearTag; // empties the list's Tag
    std::function<void()> minimise; // minimises the list (which empties its Tag too)
    // Supplier Equivalents: writes the stock code into the Stock Items list's code box.
    std::function<void(const QString &stockCode)> toStockCodeSearch;
};

enum class PickOutcome {
    EmptyList,    // minimised, nothing written
    Handled,      // a row ran
    NoRow,        // no row: nothing done, the list left as it was
    TargetClosed, // the row's target is not open: ignored, Tag cleared
};
PickOutcome dispatchPick(const PickListSide &list, const PickSelection &selection);

// The usual steps of a row.
namespace pickrow {
// Writes text into the target's control of that name (a line edit, an editable
// combo, a label); its change handling runs at once. A missing control raises 2465.
void write(QWidget *target, QStringView control, const QString &text);
// The text of the target's control ("" when it has none).
QString text(QWidget *target, QStringView control);
// Gives the target's control the focus (brings the form to the front).
void focus(QWidget *target, QStringView control);
// Positions the record of the target's data control (a RecordBinder child of
// the target with that objectName) on the chosen record: FindMasterRecord with
// the text now in codeControl and the record's branch, no creation offer. Not
// found: the record stays where it was, no message. True when found.
bool position(QWidget *target, QStringView binderName, QStringView codeControl, const PickSelection &selection);
} // namespace pickrow
