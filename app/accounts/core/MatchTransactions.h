#pragma once
// Matching a customer's or supplier's transactions against each other and
// marking the settled ones cleared.
//
//  - matchPeriod: the answer to "Period to adjust at ": a whole number 1..12,
//    else the "Invalid Period" refusal. (Cancel and an empty answer are the
//    window's: nothing happens.)
//  - prepareMatchRows: the user's fresh work rows of the account: the user's
//    earlier rows of the account and batch ("CustAdjust" / "SuppAdjust") go,
//    then every transaction of the account (its company, branch and code) is
//    copied with its ID, the user, the batch, the document key and Allocate 0.
//    Rows of another user or another account stay.
//  - applyMatch: what the allocation window hands back, applied in one
//    transaction: for every row allocated beyond 0.009 either way, `Paid` moves
//    by the allocation (money_add) on the row of that ID in the account's
//    company, branch and code, and PeriodCleared becomes the period when the
//    row is then settled (|Amount + Paid| < 0.005) or 100 when it is not. A row
//    that is gone, or an allocation that would take `Paid` past the amount
//    (another clerk allocated to it meanwhile) or to the wrong side of zero,
//    refuses the whole match: nothing is written.

#include "accounts/core/AccountKey.h"
#include "accounts/core/AllocationResult.h"

#include "errors/message_sink.h"

#include <QString>
#include <optional>
#include <variant>

class Database;

std::variant<int, MsgRequest> matchPeriod(const QString &answer);

// Copies every transaction of the account (its company, branch and code,
// settled or open) into the user's work rows of a batch, with its ID, the
// document key (Null when empty) and Allocate 0 (a supplier's [Time] and
// SuppAmount, the reconciliation's, are not copied); inside the caller's
// transaction. Returns the rows written. Every preparation of allocation work
// rows copies through this.
int copyAccountTransactions(Database &db, AccountKind kind, const AccountKey &key, const QString &userName,
                            const QString &batch, const QString &docKey);

// Returns the number of work rows written.
int prepareMatchRows(Database &db, AccountKind kind, const AccountKey &key, const QString &userName,
                     const QString &docKey);

struct MatchOutcome {
    int rowsWritten = 0;
    int rowsCleared = 0;
    std::optional<MsgRequest> refusal;
    bool applied() const { return !refusal; }
};

MatchOutcome applyMatch(Database &db, AccountKind kind, const AccountKey &key, int period,
                        const AllocationResult &allocation);
