#pragma once
// What the report tests share: the fixture over a temporary Reports folder and
// database, the ledger and invoice data, the printer form's answers, the PDF's
// text (pdftotext), and the private CUPS server of scripts/test.

#include "tav_test.h"

#include "report/cups_client.h"
#include "report/printer_setup.h"
#include "report/report_job.h"
#include "report/report_printing.h"
#include "report/report_preview.h"
#include "report/report_progress.h"

#include "db/database.h"
#include "value/format.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QPointer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QRegularExpression>
#include <QThread>
#include <unistd.h>

inline QString pdfText(const QString &pdf, const QStringList &options = {QStringLiteral("-layout")})
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), QStringList(options) << pdf << QStringLiteral("-"));
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The number of pages of a PDF file (pdfinfo); -1 when it cannot be read.
inline int pdfPageCount(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const auto m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
                           .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The size of a PDF file's first page in points (pdfinfo); empty when it cannot be read.
inline QSizeF pdfPageSize(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const auto m = QRegularExpression(QStringLiteral("^Page size:\\s+([0-9.]+) x ([0-9.]+) pts"),
                                      QRegularExpression::MultilineOption)
                           .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Runs a command line tool; its exit code (-1 when it did not run) and output.
inline int runTool(const QString &program, const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(30000)) return -1;
    if (output) *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The private CUPS server scripts/test starts (scripts/cups-test-server): its
// domain socket, its cups-pdf queue, the device and driver of further queues
// and the folder cups-pdf writes into.
struct TestCupsServer {
    QString server, queue, device, ppd, output;
    QString why; // empty when the server answers

    static TestCupsServer find()
    {
        TestCupsServer s;
        s.server = qEnvironmentVariable("TAV_TEST_CUPS_SERVER");
        s.queue = qEnvironmentVariable("TAV_TEST_CUPS_QUEUE");
        s.device = qEnvironmentVariable("TAV_TEST_CUPS_DEVICE");
        s.ppd = qEnvironmentVariable("TAV_TEST_CUPS_PPD");
        s.output = qEnvironmentVariable("TAV_TEST_CUPS_OUTPUT");
        if (s.server.isEmpty()) {
            s.why = QStringLiteral("no private CUPS server: scripts/test starts one (scripts/cups-test-server)");
            return s;
        }
        QString out;
        if (runTool(QStringLiteral("lpstat"), {QStringLiteral("-h"), s.server, QStringLiteral("-r")}, &out) != 0 ||
            !out.contains(QStringLiteral("is running")))
            s.why = QStringLiteral("the private CUPS server at %1 does not answer: %2").arg(s.server, out.trimmed());
        return s;
    }
    bool ok() const { return why.isEmpty(); }

    // A further queue on the server printing through cups-pdf (or another device).
    bool addQueue(const QString &name, const QString &deviceUri = QString()) const
    {
        return runTool(QStringLiteral("lpadmin"),
                       {QStringLiteral("-h"), server, QStringLiteral("-p"), name, QStringLiteral("-E"),
                        QStringLiteral("-v"), deviceUri.isEmpty() ? device : deviceUri, QStringLiteral("-P"), ppd}) ==
               0;
    }
    void removeQueue(const QString &name) const
    {
        runTool(QStringLiteral("lpadmin"), {QStringLiteral("-h"), server, QStringLiteral("-x"), name});
    }
    // The files cups-pdf wrote for one job ("job_<id>-<title>.pdf").
    QStringList jobFiles(int jobId) const
    {
        return QDir(output).entryList({QStringLiteral("job_%1-*").arg(jobId)}, QDir::Files);
    }
    // Waits for cups-pdf to finish the job's file; its path, empty after the timeout.
    QString waitForJobFile(int jobId, int seconds = 60) const
    {
        for (int i = 0; i < seconds * 10; ++i) {
            const QStringList files = jobFiles(jobId);
            // cups-pdf writes the file through ghostscript, then sets its mode: wait for the job's end.
            if (!files.isEmpty() && cups::jobStatus(jobId).state == cups::JobState::Completed)
                return QDir(output).filePath(files.first());
            QThread::msleep(100);
        }
        return QString();
    }
};

// Skips a test that needs the private CUPS server when it is not running, unless
// scripts/test started it (TAV_TEST_CUPS_REQUIRED): then the test fails.
#define REQUIRE_TEST_CUPS_SERVER(s)                                                                                    \
    do {                                                                                                               \
        if (!(s).ok()) {                                                                                               \
            if (qEnvironmentVariableIsSet("TAV_TEST_CUPS_REQUIRED")) FAIL() << (s).why.toStdString();                  \
            GTEST_SKIP() << (s).why.toStdString();                                                                     \
        }                                                                                                              \
    } while (0)

inline QString money(::Currency c) { return vb::Format(Variant(c), QStringLiteral("Standard")); }

// Clicks a button of the modal printer form as soon as it shows. A timer, not
// a queued call: the tests' message boxes deliver the queued calls while they
// are up (ui/box_events.h), and a box may come before the form.
// It waits for the form to show (looking every millisecond, for up to five
// seconds); `whenShown`, when given, runs as it is first seen, before the click
// (to read what the clerk sees while choosing). No button: `whenShown` alone
// answers the form (closing it by its close box, say). Returns the watch, for
// withdrawPrinterAnswer.
inline QPointer<QTimer> answerPrinterForm(const char *button, bool landscape = false,
                                          std::function<void()> whenShown = {})
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(1);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [poll, waited, button, landscape, whenShown] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("PrinterSetup") && w->isVisible()) {
                poll->stop();
                poll->deleteLater();
                if (whenShown) whenShown();
                if (landscape) w->findChild<QRadioButton *>(QStringLiteral("Option1_1"))->setChecked(true);
                if (button) w->findChild<QPushButton *>(QString::fromLatin1(button))->click();
                return;
            }
        }
        if (waited->elapsed() < 5000) return;
        poll->stop();
        poll->deleteLater();
        ADD_FAILURE() << "the printer form did not show";
    });
    poll->start();
    return poll;
}

