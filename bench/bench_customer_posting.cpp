// Posting a 20-line customer invoice against a bare SQLite transaction that
// writes the same rows: the counter raised and read back, the history header
// and 20 lines, 20 stock issues and item updates, the customer and its
// transaction, and the ledger rows with their accounts' period columns. Every
// bare statement's result code is checked (bench_raw.h).
//  - posting: post() alone. Target: ratio <= 2.
//  - accept: check() and post() together, as Accept runs them; the raw side
//    first makes the check's reads (the branch row, the period, the customer,
//    the 20 items and the ledger accounts) with the bare API. Target: ratio <= 2.
// Each on the empty book (Arg 0) and on the large book (Arg 1, 100,000
// customers, 50,000 items, 1,000,000 transactions: bench_book.h); on the large
// book the same posting is also timed on the empty book in the same
// iteration: vs_empty_book (large / empty) must stay near 1, the posting's
// cost flat in the size of the book.
// Each iteration runs the raw transaction and the posting one after the other,
// so both see the same machine load; ratio is the posting's time over the raw one's.

#include "customer_posting/core/CustomerDocumentPoster.h"

#include "db/database.h"

#include "bench_book.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>

#include <chrono>
#include <map>
#include <memory>

namespace {

constexpr int kLines = 20;

using bench::Clock;

QString itemCode(int i) { return bench::bookItemCode(i); }

DocumentModel invoice()
{
    DocumentModel m;
    m.kind = DocumentKind::CustomerInvoice;
    m.companyCode = QStringLiteral("00");
    m.userName = QStringLiteral("BENCH");
    m.docKey = QStringLiteral("S1:Invoice:1");
    m.header.accountCode = QStringLiteral("C1");
    m.header.accountName = QStringLiteral("Customer One");
    m.header.accountBranch = QStringLiteral("000");
    m.header.date = bench::bookDate(4, 15);
    m.header.accountVatRate = 14;
    m.header.description = QStringLiteral("Bench");
    m.header.overallDiscPerc = 5;
    m.header.carriage = Currency(15);
    for (int i = 0; i < kLines; ++i) {
        DocumentLine l;
        l.code = itemCode(i * 37);
        l.description = QStringLiteral("Item %1").arg(i * 37);
        l.unit = QStringLiteral("EA");
        l.ordered = l.supplied = 1 + i % 4;
        l.price = Currency::fromDouble(12.5 + i);
        l.discPerc = i % 3 * 2.5;
        l.vatPerc = 14;
        l.stockBranch = QStringLiteral("000");
        m.addLine(l);
    }
    recalcDocument(m);
    return m;
}

// The same rows written with bare SQLite: what the posting writes, with no look-up.
// Its rows carry a fixed date, 15 April 2024, where the posting dates its own in
// the book's year (bench_book.h): the same statements and the same work either way.
class RawPosting {
public:
    explicit RawPosting(sqlite3 *h) : m_h(h), stmt(h) {}

    // The check's reads: the branch row, the period of the date, the customer,
    // each line's item and the ledger accounts the posting names.
    void check(const DocumentModel &m)
    {
        sqlite3_stmt *branch = stmt("SELECT * FROM [Company Setup] WHERE CompanyCode = '00' AND BranchCode = '000'");
        readRow(branch);
        sqlite3_stmt *period = stmt("SELECT Period, PeriodEndDate FROM FinancialCalendar WHERE CompanyCode = '00' "
                                    "AND PeriodEndDate >= '2024-04-15' ORDER BY PeriodEndDate LIMIT 1");
        readRow(period);
        sqlite3_stmt *customer =
                stmt("SELECT * FROM Debtors WHERE CompanyCode = '00' AND BranchCode = '000' AND Code = 'C1'");
        readRow(customer);
        sqlite3_stmt *item = stmt("SELECT * FROM StockMast WHERE CompanyCode = '00' AND BranchCode = '000' AND "
                                  "Code = ?");
        for (const DocumentLine &l : m.lines) {
            text(item, 1, l.code.toUtf8());
            readRow(item);
        }
        sqlite3_stmt *account =
                stmt("SELECT * FROM GeneralLedger WHERE CompanyCode = '00' AND BranchCode = '000' AND Code = ?");
        for (const char *code : {"1100", "2200", "4000", "4100", "4500", "4900"}) {
            sqlite3_bind_text(account, 1, code, -1, SQLITE_STATIC);
            readRow(account);
        }
    }

