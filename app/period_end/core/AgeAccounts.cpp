#include "period_end/core/AgeAccounts.h"

#include "accounts/messages.h"
#include "shell/core/CalendarService.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/PostingPeriods.h"

#include "base/product.h"
#include "base/tav_error.h"
#include "db/criteria.h"
#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/tolerances.h"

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

using AccountId = std::tuple<QString, QString, QString>; // company, branch, code
using Buckets = std::array<Currency, 5>;

// One account's rebuilt buckets, under its codes as a row of it spells them.
// Codes compare without regard to letter case (the schema's NOCASE): rows
// written under "c1" and "C1" are one account's, and are aged together.
struct AgedAccount {
    AccountId account;
    Buckets totals{};
};
using AgedAccounts = std::map<AccountId, AgedAccount>; // by the codes' NOCASE keys

Buckets &totalsOf(AgedAccounts &aged, const QString &company, const QString &branch, const QString &code)
{
    const AccountId key{noCaseKey(company), noCaseKey(branch), noCaseKey(code)};
    auto it = aged.find(key);
    if (it == aged.end()) it = aged.emplace(key, AgedAccount{{company, branch, code}, {}}).first;
    return it->second.totals;
}

Currency absoluteSum(const Buckets &buckets)
{
    Currency absolute;
    for (const Currency &b : buckets) absolute += b.abs();
    return absolute;
}

Currency currencyOf(const Variant &v) { return v.isNull() ? Currency() : v.toCurrency(); }

// Adds a row's split, d periods older, to the account's totals.
void addShifted(Buckets &totals, const Buckets &split, int age)
{
    if (age < 0) return;
    for (int i = 0; i < 5; ++i) totals[size_t(std::min(i + age, 4))] += split[size_t(i)];
}

MsgRequest masterNotFound(const AccountId &account)
{
    return {QStringLiteral("Master File Not Found"),
            QStringLiteral("Unable to find account %1 in branch %2 in company %3\n\nTo correct a potential ledger "
                           "imbalance create this account in the ledger concerned!")
                    .arg(std::get<2>(account), std::get<1>(account), std::get<0>(account)),
            MsgIcon::None, MsgButtons::OK};
}

// The rebuilt totals of every selected account.
AgedAccounts rebuild(Database &db, const AgeingFilter &filter)
{
    const QString master = sqlName(masterOf(filter.ledger));
    const QString trans = sqlName(transactionsOf(filter.ledger));
    // A row's own nil test, when nil rows are left out.
    const QString rowNil = filter.includeNil ? QString()
                                             : QStringLiteral(" AND abs(money_add(t.AgeCurr, t.Age30Days, "
                                                              "t.Age60Days, t.Age90Days, t.Age120Days)) > 0.005");
    AgedAccounts aged;
    Binds binds;
    const QString selected = ageingSelection(filter, binds);
    binds.push_back(Variant(filter.period));
    const bool converted = filter.foreignCurrency && filter.ledger == AgeingLedger::Debtors;
    if (!converted) {
        // Summed per account and period: rows of one period shift alike.
        Statement rows(db, QStringLiteral("SELECT t.CompanyCode, t.BranchCode, t.Code, t.Period, money_sum(t.AgeCurr), "
                                          "money_sum(t.Age30Days), money_sum(t.Age60Days), money_sum(t.Age90Days), "
                                          "money_sum(t.Age120Days) FROM %1 AS t JOIN %2 AS m ON m.CompanyCode = "
                                          "t.CompanyCode AND m.BranchCode = t.BranchCode AND m.Code = t.Code "
                                          "WHERE %3 AND t.Period <= ?%4 "
                                          "GROUP BY t.CompanyCode, t.BranchCode, t.Code, t.Period")
                                   .arg(trans, master, selected, rowNil));
        rows.bindAll(binds);
        while (rows.step()) {
            Buckets split;
            for (int i = 0; i < 5; ++i) split[size_t(i)] = currencyOf(rows.readCurrency(4 + i));
            addShifted(totalsOf(aged, rows.readText(0), rows.readText(1), rows.readText(2)), split,
                       filter.period - int(rows.readInt64(3)));
        }
        return aged;
    }
    // In the customer's currency: each row converted by its own ratio.
    Statement rows(db, QStringLiteral("SELECT t.CompanyCode, t.BranchCode, t.Code, t.Period, t.AgeCurr, t.Age30Days, "
                                      "t.Age60Days, t.Age90Days, t.Age120Days, t.Amount, t.ForexAmount, "
                                      "trim(coalesce(m.ExchangeRate, '')), fx.ExchangeRate FROM %1 AS t JOIN %2 AS m "
                                      "ON m.CompanyCode = t.CompanyCode AND m.BranchCode = t.BranchCode AND m.Code = "
                                      "t.Code LEFT JOIN ForeignExchange AS fx ON fx.ForeignCurrency = trim(m.ExchangeRate) "
                                      "WHERE %3 AND t.Period <= ?%4")
                               .arg(trans, master, selected, rowNil));
    rows.bindAll(binds);
    while (rows.step()) {
        Buckets split;
        for (int i = 0; i < 5; ++i) split[size_t(i)] = currencyOf(rows.readCurrency(4 + i));
        if (!rows.readText(11).isEmpty()) {
            const Currency amount = currencyOf(rows.readCurrency(9));
            const Currency forex = currencyOf(rows.readCurrency(10));
            // A row that carries its amount in the customer's currency converts by
            // its own ratio; one without (a cash-book receipt writes none, a
            // nil-amount adjustment has no ratio) at the currency's rate.
            const bool byRatio =
                    amount.abs() >= Tolerance::BalancingCurrency && forex.abs() >= Tolerance::BalancingCurrency;
            const double rate = rows.value(12).isNull() ? 0.0 : rows.readDouble(12);
            // Converted to the cent, as the statement prints the row, with the
            // rounding taken over the row's running total: its buckets add up
            // to exactly the row's own converted amount, never a cent beside.
            if (byRatio || rate != 0.0) {
                Currency home, convertedSoFar;
                for (Currency &b : split) {
                    home += b;
                    const Currency converted =
                            (byRatio ? home * (forex.toDouble() / amount.toDouble()) : home / rate).roundedAway(2);
                    b = converted - convertedSoFar;
                    convertedSoFar = converted;
                }
            }
        }
        addShifted(totalsOf(aged, rows.readText(0), rows.readText(1), rows.readText(2)), split,
                   filter.period - int(rows.readInt64(3)));
    }
    return aged;
}

