// Production against bare SQLite doing the same work on the same connection.
// Target: issuing a 50-line work ticket (the session's work list read, each
// material's stock item read, moved and its Issues and WorkInProgress rows
// written, the list emptied, in one transaction) at most 2x a bare SQLite
// transaction writing the same rows. The list is retrieved, untimed, before
// each run, under a new ticket number.

#include "manufacturing/core/Production.h"

#include "db/database.h"
#include "db/transaction.h"

#include "bench_company.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>

namespace {

constexpr int kLines = 50;

struct ProductionBenchDb : bench::CompanyFile {
    ProductionBenchDb() : CompanyFile(QStringLiteral("company.db"))
    {
        db->attach(dir.filePath(QStringLiteral("rpt.db")), QStringLiteral("rpt"), AttachMode::Create);
        Transaction t(*db);
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, EndOfFinPeriod) VALUES "
                                   "('00', '000', '2024-12-31')"));
        for (int m = 1; m <= 12; ++m)
            db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES "
                                       "(?, ?, '00')"),
                        {m, Variant(vb::Date(QDate(2024, m, QDate(2024, m, 1).daysInMonth())))});
        db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                                   "INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, QtyInStock, "
                                   "SalesCode) SELECT '00', '000', printf('M%05d', i), printf('Material %05d', i), "
                                   "1e9, '4000' FROM k"),
                    {kLines});
        db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                                   "INSERT INTO BillOfMaterials (CompanyCode, BranchCode, FinishedGoods, Description, "
                                   "MaterialCode, QuantityProduced, QuantityRequired, CostValue) SELECT '00', '000', "
                                   "'K1', 'Kit', printf('M%05d', i), 1, 2, 2.5 FROM k"),
                    {kLines});
        t.commit();
    }
    int ticket = 0;
};

ProductionBenchDb &benchDb()
{
    static ProductionBenchDb b;
    return b;
}

using bench::Clock;
using bench::finish;
using bench::msSince;

// The same rows by hand: the list read, each item read, moved, its two rows written.
void rawIssue(sqlite3 *h, const char *ticket)
{
    bench::raw::exec(h, "BEGIN IMMEDIATE");
    sqlite3_stmt *list = bench::raw::prepare(h, "SELECT BranchCode, RawMaterial, QuantityToIssue, OriginalCost FROM "
                                                "rpt.WorkInProgressTmp ORDER BY ID");
    sqlite3_stmt *read = bench::raw::prepare(h, "SELECT ID, QtyInStock, SalesCode, StockName FROM StockMast WHERE "
                                                "CompanyCode = '00' AND BranchCode = ? AND Code = ?");
    sqlite3_stmt *out = bench::raw::prepare(h, "UPDATE StockMast SET QtyInStock = QtyInStock - ?, Sales3 = Sales3 + ? "
                                               "WHERE ID = ?");
    sqlite3_stmt *issueRow = bench::raw::prepare(
            h, "INSERT INTO Issues (CompanyCode, BranchCode, StockCode, Destination, SalesAccount, QtyIssued, "
               "Reference, [Date], UnitCost, Cost, UnitSell, Proceeds, Period, DocType, [Desc]) VALUES ('00', ?, ?, "
               "?, ?, ?, 'ISS1', '2024-03-15', ?, ?, ?, ?, 3, 'WP', ?)");
    sqlite3_stmt *wip = bench::raw::prepare(
            h, "INSERT INTO WorkInProgress (BranchCode, CompanyCode, FinishedGood, RawMaterial, IssueNo, JobNo, "
               "QuantityIssued, FinishedGoodsRequired, OriginalCost, ActualCost, DateOfIssue) VALUES (?, '00', 'K1', "
               "?, 'ISS1', ?, ?, 1, ?, ?, '2024-03-15')");
    while (bench::raw::step(list)) {
        const std::string branch = reinterpret_cast<const char *>(sqlite3_column_text(list, 0));
        const std::string code = reinterpret_cast<const char *>(sqlite3_column_text(list, 1));
        const double q = sqlite3_column_double(list, 2);
        const double unit = sqlite3_column_double(list, 3);
        sqlite3_bind_text(read, 1, branch.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(read, 2, code.c_str(), -1, SQLITE_TRANSIENT);
        if (!bench::raw::step(read)) break;
        const sqlite3_int64 id = sqlite3_column_int64(read, 0);
        const std::string sales = reinterpret_cast<const char *>(sqlite3_column_text(read, 2));
        const std::string name = reinterpret_cast<const char *>(sqlite3_column_text(read, 3));
        sqlite3_reset(read);
        sqlite3_bind_double(out, 1, q);
        sqlite3_bind_double(out, 2, q);
        sqlite3_bind_int64(out, 3, id);
        bench::raw::run(out);
        const double amount = q * unit;
        sqlite3_bind_text(issueRow, 1, branch.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(issueRow, 2, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(issueRow, 3, ticket, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(issueRow, 4, sales.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(issueRow, 5, q);
        sqlite3_bind_double(issueRow, 6, unit);
        sqlite3_bind_double(issueRow, 7, amount);
        sqlite3_bind_double(issueRow, 8, unit);
        sqlite3_bind_double(issueRow, 9, amount);
        sqlite3_bind_text(issueRow, 10, name.c_str(), -1, SQLITE_TRANSIENT);
        bench::raw::run(issueRow);
        sqlite3_bind_text(wip, 1, branch.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(wip, 2, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(wip, 3, ticket, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(wip, 4, q);
        sqlite3_bind_double(wip, 5, amount);
        sqlite3_bind_double(wip, 6, amount);
        bench::raw::run(wip);
    }
    for (sqlite3_stmt *s : {list, read, out, issueRow, wip}) sqlite3_finalize(s);
    bench::raw::exec(h, "DELETE FROM rpt.WorkInProgressTmp");
    bench::raw::exec(h, "COMMIT");
}

void BM_ProductionIssue_50Lines(benchmark::State &state)
{
    ProductionBenchDb &b = benchDb();
    const vb::Date date(QDate(2024, 3, 15));
    double raw = 0, layer = 0;
    for (auto _ : state) {
        const QString rawTicket = QStringLiteral("R%1").arg(++b.ticket);
        production::retrieveShortItems(
                *b.db, {QStringLiteral("00"), rawTicket, QStringLiteral("K1"), QStringLiteral("ISS1"), 1});
        auto t = Clock::now();
        rawIssue(b.db->handle(), rawTicket.toUtf8().constData());
        raw += msSince(t);

        const QString ticket = QStringLiteral("T%1").arg(b.ticket);
        production::retrieveShortItems(*b.db,
                                       {QStringLiteral("00"), ticket, QStringLiteral("K1"), QStringLiteral("ISS1"), 1});
        t = Clock::now();
        const production::RunResult r = production::issueIntoProduction(
                *b.db, {QStringLiteral("00"), ticket, QStringLiteral("K1"), QStringLiteral("ISS1"), date, 1, false});
        const double l = msSince(t);
        if (r.refusal || r.rowsWritten != kLines) state.SkipWithError("issue refused");
        layer += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, raw, layer);
}
BENCHMARK(BM_ProductionIssue_50Lines)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
