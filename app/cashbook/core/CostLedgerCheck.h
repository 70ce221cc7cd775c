#pragma once
// The cost-ledger analysis of an entry's lines. One row set serves the check
// and the posting: the entry's CostLedgerTransTmp rows (its user and DocKey)
// of the line's number under the line's ledger account, branch and the
// account's cost-ledger code.

#include "cashbook/core/CashBookEntry.h"
#include "errors/message_sink.h"
#include "shell/core/CostLedgerWork.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Database;

// Every line on an account with a cost-ledger code must be analysed to within
// 0.01 of its signed amount. The first line that is not gives the imbalance
// message; lines on accounts without a code, or not found at their branch,
// pass. Reads only.
// The entry's lines on accounts with a cost-ledger code, each counting the
// rows under its own account only.
std::vector<CostLedgerDocLine> costLedgerLines(Database &db, const CashBookEntry &entry, const QString &company);

std::optional<MsgRequest> checkCostLedgerBalance(Database &db, const CashBookEntry &entry, const QString &company,
                                                 const QString &user);
// The same with the number of the line that does not add up.
std::optional<CostLedgerImbalance> costLedgerImbalance(Database &db, const CashBookEntry &entry, const QString &company,
                                                       const QString &user);

// Storing a line: its analysis rows under another account, branch or
// cost-ledger code than the line now has are deleted (a line whose account
// was changed leaves no stale rows to be posted). Returns the rows deleted.
int dropStaleCostLedgerRows(Database &db, const CashBookEntry &entry, int lineItem, const QString &company,
                            const QString &user);

// The entry's work rows: its allocation rows ([DrsTrans Tmp] and
// [CrsTrans Tmp] of its DocKey) and its cost-ledger rows. Called when the
// window opens and when it closes.
void clearEntryWorkRows(Database &db, const QString &company, const QString &user, const QString &docKey);
// The entry's cost-ledger rows only (an entry erased by a change of capture
// type keeps its allocation rows).
void clearEntryCostLedgerRows(Database &db, const QString &user, const QString &docKey);
// An entry erased by a change of capture type keeps its allocation rows (a
// prepared batch taken up among them), but they allocate nothing any more:
// left with their amounts they would read as a settlement still under way,
// and the supplier's reconciliation would keep the transactions they name out
// of its payment batch. The rows of the batch taken up (`batchRows`, rowids of
// [CrsTrans Tmp]) keep theirs.
void releaseEntryAllocations(Database &db, const QString &company, const QString &user, const QString &docKey,
                             const std::vector<std::int64_t> &batchRows);