// Nets the buckets of every customer of the company; returns the customers changed.
int netCompany(Database &db, const QString &company)
{
    std::vector<std::pair<std::int64_t, Buckets>> changed;
    {
        Statement rows(db, QStringLiteral("SELECT ID, AgeCurr, Age30Days, Age60Days, Age90Days, Age120Days FROM "
                                          "Debtors WHERE CompanyCode = ?"));
        rows.bindAll({Variant(company)});
        while (rows.step()) {
            Buckets b;
            for (int i = 0; i < 5; ++i) b[size_t(i)] = currencyOf(rows.readCurrency(1 + i));
            const Buckets before = b;
            netAgeingBuckets(b);
            if (b != before) changed.emplace_back(rows.readInt64(0), b);
        }
    }
    Statement write(db, QStringLiteral("UPDATE Debtors SET AgeCurr = ?, Age30Days = ?, Age60Days = ?, Age90Days = ?, "
                                       "Age120Days = ? WHERE ID = ? AND CompanyCode = ?"));
    for (const auto &[id, b] : changed) {
        write.reset();
        write.bindAll({Variant(b[0]), Variant(b[1]), Variant(b[2]), Variant(b[3]), Variant(b[4]), Variant(id),
                       Variant(company)});
        write.execute();
    }
    return int(changed.size());
}

} // namespace

std::optional<QString> currencyWithoutRate(Database &db, const AgeingFilter &filter)
{
    if (!filter.foreignCurrency || filter.ledger != AgeingLedger::Debtors) return std::nullopt;
    Binds binds;
    const QString selected = ageingSelection(filter, binds);
    binds.push_back(Variant(filter.period));
    Statement rows(db, QStringLiteral("SELECT trim(m.ExchangeRate) FROM Debtors AS m LEFT JOIN ForeignExchange AS fx "
                                      "ON fx.ForeignCurrency = trim(m.ExchangeRate) WHERE %1 AND "
                                      "trim(coalesce(m.ExchangeRate, '')) <> '' AND coalesce(fx.ExchangeRate, 0) = 0 "
                                      "AND EXISTS (SELECT 1 FROM DrsTrans AS t WHERE t.CompanyCode = m.CompanyCode "
                                      "AND t.BranchCode = m.BranchCode AND t.Code = m.Code AND t.Period <= ? AND "
                                      "(abs(coalesce(t.ForexAmount, 0)) < 0.005 OR abs(coalesce(t.Amount, 0)) < "
                                      "0.005) AND (abs(coalesce(t.Amount, 0)) >= 0.005 OR abs(money_add(t.AgeCurr, "
                                      "t.Age30Days, t.Age60Days, t.Age90Days, t.Age120Days)) >= 0.005)) LIMIT 1")
                               .arg(selected));
    rows.bindAll(binds);
    if (!rows.step()) return std::nullopt;
    return rows.readText(0);
}

