#pragma once
// Messages of the document form, its loaders, contract billing and the memo
// editor. Texts verbatim (lines joined with "\n"), typos included.

#include "errors/message_sink.h"

#include <QString>

namespace InvoicingMessages {

// The help topic of the job-card questions' Help buttons.
inline constexpr int kJobCardHelpContext = 160;

// --- Setting up and closing ---------------------------------------------------
MsgRequest invoiceAlreadyExists();
// A price that is no number ("5O.00"): named by the caption of its box.
MsgRequest priceNotANumber(const QString &caption);
MsgRequest dataAccessContention(const QString &description);
// A line's quantity, price or amounts whose value, or the document's total
// with it, is beyond what money holds: the change is undone.
MsgRequest amountTooLarge();
// The closing question of a kind (by its caption); an empty title for any other caption.
MsgRequest abortDocument(const QString &caption);
MsgRequest errorLoadingForm(const QString &description);

// --- Header -------------------------------------------------------------------
MsgRequest invalidBranchForAccount(const QString &accountCode, const QString &branchCode);
// A code typed in the account box that names no account of the kind.
MsgRequest accountNotFound(bool customerKind, const QString &code);
// The line's stock branch changed after its item was looked up.
MsgRequest stockBranchChanged(const QString &code, const QString &itemBranch, const QString &branch);
// The account's branch changed after the account was chosen.
MsgRequest accountBranchChanged(bool customerKind, const QString &code, const QString &chosenBranch,
                                const QString &branch);
MsgRequest onlyAccountsMayBeDropped(bool customerKind);
MsgRequest onlyStockItemsMayBeDropped();
MsgRequest invalidDate();

// --- Lines --------------------------------------------------------------------
MsgRequest memoReplacedByLookup();
MsgRequest memoReplacedByDrop();
MsgRequest zeroVatWarning();
MsgRequest priceNotInList();
MsgRequest priceBelowCost();
MsgRequest invalidLedgerCode();
MsgRequest confirmLineDeletion();
MsgRequest invoiceMessageUpdateFailed();

// --- Accept -------------------------------------------------------------------
MsgRequest stockMasterFilesRequired();
MsgRequest customerMasterFilesRequired();
MsgRequest confirmTransactionUpdate();
MsgRequest accountSuspended();
MsgRequest noSupplierReference();
MsgRequest invoiceProcessed(const QString &number);
// A line refused at Accept by a price rule: which line, then the rule's own text.
MsgRequest linePriceRefused(int lineNumber, const QString &code, const MsgRequest &rule);
MsgRequest invoicePrintFailed(const QString &number, const QString &reason);

// --- Sales orders -------------------------------------------------------------
MsgRequest replaceLinesWithOrder(const QString &orderNumber);
MsgRequest noOrderLinesToInvoice();
MsgRequest orderLinesOfSeveralCustomers();
MsgRequest onlyNewOrdersCanBeInvoiced();

// --- Job cards and quotations ---------------------------------------------------
// `source` names what is invoiced: "Job Card", "Quote" or "Quotation".
MsgRequest useDefaultSalesAccountNoCostCentre(const QString &source);
MsgRequest useDefaultSalesAccountNoCode(const QString &source);
// Yes to either question while [Company Setup] holds no default sales account.
MsgRequest noDefaultSalesAccountToTake();
MsgRequest summariseJobCard(const QString &source);
MsgRequest jobCardCustomerMissing(const QString &source);
MsgRequest invoiceSelectedCustomer(const QString &source);
MsgRequest jobCardHasNoItems();

// --- Contract billing -----------------------------------------------------------
InputRequest enterScheduleName(const QString &proposed);
MsgRequest noScheduleName();
MsgRequest scheduleUpdated();
MsgRequest scheduleSaveFailed(const QString &description);
MsgRequest lineOfAnotherBranch(int lineNumber, const QString &code, const QString &lineBranch,
                               const QString &entryBranch);
MsgRequest noContractDetails(const QString &branch, const QString &customer);
MsgRequest unableToLoadInvoice(const QString &description);
MsgRequest noContractItems(const QString &branch, const QString &customer);
MsgRequest abortBillingRun();
MsgRequest billingRunSummary(int posted, int skipped, int failed);
MsgRequest invalidBillingDate();

// --- Memo editor ----------------------------------------------------------------
MsgRequest abortInvoiceMemo();
MsgRequest notesLocked(const QString &customerCode);
MsgRequest notesCustomerMissing(const QString &customerCode);

} // namespace InvoicingMessages
