// Print jobs end to end: layouts from Reports/ over small databases built here,
// to the preview window (in a bare MDI area), to PDF files and to the printer
// choice; what the pages show, checked through the PDF's text (pdftotext).

#include "report_test_support.h"

#include "report/printer_setup.h"
#include "report/report_document.h"
#include "report/report_functions.h"
#include "report/report_job.h"
#include "report/report_preview.h"

#include "db/criteria.h"
#include "db/database.h"
#include "db/statement.h"
#include "errors/error_log.h"
#include "errors/handle_error.h"
#include "errors/program_end.h"
#include "ui/MdiChild.h"
#include "ui/testing/scripted_msg_gtest.h"
#include "value/format.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

namespace {
class ReportJobTest : public ReportTestBase {};
} // namespace

// The grouped report: the same pages in the preview and in the PDF, amounts
// right-aligned, totals per branch and in all, "Page n of m".
TEST_F(ReportJobTest, GroupedReportPreviewAndPdfAgree)
{
    auto db = openDb(QStringLiteral("company.tdb"));
    const auto balances = fillLedger(*db, 45);

    QMdiArea area;
    ReportJob preview;
    ReportPreview *window = ledgerPreview(preview, area, db);
    ASSERT_EQ(area.subWindowList().size(), 1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(area.subWindowList().first()->widget(), window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("General Ledger Opening Balances"));
    EXPECT_EQ(window->groupTree(), nullptr); // a report that does not ask for the group tree has none
    EXPECT_EQ(window->drillDown(0), nullptr);
    const auto doc = window->document();
    EXPECT_EQ(doc->rowCount(), 135);
    ASSERT_GE(doc->pageCount(), 3);

    const QString pdf = tempPath(QStringLiteral("ledger.pdf"));
    ReportJob toPdf;
    openLedgerJob(toPdf, db);
    toPdf.outputToPdf(pdf);
    ASSERT_TRUE(toPdf.run());
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(toPdf.document()->pageCount(), doc->pageCount());

    const QStringList pdfPages = pdfText(pdf).split(QLatin1Char('\f'));
    ASSERT_GE(pdfPages.size(), doc->pageCount());
    for (int page = 0; page < doc->pageCount(); ++page) {
        const QStringList texts = doc->pageTexts(page);
        EXPECT_EQ(texts, toPdf.document()->pageTexts(page));
        const QString pageText = pdfPages[page];
        for (const QString &t : texts)
            EXPECT_TRUE(pageText.contains(t)) << "page " << page + 1 << " lacks " << t.toStdString();
        EXPECT_TRUE(pageText.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(doc->pageCount())));
    }

    // Totals per branch and in all, summed as Currency.
    const QString all = pdfPages.join(QLatin1Char('\n'));
    ::Currency grand;
    for (const auto &[branch, amounts] : balances) {
        ::Currency sum;
        for (const ::Currency &c : amounts) sum += c;
        grand += sum;
        const QRegularExpression line(
                QStringLiteral("Branch total\\s+%1\\s+%2\\s*$").arg(branch, QRegularExpression::escape(money(sum))),
                QRegularExpression::MultilineOption);
        EXPECT_TRUE(line.match(all).hasMatch())
                << "branch " << branch.toStdString() << " total " << money(sum).toStdString();
        EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("Accounts\\s+45\\b"))));
    }
    EXPECT_TRUE(
            QRegularExpression(
                    QStringLiteral("Total of all branches\\s+%1\\s*$").arg(QRegularExpression::escape(money(grand))),
                    QRegularExpression::MultilineOption)
                    .match(all)
                    .hasMatch());
    EXPECT_FALSE(all.contains(QStringLiteral("Other company")));

    // Right-aligned amounts: in every line of every page, the amounts of the
    // right-hand column end at the same x (the PDF's word boxes, in points).
    QProcess bbox;
    bbox.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    bbox.waitForFinished(30000);
    const QString boxes = QString::fromUtf8(bbox.readAllStandardOutput());
    const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" "
                                                 "yMax=\"[\\d.]+\">(-?[\\d,]+\\.\\d\\d)</word>"));
    double lo = 1e9, hi = 0;
    int amounts = 0;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        const double xMax = m.captured(2).toDouble();
        if (xMax < 500) // the Largest / smallest column
            continue;
        lo = std::min(lo, xMax);
        hi = std::max(hi, xMax);
        ++amounts;
    }
    EXPECT_EQ(amounts, 135 + 3 + 3 + 1); // accounts, branch totals, smallest per branch, grand total
    EXPECT_LT(hi - lo, 0.5) << "amounts end between x=" << lo << " and x=" << hi;

    // Navigation and zoom of the preview.
    window->lastPage();
    EXPECT_EQ(window->currentPage(), doc->pageCount() - 1);
    EXPECT_FALSE(window->findChild<QWidget *>(QStringLiteral("btnNext"))->isEnabled());
    window->firstPage();
    window->nextPage();
    EXPECT_EQ(window->currentPage(), 1);
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblPage"))->text(),
              QStringLiteral("Page 2 of %1").arg(doc->pageCount()));
    const int width100 = window->findChild<QLabel *>(QStringLiteral("pageView"))->pixmap().width();
    window->setZoomPercent(200);
    EXPECT_NEAR(window->findChild<QLabel *>(QStringLiteral("pageView"))->pixmap().width(), 2 * width100, 2);

    // Print from the preview: a cancelled printer choice prints nothing.
    int asked = 0;
    setPdfFileNameAsker([&](const QString &) {
        ++asked;
        return tempPath(QStringLiteral("from-preview.pdf"));
    });
    answerPrinterForm("btnCancel");
    EXPECT_FALSE(window->printReport());
    EXPECT_EQ(asked, 0);
    answerPrinterForm("btnOK");
    EXPECT_TRUE(window->printReport());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(pdfText(tempPath(QStringLiteral("from-preview.pdf"))).split(QLatin1Char('\f')).size(), pdfPages.size());

    // Export from the preview writes the same pages.
    const QString exported = tempPath(QStringLiteral("exported.pdf"));
    ASSERT_TRUE(window->exportPdfTo(exported));
    EXPECT_EQ(pdfText(exported).split(QLatin1Char('\f')).size(), pdfPages.size());

    if (qEnvironmentVariableIsSet("TAV_KEEP_REPORT_PDF")) QFile::copy(pdf, qEnvironmentVariable("TAV_KEEP_REPORT_PDF"));
}

