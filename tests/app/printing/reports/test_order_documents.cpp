// The sales order, the quotation letter, the supplier quote request and the
// works order, printed to PDF and read back with pdftotext; the sales order's
// work table; the preview windows and the failure paths.

#include "order_docs_fixture.h"

#include "printing/reports/order_documents.h"

#include "sales_orders/forms/Quotes.h"
#include "shell/core/program_state.h"

#include "errors/error_log.h"
#include "errors/program_end.h"
#include "report/report_document.h"
#include "ui/testing/scripted_msg_gtest.h"

#include <QApplication>

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class OrderDocumentsTest : public OrderDocsTest {
protected:
    void SetUp() override
    {
        OrderDocsTest::SetUp();
        customer("00", "001", "C100", "Harbour Traders");
        customer("00", "002", "C200", "Branchless Buyer");
        customer("00", "000", "C100", "Main Branch Namesake");
        customer("01", "001", "C100", "Other Company Customer");
        stock("00", "001", "BOLT10", 15, "box");
        stock("00", "001", "NUT10", 0, "bag");
    }
    void stock(const char *company, const char *branch, const char *code, double vat, const char *unit)
    {
        db->execute(QStringLiteral("INSERT INTO StockMast (CompanyCode, BranchCode, Code, StockName, VAT, UNIT, "
                                   "ProductType) VALUES (?, ?, ?, ?, ?, ?, 'Fasteners')"),
                    {Variant(company), Variant(branch), Variant(code), Variant(QStringLiteral("Item ") + code),
                     Variant(vat), Variant(unit)});
    }
    void orderLine(const char *company, const char *branch, const char *order, const char *customerCode,
                   const char *code, const char *description, double qty, const char *price)
    {
        ::Currency p;
        ASSERT_TRUE(::Currency::tryParse(QString::fromLatin1(price), p));
        db->execute(QStringLiteral("INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, Description, "
                                   "CustomerCode, IntOrderNumber, CustOrderNumber, OrderQuantity, QuantityDelivered, "
                                   "OrderDate, DueDate, QuotedPrice, Rep) VALUES (?, ?, ?, ?, ?, ?, 'PO-77', ?, 1, "
                                   "'2026-11-02', '2026-11-20', ?, 'Order Agent')"),
                    {Variant(company), Variant(branch), Variant(code), Variant(description), Variant(customerCode),
                     Variant(order), Variant(qty), Variant(p)});
    }
};

} // namespace

