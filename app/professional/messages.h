#pragma once
// Messages of the professional invoice and credit note posting. Texts
// verbatim, parts joined by an empty line ("\n\n"). The posting returns them;
// the window shows them after the transaction has been rolled back.

#include "errors/message_sink.h"

#include <QString>

namespace ProfessionalMessages {

inline constexpr int kHelpAbortingUpdate = 160;

MsgRequest alreadyPosted(bool creditNote);
// R1: the customer is not found under the company, the document's branch and its code.
MsgRequest customerNotFound(bool creditNote, const QString &customerCode);
// R2: the customer's currency has no usable exchange rate.
MsgRequest exchangeRateNotSet(bool creditNote, const QString &currencyCode);
// R3: no default sales account in the branch's setup.
MsgRequest noDefaultSalesCode(bool creditNote);
// R4: the default sales account is not in the ledger.
MsgRequest defaultSalesAccountMissing(bool creditNote);
// R5, R6: the debtors control / VAT output account is not in the ledger (OK and Help).
MsgRequest debtorsControlMissing(bool creditNote);
MsgRequest vatOutputMissing(bool creditNote);
// The service lines do not add up to the document's totals.
MsgRequest totalsDisagree(bool creditNote, const QString &capturedTotal, const QString &computedTotal);
// The credit note's allocation over the ageing buckets does not add up to it.
MsgRequest allocationIncomplete(const QString &allocated, const QString &creditTotal);
// A run-time error: the step text, two blanks and the error's text.
MsgRequest runTimeError(bool creditNote, const QString &stepText, long errorNumber);

} // namespace ProfessionalMessages
