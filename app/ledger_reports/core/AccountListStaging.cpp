#include "ledger_reports/core/AccountListStaging.h"

#include "period_end/core/AgeAccounts.h"

#include "db/database.h"
#include "db/field_info.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace ledger_reports {

namespace {

// The account's rows of the range in the enquiry's order, per kind of account.
QString accountRowsSql(AccountKind kind)
{
    switch (kind) {
    case AccountKind::Supplier:
        return QStringLiteral("SELECT [Date], [Transaction], [Type], [Desc], Amount, Period FROM CrsTrans WHERE "
                              "CompanyCode = ? AND BranchCode = ? AND Code = ? AND Period BETWEEN ? AND ? ORDER BY "
                              "[Date], [Transaction] COLLATE NOCASE, ID");
    case AccountKind::Ledger:
        return QStringLiteral("SELECT [Date], [Transaction], [Type], [Desc], Amount, Period FROM LedTrans WHERE "
                              "CompanyCode = ? AND BranchCode = ? AND Code = ? AND Period BETWEEN ? AND ? ORDER BY "
                              "[Date], [Transaction] COLLATE NOCASE, ID");
    case AccountKind::Customer:
        break;
    }
    return QStringLiteral("SELECT [Date], [Transaction], [Type], [Desc], Amount, Period FROM DrsTrans WHERE "
                          "CompanyCode = ? AND BranchCode = ? AND Code = ? AND Period BETWEEN ? AND ? ORDER BY "
                          "[Date], [Transaction] COLLATE NOCASE, ID");
}

} // namespace

void stageAccountTransactions(Database &db, AccountKind kind, const AccountKey &account, int fromPeriod, int toPeriod,
                              Currency openingBalance)
{
    Transaction t(db);
    db.execute(QStringLiteral("DROP TABLE IF EXISTS rpt.AccTrans"));
    db.execute(QStringLiteral("CREATE TABLE rpt.AccTrans ([DATE] DATETIME, [Transaction] TEXT(50), [Type] TEXT(5), "
                              "[DESC] TEXT(255), Amount CURRENCY, Period SMALLINT, Balance CURRENCY)"));
    Statement rows(db, accountRowsSql(kind));
    rows.bindAll({Variant(account.company), Variant(account.branch), Variant(account.code), Variant(fromPeriod),
                  Variant(toPeriod)});
    Statement insert(db, QStringLiteral("INSERT INTO rpt.AccTrans ([DATE], [Transaction], [Type], [DESC], Amount, "
                                        "Period, Balance) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    Currency balance = openingBalance;
    while (rows.step()) {
        const Variant amount = rows.value(4);
        if (!amount.isNull()) balance += amount.toCurrency();
        insert.bindAll({rows.value(0), rows.value(1), rows.value(2), rows.value(3), amount, rows.value(5),
                        Variant(balance)});
        insert.execute();
        insert.reset();
    }
    t.commit();
}

QString accountTransactionsInfo(AccountKind kind, const QString &code, const QString &name, int fromPeriod,
                                int toPeriod)
{
    const QString first = kind == AccountKind::Supplier ? QStringLiteral(" Supplier Account ")
                          : kind == AccountKind::Ledger ? QStringLiteral(" Ledger Account ")
                                                        : QStringLiteral("Customer Account ");
    return first + code + QStringLiteral(" - ") + name + QStringLiteral("  Transactions From Period ") +
           QString::number(fromPeriod) + QStringLiteral("  To Period ") + QString::number(toPeriod);
}

void stageDebtorsDetail(Database &db, const ReportCriteria &c)
{
    AgeingFilter filter;
    filter.ledger = AgeingLedger::Debtors;
    filter.company = c.company;
    filter.branch = c.branch;
    filter.area = c.area;
    filter.category = c.category;
    filter.rep = c.agent;
    filter.department = c.department;
    Binds binds;
    QString where = ageingSelection(filter, binds);
    if (!c.includeNil) {
        where += QStringLiteral(" AND ABS(money_add(m.AgeCurr, m.Age30Days, m.Age60Days, m.Age90Days, m.Age120Days)) "
                                "> 0.005");
    }
    Transaction t(db);
    db.execute(QStringLiteral("DROP TABLE IF EXISTS rpt.DrsAgeAnalysis"));
    const QString columns = workTableColumns(db, QStringLiteral("main.Debtors"));
    db.execute(QStringLiteral("CREATE TABLE rpt.DrsAgeAnalysis (") + columns + QLatin1Char(')'));
    db.execute(QStringLiteral("INSERT INTO rpt.DrsAgeAnalysis SELECT m.* FROM Debtors AS m WHERE ") + where +
                       QStringLiteral(" ORDER BY m.BranchCode, m.Code"),
               binds);
    t.commit();
}

} // namespace ledger_reports