// Takes back an answer that no printer form used (a run that ended before its
// printer choice), so that it cannot answer the next form shown, a later
// test's, with its button.
inline void withdrawPrinterAnswer(const QPointer<QTimer> &poll)
{
    if (!poll) return;
    poll->stop();
    poll->deleteLater();
}

class ReportTestBase : public TavTest {
protected:
    void SetUp() override
    {
        TavTest::SetUp();
        ReportEngine::setReportsFolder(sourceDir() + QStringLiteral("/Reports"));
        ReportEngine::open();
        setCurrentReportPrinter(PrintToPdfName);
        setPdfFileNameAsker({});
        // No printer confirmed yet: every layout prints in its own orientation.
        PrinterDevMode() = {};
        PrinterChosen() = false;
        QDir(tempDir()).mkpath(QStringLiteral("spool"));
        setPrintSpoolFolder(tempPath(QStringLiteral("spool")));
    }
    void TearDown() override
    {
        ReportEngine::close();
        ReportEngine::setPreviewHost(nullptr);
        ReportEngine::setReportsFolder(QString());
        setPdfFileNameAsker({});
        PrinterDevMode() = {};
        PrinterChosen() = false;
        setPrintSpoolFolder(QString());
        cups::setServer(QString());
        ReportProgress::setDelay(500);
        TavTest::TearDown();
    }

    std::shared_ptr<Database> openDb(const QString &name)
    {
        OpenOptions o;
        o.create = true;
        return Database::open(tempPath(name), o);
    }

    // GeneralLedger with the schema's column types, each account with its
    // opening-balance row in LedTrans (Type "OB", what the ledger's opening
    // balances report prints); returns the accounts' balances by branch.
    std::map<QString, std::vector<::Currency>> fillLedger(Database &db, int perBranch)
    {
        db.executeScript(QStringLiteral(
                "CREATE TABLE IF NOT EXISTS GeneralLedger (ID INTEGER PRIMARY KEY, CompanyCode TEXT(2) NOT NULL,"
                " BranchCode TEXT(3) NOT NULL, Code TEXT(10) NOT NULL, LedgName TEXT(50) COLLATE NOCASE, Type TEXT(50),"
                " Actual0 CURRENCY NOT NULL DEFAULT 0);"
                "CREATE TABLE IF NOT EXISTS LedTrans (ID INTEGER PRIMARY KEY, CompanyCode TEXT(2) NOT NULL,"
                " BranchCode TEXT(3) NOT NULL, Code TEXT(10) NOT NULL, [Desc] TEXT(50), [Type] TEXT(2),"
                " Amount CURRENCY NOT NULL DEFAULT 0)"));
        std::map<QString, std::vector<::Currency>> balances;
        int n = 0;
        for (const char *branch : {"000", "001", "002"}) {
            for (int i = 0; i < perBranch; ++i, ++n) {
                // Cents only, some negative, some above a million.
                const std::int64_t cents = (std::int64_t(n) * 7919 * 1013) % 250000000 - 40000000;
                const ::Currency amount = ::Currency::fromRaw(cents * 100);
                balances[QString::fromLatin1(branch)].push_back(amount);
                db.execute(
                        QStringLiteral(
                                "INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName, Type, Actual0)"
                                " VALUES (?, ?, ?, ?, ?, ?)"),
                        {Variant("00"), Variant(branch), Variant(QStringLiteral("%1").arg(1000 + i * 10)),
                         Variant(QStringLiteral("Account %1 of branch %2").arg(i + 1).arg(QString::fromLatin1(branch))),
                         Variant(i % 2 ? "Expense" : "Asset"), Variant(amount)});
            }
        }
        // Another company's account, never printed.
        db.execute(QStringLiteral("INSERT INTO GeneralLedger (CompanyCode, BranchCode, Code, LedgName, Type, Actual0)"
                                  " VALUES ('01', '000', '9999', 'Other company', 'Asset', 5)"));
        db.execute(QStringLiteral("INSERT INTO LedTrans (CompanyCode, BranchCode, Code, [Desc], [Type], Amount) SELECT "
                                  "CompanyCode, BranchCode, Code, LedgName, 'OB', Actual0 FROM GeneralLedger"));
        return balances;
    }

