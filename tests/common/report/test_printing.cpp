// Printing to a real CUPS queue (the private server of scripts/test, whose queue
// writes PDF files through cups-pdf): a job that prints returns its id and its
// pages arrive; a queue that refuses, a server that is gone, a printer deleted
// after the choice and a job the printer aborts are failures the user is told
// about, with nothing printed anywhere; Cancel in the progress window leaves
// neither a spool file nor a job.

#include "report_test_support.h"

#include "report/graph_canvas.h"
#include "report/report_document.h"
#include "report/report_preview.h"

#include "ui/testing/scripted_msg_gtest.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QKeyEvent>

#include <cups/cups.h>

namespace {

const QString kPrinterFailure = QStringLiteral("Unable to select the specified printer!\n\n"
                                               "Choose a valid printer in the printer settings.\n\n");

// The titles of every job the server knows, finished ones included.
QStringList jobTitles()
{
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    QStringList titles;
    for (int i = 0; i < n; ++i) titles << QString::fromUtf8(jobs[i].title);
    cupsFreeJobs(n, jobs);
    return titles;
}

class PrintingTest : public ReportTestBase {
protected:
    void SetUp() override
    {
        ReportTestBase::SetUp();
        cupsServer = TestCupsServer::find();
        if (cupsServer.ok()) cups::setServer(cupsServer.server);
    }

    // A ledger job to the printer chosen in the printer form (OK on the current printer).
    void openPrinterJob(ReportJob &job, const std::shared_ptr<Database> &db, const QString &layout)
    {
        job.open(layout);
        job.setParam(QStringLiteral("CompanyName"), QVariant(QStringLiteral("Acme Trading (Pty) Ltd")));
        job.setParam(QStringLiteral("CompanyCode"), QVariant(QStringLiteral("00")));
        job.outputToPrinter(1);
        answerPrinterForm("btnOK");
        ASSERT_TRUE(job.choosePrinter());
        ASSERT_TRUE(job.ConnectReportToCompanyDB(db));
    }

    // A copy of the ledger layout under its own name and title, so its jobs are told apart.
    void ledgerLayoutTitled(const QString &name)
    {
        QFile f(sourceDir() + QStringLiteral("/Reports/GLOpenBalances.rpt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        text.replace(QStringLiteral("title        \"General Ledger Opening Balances\""),
                     QStringLiteral("title \"%1\"").arg(name));
        writeLayout(name + QStringLiteral(".rpt"), text);
    }

    // OK in the printer form as soon as it shows, then the printer is deleted before the pages go out.
    void okThenDeleteQueue(const QString &queue)
    {
        QTimer::singleShot(0, [this, queue] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("PrinterSetup") && w->isVisible())
                    w->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
            cupsServer.removeQueue(queue);
        });
    }

    bool spoolEmpty() const { return QDir(tempPath(QStringLiteral("spool"))).isEmpty(); }

    TestCupsServer cupsServer;
};

} // namespace

// The printer list of the printer form takes no typing: a letter neither moves
// the selection nor makes another printer current (the list would otherwise
// jump to the printer whose name starts with it). Moving in the list with the
// arrow keys picks the next printer, which becomes current at once and stays
// so after Cancel; the labels "Type" and "Where" keep the first printer's.
TEST_F(PrintingTest, TypingIntoThePrinterListChangesNothing)
{
    REQUIRE_TEST_CUPS_SERVER(cupsServer);
    ASSERT_TRUE(cupsServer.addQueue(QStringLiteral("Accounts")));
    const QStringList names = reportPrinterNames();
    const int at = int(names.indexOf(cupsServer.queue));
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, names.size());
    setCurrentReportPrinter(cupsServer.queue);
    QString shown, afterTyping, afterDown;
    QStringList labelsShown, labelsAfterDown;
    answerPrinterForm("btnCancel", false, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("PrinterSetup") || !w->isVisible()) continue;
            auto *list = w->findChild<QComboBox *>(QStringLiteral("cmbPrinter"));
            const auto labels = [w] {
                return QStringList{w->findChild<QLabel *>(QStringLiteral("lblType"))->text(),
                                   w->findChild<QLabel *>(QStringLiteral("lblWhere"))->text()};
            };
            shown = list->currentText();
            labelsShown = labels();
            const auto press = [list](int key, const QString &text) {
                QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
                QApplication::sendEvent(list, &down);
                QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
                QApplication::sendEvent(list, &up);
            };
            for (const char *typed : {"p", "P", "a", "A", "z", "1"})
                press(QChar::fromLatin1(typed[0]).toUpper().unicode(), QString::fromLatin1(typed));
            afterTyping = list->currentText();
            press(Qt::Key_Down, QString());
            afterDown = list->currentText();
            labelsAfterDown = labels();
        }
    });
    EXPECT_FALSE(ChooseReportPrinter());
    EXPECT_EQ(shown, cupsServer.queue);
    EXPECT_EQ(afterTyping, cupsServer.queue);
    EXPECT_EQ(afterDown, names.at(at + 1));
    EXPECT_EQ(currentReportPrinter(), names.at(at + 1));
    // "Type" and "Where" keep the printer the form opened with.
    ASSERT_EQ(labelsShown.size(), 2);
    EXPECT_FALSE(labelsShown.at(0).isEmpty());
    EXPECT_EQ(labelsAfterDown, labelsShown);
    cupsServer.removeQueue(QStringLiteral("Accounts"));
}

