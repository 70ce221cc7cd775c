// Posting a 20-line supplier invoice against a bare SQLite transaction that
// writes the same rows: 20 receipts with their items' quantity, purchases,
// average cost, last price and supplier, the supplier and its transaction,
// and the five ledger rows with their accounts' period columns. Every bare
// statement's result code is checked (bench_raw.h). Target: ratio <= 2, on
// the empty book. Each iteration runs the raw transaction and the posting one
// after the other, so both see the same machine load.

#include "supplier_posting/core/SupplierDocumentPoster.h"

#include "db/database.h"

#include "bench_book.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>

namespace {

constexpr int kLines = 20;

// The supplier side of the empty book, added once: a supplier, the creditor
// defaults and their accounts, and a purchase account on every item.
void supplierSide(Database &db)
{
    static bool done = false;
    if (done) return;
    done = true;
    for (const char *code : {"2100", "1500", "5000", "5500", "5900"})
        db.execute(QStringLiteral("INSERT OR IGNORE INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName) "
                                  "VALUES ('00', '000', ?, ?)"),
                   {QString::fromLatin1(code), QString::fromLatin1(code)});
    db.execute(QStringLiteral("UPDATE [Company Setup] SET DefaultPurchaseAccount = '5000', DefaultCrsControl = "
                              "'2100', DefaultTradeDiscRec = '5900', DefaultCarriage = '5500', DefaultVatInPut = "
                              "'1500' WHERE CompanyCode = '00'"));
    db.execute(QStringLiteral("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', "
                              "'V1', 'Supplier One')"));
    db.execute(QStringLiteral("UPDATE StockMast SET PurchaseCode = '5000' WHERE CompanyCode = '00'"));
}

DocumentModel invoice(int n)
{
    DocumentModel m;
    m.kind = DocumentKind::SupplierInvoice;
    m.companyCode = QStringLiteral("00");
    m.userName = QStringLiteral("BENCH");
    m.docKey = QStringLiteral("S1:SupplierInvoiceForm:1");
    m.header.accountCode = QStringLiteral("V1");
    m.header.accountBranch = QStringLiteral("000");
    m.header.supplierRef = QStringLiteral("B%1").arg(n);
    m.header.date = bench::bookDate(4, 15);
    m.header.description = QStringLiteral("Bench");
    m.header.overallDiscPerc = 5;
    m.header.carriage = Currency(15);
    for (int i = 0; i < kLines; ++i) {
        DocumentLine l;
        l.code = bench::bookItemCode(i * 37);
        l.ordered = l.supplied = 1 + i % 4;
        l.price = Currency::fromDouble(12.5 + i);
        l.discPerc = i % 3 * 2.5;
        l.vatPerc = 15;
        l.stockBranch = QStringLiteral("000");
        m.addLine(l);
    }
    recalcDocument(m);
    return m;
}

// The same rows written with bare SQLite.
// Its rows carry a fixed date, 15 April 2024, where the posting dates its own in
// the book's year (bench_book.h): the same statements and the same work either way.
class RawPosting {
public:
    explicit RawPosting(sqlite3 *h) : m_h(h) {}
    ~RawPosting()
    {
        for (sqlite3_stmt *s : m_stmts) sqlite3_finalize(s);
    }

