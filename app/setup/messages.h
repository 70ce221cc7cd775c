#pragma once
// The message texts of the company details, accounts set-up and user access windows.

#include "errors/message_sink.h"

#include <QString>

namespace SetupMessages {

// Company details: a drop that is no branch of this company's set-up list.
MsgRequest onlyBranchesOnForm();

// Accounts set-up: the year end and the default ledger accounts.
MsgRequest invalidYearEnd();
MsgRequest yearEndDisagrees();
MsgRequest notALedgerAccount(const QString &code);

// The invoice preview.
MsgRequest invoicePreviewProblem(const QString &description);

// User access.
MsgRequest userNotFound(const QString &user, const QString &branch);
MsgRequest applyAccessToAll();
MsgRequest accessApplied();
MsgRequest unableToUpdateAccess(const QString &description);
MsgRequest deleteUser();
MsgRequest deleteFromAllBranches();
MsgRequest allUsersRemoved();
MsgRequest noUserAccessHolder();
MsgRequest onlyUsersOnControl();
MsgRequest onlyBranchesOnControl();

} // namespace SetupMessages