TEST_F(ReportJobTest, SelectionValuesWithQuotesSelectExactlyTheirRows)
{
    auto db = openDb(QStringLiteral("company.tdb"));
    fillLedger(*db, 2);
    const char *names[] = {"O'Brien's Hardware", "The \"Best\" Shop", "O'Brien", "Best Shop", "x' OR '1'='1"};
    for (const char *n : names)
        db->execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName, Actual0) "
                                   "VALUES ('00', '000', '5000', ?, 1)"),
                    {Variant(n)});
    // Their one opening-balance row, printed under each of their names.
    db->execute(QStringLiteral("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, [Type], Amount) "
                               "VALUES ('00', '000', '5000', 'OB', 1)"));
    struct Case {
        Criteria selection;
        int rows;
    } cases[] = {
            {eq("LedgName", Variant("O'Brien's Hardware")), 1},
            {eq("LedgName", Variant("The \"Best\" Shop")), 1},
            {eq("LedgName", Variant("x' OR '1'='1")), 1},
            {Or(eq("LedgName", Variant("O'Brien's Hardware")), eq("LedgName", Variant("The \"Best\" Shop"))), 2},
            {eq("LedgName", Variant("o'brien's hardware")), 1},
            {eq("LedgName", Variant("O'Brien\"s Hardware")), 0},
    };
    for (const Case &c : cases) {
        ReportJob job;
        openLedgerJob(job, db);
        job.setSelection(c.selection);
        job.outputToPdf(tempPath(QStringLiteral("sel.pdf")));
        ASSERT_TRUE(job.run());
        EXPECT_EQ(job.document()->rowCount(), c.rows);
    }
}

// Two programs print the same report at once: each reads its own rpt work table.
TEST_F(ReportJobTest, TwoConnectionsEachPrintTheirOwnWorkTable)
{
    auto first = companyWithRpt(QStringLiteral("company.tdb"), QStringLiteral("rpt-1.tdb"));
    auto second = companyWithRpt(QStringLiteral("company.tdb"), QStringLiteral("rpt-2.tdb"));
    stageInvoice(*first, QStringLiteral("IN000101"), 3, QStringLiteral("First Customer"));
    stageInvoice(*second, QStringLiteral("IN000202"), 4, QStringLiteral("Second Customer"));

    auto run = [&](const std::shared_ptr<Database> &db) {
        ReportJob job;
        job.open(QStringLiteral("InvTyp1P"));
        job.setParam(QStringLiteral("InvoiceCopyOrig"), QVariant(QStringLiteral("TAX INVOICE")));
        job.setParam(QStringLiteral("DocumentType"), QVariant(QStringLiteral("Invoice No:")));
        job.setParam(QStringLiteral("LogoFile"), QVariant(QString()));
        EXPECT_TRUE(job.ConnectReportToReportsDB(db));
        job.outputToPdf(tempPath(QStringLiteral("inv.pdf")));
        EXPECT_TRUE(job.run());
        return job.document()->pageTexts(0).join(QLatin1Char('\n'));
    };
    const QString a = run(first);
    const QString b = run(second);
    EXPECT_TRUE(a.contains(QStringLiteral("IN000101")));
    EXPECT_TRUE(a.contains(QStringLiteral("First Customer")));
    EXPECT_FALSE(a.contains(QStringLiteral("IN000202")));
    EXPECT_TRUE(b.contains(QStringLiteral("IN000202")));
    EXPECT_FALSE(b.contains(QStringLiteral("First Customer")));
}

