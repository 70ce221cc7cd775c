#include "customer_posting/messages.h"

#include "errors/error_texts.h"
#include "value/format.h"
#include "value/variant.h"

namespace CustomerPostingMessages {

namespace {
const QString kErrorDetected = QStringLiteral("Error Detected");
const QString kAbortingInvoiceUpdate = QStringLiteral("Aborting Invoice Update");
const QString kAbortingInvoice = QStringLiteral("Aborting Invoice");
const QString kAbortingInvoiceUpdateLine = QStringLiteral("Aborting invoice update.");
const QString kBreak = QStringLiteral("\n\n");

// The help style: the reason and "Aborting invoice update.", OK and Help.
MsgRequest helpStyle(const QString &reason)
{
    return {kAbortingInvoiceUpdate, reason + kBreak + kAbortingInvoiceUpdateLine, MsgIcon::None, MsgButtons::OK,
            kHelpAbortingUpdate};
}

// A refusal of the system's own checks: the reason and "Aborting invoice update.".
MsgRequest ownRefusal(const QString &reason)
{
    return {kAbortingInvoiceUpdate, reason + kBreak + kAbortingInvoiceUpdateLine, MsgIcon::Exclamation, MsgButtons::OK,
            0};
}
} // namespace

MsgRequest alreadyPosted(bool creditNote)
{
    if (creditNote)
        return {QStringLiteral("Credit Note Already Printed"),
                QStringLiteral("This credit note has already been posted up - to reprint - call up the credit note "
                               "from the customers transactions and select the reprint option"),
                MsgIcon::None, MsgButtons::OK, 0};
    return {QStringLiteral("Invoice Already Printed"),
            QStringLiteral("This invoice has already been posted up - to reprint - call up the invoice from the "
                           "customers transactions and select the reprint option"),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest systemNotConfigured()
{
    return {QStringLiteral("System Not Configured"),
            QStringLiteral("The General Ledger contains no accounts!\n\nFirst setup the General Ledger and configure "
                           "Tav before processing transactions!"),
            MsgIcon::Exclamation, MsgButtons::OK, kHelpSystemNotConfigured};
}

MsgRequest branchNotFound(const QString &branchCode)
{
    return {QStringLiteral("Branch Information Not Found"),
            QStringLiteral("Branch information could not be found for branch code ") + branchCode, MsgIcon::Exclamation,
            MsgButtons::OK, 0};
}

MsgRequest customerNotFound(const QString &customerCode)
{
    return {kErrorDetected,
            QStringLiteral("Could not locate customer ") + customerCode + QStringLiteral(" - Aborting invoice update"),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest exchangeRateNotSet(const QString &currencyCode)
{
    return {kAbortingInvoiceUpdate,
            QStringLiteral("Exchange Rate for ") + currencyCode + QStringLiteral(" is not set!") + kBreak +
                    QStringLiteral("Please set the appropriate exchange rate before continuing.") + kBreak +
                    kAbortingInvoiceUpdate,
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest stockItemNotFound(const QString &code)
{
    return {kErrorDetected,
            QStringLiteral("Could not locate stock item ") + code + QStringLiteral(" - Aborting invoice update"),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest salesCodeQuestion(const QString &stockCode, bool doesNotExist)
{
    return {QStringLiteral("Invalid account specified"),
            QStringLiteral("The sales code for stock item ") + stockCode +
                    (doesNotExist ? QStringLiteral(" does not exist. ")
                                  : QStringLiteral(" is not set or is not valid. ")) +
                    kBreak +
                    QStringLiteral("Tavora will use the default sales account code as specified in the setup and "
                                   "enter this code into the stock item for future use.") +
                    kBreak + QStringLiteral("To abort the invoice select No, to continue as specified select Yes."),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest noDefaultSalesCode()
{
    return {kAbortingInvoice,
            QStringLiteral("No default sales code specified in the system settings.") + kBreak + kAbortingInvoice,
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest defaultSalesAccountNotSpecified()
{
    return {kAbortingInvoiceUpdate,
            QStringLiteral("The default sales account code is not specified. Correct this and repost the invoice."),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest nonStockAccountNotFound(bool creditNote)
{
    const QString first =
            creditNote ? QStringLiteral("The default sales account code specified in the system settings does not "
                                        "exist!")
                       : QStringLiteral("The default sales account code specified in the system settings does not "
                                        "exist OR the sales account specified in the Invoice does not exist!");
    return {QStringLiteral("Default Sales Account Code Not Found"),
            first + kBreak +
                    QStringLiteral("This account is required to post entries in respect of non stock items "
                                   "(possibly from a Job Card)") +
                    kBreak + QStringLiteral("Please create this account and try the invoice again."),
            MsgIcon::Critical, MsgButtons::OK, 0};
}

MsgRequest defaultSalesAccountMissing()
{
    return helpStyle(QStringLiteral("The default sales account code specified in the system setup does not exist."));
}

MsgRequest debtorsControlMissing()
{
    return helpStyle(
            QStringLiteral("The default debtors control account code specified in the system setup does not exist."));
}

MsgRequest tradeDiscountMissing()
{
    return helpStyle(
            QStringLiteral("The default trade discount account code specified in the system setup does not exist."));
}

MsgRequest carriageMissing()
{
    return helpStyle(QStringLiteral("The default carriage account code specified in the system setup does not exist."));
}

MsgRequest vatOutputMissing()
{
    return helpStyle(
            QStringLiteral("The default VAT output account code specified in the system setup does not exist."));
}

MsgRequest salesOrderNotFound(const QString &stockCode)
{
    return {kAbortingInvoiceUpdate,
            QStringLiteral("Unable to locate item ") + stockCode + kBreak + QStringLiteral("within sales orders") +
                    kBreak + kAbortingInvoiceUpdateLine,
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest blankSerialNumber()
{
    return {QStringLiteral("Blank Serial Number"),
            QStringLiteral("The system cannot allow blank serial numbers - this Blank item has not been added to the "
                           "Serial Numbers!") +
                    kBreak + QStringLiteral("A blank Serial Number has been entered for this item!"),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest runTimeError(bool creditNote, const QString &stepText, const QString &separator, long errorNumber)
{
    return {creditNote ? QStringLiteral(" Aborting Credit Note Update") : kAbortingInvoiceUpdate,
            stepText + separator + errorDescription(errorNumber), MsgIcon::Critical, MsgButtons::OK, 0};
}

MsgRequest agingError(const QString &customerCode)
{
    return {QStringLiteral("Aging Error"),
            QStringLiteral("An error has occurred in the aging / clearing procedure relating to ") + customerCode +
                    QStringLiteral(". Correct the above and try again!"),
            MsgIcon::Critical, MsgButtons::OK, 0};
}

MsgRequest totalsDisagree(const QString &capturedTotal, const QString &computedTotal)
{
    return ownRefusal(QStringLiteral("The document total of ") + capturedTotal +
                      QStringLiteral(" does not agree with its lines, discount, carriage and VAT, which come to ") +
                      computedTotal + QStringLiteral("."));
}

MsgRequest documentWithoutLines(bool creditNote)
{
    return ownRefusal(creditNote ? QStringLiteral("The credit note has no lines to post.")
                                 : QStringLiteral("The invoice has no lines to post."));
}

MsgRequest orderLineDeliveredMeanwhile(const QString &stockCode, const QString &internalOrderNo,
                                       const QString &customerOrderNo, double offered, double openNow)
{
    QString order = QStringLiteral("Sales order");
    if (!internalOrderNo.isEmpty()) order += QLatin1Char(' ') + internalOrderNo;
    if (!customerOrderNo.isEmpty()) order += QStringLiteral(" (customer order ") + customerOrderNo + QLatin1Char(')');
    return ownRefusal(order + QStringLiteral(", item ") + stockCode + QStringLiteral(": ") +
                      vb::CStr(Variant(offered)) +
                      QStringLiteral(" was open when it was put on this invoice, ") + vb::CStr(Variant(openNow)) +
                      QStringLiteral(" is open now. Another invoice has delivered against it since; call the order "
                                     "up again to invoice what is open now."));
}

MsgRequest allocationIncomplete(const QString &allocated, const QString &creditTotal)
{
    return ownRefusal(QStringLiteral("The credit note's allocation of ") + allocated +
                      QStringLiteral(" over the ageing periods does not add up to its total of ") + creditTotal +
                      QStringLiteral("."));
}

MsgRequest questionNotAnswered(const QString &stockCode)
{
    return ownRefusal(QStringLiteral("The sales code for stock item ") + stockCode +
                      QStringLiteral(" changed while the document was being accepted. Accept the document again."));
}

MsgRequest contractEntryAlreadyBilled(const QString &schedule, const QString &customerCode, const QString &date)
{
    return ownRefusal(QStringLiteral("The contract billing entry ") + schedule + QStringLiteral(" of customer ") +
                      customerCode + QStringLiteral(" has already been billed for ") + date + QStringLiteral("."));
}

MsgRequest contractEntryNotFound(const QString &schedule, const QString &customerCode)
{
    return ownRefusal(QStringLiteral("The contract billing entry ") + schedule + QStringLiteral(" of customer ") +
                      customerCode + QStringLiteral(" could not be found."));
}

} // namespace CustomerPostingMessages
