#include "period_end/core/AgeAccounts.h"

#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/currency.h"
#include "value/tolerances.h"

#include <array>
#include <map>
#include <tuple>

namespace {

QString masterOf(AgeingLedger l)
{
    return l == AgeingLedger::Creditors ? QStringLiteral("Creditors") : QStringLiteral("Debtors");
}
QString transactionsOf(AgeingLedger l)
{
    return l == AgeingLedger::Creditors ? QStringLiteral("CrsTrans") : QStringLiteral("DrsTrans");
}

// The selection on the master table (alias m), with its bound values.
QString selection(const AgeingFilter &f, Binds &binds)
{
    QString where = QStringLiteral("m.CompanyCode = ?");
    binds.push_back(Variant(f.company));
    auto add = [&](const QString &column, const QString &value) {
        if (value.trimmed() == u"*") return;
        where += QStringLiteral(" AND m.%1 = ?").arg(sqlName(column));
        binds.push_back(Variant(value));
    };
    add(QStringLiteral("BranchCode"), f.branch);
    add(QStringLiteral("Area"), f.area);
    add(QStringLiteral("CustomerType"), f.category);
    add(QStringLiteral("Rep"), f.rep);
    add(QStringLiteral("Department"), f.department);
    if (!f.accountCode.isEmpty()) {
        where += QStringLiteral(" AND m.Code = ?");
        binds.push_back(Variant(f.accountCode));
    }
    if (!f.includeNil)
        where += QStringLiteral(" AND abs(money_add(m.BalCurr, m.Bal30Days, m.Bal60Days, m.Bal90Days, m.Bal120Days)) "
                                ">= 0.005");
    return where;
}

using AccountId = std::tuple<QString, QString, QString>; // company, branch, code

} // namespace

AgeingFilter AgeingFilter::oneAccount(AgeingLedger ledger, const QString &company, const QString &branch,
                                      const QString &code, int period)
{
    AgeingFilter f;
    f.ledger = ledger;
    f.company = company;
    f.branch = branch;
    f.accountCode = code;
    f.period = period;
    return f;
}

AgeingRun AgeAccounts(Database &db, const AgeingFilter &filter)
{
    const QString master = sqlName(masterOf(filter.ledger));
    const QString trans = sqlName(transactionsOf(filter.ledger));
    AgeingRun run;
    Transaction t(db);

    // Clear.
    Binds clearBinds;
    const QString where = selection(filter, clearBinds);
    run.accountsCleared =
            db.execute(QStringLiteral("UPDATE %1 AS m SET AgeCurr = 0, Age30Days = 0, Age60Days = 0, Age90Days = 0, "
                                      "Age120Days = 0 WHERE %2")
                               .arg(master, where),
                       clearBinds);

    // Each selected account's rows up to the period, summed per period.
    Binds binds;
    const QString selected = selection(filter, binds);
    binds.push_back(Variant(filter.period));
    Statement rows(db, QStringLiteral("SELECT t.CompanyCode, t.BranchCode, t.Code, t.Period, money_sum(t.AgeCurr), "
                                      "money_sum(t.Age30Days), money_sum(t.Age60Days), money_sum(t.Age90Days), "
                                      "money_sum(t.Age120Days) FROM %1 AS t JOIN %2 AS m ON m.CompanyCode = "
                                      "t.CompanyCode AND m.BranchCode = t.BranchCode AND m.Code = t.Code "
                                      "WHERE %3 AND t.Period <= ? "
                                      "GROUP BY t.CompanyCode, t.BranchCode, t.Code, t.Period")
                               .arg(trans, master, selected));
    rows.bindAll(binds);
    std::map<AccountId, std::array<Currency, 5>> aged;
    while (rows.step()) {
        auto &buckets = aged[{rows.readText(0), rows.readText(1), rows.readText(2)}];
        const int age = filter.period - int(rows.readInt64(3));
        for (int i = 0; i < 5; ++i) {
            const Variant v = rows.readCurrency(4 + i);
            if (v.isNull()) continue;
            buckets[size_t(std::min(i + age, 4))] += v.toCurrency();
        }
    }

    Statement write(db, QStringLiteral("UPDATE %1 SET AgeCurr = ?, Age30Days = ?, Age60Days = ?, Age90Days = ?, "
                                       "Age120Days = ? WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?")
                                .arg(master));
    for (const auto &[account, buckets] : aged) {
        Currency absolute;
        for (const Currency &b : buckets) absolute += b.raw() < 0 ? -b : b;
        if (absolute <= Tolerance::BalancingCurrency) continue;
        Binds values;
        for (const Currency &b : buckets) values.push_back(Variant(b));
        values.push_back(Variant(std::get<0>(account)));
        values.push_back(Variant(std::get<1>(account)));
        values.push_back(Variant(std::get<2>(account)));
        write.reset();
        write.bindAll(values);
        write.execute();
        ++run.accountsWritten;
    }
    t.commit();
    return run;
}
