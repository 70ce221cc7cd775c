// The purchase orders of a period with the earlier orders received in it, the
// receipts summary and the payment batch: the rows each selects, the headings,
// the one-line printer warning and the plain error message.

#include "analysis_reports_fixture.h"

#include "ledger_reports/reports/PurchaseOrderReports.h"

#include "errors/error_log.h"

#include "ui/testing/scripted_msg_gtest.h"

#include "test_values.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTreeWidget>

#include <optional>

using namespace ledger_reports;
using tavtest::cur;

namespace {

class PurchaseOrderReportsTest : public AnalysisReportsTest {
protected:
    void SetUp() override
    {
        AnalysisReportsTest::SetUp();
        for (const char *code : {"S1", "S2"})
            db->execute(QStringLiteral("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', "
                                       "'000', ?, ?)"),
                        {Variant(code), Variant(QStringLiteral("Supplier ") + QLatin1String(code))});
    }
    void line(const char *company, const char *branch, const char *supplier, const char *orderNo, int orderPeriod,
              int deliveryPeriod, bool received, const char *stock = "PUMP", double qty = 2, const char *value = "100")
    {
        db->execute(QStringLiteral("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, Supplier, OrderNo, StockCode, "
                                   "Description, QtyToOrder, QtyReceived, OrdPrice, ExpTotC, OrderDate, OrderPeriod, "
                                   "ExpectedDt, DeliveryPeriod, Received) VALUES (?, ?, ?, ?, ?, 'Pump', ?, ?, 50, ?, "
                                   "'2024-09-02', ?, '2024-09-20', ?, ?)"),
                    {Variant(company), Variant(branch), Variant(supplier), Variant(orderNo), Variant(stock),
                     Variant(qty), Variant(received ? qty : 0.0), Variant(cur(value)), Variant(orderPeriod),
                     Variant(deliveryPeriod), Variant(received)});
    }
    void fill()
    {
        line("00", "000", "S1", "PO31", 3, 3, false);
        line("00", "000", "S1", "PO31", 3, 3, true, "HOSE", 4, "40");
        line("00", "000", "S2", "PO32", 3, 4, false);
        line("00", "001", "S1", "PO33", 3, 3, false);
        line("00", "000", "S1", "PO21", 2, 3, true);  // earlier, due now, received: S1's subreport
        line("00", "000", "S1", "PO22", 2, 3, false); // not received
        line("00", "000", "S1", "PO23", 2, 4, true);  // due later
        line("00", "000", "S2", "PO11", 1, 3, true);  // S2's subreport
        line("00", "000", "S1", "PO41", 4, 4, false); // a later period
        line("01", "000", "S1", "PO34", 3, 3, true);  // another company
        line("01", "000", "S1", "PO24", 2, 3, true);  // another company's earlier order
        line("00", "000", "S1", "PO01", 0, 0, false); // period 0
    }
    ReportCriteria period(const char *text)
    {
        ReportCriteria c = criteria(ReportMode::Suppliers);
        c.option = 7;
        c.period = QString::fromLatin1(text);
        return c;
    }
    QStringList orders()
    {
        QStringList out;
        for (const QString &t : shownTexts())
            if (t.startsWith(QLatin1String("PO"))) out << t;
        return out;
    }
};

} // namespace

// Period 3: the company's order lines placed in period 3 by branch and
// supplier; under each supplier the earlier lines of that supplier and branch
// due in period 3 and received.
TEST_F(PurchaseOrderReportsTest, PurchaseOrdersOfThePeriodWithEarlierOrdersReceived)
{
    fill();
    // The list is wide: the clerk prints it in Landscape (in Portrait its right edge is cut).
    answerPrinterForm("btnOK", true);
    ASSERT_TRUE(PrintPurchaseOrdersList(db, period("3")));
    EXPECT_EQ(shownTitle(), QStringLiteral("Suppliers Purchase Orders"));
    EXPECT_EQ(orders(), (QStringList{QStringLiteral("PO31"), QStringLiteral("PO31"), QStringLiteral("PO21"),
                                     QStringLiteral("PO32"), QStringLiteral("PO11"), QStringLiteral("PO33")}));
    const QString text = shownPdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("For Period 3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Supplier total\\s+140\\.00")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total for the period\\s+340\\.00"))))
            << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Orders of previous periods received")), 2) << text.toStdString();
}

