#pragma once
// Saving the cost-ledger analysis of one cash book or journal line: the
// entry's rows of that line (its user, DocKey and line number) are replaced by
// the rows given, in one short transaction; rows of no amount are left out.

#include "picklists/core/cost_ledger.h"

#include <QString>
#include <vector>

class Database;

void saveCostLedgerAllocations(Database &db, const QString &user, const QString &docKey, int lineItem,
                               const std::vector<CostLedgerAllocation> &rows);