QString ageingSelection(const AgeingFilter &f, std::vector<Variant> &binds)
{
    QString where = QStringLiteral("m.CompanyCode = ?");
    binds.push_back(Variant(f.company));
    auto add = [&](const QString &column, const QString &value) {
        // Only "*" itself means any: a value with blanks about it is compared as typed.
        if (value == u"*") return;
        where += QStringLiteral(" AND m.%1 = ?").arg(sqlName(column));
        binds.push_back(Variant(value));
    };
    add(QStringLiteral("BranchCode"), f.branch);
    add(QStringLiteral("Area"), f.area);
    add(QStringLiteral("CustomerType"), f.category);
    add(QStringLiteral("Rep"), f.rep);
    // A blank department: the accounts of no department (unset or blank).
    if (f.department.trimmed().isEmpty()) {
        where += QStringLiteral(" AND TRIM(COALESCE(m.Department, '')) = ?");
        binds.push_back(Variant(QString()));
    } else {
        add(QStringLiteral("Department"), f.department);
    }
    if (!f.accountCode.isEmpty()) {
        where += QStringLiteral(" AND m.Code = ?");
        binds.push_back(Variant(f.accountCode));
    }
    return where;
}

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

AgeingFilter AgeingFilter::wholeLedger(AgeingLedger ledger, const QString &company, int period)
{
    AgeingFilter f;
    f.ledger = ledger;
    f.company = company;
    f.period = period;
    return f;
}

void netAgeingBuckets(std::array<Currency, 5> &b)
{
    const Currency zero;
    for (int n = 4; n >= 0; --n) {
        if (!(b[size_t(n)] < zero)) continue;
        for (int m = 4; m >= 0 && b[size_t(n)] < zero; --m) {
            if (m == n || !(b[size_t(m)] > zero)) continue;
            const Currency s = b[size_t(n)] + b[size_t(m)];
            if (s <= zero) {
                b[size_t(m)] = zero;
                b[size_t(n)] = s;
            } else {
                b[size_t(n)] = zero;
                b[size_t(m)] = s;
            }
        }
    }
}

QString ageingStepText(AgeingLedger ledger, AgeingStep step)
{
    const bool customers = ledger == AgeingLedger::Debtors;
    switch (step) {
    case AgeingStep::Clear:
        return customers ? QStringLiteral("Zeroing debtors ages") : QStringLiteral("Zeroing creditors ages");
    case AgeingStep::Rebuild:
        return customers ? QStringLiteral("Updating debtors ages") : QStringLiteral("Updating creditors ages");
    case AgeingStep::Net:
        return QStringLiteral("Netting off debtors balances");
    case AgeingStep::Copy:
        return customers ? QStringLiteral("Updating debtors balances") : QStringLiteral("Updating creditors balances");
    }
    return {};
}

MsgRequest ageingErrorBox(const std::exception &e)
{
    const auto *tav = dynamic_cast<const TavError *>(&e);
    return MsgRequest{product::Title.toString(), tav ? tav->description() : QString::fromUtf8(e.what()), MsgIcon::None,
                      MsgButtons::OK};
}

AgeingRun AgeAccounts(Database &db, const AgeingFilter &filter)
{
    return AgeAccounts(db, filter, AgeingSteps{}, nullProgress());
}

