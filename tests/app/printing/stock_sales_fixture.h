#pragma once
// The stock sales reports' cases: company 00 (branches 000 "Main Branch" and
// 001 "North") as the program's primary database with a session work-table
// database attached as rpt, the report engine over the repository's layouts
// with previews in an MDI area, and a small book of stock items, customers,
// issues, receipts and stock takes. Company 01 has rows under the same codes
// and IDs in between, which no report may show.

#include "common/report/report_test_support.h"
#include "stock/stock_window_fixture.h"

#include "printing/reports/stock_sales.h"
#include "report/report_document.h"
#include "report/report_preview.h"

#include <QMdiArea>
#include <QMdiSubWindow>

class StockSalesTest : public StockWindowTest {
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        db->attach(tempPath(QStringLiteral("rpt.db")), QStringLiteral("rpt"), AttachMode::Create);
        ReportEngine::setReportsFolder(sourceDir() + QStringLiteral("/Reports"));
        ReportEngine::open();
        setCurrentReportPrinter(PrintToPdfName);
        ReportEngine::setPreviewHost(&area);
        db->execute("UPDATE [Company Setup] SET CompanyName = 'Acme Trading' WHERE CompanyCode = '00'");
        db->execute("INSERT INTO [Company Setup] (CompanyCode, BranchCode, Branchname, CompanyName) VALUES "
                    "('01', '000', 'Other Main', 'Other Company')");
        db->execute("INSERT INTO FinancialCalendar (Period, PeriodEndDate, CompanyCode) VALUES "
                    "(1, '2024-03-31', '00'), (2, '2024-04-30', '00'), (3, '2024-05-31', '00')");
        struct Item {
            const char *company, *branch, *code, *group;
        } items[] = {{"00", "000", "A1", "PAINT"}, {"00", "000", "B1", "TOOLS"}, {"00", "000", "C1", "PAINT"},
                     {"00", "001", "A1", "PAINT"}, {"00", "001", "D1", "GLUE"},  {"01", "000", "A1", "PAINT"}};
        for (const Item &i : items)
            addItem(QString::fromLatin1(i.company), QString::fromLatin1(i.branch), QString::fromLatin1(i.code),
                    {{"ProductType", Variant(i.group)}, {"QtyInStock", Variant(4.0)}});
        db->execute("INSERT INTO Debtors (CompanyCode, BranchCode, Code, LedgName, Rep, Area, CustomerType) VALUES "
                    "('00', '000', 'C001', 'Carter Hardware', 'R1', 'NORTH', 'RETAIL'),"
                    "('00', '000', 'C002', 'Dunn Builders', 'R2', 'SOUTH', 'TRADE'),"
                    "('00', '001', 'C001', 'Carter North', 'R1', 'NORTH', 'RETAIL'),"
                    "('01', '000', 'C001', 'Elsewhere Ltd', 'R9', 'WEST', 'RETAIL')");
        // ID, company, branch, item, destination, proceeds, cost, period.
        struct Issue {
            int id;
            const char *company, *branch, *code, *destination;
            double proceeds, cost;
            int period;
        } issues[] = {{1, "00", "000", "A1", "C001", 100, 60, 1},  {2, "00", "000", "B1", "C002", 200, 150, 2},
                      {3, "01", "000", "A1", "C001", 999, 1, 2},   {4, "00", "000", "C1", "C001", 50, 20, 3},
                      {5, "00", "001", "A1", "C001", 300, 100, 3}, {6, "00", "000", "A1", "JOB1", 40, 30, 4},
                      {7, "01", "000", "A1", "C001", 999, 1, 4},   {8, "00", "001", "D1", "C001", 80, 90, 5},
                      {16, "00", "000", "A1", "C002", 500, 100, 0}};
        for (const Issue &i : issues)
            addIssue(i.id, i.company, i.branch, i.code, i.destination, i.proceeds, i.cost, i.period);
        for (int id = 9; id <= 15; ++id) addIssue(id, "00", "000", "B1", "C001", 10, 5, id - 3);
        for (int id = 1; id <= 8; ++id)
            db->execute(QStringLiteral("INSERT INTO Receipts (ID, CompanyCode, BranchCode, StockCode, QtyReceived, "
                                       "Cost, TotalCost, Period, Reference) VALUES (?, ?, '000', 'A1', 2, 5, 10, ?, ?)"),
                        {Variant(id), Variant(id == 4 ? "01" : "00"), Variant(id), Variant(QStringLiteral("GRN%1").arg(id))});
    }
    void TearDown() override
    {
        ReportEngine::close();
        ReportEngine::setPreviewHost(nullptr);
        ReportEngine::setReportsFolder(QString());
        StockWindowTest::TearDown();
    }

    void addIssue(int id, const char *company, const char *branch, const char *code, const char *destination,
                  double proceeds, double cost, int period)
    {
        db->execute(QStringLiteral("INSERT INTO Issues (ID, CompanyCode, BranchCode, StockCode, Destination, "
                                   "QtyIssued, Proceeds, Cost, Period, Reference, Date) "
                                   "VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, '2024-04-15')"),
                    {Variant(id), Variant(company), Variant(branch), Variant(code), Variant(destination),
                     Variant(::Currency::fromDouble(proceeds)), Variant(::Currency::fromDouble(cost)), Variant(period),
                     Variant(QStringLiteral("INV%1").arg(id))});
    }

    StockSalesCriteria criteria() const
    {
        StockSalesCriteria c;
        c.company = QStringLiteral("00");
        c.companyName = QStringLiteral("Acme Trading");
        c.fromStock = QStringLiteral("1");
        c.toStock = QStringLiteral("ZZZZZZZZZZZZZZZ");
        c.fromCustomer = QStringLiteral("1");
        c.toCustomer = QStringLiteral("ZZZZZZ");
        return c;
    }
    static PeriodRange range(const char *from, const char *to)
    {
        const std::optional<PeriodRange> r = parsePeriodRange(QLatin1String(from), QLatin1String(to));
        EXPECT_TRUE(r.has_value()) << from << " " << to;
        return r.value_or(PeriodRange{});
    }

    // The preview the last report opened (nullptr when none), and then closes every preview.
    ReportPreview *lastPreview()
    {
        const QList<QMdiSubWindow *> windows = area.subWindowList(QMdiArea::CreationOrder);
        return windows.isEmpty() ? nullptr : qobject_cast<ReportPreview *>(windows.last()->widget());
    }
    void closePreviews()
    {
        area.closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Every text of every page of a document, in drawing order.
    static QStringList allTexts(const ReportDocument &doc)
    {
        QStringList out;
        for (int p = 0; p < doc.pageCount(); ++p) out << doc.pageTexts(p);
        return out;
    }

    QMdiArea area;
};
