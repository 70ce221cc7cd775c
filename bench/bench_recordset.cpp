// Recordset speed against a raw SQLite loop over the same query. Each benchmark
// times both and reports raw_ms, layer_ms and ratio (layer / raw); the iteration
// time shown is the layer's. Targets: ratio <= 1.2 for iteration and writes, an
// indexed FindFirst under 1 ms.

#include "db/criteria.h"
#include "db/database.h"
#include "db/recordset.h"
#include "db/statement.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kCustomers = 100000;
const char *const kOrderedSql = "SELECT * FROM Customers ORDER BY CompanyCode, BranchCode, Code";

struct BenchDb {
    QTemporaryDir dir;
    std::shared_ptr<Database> db;

    BenchDb()
    {
        OpenOptions o;
        o.create = true;
        db = Database::open(dir.filePath(QStringLiteral("bench.db")), o);
        const char *schema = R"SQL(
CREATE TABLE Customers (
  CompanyCode TEXT(2) NOT NULL COLLATE NOCASE,
  BranchCode TEXT(3) NOT NULL COLLATE NOCASE,
  Code TEXT(10) NOT NULL COLLATE NOCASE,
  LedgName TEXT(40) COLLATE NOCASE,
  Balance CURRENCY NOT NULL DEFAULT 0,
  OnHold BOOLEAN NOT NULL DEFAULT 0,
  PRIMARY KEY (CompanyCode, BranchCode, Code));
CREATE TABLE NewCustomers (
  CompanyCode TEXT(2) NOT NULL COLLATE NOCASE,
  BranchCode TEXT(3) NOT NULL COLLATE NOCASE,
  Code TEXT(10) NOT NULL COLLATE NOCASE,
  LedgName TEXT(40) COLLATE NOCASE,
  Balance CURRENCY NOT NULL DEFAULT 0,
  OnHold BOOLEAN NOT NULL DEFAULT 0,
  PRIMARY KEY (CompanyCode, BranchCode, Code));
)SQL";
        db->executeScript(QString::fromUtf8(schema));
        // A 64 MB page cache for this connection, so that both loops read the
        // 100,000 rows from memory rather than through a read() per page; with
        // SQLite's default 2 MB cache both are dominated by those calls.
        db->execute(QStringLiteral("PRAGMA cache_size = -65536"));
        db->execute(
                QStringLiteral(
                        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                        "INSERT INTO Customers (CompanyCode, BranchCode, Code, LedgName, Balance) "
                        "SELECT '00', '000', printf('C%06d', i), printf('Customer number %06d', i), i * 1.25 FROM k"),
                {kCustomers});
    }
};

BenchDb &benchDb()
{
    static BenchDb b;
    return b;
}

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Reads code and name of `rows` rows of the ordered query with the raw API.
std::int64_t rawRead(sqlite3 *h, int rows)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, kOrderedSql, -1, &st, nullptr);
    std::int64_t n = 0;
    while ((rows < 0 || n < rows) && sqlite3_step(st) == SQLITE_ROW) {
        const QString code = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)),
                                               sqlite3_column_bytes(st, 2));
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)),
                                               sqlite3_column_bytes(st, 3));
        benchmark::DoNotOptimize(code);
        benchmark::DoNotOptimize(name);
        ++n;
    }
    sqlite3_finalize(st);
    return n;
}

// The rowid keyset a dynaset takes at open, read alone with the raw API:
// the part of the layer's work that the single raw query does not have.
std::int64_t rawKeyset(sqlite3 *h)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, "SELECT rowid FROM Customers ORDER BY CompanyCode, BranchCode, Code", -1, &st, nullptr);
    std::vector<std::int64_t> keys;
    while (sqlite3_step(st) == SQLITE_ROW) keys.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(keys.data());
    return std::int64_t(keys.size());
}

std::int64_t g_rowsFetched = 0;

std::int64_t layerRead(Database &db, int rows)
{
    Recordset rs(db, QString::fromUtf8(kOrderedSql));
    struct Count {
        Recordset &rs;
        ~Count() { g_rowsFetched = rs.rowsFetched(); }
    } count{rs};
    std::int64_t n = 0;
    Field &code = rs["Code"];
    Field &name = rs["LedgName"];
    while (!rs.eof() && (rows < 0 || n < rows)) {
        const Variant c = code.value();
        const Variant m = name.value();
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(m);
        rs.moveNext();
        ++n;
    }
    return n;
}

void report(benchmark::State &state, double raw, double layer)
{
    state.counters["raw_ms"] = benchmark::Counter(raw, benchmark::Counter::kAvgIterations);
    state.counters["layer_ms"] = benchmark::Counter(layer, benchmark::Counter::kAvgIterations);
}

void finish(benchmark::State &state, double rawTotal, double layerTotal)
{
    report(state, rawTotal, layerTotal);
    state.counters["ratio"] = rawTotal > 0 ? layerTotal / rawTotal : 0;
}

