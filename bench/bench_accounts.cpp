// The account transactions enquiry against raw SQLite over the same rows: one
// customer with 100,000 transactions (60 periods back from period 12, about
// 1,700 a period) among 100,000 rows of other customers, in the company
// template's DrsTrans table.
//  - open: the refill of "1" to "12" (more than 1998 lines: the fallback to
//    the current period, counted in the same pass) and the first page of 200 lines
//    with their running balances, against the same reads with the raw API
//    (the counts and sums, the first line read from the account's end, the
//    last line of the range, the page's rows). Target: under 100 ms, ratio <= 3.
//  - scroll: the period's lines, page by page, against the same reads made
//    once (summary, first line from the end, last line, every line). Ratio <= 3.
//  - re-age: the ageing of that one account as at period 12 (clear and
//    rebuild in one transaction), against the raw aggregate it rests on.
// Each reports raw_ms, layer_ms and ratio (layer / raw).

#include "accounts/core/AccountTransactions.h"
#include "period_end/core/AgeAccounts.h"

#include "db/database.h"
#include "schema/schema_builder.h"

#include "bench_company.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <chrono>
#include <memory>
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

// The raw API's reads of one open, the same statements with plain SUM.
struct Raw {
    sqlite3 *h;
    double total = 0; // the account's sum, read by the last summary
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        return st;
    }
    static void bindAccount(sqlite3_stmt *st, int first)
    {
        sqlite3_bind_text(st, first, "00", 2, SQLITE_STATIC);
        sqlite3_bind_text(st, first + 1, "000", 3, SQLITE_STATIC);
        sqlite3_bind_text(st, first + 2, "C1", 2, SQLITE_STATIC);
    }
    // The count and sum of each period of the account, in one pass, and from
    // them the range's count and sums and those of one period; the period's
    // count when one is given, else the range's.
    std::int64_t summary(int from, int to, std::optional<int> period = std::nullopt)
    {
        sqlite3_stmt *st = prepare("SELECT Period, COUNT(*), SUM(Amount) FROM DrsTrans WHERE CompanyCode = ? AND "
                                   "BranchCode = ? AND Code = ? GROUP BY Period");
        bindAccount(st, 1);
        const int p = period.value_or(from);
        std::int64_t inRange = 0, inPeriod = 0;
        double before = 0;
        total = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int at = sqlite3_column_int(st, 0);
            const std::int64_t n = sqlite3_column_int64(st, 1);
            const double sum = sqlite3_column_double(st, 2);
            total += sum;
            if (at >= from && at <= to) inRange += n;
            if (at < from) before += sum;
            if (at == p) inPeriod += n;
        }
        benchmark::DoNotOptimize(before);
        sqlite3_finalize(st);
        return period ? inPeriod : inRange;
    }
    // The first or last line of the range: its date, reference and ID.
    void edge(int period, bool last, QByteArray &date, QByteArray &ref, std::int64_t &id)
    {
        sqlite3_stmt *st =
                prepare(last ? "SELECT [Date], [Transaction], ID FROM DrsTrans WHERE CompanyCode = ? AND "
                               "BranchCode = ? AND Code = ? AND Period BETWEEN ? AND ? ORDER BY [Date] DESC, "
                               "[Transaction] DESC, ID DESC LIMIT 1"
                             : "SELECT [Date], [Transaction], ID FROM DrsTrans WHERE CompanyCode = ? AND "
                               "BranchCode = ? AND Code = ? AND Period BETWEEN ? AND ? ORDER BY [Date], "
                               "[Transaction], ID LIMIT 1");
        bindAccount(st, 1);
        sqlite3_bind_int(st, 4, period);
        sqlite3_bind_int(st, 5, period);
        sqlite3_step(st);
        date = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        ref = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
        id = sqlite3_column_int64(st, 2);
        sqlite3_finalize(st);
    }
    // The first line of a one-period range read from the account's last row
    // back, counting the range's rows, and the amounts passed on the way.
    double firstFromEnd(int period, std::int64_t inRange, QByteArray &date, QByteArray &ref, std::int64_t &id)
    {
        sqlite3_stmt *st = prepare("SELECT ID, [Date], [Transaction], [Type], [Desc], Amount, Period FROM DrsTrans "
                                   "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? ORDER BY [Date] DESC, "
                                   "[Transaction] DESC, ID DESC");
        bindAccount(st, 1);
        double passed = 0;
        std::int64_t seen = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            passed += sqlite3_column_double(st, 5);
            if (sqlite3_column_int(st, 6) != period || ++seen < inRange) continue;
            id = sqlite3_column_int64(st, 0);
            date = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
            ref = reinterpret_cast<const char *>(sqlite3_column_text(st, 2));
            break;
        }
        sqlite3_finalize(st);
        return passed;
    }
    // The rows of the account from the first line to the last, as the page's scan reads them.
    int page(const QByteArray &fromDate, const QByteArray &toDate, int period, int lines, double balance)
    {
        sqlite3_stmt *st =
                prepare("SELECT ID, [Date], [Transaction], [Type], [Desc], Amount, Period FROM DrsTrans "
                        "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? AND [Date] >= ? AND [Date] <= ? "
                        "ORDER BY [Date], [Transaction], ID");
        bindAccount(st, 1);
        sqlite3_bind_text(st, 4, fromDate.constData(), int(fromDate.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, toDate.constData(), int(toDate.size()), SQLITE_TRANSIENT);
        int n = 0;
        while (n < lines && sqlite3_step(st) == SQLITE_ROW) {
            balance += sqlite3_column_double(st, 5);
            if (sqlite3_column_int(st, 6) != period) continue;
            const QString ref = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
            benchmark::DoNotOptimize(ref);
            ++n;
        }
        benchmark::DoNotOptimize(balance);
        sqlite3_finalize(st);
        return n;
    }
    void open(int lines)
    {
        const std::int64_t inRange = summary(1, 12, 12);
        QByteArray d1, r1, d2, r2;
        std::int64_t id1 = 0, id2 = 0;
        const double before = total - firstFromEnd(12, inRange, d1, r1, id1);
        edge(12, true, d2, r2, id2);
        page(d1, d2, 12, lines, before);
    }
};

void BM_Accounts_OpenListing(benchmark::State &state)
{
    AccountsDb &a = accountsDb();
    Raw raw{a.db->handle()};
    double rawMs = 0, layerMs = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        raw.open(200);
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
        // The layer's reads: the period's summary, its first line from the
        // account's end, its last line and every line between.
        QByteArray d1, r1, d2, r2;
        std::int64_t id1 = 0, id2 = 0;
        const std::int64_t inRange = raw.summary(12, 12);
        const double before = raw.total - raw.firstFromEnd(12, inRange, d1, r1, id1);
        raw.edge(12, true, d2, r2, id2);
        raw.page(d1, d2, 12, int(s.inRange), before);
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

void BM_Accounts_ReAgeOneAccount(benchmark::State &state)
{
    AccountsDb &a = accountsDb();
    Raw raw{a.db->handle()};
    double rawMs = 0, layerMs = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        sqlite3_stmt *st = raw.prepare("SELECT Period, SUM(AgeCurr), SUM(Age30Days), SUM(Age60Days), SUM(Age90Days), "
                                       "SUM(Age120Days) FROM DrsTrans WHERE CompanyCode = ? AND BranchCode = ? AND "
                                       "Code = ? AND Period <= 12 GROUP BY Period");
        Raw::bindAccount(st, 1);
        while (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_double(st, 1));
        sqlite3_finalize(st);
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
