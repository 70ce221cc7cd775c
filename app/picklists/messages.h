#pragma once
// Messages of the pick lists, the branch codes and the master-record look-ups.
// Texts verbatim (lines joined with "\n").

#include "errors/message_sink.h"

#include <QString>

namespace PickListMessages {

// A branch code the company does not have ("Branch - 009 - not found!").
MsgRequest invalidBranchCode(const QString &branchCode);
// A ledger account code that does not exist.
MsgRequest invalidLedgerCode();
// A stock item to be summarised whose summary order is not usable.
MsgRequest incompleteSummarySetup();
// A master record with transactions cannot be deleted.
MsgRequest transactionRecordsExist();
// "Pick List Open Error": the branch list could not be opened; the window
// that asked for it closes.
MsgRequest branchListNotOpened();

} // namespace PickListMessages

namespace ListMessages {

// A full text cell of a list window.
MsgRequest cannotEnterMoreData();
// A key other than Y or N typed into a Yes/No cell.
MsgRequest enterYesOrNo();
// The commission structure of a sales agent.
MsgRequest noSalesAgents();
MsgRequest noAgentSelected();

} // namespace ListMessages
