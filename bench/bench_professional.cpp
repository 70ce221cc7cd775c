// Posting a 20-line professional invoice against a bare SQLite transaction
// that writes the same rows: the counter raised and read back, the history
// header and 20 lines, the customer and its transaction, and the three ledger
// rows with their accounts' period columns. Every bare statement's result code
// is checked (bench_raw.h).
//  - posting: post() alone (its look-ups inside the transaction included).
//    Target: ratio <= 2.
// On the empty book (Arg 0) and the large book (Arg 1: bench_book.h).
// Each iteration runs the raw transaction and the posting one after the other,
// so both see the same machine load; ratio is the posting's time over the raw one's.

#include "professional/core/ProfessionalDocumentPoster.h"

#include "db/database.h"

#include "bench_book.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kLines = 20;

using bench::Clock;

DocumentModel invoice()
{
    DocumentModel m;
    m.kind = DocumentKind::CustomerInvoice;
    m.layout = DocumentLayout::Professional;
    m.companyCode = QStringLiteral("00");
    m.userName = QStringLiteral("BENCH");
    m.docKey = QStringLiteral("S1:Invoice:1");
    m.header.accountCode = QStringLiteral("C1");
    m.header.accountName = QStringLiteral("Customer One");
    m.header.accountBranch = QStringLiteral("000");
    m.header.date = bench::bookDate(4, 15);
    m.header.description = QStringLiteral("Bench");
    m.serviceTaxRate = 14;
    for (int i = 0; i < kLines; ++i) {
        ServiceLine l;
        l.details = QStringLiteral("Consulting, day %1\nwith the written report").arg(i + 1);
        l.hours = 1.5 + i % 4;
        l.rate = 95.25 + i;
        m.serviceLines.push_back(l);
    }
    m.totals = computeTotals(m);
    return m;
}

// The same rows written with bare SQLite.
// Its rows carry a fixed date, 15 April 2024, where the posting dates its own in
// the book's year (bench_book.h): the same statements and the same work either way.
class RawPosting {
public:
    explicit RawPosting(sqlite3 *h) : m_h(h), stmt(h) {}

