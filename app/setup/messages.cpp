#include "setup/messages.h"

namespace SetupMessages {

namespace {
const QString kDragAndDrop = QStringLiteral("Drag And Drop Incompatible");
}

MsgRequest onlyBranchesOnForm()
{
    return {kDragAndDrop, QStringLiteral("Only branches may be dropped onto this form"), MsgIcon::None, MsgButtons::OK};
}

MsgRequest invalidYearEnd()
{
    return {QStringLiteral("Invalid Date"),
            QStringLiteral("This is not a valid date!\nValid date formats are in the format dd/mm/yy or as specified "
                           "in your Windows settings."),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest yearEndDisagrees()
{
    return {QStringLiteral("Tavora - Not Setup Correctly"),
            QStringLiteral("The date of the end of financial year does not agree with the last period specified in "
                           "the financial calendar!\n\nAdjust the date of financial year end or the financial calendar "
                           "so that they agree.\n\nTavora will be put back into configuration mode until this "
                           "situation is rectified!"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest notALedgerAccount(const QString &code)
{
    return {QStringLiteral("Invalid Ledger Account"), code + QStringLiteral(" is not an account in the general ledger."),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest invoicePreviewProblem(const QString &description)
{
    return {QStringLiteral("Invoice Preview Problem"),
            QStringLiteral("Tav encountered a problem printing a preview of your Invoice layout.\n\n") + description +
                    QStringLiteral("\n\nRectify this and try again!"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest userNotFound(const QString &user, const QString &branch)
{
    return {QStringLiteral("User Not Found"),
            QStringLiteral("User ") + user + QStringLiteral(" not found at branch ") + branch +
                    QStringLiteral("!\n\nWould you like to create this user at this branch?"),
            MsgIcon::Question, MsgButtons::YesNo};
}

MsgRequest applyAccessToAll()
{
    return {QStringLiteral("Apply User Access Rights"),
            QStringLiteral("This action will grant this user access to all Branches as you have specified for this "
                           "Branch!\n\nProceed (Yes / No)?"),
            MsgIcon::Question, MsgButtons::YesNo};
}

MsgRequest accessApplied()
{
    return {QStringLiteral("Procedure Complete"), QStringLiteral("Access Rights successfully applied to all Branches!"),
            MsgIcon::Information, MsgButtons::OK};
}

MsgRequest unableToUpdateAccess(const QString &description)
{
    return {QStringLiteral("Unable To Update User Access"), description, MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest deleteUser()
{
    return {QStringLiteral("Delete User"), QStringLiteral("Delete current - user are you sure?"), MsgIcon::Critical,
            MsgButtons::YesNo};
}

MsgRequest deleteFromAllBranches()
{
    return {QStringLiteral("Remove User From All Branches"),
            QStringLiteral("Delete this user from all branches / locations?"), MsgIcon::Question, MsgButtons::YesNo};
}

MsgRequest allUsersRemoved()
{
    return {QStringLiteral("All Users Removed From System"),
            QStringLiteral("You have removed ALL users from the system!\n\nYou need to create at least 1 user and "
                           "grant that rights to User Access!"),
            MsgIcon::Critical, MsgButtons::OK};
}

MsgRequest noUserAccessHolder()
{
    return {QStringLiteral("No User With Access Rights To User Access!"),
            QStringLiteral("There are No users who have the right to modify User Access rights!\n\nIf you exit the "
                           "system now you will not be able to change access rights again!!!\n\nPlease grant at least "
                           "1 user the right to modify User Access rights!!"),
            MsgIcon::Critical, MsgButtons::OK};
}

MsgRequest onlyUsersOnControl()
{
    return {kDragAndDrop, QStringLiteral("Only Users may be dropped onto this control"), MsgIcon::None, MsgButtons::OK};
}

MsgRequest onlyBranchesOnControl()
{
    return {kDragAndDrop, QStringLiteral("Only Branches may be dropped onto this control"), MsgIcon::None,
            MsgButtons::OK};
}

} // namespace SetupMessages
