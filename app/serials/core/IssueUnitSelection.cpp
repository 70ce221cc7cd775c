#include "serials/core/IssueUnitSelection.h"

#include "serials/messages.h"

#include "base/tav_error.h"

UnitOffer offerUnitsForIssue(Database &db, const CaptureKey &key)
{
    UnitOffer out;
    try {
        out.units = unitsForSelection(db, key);
    } catch (const TavError &e) {
        out.refusal = SerialMessages::selectionFailed(e.description());
        return out;
    }
    if (!out.units) out.refusal = SerialMessages::noQuantityForSelection();
    return out;
}

ChoiceWritten writeIssueChoice(Database &db, const CaptureKey &key, const QStringList &serials)
{
    ChoiceWritten out;
    const SelectionWriteBack written = writeSelectedSerials(db, key, serials);
    if (written.captureRows == 0) {
        out.message = SerialMessages::noIssueQuantity();
        return out;
    }
    out.closes = true;
    if (written.tooMany()) out.message = SerialMessages::tooManySerialsSelected(written.chosen, written.captureRows);
    return out;
}
