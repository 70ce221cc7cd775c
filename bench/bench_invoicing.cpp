// The document form's look-ups against a bare SQLite baseline on the same data:
//  - a stock item found by (company, branch, code) among 50,000 items, 1,000
//    look-ups per iteration: findStockItem against a bare indexed SELECT of the
//    same columns (target: ratio_vs_raw at most 3);
//  - a 500-line sales order loaded as document lines (lines figured, VAT rule
//    applied) among 20,000 other order lines, against the bare query reading
//    the same rows (target: at most 2).
// Each iteration runs the raw loop and the layer's loop one after the other, so
// both see the same machine load; ratio_vs_raw is the layer's time over the raw.

#include "invoicing/core/DocumentLookups.h"
#include "invoicing/core/SalesOrderLoader.h"

#include "db/database.h"
#include "db/transaction.h"
#include "schema/schema_builder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <random>

namespace {

constexpr int kBranches = 5;
constexpr int kItemsPerBranch = 10000;
constexpr int kLookups = 1000;
constexpr int kOrderLines = 500;
constexpr int kOtherOrderLines = 20000;

const char *kRawLookup = "SELECT ID, CompanyCode, BranchCode, Code, StockName, UNIT, SellPrice, ListA, ListB, ListC, "
                         "ListD, ListE, ListF, VAT, AvgCost, PurchaseCode, Summarise, SummaryOrder FROM StockMast "
                         "WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?";
const char *kRawOrder =
        "SELECT so.StockCode, so.Description, so.OrderQuantity, so.QuantityDelivered, so.QuotedPrice, so.BranchCode, "
        "so.CustOrderNumber, so.IntOrderNumber, sm.VAT, sm.UNIT FROM SalesOrders so LEFT JOIN StockMast sm "
        "ON sm.CompanyCode = so.CompanyCode AND sm.BranchCode = so.BranchCode AND sm.Code = so.StockCode "
        "WHERE so.CompanyCode = ? AND so.CustomerCode = ? AND so.Completed = 0 AND so.Cancelled = 0 "
        "AND so.OrderQuantity - so.QuantityDelivered >= ? AND so.CustOrderNumber = ? ORDER BY so.StockCode, so.rowid";

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

QString branchOf(int b) { return QStringLiteral("%1").arg(b, 3, 10, QLatin1Char('0')); }
QString codeOf(int i) { return QStringLiteral("ITEM%1").arg(i, 6, 10, QLatin1Char('0')); }

Database &companyDb()
{
    static QTemporaryDir dir;
    static std::shared_ptr<Database> db = [] {
        const QString path = dir.filePath(QStringLiteral("company.db"));
        createCompanyDatabase(path);
        auto d = Database::open(path);
        Transaction t(*d);
        for (int b = 0; b < kBranches; ++b)
            for (int i = 0; i < kItemsPerBranch; ++i)
                d->execute(QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, "
                                          "SellPrice, ListA, AvgCost, VAT, UNIT) VALUES ('00', ?, ?, ?, ?, ?, ?, "
                                          "14, 'EA')"),
                           {Variant(branchOf(b)), Variant(codeOf(i)), Variant(QStringLiteral("Stock item %1").arg(i)),
                            Variant(Currency(10 + i % 90)), Variant(Currency(9 + i % 90)), Variant(5.5)});
        for (int i = 0; i < kOrderLines + kOtherOrderLines; ++i) {
            const bool ours = i < kOrderLines;
            d->execute(QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, Description, "
                                      "CustomerCode, CustOrderNumber, IntOrderNumber, OrderQuantity, "
                                      "QuantityDelivered, QuotedPrice) VALUES ('00', '000', ?, 'Ordered', ?, ?, ?, "
                                      "10, 4, 2.5)"),
                       {Variant(codeOf(i % kItemsPerBranch)),
                        Variant(ours ? QStringLiteral("C1") : QStringLiteral("C%1").arg(2 + i % 97)),
                        Variant(ours ? QStringLiteral("PO1") : QStringLiteral("PO%1").arg(i)),
                        Variant(QStringLiteral("%1").arg(i / 50))});
        }
        t.commit();
        return d;
    }();
    return *db;
}

