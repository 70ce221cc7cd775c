#include "accounts/core/MatchTransactions.h"

#include "accounts/messages.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/tolerances.h"

namespace {

std::int64_t magnitude(const Currency &c) { return c.raw() < 0 ? -c.raw() : c.raw(); }

// Paid stays on its own side of zero (the opposite of Amount's) and never
// beyond the amount, within the settling tolerance.
bool paidWithinAmount(const Currency &amount, const Currency &paid)
{
    const std::int64_t slack = Tolerance::BalancingCurrency.raw();
    if (amount.raw() >= 0 && paid.raw() >= slack) return false;
    if (amount.raw() <= 0 && paid.raw() <= -slack) return false;
    return magnitude(paid) - magnitude(amount) < slack;
}

} // namespace

std::variant<int, MsgRequest> matchPeriod(const QString &answer)
{
    const QString text = answer.trimmed();
    bool ok = false;
    const int period = text.toInt(&ok);
    if (!ok || period < 1 || period > 12) return AccountMessages::invalidPeriod();
    return period;
}

int prepareMatchRows(Database &db, AccountKind kind, const AccountKey &key, const QString &userName,
                     const QString &docKey)
{
    const AccountTables &t = accountTables(kind);
    const bool supplier = kind == AccountKind::Supplier;
    const QString copied = QStringLiteral(
            "BranchCode, CompanyCode, Code, [Date], [Transaction], [Type], Amount, ForexAmount, Rep, AuditTrail, "
            "[Desc], Period, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, Paid, PeriodCleared");
    const QString extra = supplier ? QStringLiteral(", [Time], SuppAmount") : QString();
    Transaction tr(db);
    db.execute(QStringLiteral("DELETE FROM %1 WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? AND [User] = ? "
                              "AND BatchNo = ?")
                       .arg(t.workTable),
               {Variant(key.company), Variant(key.branch), Variant(key.code), Variant(userName), Variant(t.batch)});
    const int n = db.execute(QStringLiteral("INSERT INTO %1 (%2, %3%4, [User], BatchNo, DocKey, Allocate) "
                                            "SELECT ID, %3%4, ?, ?, ?, 0 FROM %5 "
                                            "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? ORDER BY ID")
                                     .arg(t.workTable, t.workIdField, copied, extra, sqlName(t.transactions)),
                             {Variant(userName), Variant(t.batch), docKey.isEmpty() ? Variant::null() : Variant(docKey),
                              Variant(key.company), Variant(key.branch), Variant(key.code)});
    tr.commit();
    return n;
}

MatchOutcome applyMatch(Database &db, AccountKind kind, const AccountKey &key, int period,
                        const AllocationResult &allocation)
{
    MatchOutcome out;
    if (period < 1 || period > 12) {
        out.refusal = AccountMessages::invalidPeriod();
        return out;
    }
    const QString table = sqlName(accountTables(kind).transactions);
    Transaction t(db);
    Statement read(db, QStringLiteral("SELECT Amount, Paid, [Transaction] FROM %1 WHERE ID = ? AND CompanyCode = ? "
                                      "AND BranchCode = ? AND Code = ?")
                               .arg(table));
    Statement write(db, QStringLiteral("UPDATE %1 SET Paid = money_add(Paid, ?), PeriodCleared = ? WHERE ID = ? "
                                       "AND CompanyCode = ? AND BranchCode = ? AND Code = ?")
                                .arg(table));
    for (const AllocatedRow &row : allocation.rows) {
        if (magnitude(row.allocate) <= Tolerance::AllocationCurrency.raw()) continue;
        const Binds where{Variant(static_cast<long long>(row.transactionId)), Variant(key.company), Variant(key.branch),
                          Variant(key.code)};
        read.reset();
        read.bindAll(where);
        if (!read.step()) {
            out = {};
            out.refusal = AccountMessages::matchTransactionGone();
            return out; // rolled back
        }
        const Currency amount = read.value(0).toCurrency();
        const Currency paid = read.value(1).toCurrency();
        const Currency newPaid = paid + row.allocate;
        if (!paidWithinAmount(amount, newPaid)) {
            const Currency outstanding = amount + paid;
            out = {};
            out.refusal = AccountMessages::matchExceedsOutstanding(
                    NonBlankText(read.value(2)),
                    vb::Format(Variant(outstanding.raw() < 0 ? -outstanding : outstanding), QStringLiteral("0.00")));
            return out; // rolled back
        }
        const bool settled = magnitude(amount + newPaid) < Tolerance::BalancingCurrency.raw();
        write.reset();
        write.bindAll({Variant(row.allocate), Variant(settled ? period : 100), where[0], where[1], where[2], where[3]});
        write.execute();
        ++out.rowsWritten;
        if (settled) ++out.rowsCleared;
    }
    t.commit();
    return out;
}
