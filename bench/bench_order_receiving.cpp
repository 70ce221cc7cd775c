// Receiving a 200-line indent into stock against bare SQLite doing the same
// work on the same connection: per line the order line, its stock item and
// its purchase account read, the item's figures moved, the receipt row
// written and the line closed, in one transaction. Target: at most 2x. Each
// iteration receives the same indent again (the clerk's Yes to receiving
// again), so every run writes the same rows.

#include "purchasing/core/OrderReceiving.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"

#include "bench_company.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>

namespace {

constexpr int kIndentLines = 200;

struct IndentBenchDb : bench::CompanyFile {
    IndentBenchDb() : CompanyFile(QStringLiteral("company.db"), false)
    {
        Transaction t(*db);
        db->execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, EndOfFinPeriod) "
                                   "VALUES ('00', '000', 'Main', '2024-12-31')"));
        for (int m = 1; m <= 12; ++m)
            db->execute(QStringLiteral("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES (?, "
                                       "?, '00')"),
                        {m, Variant(vb::Date(QDate(2024, m, QDate(2024, m, 1).daysInMonth())))});
        db->execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', "
                                   "'000', '5000', 'Purchases')"));
        db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 5000) "
                                   "INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, QtyInStock, "
                                   "AvgCost, QtyOnOrder, PurchaseCode, SalesCode) SELECT '00', '000', printf('S%05d', "
                                   "i), printf('Item %05d', i), 10, 2.5, 5, '5000', '4000' FROM k"));
        db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 20000) "
                                   "INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, OrderNo, IndentNo, "
                                   "Supplier, QtyToOrder, QtyReceived, UnitLC, LandedCost, OrderPlaced) SELECT '00', "
                                   "'000', printf('S%05d', (i - 1) % 5000 + 1), printf('O%d', i / 200), printf('I%d', "
                                   "i / 200), 'S1', 2, 2, 3.5, 7, 1 FROM k"));
        Statement s(*db, QStringLiteral("SELECT rowid FROM PurchaseOrders WHERE IndentNo = 'I7' ORDER BY rowid"));
        while (s.step()) lines.push_back(s.readInt64(0));
        t.commit();
    }
    std::vector<std::int64_t> lines;
};

IndentBenchDb &indentDb()
{
    static IndentBenchDb b;
    return b;
}

using bench::Clock;
using bench::finish;
using bench::msSince;
using bench::raw::exec;

