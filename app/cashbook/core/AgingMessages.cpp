#include "cashbook/core/AgingMessages.h"

namespace AgingMessages {

MsgRequest invalidAllocation()
{
    return {QStringLiteral("Invalid Allocation"),
            QStringLiteral("The allocation cannot settle more than the amount outstanding on this transaction."),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest beyondAmountToAllocate()
{
    return {QStringLiteral("Invalid Allocation"),
            QStringLiteral("The allocation cannot be more than the amount still to allocate."), MsgIcon::Exclamation,
            MsgButtons::OK, 0};
}

MsgRequest balanceToBeAged(const QString &balanceText)
{
    return {QStringLiteral("Balnce To Be Aged"),
            QStringLiteral("The balance of ") + balanceText +
                    QStringLiteral(" will be allocated/apportioned against the oldest amounts.\n\n"
                                   "To accept this select Yes, to return to the aging screen select No"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest incorrectExit()
{
    return {QStringLiteral("Incorrect Exit Method - Aging"),
            QStringLiteral("The only options available are Abort or Accept"), MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest customerCreditNoteUpdated()
{
    return {QStringLiteral("Customer Credit Note Succesfully Updated"),
            QStringLiteral("Customers Credit Note updated successfully!"), MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest creditNoteChanged()
{
    return {QStringLiteral("Credit Note Changed"),
            QStringLiteral("The credit note has been changed since it was handed to the allocation window.\n\n"
                           "Accept the credit note again to allocate it as it now stands."),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest preparationFailed(const QString &description)
{
    return {QString(), description, MsgIcon::None, MsgButtons::OK, 0};
}

} // namespace AgingMessages
