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

} // namespace SerialMessages
