#pragma once
// Messages of the open-item allocation window. Texts verbatim (typos kept),
// lines joined with "\n".

#include "errors/message_sink.h"

#include <QString>

namespace AgingMessages {

// A typed allocation past the amount outstanding on its transaction.
MsgRequest invalidAllocation();
// A typed allocation that would use up more of the amount than is left to allocate.
MsgRequest beyondAmountToAllocate();
// Accept with a remainder left: spread it over the oldest buckets? (balance as shown)
MsgRequest balanceToBeAged(const QString &balanceText);
// The close box (or the main window's close) while the window is open.
MsgRequest incorrectExit();
// A customer stock credit note posted from the window.
MsgRequest customerCreditNoteUpdated();
// Accept on a credit note's allocation after the credit note was changed on its
// form (customer, amount or date): the allocation no longer fits it.
MsgRequest creditNoteChanged();
// Preparing the rows failed: the error's description.
MsgRequest preparationFailed(const QString &description);

} // namespace AgingMessages
