#include "picklists/core/cost_ledger.h"

#include "db/database.h"
#include "db/statement.h"

std::vector<CostLedgerAllocation> loadCostLedgerAllocations(Database &db, const QString &userName,
                                                            const QString &docKey, int lineItem)
{
    std::vector<CostLedgerAllocation> out;
    Statement st(db, QStringLiteral("SELECT BranchCode, LedgCode, CostLedgCode, CostCentre, CostLedgCategoryCode, "
                                    "Amount FROM CostLedgerTransTmp WHERE [User] = ? AND DocKey IS ? AND LineItem = ? "
                                    "ORDER BY rowid"));
    st.bindAll({Variant(userName), docKey.isNull() ? Variant::null() : Variant(docKey), Variant(lineItem)});
    while (st.step()) {
        CostLedgerAllocation a;
        a.branchCode = st.readText(0);
        a.ledgerCode = st.readText(1);
        a.costLedgerCode = st.readText(2);
        a.contract = st.readText(3);
        a.subAccount = st.readText(4);
        const Variant amount = st.readCurrency(5);
        a.amount = amount.isNull() ? Currency() : amount.toCurrency();
        out.push_back(a);
    }
    return out;
}
