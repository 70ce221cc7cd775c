#include "cashbook/core/PreparedBatch.h"

#include "shell/core/CompanySettings.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"

#include <algorithm>

PreparedBatch takePreparedBatch(Database &db, const QString &company, const QString &branch, const QString &supplier,
                                const QString &user, const QString &docKey, const std::vector<std::int64_t> &held)
{
    PreparedBatch out;
    const QString branchCode = NormaliseBranchCode(branch);
    const QString code = supplier.trimmed();
    Transaction transaction(db);
    std::vector<std::int64_t> ids;
    {
        Statement s(db,
                    QStringLiteral("SELECT rowid, CrsTransID, BranchCode, CompanyCode, Code, [Date], [Transaction], "
                                   "[Type], Amount, ForexAmount, Rep, AuditTrail, [User], [Desc], [Time], Period, "
                                   "AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, PeriodCleared, SuppAmount, "
                                   "Paid, Allocate FROM [CrsTrans Tmp] WHERE BatchNo = 'AutoPay' AND CompanyCode = ? "
                                   "AND BranchCode = ? AND Code = ? ORDER BY rowid"));
        s.bindAll({company, branchCode, code});
        while (s.step()) {
            ids.push_back(s.readInt64(0));
            TakenBatchRow row;
            row.rowId = s.readInt64(0);
            row.transactionId = s.value(1);
            row.user = s.value(12);
            row.allocate = s.value(24);
            for (int col = 1; col <= 24; ++col) row.fields.push_back(s.value(col));
            out.taken.push_back(std::move(row));
        }
    }
    if (!ids.empty())
        db.execute(QStringLiteral("UPDATE [CrsTrans Tmp] SET BatchNo = 'CashBook', [User] = ?, DocKey = ? WHERE "
                                  "BatchNo = 'AutoPay' AND CompanyCode = ? AND BranchCode = ? AND Code = ?"),
                   {user, docKey, company, branchCode, code});
    for (std::int64_t id : held)
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    // Each row counts while it is still this entry's row of that supplier and
    // branch (an allocation made afresh replaces the rows it was opened on).
    for (std::int64_t id : ids) {
        Statement s(db, QStringLiteral("SELECT Allocate FROM [CrsTrans Tmp] WHERE rowid = ? AND BatchNo = 'CashBook' "
                                       "AND CompanyCode = ? AND BranchCode = ? AND Code = ? AND [User] = ? AND "
                                       "DocKey = ?"));
        s.bindAll({Variant(static_cast<long long>(id)), company, branchCode, code, user, docKey});
        if (!s.step()) continue;
        ++out.rows;
        out.total += s.value(0).isNull() ? Currency() : s.value(0).toCurrency();
        out.rowIds.push_back(id);
    }
    transaction.commit();
    return out;
}

void returnPreparedBatch(Database &db, const QString &company, const QString &user, const QString &docKey,
                         const std::vector<TakenBatchRow> &taken)
{
    if (taken.empty()) return;
    Transaction transaction(db);
    for (const TakenBatchRow &row : taken) {
        const int restored = db.execute(
                QStringLiteral("UPDATE [CrsTrans Tmp] SET BatchNo = 'AutoPay', [User] = ?, Allocate = ?, DocKey = "
                               "NULL WHERE rowid = ? AND CrsTransID IS ? AND CompanyCode = ? AND "
                               "BatchNo = 'CashBook' AND [User] = ? AND DocKey = ?"),
                {row.user, row.allocate, Variant(static_cast<long long>(row.rowId)), row.transactionId, company, user,
                 docKey});
        if (restored > 0 || row.fields.size() != 24) continue;
        // An allocation made afresh replaced the row: it is put back as it was
        // prepared (the fresh copy goes with the entry's work rows).
        db.execute(
                QStringLiteral("INSERT INTO [CrsTrans Tmp] (CrsTransID, BranchCode, CompanyCode, Code, [Date], "
                               "[Transaction], [Type], Amount, ForexAmount, Rep, AuditTrail, [User], [Desc], [Time], "
                               "Period, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days, PeriodCleared, "
                               "SuppAmount, Paid, Allocate, BatchNo, DocKey) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'AutoPay', NULL)"),
                row.fields);
    }
    transaction.commit();
}
