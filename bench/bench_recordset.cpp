// Recordset speed against a raw SQLite loop over the same rows, at 100,000 and
// 1,000,000 rows. Each benchmark times both in every iteration, one after the
// other on the same data (so both see the same machine load), and reports
// raw_ms, layer_ms and ratio (layer / raw); the iteration time shown is the
// layer's. Targets, at both sizes:
//   open + first 50 rows   ratio <= 5    (a dynaset costs what it reads, not what the table holds)
//   iterate all rows       ratio <= 1.3
//   seek on an index       ratio <= 3    (one statement per seek)
//   FindFirst, bookmarks   no cost that grows with the table (compare the two sizes)
// Two orders are measured: LedTrans by its counter (the rowid) and Customers by
// its three-column primary key.

#include "db/criteria.h"
#include "db/database.h"
#include "db/recordset.h"
#include "db/statement.h"

#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kSmall = 100000;
constexpr int kLarge = 1000000;

const char *const kCustomersSql = "SELECT * FROM Customers ORDER BY CompanyCode, BranchCode, Code";
const char *const kLedTransSql = "SELECT * FROM LedTrans ORDER BY ID";

struct BenchDb {
    QTemporaryDir dir;
    std::shared_ptr<Database> db;

    explicit BenchDb(int rows)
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
CREATE TABLE LedTrans (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  CompanyCode TEXT(2) NOT NULL COLLATE NOCASE,
  BranchCode TEXT(3) NOT NULL COLLATE NOCASE,
  Account TEXT(10) NOT NULL COLLATE NOCASE,
  Period SMALLINT NOT NULL DEFAULT 0,
  Date DATETIME,
  Reference TEXT(20) COLLATE NOCASE,
  Details TEXT(40) COLLATE NOCASE,
  Amount CURRENCY NOT NULL DEFAULT 0);
CREATE INDEX LedTransReference ON LedTrans (CompanyCode, Reference);
)SQL";
        db->executeScript(QString::fromUtf8(schema));
        // A 256 MB page cache for this connection, so that both loops read the
        // rows from memory rather than through a read() per page.
        db->execute(QStringLiteral("PRAGMA cache_size = -262144"));
        db->execute(
                QStringLiteral(
                        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                        "INSERT INTO Customers (CompanyCode, BranchCode, Code, LedgName, Balance) "
                        "SELECT '00', '000', printf('C%07d', i), printf('Customer number %07d', i), i * 1.25 FROM k"),
                {rows});
        db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                                   "INSERT INTO LedTrans (CompanyCode, BranchCode, Account, Period, Date, Reference, "
                                   "Details, Amount) SELECT '00', '000', printf('A%04d', i % 500), 1 + i % 12, "
                                   "'2024-03-15', printf('R%07d', i), printf('Posting number %07d', i), "
                                   "(i % 1000) * 0.37 FROM k"),
                    {rows});
    }
};

BenchDb &benchDb(int rows)
{
    static std::map<int, std::unique_ptr<BenchDb>> dbs;
    auto &slot = dbs[rows];
    if (!slot) slot = std::make_unique<BenchDb>(rows);
    return *slot;
}

using bench::Clock;
using bench::finish;
using bench::msSince;

// The columns both loops read: two texts and an amount.
struct Reads {
    const char *sql;
    const char *source; // what the layer opens
    int text1, text2, amount;
    const char *text1Name, *text2Name, *amountName;
};
const Reads kLedTrans{kLedTransSql, "LedTrans", 6, 7, 8, "Reference", "Details", "Amount"};
const Reads kCustomers{kCustomersSql, kCustomersSql, 2, 3, 4, "Code", "LedgName", "Balance"};

// Reads the columns of `rows` rows (all when -1) with the raw API.
std::int64_t rawRead(sqlite3 *h, const Reads &r, int rows)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, r.sql, -1, &st, nullptr);
    std::int64_t n = 0;
    while ((rows < 0 || n < rows) && sqlite3_step(st) == SQLITE_ROW) {
        const QString a = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, r.text1)),
                                            sqlite3_column_bytes(st, r.text1));
        const QString b = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, r.text2)),
                                            sqlite3_column_bytes(st, r.text2));
        const Currency c = Currency::fromDouble(sqlite3_column_double(st, r.amount));
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(c);
        ++n;
    }
    sqlite3_finalize(st);
    return n;
}

std::int64_t layerRead(Database &db, const Reads &r, int rows)
{
    Recordset rs(db, QString::fromUtf8(r.source));
    std::int64_t n = 0;
    Field &a = rs[r.text1Name];
    Field &b = rs[r.text2Name];
    Field &c = rs[r.amountName];
    while (!rs.eof() && (rows < 0 || n < rows)) {
        const Variant x = a.value();
        const Variant y = b.value();
        const Variant z = c.value();
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(z);
        rs.moveNext();
        ++n;
    }
    return n;
}

void openFirst50(benchmark::State &state, const Reads &r)
{
    BenchDb &b = benchDb(int(state.range(0)));
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        rawRead(b.db->handle(), r, 50);
        raw += msSince(t);
        t = Clock::now();
        layerRead(*b.db, r, 50);
        const double l = msSince(t);
        layer += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, raw, layer);
}

void iterateAll(benchmark::State &state, const Reads &r)
{
    const int rows = int(state.range(0));
    BenchDb &b = benchDb(rows);
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        if (rawRead(b.db->handle(), r, -1) != rows) state.SkipWithError("raw count");
        raw += msSince(t);
        t = Clock::now();
        if (layerRead(*b.db, r, -1) != rows) state.SkipWithError("layer count");
        const double l = msSince(t);
        layer += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, raw, layer);
}