// The printer form opens with the current printer's own orientation, its
// queue's default: Portrait where the queue sets portrait or none, Landscape
// for landscape and for any other setting; whatever orientation the last OK
// kept.
TEST_F(PrintingTest, ThePrinterFormOpensWithTheCurrentPrintersOrientation)
{
    REQUIRE_TEST_CUPS_SERVER(cupsServer);
    const QString queue = QStringLiteral("Orientation");
    struct Case {
        const char *setting; // orientation-requested-default; none when empty
        QPageLayout::Orientation kept;
        bool portrait;
    } cases[] = {
            {"", QPageLayout::Landscape, true},
            {"3", QPageLayout::Landscape, true},
            {"4", QPageLayout::Portrait, false},
            {"6", QPageLayout::Portrait, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.setting);
        ASSERT_TRUE(cupsServer.addQueue(queue));
        if (*k.setting) {
            ASSERT_EQ(
                    runTool(QStringLiteral("lpadmin"),
                            {QStringLiteral("-h"), cupsServer.server, QStringLiteral("-p"), queue, QStringLiteral("-o"),
                             QStringLiteral("orientation-requested-default=") + QLatin1String(k.setting)}),
                    0);
        }
        setCurrentReportPrinter(queue);
        PrinterDevMode() = ReportPrinterSettings{queue, k.kept, true};
        bool portrait = false, landscape = false;
        answerPrinterForm("btnCancel", false, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("PrinterSetup") && w->isVisible()) {
                    portrait = w->findChild<QRadioButton *>(QStringLiteral("Option1_0"))->isChecked();
                    landscape = w->findChild<QRadioButton *>(QStringLiteral("Option1_1"))->isChecked();
                }
        });
        EXPECT_FALSE(ChooseReportPrinter());
        EXPECT_EQ(portrait, k.portrait);
        EXPECT_EQ(landscape, !k.portrait);
        EXPECT_EQ(PrinterDevMode().orientation, k.kept);
        cupsServer.removeQueue(queue);
    }
    PrinterDevMode() = {};
}

