// The "Job Costs" report's work table and its first page against bare SQLite
// doing the same work on the same connection: 5,000 job cards of 20 items
// each (100,000 items; another company's cards left out), all of them chosen
// by number, staged into the session's rpt.JobCostingReport (the item columns,
// every card column, the lines' cost and sell) and the layout's first page of
// rows read in card-number order; against a bare DROP, CREATE and INSERT ...
// SELECT of the same columns and the same read. Target: at most 1.5x.
// Reports raw_ms, layer_ms and ratio (layer / raw).

#include "jobs/reports/JobCostingReports.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"

#include "bench_company.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kCards = 5000;
constexpr int kItemsPerCard = 20;
constexpr int kPageRows = 60;

const char *kFirstPage = "SELECT JobCardNo, CAST(JobCardNo AS INTEGER) AS CardNumber, [Date], CustCode, Details2, "
                         "Technicians, JobCostCentre, Description, Comments, JobCategory, Quantity, Cost, SellPrice, "
                         "LineCost, LineSell FROM rpt.JobCostingReport ORDER BY CardNumber, JobCardNo LIMIT 60";

struct JobCostsDb : bench::CompanyFile {
    QString rawStage; // the bare statements, built once from the card columns
    JobCostsDb() : CompanyFile(QStringLiteral("company.db"))
    {
        db->attach(dir.filePath(QStringLiteral("rpt.db")), QStringLiteral("rpt"), AttachMode::Create);
        Transaction t(*db);
        db->execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                                   "INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode, [Date], "
                                   "Details2, Technicians, JobCostCentre) SELECT CASE WHEN i > ? THEN '01' ELSE '00' "
                                   "END, '000', CAST(CASE WHEN i > ? THEN i - ? ELSE i END AS TEXT), 'C1', "
                                   "date('2024-01-01', '+' || (i % 300) || ' days'), printf('Job %d', i), 'Tom', "
                                   "'Workshop' FROM k"),
                    {kCards + kCards / 10, kCards, kCards, kCards});
        db->execute(QStringLiteral("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, "
                                   "Comments, Quantity, Cost, SellPrice, JobCategory) SELECT j.CompanyCode, "
                                   "j.BranchCode, j.JobCardNo, printf('ITEM%02d', n.i), 'Part', n.i % 5 + 1, 10.25, "
                                   "15.5, 'Parts' FROM JobCards AS j, (WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL "
                                   "SELECT i + 1 FROM k WHERE i < ?) SELECT i FROM k) AS n"),
                    {kItemsPerCard});
        t.commit();

        QStringList defs, names, select;
        for (const char *c : {"Description TEXT(255)", "UsedYesNo BOOLEAN", "Comments TEXT(255)", "Quantity DOUBLE",
                              "Cost DOUBLE", "SellPrice CURRENCY", "JobCategory TEXT(50)"}) {
            defs << QString::fromLatin1(c);
            const QString name = QString::fromLatin1(c).section(QLatin1Char(' '), 0, 0);
            names << name;
            select << QStringLiteral("i.") + name;
        }
        Statement st(*db, QStringLiteral("PRAGMA main.table_info(JobCards)"));
        while (st.step()) {
            const QString name = st.value(1).toText();
            const bool dup = name == QLatin1String("Quantity") || name == QLatin1String("Cost") ||
                             name == QLatin1String("SellPrice");
            const QString as = dup ? QStringLiteral("JobCards_") + name : name;
            defs << QStringLiteral("[%1] %2").arg(as, st.value(2).toText());
            names << QStringLiteral("[%1]").arg(as);
            select << QStringLiteral("j.[%1]").arg(name);
        }
        defs << QStringLiteral("LineCost CURRENCY") << QStringLiteral("LineSell CURRENCY");
        names << QStringLiteral("LineCost") << QStringLiteral("LineSell");
        select << QStringLiteral("i.Quantity * i.Cost") << QStringLiteral("i.Quantity * i.SellPrice");
        rawStage = QStringLiteral(
                           "BEGIN IMMEDIATE; DROP TABLE IF EXISTS rpt.JobCostingReport; CREATE TABLE "
                           "rpt.JobCostingReport (%1); INSERT INTO rpt.JobCostingReport (%2) SELECT %3 FROM (SELECT "
                           "* FROM JobCards WHERE CompanyCode = '00' AND CAST(JobCardNo AS INTEGER) BETWEEN 1 AND "
                           "%4) AS j INNER JOIN JobCardItems AS i ON i.CompanyCode = j.CompanyCode AND i.JobCardNo = "
                           "j.JobCardNo; COMMIT;")
                           .arg(defs.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")),
                                select.join(QStringLiteral(", ")))
                           .arg(kCards);
    }
};

int rawFirstPage(sqlite3 *h, sqlite3_stmt *page)
{
    int rows = 0;
    while (bench::raw::step(page)) ++rows;
    sqlite3_reset(page);
    (void)h;
    return rows;
}

void BM_JobCosts_Staging100000Items(benchmark::State &state)
{
    static JobCostsDb b;
    sqlite3 *h = b.db->handle();
    const QByteArray stage = b.rawStage.toUtf8();
    JobCostReportCriteria c;
    c.range = JobCostReportCriteria::Range::JobCardNumber;
    c.fromCriteria = QStringLiteral("1");
    c.toCriteria = QString::number(kCards);
    c.invoicing = JobCostReportCriteria::Invoicing::Both;
    double raw = 0, layer = 0;
    for (auto _ : state) {
        auto t = bench::Clock::now();
        bench::raw::exec(h, stage.constData());
        sqlite3_stmt *page = bench::raw::prepare(h, kFirstPage);
        const int rawRows = rawFirstPage(h, page);
        sqlite3_finalize(page);
        raw += bench::msSince(t);

        t = bench::Clock::now();
        const int staged =
                jobcostreports::StageJobCostingReport(*b.db, QStringLiteral("00"), jobcostreports::JobCosts, c);
        int rows = 0;
        {
            Statement st(*b.db, QString::fromLatin1(kFirstPage));
            while (st.step()) ++rows;
        }
        const double l = bench::msSince(t);
        layer += l;
        state.SetIterationTime(l / 1000.0);
        if (staged != kCards * kItemsPerCard || rows != kPageRows || rawRows != kPageRows)
            state.SkipWithError("the work table does not hold the company's items");
    }
    bench::finish(state, raw, layer);
}
BENCHMARK(BM_JobCosts_Staging100000Items)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
