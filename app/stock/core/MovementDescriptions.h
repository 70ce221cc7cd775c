#pragma once
// The long descriptions of the stock movements: the Desc of every Issues and
// Receipts row of the current company gets the name of the other party by the
// row's kind (IssueType / ReceiptType):
//   "W/OFF"                          "Write Off"
//   IssueToDebtor, ReceiptDebtor     the customer's name (Destination)
//   IssueToCreditor, ReceiptCreditor the supplier's name (Destination)
//   IssueToJob, ReceiptJob           the name of the job card's customer
//   InterBranch                      the name of the branch in Destination
// Other kinds keep their description. The names are those of the name
// services (GetDebtorName, GetCreditorName, LookupBranchName): the record's
// trimmed name (a single blank for a blank one), or the code followed by
// " NOT FOUND" (an unknown job card gives " NOT FOUND", an unknown branch its
// padded code). Customers and suppliers are looked up at the row's branch
// while the company's StrictBranchControl (main-branch row) is set, else at
// the main branch.
//
// Each table is updated by one set-based statement in its own short BEGIN
// IMMEDIATE transaction; a second run writes the same descriptions again.

#include "errors/message_sink.h"

#include <QString>
#include <optional>

class Database;

struct DescriptionsResult {
    bool completed = false; // both tables were gone through
    int issuesWritten = 0; // the rows of the named kinds
    int receiptsWritten = 0;
    // "Update NOT COMPLETED": the table that failed was rolled back.
    std::optional<MsgRequest> failure;
};

DescriptionsResult FillMovementDescriptions(Database &db, const QString &company);
