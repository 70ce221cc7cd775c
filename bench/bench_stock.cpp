// Stock items against bare SQLite doing the same work on the same connection.
// Each benchmark times both and reports raw_ms, layer_ms and ratio (layer /
// raw); the iteration time shown is the layer's. Targets:
//  - the stock master file over 50,000 items: its records opened, the first
//    item read and an item found by branch and code, at most 3x;
//  - a mark-up of the 50,000 items' selling price, at most 2x;
//  - the movement descriptions over 100,000 movements, at most 2x;
//  - a 50-line issue, a 50-line receipt and a 50-line transfer, each one
//    posting (the pre-pass's reads and the writes in one transaction), at
//    most 2x against bare SQLite writing the same rows;
//  - the write-off of a 10,000-row stock take, at most 2x.

#include "stock/core/MarkUp.h"
#include "stock/core/MovementDescriptions.h"
#include "stock/core/MovementPoster.h"
#include "stock/core/StockTakes.h"

#include "db/database.h"
#include "db/recordset.h"
#include "db/transaction.h"
#include "schema/schema_builder.h"
#include "shell/core/master_lookups.h"

#include "bench_company.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

namespace {

constexpr int kItems = 50000;
constexpr int kMovements = 100000;

struct StockBenchDb : bench::CompanyFile {
    StockBenchDb() : CompanyFile(QStringLiteral("company.db"))
    {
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

using bench::Clock;
using bench::finish;
using bench::msSince;

void rawExec(sqlite3 *h, const char *sql) { bench::raw::exec(h, sql); }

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

// ------------------------------------------------------------------ movements

constexpr int kLines = 50;
constexpr int kStockTakeRows = 10000;

struct MovementBenchDb : bench::CompanyFile {
    MovementBenchDb() : CompanyFile(QStringLiteral("company.db"), false)
    {
        Transaction t(*db);
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, EndOfFinPeriod, "
                                   "IssueUseAutoIncrement) VALUES ('00', '000', 'Main', '2024-12-31', 1), "
                                   "('00', '001', 'North', NULL, 0)"));
        for (int m = 1; m <= 12; ++m)
            db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, "
                                       "?, '00')"),
                        {m, Variant(vb::Date(QDate(2024, m, QDate(2024, m, 1).daysInMonth())))});
        for (const char *branch : {"000", "001"})
            db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                                       "INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, QtyInStock, "
                                       "AvgCost, SalesCode) SELECT '00', ?, printf('S%05d', i), printf('Item %05d', "
                                       "i), 1000000, 2.5, '4000' FROM k"),
                        {kStockTakeRows, QString::fromLatin1(branch)});
        t.commit();
    }
};

MovementBenchDb &benchDb()
{
    static MovementBenchDb b;
    return b;
}

using bench::raw::exec;

