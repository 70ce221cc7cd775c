#pragma once
// The open items an allocation works on: the user's work rows of one account
// and one kind of allocation ([DrsTrans Tmp] for customers, [CrsTrans Tmp] for
// suppliers), copies of the account's transactions that the allocation window
// shows and edits.
//
//  - prepareOpenItems: the rows of the user, the batch ("CashBook", "Journal",
//    "CustCredit", "SuppCredit", "CrsNonStock", ...), the account's code and
//    the owning window's document key, made afresh: every transaction of the
//    account (its company, branch and code; settled or open, of any period)
//    is copied in (copyAccountTransactions) with nothing allocated, in place
//    of the rows an earlier opening left, so what was settled or posted since
//    is shown. When the prepared allocations are kept (a supplier payment
//    batch taken up), rows already there are taken up as they stand. One
//    short transaction; the rows come back newest first (Date descending,
//    then the order they were made).
//  - readOpenItems: the same rows, read only.
//  - saveAllocation: one row's Allocate, as the window changes it (the rows
//    keep the user's allocations after an Exit, as the next preparation finds
//    them).
//  - dropOpenItems: the rows of an allocation that has ended (a credit note,
//    a return or a match, posted, applied or given up). Left behind, they would
//    stand for a settlement still under way: the reconciliation's payment
//    batch passes over the transactions they name.
//  - markEntryAllocations: the rows set to what an entry's stored lines
//    allocate (transaction id to amount), every other row to nothing. A
//    line's allocation made afresh clears what the entry's other lines
//    allocate on the account, and one given up leaves the amounts
//    double-clicked in it: once it is stored or given up, the rows show the
//    settlement the entry has under way, the one the supplier's
//    reconciliation keeps out of its payment batch.
//  - readAllocationAccount: the account's name and its ageing buckets
//    (AgeCurr .. Age120Days), as the window's header shows them.

#include "accounts/core/AccountKey.h"

#include "value/currency.h"
#include "value/variant.h"

#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

class Database;

struct AllocationSource {
    AccountKind kind = AccountKind::Customer; // Customer or Supplier
    AccountKey account;                       // company, branch, code
    QString userName;
    QString batch;  // the work rows' BatchNo
    QString docKey; // the owning window's key (Sessions::makeDocKey)
};

// One work row as the allocation window shows it.
struct AllocationRow {
    std::int64_t rowId = 0;         // the work row
    std::int64_t transactionId = 0; // DrsTransID / CrsTransID: the transaction it copies
    Variant date;
    QString reference; // [Transaction]
    QString type;
    Currency amount;
    QString description;
    Currency paid;     // settled before this allocation
    Currency allocate; // the allocation under way, with the settlement's sign
    int period = 0;    // the transaction's posting period
};

struct AllocationAccount {
    bool found = false;
    QString code;
    QString name;
    std::array<Currency, 5> ageing{}; // AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days
};

AllocationAccount readAllocationAccount(Database &db, AccountKind kind, const AccountKey &account);

std::vector<AllocationRow> prepareOpenItems(Database &db, const AllocationSource &source, bool keepPrepared);
std::vector<AllocationRow> readOpenItems(Database &db, const AllocationSource &source);
void saveAllocation(Database &db, const AllocationSource &source, std::int64_t rowId, const Currency &allocate);
void dropOpenItems(Database &db, const AllocationSource &source);
void markEntryAllocations(Database &db, const AllocationSource &source,
                          const std::map<std::int64_t, Currency> &allocated);
