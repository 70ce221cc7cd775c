#include "accounts/core/OpenItemWrite.h"

#include "shell/core/PostingPeriods.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "value/conversions.h"
#include "value/tolerances.h"

namespace {

std::int64_t magnitude(const Currency &c) { return c.raw() < 0 ? -c.raw() : c.raw(); }

} // namespace

// Paid stays on its own side of zero (the opposite of Amount's) and never
// beyond the amount, within the settling tolerance.
bool paidWithinAmount(const Currency &amount, const Currency &paid)
{
    const std::int64_t slack = Tolerance::BalancingCurrency.raw();
    if (amount.raw() >= 0 && paid.raw() >= slack) return false;
    if (amount.raw() <= 0 && paid.raw() <= -slack) return false;
    return magnitude(paid) - magnitude(amount) < slack;
}

Currency OpenItemWrite::outstanding() const
{
    const Currency open = amount + paidBefore;
    return open.raw() < 0 ? -open : open;
}

OpenItemWrite writeOpenItem(Database &db, AccountKind kind, const AccountKey &account, std::int64_t transactionId,
                            const Currency &allocate, int clearedPeriod)
{
    const QString table = sqlName(accountTables(kind).transactions);
    OpenItemWrite out;
    const Binds where{Variant(static_cast<long long>(transactionId)), Variant(account.company),
                      Variant(account.branch), Variant(account.code)};
    Statement &read = db.cached(QStringLiteral("SELECT Amount, Paid, [Transaction] FROM %1 WHERE ID = ? "
                                               "AND CompanyCode = ? AND BranchCode = ? AND Code = ?")
                                        .arg(table));
    read.reset();
    read.bindAll(where);
    if (!read.step()) {
        read.reset();
        out.outcome = OpenItemWrite::Outcome::Gone;
        return out;
    }
    out.amount = read.value(0).toCurrency();
    out.paidBefore = read.value(1).toCurrency();
    out.reference = NonBlankText(read.value(2));
    read.reset();
    const Currency newPaid = out.paidBefore + allocate;
    if (!paidWithinAmount(out.amount, newPaid)) {
        out.outcome = OpenItemWrite::Outcome::PastOutstanding;
        return out;
    }
    out.settled = magnitude(out.amount + newPaid) < Tolerance::BalancingCurrency.raw();
    Statement &write = db.cached(QStringLiteral("UPDATE %1 SET Paid = money_add(Paid, ?), PeriodCleared = ? "
                                                "WHERE ID = ? AND CompanyCode = ? AND BranchCode = ? AND Code = ?")
                                         .arg(table));
    write.reset();
    write.bindAll({Variant(allocate), Variant(out.settled ? clearedPeriod : Periods::Refused), where[0], where[1], where[2],
                   where[3]});
    write.execute();
    write.reset();
    return out;
}

bool writeDocumentAllocation(Database &db, AccountKind kind, const AccountKey &account,
                             const AllocationResult &allocation, int documentPeriod)
{
    const int clearedPeriod = allocation.markAllCleared ? documentPeriod : Periods::Refused;
    for (const AllocatedRow &row : allocation.rows) {
        if (row.allocate.abs() <= Tolerance::AllocationCurrency) continue;
        if (!writeOpenItem(db, kind, account, row.transactionId, row.allocate, clearedPeriod).written()) return false;
    }
    return true;
}
