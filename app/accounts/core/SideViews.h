#pragma once
// What the master files' side views list for the account they were pressed
// on (the AccountKey taken at the press), as queries with bound values:
//
//  - a customer's quotations: Quotes of kind "Customer" of the customer's
//    company, branch and code, joined to that customer for its name, in
//    quote-number text order ("10" before "9");
//  - the units at an account: serial-numbered units of the account's company
//    whose latest movement went to the account's code (a customer: an empty,
//    Null, "IssueToDebtor" or "IssueToJob" movement type; a supplier:
//    "IssueToCreditor"), each unit its stock code and serial number, in stock
//    code and date order;
//  - a customer's contact log, newest first, and its status row.

#include "accounts/core/AccountKey.h"
#include "accounts/core/PagedQuery.h"

#include <QString>

class Database;

PagedQuery customerQuotesQuery(const AccountKey &customer);
PagedQuery accountUnitsQuery(AccountKind kind, const AccountKey &account);
PagedQuery contactLogQuery(const AccountKey &customer);

struct ContactStatus {
    QString status;
    QString comments;
};
// The customer's status row is keyed by the branch and code as they are
// written: each trimmed, an empty one a single blank (NonBlankText). Reading
// and saving both look the row up by this key.
AccountKey contactStatusKey(const AccountKey &customer);
// Empty texts when the customer has no status row.
ContactStatus readContactStatus(Database &db, const AccountKey &customer);
