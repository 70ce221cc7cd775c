#pragma once
// The open-item write: one allocated amount applied to one customer or
// supplier transaction, inside the caller's transaction. Every posting that
// settles open items (a credit note, a cash book or journal entry, a match)
// writes through this, so they all keep the same rule:
//
//  - `Paid` moves relatively by the allocation (money_add), never from a value
//    read earlier;
//  - Paid stays on its own side of zero (opposite to Amount's) and never goes
//    past the amount, within the settling tolerance; otherwise the row is
//    refused and nothing is written to it (the caller rolls back);
//  - a row that ends settled (|Amount + Paid| < 0.005) takes `clearedPeriod`,
//    one left open takes 100.
//
// The row is found by its ID within the account (company, branch, code), so a
// stale or foreign ID never touches another account's transaction.

#include "accounts/core/AccountKey.h"
#include "accounts/core/AllocationResult.h"
#include "value/currency.h"

#include <QString>
#include <cstdint>

class Database;

struct OpenItemWrite {
    enum class Outcome { Written, Gone, PastOutstanding };
    Outcome outcome = Outcome::Written;
    bool settled = false;
    Currency amount;      // the transaction's Amount
    Currency paidBefore;  // its Paid before this allocation
    QString reference;    // its [Transaction], for a message

    bool written() const { return outcome == Outcome::Written; }
    // What was outstanding before (Amount + Paid), as a positive amount.
    Currency outstanding() const;
};

// The rule above for one transaction: true when `paid` lies on its own side of
// zero (opposite to `amount`'s) and goes no further than the amount, within the
// settling tolerance. The allocation window checks a typed allocation by it
// before the posting does.
bool paidWithinAmount(const Currency &amount, const Currency &paid);

// kind: Customer (DrsTrans) or Supplier (CrsTrans).
OpenItemWrite writeOpenItem(Database &db, AccountKind kind, const AccountKey &account, std::int64_t transactionId,
                            const Currency &allocate, int clearedPeriod);

// A document's allocation (a credit note's) applied to the account's open
// items: every row above the allocation tolerance, in order; a settled row
// takes the document's period when the allocation marks all cleared, else
// 100. False at the first row refused (gone or past what it owes), after
// which nothing more is written and the caller rolls back.
bool writeDocumentAllocation(Database &db, AccountKind kind, const AccountKey &account,
                             const AllocationResult &allocation, int documentPeriod);
