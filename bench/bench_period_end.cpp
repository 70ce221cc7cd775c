// The period-end runs against bare SQLite doing the same reads and writes on
// the same connection. Target: at most 2x each. Reports raw_ms, layer_ms and
// ratio (layer / raw).
//  - the customers' full ageing run: 5,000 customers with 100,000 rows over
//    periods -3..12, cleared, rebuilt as at period 12 and copied to the
//    balances in one transaction, against a bare clear, the same grouped read
//    shifted in C++ doubles, one UPDATE per account and the copy;
//  - the ledger period totals: 2,000 accounts with 200,000 entries, every
//    period column rewritten, against a bare grouped read and one UPDATE per
//    account of the same columns.

#include "period_end/core/AgeAccounts.h"
#include "period_end/core/Recalculation.h"

#include "db/database.h"
#include "db/transaction.h"

#include "bench_company.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <map>
#include <string>

namespace {

struct AgeingBenchDb : bench::CompanyFile {
    AgeingBenchDb() : CompanyFile(QStringLiteral("company.db"))
    {
        Transaction t(*db);
        db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 5000) "
                                   "INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) SELECT '00', '000', "
                                   "printf('C%05d', i), 'Customer' FROM k"));
        db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 100000) "
                                   "INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Amount, Period, AgeCurr, "
                                   "Age30Days, Type) SELECT '00', '000', printf('C%05d', i % 5000 + 1), (i % 113) * 1.5, "
                                   "i % 16 - 3, (i % 113) * 1, (i % 113) * 0.5, 'IN' FROM k"));
        t.commit();
    }
};

void rawAgeing(sqlite3 *h)
{
    using namespace bench::raw;
    exec(h, "BEGIN IMMEDIATE; UPDATE Debtors SET AgeCurr = 0, Age30Days = 0, Age60Days = 0, Age90Days = 0, "
            "Age120Days = 0 WHERE CompanyCode = '00';");
    std::map<std::string, std::array<double, 5>> aged;
    {
        Stmt rows(h, "SELECT t.Code, t.Period, sum(t.AgeCurr), sum(t.Age30Days), sum(t.Age60Days), "
                     "sum(t.Age90Days), sum(t.Age120Days) FROM DrsTrans AS t JOIN Debtors AS m ON m.CompanyCode = "
                     "t.CompanyCode AND m.BranchCode = t.BranchCode AND m.Code = t.Code WHERE m.CompanyCode = '00' "
                     "AND t.Period <= 12 GROUP BY t.CompanyCode, t.BranchCode, t.Code, t.Period");
        while (rows.step()) {
            auto &b = aged[reinterpret_cast<const char *>(sqlite3_column_text(rows, 0))];
            const int age = 12 - sqlite3_column_int(rows, 1);
            for (int i = 0; i < 5; ++i) b[size_t(std::min(i + age, 4))] += sqlite3_column_double(rows, 2 + i);
        }
    }
    Stmt write(h, "UPDATE Debtors SET AgeCurr = ?, Age30Days = ?, Age60Days = ?, Age90Days = ?, Age120Days = ? "
                  "WHERE CompanyCode = '00' AND BranchCode = '000' AND Code = ?");
    for (const auto &[code, b] : aged) {
        for (int i = 0; i < 5; ++i) write.real(i + 1, b[size_t(i)]);
        write.text(6, code.c_str());
        write.run();
    }
    exec(h, "UPDATE Debtors SET BalCurr = AgeCurr, Bal30Days = Age30Days, Bal60Days = Age60Days, Bal90Days = "
            "Age90Days, Bal120Days = Age120Days WHERE CompanyCode = '00'; COMMIT;");
}

