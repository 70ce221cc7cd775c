#pragma once
// Messages of the login window and the right check. Texts verbatim, lines
// joined with "\n".

#include "errors/message_sink.h"

#include <QString>

namespace LoginMessages {

// "First Time Login": the first user's name and password and how to manage users.
MsgRequest firstTimeLogin(const QString &firstUserName, const QString &firstPassword);
// "Invalid Login!": no such user or a wrong password.
MsgRequest invalidLogin();
// "Tav Online Help": the reminder shown after the first user logs in.
MsgRequest onlineHelp(const QString &firstUserName);
// "Error Initialising Program": a failure while the login window loads; Yes retries.
MsgRequest errorInitialising(const QString &errorText);
// "Access Denied": HasAccess refuses a right.
MsgRequest accessDenied();

} // namespace LoginMessages