struct Probe {
    QString branch, code;
};

std::vector<Probe> probes()
{
    std::mt19937 rng(42);
    std::vector<Probe> out;
    for (int i = 0; i < kLookups; ++i)
        out.push_back({branchOf(int(rng() % kBranches)), codeOf(int(rng() % kItemsPerBranch))});
    return out;
}

QString text(sqlite3_stmt *s, int col)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, col)), sqlite3_column_bytes(s, col));
}

void rawLookups(sqlite3 *h, const std::vector<Probe> &ps, StockItemRecord &sink)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(h, kRawLookup, -1, &s, nullptr);
    for (const Probe &p : ps) {
        const QByteArray branch = p.branch.toUtf8(), code = p.code.toUtf8();
        sqlite3_bind_text(s, 1, "00", 2, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, branch.constData(), int(branch.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 3, code.constData(), int(code.size()), SQLITE_STATIC);
        if (sqlite3_step(s) == SQLITE_ROW) {
            sink.id = sqlite3_column_int64(s, 0);
            sink.code = text(s, 3);
            sink.name = text(s, 4);
            sink.unit = text(s, 5);
            for (int i = 0; i < 7; ++i) sink.prices[size_t(i)] = Currency::fromDouble(sqlite3_column_double(s, 6 + i));
            sink.vat = sqlite3_column_double(s, 13);
            sink.avgCost = sqlite3_column_double(s, 14);
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}

void BM_StockLookup50k_FindStockItem(benchmark::State &state)
{
    Database &db = companyDb();
    const std::vector<Probe> ps = probes();
    StockItemRecord sink;
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        rawLookups(db.handle(), ps, sink);
        benchmark::DoNotOptimize(sink);
        raw += secondsSince(start);
        start = Clock::now();
        for (const Probe &p : ps) {
            auto item = findStockItem(db, QStringLiteral("00"), p.branch, p.code);
            benchmark::DoNotOptimize(item);
        }
        const double l = secondsSince(start);
        layer += l;
        state.SetIterationTime(l);
    }
    state.counters["ratio_vs_raw"] = raw > 0 ? layer / raw : 0;
}
BENCHMARK(BM_StockLookup50k_FindStockItem)->UseManualTime()->Unit(benchmark::kMillisecond);

int rawOrderLoad(sqlite3 *h)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(h, kRawOrder, -1, &s, nullptr);
    sqlite3_bind_text(s, 1, "00", 2, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, "C1", 2, SQLITE_STATIC);
    sqlite3_bind_double(s, 3, 0.005);
    sqlite3_bind_text(s, 4, "PO1", 3, SQLITE_STATIC);
    int rows = 0;
    QString code, description;
    double sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        code = text(s, 0);
        description = text(s, 1);
        sum += sqlite3_column_double(s, 2) - sqlite3_column_double(s, 3) + sqlite3_column_double(s, 4) +
               sqlite3_column_double(s, 8);
        ++rows;
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(s);
    return rows;
}

void BM_SalesOrderLoad500_Lines(benchmark::State &state)
{
    Database &db = companyDb();
    const SalesOrderSelection sel{QStringLiteral("00"), QStringLiteral("C1"), QStringLiteral("PO1"), QString()};
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const int rows = rawOrderLoad(db.handle());
        raw += secondsSince(start);
        start = Clock::now();
        const std::vector<DocumentLine> lines = loadSalesOrderLines(db, sel, 14);
        const double l = secondsSince(start);
        layer += l;
        state.SetIterationTime(l);
        if (rows != kOrderLines || int(lines.size()) != kOrderLines) state.SkipWithError("wrong number of lines");
    }
    state.counters["ratio_vs_raw"] = raw > 0 ? layer / raw : 0;
}
BENCHMARK(BM_SalesOrderLoad500_Lines)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
