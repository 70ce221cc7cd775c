#include "period_end/core/YearEndClose.h"

#include "shell/core/PostingPeriods.h"
#include "shell/core/master_lookups.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/format.h"
#include "value/tolerances.h"

#include <memory>
#include <tuple>
#include <vector>

namespace {

// The company's first branch (the lowest branch code: its main branch "000"
// where it has one) and the retained income account named there; none when the
// company has no branch row.
struct RetainedIncomeAccount {
    QString branch;
    QString code;
};

RetainedIncomeAccount retainedIncomeAccount(Database &db, const QString &company)
{
    RetainedIncomeAccount account;
    account.branch = FirstBranchOfCompany(db, company);
    if (!account.branch.isEmpty())
        account.code = db.scalar(QStringLiteral("SELECT trim(coalesce(RetainedIncome, '')) FROM [Company Setup] "
                                                "WHERE CompanyCode = ? AND BranchCode = ?"),
                                 {Variant(company), Variant(account.branch)})
                               .toText();
    return account;
}

} // namespace

std::optional<MsgRequest> yearEndCloseRefusal(Database &db, CalendarService &calendar, const QString &company)
{
    const vb::Date end = GetPeriodEndDate(Variant(0), calendar);
    if (end.year() < 1900)
        return MsgRequest{QStringLiteral("No Previous Year Found"),
                          QStringLiteral("You must first create a previous year from the Financial Calendar before "
                                         "you can close off an old year."),
                          MsgIcon::Information, MsgButtons::OK};
    const RetainedIncomeAccount retained = retainedIncomeAccount(db, company);
    if (retained.code.isEmpty()) {
        MsgRequest r{QStringLiteral("No Retained Income Account Specified"),
                     QStringLiteral("Please specify a Retained Income account in the Accounts Setup screen in order "
                                    "to proceed!"),
                     MsgIcon::Exclamation, MsgButtons::OK};
        r.helpContext = 160;
        return r;
    }
    const bool exists = db.scalar(QStringLiteral("SELECT count(*) FROM GeneralLedger WHERE CompanyCode = ? AND "
                                                 "BranchCode = ? AND Code = ?"),
                                  {Variant(company), Variant(retained.branch), Variant(retained.code)})
                                .toLongLong() > 0;
    if (!exists)
        return MsgRequest{QStringLiteral("Retained Income Account Not Found"),
                          QStringLiteral("Retained income account %1 does not exist in branch %2.")
                                  .arg(retained.code, retained.branch),
                          MsgIcon::Exclamation, MsgButtons::OK};
    return std::nullopt;
}

MsgRequest yearEndCloseQuestion()
{
    return {QStringLiteral("Proceed With Closing Journal"),
            QStringLiteral("In order for this procedure to work correctly you must ensure that all income and "
                           "expense accounts have been setup correctly with a Parent Account that belongs in the "
                           "Income Statement\n\nIf you have not done this then click No now and correct this!\n\nAre "
                           "you sure that you want to proceed?"),
            MsgIcon::None, MsgButtons::YesNo};
}

YearEndCloseResult CloseOffIncomeExpense(Database &db, CalendarService &calendar, const QString &company,
                                         const QString &user)
{
    YearEndCloseResult result;
    if ((result.refusal = yearEndCloseRefusal(db, calendar, company))) return result;
    const vb::Date end = GetPeriodEndDate(Variant(0), calendar);
    const RetainedIncomeAccount retained = retainedIncomeAccount(db, company);

    Transaction t(db);
    std::vector<std::tuple<QString, QString, Currency>> balances;
    {
        Statement rows(db, QStringLiteral("SELECT l.BranchCode, l.Code, money_sum(l.Amount) FROM LedTrans AS l JOIN "
                                          "GeneralLedger AS g ON g.CompanyCode = l.CompanyCode AND g.BranchCode = "
                                          "l.BranchCode AND g.Code = l.Code JOIN [Account Categories] AS c ON "
                                          "c.AccountType = g.Type WHERE l.CompanyCode = ? AND l.Period < 1 AND "
                                          "c.ISBS = 'I' GROUP BY l.BranchCode, l.Code ORDER BY l.BranchCode, l.Code"));
        rows.bindAll({Variant(company)});
        while (rows.step()) {
            const Variant sum = rows.readCurrency(2);
            balances.emplace_back(rows.readText(0), rows.readText(1), sum.isNull() ? Currency() : sum.toCurrency());
        }
    }
    Statement insert(db, QStringLiteral("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, Date, [Transaction], "
                                        "Type, Amount, User, [Desc], Period) VALUES (?, ?, ?, ?, 'ClosingBalance', "
                                        "'YE', ?, ?, ?, 0)"));
    auto post = [&](const QString &branch, const QString &code, const Currency &amount, const QString &desc) {
        insert.reset();
        insert.bindAll({Variant(company), Variant(branch), Variant(code), Variant(end), Variant(amount), Variant(user),
                        Variant(desc)});
        insert.execute();
    };
    Currency total;
    for (const auto &[branch, code, balance] : balances) {
        if (balance.abs() <= Tolerance::BalancingCurrency) continue;
        post(branch, code, -balance, QStringLiteral("Transfer To Retained Income"));
        total += balance;
        ++result.accountsClosed;
    }
    if (!total.isZero()) {
        post(retained.branch, retained.code, total, QStringLiteral("Transfer From Income/Expense"));
        result.retainedWritten = true;
    }
    result.transferred = total;
    t.commit();
    return result;
}

MsgRequest balancesTransferred(const Currency &transferred)
{
    return {QStringLiteral("Balances Transferred"),
            QStringLiteral("Nett amount transferred to retained income %1")
                    .arg(vb::Format(Variant(transferred), QStringLiteral("Currency"))),
            MsgIcon::Information, MsgButtons::OK};
}

MsgRequest closeOffSuccessful()
{
    return {QStringLiteral("Close Off Successful"),
            QStringLiteral("Income and Expenditure Accounts successfully closed off.\n\nYou need to run the "
                           "Recalculate Procedure for the General Ledger next."),
            MsgIcon::Information, MsgButtons::OK};
}