    void openLedgerJob(ReportJob &job, const std::shared_ptr<Database> &db)
    {
        job.open(QStringLiteral("GLOpenBalances.rpt"));
        job.setParam(QStringLiteral("CompanyName"), QVariant(QStringLiteral("Acme Trading (Pty) Ltd")));
        job.setParam(QStringLiteral("CompanyCode"), QVariant(QStringLiteral("00")));
        ASSERT_TRUE(job.ConnectReportToCompanyDB(db));
    }

    // The ledger report in a preview window of the MDI area (the area becomes the preview host).
    ReportPreview *ledgerPreview(ReportJob &job, QMdiArea &area, const std::shared_ptr<Database> &db)
    {
        ReportEngine::setPreviewHost(&area);
        openLedgerJob(job, db);
        job.outputToWindow(QStringLiteral("General Ledger Opening Balances"));
        EXPECT_TRUE(job.run());
        return job.previewWindow();
    }

    // The work table of the invoice layout in the connection's rpt database.
    void stageInvoice(Database &db, const QString &invNo, int lines, const QString &customer)
    {
        db.executeScript(QStringLiteral(
                "DROP TABLE IF EXISTS rpt.Invoice;"
                "CREATE TABLE rpt.Invoice (InvNo TEXT(20), InvoiceHistDetails_Date DATETIME, CustCode TEXT(10),"
                " CustName TEXT(50), PostAdd1 TEXT(50), PostAdd2 TEXT(50), PostAdd3 TEXT(50), PostAdd4 TEXT(50),"
                " PostCode TEXT(10), CustOrdNo TEXT(20), CustVATReg TEXT(30), Terms TEXT(30), CompanyName TEXT(50),"
                " CompanyNameLine2 TEXT(50), CompanyAddress1 TEXT(50), CompanyAddress2 TEXT(50), CompanyAddress3 "
                "TEXT(50),"
                " CompanyPostCode TEXT(10), CompanyTelephone TEXT(20), CompanyRegNo TEXT(30), VATReg TEXT(30),"
                " Code TEXT(15), InvoiceHistItems_Description LONGTEXT, Quantity DOUBLE, Unit TEXT(10),"
                " SellPrice CURRENCY, TotalSell CURRENCY, TotalExVAT CURRENCY, VATAmt CURRENCY, OverAllTotal CURRENCY,"
                " Carriage CURRENCY, InvoiceMessage TEXT(255), AuditTrail LONG)"));
        ::Currency total;
        for (int i = 1; i <= lines; ++i) total += ::Currency::fromRaw(12500) * std::int64_t(i);
        const ::Currency vat = total * 0.15;
        for (int i = 1; i <= lines; ++i) {
            const ::Currency price = ::Currency::fromRaw(12500);
            db.execute(
                    QStringLiteral(
                            "INSERT INTO rpt.Invoice VALUES (?, '2026-11-30', 'C001', ?, '12 Long Street', "
                            "'Industria', 'Cape Town', '',"
                            " '8001', 'PO-77', '4120001234', '30 Days', 'Acme Trading (Pty) Ltd', 'Wholesale Division',"
                            " '1 Main Road', 'Woodstock', 'Cape Town', '7925', '021 555 0100', '1999/012345/07', "
                            "'4000111222',"
                            " ?, ?, ?, 'each', ?, ?, ?, ?, ?, 0, 'Thank you for your business.', ?)"),
                    {Variant(invNo), Variant(customer),
                     Variant(QStringLiteral("ITEM%1").arg(i, 3, 10, QLatin1Char('0'))),
                     Variant(QStringLiteral("Stock item number %1, boxed").arg(i)), Variant(double(i)), Variant(price),
                     Variant(price * std::int64_t(i)), Variant(total), Variant(vat), Variant(total + vat), Variant(i)});
        }
        // The delivery address and the line discount the stock type 2 members print.
        db.executeScript(QStringLiteral(
                "ALTER TABLE rpt.Invoice ADD COLUMN DelAdd1 TEXT(50); ALTER TABLE rpt.Invoice ADD COLUMN DelAdd2 "
                "TEXT(50); ALTER TABLE rpt.Invoice ADD COLUMN DelAdd3 TEXT(50); ALTER TABLE rpt.Invoice ADD COLUMN "
                "DelAdd4 TEXT(50); ALTER TABLE rpt.Invoice ADD COLUMN LineDiscount DOUBLE NOT NULL DEFAULT 0;"
                " ALTER TABLE rpt.Invoice ADD COLUMN DocType TEXT(5) DEFAULT 'IN'"));
    }

    std::shared_ptr<Database> companyWithRpt(const QString &company, const QString &rpt)
    {
        auto db = openDb(company);
        db->attach(tempPath(rpt), QStringLiteral("rpt"), AttachMode::Create);
        return db;
    }

    void writeLayout(const QString &name, const QString &text)
    {
        QDir(tempDir()).mkpath(QStringLiteral("Reports"));
        QFile f(tempPath(QStringLiteral("Reports/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        ReportEngine::setReportsFolder(tempPath(QStringLiteral("Reports")));
    }
};
