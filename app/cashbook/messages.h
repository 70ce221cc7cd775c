#pragma once
// Messages of the cash book, the journal and the VAT analysis. Texts verbatim,
// lines joined with "\n"; a message without a title of its own carries the
// product title. `journal` picks the journal posting's wording.

#include "errors/message_sink.h"

#include <QString>

namespace CashBookMessages {

// --- Accepting the entry
MsgRequest entryDoesNotBalance();
MsgRequest noEntries();

// --- The postings (refusals are shown after the rollback)
MsgRequest noLedgerAccounts(bool journal);
MsgRequest missingLedgerAccount(bool journal, const QString &branch, const QString &code);
MsgRequest missingCustomer(bool journal, const QString &branch, const QString &code);
MsgRequest missingSupplier(bool journal, const QString &branch, const QString &code);
// A purchase journal whose order lines were updated by another journal after it was built.
MsgRequest supplierUpdatedMeanwhile(const QString &supplier, const QString &orderNo);
MsgRequest agingError(const QString &accountCode);
MsgRequest abortingUpdate(bool journal, const QString &description);
MsgRequest journalReference(long long number);

// --- Capturing a line
MsgRequest amountNegative();
// An amount past what money holds, alone or in the entry's totals.
MsgRequest amountTooLarge();
MsgRequest customerCodeRequired();
MsgRequest supplierCodeRequired();
MsgRequest invalidCustomersCode();
MsgRequest invalidSuppliersCode();
MsgRequest abnormalEntry();
MsgRequest invalidDate(const QString &typed);
MsgRequest multiplePeriods();
MsgRequest invalidLedgerCodeRefresh();
MsgRequest changeCaptureType(bool toPayments);
MsgRequest dropIncompatible();
MsgRequest unableToRemoveCostLedger(const QString &description);
MsgRequest allocationWindowMissing();

// --- Closing
MsgRequest selectAbortOrAccept();
MsgRequest abortEntry();

// --- The VAT analysis
MsgRequest amountsAmended();
MsgRequest vatDropIncompatible();
MsgRequest invalidLedgerCode();

} // namespace CashBookMessages