AgeingRun AgeAccounts(Database &db, const AgeingFilter &filter, const AgeingSteps &steps, ProgressSink &progress,
                      AgeingStep *failedAt)
{
    const QString master = sqlName(masterOf(filter.ledger));
    AgeingRun run;
    auto begin = [&](AgeingStep step) {
        if (failedAt) *failedAt = step;
        progress.setStep(ageingStepText(filter.ledger, step));
    };
    Transaction t(db);

    if (steps.clear) {
        begin(AgeingStep::Clear);
        Binds clearBinds;
        const QString where = ageingSelection(filter, clearBinds);
        run.accountsCleared = db.execute(QStringLiteral("UPDATE %1 AS m SET AgeCurr = 0, Age30Days = 0, Age60Days = 0, "
                                                        "Age90Days = 0, Age120Days = 0 WHERE %2")
                                                 .arg(master, where),
                                         clearBinds);
    }

    if (steps.rebuild) {
        begin(AgeingStep::Rebuild);
        const AgedAccounts aged = rebuild(db, filter);
        // The customers' rebuild moves the gauge; the suppliers' shows its step text only.
        const bool gauge = filter.ledger == AgeingLedger::Debtors;
        if (gauge) progress.setRange(0, 100);
        Statement write(db, QStringLiteral("UPDATE %1 SET AgeCurr = ?, Age30Days = ?, Age60Days = ?, Age90Days = ?, "
                                           "Age120Days = ? WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?")
                                    .arg(master));
        int done = 0;
        int shown = -1;
        for (const auto &item : aged) {
            const AccountId &account = item.second.account;
            const Buckets &buckets = item.second.totals;
            ++done;
            const int percent = int(qint64(done) * 100 / qint64(aged.size()));
            if (gauge && percent != shown) progress.setValue(shown = percent);
            if (absoluteSum(buckets) <= Tolerance::BalancingCurrency) continue;
            Binds values;
            for (const Currency &b : buckets) values.push_back(Variant(b));
            values.push_back(Variant(std::get<0>(account)));
            values.push_back(Variant(std::get<1>(account)));
            values.push_back(Variant(std::get<2>(account)));
            write.reset();
            write.bindAll(values);
            if (write.execute() == 0)
                run.notes.push_back(masterNotFound(account));
            else
                ++run.accountsWritten;
        }
        if (gauge) progress.setValue(0);
    }

    if (steps.net || steps.showNetStep) {
        begin(AgeingStep::Net);
        if (steps.net && filter.ledger == AgeingLedger::Debtors) run.accountsNetted = netCompany(db, filter.company);
    }

    if (steps.copy) {
        begin(AgeingStep::Copy);
        Binds copyBinds;
        const QString where = ageingSelection(filter, copyBinds);
        run.accountsCopied = db.execute(QStringLiteral("UPDATE %1 AS m SET BalCurr = AgeCurr, Bal30Days = Age30Days, "
                                                       "Bal60Days = Age60Days, Bal90Days = Age90Days, Bal120Days = "
                                                       "Age120Days WHERE %2")
                                                .arg(master, where),
                                        copyBinds);
    }
    t.commit();
    return run;
}

FullAgeingResult RunFullAgeing(Database &db, CalendarService &calendar, const CompanySettings &settings,
                               AgeingLedger ledger, const vb::Date &today, const AgeingReportFilters &filters,
                               ProgressSink &progress)
{
    FullAgeingResult result;
    const PeriodLookup lookup = ClassifyPostingPeriod(today, QStringLiteral("GeneralLedger"), true, calendar, settings);
    if (lookup.refused()) {
        result.failure = lookup.refusal.value_or(MsgRequest{
                QString(), QStringLiteral("Today's date lies outside the financial calendar: the ageing was not run."),
                MsgIcon::None, MsgButtons::OK});
        return result;
    }
    result.period = lookup.period;

    AgeingFilter filter;
    filter.ledger = ledger;
    filter.company = settings.companyCode();
    filter.branch = QStringLiteral("*");
    filter.includeNil = true;
    filter.area = filters.area;
    filter.category = filters.category;
    filter.rep = filters.rep;
    filter.department = filters.department;
    if (ledger == AgeingLedger::Creditors) filter.accountCode = filters.supplierCode.trimmed();
    filter.period = lookup.period;

    AgeingSteps steps;
    steps.copy = true;
    steps.net = ledger == AgeingLedger::Debtors && settings.flag(QStringLiteral("NettOffDebtorsAging"));
    steps.showNetStep = ledger == AgeingLedger::Debtors;
    AgeingStep failedAt = AgeingStep::Clear;
    try {
        result.run = AgeAccounts(db, filter, steps, progress, &failedAt);
    } catch (const std::exception &e) {
        const bool customers = ledger == AgeingLedger::Debtors;
        switch (failedAt) {
        case AgeingStep::Clear:
            result.failure = AccountMessages::problemZeroingAging();
            break;
        case AgeingStep::Rebuild:
        case AgeingStep::Net:
            result.failure = AccountMessages::problemUpdatingAges(customers);
            break;
        case AgeingStep::Copy:
            // The run goes on to its end after a failed copy: the step text is cleared.
            progress.setStep(QString());
            result.failure = AccountMessages::problemUpdatingAges(customers);
            result.failure->text = customers ? QStringLiteral("Problem updating debtors balances to ages")
                                             : QStringLiteral("Problem updating creditors balances to ages");
            break;
        }
        if (failedAt != AgeingStep::Clear) result.error = ageingErrorBox(e);
        return result;
    }
    progress.setStep(QString());
    result.completed = true;
    return result;
}
