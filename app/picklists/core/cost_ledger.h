#pragma once
// The cost-ledger allocations of one document line, as captured so far: the
// rows of CostLedgerTransTmp of the user, the document (its DocKey) and the
// line, in the order they were saved. Rows of another user, document or line
// are never read.

#include "value/currency.h"

#include <QString>
#include <vector>

class Database;

struct CostLedgerAllocation {
    QString branchCode;
    QString ledgerCode;
    QString costLedgerCode;
    QString contract;   // CostCentre
    QString subAccount; // CostLedgCategoryCode
    Currency amount;
};

std::vector<CostLedgerAllocation> loadCostLedgerAllocations(Database &db, const QString &userName,
                                                            const QString &docKey, int lineItem);
