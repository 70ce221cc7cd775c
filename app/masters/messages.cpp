#include "masters/messages.h"

namespace MastersMessages {

MsgRequest noRecordToDelete()
{
    return {QStringLiteral("No Record To Delete!"),
            QStringLiteral("Cannot delete a record that doesn't exist!\n\nPosition the record pointer on a valid "
                           "record before attempting to delete it!"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest unableToUpdateName(const QString &description)
{
    return {QStringLiteral("Unable To Update Name"), description + QStringLiteral("\n\nName not updated / changed"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest confirmDeletion()
{
    return {QStringLiteral("Confirm Deletion"), QStringLiteral("Are you sure that you want to delete this item?"),
            MsgIcon::Question, MsgButtons::YesNo};
}

MsgRequest branchExists()
{
    return {QStringLiteral("Attempted Duplication Of Item"),
            QStringLiteral("This item already exists in this company!\n\nTavora cannot allow duplicate items in the "
                           "system."),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest cannotDeleteMainBranch()
{
    return {QStringLiteral("Branch In Use"), QStringLiteral("Cannot delete the main branch of a company!"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest branchInUse()
{
    return {QStringLiteral("Branch In Use"), QStringLiteral("Cannot delete this branch as it is still in use!"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest cannotCreateCompany()
{
    return {QStringLiteral("Cannot Create Item"),
            QStringLiteral("Every company has its own database: create a new company with the configuration program "
                           "TavConfig."),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest invalidDescription()
{
    return {QStringLiteral("Invalid Description"),
            QStringLiteral("A stock name / description must be entered before trying to access the master file!"),
            MsgIcon::None, MsgButtons::OK};
}

MsgRequest accessNotAllowed()
{
    return {QStringLiteral("Access Disallowed"), QStringLiteral("Access Not Allowed"), MsgIcon::None, MsgButtons::OK};
}

MsgRequest dataAccessContention(const QString &description)
{
    return {QStringLiteral("Data Access Contention"), description + QStringLiteral("\n Retry ?"), MsgIcon::Exclamation,
            MsgButtons::YesNo};
}

} // namespace MastersMessages
