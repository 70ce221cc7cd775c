// The purchase order, the supplier's orders and the indent's costing, printed
// to PDF and read back with pdftotext; the preview's title and a cancelled
// printer choice.

#include "printing/reports/order_docs_fixture.h"

#include "purchasing/reports/purchase_order_prints.h"

#include "report/report_document.h"
#include "report/report_preview.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class PurchaseOrderPrintsTest : public OrderDocsTest {
protected:
    void SetUp() override
    {
        OrderDocsTest::SetUp();
        db->execute("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName) VALUES ('00', '000', 'S1', "
                    "'Steel Suppliers'), ('00', '000', 'O''BR', 'O''Brien Imports')");
        line("0042", "S1", "BOLT10", "SB-10", "Bolts M10", 40, 1.25, false, "IND7", 30, 51.5, 1.2875);
        line("0042", "S1", "NUT10", "SN-10", "Nuts M10", 100, 0.4, false, "IND7", 100, 48.5, 0.485);
        line("0043", "S1", "WASH5", "SW-5", "Washers M5", 10, 0.1, true, "IND8", 10, 1, 0.1);
        line("0044", "O'BR", "PIN3", "OB-3", "Pins 3mm", 5, 2, false, "IND9", 0, 0, 0);
        db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Description, OrderNo, Supplier, "
                    "QtyToOrder, OrdPrice, ExpTotC, IndentNo) VALUES ('01', '000', 'OTHER1', 'Other company line', "
                    "'0042', 'S1', 1, 1, 1, 'IND7')");
    }
    void line(const char *order, const char *supplier, const char *code, const char *supCode, const char *description,
              double qty, double price, bool received, const char *indent, double qtyReceived, double landed,
              double unitLc)
    {
        db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, SupCode, Description, OrderNo, "
                    "Supplier, SupplierBranchCode, QtyToOrder, OrdPrice, ExpTotC, Received, IndentNo, QtyReceived, "
                    "ForeignPri, ForeignTot, LocalFOB, DutyVal, CostVal, LandedCost, UnitLC, OrderDate, ExpectedDt) "
                    "VALUES ('00', '000', ?, ?, ?, ?, ?, '000', ?, ?, ?, ?, ?, ?, 2, ?, ?, 1, 0.5, ?, ?, '2026-11-02', "
                    "'2026-12-01')",
                    {QString::fromLatin1(code), QString::fromLatin1(supCode), QString::fromLatin1(description),
                     QString::fromLatin1(order), QString::fromLatin1(supplier), qty, price, Currency::fromDouble(qty * price),
                     received, QString::fromLatin1(indent), qtyReceived, Currency::fromDouble(qtyReceived * 2),
                     landed - 1.5, landed, unitLc});
    }
};

} // namespace

