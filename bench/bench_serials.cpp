// Looking a unit up in a register of 100,000 units and reading its trail of
// movements (400,000 in all, four per unit) against bare SQLite doing the
// same reads: the unit's row by company, serial number and stock code, then
// its movements in date order, the trail opened as the window's grid opens it
// (an updatable recordset). Target: ratio (look-up / raw) <= 1.5. Each
// iteration runs the raw reads and the register's one after the other on the
// next unit, so both see the same load.

#include "serials/core/SerialRegister.h"

#include "db/database.h"
#include "db/recordset.h"
#include "db/statement.h"

#include "bench_company.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using bench::Clock;

constexpr int kUnits = 100000;

struct Register {
    bench::CompanyFile file{QStringLiteral("serials.db")};

    Register()
    {
        Database &db = *file.db;
        db.beginTrans();
        db.execute(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) INSERT INTO "
                "SerialNumbers (CompanyCode, BranchCode, StockCode, [Desc], SerialNo, [Date], WarrantyDurationMonths, "
                "ServiceInterval, Location) SELECT '00', '000', 'S' || (i % 10), 'Unit', printf('SN%06d', i), "
                "'2024-01-31', 12, 6, 'Shop' FROM n"));
        db.execute(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 399999) INSERT INTO "
                "SerialNumberTransactions (CompanyCode, BranchCode, SerialNo, StockCode, Destination, [Date], "
                "Reference, DocType) SELECT '00', '000', printf('SN%06d', i / 4), 'S' || ((i / 4) % 10), 'C' || (i % "
                "97), date('2024-01-01', '+' || (i % 4) || ' months'), 'R' || i, 'IS' FROM n"));
        db.commitTrans();
        db.execute(QStringLiteral("ANALYZE"));
    }
};

int rawLookUp(sqlite3_stmt *unit, sqlite3_stmt *trail, const QByteArray &serial, const QByteArray &stock)
{
    int read = 0;
    sqlite3_bind_text(unit, 1, serial.constData(), int(serial.size()), SQLITE_STATIC);
    sqlite3_bind_text(unit, 2, stock.constData(), int(stock.size()), SQLITE_STATIC);
    while (sqlite3_step(unit) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(unit); ++c) read += sqlite3_column_bytes(unit, c) >= 0;
    sqlite3_reset(unit);
    sqlite3_bind_text(trail, 1, serial.constData(), int(serial.size()), SQLITE_STATIC);
    sqlite3_bind_text(trail, 2, stock.constData(), int(stock.size()), SQLITE_STATIC);
    while (sqlite3_step(trail) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(trail); ++c) read += sqlite3_column_bytes(trail, c) >= 0;
    sqlite3_reset(trail);
    return read;
}

void BM_SerialLookUpWithTrail(benchmark::State &state)
{
    Register reg;
    Database &db = *reg.file.db;
    sqlite3 *h = db.handle();
    sqlite3_stmt *unit = bench::raw::prepare(
            h, "SELECT ID, CompanyCode, BranchCode, StockCode, [Desc], SerialNo, [Date], WarrantyDurationMonths, "
               "InStock, ServiceInterval, ScheduledServiceDate, Specifications, UnitType, Notes, BudgetNotes, Budget, "
               "Location, Destination FROM SerialNumbers WHERE CompanyCode = '00' AND SerialNo = ?1 AND StockCode = "
               "?2 ORDER BY ID LIMIT 2");
    sqlite3_stmt *trail = bench::raw::prepare(
            h, "SELECT ID, CompanyCode, BranchCode, SerialNo, StockCode, Destination, [Date], Reference, DocType, "
               "SalesAccount, Period, DestinationType FROM SerialNumberTransactions WHERE CompanyCode = '00' AND "
               "SerialNo = ?1 AND StockCode = ?2 ORDER BY [Date], ID");
    double rawMs = 0, layerMs = 0;
    int next = 0;
    for (auto _ : state) {
        const int i = (next++ * 7919) % kUnits;
        const QString serial = QStringLiteral("SN%1").arg(i, 6, 10, QLatin1Char('0'));
        const QString stock = QStringLiteral("S%1").arg(i % 10);
        auto start = Clock::now();
        benchmark::DoNotOptimize(rawLookUp(unit, trail, serial.toUtf8(), stock.toUtf8()));
        rawMs += bench::msSince(start);
        start = Clock::now();
        const SerialLookup found = lookUpSerialUnit(db, QStringLiteral("00"), serial, stock);
        // The trail as the window's grid opens it: an updatable recordset read to its end.
        const SerialListQuery q = serialTrailQuery(QStringLiteral("00"), serial, stock);
        Recordset trailRows(db, q.sql, RecordsetType::Dynaset, q.binds);
        int moves = 0;
        for (; !trailRows.eof(); trailRows.moveNext()) {
            for (int c = 0; c < trailRows.fieldCount(); ++c) benchmark::DoNotOptimize(trailRows.field(c).value());
            ++moves;
        }
        const double l = bench::msSince(start);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
        if (!found.unit || moves != 4) state.SkipWithError("the unit or its trail was not found");
    }
    sqlite3_finalize(unit);
    sqlite3_finalize(trail);
    bench::finish(state, rawMs, layerMs);
}
BENCHMARK(BM_SerialLookUpWithTrail)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
