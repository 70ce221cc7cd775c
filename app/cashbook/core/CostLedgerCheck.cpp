#include "cashbook/core/CostLedgerCheck.h"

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

void clearEntryCostLedgerRows(Database &db, const QString &user, const QString &docKey)
{
    db.execute(QStringLiteral("DELETE FROM CostLedgerTransTmp WHERE [User] = ? AND DocKey = ?"), {user, docKey});
}
