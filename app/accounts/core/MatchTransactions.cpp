#include "accounts/core/MatchTransactions.h"

#include "accounts/core/OpenItemWrite.h"
#include "accounts/messages.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/tolerances.h"

std::variant<int, MsgRequest> matchPeriod(const QString &answer)
{
    const QString text = answer.trimmed();
    bool ok = false;
    const int period = text.toInt(&ok);
    if (!ok || period < 1 || period > 12) return AccountMessages::invalidPeriod();
    return period;
}

int copyAccountTransactions(Database &db, AccountKind kind, const AccountKey &key, const QString &userName,
                            const QString &batch, const QString &docKey)
{
    const AccountTables &t = accountTables(kind);
    // A supplier transaction's [Time] and SuppAmount are the creditors
    // reconciliation's (the statement seen); in the work rows they belong to a
    // prepared payment batch alone, so an allocation's rows leave them empty.
    const QString copied = QStringLiteral(
            "BranchCode, CompanyCode, Code, [Date], [Transaction], [Type], Amount, ForexAmount, Rep, AuditTrail, "
            "[Desc], Period, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, Paid, PeriodCleared");
    return db.execute(QStringLiteral("INSERT INTO %1 (%2, %3, [User], BatchNo, DocKey, Allocate) "
                                     "SELECT ID, %3, ?, ?, ?, 0 FROM %4 "
                                     "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? ORDER BY ID")
                              .arg(t.workTable, t.workIdField, copied, sqlName(t.transactions)),
                      {Variant(userName), Variant(batch), docKey.isEmpty() ? Variant::null() : Variant(docKey),
                       Variant(key.company), Variant(key.branch), Variant(key.code)});
}

int prepareMatchRows(Database &db, AccountKind kind, const AccountKey &key, const QString &userName,
                     const QString &docKey)
{
    const AccountTables &t = accountTables(kind);
    Transaction tr(db);
    db.execute(QStringLiteral("DELETE FROM %1 WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? AND [User] = ? "
                              "AND BatchNo = ?")
                       .arg(t.workTable),
               {Variant(key.company), Variant(key.branch), Variant(key.code), Variant(userName), Variant(t.batch)});
    const int n = copyAccountTransactions(db, kind, key, userName, t.batch, docKey);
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
    Transaction t(db);
    for (const AllocatedRow &row : allocation.rows) {
        if (row.allocate.abs() <= Tolerance::AllocationCurrency) continue;
        const OpenItemWrite w = writeOpenItem(db, kind, key, row.transactionId, row.allocate, period);
        if (w.outcome == OpenItemWrite::Outcome::Gone) {
            out = {};
            out.refusal = AccountMessages::matchTransactionGone();
            return out; // rolled back
        }
        if (w.outcome == OpenItemWrite::Outcome::PastOutstanding) {
            out = {};
            out.refusal = AccountMessages::matchExceedsOutstanding(
                    w.reference, vb::Format(Variant(w.outstanding()), QStringLiteral("0.00")));
            return out; // rolled back
        }
        ++out.rowsWritten;
        if (w.settled) ++out.rowsCleared;
    }
    t.commit();
    return out;
}
