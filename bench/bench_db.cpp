// The database layer against a raw SQLite loop over the same statements:
// 10,000 inserts in one transaction, and reading all of 100,000 rows.
// Each layer benchmark runs the raw loop and the layer's loop one after the other
// in every iteration, on the same data, and reports ratio_vs_raw: the layer's total
// time divided by the raw loop's (target: at most 1.2), so both see the same machine
// load. The raw loop produces the same C++ values (QString for text, double, 64-bit
// integers) as the layer.

#include "db/database.h"
#include "db/transaction.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

const char *kSchema =
        "CREATE TABLE Customers (CompanyCode TEXT(2) NOT NULL COLLATE NOCASE, BranchCode TEXT(3) NOT NULL COLLATE "
        "NOCASE,"
        " Code TEXT(10) NOT NULL COLLATE NOCASE, Name TEXT(40) COLLATE NOCASE, Balance CURRENCY NOT NULL DEFAULT 0,"
        " Active BOOLEAN NOT NULL DEFAULT 0, Opened DATETIME, Discount DOUBLE NOT NULL DEFAULT 0,"
        " PRIMARY KEY (CompanyCode, BranchCode, Code));";
const char *kInsert = "INSERT INTO Customers (CompanyCode, BranchCode, Code, Name, Balance, Active, Opened, Discount) "
                      "VALUES (?,?,?,?,?,?,?,?)";
const char *kSelect = "SELECT CompanyCode, BranchCode, Code, Name, Balance, Active, Opened, Discount FROM Customers "
                      "ORDER BY CompanyCode, BranchCode, Code";

struct Files {
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

Files &files()
{
    static Files f;
    return f;
}

std::shared_ptr<Database> freshDb(const char *name)
{
    const QString path = files().path(name);
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    OpenOptions o;
    o.create = true;
    auto db = Database::open(path, o);
    db->executeScript(QString::fromLatin1(kSchema));
    return db;
}

// ---- inserts -------------------------------------------------------------------

constexpr int kInserts = 10000;

void rawInserts(sqlite3 *h, int batch)
{
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(h, kInsert, -1, &s, nullptr);
    for (int i = 0; i < kInserts; ++i) {
        const QByteArray code = QStringLiteral("B%1-%2").arg(batch).arg(i).toUtf8();
        const QByteArray name = QStringLiteral("Customer %1").arg(i).toUtf8();
        const QByteArray opened = vb::Date(2024, 1, 1 + i % 28).toIso().toUtf8();
        sqlite3_bind_text(s, 1, "00", 2, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, "001", 3, SQLITE_STATIC);
        sqlite3_bind_text(s, 3, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 4, name.constData(), int(name.size()), SQLITE_STATIC);
        sqlite3_bind_double(s, 5, Currency::fromRaw(i * 125).toDouble());
        sqlite3_bind_int(s, 6, i % 2);
        sqlite3_bind_text(s, 7, opened.constData(), int(opened.size()), SQLITE_STATIC);
        sqlite3_bind_double(s, 8, 0.5);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

void layerInserts(Database &db, int batch)
{
    Transaction t(db);
    const QString sql = QString::fromLatin1(kInsert);
    for (int i = 0; i < kInserts; ++i)
        db.execute(sql, {QStringLiteral("00"), QStringLiteral("001"), QStringLiteral("B%1-%2").arg(batch).arg(i),
                         QStringLiteral("Customer %1").arg(i), Currency::fromRaw(i * 125), (i % 2) != 0,
                         vb::Date(2024, 1, 1 + i % 28), 0.5});
    t.commit();
}

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void BM_Insert10k_RawSqlite(benchmark::State &state)
{
    auto db = freshDb("raw-insert-loop.db");
    int batch = 0;
    for (auto _ : state) rawInserts(db->handle(), batch++);
}
BENCHMARK(BM_Insert10k_RawSqlite)->Unit(benchmark::kMillisecond);

void BM_Insert10k_LayerExecute(benchmark::State &state)
{
    auto rawDb = freshDb("raw-insert.db");
    auto db = freshDb("layer-insert.db");
    int batch = 0;
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        rawInserts(rawDb->handle(), batch);
        raw += secondsSince(start);
        start = Clock::now();
        layerInserts(*db, batch++);
        const double l = secondsSince(start);
        layer += l;
        state.SetIterationTime(l);
    }
    state.counters["ratio_vs_raw"] = raw > 0 ? layer / raw : 0;
}
BENCHMARK(BM_Insert10k_LayerExecute)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- iterating 100,000 rows ----------------------------------------------------------

constexpr int kRows = 100000;

Database &bigDb()
{
    static std::shared_ptr<Database> db = [] {
        auto d = freshDb("big.db");
        for (int b = 0; b < kRows / kInserts; ++b) layerInserts(*d, b);
        return d;
    }();
    return *db;
}

struct RowSink {
    QString a, b, c, d, opened;
    double balance = 0, discount = 0;
    std::int64_t active = 0;
};

void rawIterate(sqlite3 *h, RowSink &sink)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(h, kSelect, -1, &s, nullptr);
    auto text = [s](int col) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, col)),
                                 sqlite3_column_bytes(s, col));
    };
    while (sqlite3_step(s) == SQLITE_ROW) {
        sink.a = text(0);
        sink.b = text(1);
        sink.c = text(2);
        sink.d = text(3);
        sink.balance = sqlite3_column_double(s, 4);
        sink.active = sqlite3_column_int64(s, 5);
        sink.opened = text(6);
        sink.discount = sqlite3_column_double(s, 7);
    }
    sqlite3_finalize(s);
}

void layerIterate(Database &db, std::vector<Variant> &row)
{
    Statement s(db, QString::fromLatin1(kSelect));
    row.resize(8);
    while (s.step())
        for (int i = 0; i < 8; ++i) row[std::size_t(i)] = s.value(i);
}

void BM_Iterate100k_RawSqlite(benchmark::State &state)
{
    Database &db = bigDb();
    RowSink sink;
    for (auto _ : state) {
        rawIterate(db.handle(), sink);
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_Iterate100k_RawSqlite)->Unit(benchmark::kMillisecond);

void BM_Iterate100k_LayerStatement(benchmark::State &state)
{
    Database &db = bigDb(); // built before any timing
    RowSink sink;
    std::vector<Variant> row;
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        rawIterate(db.handle(), sink);
        benchmark::DoNotOptimize(sink);
        raw += secondsSince(start);
        start = Clock::now();
        layerIterate(db, row);
        benchmark::DoNotOptimize(row);
        const double l = secondsSince(start);
        layer += l;
        state.SetIterationTime(l);
    }
    state.counters["ratio_vs_raw"] = raw > 0 ? layer / raw : 0;
}
BENCHMARK(BM_Iterate100k_LayerStatement)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