TEST_F(PurchaseOrderPrintsTest, OrderPrintsItsLinesAndTotal)
{
    const QString pdf = tempPath(QStringLiteral("order.pdf"));
    ASSERT_TRUE(PrintPurchaseOrder(db, QStringLiteral("00"), QStringLiteral(" 0042 "), pdf));
    const QString text = printed(pdf);
    for (const char *s : {"Acme Trading", "PURCHASE ORDER", "0042", "S1", "Steel Suppliers", "BOLT10", "SB-10",
                          "Bolts M10", "40.00", "1.25", "50.00", "NUT10", "SN-10", "Nuts M10", "100.00", "0.40",
                          "40.00", "Order Total", "90.00", "11/2/2026", "12/1/2026"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
    for (const char *s : {"WASH5", "Other company line"}) EXPECT_FALSE(text.contains(QLatin1String(s))) << s;
}

// Out Standing: the lines not received; Received: the received ones; All:
// both. A supplier code with an apostrophe selects its own rows.
TEST_F(PurchaseOrderPrintsTest, SupplierListFollowsTheFilter)
{
    struct Case {
        const char *supplier;
        OrderFilter filter;
        std::vector<const char *> shown, hidden;
    };
    const Case cases[] = {
            {"S1", OrderFilter::OutStanding, {"BOLT10", "NUT10", "Steel Suppliers"}, {"WASH5", "PIN3", "OTHER1"}},
            {"S1", OrderFilter::Received, {"WASH5", "Yes"}, {"BOLT10", "NUT10"}},
            {"S1", OrderFilter::All, {"BOLT10", "NUT10", "WASH5", "0042", "0043"}, {"PIN3", "OTHER1"}},
            {"O'BR", OrderFilter::All, {"PIN3", "O'Brien Imports", "0044"}, {"BOLT10", "WASH5"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString pdf = tempPath(QStringLiteral("list%1.pdf").arg(n++));
        ASSERT_TRUE(PrintSupplierOrders(db, QStringLiteral("00"), QString::fromLatin1(c.supplier), c.filter, pdf));
        const QString text = printed(pdf);
        for (const char *s : c.shown) EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
        for (const char *s : c.hidden) EXPECT_FALSE(text.contains(QLatin1String(s))) << s;
    }
}

// The local order's costing of indent IND7: an import whose indent was typed
// as IND7 too is none of it, in its lines or its totals.
TEST_F(PurchaseOrderPrintsTest, CostingShowsTheCompanyLandedCostsAndTotals)
{
    db->execute("INSERT INTO PurchaseOrders (CompanyCode, BranchCode, StockCode, Description, OrderNo, Supplier, "
                "QtyToOrder, QtyReceived, ForeignTot, LocalFOB, LandedCost, IndentNo, Imported) VALUES ('00', '000', "
                "'CRATE1', 'Imported crate', '0050', 'S1', 1, 1, 700, 7000, 7000, 'IND7', 1)");
    const QString pdf = tempPath(QStringLiteral("costing.pdf"));
    ASSERT_TRUE(PrintOrderCosting(db, QStringLiteral("00"), QStringLiteral("IND7"), OrderType::Local, pdf));
    const QString text = printed(pdf);
    for (const char *s : {"Acme Trading", "Purchase Order Costing", "IND7", "BOLT10", "NUT10", "51.50", "1.29",
                          "48.50", "0.49", "Totals", "100.00", "260.00"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
    for (const char *s : {"WASH5", "Acme North", "Other company line", "CRATE1", "Imported crate", "7,000", "7000"})
        EXPECT_FALSE(text.contains(QLatin1String(s))) << s;
}

// The preview's title, and a cancelled printer choice: the printer warning,
// no window.
TEST_F(PurchaseOrderPrintsTest, PreviewAndCancelledPrinter)
{
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintPurchaseOrder(db, QStringLiteral("00"), QStringLiteral("0042")));
    ASSERT_EQ(area.subWindowList().size(), 1);
    auto *preview = qobject_cast<ReportPreview *>(area.subWindowList().first()->widget());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Suppliers Order Preview"));

    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Printer Selection Error"), vbOK);
    answerPrinterForm("btnCancel");
    EXPECT_FALSE(PrintOrderCosting(db, QStringLiteral("00"), QStringLiteral("IND7"), OrderType::Local));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(area.subWindowList().size(), 1);
    ReportEngine::setPreviewHost(nullptr);
}

// Without its layout the print is reported with the error's own description,
// and nothing is written.
TEST_F(PurchaseOrderPrintsTest, AMissingLayoutIsReported)
{
    QDir(tempDir()).mkpath(QStringLiteral("Empty"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(ExpectedBox{QStringLiteral("Tavora"), vbOK, std::nullopt, MsgIcon::None, MsgButtons::OK});
    EXPECT_FALSE(PrintOrderCosting(db, QStringLiteral("00"), QStringLiteral("IND7"), OrderType::Local,
                                   tempPath(QStringLiteral("c.pdf"))));
    EXPECT_TRUE(msg.done());
    EXPECT_FALSE(msg.last().text.isEmpty());
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("c.pdf"))));
}
