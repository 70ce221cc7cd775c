#pragma once
// Messages of the supplier document posting. Texts verbatim; a credit note
// shows the invoice's texts ("invoice" included) except where a function takes
// the kind. The posting never shows them itself: it returns them, and the
// window shows them after the transaction has been rolled back.

#include "errors/message_sink.h"

#include <QString>

namespace SupplierPostingMessages {

inline constexpr int kHelpAbortingUpdate = 160;

// S: no supplier under the company, the document's branch and its code.
MsgRequest supplierNotFound(const QString &supplierCode);
// A non-stock return whose supplier is not at the window's branch: the allocation window does not open.
MsgRequest cannotLocateSupplier(const QString &supplierCode);
// A: no stock item for a line (the code as typed; empty for a document without lines).
MsgRequest stockItemNotFound(const QString &stockCode);
// The purchase-account question (Yes adopts the default purchase account into the item).
MsgRequest purchaseCodeQuestion(const QString &stockCode);
// C: the item has no purchase code and the setup names no default.
MsgRequest noDefaultPurchaseAccount();
// D: the default purchase account is not in the ledger (OK and Help).
MsgRequest defaultPurchaseAccountMissing();
// L1-L4: a default account of the setup is not in the ledger (OK and Help).
MsgRequest creditorsControlMissing();
MsgRequest tradeDiscountMissing();
MsgRequest carriageMissing();
MsgRequest vatInputMissing();
// The same supplier reference posted before (Yes posts it again).
MsgRequest duplicateReference(const QString &reference, const QString &supplierCode);
// The document's total disagrees with its rounded lines, discount, carriage and VAT.
MsgRequest documentOutOfBalance();
// Carriage to spread over lines whose goods value is 0.
MsgRequest carriageNotApportioned();
// The credit note's allocation over the ageing buckets does not add up to it.
MsgRequest allocationIncomplete(const QString &allocated, const QString &creditTotal);
// A question the posting needs was not asked before it began (the books changed since).
MsgRequest purchaseCodeChanged(const QString &stockCode);
MsgRequest referencePostedMeanwhile(const QString &reference, const QString &supplierCode);
// A run-time error: the step text, two blanks and the error text.
MsgRequest runTimeError(bool creditNote, const QString &stepText, const QString &errorText);


// The non-stock postings: header refusals, failed updates and the run-time error.
MsgRequest amountNotEntered();
MsgRequest invalidDateSelected();
MsgRequest noSupplierCode();
MsgRequest noBranchCode();
MsgRequest noReference();
MsgRequest invalidSupplierAccount();
MsgRequest nonStockControlMissing();
MsgRequest nonStockVatMissing();
MsgRequest nonStockLineAccountMissing();
MsgRequest transactionNotUpdated(const QString &errorText);

} // namespace SupplierPostingMessages
