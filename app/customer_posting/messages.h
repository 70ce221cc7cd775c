#pragma once
// Messages of the customer document posting. Texts verbatim, parts joined by
// an empty line ("\n\n"); a credit note shows the invoice's texts except where
// a function takes the kind. The posting never shows them itself: it returns
// them, and the window shows them after the transaction has been rolled back.

#include "errors/message_sink.h"

#include <QString>

namespace CustomerPostingMessages {

// The help topics of the Help buttons.
inline constexpr int kHelpSystemNotConfigured = 110;
inline constexpr int kHelpAbortingUpdate = 160;

// A document that has already been posted.
MsgRequest alreadyPosted(bool creditNote);
// An invoice in a company whose general ledger has no accounts.
MsgRequest systemNotConfigured();
// No [Company Setup] row for the document's branch.
MsgRequest branchNotFound(const QString &branchCode);
// The customer is not found under the company, the document's branch and its code.
MsgRequest customerNotFound(const QString &customerCode);
// The customer's currency has no exchange rate (no row, or a rate of 0).
MsgRequest exchangeRateNotSet(const QString &currencyCode);
// F1: no stock item for a stock line (code as typed).
MsgRequest stockItemNotFound(const QString &code);
// Q1 / Q2: the stock item's sales code is missing or names no ledger account
// (Yes adopts the default sales account into the item).
MsgRequest salesCodeQuestion(const QString &stockCode, bool doesNotExist);
// F2 / F4: a line needs the default sales account and none is set (invoice;
// F4 on a credit note too).
MsgRequest noDefaultSalesCode();
// F3: the credit note's stock item needs the default sales account and none is set.
MsgRequest defaultSalesAccountNotSpecified();
// F5: no ledger account for a non-stock line.
MsgRequest nonStockAccountNotFound(bool creditNote);
// The help-style refusal: a default account of the setup that does not exist.
// F6 (the default sales account), the debtors control, trade discount,
// carriage and VAT output accounts.
MsgRequest defaultSalesAccountMissing();
MsgRequest debtorsControlMissing();
MsgRequest tradeDiscountMissing();
MsgRequest carriageMissing();
MsgRequest vatOutputMissing();
// An old-order line whose sales-order row cannot be found.
MsgRequest salesOrderNotFound(const QString &stockCode);
// A captured serial number that is blank: it is left out, the posting goes on.
MsgRequest blankSerialNumber();
// A run-time error: the step the posting was in, a separator and the standard
// text of the error number.
MsgRequest runTimeError(bool creditNote, const QString &stepText, const QString &separator, long errorNumber);
// An allocated transaction that has gone, or now owes less than its allocation.
MsgRequest agingError(const QString &customerCode);

// Refusals of checks this posting adds to the messages above.
// The document's total does not agree with its rounded lines, discount,
// carriage and VAT (by 0.005 or more).
MsgRequest totalsDisagree(const QString &capturedTotal, const QString &computedTotal);
// A document without a single line: nothing to post.
MsgRequest documentWithoutLines(bool creditNote);
// The credit note's allocation over the ageing buckets does not add up to it.
MsgRequest allocationIncomplete(const QString &allocated, const QString &creditTotal);
// An old-order line whose order line has less open now than the line was
// offered (another invoice delivered against it meanwhile), named by its item
// and the order's numbers.
MsgRequest orderLineDeliveredMeanwhile(const QString &stockCode, const QString &internalOrderNo,
                                       const QString &customerOrderNo, double offered, double openNow);
// The question that the posting needs was not asked before it started (the
// books changed since the check): nothing is posted.
MsgRequest questionNotAnswered(const QString &stockCode);
// A contract billing entry already billed for its date, or gone.
MsgRequest contractEntryAlreadyBilled(const QString &schedule, const QString &customerCode, const QString &date);
MsgRequest contractEntryNotFound(const QString &schedule, const QString &customerCode);

} // namespace CustomerPostingMessages
