// The pick lists against raw SQLite over the same rows, at 10,000 and 100,000
// customers (Arg: the row count), in the company template's Debtors table:
//  - build: the customer list's recordset opened, its grid model bound and the
//    first page (50 rows, code and name) read, against the raw query stepping
//    the same 50 rows. Target ratio <= 5.
//  - reorder: the same for the name order. Target ratio <= 5.
//  - code search: the first record at or after a code, made current and found
//    in the grid, against one indexed raw lookup. Target ratio <= 3, flat in
//    the row count.
//  - type-ahead: the completion of a code box, against the same raw lookup.
//  - build and position: the customer list opened and positioned on a code
//    against the same reads with the raw API (first page, look-up, the row's
//    place, the page there). Target ratio <= 3.
//  - the job card list: 50,000 cards opened (its recordset, its grid model and
//    the first screen shown, each card's number and customer's name) against
//    the bare statement of the list's rows with their customers' names,
//    stepped to its end with the bare API. Target: the list opens under 100 ms
//    (layer_ms); the ratio stays well below 1.
// Each reports raw_ms, layer_ms and ratio (layer / raw).

#include "picklists/core/PickListSources.h"
#include "picklists/core/PickSearch.h"
#include "picklists/core/list_sources.h"

#include "db/database.h"
#include "db/recordset.h"
#include "db/statement.h"
#include "schema/schema_builder.h"
#include "ui/RecordsetModel.h"

#include "bench_company.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <memory>
#include <random>

namespace {

// 60% of the customers in branch 000, 40% in branch 001, all of company 00.
struct PickDb : bench::CompanyFile {
    int rows = 0;

    explicit PickDb(int n) : CompanyFile(QStringLiteral("pick.db")), rows(n)
    {
        db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                                   "INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) "
                                   "SELECT '00', CASE WHEN i % 5 < 3 THEN '000' ELSE '001' END, printf('C%06d', i), "
                                   "printf('Customer %06d', (i * 7919) % ?) FROM k"),
                    {Variant(n), Variant(n)});
    }
};

PickDb &pickDb(int n)
{
    static std::map<int, std::unique_ptr<PickDb>> dbs;
    auto &p = dbs[n];
    if (!p) p = std::make_unique<PickDb>(n);
    return *p;
}

using bench::Clock;
using bench::finish;
using bench::msSince;

// The first 50 rows' code and name with the raw API.
void rawFirstPage(sqlite3 *h, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    for (int n = 0; n < 50 && sqlite3_step(st) == SQLITE_ROW; ++n) {
        const int code = 3, name = 4; // Debtors: ID, CompanyCode, BranchCode, Code, LedgName, ...
        const QString c = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, code)));
        const QString m = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, name)));
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(m);
    }
    sqlite3_finalize(st);
}

std::vector<GridColumn> customerColumns()
{
    GridColumn code, name, company, branch;
    code.field = QStringLiteral("Code");
    name.field = QStringLiteral("LedgName");
    company.field = QStringLiteral("CompanyCode");
    company.visible = false;
    branch.field = QStringLiteral("BranchCode");
    branch.visible = false;
    return {code, name, company, branch};
}

// The list as its builder makes it: recordset, model, first page shown.
void layerFirstPage(Database &db, const QString &sql)
{
    Recordset rs(db, sql, RecordsetType::Dynaset);
    RecordsetModel model;
    model.setColumns(customerColumns());
    model.setRecordset(&rs);
    if (model.rowCount() > 0) rs.moveFirst();
    for (int r = 0; r < 50 && r < model.rowCount(); ++r) {
        const QString c = model.cellText(r, 0);
        const QString m = model.cellText(r, 1);
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(m);
    }
}

void openBench(benchmark::State &state, PickListKind kind, bool byName)
{
    PickDb &p = pickDb(int(state.range(0)));
    const QString sql = byName ? nameOrderStatement(kind) : codeOrderStatement(kind);
    const QByteArray raw = sql.toUtf8();
    double rawMs = 0, layerMs = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        rawFirstPage(p.db->handle(), raw.constData());
        rawMs += msSince(t);
        t = Clock::now();
        layerFirstPage(*p.db, sql);
        const double l = msSince(t);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, rawMs, layerMs);
}