// The invoice-like document: letterhead on every page, lines over several pages,
// the totals once at the end; the family's plain member leaves the logo out.
TEST_F(ReportJobTest, InvoiceRunsOverSeveralPagesWithItsLetterhead)
{
    auto db = companyWithRpt(QStringLiteral("company.tdb"), QStringLiteral("rpt.tdb"));
    stageInvoice(*db, QStringLiteral("IN000777"), 70, QStringLiteral("Harbour Engineering CC"));
    QImage logo(400, 220, QImage::Format_RGB32);
    logo.fill(QColor(20, 70, 140));
    ASSERT_TRUE(logo.save(tempPath(QStringLiteral("logo.png"))));

    ReportJob job;
    job.open(QStringLiteral("Reports\\InvTyp1L.rpt"));
    job.setParam(QStringLiteral("InvoiceCopyOrig"), QVariant(QStringLiteral("TAX INVOICE")));
    job.setParam(QStringLiteral("DocumentType"), QVariant(QStringLiteral("Invoice No:")));
    job.setParam(QStringLiteral("LogoFile"), QVariant(tempPath(QStringLiteral("logo.png"))));
    ASSERT_TRUE(job.ConnectReportToReportsDB(db));
    const QString pdf = tempPath(QStringLiteral("invoice.pdf"));
    job.outputToPdf(pdf);
    ASSERT_TRUE(job.run());
    const auto doc = job.document();
    ASSERT_GE(doc->pageCount(), 2);
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    for (int p = 0; p < doc->pageCount(); ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Acme Trading (Pty) Ltd")));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("IN000777")));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Description"))) << "no column headings on page " << p + 1;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(doc->pageCount())));
    }
    const QString all = pages.join(QString());
    EXPECT_EQ(all.count(QStringLiteral("Total Excl. VAT")), 1);
    EXPECT_TRUE(pages[doc->pageCount() - 1].contains(QStringLiteral("Total Excl. VAT")));
    for (int i : {1, 35, 70}) EXPECT_TRUE(all.contains(QStringLiteral("ITEM%1").arg(i, 3, 10, QLatin1Char('0'))));
    // 1.25 x (1 + ... + 70) = 3,106.25; VAT 15% = 465.94; total 3,572.19.
    EXPECT_TRUE(all.contains(QStringLiteral("3,106.25")));
    EXPECT_TRUE(all.contains(QStringLiteral("3,572.19")));

    // The logo is drawn in the family member with the logo only.
    const QImage withLogo = doc->renderPage(0, 40);
    ReportJob plain;
    plain.open(QStringLiteral("InvTyp1P"));
    plain.setParam(QStringLiteral("LogoFile"), QVariant(tempPath(QStringLiteral("logo.png"))));
    plain.setParam(QStringLiteral("InvoiceCopyOrig"), QVariant(QStringLiteral("TAX INVOICE")));
    plain.setParam(QStringLiteral("DocumentType"), QVariant(QStringLiteral("Invoice No:")));
    ASSERT_TRUE(plain.ConnectReportToReportsDB(db));
    plain.outputToPdf(tempPath(QStringLiteral("plain.pdf")));
    ASSERT_TRUE(plain.run());
    const QImage withoutLogo = plain.document()->renderPage(0, 40);
    const QPoint inLogo(int(20 / 25.4 * 40), int(20 / 25.4 * 40));
    EXPECT_EQ(withLogo.pixelColor(inLogo), QColor(20, 70, 140));
    EXPECT_EQ(withoutLogo.pixelColor(inLogo), QColor(Qt::white));

    if (qEnvironmentVariableIsSet("TAV_KEEP_INVOICE_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("TAV_KEEP_INVOICE_PDF"));
}

TEST_F(ReportJobTest, SubreportPrintsTheLinkedRowsOfEachParentRow)
{
    auto db = openDb(QStringLiteral("company.tdb"));
    db->executeScript(QStringLiteral(
            "CREATE TABLE Debtors (ID INTEGER PRIMARY KEY, CompanyCode TEXT(2), BranchCode TEXT(3), Code TEXT(10),"
            " LedgName TEXT(51), Telephone TEXT(20));"
            "CREATE TABLE DrsTrans (ID INTEGER PRIMARY KEY, CompanyCode TEXT(2), BranchCode TEXT(3), Code TEXT(10),"
            " Date DATETIME, [Transaction] TEXT(50), Type TEXT(2), Amount CURRENCY, Period SMALLINT);"
            "INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, Telephone) VALUES"
            " ('00', '000', 'C001', 'Cape Fittings', '021 1'), ('00', '000', 'C002', 'Durban Pumps', '031 2'),"
            " ('00', '001', 'C001', 'Branch One Customer', '011 3');"
            "INSERT INTO DrsTrans (CompanyCode, BranchCode, Code, Date, [Transaction], Type, Amount, Period) VALUES"
            " ('00', '000', 'C001', '2026-07-01', 'IN1001', 'IN', 1500.25, 1),"
            " ('00', '000', 'C001', '2026-07-15', 'RC2001', 'RC', -500.10, 2),"
            " ('00', '000', 'C001', '2026-09-01', 'IN1009', 'IN', 99.99, 9),"
            " ('00', '000', 'C002', '2026-07-02', 'IN1002', 'IN', 250, 1),"
            " ('00', '001', 'C001', '2026-07-03', 'IN1003', 'IN', 75.5, 1)"));
    std::shared_ptr<ReportDocument> last;
    auto runJob = [&](std::optional<Criteria> sub, const QString &name = QStringLiteral("Transactions")) {
        ReportJob job;
        job.open(QStringLiteral("CustomerTransactions"));
        job.setParam(QStringLiteral("CompanyName"), QVariant(QStringLiteral("Acme")));
        job.setParam(QStringLiteral("CompanyCode"), QVariant(QStringLiteral("00")));
        job.setParam(QStringLiteral("FromPeriod"), QVariant(1));
        job.setParam(QStringLiteral("ToPeriod"), QVariant(3));
        if (sub) { EXPECT_EQ(job.setSubreportSelection(name, *sub), name == QStringLiteral("Transactions")); }
        EXPECT_FALSE(job.setSubreportSelection(QStringLiteral("NoSuchSubreport"), Criteria()));
        EXPECT_TRUE(job.ConnectReportToCompanyDB(db));
        job.outputToPdf(tempPath(QStringLiteral("sub.pdf")));
        EXPECT_TRUE(job.run());
        last = job.document();
        return job.document()->pageTexts(0).join(QLatin1Char('|'));
    };
    const QString all = runJob(std::nullopt);
    if (qEnvironmentVariableIsSet("TAV_KEEP_SUBREPORT_PDF"))
        QFile::copy(tempPath(QStringLiteral("sub.pdf")), qEnvironmentVariable("TAV_KEEP_SUBREPORT_PDF"));
    // Each customer followed by its own transactions and their total.
    EXPECT_TRUE(all.contains(QStringLiteral("C001|Cape Fittings|021 1|") +
                             vb::Format(Variant(vb::Date(2026, 7, 1)), QStringLiteral("Short Date")) +
                             QStringLiteral("|IN1001|IN|1|1,500.25|")));
    EXPECT_TRUE(all.contains(
            QStringLiteral("RC2001|RC|2|-500.10|Transactions|2|Account total|1,000.15|C002|Durban Pumps")));
    EXPECT_TRUE(all.contains(
            QStringLiteral("IN1002|IN|1|250.00|Transactions|1|Account total|250.00|C001|Branch One Customer")));
    EXPECT_TRUE(all.contains(QStringLiteral("IN1003|IN|1|75.50|Transactions|1|Account total|75.50|")));
    EXPECT_FALSE(all.contains(QStringLiteral("IN1009"))); // outside the period range

    const QString invoicesOnly = runJob(gt("Amount", Variant(0)));
    EXPECT_FALSE(invoicesOnly.contains(QStringLiteral("RC2001")));
    EXPECT_TRUE(invoicesOnly.contains(QStringLiteral("IN1001|IN|1|1,500.25|Transactions|1|Account total|1,500.25")));

    // A subreport is found by its name exactly as written: the name in other
    // letters finds none, and the subreport keeps all its rows.
    EXPECT_EQ(runJob(gt("Amount", Variant(0)), QStringLiteral("TRANSACTIONS")), all);

    // Laid out again on turned paper the report keeps the rows it read, its
    // subreports' too (tables emptied since change nothing), and turned back it
    // has the pages it had.
    ASSERT_NE(last, nullptr);
    db->execute(QStringLiteral("DELETE FROM DrsTrans"));
    const auto wide = last->turned(QPageLayout::Landscape);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->pageSizeMM(), last->pageSizeMM().transposed());
    EXPECT_EQ(wide->pageTexts(0).join(QLatin1Char('|')), all);
    const auto back = wide->turned(QPageLayout::Portrait);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->pageCount(), last->pageCount());
    for (int p = 0; p < last->pageCount(); ++p) EXPECT_EQ(back->pageTexts(p), last->pageTexts(p));
}

