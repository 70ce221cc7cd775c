#include "jobs/core/CostLedgerAccept.h"

#include "jobs/messages.h"

#include "shell/core/master_lookups.h"
#include "shell/core/PostingPeriods.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"
#include "value/variant.h"

Currency costLedgerAmount(const QString &text)
{
    return Currency::fromDouble(TextToNumber(Variant(text))).roundedAway(2);
}

bool costLedgerLineCounts(const CostLedgerEntryLine &line)
{
    return !line.contract.trimmed().isEmpty() && !line.subAccount.trimmed().isEmpty();
}

std::optional<Currency> costLedgerAllocatedTotal(const std::vector<CostLedgerEntryLine> &lines)
{
    Currency total;
    try {
        for (const CostLedgerEntryLine &l : lines)
            if (costLedgerLineCounts(l)) total += costLedgerAmount(l.amountText);
    } catch (const TavError &) {
        return std::nullopt;
    }
    return total;
}

namespace {

std::optional<MsgRequest> checkLine(Database &db, const QString &company, const CostLedgerEntryLine &l, bool free)
{
    const QString costLedger = l.costLedgerCode.trimmed();
    const QString sub = l.subAccount.trimmed();
    const QString contract = l.contract.trimmed();
    if (!CostLedgerCategoryExists(db, costLedger, sub))
        return JobMessages::allocationInvalidSubAccount(sub, costLedger);
    if (!CostLedgerContractExists(db, contract)) return JobMessages::allocationInvalidContract(contract);
    if (free) {
        Statement gl(db, QStringLiteral("SELECT CostLedgerCode FROM GeneralLedger WHERE CompanyCode = ? AND BranchCode "
                                        "= ? AND Code = ?"));
        gl.bindAll({company, l.branchCode.trimmed(), l.ledgerCode.trimmed()});
        if (!gl.step()) return JobMessages::allocationLedgerMissing(l.ledgerCode.trimmed());
        const QString own = gl.value(0).toText().trimmed();
        if (own.isEmpty() || own != costLedger)
            return JobMessages::allocationLedgerNotCostLedger(l.ledgerCode.trimmed());
    }
    return std::nullopt;
}

} // namespace

CostLedgerAcceptResult acceptCostLedgerAllocation(Database &db, const CostLedgerAcceptRequest &request)
{
    CostLedgerAcceptResult result;
    const bool free = request.freeEntry.has_value();
    if (free) {
        const CostLedgerFreeEntry &e = *request.freeEntry;
        if (e.description.trimmed().isEmpty())
            result.refusal = JobMessages::allocationNoDescription();
        else if (e.reference.trimmed().isEmpty())
            result.refusal = JobMessages::allocationNoReference();
        else if (e.dateText.trimmed().isEmpty() || !e.date || Periods::isRefused(e.period))
            result.refusal = JobMessages::allocationInvalidDate();
        if (result.refusal) return result;
    }
    // Every line is checked before the write starts, so a refusal leaves the
    // parked rows (and the cost ledger) as they were. An amount beyond the
    // money range (or a failed read) is refused with the error's description,
    // as a failed write is.
    std::vector<std::pair<const CostLedgerEntryLine *, Currency>> rows;
    Currency total;
    try {
        for (const CostLedgerEntryLine &l : request.lines) {
            const Currency amount = costLedgerAmount(l.amountText);
            if (amount.isZero()) continue;
            if (auto refusal = checkLine(db, request.company, l, free)) {
                result.refusal = refusal;
                return result;
            }
            rows.emplace_back(&l, amount);
        }
        Transaction transaction(db);
        if (!free)
            db.execute(
                    QStringLiteral("DELETE FROM CostLedgerTransTmp WHERE [User] = ? AND DocKey = ? AND LineItem = ?"),
                    {request.user, request.docKey, request.lineItem});
        for (const auto &[l, amount] : rows) {
            if (free) {
                const CostLedgerFreeEntry &e = *request.freeEntry;
                db.execute(
                        QStringLiteral("INSERT INTO CostLedgerTrans (BranchCode, LedgCode, CostLedgCode, CostCentre, "
                                       "CostLedgCategoryCode, TransactionDate, Amount, TransactionRef, [Type], "
                                       "[User], Description, Period) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'CL', ?, ?, ?)"),
                        {l->branchCode.trimmed(), l->ledgerCode.trimmed(), l->costLedgerCode.trimmed(),
                         l->contract.trimmed(), l->subAccount.trimmed(), Variant(e.date->datePart()), Variant(amount),
                         e.reference.trimmed(), request.user, e.description.trimmed(), e.period});
            } else {
                db.execute(QStringLiteral("INSERT INTO CostLedgerTransTmp (BranchCode, LedgCode, CostLedgCode, "
                                          "CostCentre, CostLedgCategoryCode, Amount, [User], LineItem, DocKey) VALUES "
                                          "(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {l->branchCode.trimmed(), l->ledgerCode.trimmed(), l->costLedgerCode.trimmed(),
                            l->contract.trimmed(), l->subAccount.trimmed(), Variant(amount), request.user,
                            request.lineItem, request.docKey});
            }
            total += amount;
        }
        transaction.commit();
    } catch (const TavError &e) {
        result.refusal = JobMessages::failedWrite(e.description());
        return result;
    }
    result.total = total;
    return result;
}
