// The one-month trial balance's work table against bare SQLite doing the same
// work on the same connection: 20,000 ledger accounts of the current company
// (and another company's, left out), periods 1 to 12 to date, staged into the
// session's rpt.LedgerMasterData with every amount summed exactly
// (money_add), against a bare DROP, CREATE and INSERT ... SELECT adding the
// same thirteen columns with +. Target: at most 2x. Reports raw_ms, layer_ms
// and ratio (layer / raw).

#include "printing/reports/gl_work_tables.h"
#include "shell/core/CalendarService.h"

#include "db/database.h"
#include "db/transaction.h"

#include "bench_company.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kAccounts = 20000;

struct LedgerBenchDb : bench::CompanyFile {
    LedgerBenchDb() : CompanyFile(QStringLiteral("company.db"))
    {
        db->attach(dir.filePath(QStringLiteral("rpt.db")), QStringLiteral("rpt"), AttachMode::Create);
        Transaction t(*db);
        db->execute(QStringLiteral("INSERT INTO [Account Categories] (AccountType, ISBS, ReportMult) VALUES "
                                   "('ASSET', 'B', 1), ('INCOME', 'I', -1)"));
        db->execute(QStringLiteral("WITH RECURSIVE m(p) AS (SELECT 1 UNION ALL SELECT p + 1 FROM m WHERE p < 12) "
                                   "INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) SELECT p, "
                                   "date('2024-01-01', '+' || p || ' months', '-1 day'), '00' FROM m"));
        db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                                   "INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName, Type, Actual0, "
                                   "Actual1, Actual2, Actual3, Actual4, Actual5, Actual6, Actual7, Actual8, Actual9, "
                                   "Actual10, Actual11, Actual12, Budget12) SELECT CASE WHEN i % 10 = 0 THEN '01' ELSE "
                                   "'00' END, '000', printf('%06d', i), printf('Account %06d', i), CASE WHEN i % 2 "
                                   "THEN 'ASSET' ELSE 'INCOME' END, (i % 97) * 1.25, i * 0.01, i * 0.02, i * 0.03, "
                                   "i * 0.04, i * 0.05, i * 0.06, i * 0.07, i * 0.08, i * 0.09, i * 0.1, i * 0.11, "
                                   "i * 0.12, i FROM k"),
                    {kAccounts * 10 / 9});
        t.commit();
    }
};

void rawStage(sqlite3 *h)
{
    bench::raw::exec(
            h, "BEGIN IMMEDIATE; DROP TABLE IF EXISTS rpt.LedgerMasterData; "
               "CREATE TABLE rpt.LedgerMasterData (BranchCode TEXT(3), Code TEXT(10), LedgName TEXT(50), ISBS TEXT(1), "
               "Department TEXT(50), ActualMonthToDate CURRENCY, BudgetMonthToDate CURRENCY, ActualYearToDate "
               "CURRENCY, BudgetYearToDate CURRENCY); "
               "INSERT INTO rpt.LedgerMasterData SELECT gl.BranchCode, gl.Code, gl.LedgName, ac.ISBS, gl.Department, "
               "gl.Actual12, gl.Budget12, gl.Actual0 + gl.Actual1 + gl.Actual2 + gl.Actual3 + gl.Actual4 + gl.Actual5 "
               "+ gl.Actual6 + gl.Actual7 + gl.Actual8 + gl.Actual9 + gl.Actual10 + gl.Actual11 + gl.Actual12, "
               "gl.Budget1 + gl.Budget2 + gl.Budget3 + gl.Budget4 + gl.Budget5 + gl.Budget6 + gl.Budget7 + gl.Budget8 "
               "+ gl.Budget9 + gl.Budget10 + gl.Budget11 + gl.Budget12 FROM GeneralLedger AS gl INNER JOIN "
               "[Account Categories] AS ac ON gl.[Type] = ac.AccountType WHERE gl.CompanyCode = '00' ORDER BY "
               "gl.BranchCode, gl.Code; COMMIT;");
}

void BM_MonthTrialBalance_Staging20000Accounts(benchmark::State &state)
{
    static LedgerBenchDb b;
    CalendarService calendar(b.db);
    GLReportCriteria c;
    c.companyCode = QStringLiteral("00");
    c.fromPeriod = QStringLiteral("01");
    c.toPeriod = QStringLiteral("12");
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto t = bench::Clock::now();
        rawStage(b.db->handle());
        raw += bench::msSince(t);
        t = bench::Clock::now();
        const bool built = buildMonthData(*b.db, calendar, c).built();
        const double l = bench::msSince(t);
        layer += l;
        state.SetIterationTime(l / 1000.0);
        if (!built || b.db->scalar(QStringLiteral("SELECT count(*) FROM rpt.LedgerMasterData")).toLongLong() != kAccounts)
            state.SkipWithError("the work table does not hold the company's accounts");
    }
    bench::finish(state, raw, layer);
}
BENCHMARK(BM_MonthTrialBalance_Staging20000Accounts)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