// Tab from the printer list stops in the orientation frame on the
// orientation the form opened with, Landscape as well as Portrait, and
// Shift+Tab from OK comes back to it.
TEST_F(PrintingTest, TabStopsOnTheOrientationTheFormOpenedWith)
{
    REQUIRE_TEST_CUPS_SERVER(cupsServer);
    // A queue of its own: the tests run side by side on one print server.
    const QString queue = QStringLiteral("TabOrientation");
    struct Case {
        const char *setting; // orientation-requested-default
        const char *chosen;
    } cases[] = {{"3", "Option1_0"}, {"4", "Option1_1"}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.setting);
        ASSERT_TRUE(cupsServer.addQueue(queue));
        ASSERT_EQ(runTool(QStringLiteral("lpadmin"),
                          {QStringLiteral("-h"), cupsServer.server, QStringLiteral("-p"), queue, QStringLiteral("-o"),
                           QStringLiteral("orientation-requested-default=") + QLatin1String(k.setting)}),
                  0);
        setCurrentReportPrinter(queue);
        QString checked, afterTab, afterBackTab;
        answerPrinterForm("btnCancel", false, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QLatin1String("PrinterSetup") || !w->isVisible()) continue;
                for (auto *b : w->findChildren<QRadioButton *>())
                    if (b->isChecked()) checked = b->objectName();
                const auto tab = [w](const char *from, Qt::KeyboardModifiers modifiers) {
                    auto *control = w->findChild<QWidget *>(QLatin1String(from));
                    control->setFocus(Qt::OtherFocusReason);
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, modifiers);
                    QApplication::sendEvent(control, &press);
                    return w->focusWidget() ? w->focusWidget()->objectName() : QString();
                };
                afterTab = tab("cmbPrinter", Qt::NoModifier);
                afterBackTab = tab("btnOK", Qt::ShiftModifier);
            }
        });
        EXPECT_FALSE(ChooseReportPrinter());
        EXPECT_EQ(checked, QLatin1String(k.chosen));
        EXPECT_EQ(afterTab, QLatin1String(k.chosen));
        EXPECT_EQ(afterBackTab, QLatin1String(k.chosen));
        cupsServer.removeQueue(queue);
    }
    PrinterDevMode() = {};
}

// GLOpenBalances to the cups-pdf queue: the job id comes back, the queue's PDF
// appears with as many pages as the report, and no spool file is left.
TEST_F(PrintingTest, LedgerPrintsToTheQueueWithItsPages)
{
    REQUIRE_TEST_CUPS_SERVER(cupsServer);
    auto db = openDb(QStringLiteral("company.tdb"));
    fillLedger(*db, 45);
    setCurrentReportPrinter(cupsServer.queue);

    // The printer form lists the server's printers, "Print to PDF" last; the server's default comes first.
    const QStringList printers = reportPrinterNames();
    EXPECT_TRUE(printers.contains(cupsServer.queue));
    EXPECT_EQ(printers.last(), PrintToPdfName);
    EXPECT_EQ(cups::defaultPrinter(), cupsServer.queue);
    EXPECT_EQ(cups::printerInfo(cupsServer.queue).deviceUri, cupsServer.device);

    ReportJob job;
    openPrinterJob(job, db, QStringLiteral("GLOpenBalances"));
    EXPECT_EQ(PrinterDevMode().printerName, cupsServer.queue);
    ScriptedMsg msg(gtestMsgFailure()); // no message
    ASSERT_TRUE(job.run());
    const int id = job.printJobId();
    EXPECT_GT(id, 0);
    EXPECT_TRUE(spoolEmpty());
    const int pages = job.document()->pageCount();
    ASSERT_GE(pages, 3);

    const QString printed = cupsServer.waitForJobFile(id);
    ASSERT_FALSE(printed.isEmpty()) << "no file from job " << id << " in " << cupsServer.output.toStdString();
    EXPECT_EQ(pdfPageCount(printed), pages);
    // The same report to a PDF file has the same pages.
    ReportJob pdf;
    pdf.open(QStringLiteral("GLOpenBalances"));
    pdf.setParam(QStringLiteral("CompanyName"), QVariant(QStringLiteral("Acme Trading (Pty) Ltd")));
    pdf.setParam(QStringLiteral("CompanyCode"), QVariant(QStringLiteral("00")));
    ASSERT_TRUE(pdf.ConnectReportToCompanyDB(db));
    pdf.outputToPdf(tempPath(QStringLiteral("ledger.pdf")));
    ASSERT_TRUE(pdf.run());
    EXPECT_EQ(pdfPageCount(tempPath(QStringLiteral("ledger.pdf"))), pdfPageCount(printed));
    EXPECT_TRUE(msg.done());
}

