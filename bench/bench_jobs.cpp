// Saving a job card of 200 lines with its appointment against a bare SQLite
// transaction that does the same work: the appointment moved, the header
// updated in place, the card's lines looked for (a card without any gets the
// placeholder) and its cost and sell totals summed from the 200 lines into the
// header. Target: ratio (save / raw) <= 2. Each iteration runs the raw
// transaction and the save one after the other, so both see the same load.

#include "jobs/core/JobCardSaver.h"

#include "db/database.h"
#include "value/variant.h"

#include "bench_company.h"
#include "bench_raw.h"
#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using bench::Clock;

struct Company {
    bench::CompanyFile file{QStringLiteral("jobs.db")};

    Company()
    {
        Database &db = *file.db;
        db.execute(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode) VALUES ('00', "
                                  "'000', '1', 'C1')"));
        db.execute(QStringLiteral("INSERT INTO Appointments (FromDateTime, ToDateTime, JobCardNo, CompanyCode, "
                                  "BranchCode) VALUES ('2024-03-05 10:30:00', '2024-03-05 10:30:00', '1', '00', "
                                  "'000')"));
        db.beginTrans();
        for (int i = 0; i < 200; ++i)
            db.execute(QStringLiteral("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, "
                                      "Quantity, Cost, SellPrice) VALUES ('00', '000', '1', ?, 2, 10.5, 15.25)"),
                       {QStringLiteral("LINE%1").arg(i)});
        db.commitTrans();
    }
};

void rawSave(sqlite3 *h, sqlite3_stmt *appointment, sqlite3_stmt *header, sqlite3_stmt *lines, sqlite3_stmt *totals)
{
    bench::raw::exec(h, "BEGIN IMMEDIATE");
    bench::raw::run(appointment);
    bench::raw::run(header);
    if (!bench::raw::step(lines)) bench::raw::fail(h, "the card's lines", sqlite3_sql(lines));
    sqlite3_reset(lines);
    bench::raw::run(totals);
    bench::raw::exec(h, "COMMIT");
}

void BM_JobCardSave200Lines(benchmark::State &state)
{
    Company company;
    sqlite3 *h = company.file.db->handle();
    sqlite3_stmt *appointment = bench::raw::prepare(
            h, "UPDATE Appointments SET FromDateTime = '2024-03-05 14:00:00', ToDateTime = '2024-03-05 14:00:00', "
               "Details = 'Notes' WHERE JobCardNo = '1' AND CompanyCode = '00'");
    sqlite3_stmt *header = bench::raw::prepare(
            h, "UPDATE JobCards SET BranchCode = '000', CustCode = 'C1', [Date] = '2024-03-05', Details1 = 'SN', "
               "Details2 = 'Service', Details3 = 'Notes', Technicians = 'T', Complete = 0, Invoiced = 0, "
               "JobCostCentre = '', CustomerOrderNo = '', InternalOrderNo = 'CAT', SalesAgent = '', StoreCode = 'CAT' "
               "WHERE CompanyCode = '00' AND JobCardNo = '1'");
    sqlite3_stmt *lines =
            bench::raw::prepare(h, "SELECT 1 FROM JobCardItems WHERE CompanyCode = '00' AND JobCardNo = '1'");
    sqlite3_stmt *totals = bench::raw::prepare(
            h, "UPDATE JobCards SET Cost = (SELECT COALESCE(SUM(Cost * Quantity), 0) FROM JobCardItems i WHERE "
               "i.CompanyCode = JobCards.CompanyCode AND i.JobCardNo = JobCards.JobCardNo), SellPrice = (SELECT "
               "COALESCE(SUM(SellPrice * Quantity), 0) FROM JobCardItems i WHERE i.CompanyCode = JobCards.CompanyCode "
               "AND i.JobCardNo = JobCards.JobCardNo) WHERE CompanyCode = '00' AND JobCardNo = '1'");
    JobCardHeader card;
    card.company = QStringLiteral("00");
    card.branch = QStringLiteral("000");
    card.number = QStringLiteral("1");
    card.customer = QStringLiteral("C1");
    card.serial = QStringLiteral("SN");
    card.technician = QStringLiteral("T");
    card.dateText = QStringLiteral("2024-03-05");
    card.timeText = QStringLiteral("14:00");
    card.description = QStringLiteral("Service");
    card.notes = QStringLiteral("Notes");
    card.category = QStringLiteral("CAT");
    card.hasAppointment = true;
    JobCardSaver saver(*company.file.db, [](const MsgRequest &) { return vbNo; });
    saver.setNow(vb::Date(2024, 3, 10));
    double rawMs = 0, layerMs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        rawSave(h, appointment, header, lines, totals);
        rawMs += bench::msSince(start);
        start = Clock::now();
        const bool saved = saver.save(card) == SaveResult::Saved;
        const double l = bench::msSince(start);
        layerMs += l;
        state.SetIterationTime(l / 1000.0);
        if (!saved) state.SkipWithError("the card was not saved");
    }
    for (sqlite3_stmt *s : {appointment, header, lines, totals}) sqlite3_finalize(s);
    bench::finish(state, rawMs, layerMs);
}
BENCHMARK(BM_JobCardSave200Lines)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
