#pragma once
// Messages of the serial-number windows. Texts verbatim, lines joined with "\n".

#include "errors/message_sink.h"

#include <QString>

namespace SerialMessages {

// The selection window cannot open: the line has no capture rows.
MsgRequest noQuantityForSelection();
// The selection cannot open for another reason: the error's description.
MsgRequest selectionFailed(const QString &errorDescription);
// Done with no capture rows to write into (the window stays open).
MsgRequest noIssueQuantity();
// Done with more units chosen than capture rows (the rest is not written).
MsgRequest tooManySerialsSelected(int chosen, int rows);

// The register: a serial number looked up and not found, or held by more than
// one unit of the company (also a save that would make it so).
MsgRequest serialNotFound(const QString &serial);
MsgRequest serialUsedMoreThanOnce();

// The register's save: the checks in their order, and the failure.
MsgRequest invalidPurchaseDate();
MsgRequest invalidServiceDate();
MsgRequest invalidWarrantyPeriod();
MsgRequest invalidSerialNumber();
MsgRequest invalidBranchCode();
MsgRequest invalidCompanyCode();
MsgRequest invalidStockCode();
MsgRequest noDescription();
MsgRequest invalidServiceInterval();
// Yes/No: a unit of a customer saved without a service interval.
MsgRequest zeroServiceIntervalQuestion();
// A write that failed: the error's description (nothing was written).
MsgRequest saveFailed(const QString &errorDescription);

// The customer's unit list with no units.
MsgRequest noUnitsForDetails();
MsgRequest noUnitsForJobSummary();
MsgRequest noUnitsToPrint();

// A job summary command with the service-item column current.
MsgRequest noJobSelected();

// Job-card mode of the selection window and apportioning a card's values.
MsgRequest linkNotAdded();
MsgRequest noUnitsToApportion();
MsgRequest apportionFailed();

} // namespace SerialMessages