// Totals of every kind, Currency sums exact, computed fields and family flags.
TEST_F(ReportJobTest, TotalsComputedFieldsAndFlags)
{
    writeLayout(QStringLiteral("Totals.rpt"), QStringLiteral(R"([report]
flag ShowCosts=yes
alias TotalsNoCosts ShowCosts=no
param Rate
[data]
sql SELECT Grp, Code, Amount, Qty FROM T
order Grp, Code
group Grp
[detail height=5]
field Code x=0 w=20
field Amount x=30 w=30 align=right if=ShowCosts
calc Extended x=70 w=30 align=right format=Standard
[group-footer Grp height=5]
total sum Amount x=0 w=30 format=0.0000
total count Code x=40 w=10
total min Amount x=60 w=30
total max Code x=100 w=20
total sum Qty x=130 w=20
[report-footer height=5]
total sum Amount x=0 w=30 format=0.0000
total sum @Extended x=40 w=40 format=Standard
)"));
    registerReportFunction(QStringLiteral("Totals"), QStringLiteral("Extended"), [](const ReportRow &r) {
        return Variant(r.value(QStringLiteral("Amount")).toCurrency() * r.param(QStringLiteral("Rate")).toDouble());
    });
    auto db = openDb(QStringLiteral("t.tdb"));
    db->executeScript(QStringLiteral("CREATE TABLE T (Grp TEXT(5), Code TEXT(5), Amount CURRENCY, Qty DOUBLE)"));
    // 0.1 ten times and 0.0001 thousands of times: a double sum would drift.
    for (int i = 0; i < 10; ++i)
        db->execute(QStringLiteral("INSERT INTO T VALUES ('A', ?, 0.1, 0.5)"), {Variant(QStringLiteral("A%1").arg(i))});
    for (int i = 0; i < 3000; ++i)
        db->execute(QStringLiteral("INSERT INTO T VALUES ('B', ?, 0.0001, 1)"),
                    {Variant(QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0')))});
    db->execute(QStringLiteral("INSERT INTO T VALUES ('B', 'B9999', -2.5, 1)"));

    auto texts = [&](const QString &layout) {
        ReportJob job;
        job.open(layout);
        job.setParam(QStringLiteral("Rate"), QVariant(2.0));
        EXPECT_TRUE(job.ConnectReportToCompanyDB(db));
        job.outputToPdf(tempPath(QStringLiteral("t.pdf")));
        EXPECT_TRUE(job.run());
        QStringList all;
        for (int p = 0; p < job.document()->pageCount(); ++p) all << job.document()->pageTexts(p);
        return all;
    };
    const QStringList t = texts(QStringLiteral("Totals"));
    const QString joined = t.join(QLatin1Char('|'));
    EXPECT_TRUE(joined.contains(QStringLiteral("A9|0.10|0.20|1.0000|10|0.10|A9|5|"))) << joined.left(300).toStdString();
    EXPECT_TRUE(joined.contains(QStringLiteral("|-2.2000|3001|-2.50|B9999|3001|-1.2000|-2.40")));
    const QStringList noCosts = texts(QStringLiteral("TotalsNoCosts"));
    EXPECT_FALSE(noCosts.join(QLatin1Char('|')).contains(QStringLiteral("A9|0.10|")));
    EXPECT_TRUE(noCosts.join(QLatin1Char('|')).contains(QStringLiteral("A9|0.20|")));

    // A computed field without its function is refused before anything prints.
    writeLayout(QStringLiteral("NoFunction.rpt"),
                QStringLiteral("[report]\n[data]\nsql SELECT 1 AS A\n[detail]\ncalc Missing x=0 w=10\n"));
    ReportJob job;
    job.open(QStringLiteral("NoFunction"));
    EXPECT_TRUE(job.ConnectReportToCompanyDB(db));
    job.outputToPdf(tempPath(QStringLiteral("nf.pdf")));
    try {
        job.run();
        ADD_FAILURE() << "ran without the computed field's function";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 3061);
        EXPECT_TRUE(e.description().contains(QStringLiteral("Missing")));
    }
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("nf.pdf"))));

    // A column the query does not return is refused the same way, naming the layout line.
    writeLayout(QStringLiteral("NoColumn.rpt"),
                QStringLiteral("[report]\n[data]\nsql SELECT 1 AS A\n[detail]\nfield A x=0 w=10\nfield B x=20 w=10\n"));
    ReportJob noColumn;
    noColumn.open(QStringLiteral("NoColumn"));
    EXPECT_TRUE(noColumn.ConnectReportToCompanyDB(db));
    noColumn.outputToPdf(tempPath(QStringLiteral("nc.pdf")));
    try {
        noColumn.run();
        ADD_FAILURE() << "ran with a column the query lacks";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 3265);
        EXPECT_TRUE(e.description().contains(QStringLiteral("NoColumn.rpt:6"))) << e.description().toStdString();
    }
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("nc.pdf"))));
}

