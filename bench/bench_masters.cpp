// Master records against raw SQLite running the same statements, on 100,000
// customers (three branches of company 00) and 1,000,000 customer transactions:
//  - create and delete: a customer created through the creation procedure
//    (branch check, duplicate test, insert in one immediate transaction), then
//    deleted through the delete procedure (the row by ID and company, the
//    transaction test, the delete, in one immediate transaction), and the
//    customers list read again (opened in code order, its first page of 50
//    rows read). The raw side runs the same statements
//    with the bare API: the branch and duplicate tests, the insert, the row,
//    transaction test and delete, and the list's first 50 rows in its order.
//    Target ratio <= 3.
// Reports raw_ms, layer_ms and ratio (layer / raw).

#include "masters/core/MasterRecordChanges.h"
#include "masters/core/MasterRecords.h"

#include "db/database.h"
#include "db/recordset.h"
#include "schema/schema_builder.h"

#include "bench_company.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace {

struct MastersDb : bench::CompanyFile {
    MastersDb() : CompanyFile(QStringLiteral("masters.db"))
    {
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode) VALUES ('00', '000'), "
                                   "('00', '001'), ('00', '002')"));
        db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 100000) "
                                   "INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) SELECT '00', "
                                   "printf('%03d', i % 3), printf('C%06d', i), printf('Customer %06d', i) FROM k"));
        db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < "
                                   "1000000) INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Date) SELECT '00', "
                                   "printf('%03d', (i % 100000) % 3), printf('C%06d', i % 100000), '2026-01-01' "
                                   "FROM k"));
        db->execute(QStringLiteral("ANALYZE"));
    }
};

MastersDb &mastersDb()
{
    static MastersDb db;
    return db;
}

using bench::Clock;
using bench::msSince;

const char *const kListSql = "SELECT * FROM Debtors ORDER BY CompanyCode, BranchCode, Code";

// Statements prepared once and kept, as the program's layer keeps its
// statements: the raw side pays for the work, not for preparing again.
sqlite3_stmt *prepared(sqlite3 *h, const char *sql)
{
    // Made after the database, so finalized before it closes.
    static std::map<std::pair<sqlite3 *, const char *>, std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>> kept;
    auto it = kept.find({h, sql});
    if (it == kept.end())
        it = kept.emplace(std::make_pair(h, sql), std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>(
                                                          bench::raw::prepare(h, sql), &sqlite3_finalize))
                     .first;
    return it->second.get();
}

// Done with a kept statement until its next use.
void done(sqlite3_stmt *st)
{
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

bool exists(sqlite3 *h, const char *sql, std::initializer_list<const char *> texts)
{
    sqlite3_stmt *st = prepared(h, sql);
    int i = 1;
    for (const char *t : texts) sqlite3_bind_text(st, i++, t, -1, SQLITE_STATIC);
    const bool row = bench::raw::step(st);
    done(st);
    return row;
}

// The same statements with the bare API.
void rawCreateDeleteReread(sqlite3 *h)
{
    bench::raw::exec(h, "BEGIN IMMEDIATE");
    exists(h, "SELECT 1 FROM [Company Setup] WHERE CompanyCode = ? AND BranchCode = ?", {"00", "001"});
    exists(h, "SELECT 1 FROM Debtors WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?", {"00", "001", "NEW1"});
    sqlite3_stmt *ins =
            prepared(h, "INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES (?, ?, ?, ?)");
    for (int i = 1; const char *t : {"00", "001", "NEW1", "New customer"})
        sqlite3_bind_text(ins, i++, t, -1, SQLITE_STATIC);
    bench::raw::run(ins);
    done(ins);
    const sqlite3_int64 id = sqlite3_last_insert_rowid(h);
    bench::raw::exec(h, "COMMIT");

    bench::raw::exec(h, "BEGIN IMMEDIATE");
    sqlite3_stmt *row = prepared(h, "SELECT BranchCode, Code FROM [Debtors] WHERE ID = ? AND CompanyCode = ?");
    sqlite3_bind_int64(row, 1, id);
    sqlite3_bind_text(row, 2, "00", -1, SQLITE_STATIC);
    bench::raw::step(row);
    done(row);
    exists(h, "SELECT 1 FROM DrsTrans WHERE CompanyCode = ? AND BranchCode = ? AND Code = ? LIMIT 1",
           {"00", "001", "NEW1"});
    sqlite3_stmt *del = prepared(h, "DELETE FROM [Debtors] WHERE ID = ? AND CompanyCode = ?");
    sqlite3_bind_int64(del, 1, id);
    sqlite3_bind_text(del, 2, "00", -1, SQLITE_STATIC);
    bench::raw::run(del);
    done(del);
    bench::raw::exec(h, "COMMIT");

    // The list read again: its first page of 50 rows in the list's order.
    sqlite3_stmt *page = prepared(h, kListSql);
    for (int n = 0; n < 50 && bench::raw::step(page); ++n) {
        benchmark::DoNotOptimize(sqlite3_column_text(page, 3));
        benchmark::DoNotOptimize(sqlite3_column_text(page, 4));
    }
    done(page);
}

void layerCreateDeleteReread(Database &db)
{
    NewRecordRequest request;
    request.kind = MasterRecordKind::Customer;
    request.companyCode = QStringLiteral("00");
    request.branchCode = QStringLiteral("1");
    request.code = QStringLiteral("NEW1");
    request.name = QStringLiteral("New customer");
    if (!createMasterRecord(db, request).created) throw std::runtime_error("not created");
    const std::int64_t id = db.lastInsertRowId();
    if (!deleteMasterRecord(db, QStringLiteral("00"), MasterKind::Debtors, id).changed)
        throw std::runtime_error("not deleted");
    Recordset list(db, QString::fromLatin1(kListSql), RecordsetType::Dynaset);
    for (int n = 0; n < 50 && !list.eof(); ++n, list.moveNext()) {
        benchmark::DoNotOptimize(list.field(3).value());
        benchmark::DoNotOptimize(list.field(4).value());
    }
}

void BM_CreateDeleteReread(benchmark::State &state)
{
    MastersDb &m = mastersDb();
    sqlite3 *h = m.db->handle();
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        rawCreateDeleteReread(h);
        raw += msSince(t);
        t = Clock::now();
        layerCreateDeleteReread(*m.db);
        layer += msSince(t);
    }
    bench::finish(state, raw, layer);
}
BENCHMARK(BM_CreateDeleteReread)->Unit(benchmark::kMillisecond);

} // namespace
