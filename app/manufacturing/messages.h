#pragma once
// Messages of the manufacturing windows and procedures. Texts verbatim, lines
// joined with "\n" (a blank line between paragraphs).

#include "errors/message_sink.h"

#include <QString>

namespace ManufacturingMessages {

// Retrieving the short items of a work ticket, in the order the fields are checked.
MsgRequest noWorkTicketNumber();
MsgRequest noValidDate();
MsgRequest noFinishedGood();
MsgRequest noFinishedGoodQuantity();
MsgRequest noIssueReference();
// A bill line whose QuantityProduced is 0: no list can be worked out.
MsgRequest invalidBillOfMaterials(const QString &material);

// Issuing into production.
MsgRequest stockCodeNotFound(const QString &code);
// A quantity to issue that hands back more of a material than the ticket has had.
MsgRequest returnBeyondIssued(const QString &material, const QString &returned, const QString &issued);
// A material to issue that the ticket has had more or less of since its list
// was retrieved: what it has had now and what the list was worked out with.
MsgRequest issuedSinceRetrieved(const QString &material, const QString &issuedNow, const QString &issuedThen);
MsgRequest issueFailed(const QString &errorDescription);
MsgRequest onlyBillsOfMaterialDropped();

// Receiving a work ticket into finished goods stock.
MsgRequest noTicketToRetrieve();
MsgRequest finishedGoodNotInStock(const QString &code);
MsgRequest receiveFailed(const QString &errorDescription);

} // namespace ManufacturingMessages