TEST_F(ReportJobTest, MissingLayoutRaisesReportFileNotFound)
{
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Report File Not Found"), vbOK,
                           QStringLiteral("The required report file cannot be found - ensure that the program has been "
                                          "correctly installed and configured or contact your supervisor."),
                           MsgIcon::Exclamation, std::nullopt});
    ReportJob job;
    try {
        job.open(QStringLiteral("Reports\\NotThere.rpt"));
        ADD_FAILURE() << "opened a missing layout";
    } catch (const TavError &e) {
        EXPECT_EQ(e.number(), 20504);
        EXPECT_EQ(HandleError(e, QStringLiteral("Print General Ledger Opening Balances")), 2);
    }
    EXPECT_TRUE(msg.done());
}

// Cancelling the printer choice shows the printer warning and prints nothing.
TEST_F(ReportJobTest, CancelledPrinterChoicePrintsNothing)
{
    auto db = openDb(QStringLiteral("company.tdb"));
    fillLedger(*db, 3);
    int asked = 0;
    setPdfFileNameAsker([&](const QString &) {
        ++asked;
        return tempPath(QStringLiteral("printed.pdf"));
    });
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{
            QStringLiteral("Printer Selection Error"), vbOK,
            QStringLiteral(
                    "Unable to select the specified printer!\n\nChoose a valid printer in the printer settings."),
            MsgIcon::Exclamation, MsgButtons::OK});
    ReportJob job;
    job.open(QStringLiteral("GLOpenBalances"));
    job.setParam(QStringLiteral("CompanyCode"), QVariant(QStringLiteral("00")));
    job.outputToPrinter(2);
    answerPrinterForm("btnCancel");
    EXPECT_FALSE(job.choosePrinter());
    EXPECT_FALSE(PrinterChosen());
    EXPECT_TRUE(job.ConnectReportToCompanyDB(db));
    EXPECT_FALSE(job.run());
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("printed.pdf"))));
    EXPECT_TRUE(msg.done());
}

// OK keeps the choice for the run; the printer "Print to PDF" writes the file.
TEST_F(ReportJobTest, ConfirmedPrinterChoiceIsKeptAndPrints)
{
    auto db = openDb(QStringLiteral("company.tdb"));
    fillLedger(*db, 3);
    setPdfFileNameAsker([&](const QString &) { return tempPath(QStringLiteral("printed.pdf")); });
    ReportJob job;
    openLedgerJob(job, db);
    job.outputToPrinter(1);
    answerPrinterForm("btnOK", true);
    ASSERT_TRUE(job.choosePrinter());
    EXPECT_TRUE(PrinterChosen());
    EXPECT_EQ(PrinterDevMode().printerName, PrintToPdfName);
    EXPECT_EQ(PrinterDevMode().orientation, QPageLayout::Landscape);
    ASSERT_TRUE(job.run());
    EXPECT_TRUE(pdfText(tempPath(QStringLiteral("printed.pdf"))).contains(QStringLiteral("Total of all branches")));

    // The next choice opens with the current printer's own orientation (the PDF
    // file's is portrait), not the one kept; Cancel leaves the kept one.
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("PrinterSetup") && w->isVisible()) {
                seen = true;
                EXPECT_TRUE(w->findChild<QRadioButton *>(QStringLiteral("Option1_0"))->isChecked());
            }
        }
    });
    answerPrinterForm("btnCancel");
    EXPECT_FALSE(ChooseReportPrinter());
    EXPECT_TRUE(seen);
    EXPECT_EQ(PrinterDevMode().orientation, QPageLayout::Landscape);
}

// The orientation OK keeps is the one selected (Portrait after a kept
// Landscape too); closing the form by its close box is a cancel that leaves the
// kept set-up as it was.
TEST_F(ReportJobTest, PrinterFormOkKeepsTheSelectedOrientationAndItsCloseBoxCancels)
{
    PrinterDevMode() = ReportPrinterSettings{PrintToPdfName, QPageLayout::Landscape, true};
    const auto formShown = [](const std::function<void(QWidget *)> &act) {
        return [act] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("PrinterSetup") && w->isVisible()) act(w);
        };
    };

    answerPrinterForm(nullptr, false, formShown([](QWidget *w) { w->close(); }));
    EXPECT_FALSE(ChooseReportPrinter());
    EXPECT_FALSE(PrinterChosen());
    EXPECT_EQ(PrinterDevMode().orientation, QPageLayout::Landscape);

    answerPrinterForm("btnOK", false, formShown([](QWidget *w) {
                          w->findChild<QRadioButton *>(QStringLiteral("Option1_0"))->setChecked(true);
                      }));
    EXPECT_TRUE(ChooseReportPrinter());
    EXPECT_TRUE(PrinterChosen());
    EXPECT_EQ(PrinterDevMode().orientation, QPageLayout::Portrait);
    EXPECT_EQ(PrinterDevMode().printerName, PrintToPdfName);
    PrinterDevMode() = {};
}