// The number of copies a report asks for is the number the printer is told:
// one job, its "copies" attribute that number (a count below one asks for one).
TEST_F(PrintingTest, ThePrinterIsToldTheNumberOfCopies)
{
    REQUIRE_TEST_CUPS_SERVER(cupsServer);
    auto db = openDb(QStringLiteral("company.tdb"));
    fillLedger(*db, 3);
    setCurrentReportPrinter(cupsServer.queue);
    const auto copiesOf = [](int jobId) {
        ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        const QByteArray uri = QByteArrayLiteral("ipp://localhost/jobs/") + QByteArray::number(jobId);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
        ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        int copies = -1;
        if (ipp_attribute_t *a = response ? ippFindAttribute(response, "copies", IPP_TAG_INTEGER) : nullptr)
            copies = ippGetInteger(a, 0);
        ippDelete(response);
        return copies;
    };
    for (const auto &[asked, told] : {std::pair{3, 3}, std::pair{1, 1}, std::pair{0, 1}}) {
        SCOPED_TRACE(asked);
        ReportJob job;
        job.open(QStringLiteral("GLOpenBalances"));
        job.setParam(QStringLiteral("CompanyName"), QVariant(QStringLiteral("Acme Trading (Pty) Ltd")));
        job.setParam(QStringLiteral("CompanyCode"), QVariant(QStringLiteral("00")));
        job.outputToPrinter(asked);
        answerPrinterForm("btnOK");
        ASSERT_TRUE(job.choosePrinter());
        ASSERT_TRUE(job.ConnectReportToCompanyDB(db));
        ScriptedMsg msg(gtestMsgFailure()); // no message
        ASSERT_TRUE(job.run());
        ASSERT_GT(job.printJobId(), 0);
        EXPECT_EQ(copiesOf(job.printJobId()), told);
        EXPECT_TRUE(msg.done());
    }
}

// A queue that rejects jobs, a server that is not running, a printer deleted
// after it was chosen, a printer that fails the job: the failure message with
// the reason, run() false, nothing printed on any queue, no spool file left.
TEST_F(PrintingTest, FailedPrintsAreReportedAndPrintNothing)
{
    REQUIRE_TEST_CUPS_SERVER(cupsServer);
    auto db = openDb(QStringLiteral("company.tdb"));
    fillLedger(*db, 3);
    const QString stem = QStringLiteral("Failing%1").arg(getpid());
    struct Case {
        const char *name;
        std::function<void(const QString &queue)> afterChoice; // what happens between the choice and the run
        const char *reason;
        bool submitted; // the job reached the server before it failed
    } cases[] = {
            {"Rejecting",
             [&](const QString &q) {
                 runTool(QStringLiteral("cupsreject"), {QStringLiteral("-h"), cupsServer.server, QStringLiteral("-r"),
                                                        QStringLiteral("Paper jam at the back"), q});
             },
             "is not accepting jobs. Paper jam at the back", false},
            {"Stopped",
             [&](const QString &q) {
                 runTool(QStringLiteral("cupsdisable"), {QStringLiteral("-h"), cupsServer.server, q});
             },
             "is stopped.", false},
            {"Deleted", [&](const QString &q) { cupsServer.removeQueue(q); }, "does not exist", false},
            {"NoServer", [&](const QString &) { cups::setServer(tempPath(QStringLiteral("no-server/cups.sock"))); },
             "cannot be reached", false},
            {"Failing", [&](const QString &) {}, "was aborted by the printer. Unable to open serial port", true},
    };
    // The failing printer's job is aborted by CUPS within moments, but a loaded
    // machine (the whole suite at once) may take longer than the program's
    // three seconds of watching: watch longer here, the job ends it anyway.
    struct WatchLonger {
        WatchLonger() { setPrintJobWatchTime(30000); }
        ~WatchLonger() { setPrintJobWatchTime(3000); }
    } watchLonger;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString queue = stem + QString::fromLatin1(c.name);
        const QString title = queue + QStringLiteral("Title");
        ledgerLayoutTitled(title);
        // The failing printer's device does not exist: CUPS aborts the job.
        ASSERT_TRUE(cupsServer.addQueue(queue, c.submitted ? QStringLiteral("serial:/dev/nonexistent") : QString()));
        setCurrentReportPrinter(queue);
        ReportJob job;
        openPrinterJob(job, db, title);
        c.afterChoice(queue);

        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Printer Selection Error"), vbOK, std::nullopt, MsgIcon::Exclamation,
                               MsgButtons::OK});
        EXPECT_FALSE(job.run());
        ASSERT_TRUE(msg.done());
        const QString shown = msg.last().text;
        EXPECT_TRUE(shown.startsWith(kPrinterFailure)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromLatin1(c.reason))) << shown.toStdString();
        EXPECT_TRUE(spoolEmpty());

        cups::setServer(cupsServer.server);
        const int jobs = int(jobTitles().count(title));
        EXPECT_EQ(jobs, c.submitted ? 1 : 0);
        if (c.submitted) {
            EXPECT_GT(job.printJobId(), 0);
            EXPECT_TRUE(cupsServer.jobFiles(job.printJobId()).isEmpty());
        }
        cupsServer.removeQueue(queue);
    }
}

