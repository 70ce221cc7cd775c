#include "picklists/messages.h"

namespace PickListMessages {

MsgRequest branchListNotOpened()
{
    return {QStringLiteral("Pick List Open Error"),
            QStringLiteral("Unable to open the branch pick list. This module must be closed"), MsgIcon::None,
            MsgButtons::OK};
}

MsgRequest invalidBranchCode(const QString &branchCode)
{
    return {QStringLiteral("Invalid Branch Code"),
            QStringLiteral("Branch - ") + branchCode + QStringLiteral(" - not found!"), MsgIcon::Exclamation,
            MsgButtons::OK};
}

MsgRequest invalidLedgerCode()
{
    return {QStringLiteral("Invalid Code"), QStringLiteral("Invalid General Ledger Code Specified!"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest incompleteSummarySetup()
{
    return {QStringLiteral("Incomplete Setup / Configuration"),
            QStringLiteral("In order to use the stock summary feature for this particular stock item - you must "
                           "specify the pick screen order in the summary screen order field of the Stock Master "
                           "File"),
            MsgIcon::Information, MsgButtons::OK};
}

MsgRequest transactionRecordsExist()
{
    return {QStringLiteral("Transaction Records Exist"),
            QStringLiteral("Cannot delete this account as there are transaction records!"), MsgIcon::Exclamation,
            MsgButtons::OK};
}

} // namespace PickListMessages

namespace ListMessages {

MsgRequest cannotEnterMoreData()
{
    return {QStringLiteral("Tavora"), QStringLiteral("Cannot enter any more data into this column."),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest enterYesOrNo()
{
    return {QStringLiteral("Invalid Information"), QStringLiteral("Enter Y (Yes) or N (No)"), MsgIcon::Information,
            MsgButtons::OK};
}

MsgRequest noSalesAgents()
{
    return {QStringLiteral("No Sales Agents Exist"), QStringLiteral("Create Sales Agents First!"), MsgIcon::Exclamation,
            MsgButtons::OK};
}

MsgRequest noAgentSelected()
{
    return {QStringLiteral("No Agent Selected"),
            QStringLiteral("Select the Agent you wish to setup commission structure for!"), MsgIcon::Exclamation,
            MsgButtons::OK};
}

} // namespace ListMessages
