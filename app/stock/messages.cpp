#include "stock/messages.h"

namespace StockMessages {

namespace {
const QString kDragDrop = QStringLiteral("Drag And Drop Incompatible");
const QString kInvalidSpec = QStringLiteral("Invalid Markup Specification");
const QString kInvalidSpecs = QStringLiteral("Invalid Markup Specifications");

MsgRequest dropRefused(const QString &text) { return {kDragDrop, text, MsgIcon::None, MsgButtons::OK, 0}; }
} // namespace

MsgRequest confirmDeletion()
{
    return {QStringLiteral("Confirm Deletion"), QStringLiteral("Are you sure that you want to delete this item?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest noRecordToDelete()
{
    return {QStringLiteral("No Record To Delete!"),
            QStringLiteral("Cannot delete a record that doesn't exist!\n\nPosition the record pointer on a valid "
                           "record before attempting to delete it!"),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest transactionRecordsExist()
{
    return {QStringLiteral("Transaction Records Exist"),
            QStringLiteral("Cannot delete this account as there are transaction records!"), MsgIcon::Exclamation,
            MsgButtons::OK, 0};
}

MsgRequest unableToUpdateName(const QString &errorDescription)
{
    return {QStringLiteral("Unable To Update Name"),
            errorDescription + QStringLiteral("\n\nName not updated / changed"), MsgIcon::Exclamation, MsgButtons::OK,
            0};
}

MsgRequest onlyStockItemsOnForm()
{
    return dropRefused(QStringLiteral("Only stock items may be dropped onto this form"));
}
MsgRequest onlyLedgerOnSalesCode()
{
    return dropRefused(QStringLiteral("Only general ledger items may be dropped onto sales code"));
}
MsgRequest onlyLedgerOnPurchaseCode()
{
    return dropRefused(QStringLiteral("Only general ledger items may be dropped onto purchase code"));
}
MsgRequest onlySuppliersOnField()
{
    return dropRefused(QStringLiteral("Only Supplier items may be dropped onto this field!"));
}
MsgRequest onlyProductGroupsOnField()
{
    return dropRefused(QStringLiteral("Only Stock product groups may be dropped onto this field"));
}

MsgRequest fromCodeWithoutToCode()
{
    return {kInvalidSpec, QStringLiteral("If you specify a From Stock Code, you must specify a To Stock Code"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest toCodeWithoutFromCode()
{
    return {kInvalidSpec, QStringLiteral("If you specify a To Stock Code, you must specify a From Stock Code"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest zeroFixedAmount()
{
    return {kInvalidSpecs,
            QStringLiteral("If you want to markup by a fixed amount - enter the amount that you want to mark up by in "
                           "the field provided\n\nWith the current settings the system will not markup by anything - "
                           "a rather pointless exercise!"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest zeroPercentageQuestion()
{
    return {kInvalidSpecs,
            QStringLiteral(
                    "If you want to markup by a percentage - enter the amount that you want to mark up by in the "
                    "field provided\n\nWith the current settings the system will set the specified amounts to "
                    "0!\n\nAre you sure that this is what you want to do?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest nothingToUpdate()
{
    return {kInvalidSpecs, QStringLiteral("You must specify what to update!"), MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest unableToUpdatePrices(const QString &errorDescription)
{
    return {QStringLiteral("Unable To Update Prices"),
            QStringLiteral("Unable to update price markup.\n\nNo changes have been made - adjust your settings and try "
                           "again.\n\n") +
                    errorDescription,
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest summaryOrderIncomplete()
{
    return {QStringLiteral("Incomplete Setup / Configuration"),
            QStringLiteral("The summary order of this stock item cannot be completed - check the Summary Order field "
                           "of the Stock Master File."),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest updateNotCompleted(const QString &errorDescription)
{
    return {QStringLiteral("Update NOT COMPLETED"), QStringLiteral("Unable to complete update!\n\n") + errorDescription,
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

} // namespace StockMessages
