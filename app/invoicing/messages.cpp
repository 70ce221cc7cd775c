#include "invoicing/messages.h"

#include "invoicing/keys.h"

namespace InvoicingMessages {

namespace {
const QString kDragAndDrop = QStringLiteral("Drag And Drop Incompatible");
const QString kReplaced = QStringLiteral("Data Will Be Replaced");
const QString kUnableToLoad = QStringLiteral("Unable To Load Invoice");
const QString kUseDefault = QStringLiteral("Use Default Sales Account");
} // namespace

MsgRequest invoiceAlreadyExists()
{
    return {QStringLiteral("Invoice Already Exists"),
            QStringLiteral(
                    "The invoice form is already loaded. If you proceed with this operation the existing invoice "
                    "will be cleared. Select Yes to proceed with this operation and clear the existing invoice. "
                    "Select No to return to the existing invoice."),
            MsgIcon::Exclamation, MsgButtons::YesNo, 0};
}

MsgRequest priceNotANumber(const QString &caption)
{
    return {QStringLiteral("Invalid Amount"), caption + QStringLiteral(" must be a number!"), MsgIcon::Exclamation,
            MsgButtons::OK, 0};
}

MsgRequest amountTooLarge() { return ::amountTooLarge(QStringLiteral("The change to the line has been undone.")); }

MsgRequest dataAccessContention(const QString &description)
{
    return {QStringLiteral("Data Access Contention"), description + QStringLiteral("\n Retry ?"), MsgIcon::Exclamation,
            MsgButtons::YesNo, 0};
}

MsgRequest abortDocument(const QString &caption)
{
    using namespace keys::invoicing;
    struct Row {
        QStringView caption;
        const char *text;
        const char *title;
    };
    static const Row rows[] = {
            {CaptionCustomerInvoice, "Abort Invoice?", "Invoice Abort"},
            {CaptionCustomerCreditNote, "Abort Credit Note?", "Credit Note Abort"},
            {CaptionSupplierInvoice, "Abort Supplier Invoice?", "Supplier Invoice Abort"},
            {CaptionSupplierCreditNote, "Abort Supplier Credit Note?", "Supplier Credit Note Abort"},
    };
    for (const Row &r : rows)
        if (caption == r.caption)
            return {QString::fromLatin1(r.title), QString::fromLatin1(r.text), MsgIcon::Question, MsgButtons::YesNo, 0};
    return {};
}

MsgRequest errorLoadingForm(const QString &description)
{
    return {QStringLiteral("Error Loading Form"), description, MsgIcon::Exclamation, MsgButtons::YesNo, 0};
}

MsgRequest invalidBranchForAccount(const QString &accountCode, const QString &branchCode)
{
    return {QStringLiteral("Invalid Branch Code"),
            QStringLiteral("Invalid Branch Code for Customer ") + accountCode + QStringLiteral(" - ") + branchCode,
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest accountNotFound(bool customerKind, const QString &code)
{
    const QString who = customerKind ? QStringLiteral("Customer") : QStringLiteral("Supplier");
    return {QStringLiteral("Invalid ") + who + QStringLiteral(" Code Specified"),
            who + QStringLiteral(" Code - ") + code + QStringLiteral(" - Not Found!"), MsgIcon::Exclamation,
            MsgButtons::OK, 0};
}

MsgRequest stockBranchChanged(const QString &code, const QString &itemBranch, const QString &branch)
{
    return {QStringLiteral("Branch Changed"),
            QStringLiteral("The stock branch was changed to ") + branch + QStringLiteral(" after item ") + code +
                    QStringLiteral(" of branch ") + itemBranch +
                    QStringLiteral(" was looked up.\n\nLeave the stock code box to take item ") + code +
                    QStringLiteral(" of branch ") + branch + QStringLiteral(", or choose branch ") + itemBranch +
                    QStringLiteral(" again."),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest accountBranchChanged(bool customerKind, const QString &code, const QString &chosenBranch,
                                const QString &branch)
{
    const QString who = customerKind ? QStringLiteral("customer ") : QStringLiteral("supplier ");
    return {QStringLiteral("Branch Changed"),
            QStringLiteral("The branch was changed to ") + branch + QStringLiteral(" after ") + who + code +
                    QStringLiteral(" of branch ") + chosenBranch + QStringLiteral(" was chosen.\n\nLeave the ") +
                    who.trimmed() + QStringLiteral(" code box to take ") + who + code + QStringLiteral(" of branch ") +
                    branch + QStringLiteral(", or choose branch ") + chosenBranch + QStringLiteral(" again."),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest onlyAccountsMayBeDropped(bool customerKind)
{
    return {kDragAndDrop,
            customerKind ? QStringLiteral("Only customers may be dropped onto this form")
                         : QStringLiteral("Only suppliers may be dropped onto this form"),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest onlyStockItemsMayBeDropped()
{
    return {kDragAndDrop, QStringLiteral("Only stock items may be dropped onto this form"), MsgIcon::None,
            MsgButtons::OK, 0};
}

MsgRequest invalidDate()
{
    return {QStringLiteral("Invalid Date Specified"),
            QStringLiteral("You must enter a valid date!\n\n(in the format specified in your Regional Settings)"),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest memoReplacedByLookup()
{
    return {kReplaced,
            QStringLiteral("This invoice line item has additional text in the description field. Select Yes to replace "
                           "all the data for this item with the data contained in the stock master file (including the "
                           "selling price). Select No to abort this update"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest memoReplacedByDrop()
{
    return {kReplaced,
            QStringLiteral("This invoice line item has additional text in the description field. Select Yes to replace "
                           "the all data for this item with the data contained in the stock master file. Select No to "
                           "abort this update"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest zeroVatWarning()
{
    return {QStringLiteral("Invoice Warning - 0% VAT"), QStringLiteral("This item will be selling at 0% VAT"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest priceNotInList()
{
    return {QStringLiteral("Invalid Price"),
            QStringLiteral("You have to select a price from the list of available prices!"), MsgIcon::Information,
            MsgButtons::OK, 0};
}

MsgRequest priceBelowCost()
{
    return {QStringLiteral("Attempting To Sell Below Cost"),
            QStringLiteral("The selling price is below cost. The system has been set up to disallow sales below cost."),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest invalidLedgerCode()
{
    return {QStringLiteral("Invalid Code"), QStringLiteral("Invalid General Ledger Code Specified!"),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest confirmLineDeletion()
{
    return {QStringLiteral("Confirm Deletion"), QStringLiteral("Are you sure that you want to delete this item?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest invoiceMessageUpdateFailed()
{
    return {QStringLiteral("Invoice Message Update Failed"),
            QStringLiteral("The system was unable to update the changes to the invoice message line.\n\nYou can "
                           "continue with the invoice but subsequent invoices will use the old messsage."),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest stockMasterFilesRequired()
{
    return {QStringLiteral("Master File Required"),
            QStringLiteral("You cannot process any transactions until you create the necessary Stock Master files!"),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest customerMasterFilesRequired()
{
    return {QStringLiteral("Master File Required"),
            QStringLiteral("You cannot process any transactions until you create the necessary customer master files!"),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest confirmTransactionUpdate()
{
    return {QStringLiteral("Confirm Transaction Update"),
            QStringLiteral("Are you sure that you want to process this transaction?"), MsgIcon::Question,
            MsgButtons::YesNo, 0};
}

MsgRequest accountSuspended()
{
    return {QStringLiteral("Account Suspended"),
            QStringLiteral("This Account has been suspended.\n\nNo further postings are allowed to this account until "
                           "this matter has been rectified."),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest noSupplierReference()
{
    return {QStringLiteral("No Supplier Reference Specified"),
            QStringLiteral("You must specify a supplier reference\nThis could be the suppliers invoice number or an "
                           "internal reference number.\n\nEnter the supplier reference and try again."),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest invoiceProcessed(const QString &number)
{
    return {QStringLiteral("Invoice Processed"), QStringLiteral("Invoice Processed - ") + number, MsgIcon::Information,
            MsgButtons::OK, 0};
}

MsgRequest linePriceRefused(int lineNumber, const QString &code, const MsgRequest &rule)
{
    MsgRequest box = rule;
    box.text = QStringLiteral("Line %1 (%2):\n\n").arg(lineNumber).arg(code.trimmed()) + rule.text;
    return box;
}

MsgRequest invoicePrintFailed(const QString &number, const QString &reason)
{
    return {QStringLiteral("Invoice Not Printed"),
            QStringLiteral("Invoice ") + number + QStringLiteral(" has been posted but could not be printed.\n\n") +
                    reason,
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest replaceLinesWithOrder(const QString &orderNumber)
{
    return {QStringLiteral("Load Sales Order"),
            QStringLiteral("Replace the lines of this invoice with the lines of sales order ") + orderNumber +
                    QStringLiteral("?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest noOrderLinesToInvoice()
{
    return {QStringLiteral("Convert Sales Order To Invoice"), QStringLiteral("There are no order lines to invoice."),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest orderLinesOfSeveralCustomers()
{
    return {QStringLiteral("Convert Sales Order To Invoice"),
            QStringLiteral("The selected order lines belong to more than one customer."), MsgIcon::Information,
            MsgButtons::OK, 0};
}

MsgRequest onlyNewOrdersCanBeInvoiced()
{
    return {QStringLiteral("Convert Sales Order To Invoice"),
            QStringLiteral("You can only invoice new orders (by selecting Create New Order at the order selection "
                           "screen) or by calling up orders by internal order number or customers order number."),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest useDefaultSalesAccountNoCostCentre(const QString &source)
{
    return {kUseDefault,
            QStringLiteral("No Job Cost Centre has been specified for this ") + source +
                    QStringLiteral("!\n\nIf you are happy to use the "
                    "default Sales Code as specified in the Accounts Setup then click Yes\nOtherwise click No and "
                    "specify a valid Job Cost Centre"),
            MsgIcon::Question, MsgButtons::YesNo, kJobCardHelpContext};
}

MsgRequest useDefaultSalesAccountNoCode(const QString &source)
{
    return {kUseDefault + QStringLiteral(" Code"),
            QStringLiteral("A Sales Account Code cannot be located for the Job Cost Centre this ") +
                    source +
                    QStringLiteral(" is allocated "
                    "to!\n\nIf you are happy to use the defaults Sales Code specified in the Accounts Setup then "
                    "click Yes\nOtherwise click No"),
            MsgIcon::Question, MsgButtons::YesNo, kJobCardHelpContext};
}

MsgRequest noDefaultSalesAccountToTake()
{
    // A plain box under the program's own title.
    return {QString(), QStringLiteral("No default sales code specified in the system settings."), MsgIcon::None,
            MsgButtons::OK, 0};
}

MsgRequest summariseJobCard(const QString &source)
{
    return {QStringLiteral("Summarise Or Detailed"),
            QStringLiteral("Would you like to summarise this ") + source +
                    QStringLiteral(" on the Invoice (1 line)?"), MsgIcon::Question,
            MsgButtons::YesNo, 0};
}

MsgRequest jobCardCustomerMissing(const QString &source)
{
    return {QStringLiteral("Customer Does Not Exist"), QStringLiteral("Cannot locate the customer for this ") + source + QStringLiteral("!"),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest invoiceSelectedCustomer(const QString &source)
{
    return {QStringLiteral("Invoice Selected Customer"),
            QStringLiteral("The customer selected for this ") + source +
                    QStringLiteral(" has been specified as a member of a Group Of "
                           "Companies, however a group has not been specified!\n\nWould you like to invoice the "
                           "selected customer?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest jobCardHasNoItems()
{
    return {QStringLiteral("Invoice Job Card"), QStringLiteral("This Job Card has no items to invoice!"),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

InputRequest enterScheduleName(const QString &proposed)
{
    return {QStringLiteral("Enter Schedule Name"),
            QStringLiteral("Enter the name of the Contract Billing Schedule that this invoice must update : "),
            proposed, 0};
}

MsgRequest noScheduleName()
{
    return {QStringLiteral("No Schedule Name Specified"),
            QStringLiteral("You must enter a Contract Billing Schedule name to update!"), MsgIcon::Exclamation,
            MsgButtons::OK, 0};
}

MsgRequest scheduleUpdated()
{
    return {QStringLiteral("Update Completed"), QStringLiteral("Contract billing schedule successfully updated."),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest scheduleSaveFailed(const QString &description)
{
    return {QString(), description, MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest lineOfAnotherBranch(int lineNumber, const QString &code, const QString &lineBranch,
                               const QString &entryBranch)
{
    return {QStringLiteral("Update Contract Billing"),
            QStringLiteral("Line %1 (%2) is held in branch %3, but this contract billing entry belongs to branch "
                           "%4.\n\nOnly lines of the entry's own branch can be kept in a schedule.")
                    .arg(lineNumber)
                    .arg(code.trimmed(), lineBranch, entryBranch),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest noContractDetails(const QString &branch, const QString &customer)
{
    return {kUnableToLoad, QStringLiteral("No contract billing details for ") + branch + QLatin1Char(' ') + customer,
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest unableToLoadInvoice(const QString &description)
{
    return {kUnableToLoad, QStringLiteral("Unable to load the Invoice!\n\n") + description, MsgIcon::Exclamation,
            MsgButtons::OK, 0};
}

MsgRequest noContractItems(const QString &branch, const QString &customer)
{
    return {kUnableToLoad, QStringLiteral("No contract billing items for ") + branch + QLatin1Char(' ') + customer,
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest abortBillingRun()
{
    return {QStringLiteral("Abort Contract Billing Schedule Run"),
            QStringLiteral("A problem occurred updating an invoice - would you like to Abort the run?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest billingRunSummary(int posted, int skipped, int failed)
{
    QString text = QStringLiteral("%1 invoice(s) posted.").arg(posted);
    if (skipped > 0)
        text += QStringLiteral("\n%1 entry(ies) skipped: already billed for their billing date.").arg(skipped);
    if (failed > 0) text += QStringLiteral("\n%1 entry(ies) not billed.").arg(failed);
    return {QStringLiteral("Contract Billing Schedule Run"), text, MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest invalidBillingDate()
{
    return {QStringLiteral("Invalid Billing Date"), QStringLiteral("You must specify a valid Billing Date to update!"),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest abortInvoiceMemo()
{
    return {QStringLiteral("Abort Invoice Memo"),
            QStringLiteral("Are you sure that you want to discard any modifications to this?"), MsgIcon::Question,
            MsgButtons::YesNo, 0};
}

MsgRequest notesLocked(const QString &customerCode)
{
    return {QStringLiteral("Record Locked"),
            QStringLiteral("The notes of customer ") + customerCode +
                    QStringLiteral(" are being edited by another user.\n\nYour changes have not been saved; try again "
                                   "when the other user has finished."),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest notesCustomerMissing(const QString &customerCode)
{
    return {QStringLiteral("Customer Does Not Exist"),
            QStringLiteral("Customer ") + customerCode + QStringLiteral(" no longer exists; the notes were not saved."),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

} // namespace InvoicingMessages