// "Summary Receipts Only": one line per order of the period; a period that is
// no number selects period 0 while the heading shows it as typed.
TEST_F(PurchaseOrderReportsTest, ReceiptsSummaryAndAPeriodThatIsNoNumber)
{
    fill();
    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintPOReceiptsSummary(db, period("3")));
    EXPECT_EQ(shownTitle(), QStringLiteral("Suppliers Purchase Orders Received Summary"));
    EXPECT_EQ(orders(), (QStringList{QStringLiteral("PO31"), QStringLiteral("PO32"), QStringLiteral("PO33")}));
    QString text = shownPdfText();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("PO31\\s+\\S+\\s+2\\s+6\\.00\\s+4\\.00\\s+140\\.00"))))
            << text.toStdString();

    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintPurchaseOrdersList(db, period("abc")));
    EXPECT_EQ(orders(), QStringList{QStringLiteral("PO01")});
    text = shownPdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("For Period abc"))) << text.toStdString();
}

// Every user's "AutoPay" rows of the company, with the amounts to pay.
TEST_F(PurchaseOrderReportsTest, PaymentBatchOfEveryUser)
{
    auto batch = [&](const char *company, const char *code, const char *ref, const char *user, const char *batchNo,
                     const char *toPay) {
        db->execute(QStringLiteral("INSERT INTO [CrsTrans Tmp] (CompanyCode, BranchCode, Code, [Date], [Transaction], "
                                   "Type, Amount, [User], BatchNo, Allocate) VALUES (?, '000', ?, '2024-09-02', ?, "
                                   "'CI', ?, ?, ?, ?)"),
                    {Variant(company), Variant(code), Variant(ref), Variant(-cur(toPay)), Variant(user),
                     Variant(batchNo), Variant(cur(toPay))});
    };
    batch("00", "S1", "INV-A", "anna", "AutoPay", "100");
    batch("00", "S2", "INV-B", "ben", "AutoPay", "50.5");
    batch("00", "S2", "INV-C", "ben", "Manual", "999");
    batch("01", "S1", "INV-D", "anna", "AutoPay", "999");
    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintPaymentsBatch(db, criteria(ReportMode::Suppliers)));
    EXPECT_EQ(shownTitle(), QStringLiteral("Payments Batch"));
    auto *preview = qobject_cast<ReportPreview *>(area.subWindowList().last()->widget());
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->groupTree(), nullptr); // a group per supplier
    EXPECT_EQ(preview->groupTree()->topLevelItemCount(), 2);
    const QString text = shownPdfText();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("INV-A\\s+CI\\s+anna")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("INV-B\\s+CI\\s+ben")))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("INV-C"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("INV-D"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total to pay\\s+150\\.50")))) << text.toStdString();
}

// The preview lists the branches and, under each, its suppliers; a click shows
// the page the group starts on; Enter on a group opens the report of that
// group alone: its own rows and totals, and the earlier orders of its supplier.
TEST_F(PurchaseOrderReportsTest, ThePreviewListsTheGroupsAndOpensOneAlone)
{
    fill();
    for (int i = 0; i < 80; ++i)
        line("00", "000", "S2", QStringLiteral("PX%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData(), 3, 3,
             false);
    answerPrinterForm("btnOK", true); // the wide list in Landscape
    ASSERT_TRUE(PrintPurchaseOrdersList(db, period("3")));
    auto *preview = qobject_cast<ReportPreview *>(area.subWindowList().last()->widget());
    ASSERT_NE(preview, nullptr);
    const auto doc = preview->document();
    ASSERT_GE(doc->pageCount(), 3);
    auto firstPageWith = [&](const ReportDocument &d, const QString &text) {
        for (int p = 0; p < d.pageCount(); ++p)
            if (d.pageTexts(p).contains(text)) return p;
        return -1;
    };
    QTreeWidget *tree = preview->groupTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem *branch0 = tree->topLevelItem(0);
    QTreeWidgetItem *branch1 = tree->topLevelItem(1);
    EXPECT_EQ(branch0->text(0), QStringLiteral("000"));
    EXPECT_EQ(branch1->text(0), QStringLiteral("001"));
    ASSERT_EQ(branch0->childCount(), 2);
    EXPECT_EQ(branch0->child(0)->text(0), QStringLiteral("S1 Supplier S1"));
    EXPECT_EQ(branch0->child(1)->text(0), QStringLiteral("S2 Supplier S2"));
    ASSERT_EQ(branch1->childCount(), 1);
    EXPECT_EQ(branch1->child(0)->text(0), QStringLiteral("S1"));

    tree->setCurrentItem(branch1);
    EXPECT_EQ(preview->currentPage(), firstPageWith(*doc, QStringLiteral("PO33")));
    EXPECT_GT(preview->currentPage(), 0);
    tree->setCurrentItem(branch0->child(1));
    EXPECT_EQ(preview->currentPage(), firstPageWith(*doc, QStringLiteral("PX00")));

    // Enter on supplier S2 of branch 000: that group's report, in front.
    const int before = int(area.subWindowList().size());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(tree, &enter);
    QApplication::processEvents();
    ASSERT_EQ(int(area.subWindowList().size()), before + 1);
    auto *drilled = qobject_cast<ReportPreview *>(area.subWindowList().last()->widget());
    ASSERT_NE(drilled, nullptr);
    EXPECT_EQ(drilled->windowTitle(), QStringLiteral("Suppliers Purchase Orders - S2 Supplier S2"));
    QStringList texts;
    for (int p = 0; p < drilled->pageCount(); ++p) texts << drilled->document()->pageTexts(p);
    EXPECT_TRUE(texts.contains(QStringLiteral("PX00")));
    EXPECT_TRUE(texts.contains(QStringLiteral("PX79")));
    EXPECT_TRUE(texts.contains(QStringLiteral("PO32")));
    EXPECT_TRUE(texts.contains(QStringLiteral("PO11"))); // S2's earlier order received in the period
    EXPECT_FALSE(texts.contains(QStringLiteral("PO31")));
    EXPECT_FALSE(texts.contains(QStringLiteral("PO33")));
    const QString pdf = tempPath(QStringLiteral("drilled.pdf"));
    ASSERT_TRUE(drilled->exportPdfTo(pdf));
    EXPECT_TRUE(pdfText(pdf).contains(QRegularExpression(QStringLiteral("Supplier total\\s+8,?100\\.00"))))
            << pdfText(pdf).toStdString();

    // Branch 001 alone: its one supplier.
    ReportPreview *branch = preview->drillDown(2 + 1);
    ASSERT_NE(branch, nullptr);
    ASSERT_NE(branch->groupTree(), nullptr);
    ASSERT_EQ(branch->groupTree()->topLevelItemCount(), 1);
    EXPECT_EQ(branch->groupTree()->topLevelItem(0)->text(0), QStringLiteral("001"));
    EXPECT_EQ(branch->groupTree()->topLevelItem(0)->childCount(), 1);

    // The receipts summary shows the tree too.
    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintPOReceiptsSummary(db, period("3")));
    preview = qobject_cast<ReportPreview *>(area.subWindowList().last()->widget());
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(preview->groupTree(), nullptr);
}

// A cancelled printer choice shows the one line and prints nothing; a run-time
// error shows its own description in a plain box; no job is left open.
TEST_F(PurchaseOrderReportsTest, PrinterWarningAndErrorsAreTheShortForms)
{
    fill();
    using Print = bool (*)(const std::shared_ptr<Database> &, const ReportCriteria &);
    for (Print print : {Print(PrintPurchaseOrdersList), Print(PrintPOReceiptsSummary), Print(PrintPaymentsBatch)}) {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Printer Selection Error"), vbOK,
                               QStringLiteral("Unable to select the specified printer!"), MsgIcon::Exclamation,
                               MsgButtons::OK});
        answerPrinterForm("btnCancel");
        EXPECT_FALSE(print(db, period("3")));
        EXPECT_TRUE(msg.done());
    }
    QDir(tempDir()).mkpath(QStringLiteral("Empty"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    for (Print print : {Print(PrintPurchaseOrdersList), Print(PrintPOReceiptsSummary), Print(PrintPaymentsBatch)}) {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Tavora"), vbOK, std::nullopt, MsgIcon::None, MsgButtons::OK});
        EXPECT_FALSE(print(db, period("3")));
        EXPECT_TRUE(msg.done());
        EXPECT_FALSE(msg.last().text.isEmpty());
    }
    ErrorLog::close();
    EXPECT_EQ(previews(), 0);
    // The plain box is all: nothing goes to the error log.
    QFile log(tempPath(QStringLiteral("errors.txt")));
    EXPECT_TRUE(!log.exists() || log.size() == 0);
}

// A purchase orders layout without the earlier orders' subreport: the list
// ends after the printer choice without printing and without a message of its
// own, the pointer back to the default.
TEST_F(PurchaseOrderReportsTest, AListWithoutItsSubreportEndsQuietly)
{
    fill();
    QDir(tempDir()).mkpath(QStringLiteral("NoSub"));
    ASSERT_TRUE(QFile::copy(ReportEngine::reportsFolder() + QStringLiteral("/POReceiptsSummary.rpt"),
                            tempPath(QStringLiteral("NoSub/PurchaseOrdersList.rpt"))));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("NoSub")));
    ScriptedMsg msg(gtestMsgFailure());
    answerPrinterForm("btnOK");
    EXPECT_FALSE(PrintPurchaseOrdersList(db, period("3")));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(previews(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// After the printer is chosen the hourglass shows again while the report is
// connected and run (its preview comes up under it), and the pointer is back
// to the default once the report is shown.
TEST_F(PurchaseOrderReportsTest, TheHourglassShowsWhileTheChosenPrinterRuns)
{
    // The pointer when the report's new preview window is made.
    struct PointerAtPreview : QObject {
        std::optional<Qt::CursorShape> shape;
        QList<QWidget *> earlier = QApplication::allWidgets();
        bool eventFilter(QObject *watched, QEvent *) override
        {
            auto *preview = qobject_cast<ReportPreview *>(watched);
            if (preview && !shape && !earlier.contains(preview))
                shape = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
            return false;
        }
    };
    fill();
    using Print = bool (*)(const std::shared_ptr<Database> &, const ReportCriteria &);
    for (Print print : {Print(PrintPurchaseOrdersList), Print(PrintPOReceiptsSummary), Print(PrintPaymentsBatch)}) {
        PointerAtPreview watch;
        qApp->installEventFilter(&watch);
        answerPrinterForm("btnOK");
        EXPECT_TRUE(print(db, period("3")));
        qApp->removeEventFilter(&watch);
        ASSERT_TRUE(watch.shape.has_value());
        EXPECT_EQ(*watch.shape, Qt::WaitCursor);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// A group's report opened from a preview laid out in Portrait and printed from
// there in Landscape: the printed pages are landscape and hold that group's
// rows and totals, every row the portrait pages had and no other group's; the
// group's preview then shows the landscape pages.
TEST_F(PurchaseOrderReportsTest, AGroupOpenedFromAPortraitPreviewPrintsInLandscapeWithItsOwnRows)
{
    fill();
    for (int i = 0; i < 80; ++i)
        line("00", "000", "S2", QStringLiteral("PX%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData(), 3, 3,
             false);
    answerPrinterForm("btnOK"); // Portrait
    ASSERT_TRUE(PrintPurchaseOrdersList(db, period("3")));
    auto *preview = qobject_cast<ReportPreview *>(area.subWindowList().last()->widget());
    ASSERT_NE(preview, nullptr);
    ReportPreview *drilled = preview->drillDown(2); // supplier S2 of branch 000
    ASSERT_NE(drilled, nullptr);
    const auto landscape = [](QSizeF s) { return s.width() > s.height(); };
    ASSERT_FALSE(landscape(drilled->document()->pageSizeMM()));
    // The order numbers on the pages, in their order (the headings repeat on each page).
    auto orderNumbers = [](const ReportDocument &d) {
        QStringList texts;
        for (int p = 0; p < d.pageCount(); ++p)
            for (const QString &t : d.pageTexts(p))
                if (t.startsWith(QLatin1String("PX")) || t.startsWith(QLatin1String("PO"))) texts << t;
        return texts;
    };
    const QStringList portraitTexts = orderNumbers(*drilled->document());
    ASSERT_TRUE(portraitTexts.contains(QStringLiteral("PX79")));

    const QString file = tempPath(QStringLiteral("group-landscape.pdf"));
    setPdfFileNameAsker([&](const QString &) { return file; });
    answerPrinterForm("btnOK", true);
    ASSERT_TRUE(drilled->printReport());
    setPdfFileNameAsker({});
    EXPECT_TRUE(landscape(pdfPageSize(file)));
    const QString text = pdfText(file);
    for (const char *wanted : {"PX00", "PX79", "PO32", "PO11"})
        EXPECT_TRUE(text.contains(QLatin1String(wanted))) << wanted;
    for (const char *other : {"PO31", "PO33"}) EXPECT_FALSE(text.contains(QLatin1String(other))) << other;
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Supplier total\\s+8,?100\\.00"))))
            << text.toStdString();
    EXPECT_TRUE(landscape(drilled->document()->pageSizeMM()));
    EXPECT_EQ(pdfPageCount(file), drilled->pageCount());
    EXPECT_EQ(orderNumbers(*drilled->document()), portraitTexts);
}