void BM_Recordset_OpenDynasetFirst50(benchmark::State &state)
{
    BenchDb &b = benchDb();
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        rawRead(b.db->handle(), 50);
        raw += msSince(t);
        t = Clock::now();
        layerRead(*b.db, 50);
        const double l = msSince(t);
        layer += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, raw, layer);
}
BENCHMARK(BM_Recordset_OpenDynasetFirst50)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Recordset_IterateAll(benchmark::State &state)
{
    BenchDb &b = benchDb();
    double raw = 0, layer = 0, keyset = 0;
    for (auto _ : state) {
        auto k = Clock::now();
        rawKeyset(b.db->handle());
        keyset += msSince(k);
        auto t = Clock::now();
        if (rawRead(b.db->handle(), -1) != kCustomers) state.SkipWithError("raw count");
        raw += msSince(t);
        t = Clock::now();
        if (layerRead(*b.db, -1) != kCustomers) state.SkipWithError("layer count");
        const double l = msSince(t);
        layer += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, raw, layer);
    state.counters["rows_fetched"] = double(g_rowsFetched);
    // The keyset alone, as a share of the raw loop: the least the layer can add.
    state.counters["keyset_ms"] = benchmark::Counter(keyset, benchmark::Counter::kAvgIterations);
    state.counters["keyset_ratio"] = raw > 0 ? keyset / raw : 0;
}
BENCHMARK(BM_Recordset_IterateAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Recordset_FindFirstByCode(benchmark::State &state)
{
    BenchDb &b = benchDb();
    Recordset rs(*b.db, QString::fromUtf8(kOrderedSql));
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(b.db->handle(),
                       "SELECT rowid, * FROM Customers WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?", -1, &st,
                       nullptr);
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(1, kCustomers);
    double raw = 0, layer = 0;
    for (auto _ : state) {
        const QString code = QStringLiteral("C%1").arg(pick(rng), 6, 10, QLatin1Char('0'));
        auto t = Clock::now();
        const QByteArray c = code.toUtf8();
        sqlite3_bind_text(st, 1, "00", 2, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "000", 3, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, c.constData(), int(c.size()), SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("raw find");
        benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 4))));
        sqlite3_reset(st);
        raw += msSince(t);
        t = Clock::now();
        if (!rs.findFirst(eq("CompanyCode", "00") && eq("BranchCode", "000") && eq("Code", code)))
            state.SkipWithError("layer find");
        benchmark::DoNotOptimize(rs.value("LedgName"));
        const double l = msSince(t);
        layer += l;
        state.SetIterationTime(l / 1000.0);
    }
    sqlite3_finalize(st);
    finish(state, raw, layer);
}
BENCHMARK(BM_Recordset_FindFirstByCode)->UseManualTime()->Unit(benchmark::kMicrosecond);

constexpr int kAdds = 10000;

// 10,000 rows inserted with the raw API: one prepared INSERT, five bound values.
[[gnu::noinline]] void rawAdds(Database &db, benchmark::State &state)
{
    db.beginTrans();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db.handle(),
                       "INSERT INTO NewCustomers (CompanyCode, BranchCode, Code, LedgName, Balance) VALUES (?,?,?,?,?)",
                       -1, &st, nullptr);
    for (int i = 0; i < kAdds; ++i) {
        const QByteArray code = QStringLiteral("N%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray name = QStringLiteral("New customer %1").arg(i).toUtf8();
        sqlite3_bind_text(st, 1, "00", 2, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "000", 3, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 4, name.constData(), int(name.size()), SQLITE_STATIC);
        sqlite3_bind_double(st, 5, i * 0.5);
        if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError("raw insert");
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    db.commitTrans();
}

// The same rows through a recordset: AddNew, five fields set, Update.
[[gnu::noinline]] void layerAdds(Database &db)
{
    db.beginTrans();
    Recordset rs(db, QStringLiteral("NewCustomers"));
    Field &company = rs["CompanyCode"];
    Field &branch = rs["BranchCode"];
    Field &code = rs["Code"];
    Field &name = rs["LedgName"];
    Field &balance = rs["Balance"];
    for (int i = 0; i < kAdds; ++i) {
        rs.addNew();
        company = QStringLiteral("00");
        branch = QStringLiteral("000");
        code = QStringLiteral("N%1").arg(i, 6, 10, QLatin1Char('0'));
        name = QStringLiteral("New customer %1").arg(i);
        balance = Currency::fromDouble(i * 0.5);
        rs.update();
    }
    db.commitTrans();
}

void BM_Recordset_AddNew10000InOneTransaction(benchmark::State &state)
{
    BenchDb &b = benchDb();
    Database &db = *b.db;
    double raw = 0, layer = 0;
    for (auto _ : state) {
        db.execute(QStringLiteral("DELETE FROM NewCustomers"));
        auto t = Clock::now();
        rawAdds(db, state);
        raw += msSince(t);
        db.execute(QStringLiteral("DELETE FROM NewCustomers"));
        t = Clock::now();
        layerAdds(db);
        const double l = msSince(t);
        layer += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, raw, layer);
}
BENCHMARK(BM_Recordset_AddNew10000InOneTransaction)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