// A long job shows its progress window; Cancel half-way prints nothing: no
// spool file, no job, no message, run() false.
TEST_F(PrintingTest, CancelInTheProgressWindowLeavesNoSpoolFileAndNoJob)
{
    REQUIRE_TEST_CUPS_SERVER(cupsServer);
    const QString title = QStringLiteral("LongList%1").arg(getpid());
    writeLayout(title + QStringLiteral(".rpt"), QStringLiteral(R"([report]
title "%1"
margins 15 12 15 12
[data]
sql SELECT Code, Name, Amount FROM Lines
order Code
[page-header height=10]
page "Page %1 of %2" x=120 y=0 w=60 align=right
[detail height=5]
field Code x=0 y=0.5 w=25
field Name x=27 y=0.5 w=90
field Amount x=145 y=0.5 w=35 align=right
)")
                                                        .arg(title));
    auto db = openDb(QStringLiteral("long.tdb"));
    db->executeScript(QStringLiteral(
            "CREATE TABLE Lines (Code TEXT(10), Name TEXT(50), Amount CURRENCY);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 55000)"
            " INSERT INTO Lines SELECT printf('C%06d', i), 'Stock item description number ' || i, i * 0.37 FROM n;"));
    setCurrentReportPrinter(cupsServer.queue);
    ReportJob job;
    job.open(title);
    job.outputToPrinter(1);
    answerPrinterForm("btnOK");
    ASSERT_TRUE(job.choosePrinter());
    ASSERT_TRUE(job.ConnectReportToCompanyDB(db));

    // Cancel once about half the pages are written.
    bool seen = false;
    QString lastText;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("ReportProgress") || !w->isVisible()) continue;
            seen = true;
            lastText = w->findChild<QLabel *>(QStringLiteral("lblProgress"))->text();
            const auto m = QRegularExpression(QStringLiteral("^Printing page (\\d+) of (\\d+)$")).match(lastText);
            if (m.hasMatch() && m.captured(1).toInt() * 2 >= m.captured(2).toInt())
                w->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
        }
    });
    watcher.start(5);
    ScriptedMsg msg(gtestMsgFailure()); // no message on a cancel
    EXPECT_FALSE(job.run());
    watcher.stop();
    EXPECT_TRUE(seen);
    ASSERT_NE(job.document(), nullptr);
    EXPECT_GE(job.document()->pageCount(), 1000);
    EXPECT_TRUE(lastText.startsWith(QStringLiteral("Printing page"))) << lastText.toStdString();
    EXPECT_EQ(job.printJobId(), 0);
    EXPECT_TRUE(spoolEmpty());
    EXPECT_FALSE(jobTitles().contains(title));
    EXPECT_TRUE(msg.done());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("ReportProgress") && w->isVisible());
}

// The preview's Print button reports a failed print the same way.
TEST_F(PrintingTest, PreviewPrintReportsAFailedPrint)
{
    REQUIRE_TEST_CUPS_SERVER(cupsServer);
    auto db = openDb(QStringLiteral("company.tdb"));
    fillLedger(*db, 2);
    const QString queue = QStringLiteral("PreviewGone%1").arg(getpid());
    ASSERT_TRUE(cupsServer.addQueue(queue));
    QMdiArea area;
    ReportJob job;
    ReportPreview *preview = ledgerPreview(job, area, db);
    ASSERT_NE(preview, nullptr);

    setCurrentReportPrinter(queue);
    okThenDeleteQueue(queue);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Printer Selection Error"), vbOK);
    EXPECT_FALSE(preview->printReport());
    ASSERT_TRUE(msg.done());
    const QString shown = msg.last().text;
    EXPECT_TRUE(shown.contains(QStringLiteral("does not exist"))) << shown.toStdString();
    EXPECT_TRUE(spoolEmpty());
}

