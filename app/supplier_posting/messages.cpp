#include "supplier_posting/messages.h"

namespace SupplierPostingMessages {

namespace {
const QString kErrorDetected = QStringLiteral("Error Detected");
const QString kAbortingInvoiceUpdate = QStringLiteral("Aborting Invoice Update");
const QString kAbortingInvoiceUpdateLine = QStringLiteral("Aborting invoice update.");

// A missing account of the setup: the reason followed directly by "Aborting invoice update.".
MsgRequest missingAccount(const QString &reason, int helpContext)
{
    return {kAbortingInvoiceUpdate, reason + kAbortingInvoiceUpdateLine, MsgIcon::None, MsgButtons::OK, helpContext};
}

MsgRequest ownRefusal(const QString &title, const QString &text)
{
    return {title, text, MsgIcon::Exclamation, MsgButtons::OK, 0};
}
} // namespace

MsgRequest supplierNotFound(const QString &supplierCode)
{
    return {kErrorDetected,
            QStringLiteral("Could not locate supplier ") + supplierCode + QStringLiteral(" - Aborting invoice update"),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest cannotLocateSupplier(const QString &supplierCode)
{
    return {QStringLiteral("Cannot Locate Supplier"),
            QStringLiteral("Could not locate supplier \"") + supplierCode +
                    QStringLiteral("\n\nAborting Operation - please try again"),
            MsgIcon::Critical, MsgButtons::OK, 0};
}

MsgRequest stockItemNotFound(const QString &stockCode)
{
    return {kErrorDetected,
            QStringLiteral("Could not locate stock item ") + stockCode +
                    QStringLiteral(" - Aborting supplier invoice update"),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest purchaseCodeQuestion(const QString &stockCode)
{
    return {QStringLiteral("Invalid account specified"),
            QStringLiteral("The purchase code for stock item ") + stockCode +
                    QStringLiteral(" is not set or is not valid. Tavora will use the default purchase account code "
                                   "as specified in the setup and enter this code into the stock item for future "
                                   "use.To abort the invoice select No, to continue as specified select Yes."),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest noDefaultPurchaseAccount()
{
    return {QStringLiteral("Aborting Supplier invoice"),
            QStringLiteral("The default purchase account is not correctly specified in the company setup. Tavora "
                           "cannot continue with this supplier invoice"),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest defaultPurchaseAccountMissing()
{
    return missingAccount(
            QStringLiteral("The default purchase account code specified in the system setup does not exist."),
            kHelpAbortingUpdate);
}

MsgRequest creditorsControlMissing()
{
    return missingAccount(
            QStringLiteral("The default creditors control account code specified in the system setup does not exist."),
            kHelpAbortingUpdate);
}

MsgRequest tradeDiscountMissing()
{
    return missingAccount(
            QStringLiteral("The default trade discount account code specified in the system setup does not exist."),
            kHelpAbortingUpdate);
}

MsgRequest carriageMissing()
{
    return missingAccount(
            QStringLiteral("The default carriage account code specified in the system setup does not exist."),
            kHelpAbortingUpdate);
}

MsgRequest vatInputMissing()
{
    return missingAccount(
            QStringLiteral("The default VAT input account code specified in the system setup does not exist."),
            kHelpAbortingUpdate);
}

MsgRequest duplicateReference(const QString &reference, const QString &supplierCode)
{
    return {QStringLiteral("Duplicate Supplier Reference"),
            QStringLiteral("Supplier reference ") + reference + QStringLiteral(" has already been posted for supplier ") +
                    supplierCode + QStringLiteral(".\n\nDo you want to post it again?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest documentOutOfBalance()
{
    return ownRefusal(QStringLiteral("Document Out Of Balance"),
                      QStringLiteral("The document total does not agree with its lines. Recalculate the document "
                                     "and try again."));
}

MsgRequest carriageNotApportioned()
{
    return ownRefusal(QStringLiteral("Carriage Not Apportioned"),
                      QStringLiteral("The carriage cannot be spread over lines whose goods value is 0."));
}

MsgRequest allocationIncomplete(const QString &allocated, const QString &creditTotal)
{
    return ownRefusal(kAbortingInvoiceUpdate,
                      QStringLiteral("The credit note's allocation of ") + allocated +
                              QStringLiteral(" over the ageing periods does not add up to its total of ") +
                              creditTotal + QStringLiteral("."));
}

MsgRequest purchaseCodeChanged(const QString &stockCode)
{
    return ownRefusal(kAbortingInvoiceUpdate,
                      QStringLiteral("The purchase code for stock item ") + stockCode +
                              QStringLiteral(" changed while the document was being accepted. Accept the document "
                                             "again."));
}

MsgRequest referencePostedMeanwhile(const QString &reference, const QString &supplierCode)
{
    return ownRefusal(kAbortingInvoiceUpdate,
                      QStringLiteral("Supplier reference ") + reference +
                              QStringLiteral(" was posted for supplier ") + supplierCode +
                              QStringLiteral(" while the document was being accepted. Accept the document again."));
}

MsgRequest runTimeError(bool creditNote, const QString &stepText, const QString &errorText)
{
    return {creditNote ? QStringLiteral("Aborting Suppliers Credit Note")
                       : QStringLiteral(" Aborting Supplier Invoice Update"),
            stepText + QStringLiteral("  ") + errorText, MsgIcon::Critical, MsgButtons::OK, 0};
}

MsgRequest amountNotEntered()
{
    return ownRefusal(QStringLiteral("Transaction Amount Not Entered"),
                      QStringLiteral("You must enter the total amount of the transaction!"));
}

MsgRequest invalidDateSelected()
{
    return ownRefusal(QStringLiteral("Invalid Date Selected"),
                      QStringLiteral("The date selected falls outside of the financial period for this set of "
                                     "accounts!\n\nSelect a valid date!"));
}

MsgRequest noSupplierCode()
{
    return ownRefusal(QStringLiteral("No Suppliers Account Code Entered"),
                      QStringLiteral("You must enter a valid suppliers account code!"));
}

MsgRequest noBranchCode()
{
    return ownRefusal(QStringLiteral("No Branch Code Entered"), QStringLiteral("you must enter a valid branch code!"));
}

MsgRequest noReference()
{
    return ownRefusal(QStringLiteral("No Reference Entered"), QStringLiteral("you must enter a valid reference!"));
}

MsgRequest invalidSupplierAccount()
{
    return ownRefusal(QStringLiteral("Invalid Suppliers Account Code Entered"),
                      QStringLiteral("You must enter a valid Suppliers account / Branch code!"));
}

namespace {
const QString kProblemUpdating = QStringLiteral("Problem Updating Transaction");
const QString kErrorUpdating = QStringLiteral("An error occurred updating the transaction!");
} // namespace

MsgRequest nonStockControlMissing()
{
    return ownRefusal(kProblemUpdating,
                      kErrorUpdating + QStringLiteral("\n\nEither no account code has been specified or the account "
                                                      "code specified for the Default Creditors Control account does "
                                                      "not exist!"));
}

MsgRequest nonStockVatMissing()
{
    return ownRefusal(kProblemUpdating,
                      kErrorUpdating + QStringLiteral("\n\nEither no account code has been specified or the account "
                                                      "code specified for the Default VAT Input account does not "
                                                      "exist!"));
}

MsgRequest nonStockLineAccountMissing() { return ownRefusal(kProblemUpdating, kErrorUpdating); }

MsgRequest transactionNotUpdated(const QString &errorText)
{
    return {QStringLiteral("Transaction Not Updated"),
            QStringLiteral("An error occurred updating your transaction!\n\nCorrect the error and try again!\n\n") +
                    errorText,
            MsgIcon::Critical, MsgButtons::OK, 0};
}

} // namespace SupplierPostingMessages
