#pragma once
// The customer and supplier report window's own message texts: the run
// confirmations, the refusal of a period that is no number, of a single
// account or group without a code and
// of a journal run with no journal ticked, and the buyer report's statement.

#include "errors/message_sink.h"

namespace LedgerReportMessages {

// "Confirm Age Analysis Run" (customers or suppliers).
MsgRequest confirmAgeAnalysis(bool suppliers);
// "Confirm Statement Run".
MsgRequest confirmStatements();
// "Confirm Remittance Advice Run".
MsgRequest confirmRemittance();
// "Invalid Period Specified": a period box that holds no number, for a run
// that re-ages the accounts as at that period.
MsgRequest invalidPeriod();
// "Exchange Rate Not Set": a run in the customer's own currency whose
// currency has no rate to convert its rows by.
MsgRequest exchangeRateNotSet(const QString &currencyCode);
// A single account (or a group of companies) asked for with no code typed.
MsgRequest noAccountCode(bool suppliers);
// Print pressed on the journal panel with none of its four journals ticked.
MsgRequest noJournalChosen();
// The buyer report's finished statement, shown before it runs: a plain box
// with no title of its own (the program's) and an OK button.
MsgRequest buyersStatement(const QString &statement);

} // namespace LedgerReportMessages
