#pragma once
// Messages of the master records and the context menu. Texts verbatim (lines
// joined with "\n").

#include "errors/message_sink.h"

#include <QString>

namespace MastersMessages {

// A Delete without a current record.
MsgRequest noRecordToDelete();
// A rename the database refused: the failure's description, an empty line and
// "Name not updated / changed".
MsgRequest unableToUpdateName(const QString &description);
// The question every Delete of the context menu asks first.
MsgRequest confirmDeletion();
// A branch code the company already has.
MsgRequest branchExists();
// The main branch "000" and a branch still in use cannot be deleted ("Branch In Use").
MsgRequest cannotDeleteMainBranch();
MsgRequest branchInUse();
// The dialog's company kind: a company is a database of its own.
MsgRequest cannotCreateCompany();
// Master File on a document's description while the description is blank.
MsgRequest invalidDescription();
// The second box of the purchase-order criterion list without right 8.
MsgRequest accessNotAllowed();
// A master-file form that cannot be opened: the failure, a line feed and " Retry ?".
MsgRequest dataAccessContention(const QString &description);

} // namespace MastersMessages
