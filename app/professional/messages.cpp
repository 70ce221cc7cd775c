#include "professional/messages.h"

#include "errors/error_texts.h"

namespace ProfessionalMessages {

namespace {
const QString kBreak = QStringLiteral("\n\n");

QString abortingUpdateTitle(bool creditNote)
{
    return creditNote ? QStringLiteral("Aborting Credit Note Update") : QStringLiteral("Aborting Invoice Update");
}

QString abortingUpdateLine(bool creditNote)
{
    return creditNote ? QStringLiteral("Aborting Credit Note update.") : QStringLiteral("Aborting invoice update.");
}
} // namespace

MsgRequest alreadyPosted(bool creditNote)
{
    if (creditNote)
        return {QStringLiteral("Credit Note Already Printed"),
                QStringLiteral("This Credit Note has already been posted up - to reprint - call up the Credit Note "
                               "from the customers transactions and select the reprint option"),
                MsgIcon::None, MsgButtons::OK, 0};
    return {QStringLiteral("Invoice Already Printed"),
            QStringLiteral("This invoice has already been posted up - to reprint - call up the invoice from the "
                           "customers transactions and select the reprint option"),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest customerNotFound(bool creditNote, const QString &customerCode)
{
    return {QStringLiteral("Error Detected"),
            QStringLiteral("Could not locate customer ") + customerCode +
                    (creditNote ? QStringLiteral(" - Aborting Credit Note update")
                                : QStringLiteral(" - Aborting invoice update")),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest exchangeRateNotSet(bool creditNote, const QString &currencyCode)
{
    return {abortingUpdateTitle(creditNote),
            QStringLiteral("Exchange Rate for ") + currencyCode + QStringLiteral(" is not set!") + kBreak +
                    QStringLiteral("Please set the appropriate exchange rate before continuing.") + kBreak +
                    abortingUpdateTitle(creditNote),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest noDefaultSalesCode(bool creditNote)
{
    const QString title = creditNote ? QStringLiteral("Aborting Credit Note") : QStringLiteral("Aborting Invoice");
    return {title, QStringLiteral("No default sales code specified in the system settings.") + kBreak + title,
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest defaultSalesAccountMissing(bool creditNote)
{
    if (!creditNote)
        return {abortingUpdateTitle(false),
                QStringLiteral("The sales account code specified for a stock item does not exist.") + kBreak +
                        abortingUpdateLine(false),
                MsgIcon::None, MsgButtons::OK, 0};
    return {QStringLiteral("Default Sales Account Code Not Found"),
            QStringLiteral("The default sales account code specified in the system settings does not exist!") +
                    kBreak +
                    QStringLiteral("This account is required to post entries in respect of non stock items "
                                   "(possibly from a Job Card)") +
                    kBreak + QStringLiteral("Please create this account and try the Credit Note again."),
            MsgIcon::Critical, MsgButtons::OK, 0};
}

MsgRequest debtorsControlMissing(bool creditNote)
{
    return {abortingUpdateTitle(creditNote),
            QStringLiteral("The default debtors control account code specified in the system setup does not exist.") +
                    kBreak + abortingUpdateLine(creditNote),
            MsgIcon::None, MsgButtons::OK, kHelpAbortingUpdate};
}

MsgRequest vatOutputMissing(bool creditNote)
{
    return {abortingUpdateTitle(creditNote),
            QStringLiteral("The default VAT output account code specified in the system setup does not exist.") +
                    kBreak + abortingUpdateLine(creditNote),
            MsgIcon::None, MsgButtons::OK, kHelpAbortingUpdate};
}

MsgRequest totalsDisagree(bool creditNote, const QString &capturedTotal, const QString &computedTotal)
{
    return {abortingUpdateTitle(creditNote),
            QStringLiteral("The document's total of ") + capturedTotal +
                    QStringLiteral(" does not agree with its lines and VAT (") + computedTotal + QStringLiteral(").") +
                    kBreak + abortingUpdateLine(creditNote),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest allocationIncomplete(const QString &allocated, const QString &creditTotal)
{
    return {abortingUpdateTitle(true),
            QStringLiteral("The allocation of ") + allocated +
                    QStringLiteral(" does not add up to the credit note's total of ") + creditTotal +
                    QStringLiteral(".") + kBreak + abortingUpdateLine(true),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest runTimeError(bool creditNote, const QString &stepText, long errorNumber)
{
    return {abortingUpdateTitle(creditNote), stepText + QStringLiteral("  ") + errorDescription(errorNumber),
            MsgIcon::Critical, MsgButtons::OK, 0};
}

} // namespace ProfessionalMessages