void BM_FullDebtorsAgeing_5000Customers100000Rows(benchmark::State &state)
{
    static AgeingBenchDb b;
    AgeingFilter f;
    f.company = QStringLiteral("00");
    f.period = 12;
    AgeingSteps steps;
    steps.copy = true;
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto t = bench::Clock::now();
        rawAgeing(b.db->handle());
        raw += bench::msSince(t);
        t = bench::Clock::now();
        const AgeingRun run = AgeAccounts(*b.db, f, steps, nullProgress());
        const double l = bench::msSince(t);
        layer += l;
        state.SetIterationTime(l / 1000.0);
        if (run.accountsWritten != 5000) state.SkipWithError("not every customer was aged");
    }
    bench::finish(state, raw, layer);
}
BENCHMARK(BM_FullDebtorsAgeing_5000Customers100000Rows)->UseManualTime()->Unit(benchmark::kMillisecond);

struct LedgerTotalsDb : bench::CompanyFile {
    LedgerTotalsDb() : CompanyFile(QStringLiteral("company.db"))
    {
        Transaction t(*db);
        db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 2000) "
                                   "INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code) SELECT '00', '000', "
                                   "printf('%06d', i) FROM k"));
        db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 200000) "
                                   "INSERT INTO LedTrans (CompanyCode, BranchCode, Code, Amount, Period, Type) SELECT "
                                   "'00', '000', printf('%06d', i % 2000 + 1), (i % 211) * 0.25, i % 24 - 11, "
                                   "CASE WHEN i % 50 = 0 THEN 'YE' ELSE 'JN' END FROM k"));
        t.commit();
    }
};

void rawLedgerTotals(sqlite3 *h)
{
    using namespace bench::raw;
    exec(h, "BEGIN IMMEDIATE;");
    std::map<std::string, std::array<double, 26>> cells; // 0..12 current, 13..24 previous, 25 before period 1
    {
        Stmt rows(h, "SELECT m.Code, t.Period, sum(t.Amount), sum(CASE WHEN t.Type <> 'YE' THEN t.Amount END) FROM "
                     "GeneralLedger AS m JOIN LedTrans AS t ON t.CompanyCode = m.CompanyCode AND t.BranchCode = "
                     "m.BranchCode AND t.Code = m.Code WHERE m.CompanyCode = '00' GROUP BY m.Code, t.Period");
        while (rows.step()) {
            auto &c = cells[reinterpret_cast<const char *>(sqlite3_column_text(rows, 0))];
            const int p = sqlite3_column_int(rows, 1);
            if (p >= 0) c[size_t(p)] += sqlite3_column_double(rows, 2);
            if (p <= 0 && p >= -11) c[size_t(p + 24)] += sqlite3_column_double(rows, 3);
            if (p < 1) c[25] += sqlite3_column_double(rows, 2);
        }
    }
    std::string sql = "UPDATE GeneralLedger SET Actual0 = ?";
    for (int n = 1; n <= 12; ++n) sql += ", Actual" + std::to_string(n) + " = ?";
    for (int n = 1; n <= 12; ++n) sql += ", Year1Actual" + std::to_string(n) + " = ?";
    sql += " WHERE CompanyCode = '00' AND BranchCode = '000' AND Code = ?";
    Stmt write(h, sql.c_str());
    for (const auto &[code, c] : cells) {
        write.real(1, c[25]);
        for (int n = 1; n <= 12; ++n) write.real(n + 1, c[size_t(n)]);
        for (int n = 1; n <= 12; ++n) write.real(n + 13, c[size_t(n + 12)]);
        write.text(26, code.c_str());
        write.run();
    }
    exec(h, "COMMIT;");
}

void BM_LedgerPeriodTotals_2000Accounts200000Entries(benchmark::State &state)
{
    static LedgerTotalsDb b;
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto t = bench::Clock::now();
        rawLedgerTotals(b.db->handle());
        raw += bench::msSince(t);
        t = bench::Clock::now();
        RecalcLedgerPeriodActuals(*b.db, QStringLiteral("00"), RecalcRange{}, nullProgress());
        const double l = bench::msSince(t);
        layer += l;
        state.SetIterationTime(l / 1000.0);
    }
    bench::finish(state, raw, layer);
}
BENCHMARK(BM_LedgerPeriodTotals_2000Accounts200000Entries)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
