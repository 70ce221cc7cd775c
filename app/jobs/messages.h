#pragma once
// Messages of the job card windows and procedures. Texts verbatim, lines
// joined with "\n" (a blank line between paragraphs).

#include "sales_orders/core/Quotations.h" // QuoteKind

#include "errors/message_sink.h"

#include <QString>

namespace JobMessages {

// A write that failed: the database's own description, in a plain box.
MsgRequest failedWrite(const QString &description);

// Numbers.
MsgRequest invalidJobCardNumber();
// Retrieve with an empty number box.
MsgRequest noJobCardNumber();
MsgRequest noQuoteNumber(QuoteKind kind);
MsgRequest jobCardNumberUsed(const QString &number);
MsgRequest invalidQuoteNumber(QuoteKind kind);
MsgRequest quoteNumberUsed(QuoteKind kind, const QString &number);

// Creating.
MsgRequest noCustomerCode();
MsgRequest noQuoteCode(QuoteKind kind);
MsgRequest noQuoteBranch();
MsgRequest unableToCreateJobCard(const QString &errorDescription);
MsgRequest unableToCreateQuote(const QString &errorDescription);
MsgRequest unableToDisplayJobCard();
// A new quotation or quote request that could not be shown in the quotation form.
MsgRequest unableToDisplayQuote(QuoteKind kind);

// Template items.
MsgRequest abortTemplateIssue();

// Returning stock from a card.
MsgRequest invalidGoodsReceivedReference();
MsgRequest nonStockItemSelected();

// Suppliers' orders of a card.
InputRequest newSuppliersOrderNumber(const QString &proposal);
MsgRequest confirmAbortNewOrder();
MsgRequest confirmReassignOrder(const QString &orderNo);
MsgRequest orderAssigned();
MsgRequest unableToAssignOrder();
MsgRequest confirmIssueGoods(const QString &orderNo);
MsgRequest unableToIssueOrder();

// Printing a card.
MsgRequest saveBeforePrinting();

// Saving a card.
MsgRequest invalidDate();
// Leaving the date box with text that is no date.
MsgRequest dateOpenedInvalid();
MsgRequest invalidTime();
MsgRequest createFutureAppointment();
MsgRequest createPastAppointment();
MsgRequest invalidCustomerInBranch(const QString &customer, const QString &branch);
MsgRequest errorUpdatingJobCard(const QString &errorDescription);
MsgRequest scheduleAnotherJob();
MsgRequest newJobCardNotCreated();
MsgRequest abortChanges();

// The job card window.
MsgRequest jobCardMissing();
// Delete on a line issued from stock: the goods go back through Return Goods To Stock.
MsgRequest stockLineNotDeleted();
MsgRequest confirmChangeCustomer();
MsgRequest captureNewCustomer();
MsgRequest confirmNewAppointment();
MsgRequest newCardNotDisplayed();    // the new next service card could not be loaded
MsgRequest newCalendarNotDisplayed(); // nor its day shown in the diary

// Copying to the next service.
MsgRequest copySourceMissing();
// A failure while copying: the error's description, titled with the program's title, no icon.
MsgRequest copyFailed(const QString &description);
MsgRequest noScheduledServiceDate(); // M1
MsgRequest noDateInLastJobCard();    // M2
MsgRequest noServiceInterval();      // M3

// Cost-ledger allocation.
MsgRequest allocationNoDescription();
MsgRequest allocationNoReference();
MsgRequest allocationInvalidDate();
MsgRequest allocationInvalidSubAccount(const QString &subAccount, const QString &costLedgerCode);
MsgRequest allocationInvalidContract(const QString &contract);
MsgRequest allocationLedgerMissing(const QString &ledgerCode);
MsgRequest allocationLedgerNotCostLedger(const QString &ledgerCode);
// A line's figure that would take the card's totals past what money holds.
MsgRequest amountTooLarge();

} // namespace JobMessages