// The graph window prints through the same road: to the queue, or the failure message.
TEST_F(PrintingTest, GraphPrintsToTheQueueOrSaysWhyNot)
{
    REQUIRE_TEST_CUPS_SERVER(cupsServer);
    GraphSpec spec;
    spec.graphType = GraphSpec::Bar2D;
    spec.graphTitle = QStringLiteral("Sales by branch");
    spec.numPoints = 2;
    spec.point(1, 1).value = 10;
    spec.point(1, 1).label = QStringLiteral("000");
    spec.point(1, 2).value = 25;
    spec.point(1, 2).label = QStringLiteral("001");
    GraphCanvas *canvas = GraphCanvas::instance();
    canvas->setGraph(spec);
    canvas->show();
    std::vector<bool> printed;
    QObject::connect(canvas, &GraphCanvas::printed, canvas, [&](bool ok) { printed.push_back(ok); });

    setCurrentReportPrinter(cupsServer.queue);
    answerPrinterForm("btnOK");
    canvas->findChild<QPushButton *>(QStringLiteral("BPrint"))->click();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(printed[0]);
    EXPECT_TRUE(spoolEmpty());

    const QString queue = QStringLiteral("GraphGone%1").arg(getpid());
    ASSERT_TRUE(cupsServer.addQueue(queue));
    setCurrentReportPrinter(queue);
    okThenDeleteQueue(queue);
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Printer Selection Error"), vbOK);
    canvas->findChild<QPushButton *>(QStringLiteral("BPrint"))->click();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_FALSE(printed[1]);
    EXPECT_TRUE(msg.done());
    canvas->findChild<QPushButton *>(QStringLiteral("Exit"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The current printer gone since it was chosen (its queue deleted, or its print
// server out of reach): the printer form says so as it opens, with the advice to
// log into the printer server or take a local printer, and tries again; after a
// second failed try it opens on the list as it stands, the gone printer not
// chosen, so another can be picked. A current printer that is there opens the
// form without a word.
TEST_F(PrintingTest, APrinterGoneSinceItWasChosenIsToldWhenTheFormOpens)
{
    REQUIRE_TEST_CUPS_SERVER(cupsServer);
    const QString advice = QStringLiteral("\n\nPlease ensure that you have logged into the Network / Printer Server!"
                                          "\n\nAlternatively change your default printer to a local printer.");
    struct Case {
        const char *name;
        bool serverGone;
        QString reason;
    } cases[] = {
            {"queue deleted", false, QStringLiteral("The printer \"Accounts\" does not exist.")},
            {"server gone", true, QStringLiteral("The print server ")},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(cupsServer.addQueue(QStringLiteral("Accounts")));
        setCurrentReportPrinter(QStringLiteral("Accounts"));
        cupsServer.removeQueue(QStringLiteral("Accounts"));
        if (k.serverGone) cups::setServer(tempPath(QStringLiteral("no-such-server.sock")));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Printer Selection Error"), vbOK);
        msg.expect(QStringLiteral("Printer Selection Error"), vbOK);
        int selected = 0;
        answerPrinterForm("btnOK", false, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("PrinterSetup") && w->isVisible())
                    selected = w->findChild<QComboBox *>(QStringLiteral("cmbPrinter"))->currentIndex();
        });
        EXPECT_FALSE(ChooseReportPrinter());
        EXPECT_EQ(selected, -1);
        ASSERT_EQ(msg.shown().size(), 2);
        for (const ShownBox &box : msg.shown()) {
            EXPECT_TRUE(box.text.startsWith(k.reason)) << box.text.toStdString();
            EXPECT_TRUE(box.text.endsWith(advice)) << box.text.toStdString();
            EXPECT_EQ(box.icon, MsgIcon::Exclamation);
            EXPECT_EQ(box.buttons, MsgButtons::OK);
        }
        EXPECT_TRUE(msg.done());
        cups::setServer(cupsServer.server);
    }

    // The control: a current printer that is there.
    setCurrentReportPrinter(cupsServer.queue);
    ScriptedMsg none(gtestMsgFailure());
    answerPrinterForm("btnOK");
    EXPECT_TRUE(ChooseReportPrinter());
    EXPECT_TRUE(none.shown().isEmpty());
    EXPECT_EQ(PrinterDevMode().printerName, cupsServer.queue);
}
