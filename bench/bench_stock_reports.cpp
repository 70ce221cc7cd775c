// The stock master file reports against bare SQLite doing the same work on the
// same connection: the item list of 50,000 stock items (every column, the
// current company's items) staged into the session's work table rpt.StockMast,
// against a bare DROP, CREATE and INSERT ... SELECT of the same rows. Target: at
// most 1.5x. Reports raw_ms, layer_ms and ratio (layer / raw).

#include "printing/reports/stock_master.h"

#include "db/database.h"
#include "db/transaction.h"

#include "bench_company.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kItems = 50000;

struct StockReportBenchDb : bench::CompanyFile {
    StockReportBenchDb() : CompanyFile(QStringLiteral("company.db"))
    {
        db->attach(dir.filePath(QStringLiteral("rpt.db")), QStringLiteral("rpt"), AttachMode::Create);
        Transaction t(*db);
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname) VALUES "
                                   "('00', '000', 'Main'), ('00', '001', 'North')"));
        db->execute(
                QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                               "INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, SellPrice, AvgCost, "
                               "QtyInStock, Eoq, ProductType, UNIT) "
                               "SELECT '00', CASE WHEN i % 5 = 0 THEN '001' ELSE '000' END, printf('S%06d', i), "
                               "printf('Stock item %06d', i), (i % 97) * 1.25, (i % 89) * 0.5, i % 23, i % 7, "
                               "printf('GROUP%02d', i % 12), 'each' FROM k"),
                {kItems});
        // Another company's items, which the list leaves out.
        db->execute(QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName) "
                                   "SELECT '01', BranchCode, Code, StockName FROM StockMast WHERE CompanyCode = '00' "
                                   "AND Code < 'S001000'"));
        t.commit();
    }
};

void rawStage(sqlite3 *h)
{
    bench::raw::exec(h, "BEGIN IMMEDIATE; DROP TABLE IF EXISTS rpt.StockMast; "
                        "CREATE TABLE rpt.StockMast AS SELECT * FROM main.StockMast WHERE 0; "
                        "INSERT INTO rpt.StockMast SELECT * FROM main.StockMast WHERE CompanyCode = '00'; COMMIT;");
}

void BM_StockMasterList_Staging50000Items(benchmark::State &state)
{
    static StockReportBenchDb b;
    StockReportCriteria c;
    c.company = QStringLiteral("00");
    c.reportSelection = stockreports::MasterFileList;
    c.showCosts = true;
    const StockMasterPlan plan = planStockMasterReport(c);
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto t = bench::Clock::now();
        rawStage(b.db->handle());
        raw += bench::msSince(t);
        t = bench::Clock::now();
        stageStockMast(*b.db, c, plan, false);
        const double l = bench::msSince(t);
        layer += l;
        state.SetIterationTime(l / 1000.0);
        if (b.db->scalar(QStringLiteral("SELECT count(*) FROM rpt.StockMast")).toLongLong() != kItems)
            state.SkipWithError("the work table does not hold the company's items");
    }
    bench::finish(state, raw, layer);
}
BENCHMARK(BM_StockMasterList_Staging50000Items)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