void rawReceive(sqlite3 *h, const std::vector<std::int64_t> &lines)
{
    exec(h, "BEGIN IMMEDIATE");
    sqlite3_stmt *line = bench::raw::prepare(
            h, "SELECT BranchCode, StockCode, IndentNo, Supplier, QtyToOrder, QtyReceived, UnitLC, LandedCost, "
               "ForeignPri, DutyRate, NewLevel FROM PurchaseOrders WHERE CompanyCode = '00' AND rowid = ?");
    sqlite3_stmt *item = bench::raw::prepare(h, "SELECT ID, QtyInStock, AvgCost, PurchaseCode FROM StockMast WHERE "
                                                "CompanyCode = '00' AND BranchCode = ? AND Code = ?");
    sqlite3_stmt *account = bench::raw::prepare(h, "SELECT 1 FROM GeneralLedger WHERE CompanyCode = '00' AND "
                                                   "BranchCode = ? AND Code = ?");
    sqlite3_stmt *move = bench::raw::prepare(
            h, "UPDATE StockMast SET QtyInStock = QtyInStock + ?, AvgCost = ?, LastPaid = ?, QtyOnOrder = max(0, "
               "QtyOnOrder - ?), ForeignPrice = ?, DutyRate = ?, Purch3 = Purch3 + ? WHERE ID = ?");
    sqlite3_stmt *receipt = bench::raw::prepare(
            h, "INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, Destination, SalesAccount, QtyReceived, "
               "Reference, [Date], Cost, TotalCost, NewSellPrice, TotalSell, Period, DocType, ReceiptType) VALUES "
               "('00', ?, ?, ?, ?, ?, ?, '2024-03-15', ?, ?, 0, 0, 3, 'SC', 'ReceiptCreditor')");
    sqlite3_stmt *close = bench::raw::prepare(h, "UPDATE PurchaseOrders SET Received = 1, BalOwing = 0, ReceivedDate = "
                                                 "'2024-03-15', DeliveryPeriod = 3 WHERE CompanyCode = '00' AND rowid = ?");
    for (const std::int64_t id : lines) {
        sqlite3_bind_int64(line, 1, id);
        bench::raw::step(line);
        const std::string branch = reinterpret_cast<const char *>(sqlite3_column_text(line, 0));
        const std::string code = reinterpret_cast<const char *>(sqlite3_column_text(line, 1));
        const std::string indent = reinterpret_cast<const char *>(sqlite3_column_text(line, 2));
        const std::string supplier = reinterpret_cast<const char *>(sqlite3_column_text(line, 3));
        const double q = sqlite3_column_double(line, 5), unit = sqlite3_column_double(line, 6);
        const double landed = sqlite3_column_double(line, 7), foreign = sqlite3_column_double(line, 8);
        const double duty = sqlite3_column_double(line, 9);
        sqlite3_reset(line);
        sqlite3_bind_text(item, 1, branch.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 2, code.c_str(), -1, SQLITE_TRANSIENT);
        bench::raw::step(item);
        const sqlite3_int64 itemId = sqlite3_column_int64(item, 0);
        const double qty = sqlite3_column_double(item, 1), avg = sqlite3_column_double(item, 2);
        const std::string purchase = reinterpret_cast<const char *>(sqlite3_column_text(item, 3));
        sqlite3_reset(item);
        sqlite3_bind_text(account, 1, branch.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(account, 2, purchase.c_str(), -1, SQLITE_TRANSIENT);
        bench::raw::step(account);
        sqlite3_reset(account);
        sqlite3_bind_double(move, 1, q);
        sqlite3_bind_double(move, 2, qty > 0 ? (qty * avg + landed) / (qty + q) : unit);
        sqlite3_bind_double(move, 3, unit);
        sqlite3_bind_double(move, 4, q);
        sqlite3_bind_double(move, 5, foreign);
        sqlite3_bind_double(move, 6, duty);
        sqlite3_bind_double(move, 7, q);
        sqlite3_bind_int64(move, 8, itemId);
        bench::raw::run(move);
        sqlite3_bind_text(receipt, 1, branch.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(receipt, 2, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(receipt, 3, supplier.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(receipt, 4, purchase.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(receipt, 5, q);
        sqlite3_bind_text(receipt, 6, indent.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(receipt, 7, unit);
        sqlite3_bind_double(receipt, 8, landed);
        bench::raw::run(receipt);
        sqlite3_bind_int64(close, 1, id);
        bench::raw::run(close);
    }
    for (sqlite3_stmt *s : {line, item, account, move, receipt, close}) sqlite3_finalize(s);
    exec(h, "COMMIT");
}

void BM_ReceiveIndent_200Lines(benchmark::State &state)
{
    IndentBenchDb &b = indentDb();
    const ReceiveRequest request{QStringLiteral("00"), QStringLiteral("2024-03-15"), b.lines};
    // Every pass receives the same lines again: each one is answered Yes to
    // receiving again.
    ReceiptAnswers answers;
    answers.receiveAgain.insert(b.lines.begin(), b.lines.end());
    if (b.lines.size() != std::size_t(kIndentLines)) state.SkipWithError("the indent has not 200 lines");
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        rawReceive(b.db->handle(), b.lines);
        raw += msSince(t);
        t = Clock::now();
        const ReceiptOutcome r = postReceipt(*b.db, request, answers);
        const double l = msSince(t);
        if (!r.posted()) state.SkipWithError("receipt refused");
        layer += l;
        state.SetIterationTime(l / 1000.0);
    }
    finish(state, raw, layer);
}
BENCHMARK(BM_ReceiveIndent_200Lines)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