    void post(const DocumentModel &m)
    {
        const QByteArray ref = m.header.supplierRef.toUtf8();
        exec("BEGIN IMMEDIATE");
        sqlite3_stmt *item = stmt("SELECT ID, QtyInStock, AvgCost FROM StockMast WHERE CompanyCode = '00' AND "
                                  "BranchCode = '000' AND Code = ?");
        sqlite3_stmt *receipt = stmt("INSERT INTO Receipts (CompanyCode, BranchCode, StockCode, QtyReceived, "
                                     "Destination, SalesAccount, Reference, [Date], NewSellPrice, Cost, TotalCost, "
                                     "TotalSell, Period) VALUES ('00', '000', ?, ?, 'V1', '5000', ?, '2024-04-15', ?, "
                                     "?, ?, ?, 4)");
        sqlite3_stmt *update = stmt("UPDATE StockMast SET QtyInStock = QtyInStock + ?, Purch4 = Purch4 + ?, "
                                    "AvgCost = ?, LastPaid = ?, Supplier = 'V1' WHERE ID = ?");
        for (const DocumentLine &l : m.lines) {
            const QByteArray code = l.code.toUtf8();
            sqlite3_bind_text(item, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            if (!bench::raw::step(item)) bench::raw::fail(m_h, "the line's item", sqlite3_sql(item));
            const sqlite3_int64 id = sqlite3_column_int64(item, 0);
            const double q = sqlite3_column_double(item, 1), a = sqlite3_column_double(item, 2);
            sqlite3_reset(item);
            const double u = l.price.toDouble() * 0.95;
            sqlite3_bind_text(receipt, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(receipt, 2, l.supplied);
            sqlite3_bind_text(receipt, 3, ref.constData(), int(ref.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(receipt, 4, l.price.toDouble());
            sqlite3_bind_double(receipt, 5, u);
            sqlite3_bind_double(receipt, 6, u * l.supplied);
            sqlite3_bind_double(receipt, 7, l.price.toDouble() * l.supplied);
            bench::raw::run(receipt);
            sqlite3_bind_double(update, 1, l.supplied);
            sqlite3_bind_double(update, 2, l.supplied);
            sqlite3_bind_double(update, 3, q + l.supplied > 0 ? (q * a + u * l.supplied) / (q + l.supplied) : u);
            sqlite3_bind_double(update, 4, u);
            sqlite3_bind_int64(update, 5, id);
            bench::raw::run(update);
        }
        const double total = m.totals.total.toDouble();
        sqlite3_stmt *supplier = stmt("UPDATE Creditors SET Actual4 = money_add(Actual4, ?), BalCurr = "
                                      "money_add(BalCurr, ?) WHERE CompanyCode = '00' AND BranchCode = '000' AND "
                                      "Code = 'V1'");
        sqlite3_bind_double(supplier, 1, -total);
        sqlite3_bind_double(supplier, 2, -total);
        bench::raw::run(supplier);
        sqlite3_stmt *crs = stmt("INSERT INTO CrsTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Type, "
                                 "Amount, [User], [Desc], Period, AgeCurr) VALUES ('00', '000', 'V1', '2024-04-15', ?, "
                                 "'CI', ?, 'BENCH', 'Bench', 4, ?)");
        sqlite3_bind_text(crs, 1, ref.constData(), int(ref.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(crs, 2, -total);
        sqlite3_bind_double(crs, 3, -total);
        bench::raw::run(crs);
        const std::pair<const char *, double> rows[] = {{"2100", -total},
                                                        {"5900", -m.totals.discount.toDouble()},
                                                        {"5500", 15.0},
                                                        {"1500", m.totals.vat.toDouble()},
                                                        {"5000", m.totals.goods.toDouble()}};
        sqlite3_stmt *gl = stmt("UPDATE GeneralLedger SET Actual4 = money_add(Actual4, ?) WHERE CompanyCode = '00' "
                                "AND BranchCode = '000' AND Code = ?");
        sqlite3_stmt *led = stmt("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, [Date], [Transaction], Type, "
                                 "Amount, [User], [Desc], Period) VALUES ('00', '000', ?, '2024-04-15', ?, 'CI', ?, "
                                 "'BENCH', 'V1Bench', 4)");
        for (const auto &[code, amount] : rows) {
            sqlite3_bind_double(gl, 1, amount);
            sqlite3_bind_text(gl, 2, code, -1, SQLITE_STATIC);
            bench::raw::run(gl);
            sqlite3_bind_text(led, 1, code, -1, SQLITE_STATIC);
            sqlite3_bind_text(led, 2, ref.constData(), int(ref.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(led, 3, amount);
            bench::raw::run(led);
        }
        exec("COMMIT");
    }

private:
    sqlite3_stmt *stmt(const char *sql)
    {
        auto it = m_bySql.find(sql);
        if (it != m_bySql.end()) return it->second;
        sqlite3_stmt *s = bench::raw::prepare(m_h, sql);
        m_stmts.push_back(s);
        m_bySql.emplace(sql, s);
        return s;
    }
    void exec(const char *sql) { bench::raw::exec(m_h, sql); }

    sqlite3 *m_h;
    std::vector<sqlite3_stmt *> m_stmts;
    std::map<const char *, sqlite3_stmt *> m_bySql;
};

void BM_SupplierInvoicePosting20Lines(benchmark::State &state)
{
    bench::Book &b = bench::emptyBook();
    supplierSide(*b.db);
    SupplierDocumentPoster poster(b.db);
    RawPosting raw(b.db->handle());
    double rawMs = 0, layerMs = 0;
    static int n = 0; // references stay new across the library's repeated runs
    for (auto _ : state) {
        const DocumentModel rawModel = invoice(++n);
        const DocumentModel model = invoice(++n);
        auto start = bench::Clock::now();
        raw.post(rawModel);
        rawMs += bench::msSince(start);
        start = bench::Clock::now();
        const PostResult r = poster.post(model, {}, std::nullopt, std::nullopt);
        const bool posted = r.posted();
        const double l = bench::msSince(start);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
        if (!posted) {
            const std::string why =
                    ("the invoice was not posted: " + (r.refusal.empty() ? QString() : r.refusal.front().text))
                            .toStdString();
            state.SkipWithError(why.c_str());
        }
    }
    bench::finish(state, rawMs, layerMs);
}
BENCHMARK(BM_SupplierInvoicePosting20Lines)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
