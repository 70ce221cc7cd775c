#include "ledger/core/LedgerAccount.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/sql_names.h"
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
    // Nothing written because another clerk deleted the account: said as the
    // engine says it, not passed over as if the code were stored.
    if (n == 0) {
        Statement st(db, QStringLiteral("SELECT 1 FROM GeneralLedger WHERE CompanyCode = ? AND ID = ?"));
        st.bindAll({Variant(company), Variant(static_cast<long long>(accountId))});
        if (!st.step()) throwTavError(3167, QStringLiteral("GeneralLedger"));
    }
    t.commit();
    return n > 0;
}

std::optional<LedgerAccountView> readLedgerAccount(Database &db, const QString &company, std::int64_t id)
{
    Statement st(db, QStringLiteral(
            "SELECT CompanyCode, BranchCode, Code, LedgName, CostLedgerCode, "
            "Actual1, Year1Actual1, Actual2, Year1Actual2, Actual3, Year1Actual3, "
            "Actual4, Year1Actual4, Actual5, Year1Actual5, Actual6, Year1Actual6, "
            "Actual7, Year1Actual7, Actual8, Year1Actual8, Actual9, Year1Actual9, "
            "Actual10, Year1Actual10, Actual11, Year1Actual11, Actual12, Year1Actual12 "
            "FROM GeneralLedger WHERE CompanyCode = ? AND ID = ?"));
    st.bindAll({Variant(company), Variant(static_cast<long long>(id))});
    if (!st.step()) return std::nullopt;
    LedgerAccountView v;
    v.company = st.readText(0);
    v.branch = st.readText(1);
    v.code = st.readText(2);
    v.name = st.value(3);
    v.costLedgerCode = st.value(4);
    for (int i = 0; i < 12; ++i) {
        v.actual[i] = st.value(5 + 2 * i);
        v.previousYear[i] = st.value(6 + 2 * i);
    }
    return v;
}

std::array<Variant, 12> readArchivedActuals(Database &db, const QString &schema, const QString &company,
                                            const QString &branch, const QString &code)
{
    std::array<Variant, 12> actuals;
    if (!db.isAttached(schema)) return actuals;
    const QString ledger = sqlName(schema, QStringLiteral("GeneralLedger"));
    Statement st(db, QStringLiteral("SELECT Actual1, Actual2, Actual3, Actual4, Actual5, Actual6, Actual7, Actual8, "
                                    "Actual9, Actual10, Actual11, Actual12 FROM ") +
                             ledger +
                             QStringLiteral(" WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? ORDER BY ID "
                                            "LIMIT 1"));
    st.bindAll({Variant(company), Variant(branch), Variant(code)});
    if (!st.step()) return actuals;
    for (int i = 0; i < 12; ++i) actuals[std::size_t(i)] = st.value(i);
    return actuals;
}

bool isAccountCategory(Database &db, const QString &type)
{
    Statement st(db, QStringLiteral("SELECT 1 FROM [Account Categories] WHERE AccountType = ?"));
    st.bindAll({Variant(type)});
    return st.step();
}

bool addAccountCategory(Database &db, const QString &type, AccountStatement statement)
{
    const bool income = statement == AccountStatement::IncomeStatement;
    Transaction t(db);
    const int n = db.execute(QStringLiteral("INSERT INTO [Account Categories] (AccountType, ISBS, ReportMult) SELECT ?, "
                                            "?, ? WHERE NOT EXISTS (SELECT 1 FROM [Account Categories] WHERE "
                                            "AccountType = ?)"),
                             {Variant(type), Variant(income ? QStringLiteral("I") : QStringLiteral("B")),
                              Variant(income ? -1.0 : 1.0), Variant(type)});
    t.commit();
    return n > 0;
}