// The orientation confirmed in the printer form is the pages' orientation: the
// report is laid out on paper turned that way and printed so, its preview shows
// those pages, and the preview's Print takes the orientation chosen there (the
// pages laid out again from the rows kept). Before any choice, and for a report
// written straight to a PDF file, the layout's own orientation holds.
TEST_F(ReportJobTest, PagesTakeTheOrientationChosenInThePrinterForm)
{
    auto db = openDb(QStringLiteral("company.tdb"));
    fillLedger(*db, 45);
    QString file;
    setPdfFileNameAsker([&](const QString &) { return file; });
    const auto landscape = [](QSizeF s) { return s.width() > s.height(); };

    // Nothing chosen yet: the layout's own portrait pages.
    QMdiArea area;
    ReportJob own;
    ReportPreview *ownPreview = ledgerPreview(own, area, db);
    ASSERT_NE(ownPreview, nullptr);
    EXPECT_FALSE(landscape(ownPreview->document()->pageSizeMM()));
    const int portraitPages = ownPreview->pageCount();

    // Landscape chosen: the printed pages are landscape, more of them, nothing lost.
    file = tempPath(QStringLiteral("landscape.pdf"));
    ReportJob job;
    openLedgerJob(job, db);
    job.outputToPrinter(1);
    answerPrinterForm("btnOK", true);
    ASSERT_TRUE(job.choosePrinter());
    ASSERT_TRUE(job.run());
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(landscape(pdfPageSize(file))) << pdfPageSize(file).width() << " x " << pdfPageSize(file).height();
    EXPECT_GT(pdfPageCount(file), portraitPages);
    EXPECT_TRUE(pdfText(file).contains(QStringLiteral("Total of all branches")));

    // Written straight to a file, the report keeps its layout's orientation.
    ReportJob exported;
    openLedgerJob(exported, db);
    exported.outputToPdf(tempPath(QStringLiteral("exported.pdf")));
    ASSERT_TRUE(exported.run());
    EXPECT_FALSE(landscape(pdfPageSize(tempPath(QStringLiteral("exported.pdf")))));

    // The preview after that choice shows landscape pages; Portrait chosen at its
    // Print prints portrait pages, and the preview then shows those.
    ReportJob shown;
    ReportPreview *preview = ledgerPreview(shown, area, db);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(landscape(preview->document()->pageSizeMM()));
    EXPECT_EQ(preview->pageCount(), job.document()->pageCount());
    file = tempPath(QStringLiteral("portrait.pdf"));
    answerPrinterForm("btnOK");
    ASSERT_TRUE(preview->printReport());
    EXPECT_EQ(PrinterDevMode().orientation, QPageLayout::Portrait);
    EXPECT_FALSE(landscape(pdfPageSize(file)));
    EXPECT_EQ(pdfPageCount(file), portraitPages);
    EXPECT_FALSE(landscape(preview->document()->pageSizeMM()));
    EXPECT_EQ(preview->pageCount(), portraitPages);
    EXPECT_EQ(preview->document()->pageTexts(portraitPages - 1), ownPreview->document()->pageTexts(portraitPages - 1));
}

// A wide layout printed after Portrait was chosen comes out on portrait pages
// as wide as the paper: what lies beyond the right edge is cut (the layout is
// not squeezed), every row is still printed.
TEST_F(ReportJobTest, WideLayoutPrintedInPortraitKeepsEveryRow)
{
    auto db = openDb(QStringLiteral("company.tdb"));
    fillLedger(*db, 45);
    QFile f(sourceDir() + QStringLiteral("/Reports/GLOpenBalances.rpt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("orientation  portrait"), QStringLiteral("orientation  landscape"));
    // A heading past the portrait paper's width (210 mm less the 15 mm margins).
    text.replace(QStringLiteral("line   0 14 180 14 width=0.4"),
                 QStringLiteral("line   0 14 180 14 width=0.4\n"
                                "text   \"Far right heading\"  x=200 y=7 w=60"));
    writeLayout(QStringLiteral("WideBalances.rpt"), text);
    const QString file = tempPath(QStringLiteral("wide.pdf"));
    setPdfFileNameAsker([&](const QString &) { return file; });

    ReportJob job;
    job.open(QStringLiteral("WideBalances"));
    ASSERT_EQ(job.layout().orientation, QPageLayout::Landscape);
    job.setParam(QStringLiteral("CompanyName"), QVariant(QStringLiteral("Acme Trading (Pty) Ltd")));
    job.setParam(QStringLiteral("CompanyCode"), QVariant(QStringLiteral("00")));
    ASSERT_TRUE(job.ConnectReportToCompanyDB(db));
    job.outputToPrinter(1);
    answerPrinterForm("btnOK");
    ASSERT_TRUE(job.choosePrinter());
    ASSERT_TRUE(job.run());
    const QSizeF page = pdfPageSize(file);
    EXPECT_LT(page.width(), page.height());
    const QString printed = pdfText(file);
    for (const char *code : {"1000", "1440", "Total of all branches"})
        EXPECT_TRUE(printed.contains(QLatin1String(code))) << code;
    EXPECT_FALSE(printed.contains(QStringLiteral("Far right heading")));
    EXPECT_TRUE(job.document()->pageTexts(0).contains(QStringLiteral("Far right heading")));
    if (qEnvironmentVariableIsSet("TAV_KEEP_WIDE_PDF")) QFile::copy(file, qEnvironmentVariable("TAV_KEEP_WIDE_PDF"));
}

TEST_F(ReportJobTest, ConnectionFailureWarnsAndPrintsNothing)
{
    auto db = openDb(QStringLiteral("company.tdb")); // no ledger tables, no rpt attached
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Reporting Setup Problem Detected"), vbOK,
                           QStringLiteral("Cannot connect report to the Tav database - check that the application is "
                                          "setup or installed correctly"),
                           MsgIcon::Exclamation, std::nullopt});
    msg.expect(ExpectedBox{QStringLiteral("Reporting Setup Problem Detected"), vbOK,
                           QStringLiteral("Cannot connect to the reports database - check that the application is "
                                          "setup or installed correctly"),
                           MsgIcon::Exclamation, std::nullopt});
    ReportJob job;
    job.open(QStringLiteral("GLOpenBalances"));
    job.setParam(QStringLiteral("CompanyCode"), QVariant(QStringLiteral("00")));
    EXPECT_TRUE(job.ConnectReportToCompanyDB(db));
    job.outputToPdf(tempPath(QStringLiteral("x.pdf")));
    EXPECT_FALSE(job.run());
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("x.pdf"))));

    ReportJob invoice;
    invoice.open(QStringLiteral("InvTyp1L"));
    EXPECT_TRUE(invoice.ConnectReportToReportsDB(db));
    EXPECT_TRUE(msg.done());
}

