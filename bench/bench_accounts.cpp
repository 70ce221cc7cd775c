// The account transactions enquiry against raw SQLite over the same rows: one
// customer with 100,000 transactions (60 periods back from period 12, about
// 1,700 a period) among 100,000 rows of other customers, in the company
// template's DrsTrans table.
//  - open: the refill of "1" to "12" (more than 1998 lines: the fallback to
//    the current period, counted in the same pass) and the first page of 200 lines
//    with their running balances, against a plain read of the same lines with
//    the raw API (the count of each period, the period's first 200 lines in
//    the listing's order, the sum of the rows before the first of them).
//    Target: under 100 ms, ratio <= 3.
//  - scroll: the period's lines, page by page, against a plain read of every
//    line of the period and the sum before its first. Ratio <= 3.
//  - re-age: the ageing of that one account as at period 12 (clear and
//    rebuild in one transaction), against the same clear, sums and write in
//    one transaction with the raw API.
// Each reports raw_ms, layer_ms and ratio (layer / raw).

#include "accounts/core/AccountTransactions.h"
#include "period_end/core/AgeAccounts.h"

#include "db/database.h"
#include "schema/schema_builder.h"

#include "bench_company.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <cmath>
#include <optional>

namespace {

constexpr int kAccountRows = 100000;
constexpr int kOtherRows = 100000;

struct AccountsDb : bench::CompanyFile {
    AccountsDb() : CompanyFile(QStringLiteral("accounts.db"))
    {
        db->execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES "
                                   "('00', '000', 'C1', 'Big Customer')"));
        // The account: dates one per ~15 minutes over five years, periods -47..12.
        db->execute(
                QStringLiteral(
                        "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                        "INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], [Type], "
                        "Amount, Period, AgeCurr) SELECT '00', '000', 'C1', date('2020-03-01', '+' || (i * 60 / ?) || "
                        "' months', '+' || (i % 28) || ' days'), printf('R%06d', i), CASE WHEN i % 3 = 0 THEN 'CB' "
                        "ELSE 'IN' END, CASE WHEN i % 3 = 0 THEN -round(i % 997 * 1.37, 2) ELSE round(i % 991 * "
                        "1.13, 2) END, (i * 60 / ?) - 47, CASE WHEN i % 3 = 0 THEN -round(i % 997 * 1.37, 2) ELSE "
                        "round(i % 991 * 1.13, 2) END FROM k"),
                {Variant(kAccountRows - 1), Variant(kAccountRows), Variant(kAccountRows)});
        db->execute(
                QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                               "INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], [Type], "
                               "Amount, Period) SELECT '00', '000', printf('X%04d', i % 500), date('2024-03-01', '+' "
                               "|| (i % 360) || ' days'), printf('O%06d', i), 'IN', 10, 1 + i % 12 FROM k"),
                {Variant(kOtherRows - 1)});
        db->execute(QStringLiteral("ANALYZE"));
    }
};

AccountsDb &accountsDb()
{
    static AccountsDb db;
    return db;
}

const AccountKey kAccount{QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("C1"), 1};

using bench::Clock;
using bench::finish;
using bench::msSince;

// The same lines read plainly with the raw API: the count and sum of each
// period (the refill's test of the range's size), the lines of the period in
// the listing's order, and the balance brought forward to its first line as
// one sum of the account's rows before it in that order; the running balance
// added up line by line.
struct Raw {
    sqlite3 *h;
    bench::raw::Stmt perPeriod{h, "SELECT Period, COUNT(*), SUM(Amount) FROM DrsTrans WHERE CompanyCode = ? AND "
                                  "BranchCode = ? AND Code = ? GROUP BY Period"};
    bench::raw::Stmt lines{h, "SELECT ID, [Date], [Transaction], [Type], [Desc], Amount, Period FROM DrsTrans "
                              "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? AND Period = ? "
                              "ORDER BY [Date], [Transaction], ID"};
    bench::raw::Stmt before{h, "SELECT SUM(Amount) FROM DrsTrans WHERE CompanyCode = ? AND BranchCode = ? AND "
                               "Code = ? AND ([Date] < ?4 OR ([Date] = ?4 AND ([Transaction] < ?5 OR "
                               "([Transaction] = ?5 AND ID < ?6))))"};

    static void bindAccount(sqlite3_stmt *st)
    {
        sqlite3_bind_text(st, 1, "00", 2, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "000", 3, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, "C1", 2, SQLITE_STATIC);
    }
    // The rows of the range from..to and of one period.
    std::pair<std::int64_t, std::int64_t> counts(int from, int to, int period)
    {
        bindAccount(perPeriod);
        std::int64_t inRange = 0, inPeriod = 0;
        while (perPeriod.step()) {
            const int at = sqlite3_column_int(perPeriod, 0);
            const std::int64_t n = sqlite3_column_int64(perPeriod, 1);
            benchmark::DoNotOptimize(sqlite3_column_double(perPeriod, 2));
            if (at >= from && at <= to) inRange += n;
            if (at == period) inPeriod += n;
        }
        perPeriod.reset();
        return {inRange, inPeriod};
    }
    // Up to `limit` lines of the period (all when -1) with their running balances.
    std::int64_t read(int period, std::int64_t limit)
    {
        bindAccount(lines);
        lines.int64(4, period);
        std::int64_t n = 0;
        double balance = 0;
        while ((limit < 0 || n < limit) && lines.step()) {
            if (n == 0) {
                bindAccount(before);
                sqlite3_bind_value(before, 4, sqlite3_column_value(lines, 1));
                sqlite3_bind_value(before, 5, sqlite3_column_value(lines, 2));
                sqlite3_bind_value(before, 6, sqlite3_column_value(lines, 0));
                if (before.step()) balance = sqlite3_column_double(before, 0);
                before.reset();
            }
            balance += sqlite3_column_double(lines, 5);
            const QString ref = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(lines, 2)));
            benchmark::DoNotOptimize(ref);
            benchmark::DoNotOptimize(balance);
            ++n;
        }
        lines.reset();
        return n;
    }
};

