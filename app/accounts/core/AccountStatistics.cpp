#include "accounts/core/AccountStatistics.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"

std::optional<AccountFigures> readAccountFigures(Database &db, AccountKind kind, const AccountKey &key)
{
    QStringList columns{QStringLiteral("Code"), QStringLiteral("LedgName")};
    for (int n = 1; n <= 12; ++n) columns << QStringLiteral("Actual%1").arg(n);
    for (int n = 1; n <= 12; ++n) columns << QStringLiteral("BudgetMnth%1").arg(n);
    for (int n = 1; n <= 12; ++n) columns << QStringLiteral("Year1Actual%1").arg(n);
    Statement st(db, QStringLiteral("SELECT %1 FROM %2 WHERE ID = ? AND CompanyCode = ?")
                             .arg(columns.join(QStringLiteral(", ")), sqlName(accountTables(kind).master)));
    st.bindAll({Variant(static_cast<long long>(key.id)), Variant(key.company)});
    if (!st.step()) return std::nullopt;
    AccountFigures f;
    f.code = st.readText(0);
    f.name = st.readText(1);
    auto money = [&](int col) {
        const Variant v = st.value(col);
        return v.isNull() ? Currency() : v.toCurrency();
    };
    for (int i = 0; i < 12; ++i) {
        f.actual[size_t(i)] = money(2 + i);
        f.budget[size_t(i)] = money(14 + i);
        f.previousYear[size_t(i)] = money(26 + i);
    }
    return f;
}