// Bare SQLite: per line the item read, its quantity and period column moved
// and the movement row written; the counter moved once; one transaction.
void rawMovement(sqlite3 *h, bool issue, bool receipt, const char *receiveBranch)
{
    exec(h, "BEGIN IMMEDIATE");
    exec(h, "UPDATE [Company Setup] SET LastIssueNo = LastIssueNo + 1 WHERE CompanyCode = '00' AND BranchCode = '000'");
    sqlite3_stmt *read = nullptr, *out = nullptr, *in = nullptr, *issueRow = nullptr, *receiptRow = nullptr;
    read = bench::raw::prepare(h, "SELECT ID, QtyInStock, AvgCost, SalesCode FROM StockMast WHERE CompanyCode = '00' AND "
                       "BranchCode = ? AND Code = ?");
    out = bench::raw::prepare(h, "UPDATE StockMast SET QtyInStock = QtyInStock - ?, Sales3 = Sales3 + ? WHERE ID = ?");
    in = bench::raw::prepare(h, "UPDATE StockMast SET QtyInStock = QtyInStock + ?, AvgCost = ?, LastPaid = ?, Purch3 = "
                       "Purch3 + ? WHERE ID = ?");
    issueRow = bench::raw::prepare(h, "INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, SalesAccount, "
                       "QtyIssued, Reference, [Date], UnitCost, Cost, UnitSell, Proceeds, Period, DocType, "
                       "IssueType) VALUES ('00', '000', ?, 'C1', ?, 1, '1', '2024-03-15', 2.5, 2.5, 3, 3, 3, "
                       "'IS', 'IssueToDebtor')");
    receiptRow = bench::raw::prepare(h, "INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Destination, SalesAccount, "
                       "QtyReceived, Reference, [Date], Cost, TotalCost, NewSellPrice, TotalSell, Period, DocType, "
                       "ReceiptType) VALUES ('00', ?, ?, 'S1', ?, 1, '1', '2024-03-15', 2.5, 2.5, 0, 0, 3, 'RS', "
                       "'ReceiptCreditor')");
    char code[16];
    for (int i = 1; i <= kLines; ++i) {
        std::snprintf(code, sizeof code, "S%05d", i);
        auto item = [&](const char *branch, sqlite3_int64 &id) {
            sqlite3_bind_text(read, 1, branch, -1, SQLITE_STATIC);
            sqlite3_bind_text(read, 2, code, -1, SQLITE_TRANSIENT);
            if (bench::raw::step(read)) id = sqlite3_column_int64(read, 0);
            sqlite3_reset(read);
        };
        sqlite3_int64 id = 0;
        if (issue) {
            item("000", id);
            sqlite3_bind_double(out, 1, 1);
            sqlite3_bind_double(out, 2, 1);
            sqlite3_bind_int64(out, 3, id);
            bench::raw::run(out);
            sqlite3_bind_text(issueRow, 1, code, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(issueRow, 2, "4000", -1, SQLITE_STATIC);
            bench::raw::run(issueRow);
        }
        if (receipt) {
            item(receiveBranch, id);
            sqlite3_bind_double(in, 1, 1);
            sqlite3_bind_double(in, 2, 2.5);
            sqlite3_bind_double(in, 3, 2.5);
            sqlite3_bind_double(in, 4, 1);
            sqlite3_bind_int64(in, 5, id);
            bench::raw::run(in);
            sqlite3_bind_text(receiptRow, 1, receiveBranch, -1, SQLITE_STATIC);
            sqlite3_bind_text(receiptRow, 2, code, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(receiptRow, 3, "4000", -1, SQLITE_STATIC);
            bench::raw::run(receiptRow);
        }
    }
    for (sqlite3_stmt *s : {read, out, in, issueRow, receiptRow}) sqlite3_finalize(s);
    exec(h, "COMMIT");
}

StockMovement movement(MovementKind kind, StockMovementMode mode)
{
    StockMovement m;
    m.kind = kind;
    m.header.company = QStringLiteral("00");
    m.header.branch = QStringLiteral("000");
    m.header.toBranch = QStringLiteral("001");
    m.header.reference = QStringLiteral("1");
    m.header.date = vb::Date(2024, 3, 15);
    m.header.destination = QStringLiteral("C1");
    m.header.mode = mode;
    for (int i = 1; i <= kLines; ++i) {
        MovementLine l;
        l.lineId = i;
        l.stockCode = QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
        l.quantity = 1;
        l.unitCost = 2.5;
        l.totalCost = Currency::fromDouble(2.5);
        l.unitSell = Currency(3);
        l.totalSell = Currency(3);
        m.lines.push_back(l);
    }
    return m;
}

void benchMovement(benchmark::State &state, MovementKind kind, StockMovementMode mode, bool issue, bool receipt,
                   const char *receiveBranch)
{
    MovementBenchDb &b = benchDb();
    const StockMovement m = movement(kind, mode);
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        rawMovement(b.db->handle(), issue, receipt, receiveBranch);
        raw += msSince(t);
        t = Clock::now();
        MovementPoster poster(*b.db);
        const MovementOutcome r = poster.post(m);
        const double l = msSince(t);
        if (!r.posted()) state.SkipWithError("posting refused");
        layer += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, raw, layer);
}

void BM_StockIssue_50Lines(benchmark::State &state)
{
    benchMovement(state, MovementKind::Issue, StockMovementMode::Plain, true, false, "000");
}
BENCHMARK(BM_StockIssue_50Lines)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StockReceipt_50Lines(benchmark::State &state)
{
    benchMovement(state, MovementKind::Receipt, StockMovementMode::Plain, false, true, "000");
}
BENCHMARK(BM_StockReceipt_50Lines)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StockTransfer_50Lines(benchmark::State &state)
{
    benchMovement(state, MovementKind::Issue, StockMovementMode::Transfer, true, true, "001");
}
BENCHMARK(BM_StockTransfer_50Lines)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StockTakeWriteOff_10000Rows(benchmark::State &state)
{
    MovementBenchDb &b = benchDb();
    static int take = 0; // IDs stay unique across the runs of this benchmark
    double raw = 0, layer = 0;
    // A take of every item of branch 000, counted one short of half the rows and one over the rest.
    auto snapshot = [&](const QString &id) {
        takeStockSnapshot(*b.db, QStringLiteral("00"), {id, QStringLiteral("000"), {}, vb::Date(2024, 3, 15)});
        b.db->execute(QStringLiteral("UPDATE StockTake SET StockCount = QtyInStock + CASE WHEN rowid % 2 = 0 THEN 1 "
                                     "ELSE -1 END WHERE StockTakeID = ?"),
                      {id});
    };
    for (auto _ : state) {
        const QString rawId = QStringLiteral("R%1").arg(++take);
        snapshot(rawId);
        const QByteArray rawIdUtf8 = rawId.toUtf8();
        auto t = Clock::now();
        {
            sqlite3 *h = b.db->handle();
            exec(h, "BEGIN IMMEDIATE");
            sqlite3_stmt *rows = nullptr, *item = nullptr, *move = nullptr, *issueRow = nullptr, *receiptRow = nullptr,
                         *posted = nullptr;
            rows = bench::raw::prepare(h, "SELECT rowid, BranchCode, Code, QtyInStock, StockCount FROM StockTake WHERE "
                               "CompanyCode = '00' AND StockTakeID = ? ORDER BY BranchCode, Code");
            item = bench::raw::prepare(h, "SELECT ID, AvgCost, SellPrice, SalesCode FROM StockMast WHERE CompanyCode = '00' "
                               "AND BranchCode = ? AND Code = ?");
            move = bench::raw::prepare(h, "UPDATE StockMast SET QtyInStock = QtyInStock + ?, Sales3 = Sales3 + ?, Purch3 = "
                               "Purch3 + ? WHERE ID = ?");
            issueRow = bench::raw::prepare(h, "INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, SalesAccount, "
                               "QtyIssued, Reference, [Date], UnitCost, Cost, UnitSell, Proceeds, Period, DocType, "
                               "IssueType) VALUES ('00', ?, ?, 'W/OFF', ?, ?, ?, '2024-03-15', ?, ?, ?, ?, 3, 'WO', "
                               "'W/OFF')");
            receiptRow = bench::raw::prepare(h, "INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Destination, "
                               "SalesAccount, QtyReceived, Reference, [Date], Cost, TotalCost, NewSellPrice, "
                               "TotalSell, Period, DocType, ReceiptType) VALUES ('00', ?, ?, 'W/OFF', ?, ?, ?, "
                               "'2024-03-15', ?, ?, ?, ?, 3, 'WO', 'W/OFF')");
            posted = bench::raw::prepare(h, "UPDATE StockTake SET Posted = 1 WHERE rowid = ? AND Posted = 0");
            sqlite3_bind_text(rows, 1, rawIdUtf8.constData(), -1, SQLITE_STATIC);
            while (bench::raw::step(rows)) {
                const double d = sqlite3_column_double(rows, 4) - sqlite3_column_double(rows, 3);
                sqlite3_bind_value(item, 1, sqlite3_column_value(rows, 1));
                sqlite3_bind_value(item, 2, sqlite3_column_value(rows, 2));
                if (bench::raw::step(item)) {
                    const double avg = sqlite3_column_double(item, 1);
                    sqlite3_bind_double(move, 1, d);
                    sqlite3_bind_double(move, 2, d < 0 ? -d : 0);
                    sqlite3_bind_double(move, 3, d > 0 ? d : 0);
                    sqlite3_bind_int64(move, 4, sqlite3_column_int64(item, 0));
                    bench::raw::run(move);
                    sqlite3_stmt *row = d < 0 ? issueRow : receiptRow;
                    const double q = d < 0 ? -d : d;
                    sqlite3_bind_value(row, 1, sqlite3_column_value(rows, 1));
                    sqlite3_bind_value(row, 2, sqlite3_column_value(rows, 2));
                    sqlite3_bind_value(row, 3, sqlite3_column_value(item, 3));
                    sqlite3_bind_double(row, 4, q);
                    sqlite3_bind_text(row, 5, rawIdUtf8.constData(), -1, SQLITE_STATIC);
                    sqlite3_bind_double(row, 6, avg);
                    sqlite3_bind_double(row, 7, q * avg);
                    sqlite3_bind_value(row, 8, sqlite3_column_value(item, 2));
                    sqlite3_bind_double(row, 9, q * sqlite3_column_double(item, 2));
                    bench::raw::run(row);
                }
                sqlite3_reset(item);
                sqlite3_bind_int64(posted, 1, sqlite3_column_int64(rows, 0));
                bench::raw::run(posted);
            }
            for (sqlite3_stmt *s : {rows, item, move, issueRow, receiptRow, posted}) sqlite3_finalize(s);
            exec(h, "COMMIT");
        }
        raw += msSince(t);

        const QString id = QStringLiteral("L%1").arg(take);
        snapshot(id);
        t = Clock::now();
        WriteOffResult r = writeOffStockTake(*b.db, QStringLiteral("00"), {id, {}, {}}, vb::Date(2024, 3, 15));
        const double l = msSince(t);
        if (!r.done() || r.rowsPosted != kStockTakeRows)
            state.SkipWithError(
                    (r.refusal ? r.refusal->text.replace(u'\n', u' ') : QStringLiteral("rows")).toStdString().c_str());
        layer += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, raw, layer);
}
BENCHMARK(BM_StockTakeWriteOff_10000Rows)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