void BM_Accounts_OpenListing(benchmark::State &state)
{
    AccountsDb &a = accountsDb();
    Raw raw{a.db->handle()};
    double rawMs = 0, layerMs = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        const auto [inRange, inPeriod] = raw.counts(1, 12, 12);
        if (inRange <= kMaxListingLines) state.SkipWithError("no fallback");
        if (raw.read(12, 200) != std::min<std::int64_t>(200, inPeriod)) state.SkipWithError("raw lines");
        rawMs += msSince(t);
        t = Clock::now();
        AccountTransactions transactions(*a.db, AccountKind::Customer, kAccount);
        const ListingPlan plan = planListing(
                transactions, QStringLiteral("1"), QStringLiteral("12"), [] { return 12; }, 12);
        if (plan.show != ListingPlan::Show::Lines) state.SkipWithError("no lines");
        const auto lines = transactions.firstPage(plan.summary, plan.from, plan.to, 200);
        benchmark::DoNotOptimize(lines.back().balance);
        const double l = msSince(t);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, rawMs, layerMs);
}
BENCHMARK(BM_Accounts_OpenListing)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Accounts_ScrollPeriod(benchmark::State &state)
{
    AccountsDb &a = accountsDb();
    Raw raw{a.db->handle()};
    AccountTransactions transactions(*a.db, AccountKind::Customer, kAccount);
    const TransactionSummary s = transactions.summarise(12, 12);
    double rawMs = 0, layerMs = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        // Every line of the period and its balance brought forward, read plainly.
        if (raw.read(12, -1) != s.inRange) state.SkipWithError("raw lines");
        rawMs += msSince(t);
        t = Clock::now();
        std::vector<TransactionLine> page = transactions.firstPage(12, 12, 200);
        std::int64_t read = std::int64_t(page.size());
        while (!page.empty() && read < s.inRange) {
            page = transactions.nextPage(12, 12, page.back(), 200);
            read += std::int64_t(page.size());
        }
        if (read != s.inRange) state.SkipWithError("lines lost");
        const double l = msSince(t);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, rawMs, layerMs);
}
BENCHMARK(BM_Accounts_ScrollPeriod)->UseManualTime()->Unit(benchmark::kMillisecond);

// The raw side of the re-ageing: the same transaction, the account's buckets
// cleared, its rows up to the period summed per period, each period's split
// moved one bucket older per period of age, the buckets written back.
void rawReAge(sqlite3 *h, int period)
{
    bench::raw::exec(h, "BEGIN IMMEDIATE");
    bench::raw::Stmt clear(h, "UPDATE Debtors SET AgeCurr = 0, Age30Days = 0, Age60Days = 0, Age90Days = 0, "
                              "Age120Days = 0 WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?");
    Raw::bindAccount(clear);
    clear.run();
    bench::raw::Stmt sums(h, "SELECT Period, SUM(AgeCurr), SUM(Age30Days), SUM(Age60Days), SUM(Age90Days), "
                             "SUM(Age120Days) FROM DrsTrans WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? "
                             "AND Period <= ? GROUP BY Period");
    Raw::bindAccount(sums);
    sums.int64(4, period);
    std::int64_t cents[5] = {0, 0, 0, 0, 0};
    while (sums.step()) {
        const int age = period - sqlite3_column_int(sums, 0);
        for (int i = 0; i < 5; ++i)
            cents[std::min(i + age, 4)] += std::llround(sqlite3_column_double(sums, 1 + i) * 100);
    }
    std::int64_t absolute = 0;
    for (const std::int64_t c : cents) absolute += c < 0 ? -c : c;
    if (absolute > 0) {
        bench::raw::Stmt write(h, "UPDATE Debtors SET AgeCurr = ?4, Age30Days = ?5, Age60Days = ?6, Age90Days = ?7, "
                                  "Age120Days = ?8 WHERE CompanyCode = ?1 AND BranchCode = ?2 AND Code = ?3");
        Raw::bindAccount(write);
        for (int i = 0; i < 5; ++i) write.real(4 + i, double(cents[i]) / 100);
        write.run();
    }
    bench::raw::exec(h, "COMMIT");
}

void BM_Accounts_ReAgeOneAccount(benchmark::State &state)
{
    AccountsDb &a = accountsDb();
    double rawMs = 0, layerMs = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        rawReAge(a.db->handle(), 12);
        rawMs += msSince(t);
        t = Clock::now();
        AgeAccounts(*a.db, AgeingFilter::oneAccount(AgeingLedger::Debtors, kAccount.company, kAccount.branch,
                                                    kAccount.code, 12));
        const double l = msSince(t);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, rawMs, layerMs);
}
BENCHMARK(BM_Accounts_ReAgeOneAccount)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