TEST_F(ReportJobTest, DropReportsTableRemovesOnlyTheExactName)
{
    auto db = companyWithRpt(QStringLiteral("company.tdb"), QStringLiteral("rpt.tdb"));
    db->executeScript(QStringLiteral("CREATE TABLE rpt.StockMast (A TEXT(1)); CREATE TABLE main.StockMast (A TEXT(1));"
                                     "CREATE TABLE rpt.Invoice (A TEXT(1));"));
    EXPECT_FALSE(DropReportsTable(*db, QStringLiteral("   ")));
    EXPECT_TRUE(DropReportsTable(*db, QStringLiteral("NoSuchTable")));
    EXPECT_TRUE(DropReportsTable(*db, QStringLiteral("INVOICE")));
    EXPECT_TRUE(db->tableExists(QStringLiteral("Invoice"), QStringLiteral("rpt")));
    EXPECT_TRUE(DropReportsTable(*db, QStringLiteral("StockMast")));
    EXPECT_FALSE(db->tableExists(QStringLiteral("StockMast"), QStringLiteral("rpt")));
    EXPECT_TRUE(db->tableExists(QStringLiteral("StockMast"), QStringLiteral("main")));
    EXPECT_TRUE(DropCompanyTable(*db, QStringLiteral("StockMast")));
    EXPECT_FALSE(db->tableExists(QStringLiteral("StockMast"), QStringLiteral("main")));
}

// A work table that cannot be removed (another statement still reads it) goes
// to the error handler under the removal's own location: a retry runs the
// removal again, an answer that ends the program ends it, any other answer
// returns false with the table left; in the company database as in the
// reports database.
TEST_F(ReportJobTest, AWorkTableThatCannotBeRemovedAnswersTheErrorHandler)
{
    auto db = companyWithRpt(QStringLiteral("company.tdb"), QStringLiteral("rpt.tdb"));
    struct Removal {
        const char *schema, *location;
        bool (*drop)(Database &, const QString &);
    } removals[] = {{"rpt", "Clearing Reports Table", DropReportsTable}, {"main", "Clearing Table", DropCompanyTable}};
    // The user's answer to the handler's box: Yes retries (the reader is let go
    // first), No ends the program, Cancel is neither.
    struct Answer {
        const char *what;
        int button;
        bool result, dropped, ended;
    } answers[] = {{"retry", vbYes, true, true, false},
                   {"end", vbNo, false, false, true},
                   {"other", vbCancel, false, false, false}};
    struct Sink : MessageSink {
        int button = vbCancel;
        std::function<void()> beforeRetry;
        QStringList titles;
        int show(const MsgRequest &box) override
        {
            titles << box.title;
            if (button == vbYes && beforeRetry) beforeRetry();
            return button;
        }
        std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    };
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    bool ended = false;
    ScopedExitFunction exit([&](int) { ended = true; });
    for (const Removal &r : removals) {
        for (const Answer &a : answers) {
            SCOPED_TRACE(std::string(r.location) + ", " + a.what);
            const QString table = QString::fromLatin1(r.schema) + QStringLiteral(".Work");
            db->execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
            db->execute(QStringLiteral("CREATE TABLE %1 (x)").arg(table));
            db->execute(QStringLiteral("INSERT INTO %1 VALUES (1)").arg(table));
            std::optional<Statement> reading(std::in_place, *db, QStringLiteral("SELECT x FROM %1").arg(table));
            ASSERT_TRUE(reading->step());
            ended = false;
            ErrorLog::open(tempPath(QStringLiteral("errors.txt"))); // the program's end closes it
            Sink sink;
            sink.button = a.button;
            sink.beforeRetry = [&] { reading.reset(); };
            MessageSink *before = setMessageSink(&sink);
            const bool result = r.drop(*db, QStringLiteral("Work"));
            setMessageSink(before);
            reading.reset();
            EXPECT_EQ(sink.titles, QStringList{QStringLiteral("Data Contention")});
            EXPECT_EQ(result, a.result);
            EXPECT_EQ(!db->tableExists(QStringLiteral("Work"), QString::fromLatin1(r.schema)), a.dropped);
            EXPECT_EQ(ended, a.ended);
        }
    }
    ErrorLog::close();
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_EQ(logged.count(QStringLiteral("Called From - Clearing Reports Table")), 3) << logged.toStdString();
    EXPECT_EQ(logged.count(QStringLiteral("Called From - Clearing Table")), 3) << logged.toStdString();
}

// A connect that fails with a run-time error (no database to point the job at)
// goes to the error handler under "Configuring Report" and returns false,
// whatever the handler answers: the program goes on, nothing prints.
TEST_F(ReportJobTest, AConnectThatFailsReturnsFalseWhateverTheHandlerAnswers)
{
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    bool ended = false;
    ScopedExitFunction exit([&](int) { ended = true; });
    for (const bool reports : {false, true}) {
        SCOPED_TRACE(reports ? "reports" : "company");
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Tavora"), vbOK); // the generic message, whose code ends the program
        ReportJob job;
        job.open(QStringLiteral("GLOpenBalances"));
        job.outputToPdf(tempPath(QStringLiteral("x.pdf")));
        EXPECT_FALSE(reports ? job.ConnectReportToReportsDB(nullptr) : job.ConnectReportToCompanyDB(nullptr));
        EXPECT_TRUE(msg.done());
        EXPECT_FALSE(ended);
        EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("x.pdf"))));
    }
    ErrorLog::close();
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QStringLiteral("Called From - Configuring Report")), 2);
}