void BM_Recordset_OpenFirst50_ByCounter(benchmark::State &state) { openFirst50(state, kLedTrans); }
void BM_Recordset_OpenFirst50_ByKey(benchmark::State &state) { openFirst50(state, kCustomers); }
void BM_Recordset_IterateAll_ByCounter(benchmark::State &state) { iterateAll(state, kLedTrans); }
void BM_Recordset_IterateAll_ByKey(benchmark::State &state) { iterateAll(state, kCustomers); }
BENCHMARK(BM_Recordset_OpenFirst50_ByCounter)->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Recordset_OpenFirst50_ByKey)->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Recordset_IterateAll_ByCounter)->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recordset_IterateAll_ByKey)->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMillisecond);

// A seek on a table recordset ordered by an index, to a random reference, and
// one field read there; raw: the same look-up by the index.
void BM_Recordset_SeekOnIndex(benchmark::State &state)
{
    const int rows = int(state.range(0));
    BenchDb &b = benchDb(rows);
    Recordset rs(*b.db, QStringLiteral("LedTrans"), RecordsetType::Table);
    rs.setIndex(QStringLiteral("LedTransReference"));
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(b.db->handle(),
                       "SELECT * FROM LedTrans WHERE CompanyCode = ? AND Reference = ? ORDER BY CompanyCode, "
                       "Reference, ID LIMIT 1",
                       -1, &st, nullptr);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(1, rows);
    double raw = 0, layer = 0;
    for (auto _ : state) {
        const QString ref = QStringLiteral("R%1").arg(pick(rng), 7, 10, QLatin1Char('0'));
        auto t = Clock::now();
        const QByteArray r = ref.toUtf8();
        sqlite3_bind_text(st, 1, "00", 2, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, r.constData(), int(r.size()), SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("raw seek");
        benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 7))));
        sqlite3_reset(st);
        raw += msSince(t);
        t = Clock::now();
        if (!rs.seek(QStringLiteral("="), {QStringLiteral("00"), ref})) state.SkipWithError("layer seek");
        benchmark::DoNotOptimize(rs.value("Details"));
        const double l = msSince(t);
        layer += l;
        state.SetIterationTime(l / 1000.0);
    }
    sqlite3_finalize(st);
    finish(state, raw, layer);
}
BENCHMARK(BM_Recordset_SeekOnIndex)->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Opening a table recordset, ordering it by an index and reading its first
// row; raw: the first row of that order.
void BM_Recordset_SetIndexFirstRow(benchmark::State &state)
{
    BenchDb &b = benchDb(int(state.range(0)));
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(b.db->handle(), "SELECT * FROM LedTrans ORDER BY CompanyCode, Reference, ID", -1, &st,
                           nullptr);
        if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("raw first");
        benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 7))));
        sqlite3_finalize(st);
        raw += msSince(t);
        t = Clock::now();
        Recordset rs(*b.db, QStringLiteral("LedTrans"), RecordsetType::Table);
        rs.setIndex(QStringLiteral("LedTransReference"));
        benchmark::DoNotOptimize(rs.value("Details"));
        const double l = msSince(t);
        layer += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, raw, layer);
}
BENCHMARK(BM_Recordset_SetIndexFirstRow)->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMicrosecond);

// FindFirst on the key of a dynaset, to a random customer; raw: the look-up by
// the primary key.
void BM_Recordset_FindFirstByCode(benchmark::State &state)
{
    const int rows = int(state.range(0));
    BenchDb &b = benchDb(rows);
    Recordset rs(*b.db, QString::fromUtf8(kCustomersSql));
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(b.db->handle(),
                       "SELECT rowid, * FROM Customers WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?", -1, &st,
                       nullptr);
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(1, rows);
    double raw = 0, layer = 0;
    for (auto _ : state) {
        const QString code = QStringLiteral("C%1").arg(pick(rng), 7, 10, QLatin1Char('0'));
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
BENCHMARK(BM_Recordset_FindFirstByCode)->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Returning to a bookmark (a random row) of a dynaset whose keys were all read
// (the position is found by binary search); raw: the row by its rowid.
void BM_Recordset_BookmarkAfterWalk(benchmark::State &state)
{
    const int rows = int(state.range(0));
    BenchDb &b = benchDb(rows);
    Recordset rs(*b.db, QString::fromUtf8(kCustomersSql));
    if (rs.totalCount() != rows) state.SkipWithError("count");
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(b.db->handle(), "SELECT * FROM Customers WHERE rowid = ?", -1, &st, nullptr);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> pick(1, rows);
    double raw = 0, layer = 0;
    for (auto _ : state) {
        const int rowid = pick(rng);
        auto t = Clock::now();
        sqlite3_bind_int64(st, 1, rowid);
        if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("raw row");
        benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3))));
        sqlite3_reset(st);
        raw += msSince(t);
        t = Clock::now();
        rs.setBookmark(rowid);
        benchmark::DoNotOptimize(rs.value("LedgName"));
        const double l = msSince(t);
        layer += l;
        state.SetIterationTime(l / 1000.0);
    }
    sqlite3_finalize(st);
    finish(state, raw, layer);
}
BENCHMARK(BM_Recordset_BookmarkAfterWalk)->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
    BenchDb &b = benchDb(kSmall);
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