    void post(const DocumentModel &m)
    {
        bench::raw::exec(m_h, "BEGIN IMMEDIATE");
        bench::raw::run(stmt("UPDATE [Company Setup] SET LastInvNo = LastInvNo + 1 WHERE CompanyCode = '00' AND "
                             "BranchCode = '000'"));
        sqlite3_stmt *counter = stmt(
                "SELECT LastInvNo, InvPrefix FROM [Company Setup] WHERE CompanyCode = '00' AND BranchCode = '000'");
        if (!bench::raw::step(counter)) bench::raw::fail(m_h, "the counter's read", sqlite3_sql(counter));
        const QByteArray number = "INV" + QByteArray::number(sqlite3_column_int64(counter, 0));
        sqlite3_reset(counter);

        sqlite3_stmt *header = stmt("INSERT INTO InvoiceHistDetails (CompanyCode, BranchCode, CustCode, InvNo, [Date], "
                                    "CustName, Description, [User], Carriage, DiscPerc, OverAllDiscAmt, VATAmt, "
                                    "OverAllTotal, TotalExVAT, CustVatRate, DocType, CurrencySymbol) VALUES ('00', "
                                    "'000', 'C1', ?, '2024-04-15', 'Customer One', 'Bench', 'BENCH', 0, 0, 0, ?, ?, "
                                    "?, 14, 'IN', 'R')");
        text(header, 1, number);
        sqlite3_bind_double(header, 2, m.totals.vat.toDouble());
        sqlite3_bind_double(header, 3, m.totals.total.toDouble());
        sqlite3_bind_double(header, 4, m.totals.goods.toDouble());
        bench::raw::run(header);
        const sqlite3_int64 headerId = sqlite3_last_insert_rowid(m_h);

        sqlite3_stmt *item =
                stmt("INSERT INTO InvoiceHistItems (CompanyCode, BranchCode, Description, Quantity, "
                     "SellPrice, LineDiscount, TotalSell, DiscountAmount, CostPrice, TotalCost, Reference, "
                     "Customer, Ledger, [Date], HeaderID) VALUES ('00', '000', ?, ?, ?, 0, ?, 0, 0, 0, ?, "
                     "'C1', '4000', '2024-04-15', ?)");
        for (const ServiceLine &l : m.serviceLines) {
            text(item, 1, l.details.toUtf8());
            sqlite3_bind_double(item, 2, l.hours);
            sqlite3_bind_double(item, 3, l.rate);
            sqlite3_bind_double(item, 4, l.value().toDouble());
            text(item, 5, number);
            sqlite3_bind_int64(item, 6, headerId);
            bench::raw::run(item);
        }

        const double total = m.totals.total.toDouble();
        sqlite3_stmt *debtor = stmt("UPDATE Debtors SET Actual4 = money_add(Actual4, ?), BalCurr = money_add(BalCurr, "
                                    "?) WHERE CompanyCode = '00' AND BranchCode = '000' AND Code = 'C1'");
        sqlite3_bind_double(debtor, 1, total);
        sqlite3_bind_double(debtor, 2, total);
        bench::raw::run(debtor);
        sqlite3_stmt *drs = stmt("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Type, "
                                 "Amount, [User], [Desc], Period, Rep, [Time], AgeCurr, ForexAmount) VALUES ('00', "
                                 "'000', 'C1', '2024-04-15', ?, 'IN', ?, 'BENCH', 'Bench', 4, '', '2024-04-15 "
                                 "10:00:00', ?, ?)");
        text(drs, 1, number);
        sqlite3_bind_double(drs, 2, total);
        sqlite3_bind_double(drs, 3, total);
        sqlite3_bind_double(drs, 4, total);
        bench::raw::run(drs);

        const std::pair<const char *, double> rows[] = {
                {"1100", total}, {"2200", -m.totals.vat.toDouble()}, {"4000", -m.totals.goods.toDouble()}};
        sqlite3_stmt *led = stmt("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Type, "
                                 "Amount, [User], [Desc], Period) VALUES ('00', '000', ?, '2024-04-15', ?, 'IN', ?, "
                                 "'BENCH', 'Bench', 4)");
        sqlite3_stmt *gl = stmt("UPDATE GeneralLedger SET Actual4 = money_add(Actual4, ?) WHERE CompanyCode = '00' "
                                "AND BranchCode = '000' AND Code = ?");
        for (const auto &[code, amount] : rows) {
            sqlite3_bind_text(led, 1, code, -1, SQLITE_STATIC);
            text(led, 2, number);
            sqlite3_bind_double(led, 3, amount);
            bench::raw::run(led);
            sqlite3_bind_double(gl, 1, amount);
            sqlite3_bind_text(gl, 2, code, -1, SQLITE_STATIC);
            bench::raw::run(gl);
        }
        bench::raw::exec(m_h, "COMMIT");
    }

private:
    void text(sqlite3_stmt *s, int i, const QByteArray &t)
    {
        sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }

    sqlite3 *m_h;
    bench::raw::StatementCache stmt;
};

void BM_ProfessionalInvoicePosting20Lines(benchmark::State &state)
{
    bench::Book &b = state.range(0) ? bench::largeBook() : bench::emptyBook();
    const DocumentModel model = invoice();
    ProfessionalDocumentPoster poster(b.db);
    RawPosting raw(b.db->handle());
    double rawMs = 0, layerMs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        raw.post(model);
        rawMs += bench::msSince(start);
        start = Clock::now();
        const bool posted = poster.post(model, {}, std::nullopt, std::nullopt).posted();
        const double l = bench::msSince(start);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
        if (!posted) state.SkipWithError("the invoice was not posted");
    }
    bench::finish(state, rawMs, layerMs);
}
BENCHMARK(BM_ProfessionalInvoicePosting20Lines)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
