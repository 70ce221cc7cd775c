#include "ledger/core/LedgerAccount.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"
#include "value/locale.h"

QStringList ledgerPeriodMonths(int yearEndMonth)
{
    QStringList months;
    for (int i = 0; i < 12; ++i) {
        int m = yearEndMonth + 1 + i;
        while (m > 12) m -= 12;
        months << Locale::monthName(m);
    }
    return months;
}

QStringList costLedgerCodes(Database &db)
{
    QStringList codes;
    Statement st(db, QStringLiteral("SELECT Code FROM CostLedger ORDER BY Code"));
    while (st.step()) codes << NonBlankText(st.value(0));
    return codes;
}

QString costLedgerName(Database &db, const QString &code, const QString &branch)
{
    Statement st(db, QStringLiteral("SELECT LedgName FROM CostLedger WHERE Code = ? AND BranchCode = ?"));
    st.bindAll({Variant(code.trimmed()), Variant(branch)});
    if (!st.step()) return QString();
    return NonBlankText(st.value(0));
}

bool writeCostLedgerCode(Database &db, const QString &company, std::int64_t accountId, const QString &code)
{
    Transaction t(db);
    const int n = db.execute(QStringLiteral("UPDATE GeneralLedger SET CostLedgerCode = ? WHERE CompanyCode = ? "
                                            "AND ID = ? AND IFNULL(CostLedgerCode, '') <> ?"),
                             {Variant(code), Variant(company), Variant(static_cast<long long>(accountId)),
                              Variant(code)});
    t.commit();
    return n > 0;
}
