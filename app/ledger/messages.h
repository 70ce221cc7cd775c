#pragma once
// The general ledger's own message texts: the ledger master file, the
// reconciliation (its checks, marks, matching and payment batch, the
// statements' checks) and the fixed asset register.

#include "errors/message_sink.h"

#include <QString>

namespace LedgerMessages {

// Ledger master file.
MsgRequest dropIncompatible(const QString &text);
MsgRequest confirmDelete();
// A type typed (or taken with a parent account) that is no account category:
// Yes makes it an income-statement category, No a balance-sheet one, Cancel
// keeps the record unsaved so the type can be corrected.
MsgRequest newAccountType(const QString &type);

// Reconciliation: the retrieval's and the statements' checks.
MsgRequest noBranch(bool printing);
MsgRequest invalidFromDate();
MsgRequest invalidToDate();
MsgRequest noBankCode();
MsgRequest noCreditorsCode(bool printing);
MsgRequest invalidPeriod(bool printing);
// A statement asked for before the items (and with them the balance it carries) were retrieved.
MsgRequest statementBeforeRetrieval();
MsgRequest cannotEditColumn();

// Matching.
MsgRequest periodNotSpecified();
MsgRequest noReference();
MsgRequest noAmount();
MsgRequest referenceAmountNotFound();
MsgRequest severalMatch();

// The payment batch.
MsgRequest nothingAddedToBatch();
MsgRequest batchUpdated(int added);
MsgRequest batchFailed(const QString &description);

// Fixed asset register.
MsgRequest saveAssetQuestion();
// The same question when the register is left with changes: Cancel stays.
MsgRequest saveAssetBeforeLeaving();
MsgRequest deleteItemQuestion();
MsgRequest noSerialNumber();
MsgRequest assetSaveFailed(const QString &description);

} // namespace LedgerMessages