void BM_PickList_BuildFirstPage(benchmark::State &state) { openBench(state, PickListKind::Customers, false); }
BENCHMARK(BM_PickList_BuildFirstPage)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PickList_ReorderByName(benchmark::State &state) { openBench(state, PickListKind::Customers, true); }
BENCHMARK(BM_PickList_ReorderByName)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// One indexed lookup with the raw API: the first code at or after a text in a branch.
struct RawLookup {
    sqlite3_stmt *st = nullptr;
    explicit RawLookup(sqlite3 *h)
    {
        sqlite3_prepare_v2(h,
                           "SELECT rowid, Code FROM Debtors WHERE CompanyCode = ? AND BranchCode = ? AND Code >= ? "
                           "ORDER BY Code LIMIT 1",
                           -1, &st, nullptr);
    }
    ~RawLookup() { sqlite3_finalize(st); }
    std::int64_t find(const QByteArray &branch, const QByteArray &code)
    {
        sqlite3_bind_text(st, 1, "00", 2, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, branch.constData(), int(branch.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        std::int64_t rowid = 0;
        if (sqlite3_step(st) == SQLITE_ROW) rowid = sqlite3_column_int64(st, 0);
        sqlite3_reset(st);
        return rowid;
    }
};

void BM_PickList_CodeSearch(benchmark::State &state)
{
    PickDb &p = pickDb(int(state.range(0)));
    Recordset rs(*p.db, codeOrderStatement(PickListKind::Customers), RecordsetType::Dynaset);
    RecordsetModel model;
    model.setColumns(customerColumns());
    model.setRecordset(&rs);
    RawLookup raw(p.db->handle());
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(1, p.rows);
    double rawMs = 0, layerMs = 0;
    for (auto _ : state) {
        // A code of branch 001: the search passes the whole of branch 000 first.
        int i = pick(rng);
        while (i % 5 < 3) i = pick(rng);
        const QString code = QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'));
        const QByteArray c = code.toUtf8();
        auto t = Clock::now();
        benchmark::DoNotOptimize(raw.find("001", c));
        rawMs += msSince(t);
        t = Clock::now();
        const auto hit = locateFirstAtOrAfter(rs, QStringLiteral("Code"), code);
        if (!hit) state.SkipWithError("not found");
        rs.setBookmark(*hit);
        benchmark::DoNotOptimize(model.currentRow());
        const double l = msSince(t);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, rawMs, layerMs);
}
BENCHMARK(BM_PickList_CodeSearch)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PickList_TypeAhead(benchmark::State &state)
{
    PickDb &p = pickDb(int(state.range(0)));
    RawLookup raw(p.db->handle());
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pick(1, p.rows);
    double rawMs = 0, layerMs = 0;
    for (auto _ : state) {
        int i = pick(rng);
        while (i % 5 >= 3) i = pick(rng);
        const QString typed = QStringLiteral("C%1").arg(i / 10, 5, 10, QLatin1Char('0')); // a prefix of codes
        const QByteArray c = typed.toUtf8();
        auto t = Clock::now();
        benchmark::DoNotOptimize(raw.find("000", c));
        rawMs += msSince(t);
        t = Clock::now();
        const auto done = autoComplete(*p.db, MasterKind::Debtors, QStringLiteral("00"), QStringLiteral("000"), typed);
        benchmark::DoNotOptimize(done);
        const double l = msSince(t);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, rawMs, layerMs);
}
BENCHMARK(BM_PickList_TypeAhead)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The customer list built and positioned on a code: the list opened, its
// first page shown, the first code at or after the one typed found in list
// order (group by group of company and branch), the grid moved there and the
// page from there shown. The raw side does the same reads with the bare API:
// the first 50 rows, the indexed look-up in each group until one holds such a
// code, the found row's place in the list (the rows before it counted, as a
// grid needs it to scroll there) and the 50 rows from it. Target ratio <= 3.
struct RawPosition {
    bench::raw::Stmt inGroup, nextGroup, before, page;
    explicit RawPosition(sqlite3 *h)
        : inGroup(h, "SELECT CompanyCode, BranchCode, Code FROM Debtors WHERE CompanyCode = ? AND BranchCode = ? "
                     "AND Code >= ? ORDER BY CompanyCode, BranchCode, Code LIMIT 1"),
          nextGroup(h, "SELECT CompanyCode, BranchCode FROM Debtors WHERE (CompanyCode, BranchCode) > (?, ?) "
                       "ORDER BY CompanyCode, BranchCode, Code LIMIT 1"),
          before(h, "SELECT count(*) FROM Debtors WHERE (CompanyCode, BranchCode, Code) < (?, ?, ?)"),
          page(h, "SELECT * FROM Debtors WHERE (CompanyCode, BranchCode, Code) >= (?, ?, ?) "
                  "ORDER BY CompanyCode, BranchCode, Code LIMIT 50")
    {
    }
    static QByteArray textOf(sqlite3_stmt *st, int c)
    {
        return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    }
    void run(sqlite3 *h, const char *listSql, const QByteArray &code)
    {
        rawFirstPage(h, listSql);
        QByteArray company = "00", branch = "000", found;
        for (;;) {
            inGroup.text(1, company.constData());
            inGroup.text(2, branch.constData());
            inGroup.text(3, code.constData());
            const bool hit = inGroup.step();
            if (hit) found = textOf(inGroup, 2);
            inGroup.reset();
            if (hit) break;
            nextGroup.text(1, company.constData());
            nextGroup.text(2, branch.constData());
            const bool more = nextGroup.step();
            if (more) {
                company = textOf(nextGroup, 0);
                branch = textOf(nextGroup, 1);
            }
            nextGroup.reset();
            if (!more) return;
        }
        for (bench::raw::Stmt *st : {&before, &page}) {
            st->text(1, company.constData());
            st->text(2, branch.constData());
            st->text(3, found.constData());
        }
        if (before.step()) benchmark::DoNotOptimize(sqlite3_column_int64(before, 0));
        before.reset();
        while (page.step()) {
            const QString m = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(page, 4)));
            benchmark::DoNotOptimize(m);
        }
        page.reset();
    }
};

