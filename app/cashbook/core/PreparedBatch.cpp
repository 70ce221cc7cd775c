#include "cashbook/core/PreparedBatch.h"

#include "shell/core/CompanySettings.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"

PreparedBatch takePreparedBatch(Database &db, const QString &company, const QString &branch, const QString &supplier,
                                const QString &user, const QString &docKey)
{
    PreparedBatch out;
    const Binds where{company, NormaliseBranchCode(branch), supplier.trimmed()};
    Transaction transaction(db);
    {
        Statement s(db, QStringLiteral("SELECT COUNT(*), money_sum(Allocate) FROM [CrsTrans Tmp] WHERE BatchNo = "
                                       "'AutoPay' AND CompanyCode = ? AND BranchCode = ? AND Code = ?"));
        s.bindAll(where);
        if (s.step()) {
            out.rows = int(s.readInt64(0));
            out.total = s.value(1).isNull() ? Currency() : s.value(1).toCurrency();
        }
    }
    if (out.rows > 0)
        db.execute(QStringLiteral("UPDATE [CrsTrans Tmp] SET BatchNo = 'CashBook', [User] = ?, DocKey = ? WHERE "
                                  "BatchNo = 'AutoPay' AND CompanyCode = ? AND BranchCode = ? AND Code = ?"),
                   {user, docKey, where[0], where[1], where[2]});
    transaction.commit();
    return out;
}
