#pragma once
// What the master-file forms (customers, suppliers, ledger accounts) do alike
// with the record they show: their rows, New, Delete and Change Name.
//
//  - masterFileRows: a copy of the kind's pick list rows when the list holds
//    them (read again first when asked: after a delete or rename), else the
//    same rows read afresh;
//  - offerNewMasterRecord: the new-record dialog set up for the form's kind
//    (the current company fixed, the heading the kind's master file, the
//    code empty, the branch as the dialog holds it), the focus in its code box;
//  - deleteShownRecord: the form's question (none when the clerk has been
//    asked already, as the context menu's Delete asks first); Yes deletes the record (by ID
//    and company, never one with transactions at its branch); a failure goes
//    to HandleError at the form's location (Yes tries again), a refusal is
//    shown, and either leaves the form's unsaved edits pending; true when
//    deleted (the form then reads its rows again, which drops them);
//  - renameShownRecord: "Change Name" ("New Name : ", the name shown); Cancel
//    or a blank answer changes nothing; the binder's edits are saved first;
//    a refusal is shown; true when renamed;
//  - positionMasterForm: moves the form to the record of a code and branch.
//    Its own rows are searched first (a form opened on no rows reads them in
//    first, when it may offer a new record); a record added since they were
//    read (by New, or by another clerk) is found after they are read again,
//    the edits of the record shown stored first; only then, when asked, the
//    new-record dialog is offered. A record found that the form cannot move
//    to (the edits of the record shown refused, the clerk told or asked once)
//    leaves the form where it is. True when the form stands on the record.
//  - boxedRecord: the record a Delete or Change Name of a master-file form
//    (customers, suppliers, ledger accounts, stock items) acts on, the one
//    its Code and Branch boxes name. A code typed over the record shown, its
//    box not left (the picture buttons leave the focus where it is), is
//    sought first, as leaving the box does: the form moved to its record,
//    else no record, or one the form could not move to (the record shown
//    kept its edits refused, as said then);
//  - deleteNamesShown: for Delete, true when the boxes name the record shown;
//    with no record named, "No Record To Delete!", and nothing more said for
//    one the form could not move to.

#ifndef Q_MOC_RUN
#include "masters/core/MasterRecords.h"
#include "picklists/core/PickListSources.h"
#include "picklists/core/PickSearch.h"
#endif

#include "errors/message_sink.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class Database;
class Recordset;
class RecordBinder;

struct ShownMasterRecord {
    MasterKind kind;
    QString company;
    std::int64_t id = 0;
    QString location; // the error location of the form
};

std::unique_ptr<Recordset> masterFileRows(Database &db, PickListKind kind, bool requery);
void offerNewMasterRecord(MasterRecordKind kind);
bool deleteShownRecord(Database &db, const ShownMasterRecord &record, const std::optional<MsgRequest> &question);
// What came of Change Name: the record renamed; nothing done (no name given,
// or the record's own edits not stored); or the rename refused, its message
// shown and the name left as it was.
enum class RenameOutcome { Renamed, NotRenamed, Refused };
RenameOutcome renameShownRecord(Database &db, const ShownMasterRecord &record, const QString &shownName,
                                RecordBinder &binder);

// What positionMasterForm needs of a master-file form.
struct MasterFormRows {
    std::function<bool()> hasRows;
    // The form's rows cloned, or every record of the kind when it holds none.
    std::function<std::unique_ptr<Recordset>()> probe;
    // The form moved to the row the probe stands on.
    std::function<bool(const Recordset &probe)> moveTo;
    // The edits of the record shown stored (false: refused, the form stays).
    std::function<bool()> storeShown;
    // The rows read again; keepShown: the form stays on the record it shows.
    std::function<void(bool keepShown)> reload;
};
bool positionMasterForm(const MasterFormRows &form, const QString &code, const QString &branch, bool offerToCreate);

// What a master-file form's Code and Branch boxes name.
enum class BoxedRecord {
    Shown, // the record shown (moved to, when a typed code was sought)
    None,  // no record
    Held   // a record the form could not move to
};
// shown: the code and branch of the record shown, none when none is shown;
// seekTyped: the code in the Code box sought as leaving the box seeks it.
BoxedRecord boxedRecord(const QString &codeBox, const QString &branchBox, const std::optional<MasterCodeHit> &shown,
                        const std::function<BoxedRecord()> &seekTyped);
bool deleteNamesShown(BoxedRecord boxed);
