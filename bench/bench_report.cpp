// Report layer speed: a 1,000-page report (50,000 detail lines) written to PDF,
// with the process's peak memory; the same report printed to a CUPS queue (the
// private server of scripts/test, a raw queue that discards what it gets), with
// the time the spool file's submission alone takes; and a two-page document
// laid out and drawn as the preview draws it.

#include "report/cups_client.h"
#include "report/printer_setup.h"
#include "report/report_document.h"
#include "report/report_job.h"

#include "db/database.h"

#include "bench_app.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Fonts and PDF output need a GUI application (offscreen): the run's one application.
bool ensureGuiApp() { return bench::widgetsApp() != nullptr; }

long peakRssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

struct LongReport {
    QTemporaryDir dir;
    std::shared_ptr<Database> db;

    // The report's job, its parameter set and its database connected.
    void open(ReportJob &job) const
    {
        job.open(QStringLiteral("LongList"));
        job.setParam(QStringLiteral("CompanyName"), QVariant(QStringLiteral("Acme Trading (Pty) Ltd")));
        job.ConnectReportToCompanyDB(db);
    }

    LongReport()
    {
        QFile layout(dir.filePath(QStringLiteral("LongList.rpt")));
        layout.open(QIODevice::WriteOnly);
        layout.write(R"([report]
title "Long List"
margins 15 12 15 12
param CompanyName
[data]
sql SELECT Code, Name, Qty, Amount FROM Lines
order Code
[page-header height=15]
param CompanyName x=0 y=0 w=120 size=12 style=bold
page "Page %1 of %2" x=120 y=0 w=60 align=right
text "Code" x=0 y=9 w=25 style=bold
text "Name" x=27 y=9 w=90 style=bold
text "Qty" x=120 y=9 w=20 style=bold align=right
text "Amount" x=145 y=9 w=35 style=bold align=right
line 0 14 180 14
[detail height=5]
field Code x=0 y=0.5 w=25
field Name x=27 y=0.5 w=90
field Qty x=120 y=0.5 w=20 align=right format=0.00
field Amount x=145 y=0.5 w=35 align=right
[report-footer height=8]
text "Total" x=27 y=2 w=40 style=bold
total sum Amount x=145 y=2 w=35 align=right style=bold
[page-footer height=8]
line 0 1 180 1
page "Page %1 of %2" x=120 y=3 w=60 align=right size=7
)");
        layout.close();
        OpenOptions o;
        o.create = true;
        db = Database::open(dir.filePath(QStringLiteral("long.tdb")), o);
        db->executeScript(
                QStringLiteral("CREATE TABLE Lines (Code TEXT(10), Name TEXT(50), Qty DOUBLE, Amount CURRENCY)"));
        db->beginTrans();
        for (int i = 0; i < 50000; ++i)
            db->execute(QStringLiteral("INSERT INTO Lines VALUES (?, ?, ?, ?)"),
                        {Variant(QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'))),
                         Variant(QStringLiteral("Stock item description number %1").arg(i)), Variant(i % 97 + 0.5),
                         Variant(::Currency::fromRaw(std::int64_t(i) * 1234567 % 99999900))});
        db->commitTrans();
    }
};

void BM_Report1000PagesToPdf(benchmark::State &state)
{
    if (!ensureGuiApp()) {
        state.SkipWithError("needs a QGuiApplication");
        return;
    }
    static LongReport data;
    ReportEngine::setReportsFolder(data.dir.path());
    const QString pdf = data.dir.filePath(QStringLiteral("long.pdf"));
    int pages = 0;
    for (auto _ : state) {
        ReportJob job;
        data.open(job);
        job.outputToPdf(pdf);
        job.run();
        pages = job.document()->pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["peak_rss_mb"] = double(peakRssKb()) / 1024.0;
    ReportEngine::setReportsFolder(QString());
}
BENCHMARK(BM_Report1000PagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same report to a printer: laid out, written to the spool file, submitted,
// and the job watched until CUPS has it done. submit_ms: the submission of the
// spool file alone.
void BM_Report1000PagesToCups(benchmark::State &state)
{
    const QString server = qEnvironmentVariable("TAV_TEST_CUPS_SERVER");
    const QString queue = qEnvironmentVariable("TAV_TEST_CUPS_NULL_QUEUE");
    if (server.isEmpty() || queue.isEmpty()) {
        state.SkipWithError("no private CUPS server (scripts/test or scripts/cups-test-server start one)");
        return;
    }
    if (!ensureGuiApp()) {
        state.SkipWithError("needs a QGuiApplication");
        return;
    }
    static LongReport data;
    ReportEngine::setReportsFolder(data.dir.path());
    cups::setServer(server);
    setCurrentReportPrinter(queue);
    int pages = 0;
    bool printed = true;
    for (auto _ : state) {
        ReportJob job;
        data.open(job);
        job.outputToPrinter(1);
        printed = job.run() && printed;
        pages = job.document()->pageCount();
    }
    if (!printed) state.SkipWithError("the job did not print");
    // The submission alone, of a spool file of the same report.
    const QString pdf = data.dir.filePath(QStringLiteral("spool-size.pdf"));
    {
        ReportJob job;
        data.open(job);
        job.outputToPdf(pdf);
        job.run();
    }
    QElapsedTimer clock;
    clock.start();
    const cups::Submission sent = cups::submitPdf(queue, pdf, QStringLiteral("submission"), 1, QStringLiteral("A4"));
    state.counters["submit_ms"] = double(clock.nsecsElapsed()) / 1e6;
    if (sent.jobId == 0) state.SkipWithError(sent.reason.toStdString().c_str());
    state.counters["spool_mb"] = double(QFileInfo(pdf).size()) / 1048576.0;
    state.counters["pages"] = pages;
    state.counters["peak_rss_mb"] = double(peakRssKb()) / 1024.0;
    setCurrentReportPrinter(QString());
    cups::setServer(QString());
    ReportEngine::setReportsFolder(QString());
}
BENCHMARK(BM_Report1000PagesToCups)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TwoPageDocumentPreview(benchmark::State &state)
{
    if (!ensureGuiApp()) {
        state.SkipWithError("needs a QGuiApplication");
        return;
    }
    QTemporaryDir dir;
    OpenOptions o;
    o.create = true;
    auto db = Database::open(dir.filePath(QStringLiteral("company.tdb")), o);
    db->attach(dir.filePath(QStringLiteral("rpt.tdb")), QStringLiteral("rpt"), AttachMode::Create);
    db->executeScript(QStringLiteral(
            "CREATE TABLE rpt.Invoice (InvNo TEXT(20), InvoiceHistDetails_Date DATETIME, CustCode TEXT(10),"
            " CustName TEXT(50), PostAdd1 TEXT(50), PostAdd2 TEXT(50), PostAdd3 TEXT(50), PostAdd4 TEXT(50),"
            " PostCode TEXT(10), CustOrdNo TEXT(20), CustVATReg TEXT(30), Terms TEXT(30), CompanyName TEXT(50),"
            " CompanyNameLine2 TEXT(50), CompanyAddress1 TEXT(50), CompanyAddress2 TEXT(50), CompanyAddress3 TEXT(50),"
            " CompanyPostCode TEXT(10), CompanyTelephone TEXT(20), CompanyRegNo TEXT(30), VATReg TEXT(30),"
            " Code TEXT(15), InvoiceHistItems_Description LONGTEXT, Quantity DOUBLE, Unit TEXT(10),"
            " SellPrice CURRENCY, TotalSell CURRENCY, TotalExVAT CURRENCY, VATAmt CURRENCY, OverAllTotal CURRENCY,"
            " Carriage CURRENCY, InvoiceMessage TEXT(255), AuditTrail LONG)"));
    for (int i = 1; i <= 45; ++i)
        db->execute(QStringLiteral("INSERT INTO rpt.Invoice VALUES ('IN1', '2026-11-30', 'C001', 'Harbour "
                                   "Engineering', '12 Long Street',"
                                   " 'Industria', 'Cape Town', '', '8001', 'PO-1', '', '30 Days', 'Acme Trading', '', "
                                   "'1 Main Road', '',"
                                   " 'Cape Town', '7925', '021 555 0100', '', '', ?, 'Stock item', ?, 'each', 1.25, ?, "
                                   "100, 15, 115, 0, '', ?)"),
                    {Variant(QStringLiteral("ITEM%1").arg(i)), Variant(double(i)),
                     Variant(::Currency::fromRaw(12500) * std::int64_t(i)), Variant(i)});
    db->executeScript(QStringLiteral(
            "ALTER TABLE rpt.Invoice ADD COLUMN DelAdd1 TEXT(50); ALTER TABLE rpt.Invoice ADD COLUMN DelAdd2 TEXT(50);"
            " ALTER TABLE rpt.Invoice ADD COLUMN DelAdd3 TEXT(50); ALTER TABLE rpt.Invoice ADD COLUMN DelAdd4 TEXT(50);"
            " ALTER TABLE rpt.Invoice ADD COLUMN LineDiscount DOUBLE NOT NULL DEFAULT 0;"
            " ALTER TABLE rpt.Invoice ADD COLUMN DocType TEXT(5) DEFAULT 'IN'"));
    ReportEngine::setReportsFolder(QStringLiteral(TAV_SOURCE_DIR "/Reports"));
    int pages = 0;
    for (auto _ : state) {
        ReportJob job;
        job.open(QStringLiteral("InvTyp1P"));
        job.setParam(QStringLiteral("InvoiceCopyOrig"), QVariant(QStringLiteral("TAX INVOICE")));
        job.setParam(QStringLiteral("DocumentType"), QVariant(QStringLiteral("Invoice No:")));
        job.setParam(QStringLiteral("LogoFile"), QVariant(QString()));
        job.ConnectReportToReportsDB(db);
        job.run(); // no destination: lay out only; the preview draws the pages below
        const auto doc = job.document();
        pages = doc->pageCount();
        for (int p = 0; p < pages; ++p) benchmark::DoNotOptimize(doc->renderPage(p, 96));
    }
    state.counters["pages"] = pages;
    ReportEngine::setReportsFolder(QString());
}
BENCHMARK(BM_TwoPageDocumentPreview)->Unit(benchmark::kMillisecond);

} // namespace
