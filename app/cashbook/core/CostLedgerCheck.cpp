#include "cashbook/core/CostLedgerCheck.h"

#include "shell/core/CompanySettings.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"

#include <algorithm>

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

// The line as the cost ledger sees it: its rows under its own account only.
CostLedgerDocLine costLedgerLine(Database &db, const CashBookEntry &entry, int lineItem, const QString &company)
{
    const CashBookLine &line = entry.line(lineItem);
    CostLedgerDocLine out;
    out.lineItem = lineItem;
    out.branch = NormaliseBranchCode(line.branch);
    out.ledgerCode = line.ledgerCode.trimmed();
    out.costLedgerCode = costLedgerCodeOf(db, company, out.branch, out.ledgerCode);
    out.amount = line.amount;
    return out;
}

} // namespace

std::vector<CostLedgerDocLine> costLedgerLines(Database &db, const CashBookEntry &entry, const QString &company)
{
    std::vector<CostLedgerDocLine> lines;
    for (int i = 1; i <= entry.lineCount(); ++i) {
        CostLedgerDocLine line = costLedgerLine(db, entry, i, company);
        if (!line.costLedgerCode.isEmpty()) lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<MsgRequest> checkCostLedgerBalance(Database &db, const CashBookEntry &entry, const QString &company,
                                                 const QString &user)
{
    return checkCostLedgerLines(db, user, entry.docKey(), costLedgerLines(db, entry, company));
}

std::optional<CostLedgerImbalance> costLedgerImbalance(Database &db, const CashBookEntry &entry, const QString &company,
                                                       const QString &user)
{
    return costLedgerImbalance(db, user, entry.docKey(), costLedgerLines(db, entry, company));
}

int dropStaleCostLedgerRows(Database &db, const CashBookEntry &entry, int lineItem, const QString &company,
                            const QString &user)
{
    const CostLedgerDocLine line = costLedgerLine(db, entry, lineItem, company);
    return dropStaleCostLedgerRows(db, user, entry.docKey(), lineItem, line.branch, line.ledgerCode,
                                   line.costLedgerCode);
}

void clearEntryWorkRows(Database &db, const QString &company, const QString &user, const QString &docKey)
{
    db.execute(QStringLiteral("DELETE FROM [DrsTrans Tmp] WHERE CompanyCode = ? AND [User] = ? AND DocKey = ?"),
               {company, user, docKey});
    db.execute(QStringLiteral("DELETE FROM [CrsTrans Tmp] WHERE CompanyCode = ? AND [User] = ? AND DocKey = ?"),
               {company, user, docKey});
    clearEntryCostLedgerRows(db, user, docKey);
}

void releaseEntryAllocations(Database &db, const QString &company, const QString &user, const QString &docKey,
                             const std::vector<std::int64_t> &batchRows)
{
    Transaction t(db);
    db.execute(QStringLiteral("UPDATE [DrsTrans Tmp] SET Allocate = 0 WHERE CompanyCode = ? AND [User] = ? AND "
                              "DocKey = ? AND Allocate <> 0"),
               {company, user, docKey});
    std::vector<std::int64_t> allocated;
    {
        Statement s(db, QStringLiteral("SELECT rowid FROM [CrsTrans Tmp] WHERE CompanyCode = ? AND [User] = ? AND "
                                       "DocKey = ? AND Allocate <> 0"));
        s.bindAll({company, user, docKey});
        while (s.step()) allocated.push_back(s.readInt64(0));
    }
    for (std::int64_t rowId : allocated)
        if (std::find(batchRows.begin(), batchRows.end(), rowId) == batchRows.end())
            db.execute(QStringLiteral("UPDATE [CrsTrans Tmp] SET Allocate = 0 WHERE rowid = ? AND CompanyCode = ?"),
                       {Variant(static_cast<long long>(rowId)), company});
    t.commit();
}

void clearEntryCostLedgerRows(Database &db, const QString &user, const QString &docKey)
{
    db.execute(QStringLiteral("DELETE FROM CostLedgerTransTmp WHERE [User] = ? AND DocKey = ?"), {user, docKey});
}
