// Posting a 50-line journal with 20 allocations against a bare SQLite
// transaction that writes the same rows: the journal counter raised and read
// back; for each line its ledger row, the account's look-up and period
// column, a bank row for the 29 bank lines; the 20 customer lines' customer
// transactions and balances; then each allocation's open item read and its
// Paid moved. Target: ratio (posting / raw) <= 2. Every bare statement's
// result code is checked (bench_raw.h). Each iteration runs the raw
// transaction and the posting one after the other, so both see the same load.

#include "cashbook/core/CashBookPosting.h"

#include "db/database.h"

#include "bench_company.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <vector>

namespace {

constexpr int kAllocated = 20; // customer lines, each settling one open item
constexpr int kBank = 29;      // bank lines
// and one expenses line: 50 lines in all.

using bench::Clock;

struct Company {
    bench::CompanyFile file{QStringLiteral("cashbook.db")};
    std::vector<std::int64_t> invoices;

    Company()
    {
        Database &db = *file.db;
        db.execute(QStringLiteral("INSERT INTO [Company Setup] (CompanyCode, BranchCode, DefaultDrsControl, "
                                  "DefaultCrsControl, LastJournalNo) VALUES ('00', '000', '1100', '2100', 0)"));
        for (const char *code : {"1100", "2100", "5000", "8400"})
            db.execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName, [Type]) "
                                      "VALUES ('00', '000', ?, ?, ?)"),
                       {QString::fromLatin1(code), QString::fromLatin1(code),
                        QString::fromLatin1(code) == QLatin1String("8400") ? QStringLiteral("Bank") : QString()});
        db.execute(QStringLiteral("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', "
                                  "'C1', 'Customer')"));
        for (int i = 0; i < kAllocated; ++i) {
            db.execute(QStringLiteral("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Transaction], [Type], "
                                      "Amount, Period) VALUES ('00', '000', 'C1', ?, 'IN', 1000000, 2)"),
                       {QStringLiteral("INV%1").arg(i)});
            invoices.push_back(db.lastInsertRowId());
        }
    }
};

CashBookEntry journal(const Company &c)
{
    CashBookEntry entry(CashBookMode::Journal);
    const auto add = [&](const char *ledger, const QString &sub, Currency amount) {
        CashBookLine l;
        l.ledgerCode = QString::fromLatin1(ledger);
        l.subAccount = sub;
        l.reference = QStringLiteral("B1");
        l.date = vb::Date(2024, 3, 15);
        l.description = QStringLiteral("Bench journal");
        l.branch = QStringLiteral("000");
        l.amount = amount;
        return l;
    };
    for (int i = 0; i < kAllocated; ++i) {
        CashBookLine l = add("1100", QStringLiteral("C1"), Currency(-1));
        AllocationResult a;
        a.buckets[0] = Currency(-1);
        a.rows.push_back({c.invoices[std::size_t(i)], Currency(-1)});
        a.markAllCleared = true;
        l.takeAllocation(a);
        entry.store(l);
    }
    for (int i = 0; i < kBank; ++i) entry.store(add("8400", QString(), Currency(1)));
    entry.store(add("5000", QString(), Currency(-9)));
    return entry;
}

class RawJournal {
public:
    explicit RawJournal(sqlite3 *h) : m_h(h), stmt(h) {}