void BM_PickList_BuildAndPosition(benchmark::State &state)
{
    PickDb &p = pickDb(int(state.range(0)));
    const QString sql = codeOrderStatement(PickListKind::Customers);
    const QByteArray rawSql = sql.toUtf8();
    RawPosition raw(p.db->handle());
    std::mt19937 rng(13);
    std::uniform_int_distribution<int> pick(1, p.rows);
    double rawMs = 0, layerMs = 0;
    for (auto _ : state) {
        const QString code = QStringLiteral("C%1").arg(pick(rng), 6, 10, QLatin1Char('0'));
        auto t = Clock::now();
        raw.run(p.db->handle(), rawSql.constData(), code.toUtf8());
        rawMs += msSince(t);
        t = Clock::now();
        {
            Recordset rs(*p.db, sql, RecordsetType::Dynaset);
            RecordsetModel model;
            model.setColumns(customerColumns());
            model.setRecordset(&rs);
            for (int r = 0; r < 50 && r < model.rowCount(); ++r) benchmark::DoNotOptimize(model.cellText(r, 0));
            const auto hit = locateFirstAtOrAfter(rs, QStringLiteral("Code"), code);
            if (!hit) state.SkipWithError("not found");
            rs.setBookmark(*hit);
            const int row = model.currentRow();
            for (int r = row; r < row + 50 && r < model.rowCount(); ++r) benchmark::DoNotOptimize(model.cellText(r, 1));
        }
        const double l = msSince(t);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, rawMs, layerMs);
}
BENCHMARK(BM_PickList_BuildAndPosition)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// 50,000 job cards of one company, every fifth without item lines.
struct JobCardDb : bench::CompanyFile {
    JobCardDb() : CompanyFile(QStringLiteral("jobs.db"))
    {
        db->execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', "
                                   "'C1', 'Customer one')"));
        db->execute(QStringLiteral(
                "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 50000) "
                "INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode, CustomerOrderNo, Details2) "
                "SELECT '00', '000', CAST(i AS TEXT), 'C1', printf('ORD%d', i % 97), printf('Job %d', i) FROM k"));
        db->execute(QStringLiteral(
                "INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description) "
                "SELECT CompanyCode, BranchCode, JobCardNo, 'ITEM' FROM JobCards WHERE CAST(JobCardNo AS INTEGER) % 5 "
                "<> 0"));
    }
};

// The list's rows with their customers' names, every row stepped and every
// column read with the bare API (what a list that copies its rows at open
// reads), the first 50 rows' texts made as the grid shows them.
const char *const kJobCardRowsSql =
        "SELECT j.JobCardNo, j.CustCode, d.LedgName, j.[Date], j.CustomerOrderNo, j.Details2, j.Details3 "
        "FROM JobCards AS j LEFT JOIN Debtors AS d ON d.CompanyCode = j.CompanyCode AND d.BranchCode = j.BranchCode "
        "AND d.Code = j.CustCode WHERE j.CompanyCode = '00' ORDER BY CAST(j.JobCardNo AS INTEGER) DESC, "
        "j.JobCardNo DESC";

void rawJobCards(sqlite3 *h)
{
    bench::raw::Stmt st(h, kJobCardRowsSql);
    const int columns = sqlite3_column_count(st);
    std::int64_t n = 0;
    while (st.step()) {
        for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        if (n < 50) {
            const QString no = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                                                 sqlite3_column_bytes(st, 0));
            benchmark::DoNotOptimize(no);
        }
        ++n;
    }
    benchmark::DoNotOptimize(n);
}

void BM_JobCardList_Open(benchmark::State &state)
{
    static JobCardDb j;
    const ListSource src = jobCardsSource(QStringLiteral("00"), {});
    double rawMs = 0, layerMs = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        rawJobCards(j.db->handle());
        rawMs += msSince(t);
        t = Clock::now();
        {
            Recordset rs(*j.db, src.sql, RecordsetType::Snapshot, src.binds);
            GridColumn number = GridColumn::of(QStringLiteral("JobCardNo")),
                       customer = GridColumn::of(QStringLiteral("LedgName"));
            customer.lookupFields = {QStringLiteral("BranchCode"), QStringLiteral("CustCode")};
            customer.lookup = jobCardCustomerName(*j.db, QStringLiteral("00"));
            RecordsetModel model;
            model.setColumns({number, customer});
            model.setRecordset(&rs);
            for (int r = 0; r < 50 && r < model.rowCount(); ++r) {
                benchmark::DoNotOptimize(model.cellText(r, 0));
                benchmark::DoNotOptimize(model.cellText(r, 1));
            }
        }
        const double l = msSince(t);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, rawMs, layerMs);
}
BENCHMARK(BM_JobCardList_Open)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
