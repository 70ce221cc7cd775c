#include "cashbook/core/CostLedgerCheck.h"

#include "cashbook/messages.h"
#include "shell/core/CompanySettings.h"

#include "db/database.h"
#include "db/statement.h"
#include "value/conversions.h"

namespace {

// The account's cost-ledger code ("" when it has none or is not found).
QString costLedgerCodeOf(Database &db, const QString &company, const QString &branch, const QString &code)
{
    Statement &s = db.cached(QStringLiteral("SELECT CostLedgerCode FROM GeneralLedger WHERE CompanyCode = ? AND "
                                            "BranchCode = ? AND Code = ?"));
    s.reset();
    s.bindAll({company, branch, code});
    const QString out = s.step() ? NonBlankText(s.value(0)).trimmed() : QString();
    s.reset();
    return out;
}

} // namespace

std::optional<MsgRequest> checkCostLedgerBalance(Database &db, const CashBookEntry &entry, const QString &company,
                                                 const QString &user)
{
    for (int i = 1; i <= entry.lineCount(); ++i) {
        const CashBookLine &line = entry.line(i);
        const QString branch = NormaliseBranchCode(line.branch);
        const QString code = line.ledgerCode.trimmed();
        const QString costLedgerCode = costLedgerCodeOf(db, company, branch, code);
        if (costLedgerCode.isEmpty()) continue;
        const Variant sum =
                db.scalar(QStringLiteral("SELECT money_sum(Amount) FROM CostLedgerTransTmp WHERE [User] = ? AND "
                                         "DocKey = ? AND LineItem = ? AND LedgCode = ? AND BranchCode = ? AND "
                                         "CostLedgCode = ?"),
                          {user, entry.docKey(), i, code, branch, costLedgerCode});
        // No analysis at all sums to Null: nothing analysed.
        const Currency analysed = sum.isNull() ? Currency() : sum.toCurrency();
        if ((analysed - line.amount).abs() > Currency::fromRaw(100))
            return CashBookMessages::costLedgerImbalance(code, line.amount.toFixed(2), costLedgerCode,
                                                         analysed.toFixed(2));
    }
    return std::nullopt;
}

int dropStaleCostLedgerRows(Database &db, const CashBookEntry &entry, int lineItem, const QString &company,
                            const QString &user)
{
    const CashBookLine &line = entry.line(lineItem);
    const QString branch = NormaliseBranchCode(line.branch);
    const QString code = line.ledgerCode.trimmed();
    const QString costLedgerCode = costLedgerCodeOf(db, company, branch, code);
    return db.execute(QStringLiteral("DELETE FROM CostLedgerTransTmp WHERE [User] = ? AND DocKey = ? AND LineItem = ? "
                                     "AND NOT (LedgCode = ? AND BranchCode = ? AND CostLedgCode = ?)"),
                      {user, entry.docKey(), lineItem, code, branch, costLedgerCode});
}

void clearEntryWorkRows(Database &db, const QString &company, const QString &user, const QString &docKey)
{
    db.execute(QStringLiteral("DELETE FROM [DrsTrans Tmp] WHERE CompanyCode = ? AND [User] = ? AND DocKey = ?"),
               {company, user, docKey});
    db.execute(QStringLiteral("DELETE FROM [CrsTrans Tmp] WHERE CompanyCode = ? AND [User] = ? AND DocKey = ?"),
               {company, user, docKey});
    db.execute(QStringLiteral("DELETE FROM CostLedgerTransTmp WHERE [User] = ? AND DocKey = ?"), {user, docKey});
}
