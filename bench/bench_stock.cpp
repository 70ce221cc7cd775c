// Stock items against bare SQLite doing the same work on the same connection.
// Each benchmark times both and reports raw_ms, layer_ms and ratio (layer /
// raw); the iteration time shown is the layer's. Targets:
//  - the stock master file over 50,000 items: its records opened, the first
//    item read and an item found by branch and code, at most 3x;
//  - a mark-up of the 50,000 items' selling price, at most 2x;
//  - the movement descriptions over 100,000 movements, at most 2x.

#include "stock/core/MarkUp.h"
#include "stock/core/MovementDescriptions.h"

#include "db/database.h"
#include "db/recordset.h"
#include "db/transaction.h"
#include "schema/schema_builder.h"
#include "shell/core/master_lookups.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <chrono>
#include <memory>

namespace {

constexpr int kItems = 50000;
constexpr int kMovements = 100000;

struct StockBenchDb {
    QTemporaryDir dir;
    std::shared_ptr<Database> db;

    StockBenchDb()
    {
        const QString path = dir.filePath(QStringLiteral("company.db"));
        createCompanyDatabase(path);
        db = Database::open(path);
        db->execute(QStringLiteral("PRAGMA cache_size = -65536"));
        Transaction t(*db);
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname) VALUES "
                                   "('00', '000', 'Main'), ('00', '001', 'North')"));
        db->execute(
                QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                               "INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, SellPrice, AvgCost) "
                               "SELECT '00', CASE WHEN i % 5 = 0 THEN '001' ELSE '000' END, printf('S%06d', i), "
                               "printf('Stock item %06d', i), (i % 97) * 1.25, (i % 89) * 0.5 FROM k"),
                {kItems});
        db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                                   "INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) "
                                   "SELECT '00', '000', printf('C%04d', i), printf('Customer %04d', i) FROM k"),
                    {2000});
        db->execute(QStringLiteral(
                            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                            "INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, IssueType) "
                            "SELECT '00', '000', printf('S%06d', i % 50000 + 1), "
                            "CASE i % 3 WHEN 0 THEN printf('C%04d', i % 2100) WHEN 1 THEN '001' ELSE 'W/OFF' END, "
                            "CASE i % 3 WHEN 0 THEN 'IssueToDebtor' WHEN 1 THEN 'InterBranch' ELSE 'W/OFF' END FROM k"),
                    {kMovements / 2});
        db->execute(
                QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                               "INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Destination, ReceiptType) "
                               "SELECT '00', '000', printf('S%06d', i % 50000 + 1), printf('C%04d', i % 2100), "
                               "'ReceiptDebtor' FROM k"),
                {kMovements / 2});
        t.commit();
    }
};

StockBenchDb &stockDb()
{
    static StockBenchDb b;
    return b;
}

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void finish(benchmark::State &state, double raw, double layer)
{
    state.counters["raw_ms"] = benchmark::Counter(raw, benchmark::Counter::kAvgIterations);
    state.counters["layer_ms"] = benchmark::Counter(layer, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = raw > 0 ? layer / raw : 0;
}

void rawExec(sqlite3 *h, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &error) != SQLITE_OK) sqlite3_free(error);
}

