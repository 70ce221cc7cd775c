#include "messages_login.h"

namespace LoginMessages {

MsgRequest firstTimeLogin(const QString &firstUserName, const QString &firstPassword)
{
    return {QStringLiteral("First Time Login"),
            QStringLiteral("Login as\n  name : ") + firstUserName + QStringLiteral("\n  password:") + firstPassword +
                    QStringLiteral(
                            "\n\nYou can manage users by selecting the Setup button from the Main Menu and selecting "
                            "User Access.\n\nDont forget to Grant yourself access to User Access (so that you can "
                            "maintain users in future sessions) and dont forget to remove the '") +
                    firstUserName + QStringLiteral("' user to prevent people from using this user!"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest invalidLogin()
{
    return {QStringLiteral("Invalid Login!"), QStringLiteral("Invalid name or password specified"),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest onlineHelp(const QString &firstUserName)
{
    const QString capitalised = firstUserName.left(1).toUpper() + firstUserName.mid(1);
    return {QStringLiteral("Tav Online Help"),
            QStringLiteral("Tavora has a comprehesive on line help system!\n\nPress F1 or click the Help button on the "
                           "Main Menu at any time to view the help!\n\n(This message will not appear after the ") +
                    capitalised + QStringLiteral(" user is removed)"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest errorInitialising(const QString &errorText)
{
    return {QStringLiteral("Error Initialising Program"), errorText + QStringLiteral("\n Retry (Y/N) ?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest accessDenied()
{
    return {QStringLiteral("Access Denied"), QStringLiteral("You do not have access to this area!"),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

} // namespace LoginMessages