TEST_F(ReportJobTest, ClosingTheEngineClosesItsPreviews)
{
    auto db = openDb(QStringLiteral("company.tdb"));
    fillLedger(*db, 2);
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    ReportJob job;
    openLedgerJob(job, db);
    job.outputToWindow(QStringLiteral("General Ledger Opening Balances"));
    ASSERT_TRUE(job.run());
    job.close();
    EXPECT_EQ(area.subWindowList().size(), 1); // the preview outlives the job
    ReportEngine::close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

// A preview in the main window lies wholly inside it, however the area placed
// it; closed, it hands the activation to the window beneath, never to a window
// marked to come last (the main menu).
TEST_F(ReportJobTest, APreviewStaysInsideItsAreaAndClosedActivatesTheWindowBeneath)
{
    auto db = openDb(QStringLiteral("company.tdb"));
    fillLedger(*db, 2);
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    auto *menu = new QLabel(QStringLiteral("menu"));
    setActivatedLast(menu);
    auto *report = new QLabel(QStringLiteral("report window"));
    for (QWidget *w : {static_cast<QWidget *>(menu), static_cast<QWidget *>(report)}) {
        QMdiSubWindow *sub = area.addSubWindow(w);
        sub->resize(200, 150);
        sub->move(750, 600);
        sub->show();
    }
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(report->parentWidget()));
    ReportJob job;
    ReportPreview *preview = ledgerPreview(job, area, db);
    ASSERT_NE(preview, nullptr);
    QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(preview->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(area.viewport()->rect().contains(sub->geometry())) << sub->geometry().x() << "," << sub->geometry().y();
    // The menu comes to the top meanwhile, as it does when a box closes over it.
    qobject_cast<QMdiSubWindow *>(menu->parentWidget())->raise();
    area.setActiveSubWindow(sub);
    sub->close();
    QCoreApplication::processEvents();
    ASSERT_NE(area.activeSubWindow(), nullptr);
    EXPECT_EQ(area.activeSubWindow()->widget(), report);
}

TEST_F(ReportJobTest, ParameterValuesKeepTheirTypes)
{
    struct Case {
        QVariant in;
        Variant::Type type;
    } cases[] = {
            {QVariant(QStringLiteral("text")), Variant::Type::String},
            {QVariant(3), Variant::Type::Long},
            {QVariant(2.5), Variant::Type::Double},
            {QVariant(true), Variant::Type::Boolean},
            {QVariant(QDate(2026, 3, 1)), Variant::Type::Date},
            {QVariant::fromValue(::Currency::fromRaw(12345)), Variant::Type::Currency},
            {QVariant(), Variant::Type::Null},
    };
    for (const Case &c : cases) EXPECT_EQ(reportParamValue(c.in).type(), c.type) << c.in.typeName();
    EXPECT_EQ(*reportParamValue(QVariant::fromValue(::Currency::fromRaw(12345))).get<::Currency>(),
              ::Currency::fromRaw(12345));
}

// A preview opens wholly inside a small MDI area, and closing it activates the
// window beneath it, not a window marked to be activated last (the main menu).
TEST_F(ReportJobTest, APreviewFitsItsAreaAndClosedHandsBackTheActivation)
{
    auto db = openDb(QStringLiteral("company.tdb"));
    fillLedger(*db, 2);
    QMdiArea area;
    area.resize(640, 480);
    area.show();
    auto *menu = new QWidget;
    setActivatedLast(menu);
    QMdiSubWindow *menuSub = area.addSubWindow(menu);
    menuSub->resize(200, 150);
    menuSub->show();
    auto *form = new QWidget;
    QMdiSubWindow *formSub = area.addSubWindow(form);
    formSub->resize(200, 150);
    formSub->show();
    area.setActiveSubWindow(formSub);

    ReportJob job;
    ReportPreview *window = ledgerPreview(job, area, db);
    ASSERT_NE(window, nullptr);
    QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(QRect(QPoint(0, 0), area.viewport()->size()).contains(sub->geometry()))
            << sub->geometry().x() << "," << sub->geometry().y() << " " << sub->width() << "x" << sub->height();
    EXPECT_EQ(area.activeSubWindow(), sub);

    // The main menu was activated after the form: Qt alone would go back to it.
    area.setActiveSubWindow(menuSub);
    area.setActiveSubWindow(formSub);
    area.setActiveSubWindow(menuSub);
    area.setActiveSubWindow(sub);
    sub->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(area.activeSubWindow(), formSub);
}

// Two reports previewed in a row while the main window is not the active one
// (the clerk in another program): when it comes back, the last preview shown
// is the one in front, not the first.
TEST_F(ReportJobTest, TheLastOfTwoPreviewsShownWhileTheMainWindowWasInactiveIsInFrontOnItsReturn)
{
    auto db = openDb(QStringLiteral("company.tdb"));
    fillLedger(*db, 2);
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1000, 800);
    main.show();
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    ASSERT_FALSE(main.isActiveWindow());

    ReportJob first, second;
    ReportPreview *firstPreview = ledgerPreview(first, *area, db);
    ReportPreview *secondPreview = ledgerPreview(second, *area, db);
    ASSERT_TRUE(firstPreview && secondPreview);
    QApplication::setActiveWindow(&main);
    QCoreApplication::processEvents();
    ASSERT_NE(area->activeSubWindow(), nullptr);
    EXPECT_EQ(area->activeSubWindow()->widget(), secondPreview);
    EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).constLast()->widget(), secondPreview);
    ReportEngine::close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