    void post(const CashBookEntry &entry)
    {
        bench::raw::exec(m_h, "BEGIN IMMEDIATE");
        bench::raw::run(stmt("UPDATE [Company Setup] SET LastJournalNo = LastJournalNo + 1 WHERE CompanyCode = '00' "
                             "AND BranchCode = '000'"));
        sqlite3_stmt *counter = stmt("SELECT LastJournalNo FROM [Company Setup] WHERE CompanyCode = '00' AND "
                                     "BranchCode = '000'");
        if (!bench::raw::step(counter)) bench::raw::fail(m_h, "the counter's read", sqlite3_sql(counter));
        const QByteArray ref = "J" + QByteArray::number(sqlite3_column_int64(counter, 0));
        sqlite3_reset(counter);
        sqlite3_stmt *led = stmt("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, [Transaction], [Date], [Type], "
                                 "[Desc], Amount, [User], Period) VALUES ('00', '000', ?, ?, '2024-03-15', 'JN', "
                                 "'Bench journal', ?, 'BENCH', 3)");
        sqlite3_stmt *account = stmt("SELECT [Type], CostLedgerCode FROM GeneralLedger WHERE CompanyCode = '00' AND "
                                     "BranchCode = '000' AND Code = ?");
        sqlite3_stmt *actual = stmt("UPDATE GeneralLedger SET Actual3 = Actual3 + ? WHERE CompanyCode = '00' AND "
                                    "BranchCode = '000' AND Code = ?");
        sqlite3_stmt *bank = stmt("INSERT INTO CashBookTrans (BranchCode, CompanyCode, Code, [Date], [Transaction], "
                                  "TransType, Amount, BankAmount, Difference, [User], [Desc], Period, Cleared, "
                                  "PeriodCleared) VALUES ('000', '00', ?, '2024-03-15', ?, 'JN', ?, 0, ?, 'BENCH', "
                                  "'Bench journal', 3, 0, 100)");
        sqlite3_stmt *drs = stmt("INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, [Transaction], [Date], [Type], "
                                 "[Desc], Amount, [User], Period, AgeCurr, Paid, PeriodCleared) VALUES ('00', '000', "
                                 "'C1', ?, '2024-03-15', 'JN', 'Bench journal', ?, 'BENCH', 3, ?, ?, 3)");
        sqlite3_stmt *balance = stmt("UPDATE Debtors SET BalCurr = BalCurr + ? WHERE CompanyCode = '00' AND "
                                     "BranchCode = '000' AND Code = 'C1'");
        for (const CashBookLine &l : entry.lines()) {
            const QByteArray code = l.ledgerCode.toUtf8();
            const double amount = l.amount.toDouble();
            text(led, 1, code);
            text(led, 2, ref);
            sqlite3_bind_double(led, 3, amount);
            bench::raw::run(led);
            text(account, 1, code);
            if (!bench::raw::step(account)) bench::raw::fail(m_h, "the account", sqlite3_sql(account));
            benchmark::DoNotOptimize(sqlite3_column_text(account, 0));
            sqlite3_reset(account);
            sqlite3_bind_double(actual, 1, amount);
            text(actual, 2, code);
            bench::raw::run(actual);
            if (l.ledgerCode == QLatin1String("8400")) {
                text(bank, 1, code);
                text(bank, 2, ref);
                sqlite3_bind_double(bank, 3, amount);
                sqlite3_bind_double(bank, 4, amount);
                bench::raw::run(bank);
            }
            if (l.ledgerCode == QLatin1String("1100")) {
                text(drs, 1, ref);
                sqlite3_bind_double(drs, 2, amount);
                sqlite3_bind_double(drs, 3, amount);
                sqlite3_bind_double(drs, 4, -amount);
                bench::raw::run(drs);
                sqlite3_bind_double(balance, 1, amount);
                bench::raw::run(balance);
            }
        }
        sqlite3_stmt *item = stmt("SELECT Amount, Paid FROM DrsTrans WHERE ID = ? AND CompanyCode = '00' AND "
                                  "BranchCode = '000' AND Code = 'C1'");
        sqlite3_stmt *paid = stmt("UPDATE DrsTrans SET Paid = Paid + ?, PeriodCleared = 100 WHERE ID = ? AND "
                                  "CompanyCode = '00' AND BranchCode = '000' AND Code = 'C1'");
        for (const CashBookLine &l : entry.lines())
            for (const AllocatedRow &r : l.allocations) {
                sqlite3_bind_int64(item, 1, r.transactionId);
                if (!bench::raw::step(item)) bench::raw::fail(m_h, "the open item", sqlite3_sql(item));
                benchmark::DoNotOptimize(sqlite3_column_double(item, 1));
                sqlite3_reset(item);
                sqlite3_bind_double(paid, 1, r.allocate.toDouble());
                sqlite3_bind_int64(paid, 2, r.transactionId);
                bench::raw::run(paid);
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

void BM_JournalPosting50Lines20Allocations(benchmark::State &state)
{
    Company company;
    const CashBookEntry entry = journal(company);
    RawJournal raw(company.file.db->handle());
    CashBookPostRequest request;
    request.company = QStringLiteral("00");
    request.user = QStringLiteral("BENCH");
    request.period = 3;
    request.systemReference = true;
    double rawMs = 0, layerMs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        raw.post(entry);
        rawMs += bench::msSince(start);
        start = Clock::now();
        const bool posted = postCashBookEntry(*company.file.db, entry, request).posted;
        const double l = bench::msSince(start);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
        if (!posted) state.SkipWithError("the journal was not posted");
    }
    bench::finish(state, rawMs, layerMs);
}
BENCHMARK(BM_JournalPosting50Lines20Allocations)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