// The master file's open: its records in branch and code order, the first
// item's fields read, then the item of a branch and code found.
void rawOpenAndFind(sqlite3 *h)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, "SELECT * FROM StockMast WHERE CompanyCode = ? ORDER BY CompanyCode, BranchCode, Code", -1,
                       &st, nullptr);
    sqlite3_bind_text(st, 1, "00", -1, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    sqlite3_finalize(st);
    sqlite3_prepare_v2(h, "SELECT * FROM StockMast WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?", -1, &st,
                       nullptr);
    sqlite3_bind_text(st, 1, "00", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "000", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, "S031416", -1, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    sqlite3_finalize(st);
}

void layerOpenAndFind(Database &db)
{
    Recordset rs(db,
                 QStringLiteral("SELECT * FROM StockMast WHERE CompanyCode = ? ORDER BY CompanyCode, BranchCode, Code"),
                 RecordsetType::Dynaset, {QStringLiteral("00")});
    for (int c = 0; c < rs.fieldCount(); ++c) benchmark::DoNotOptimize(rs.field(c).value());
    QString branch = QStringLiteral("000");
    if (!FindMasterRecord(rs, QStringLiteral("00"), QStringLiteral("Code"), QStringLiteral("S031416"), branch)) return;
    for (int c = 0; c < rs.fieldCount(); ++c) benchmark::DoNotOptimize(rs.field(c).value());
}

void BM_StockMasterFile_OpenAndFind(benchmark::State &state)
{
    StockBenchDb &b = stockDb();
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        rawOpenAndFind(b.db->handle());
        raw += msSince(t);
        t = Clock::now();
        layerOpenAndFind(*b.db);
        const double l = msSince(t);
        layer += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, raw, layer);
}
BENCHMARK(BM_StockMasterFile_OpenAndFind)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StockMarkUp_50000Items(benchmark::State &state)
{
    StockBenchDb &b = stockDb();
    MarkUpSpec spec;
    spec.fixedAmount = 0.25;
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        rawExec(b.db->handle(), "BEGIN IMMEDIATE; UPDATE StockMast SET [SellPrice] = money_add([SellPrice], 0.25) "
                                "WHERE CompanyCode = '00'; COMMIT;");
        raw += msSince(t);
        t = Clock::now();
        const MarkUpResult r = applyMarkUp(*b.db, QStringLiteral("00"), spec);
        const double l = msSince(t);
        if (r.refusal || r.rowsChanged != kItems) state.SkipWithError("mark-up");
        layer += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, raw, layer);
}
BENCHMARK(BM_StockMarkUp_50000Items)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MovementDescriptions_100000Movements(benchmark::State &state)
{
    StockBenchDb &b = stockDb();
    double raw = 0, layer = 0;
    for (auto _ : state) {
        // Both start from empty descriptions, so every row is written.
        rawExec(b.db->handle(), "UPDATE Issues SET [Desc] = NULL; UPDATE Receipts SET [Desc] = NULL;");
        auto t = Clock::now();
        // Bare SQLite: one customer look-up per row, joined and written in one statement per table.
        rawExec(b.db->handle(),
                "BEGIN IMMEDIATE;"
                "UPDATE Issues SET [Desc] = CASE IssueType WHEN 'W/OFF' THEN 'Write Off' "
                " WHEN 'IssueToDebtor' THEN COALESCE((SELECT TRIM(d.LedgName) FROM Debtors d WHERE d.CompanyCode = "
                "  Issues.CompanyCode AND d.BranchCode = '000' AND d.Code = Issues.Destination), Destination || ' NOT "
                "  FOUND') "
                " ELSE COALESCE((SELECT TRIM(b.Branchname) FROM [Company Setup] b WHERE b.CompanyCode = "
                "  Issues.CompanyCode AND b.BranchCode = Issues.Destination), Destination || ' NOT FOUND') END "
                " WHERE CompanyCode = '00';"
                "COMMIT; BEGIN IMMEDIATE;"
                "UPDATE Receipts SET [Desc] = COALESCE((SELECT TRIM(d.LedgName) FROM Debtors d WHERE d.CompanyCode = "
                " Receipts.CompanyCode AND d.BranchCode = '000' AND d.Code = Receipts.Destination), Destination || ' "
                " NOT FOUND') WHERE CompanyCode = '00';"
                "COMMIT;");
        raw += msSince(t);
        rawExec(b.db->handle(), "UPDATE Issues SET [Desc] = NULL; UPDATE Receipts SET [Desc] = NULL;");
        t = Clock::now();
        const DescriptionsResult r = FillMovementDescriptions(*b.db, QStringLiteral("00"));
        const double l = msSince(t);
        if (!r.completed || r.issuesWritten + r.receiptsWritten != kMovements) state.SkipWithError("descriptions");
        layer += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, raw, layer);
}
BENCHMARK(BM_MovementDescriptions_100000Movements)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
