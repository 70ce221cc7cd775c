#include "masters/forms/MasterFileCommands.h"

#include "masters/core/MasterRecordChanges.h"
#include "masters/messages.h"
#include "picklists/forms/CreateNewRecord.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/MasterLookups.h"
#include "picklists/forms/PickLists.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/program_state.h"
#include "shell/forms/Sessions.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/field_info.h"
#include "db/recordset.h"
#include "errors/handle_error.h"
#include "ui/RecordBinder.h"
#include "ui/msg.h"
#include "value/conversions.h"

std::unique_ptr<Recordset> masterFileRows(Database &db, PickListKind kind, bool requery)
{
    CustPickList *list = pickList(kind);
    if (list && list->recordset() && list->recordset()->isOpen()) {
        if (requery) list->requeryRecords();
        return list->recordset()->clone();
    }
    return std::make_unique<Recordset>(db, codeOrderStatement(kind));
}

void offerNewMasterRecord(MasterRecordKind kind)
{
    if (!newRecordOfferHook()) return;
    showCreateNewRecord(kind);
}

bool deleteShownRecord(Database &db, const ShownMasterRecord &record, const std::optional<MsgRequest> &question)
{
    if (question && Msg::show(*question) != vbYes) return false;
    // The row's unsaved edits stay pending until the delete has happened: a
    // refused or failed delete leaves the record, and the clerk's edits with
    // it. Once it is gone the caller reads its rows again, which drops them.
    MasterChange r;
    for (;;) {
        try {
            r = deleteMasterRecord(db, record.company, record.kind, record.id, Sessions::currentSessionId());
            break;
        } catch (const TavError &e) {
            if (HandleError(e, record.location) != 1) return false;
        }
    }
    if (r.refusal) {
        Msg::show(*r.refusal);
        return false;
    }
    return true;
}

RenameOutcome renameShownRecord(Database &db, const ShownMasterRecord &record, const QString &shownName,
                                RecordBinder &binder)
{
    // The new name takes no more than the record's name holds.
    const std::optional<QString> answer =
            Msg::input(QStringLiteral("Change Name"), QStringLiteral("New Name : "), NonBlankText(Variant(shownName)),
                       0, textFieldSize(db, masterTable(record.kind), masterNameField(record.kind)));
    if (!answer || answer->trimmed().isEmpty()) return RenameOutcome::NotRenamed;
    if (!binder.save()) return RenameOutcome::NotRenamed;
    const MasterChange r = renameMasterRecord(db, record.company, record.kind, record.id, *answer);
    if (r.refusal) {
        Msg::show(*r.refusal);
        return RenameOutcome::Refused;
    }
    return RenameOutcome::Renamed;
}

bool positionMasterForm(const MasterFormRows &form, const QString &code, const QString &branch, bool offerToCreate)
{
    if (!form.hasRows() && !offerToCreate) return false;
    // Opened on no records: the record made since is read in first, so the form moves within its own rows.
    if (!form.hasRows()) form.reload(false);
    // Found but not moved to: the record shown kept its edits (its save
    // refused, the clerk told or asked then), so the form stays there.
    bool held = false;
    auto find = [&](bool offer) {
        std::unique_ptr<Recordset> probe = form.probe();
        QString b = branch;
        if (!FindMasterRecord(*probe, QStringLiteral("Code"), code, b, offer) || !form.hasRows()) return false;
        if (form.moveTo(*probe)) return true;
        held = true;
        return false;
    };
    if (find(false)) return true;
    // Storing it again would only ask the same question again.
    if (held) return false;
    if (form.hasRows()) {
        if (!form.storeShown()) return false;
        form.reload(true);
    }
    return find(offerToCreate);
}

BoxedRecord boxedRecord(const QString &codeBox, const QString &branchBox, const std::optional<MasterCodeHit> &shown,
                        const std::function<BoxedRecord()> &seekTyped)
{
    if (!shown) return BoxedRecord::None;
    if (codeBox.trimmed().compare(shown->code.trimmed(), Qt::CaseInsensitive) == 0 &&
        NormaliseBranchCode(branchBox) == NormaliseBranchCode(shown->branch))
        return BoxedRecord::Shown;
    return seekTyped();
}

bool deleteNamesShown(BoxedRecord boxed)
{
    if (boxed == BoxedRecord::None) Msg::show(MastersMessages::noRecordToDelete());
    return boxed == BoxedRecord::Shown;
}
