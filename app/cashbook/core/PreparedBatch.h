#pragma once
// "Retrieve A Prepared Batch": a supplier's payment batch prepared by the
// creditors reconciliation ([CrsTrans Tmp] rows with BatchNo "AutoPay", the
// amount to pay in Allocate) taken up by one cash book entry.
//
// In one short BEGIN IMMEDIATE transaction the supplier's "AutoPay" rows of
// the company and the entry's branch become the user's "CashBook" rows under
// the entry's DocKey. The payment is the sum of the rows taken now and of the
// rows of that supplier and branch the window took earlier and still holds
// (`held`: a change of capture type erases the entry but keeps its work rows,
// so the batch is taken up again); no other work rows of the user count. A
// second program taking the same batch at once finds nothing. Database errors
// reach the caller.

#include "value/currency.h"
#include "value/variant.h"

#include <QString>
#include <cstdint>
#include <vector>

class Database;

// A prepared row as it stood before a window took it up.
struct TakenBatchRow {
    std::int64_t rowId = 0;
    Variant transactionId; // the supplier's transaction it pays (CrsTransID)
    Variant user;          // who prepared it
    Variant allocate;      // the amount prepared to pay
    // The whole row as prepared (its fields from CrsTransID to Allocate, in
    // the table's order), to put it back when an allocation made afresh has
    // replaced it.
    std::vector<Variant> fields;
};

struct PreparedBatch {
    int rows = 0;                     // the rows taken (0: no batch for that supplier and branch)
    Currency total;                   // their Allocate amounts
    std::vector<std::int64_t> rowIds; // the rows taken, earlier ones still held included
    std::vector<TakenBatchRow> taken; // the rows taken from the prepared batch by this call, as prepared
};

PreparedBatch takePreparedBatch(Database &db, const QString &company, const QString &branch, const QString &supplier,
                                const QString &user, const QString &docKey, const std::vector<std::int64_t> &held = {});

// The rows a window took up from the prepared batch (`taken`) that are still
// the user's "CashBook" rows under the entry's DocKey go back to the batch as
// they were prepared ("AutoPay", their preparer, their amount, no DocKey), for
// the entry is abandoned unposted: the batch is offered again rather than lost
// with the entry's work rows. A row an allocation made afresh has replaced
// (its rowid gone, or standing for a fresh copy of another transaction) is
// put back whole from `taken`.
void returnPreparedBatch(Database &db, const QString &company, const QString &user, const QString &docKey,
                         const std::vector<TakenBatchRow> &taken);
