#include "shell/core/CostLedgerWork.h"

#include "db/database.h"
#include "db/statement.h"
#include "value/conversions.h"
#include "value/format.h"

namespace {

// The binds of a line's rows, in the order of the condition every statement
// below ends with: user, document, line, whether only the line's account
// counts (1, else 0), then its ledger code, branch and cost-ledger code.
Binds lineBinds(const QString &user, const QString &docKey, const CostLedgerDocLine &line)
{
    const int ownAccount = line.branch.isEmpty() ? 0 : 1;
    return {Variant(user),
            Variant(docKey),
            Variant(line.lineItem),
            Variant(ownAccount),
            Variant(line.ledgerCode.trimmed()),
            Variant(line.branch),
            Variant(line.costLedgerCode.trimmed())};
}

// More than a cent apart.
const Currency kTolerance = Currency::fromRaw(100);

} // namespace

MsgRequest costLedgerImbalanceMessage(const QString &ledgerCode, const Currency &ledgerAmount,
                                      const QString &costLedgerCode, const Currency &allocated)
{
    return {QStringLiteral("Cost Ledger Allocations and General Ledger Posting Imbalance"),
            QStringLiteral("The postings to the Cost Ledger do not balance to the posting to the General Ledger\n\n"
                           "General Ledger Account %1 Amount %2\n\nCost Ledger Code %3 Amount %4\n\n"
                           "Rectify this before attempting to post the entry!")
                    .arg(ledgerCode, vb::Format(Variant(ledgerAmount), QStringLiteral("Fixed")), costLedgerCode,
                         vb::Format(Variant(allocated), QStringLiteral("Fixed"))),
            MsgIcon::Exclamation, MsgButtons::OK};
}

std::optional<CostLedgerImbalance> costLedgerImbalance(Database &db, const QString &user, const QString &docKey,
                                                       const std::vector<CostLedgerDocLine> &lines)
{
    for (const CostLedgerDocLine &line : lines) {
        const Variant sum = db.scalar(QStringLiteral("SELECT money_sum(Amount) FROM CostLedgerTransTmp WHERE [User] = ? "
                                                     "AND DocKey = ? AND LineItem = ? AND (? = 0 OR (LedgCode = ? "
                                                     "AND BranchCode = ? AND CostLedgCode = ?))"),
                                      lineBinds(user, docKey, line));
        // No rows sum to Null: nothing allocated.
        const Currency allocated = sum.isNull() ? Currency() : sum.toCurrency();
        if ((allocated - line.amount).abs() > kTolerance)
            return CostLedgerImbalance{line.lineItem,
                                       costLedgerImbalanceMessage(line.ledgerCode.trimmed(), line.amount,
                                                                  line.costLedgerCode.trimmed(), allocated)};
    }
    return std::nullopt;
}

std::optional<MsgRequest> checkCostLedgerLines(Database &db, const QString &user, const QString &docKey,
                                               const std::vector<CostLedgerDocLine> &lines)
{
    if (auto imbalance = costLedgerImbalance(db, user, docKey, lines)) return std::move(imbalance->message);
    return std::nullopt;
}

int postCostLedgerLine(Database &db, const QString &user, const QString &docKey, const CostLedgerDocLine &line,
                       const CostLedgerPosting &posting)
{
    Binds binds{Variant(posting.date), Variant(posting.sign),        Variant(posting.reference), Variant(posting.type),
                Variant(user),         Variant(posting.description), Variant(posting.period)};
    for (const Variant &v : lineBinds(user, docKey, line)) binds.push_back(v);
    return db.execute(QStringLiteral("INSERT INTO CostLedgerTrans (BranchCode, LedgCode, CostLedgCode, "
                                     "CostLedgCategoryCode, TransactionDate, Amount, TransactionRef, [Type], [User], "
                                     "Description, Period, CostCentre) SELECT BranchCode, LedgCode, CostLedgCode, "
                                     "CostLedgCategoryCode, ?, Amount * ?, ?, ?, ?, ?, ?, CostCentre FROM "
                                     "CostLedgerTransTmp WHERE [User] = ? AND DocKey = ? AND LineItem = ? AND (? = 0 "
                                     "OR (LedgCode = ? AND BranchCode = ? AND CostLedgCode = ?))"),
                      binds);
}

int dropStaleCostLedgerRows(Database &db, const QString &user, const QString &docKey, int lineItem,
                            const QString &branch, const QString &ledgerCode, const QString &costLedgerCode)
{
    return db.execute(QStringLiteral("DELETE FROM CostLedgerTransTmp WHERE [User] = ? AND DocKey = ? AND LineItem = ? "
                                     "AND NOT (LedgCode = ? AND BranchCode = ? AND CostLedgCode = ?)"),
                      {user, docKey, lineItem, ledgerCode.trimmed(), branch, costLedgerCode.trimmed()});
}