// The lines of one order of branch 001 with their branch's letterhead, the
// customer of that branch, the amounts and the VAT at each item's rate; an
// equally numbered order of another branch or company stays out.
TEST_F(OrderDocumentsTest, SalesOrderPrintsTheSelectedLinesUnderTheirBranch)
{
    orderLine("00", "001", "SO1", "C100", "BOLT10", "Bolts M10 galvanised", 4, "12.50");
    orderLine("00", "001", "SO1", "C100", "NUT10", "Nuts M10", 3, "2.10");
    orderLine("00", "001", "SO2", "C100", "BOLT10", "Second order line", 1, "9.99");
    orderLine("00", "000", "SO1", "C100", "BOLT10", "Main branch line", 7, "1.00");
    orderLine("01", "001", "SO1", "C100", "BOLT10", "Other company line", 9, "1.00");

    const QString pdf = tempPath(QStringLiteral("order.pdf"));
    ASSERT_TRUE(PrintSalesOrder(db, QStringLiteral("00"),
                                eq("IntOrderNumber", Variant("SO1")) && eq("BranchCode", Variant("001")), pdf));
    const QString text = printed(pdf);
    for (const char *shown :
         {"SALES ORDER", "Acme North", "9 Hill Street", "Harbour Traders", "12 Long Street", "Dock 4, Harbour Road",
          "PO-77", "Order Agent", "Bolts M10 galvanised", "Nuts M10", "box", "bag"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    // 4 x 12.50 = 50.00 at 15 %: 7.50; 3 x 2.10 = 6.30 at 0 %; 56.30 + 7.50 = 63.80.
    for (const char *amount : {"50.00", "6.30", "56.30", "7.50", "63.80"})
        EXPECT_TRUE(text.contains(QLatin1String(amount))) << amount << "\n" << text.toStdString();
    for (const char *hidden : {"Second order line", "Main branch line", "Other company line", "Main Branch Namesake",
                               "Other Company Customer", "Acme Trading"})
        EXPECT_FALSE(text.contains(QLatin1String(hidden))) << hidden;
    EXPECT_EQ(pdfPageCount(pdf), 1);

    // The work table keeps both agents apart and the amounts as stored.
    Statement st(*db, QStringLiteral("SELECT SalesOrders_Rep, Debtors_Rep, QuotedPrice, VAT, ProductType, CompanyName "
                                     "FROM rpt.SalesOrders ORDER BY LineID"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toText(), QStringLiteral("Order Agent"));
    EXPECT_EQ(st.value(1).toText(), QStringLiteral("Customer Rep"));
    EXPECT_EQ(st.value(2).type(), Variant::Type::Currency);
    EXPECT_EQ(st.value(2).toCurrency(), ::Currency::fromRaw(125000));
    EXPECT_EQ(st.value(3).toDouble(), 15.0);
    EXPECT_EQ(st.value(4).toText(), QStringLiteral("Fasteners"));
    EXPECT_EQ(st.value(5).toText(), QStringLiteral("Acme North"));
    ASSERT_TRUE(st.step());
    EXPECT_FALSE(st.step());
}

// Several orders at once, each on its own page; a branch without a [Company
// Setup] row prints under the main branch's letterhead instead of losing its
// lines; a selection that matches nothing prints the empty document.
TEST_F(OrderDocumentsTest, SalesOrderSelectionCases)
{
    orderLine("00", "001", "SO1", "C100", "BOLT10", "First order", 1, "1.00");
    orderLine("00", "001", "SO2", "C100", "BOLT10", "Second order", 1, "1.00");
    orderLine("00", "002", "SO9", "C200", "BOLT10", "Branch without setup", 2, "5.00");
    orderLine("00", "001", "SO3", "C100", "BOLT10", "Quote \"marks\" and 'ticks'", 1, "1.00");
    // A back order an invoice left under the stock's branch 001 for a customer
    // kept at the main branch only.
    customer("00", "000", "C300", "Quayside Stores");
    orderLine("00", "001", "SO4", "C300", "BOLT10", "Stock of another branch", 2, "3.00");
    for (int i = 1; i <= 70; ++i)
        orderLine("00", "001", "SO5", "C100", "NUT10", QStringLiteral("Long order line %1").arg(i).toUtf8().constData(),
                  1, "0.10");
    struct Case {
        const char *what;
        Criteria lines;
        int rows, pages;
        QStringList shown, hidden;
    } cases[] = {
            {"two orders of one customer",
             eq("CustomerCode", Variant("C100")) &&
                     (eq("IntOrderNumber", Variant("SO1")) || eq("IntOrderNumber", Variant("SO2"))),
             2,
             2,
             {"First order", "Second order", "Acme North"},
             {"Branch without setup"}},
            {"a branch without a heading row",
             eq("BranchCode", Variant("002")),
             1,
             1,
             {"Branch without setup", "Acme Trading", "1 Main Road", "Branchless Buyer", "10.00"},
             {"Acme North"}},
            {"a quote in the description",
             eq("IntOrderNumber", Variant("SO3")),
             1,
             1,
             {"Quote \"marks\" and 'ticks'"},
             {"First order"}},
            // The customer is found as the sales orders window finds it: at the
            // line's own branch, else at the first branch that keeps the code.
            {"a customer kept at another branch",
             eq("IntOrderNumber", Variant("SO4")),
             1,
             1,
             {"Stock of another branch", "Quayside Stores", "12 Long Street", "Dock 4, Harbour Road", "Acme North"},
             {"First order"}},
            {"nothing",
             eq("IntOrderNumber", Variant("NOPE")),
             0,
             1,
             {"No order lines match this selection"},
             {"First order"}},
            // The letterhead and the column headings on every page; the total once, at the end.
            {"an order over three pages",
             eq("IntOrderNumber", Variant("SO5")),
             70,
             3,
             {"Long order line 1 ", "Long order line 70", "(continued)", "Page 3 of 3", "7.00"},
             {"First order"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString pdf = tempPath(QStringLiteral("order-%1.pdf").arg(QLatin1String(c.what)));
        ASSERT_TRUE(PrintSalesOrder(db, QStringLiteral("00"), c.lines, pdf));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM rpt.SalesOrders")).toLongLong(), c.rows);
        const QString text = printed(pdf);
        for (const QString &s : c.shown) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString &s : c.hidden) EXPECT_FALSE(text.contains(s)) << s.toStdString();
        EXPECT_EQ(pdfPageCount(pdf), c.pages);
    }
}

// The preview: its title, the printer choice before it, and a cancelled choice
// that shows the printer warning and leaves no window.
TEST_F(OrderDocumentsTest, SalesOrderPreviewAndCancelledPrinter)
{
    orderLine("00", "001", "SO1", "C100", "BOLT10", "Bolts", 1, "1.00");
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    answerPrinterForm("btnOK");
    ASSERT_TRUE(PrintSalesOrder(db, QStringLiteral("00"), eq("IntOrderNumber", Variant("SO1"))));
    ASSERT_EQ(area.subWindowList().size(), 1);
    auto *preview = qobject_cast<ReportPreview *>(area.subWindowList().first()->widget());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Sales Order Preview"));
    EXPECT_EQ(preview->document()->rowCount(), 1);

    ScriptedMsg msg(gtestMsgFailure());
    msg.expect(QStringLiteral("Printer Selection Error"), vbOK);
    answerPrinterForm("btnCancel");
    EXPECT_FALSE(PrintSalesOrder(db, QStringLiteral("00"), eq("IntOrderNumber", Variant("SO1"))));
    EXPECT_TRUE(msg.done());
    EXPECT_EQ(area.subWindowList().size(), 1);
}

// A run-time error while the sales order is staged goes to the error handler
// under "Print Sales Order". Whatever code its message gives other than a retry
// (go on with the next step, or end the program), the print leaves: the
// program goes on, the layout is not opened, the pointer is back and nothing
// is printed.
TEST_F(OrderDocumentsTest, SalesOrderErrorIsReportedAndThePrintLeaves)
{
    orderLine("00", "001", "SO1", "C100", "BOLT10", "Bolts", 1, "1.00");
    ErrorLog::open(tempPath(QStringLiteral("errors.txt")));
    ScopedExitFunction noExit([](int code) { ADD_FAILURE() << "the program was ended with " << code; });
    const struct {
        const char *what, *breakIt, *mendIt;
        ExpectedBox box;
    } cases[] = {
            {"a column missing (go on with the next)", "ALTER TABLE StockMast RENAME COLUMN VAT TO VatRate",
             "ALTER TABLE StockMast RENAME COLUMN VatRate TO VAT",
             ExpectedBox{QStringLiteral("Invalid SQL Expression"), vbOK, std::nullopt, MsgIcon::Information}},
            {"a table missing (end the program)", "ALTER TABLE Debtors RENAME TO DebtorsElsewhere",
             "ALTER TABLE DebtorsElsewhere RENAME TO Debtors",
             ExpectedBox{QStringLiteral("Tavora"), vbOK, std::nullopt, MsgIcon::Exclamation}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        db->execute(QString::fromLatin1(c.breakIt));
        const QString pdf = tempPath(QStringLiteral("order%1.pdf").arg(++n));
        {
            ScriptedMsg msg(gtestMsgFailure());
            msg.expect(c.box);
            EXPECT_FALSE(PrintSalesOrder(db, QStringLiteral("00"), eq("IntOrderNumber", Variant("SO1")), pdf));
            EXPECT_TRUE(msg.done());
        }
        db->execute(QString::fromLatin1(c.mendIt));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(QFile::exists(pdf));
    }
    QFile log(tempPath(QStringLiteral("errors.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_EQ(logged.count(QStringLiteral("Called From - Print Sales Order - Date")), 2) << logged.toStdString();
    // Mended, the same order prints.
    EXPECT_TRUE(PrintSalesOrder(db, QStringLiteral("00"), eq("IntOrderNumber", Variant("SO1")),
                                tempPath(QStringLiteral("order.pdf"))));
}

namespace {

class QuotationDocumentsTest : public OrderDocsTest {
protected:
    void SetUp() override
    {
        OrderDocsTest::SetUp();
        customer("00", "001", "C100", "Harbour Traders");
        db->execute(QStringLiteral("INSERT INTO Creditors (CompanyCode, BranchCode, Code, LedgName, PostAdd1) "
                                   "VALUES ('00', '001', 'S500', 'Steel Suppliers', '3 Foundry Lane')"));
        quote("00", "001", "Q1", "Customer", "C100", "Customer line A", 2, "150.00");
        quote("00", "001", "Q1", "Supplier", "S500", "Supplier line B", 40, "0");
        quote("01", "001", "Q1", "Customer", "C100", "Other company line", 1, "1.00");
        jobCard("00", "001", "JC1", "Frame welding", "Weld frame");
        jobCard("00", "001", "JC2", "Other job", "Other task");
    }
    void quote(const char *company, const char *branch, const char *no, const char *kind, const char *account,
               const char *line, double qty, const char *price)
    {
        db->execute(QStringLiteral("INSERT INTO Quotes (QuoteNo, StockCode, CompanyCode, BranchCode, CustCode, "
                                   "[Date], Details1, Details2, Technicians) VALUES (?, ?, ?, ?, ?, '2026-11-05', "
                                   "'Ms Contact', 'Replacement gates for the yard', 'Agent Smith')"),
                    {Variant(no), Variant(kind), Variant(company), Variant(branch), Variant(account)});
        const Variant id = db->scalar(QStringLiteral("SELECT max(ID) FROM Quotes"));
        ::Currency p;
        ASSERT_TRUE(::Currency::tryParse(QString::fromLatin1(price), p));
        db->execute(QStringLiteral("INSERT INTO QuoteItems (CompanyCode, BranchCode, QuoteNo, Description, Comments, "
                                   "Quantity, SellPrice, RemoteTableID) VALUES (?, ?, ?, 'ITEM', ?, ?, ?, ?)"),
                    {Variant(company), Variant(branch), Variant(no), Variant(line), Variant(qty), Variant(p), id});
    }
    void jobCard(const char *company, const char *branch, const char *no, const char *details, const char *item)
    {
        db->execute(QStringLiteral("INSERT INTO JobCards (CompanyCode, BranchCode, JobCardNo, CustCode, [Date], "
                                   "Details1, StockCode, Quantity) VALUES (?, ?, ?, 'C100', '2026-11-09', ?, "
                                   "'GATE01', 3)"),
                    {Variant(company), Variant(branch), Variant(no), Variant(details)});
        db->execute(QStringLiteral("INSERT INTO JobCardItems (CompanyCode, BranchCode, JobCardNo, Description, "
                                   "Comments, Quantity, JobCategory) VALUES (?, ?, ?, 'STEEL', ?, 6, 'Materials')"),
                    {Variant(company), Variant(branch), Variant(no), Variant(item)});
    }
};

} // namespace

// Each document finds its own kind and number in the current company, a quote
// number taken trimmed, a job card number as given; a customer quote and a
// supplier request of one number never show each other's lines.
TEST_F(QuotationDocumentsTest, EachDocumentPrintsItsOwnKindAndNumber)
{
    using Print = bool (*)(const std::shared_ptr<Database> &, const QString &, const QString &, const QString &);
    struct Case {
        const char *what;
        Print print;
        const char *number;
        QStringList shown, hidden;
    } cases[] = {
            {"quotation letter",
             &PrintQuoteLetter,
             "Q1",
             {"QUOTATION", "Acme North", "Harbour Traders", "Ms Contact", "Replacement gates for the yard",
              "Customer line A", "300.00", "Agent Smith"},
             {"Supplier line B", "Other company line", "Steel Suppliers"}},
            {"quote request",
             &PrintSupplierQuoteRequest,
             "  Q1 ",
             {"REQUEST FOR QUOTATION", "Steel Suppliers", "3 Foundry Lane", "Supplier line B", "40.00"},
             {"Customer line A", "Harbour Traders", "Other company line"}},
            {"works order",
             &PrintWorksOrderReport,
             "JC1",
             {"WORKS ORDER", "JC1", "Frame welding", "Weld frame", "GATE01", "Harbour Traders", "Materials"},
             {"Other job", "Other task"}},
            // The job card number is used unchanged: with blanks around it, it
            // is no job card's number.
            {"works order of a number with blanks",
             &PrintWorksOrderReport,
             " JC1  ",
             {"No job card of this number"},
             {"Frame welding", "Weld frame", "Other job"}},
            {"unknown number", &PrintQuoteLetter, "Q404", {"No quotation of this number"}, {"Customer line A"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString pdf = tempPath(QStringLiteral("%1.pdf").arg(QLatin1String(c.what)));
        ASSERT_TRUE(c.print(db, QStringLiteral("00"), QString::fromLatin1(c.number), pdf));
        const QString text = printed(pdf);
        for (const QString &s : c.shown) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString &s : c.hidden) EXPECT_FALSE(text.contains(s)) << s.toStdString();
        EXPECT_EQ(pdfPageCount(pdf), 1);
    }
}

// The preview windows' titles: both quotation documents say "Quotation".
TEST_F(QuotationDocumentsTest, PreviewTitles)
{
    QMdiArea area;
    ReportEngine::setPreviewHost(&area);
    struct Case {
        bool (*print)(const std::shared_ptr<Database> &, const QString &, const QString &, const QString &);
        const char *number, *title;
        int rows;
    } cases[] = {{&PrintQuoteLetter, "Q1", "Quotation", 1},
                 {&PrintSupplierQuoteRequest, "Q1", "Quotation", 1},
                 {&PrintWorksOrderReport, "JC2", "Works Order", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        answerPrinterForm("btnOK");
        ASSERT_TRUE(c.print(db, QStringLiteral("00"), QString::fromLatin1(c.number), QString()));
        auto *preview = qobject_cast<ReportPreview *>(area.subWindowList().last()->widget());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(preview->document()->rowCount(), c.rows);
    }
}

// The works order printed from a quotation window: the window is brought to
// the front with the focus before the printer is chosen, and the job card of
// the current company is previewed under "Works Order".
TEST_F(QuotationDocumentsTest, WorksOrderFromTheQuotationWindowBringsItForward)
{
    programState().CurrentCompanyCode = QStringLiteral("00");
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    ReportEngine::setPreviewHost(&area);
    auto *quotes = new Quotes(QuoteKind::Customer, db);
    area.addSubWindow(quotes)->show();
    auto *other = new QWidget;
    QMdiSubWindow *otherSub = area.addSubWindow(other);
    otherSub->show();
    area.setActiveSubWindow(otherSub);
    ASSERT_EQ(area.activeSubWindow(), otherSub);

    QWidget *activeAtChoice = nullptr;
    answerPrinterForm("btnOK", false, [&] {
        if (QMdiSubWindow *sub = area.activeSubWindow()) activeAtChoice = sub->widget();
    });
    quotes->PrintWorksOrder(QStringLiteral("JC2"));
    EXPECT_EQ(activeAtChoice, quotes);
    auto *preview = qobject_cast<ReportPreview *>(area.subWindowList().last()->widget());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Works Order"));
    EXPECT_EQ(preview->document()->rowCount(), 1);
}

// Without its layout: the quotation documents show the error's own
// description in a plain box; the sales order goes through the error handler.
TEST_F(QuotationDocumentsTest, AMissingLayoutIsReportedAndNothingPrints)
{
    QDir(tempDir()).mkpath(QStringLiteral("Empty"));
    ReportEngine::setReportsFolder(tempPath(QStringLiteral("Empty")));
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Tavora"), vbOK, std::nullopt, MsgIcon::None, MsgButtons::OK});
        EXPECT_FALSE(PrintWorksOrderReport(db, QStringLiteral("00"), QStringLiteral("JC1"),
                                           tempPath(QStringLiteral("w.pdf"))));
        EXPECT_TRUE(msg.done());
        EXPECT_FALSE(msg.last().text.isEmpty());
    }
    {
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(QStringLiteral("Report File Not Found"), vbOK);
        EXPECT_FALSE(PrintSalesOrder(db, QStringLiteral("00"), eq("IntOrderNumber", Variant("SO1")),
                                     tempPath(QStringLiteral("o.pdf"))));
        EXPECT_TRUE(msg.done());
    }
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("w.pdf"))));
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("o.pdf"))));
}

// A job that cannot reach the company database: after the printer is chosen,
// "Cannot set database location!" (critical, OK) and nothing is printed.
TEST_F(QuotationDocumentsTest, ADatabaseOutOfReachIsSaidAndNothingPrints)
{
    using Print = bool (*)(const std::shared_ptr<Database> &, const QString &, const QString &, const QString &);
    for (const Print print : {&PrintQuoteLetter, &PrintSupplierQuoteRequest, &PrintWorksOrderReport}) {
        const QString pdf = tempPath(QStringLiteral("none.pdf"));
        ScriptedMsg msg(gtestMsgFailure());
        msg.expect(ExpectedBox{QStringLiteral("Tavora"), vbOK}); // the error handler's message
        msg.expect(ExpectedBox{QStringLiteral("Cannot Set Database Location"), vbOK,
                               QStringLiteral("Cannot set database location!"), MsgIcon::Critical, MsgButtons::OK});
        EXPECT_FALSE(print(nullptr, QStringLiteral("00"), QStringLiteral("Q1"), pdf));
        EXPECT_TRUE(msg.done());
        EXPECT_FALSE(QFile::exists(pdf));
    }
}
