#include "ledger/messages.h"

namespace LedgerMessages {

MsgRequest dropIncompatible(const QString &text)
{
    return {QStringLiteral("Drag And Drop Incompatible"), text, MsgIcon::None, MsgButtons::OK};
}

MsgRequest confirmDelete()
{
    return {QStringLiteral("Delete Item"), QStringLiteral("Are you sure that you want to delete this account?"),
            MsgIcon::Question, MsgButtons::YesNo};
}

MsgRequest newAccountType(const QString &type)
{
    return {QStringLiteral("New Account Type"),
            QStringLiteral("The account type \"%1\" is not yet an account category, so the income statement and "
                           "the balance sheet cannot place its accounts.\n\nDo accounts of this type belong on the "
                           "income statement?\n\nYes: income statement (sales, costs, expenses); income shows "
                           "positive, costs negative.\nNo: balance sheet (assets, liabilities, capital).\nCancel: "
                           "correct the type first.")
                    .arg(type),
            MsgIcon::Question, MsgButtons::YesNoCancel};
}

MsgRequest noBranch(bool printing)
{
    return {QStringLiteral("No Branch Code Specified"),
            printing ? QStringLiteral("First specify a Branch to print!")
                     : QStringLiteral("First specify a Branch to reconcile!"),
            MsgIcon::Information, MsgButtons::OK};
}

MsgRequest invalidFromDate()
{
    return {QStringLiteral("Invalid From Date Specified"), QStringLiteral("First specify a valid From Date!"),
            MsgIcon::Information, MsgButtons::OK};
}

MsgRequest invalidToDate()
{
    return {QStringLiteral("Invalid To Date Specified"), QStringLiteral("First specify a valid To Date!"),
            MsgIcon::Information, MsgButtons::OK};
}

MsgRequest noBankCode()
{
    return {QStringLiteral("Invalid Bank Code Specified"),
            QStringLiteral("First specify a valid ledger code for a Bank Account!"), MsgIcon::Information,
            MsgButtons::OK};
}

MsgRequest noCreditorsCode(bool printing)
{
    if (printing)
        return {QStringLiteral("Invalid Creditor Code Specified"),
                QStringLiteral("First specify a valid ledger code for a Creditors Account!"), MsgIcon::Information,
                MsgButtons::OK};
    return {QStringLiteral("Invalid Creditors Code Specified"), QStringLiteral("First specify a valid Creditors code!"),
            MsgIcon::Information, MsgButtons::OK};
}

MsgRequest statementBeforeRetrieval()
{
    return {QStringLiteral("No Items Retrieved"),
            QStringLiteral("First retrieve the items to reconcile before printing the statement!"),
            MsgIcon::Information, MsgButtons::OK};
}

MsgRequest invalidPeriod(bool printing)
{
    if (printing)
        return {QStringLiteral("Invalid Financial Period Specified"),
                QStringLiteral("You must specify a valid period to print for as per your Financial Calendar!"),
                MsgIcon::Information, MsgButtons::OK};
    return {QStringLiteral("Invalid Financial Period Specified"),
            QStringLiteral("You must specify a valid period to reconcile for as per your Financial Calendar!\n\n"
                           "Double click in the For Period field to select a valid Financial Period"),
            MsgIcon::Information, MsgButtons::OK};
}

MsgRequest cannotEditColumn()
{
    return {QStringLiteral("Cannot Edit Column"),
            QStringLiteral("Double click on a row to mark the transaction as being cleared / uncleared\nor capture "
                           "the amount on the Bank Statement in the Bank Amount column."),
            MsgIcon::Information, MsgButtons::OK};
}

MsgRequest periodNotSpecified()
{
    return {QStringLiteral("Reconciliation Period Not Specified"),
            QStringLiteral("First select the period to reconcile!"), MsgIcon::Information, MsgButtons::OK};
}

MsgRequest noReference()
{
    return {QStringLiteral("No Reference Specified"), QStringLiteral("You must specify a reference to try to match!"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest noAmount()
{
    return {QStringLiteral("No Amount Specified"), QStringLiteral("You must specify an amount to try to match!"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest referenceAmountNotFound()
{
    return {QStringLiteral("Invalid Reference Amount Combination"),
            QStringLiteral("Could not locate reference number and amount combination"), MsgIcon::Exclamation,
            MsgButtons::OK};
}

MsgRequest severalMatch()
{
    return {QStringLiteral("Several Transactions Match"),
            QStringLiteral("More than one transaction outside the list has this reference and amount. Retrieve the "
                           "period of the one you mean and mark it in the list."),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest nothingAddedToBatch()
{
    return {QStringLiteral("No Records To Add"), QStringLiteral("No records were added to the payment batch!"),
            MsgIcon::Information, MsgButtons::OK};
}

MsgRequest batchUpdated(int added)
{
    return {QStringLiteral("Payments Batch Updated"),
            QString::number(added) + QStringLiteral(" Records successfully added to Payments Batch"),
            MsgIcon::Information, MsgButtons::OK};
}

MsgRequest batchFailed(const QString &description)
{
    return {QStringLiteral("Unable To Update Payment Batch"),
            QStringLiteral("Tav encountered a problem while trying to add your entries to the payment batch!\n\n") +
                    description + QStringLiteral("\n\nRectify this and then retry the operation."),
            MsgIcon::Exclamation, MsgButtons::OK};
}


MsgRequest saveAssetQuestion()
{
    return {QStringLiteral("Fixed Asset Register"), QStringLiteral("Do you want to save these changes"),
            MsgIcon::None, MsgButtons::YesNo};
}

MsgRequest saveAssetBeforeLeaving()
{
    MsgRequest question = saveAssetQuestion();
    question.buttons = MsgButtons::YesNoCancel;
    return question;
}

MsgRequest deleteItemQuestion()
{
    return {QStringLiteral("Delete"), QStringLiteral("Are you sure you want to Delete this row."), MsgIcon::None,
            MsgButtons::YesNo};
}

MsgRequest noSerialNumber()
{
    return {QStringLiteral("No Serial Number"), QStringLiteral("You must enter a serial number for the asset."),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest assetSaveFailed(const QString &description)
{
    return {QStringLiteral("Error Updating Fixed Asset Register"), QStringLiteral("\n\n") + description,
            MsgIcon::Critical, MsgButtons::OK};
}

} // namespace LedgerMessages
