#include "cashbook/core/CostLedgerRows.h"

#include "db/database.h"
#include "db/transaction.h"

void saveCostLedgerAllocations(Database &db, const QString &user, const QString &docKey, int lineItem,
                               const std::vector<CostLedgerAllocation> &rows)
{
    Transaction transaction(db);
    db.execute(QStringLiteral("DELETE FROM CostLedgerTransTmp WHERE [User] = ? AND DocKey = ? AND LineItem = ?"),
               {user, docKey, lineItem});
    for (const CostLedgerAllocation &r : rows) {
        if (r.amount.isZero()) continue;
        db.execute(QStringLiteral("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, CostCentre, "
                                  "CostLedgCategoryCode, Amount, [User], LineItem, DocKey) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?)"),
                   {r.branchCode, r.ledgerCode, r.costLedgerCode, r.contract, r.subAccount, Variant(r.amount), user,
                    lineItem, docKey});
    }
    transaction.commit();
}