    void post(const DocumentModel &m)
    {
        exec("BEGIN IMMEDIATE");
        run(stmt("UPDATE [Company Setup] SET LastInvNo = LastInvNo + 1 WHERE CompanyCode = '00' AND BranchCode = "
                 "'000'"));
        sqlite3_stmt *counter = stmt(
                "SELECT LastInvNo, InvPrefix FROM [Company Setup] WHERE CompanyCode = '00' AND BranchCode = '000'");
        if (!bench::raw::step(counter)) bench::raw::fail(m_h, "the counter's read", sqlite3_sql(counter));
        const QByteArray number = "INV" + QByteArray::number(sqlite3_column_int64(counter, 0));
        sqlite3_reset(counter);

        sqlite3_stmt *header = stmt("INSERT INTO InvoiceHistDetails (CompanyCode, BranchCode, CustCode, InvNo, [Date], "
                                    "CustName, Description, [User], Carriage, DiscPerc, OverAllDiscAmt, VATAmt, "
                                    "OverAllTotal, TotalExVAT, CustVatRate, DocType, CurrencySymbol) VALUES ('00', "
                                    "'000', 'C1', ?, '2024-04-15', 'Customer One', 'Bench', 'BENCH', 15, 5, ?, ?, ?, "
                                    "?, 14, 'IN', 'R')");
        text(header, 1, number);
        sqlite3_bind_double(header, 2, m.totals.discount.toDouble());
        sqlite3_bind_double(header, 3, m.totals.vat.toDouble());
        sqlite3_bind_double(header, 4, m.totals.total.toDouble());
        sqlite3_bind_double(header, 5, m.totals.goods.toDouble());
        run(header);
        const sqlite3_int64 headerId = sqlite3_last_insert_rowid(m_h);

        sqlite3_stmt *item = stmt("INSERT INTO InvoiceHistItems (CompanyCode, BranchCode, Code, Description, Unit, "
                                  "Quantity, SellPrice, LineDiscount, DiscountAmount, TotalSell, CostPrice, TotalCost, "
                                  "Reference, Customer, Ledger, [Date], VAT, HeaderID) VALUES ('00', '000', ?, ?, "
                                  "'EA', ?, ?, ?, ?, ?, 7.5, ?, ?, 'C1', '4000', '2024-04-15', 14, ?)");
        sqlite3_stmt *issue = stmt("INSERT INTO Issues (CompanyCode, BranchCode, StockCode, QtyIssued, UnitCost, Cost, "
                                   "Destination, SalesAccount, Reference, [Date], UnitSell, Proceeds, Period) VALUES "
                                   "('00', '000', ?, ?, 7.5, ?, 'C1', '4000', ?, '2024-04-15', ?, ?, 4)");
        sqlite3_stmt *stock = stmt("UPDATE StockMast SET QtyInStock = QtyInStock - ?, Sales4 = Sales4 + ?, LastD = "
                                   "'2024-04-15' WHERE CompanyCode = '00' AND BranchCode = '000' AND Code = ?");
        for (const DocumentLine &l : m.lines) {
            const QByteArray code = l.code.toUtf8(), description = l.description.toUtf8();
            text(item, 1, code);
            text(item, 2, description);
            sqlite3_bind_double(item, 3, l.supplied);
            sqlite3_bind_double(item, 4, l.price.toDouble());
            sqlite3_bind_double(item, 5, l.discPerc);
            sqlite3_bind_double(item, 6, l.discAmount);
            sqlite3_bind_double(item, 7, l.net.toDouble());
            sqlite3_bind_double(item, 8, l.supplied * 7.5);
            text(item, 9, number);
            sqlite3_bind_int64(item, 10, headerId);
            run(item);
            text(issue, 1, code);
            sqlite3_bind_double(issue, 2, l.supplied);
            sqlite3_bind_double(issue, 3, l.supplied * 7.5);
            text(issue, 4, number);
            sqlite3_bind_double(issue, 5, l.net.toDouble() / l.supplied);
            sqlite3_bind_double(issue, 6, l.net.toDouble());
            run(issue);
            sqlite3_bind_double(stock, 1, l.supplied);
            sqlite3_bind_double(stock, 2, l.supplied);
            text(stock, 3, code);
            run(stock);
        }

        const double total = m.totals.total.toDouble();
        sqlite3_stmt *debtor = stmt("UPDATE Debtors SET Actual4 = money_add(Actual4, ?), BalCurr = money_add(BalCurr, "
                                    "?) WHERE CompanyCode = '00' AND BranchCode = '000' AND Code = 'C1'");
        sqlite3_bind_double(debtor, 1, total);
        sqlite3_bind_double(debtor, 2, total);
        run(debtor);
        sqlite3_stmt *drs = stmt("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Type, "
                                 "Amount, [User], [Desc], Period, Rep, [Time], AgeCurr, ForexAmount) VALUES ('00', "
                                 "'000', 'C1', '2024-04-15', ?, 'IN', ?, 'BENCH', 'Bench', 4, '', '2024-04-15 "
                                 "10:00:00', ?, ?)");
        text(drs, 1, number);
        sqlite3_bind_double(drs, 2, total);
        sqlite3_bind_double(drs, 3, total);
        sqlite3_bind_double(drs, 4, total);
        run(drs);

        // Control, carriage, VAT and two sales accounts: a row each, then each account's column.
        const std::pair<const char *, double> rows[] = {{"1100", total},
                                                        {"4500", -15.0},
                                                        {"2200", -m.totals.vat.toDouble()},
                                                        {"4000", -total / 2},
                                                        {"4100", -total / 2}};
        sqlite3_stmt *led = stmt("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Type, "
                                 "Amount, [User], [Desc], Period) VALUES ('00', '000', ?, '2024-04-15', ?, 'IN', ?, "
                                 "'BENCH', 'Bench', 4)");
        sqlite3_stmt *gl = stmt("UPDATE GeneralLedger SET Actual4 = money_add(Actual4, ?) WHERE CompanyCode = '00' "
                                "AND BranchCode = '000' AND Code = ?");
        for (const auto &[code, amount] : rows) {
            sqlite3_bind_text(led, 1, code, -1, SQLITE_STATIC);
            text(led, 2, number);
            sqlite3_bind_double(led, 3, amount);
            run(led);
        }
        for (const auto &[code, amount] : rows) {
            sqlite3_bind_double(gl, 1, amount);
            sqlite3_bind_text(gl, 2, code, -1, SQLITE_STATIC);
            run(gl);
        }
        exec("COMMIT");
    }

private:
    void text(sqlite3_stmt *s, int i, const QByteArray &t)
    {
        sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    void run(sqlite3_stmt *s) { bench::raw::run(s); }
    // A row that must be there, every column read.
    void readRow(sqlite3_stmt *s)
    {
        if (!bench::raw::step(s)) bench::raw::fail(m_h, "a row the check needs", sqlite3_sql(s));
        for (int c = 0; c < sqlite3_column_count(s); ++c) benchmark::DoNotOptimize(sqlite3_column_value(s, c));
        sqlite3_reset(s);
    }
    void exec(const char *sql) { bench::raw::exec(m_h, sql); }

    sqlite3 *m_h;
    bench::raw::StatementCache stmt;
};

bench::Book &book(std::int64_t large) { return large ? bench::largeBook() : bench::emptyBook(); }

// One Accept (check when asked, then post) of the model; false when refused.
bool accept(CustomerDocumentPoster &poster, const DocumentModel &model, bool withCheck)
{
    if (withCheck && poster.check(model).refused()) return false;
    return poster.post(model, {}, std::nullopt, std::nullopt).posted();
}

void postingBench(benchmark::State &state, bool withCheck)
{
    const bool large = state.range(0) != 0;
    bench::Book &b = book(state.range(0));
    const DocumentModel model = invoice();
    CustomerDocumentPoster poster(b.db);
    RawPosting raw(b.db->handle());
    CustomerDocumentPoster emptyPoster(bench::emptyBook().db);
    double rawMs = 0, layerMs = 0, emptyMs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        if (withCheck) raw.check(model);
        raw.post(model);
        rawMs += bench::msSince(start);
        start = Clock::now();
        const bool posted = accept(poster, model, withCheck);
        const double l = bench::msSince(start);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
        if (!posted) state.SkipWithError("the invoice was not posted");
        if (large) {
            start = Clock::now();
            if (!accept(emptyPoster, model, withCheck)) state.SkipWithError("not posted on the empty book");
            emptyMs += bench::msSince(start);
        }
    }
    bench::finish(state, rawMs, layerMs);
    if (large) {
        state.counters["empty_book_ms"] = benchmark::Counter(emptyMs, benchmark::Counter::kAvgIterations);
        state.counters["vs_empty_book"] = emptyMs > 0 ? layerMs / emptyMs : 0;
    }
}

void BM_CustomerInvoicePosting20Lines(benchmark::State &state) { postingBench(state, false); }
BENCHMARK(BM_CustomerInvoicePosting20Lines)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CustomerInvoiceAccept20Lines(benchmark::State &state) { postingBench(state, true); }
BENCHMARK(BM_CustomerInvoiceAccept20Lines)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
