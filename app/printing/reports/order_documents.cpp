// The sales order, the quotation letter, the supplier quote request and the
// works order.

#include "printing/reports/order_documents.h"

#include "printing/reports/order_report_steps.h"

#include "sales_orders/core/SalesOrderFilter.h"

#include "db/database.h"
#include "db/transaction.h"
#include "report/report_functions.h"
#include "report/report_job.h"
#include "value/currency.h"

namespace {

// Drops and rebuilds rpt.SalesOrders with the company's order lines that meet
// `lines`, each with its stock item (same branch), its customer (as the sales
// orders window finds it: at the line's branch, else at its first branch)
// and the heading block of its branch, or of the main branch when the branch
// has no [Company Setup] row: a line is never lost for want of a heading.
void stageSalesOrders(Database &db, const QString &companyCode, const Criteria &lines)
{
    // The order line whole (SalesOrders.*, with LineID its entry order), its agent as
    // SalesOrders_Rep; s: its stock item, d: its customer, c: its branch's heading.
    QString sql = QStringLiteral(
            "INSERT INTO rpt.SalesOrders (ProductType, Area, CustomerType, LineID, CompanyCode, BranchCode, "
            "StockCode, SummaryInfo, Description, CustomerCode, IntOrderNumber, CustOrderNumber, "
            "OrderQuantity, QuantityDelivered, OrderDate, DueDate, CostPrice, QuotedPrice, SalesOrders_Rep, "
            "OrderPeriod, DeliveryPeriod, Summarise, Completed, Cancelled, VAT, Unit, LedgName, Debtors_Rep, "
            "PostAdd1, PostAdd2, PostAdd3, PostAdd4, Debtors_PostCode, DelAdd1, DelAdd2, DelAdd3, DelAdd4, "
            "CompanyName, CompanyNameLine2, Address1, Address2, Address3, CompanySetup_PostCode, Telephone, "
            "Facsimile, Advert1, Advert2, Advert3, Advert4, CompanyRegNo) SELECT s.ProductType, d.Area, "
            "d.CustomerType, o.LineID, o.CompanyCode, o.BranchCode, o.StockCode, o.SummaryInfo, "
            "o.Description, o.CustomerCode, o.IntOrderNumber, o.CustOrderNumber, o.OrderQuantity, "
            "o.QuantityDelivered, o.OrderDate, o.DueDate, o.CostPrice, o.QuotedPrice, o.Rep, o.OrderPeriod, "
            "o.DeliveryPeriod, o.Summarise, o.Completed, o.Cancelled, s.VAT, s.UNIT, d.LedgName, d.Rep, "
            "d.PostAdd1, d.PostAdd2, d.PostAdd3, d.PostAdd4, d.PostCode, d.DelAdd1, d.DelAdd2, d.DelAdd3, "
            "d.DelAdd4, c.CompanyName, c.CompanyNameLine2, c.Address1, c.Address2, c.Address3, c.PostCode, "
            "c.Telephone, c.Facsimile, c.Advert1, c.Advert2, c.Advert3, c.Advert4, c.CompanyRegNo FROM "
            "(SELECT rowid AS LineID, * FROM SalesOrders WHERE CompanyCode = ? AND ");
    std::vector<Variant> values{Variant(companyCode)};
    lines.appendSql(sql, values);
    sql += QStringLiteral(
            ") AS o"
            " LEFT JOIN StockMast AS s ON s.CompanyCode = ? AND s.BranchCode = o.BranchCode AND s.Code = o.StockCode"
            " LEFT JOIN Debtors AS d ON d.CompanyCode = ? AND d.Code = o.CustomerCode AND d.BranchCode = ");
    sql += orderCustomerBranchSql(QStringLiteral("o"));
    sql += QStringLiteral(
            " LEFT JOIN [Company Setup] AS c ON c.CompanyCode = ? AND c.BranchCode = coalesce("
            "(SELECT b.BranchCode FROM [Company Setup] AS b WHERE b.CompanyCode = ? AND b.BranchCode = o.BranchCode),"
            " '000')");
    for (int i = 0; i < 4; ++i) values.emplace_back(companyCode);

    Transaction t(db);
    // Declared types keep amounts Currency and dates dates in the work table.
    db.execute(QStringLiteral(
            "CREATE TABLE rpt.SalesOrders (ProductType TEXT(50), Area TEXT(50), CustomerType TEXT(50), "
            "LineID INTEGER, CompanyCode TEXT(2), BranchCode TEXT(3), StockCode TEXT(15), SummaryInfo "
            "TEXT(50), Description TEXT(50), CustomerCode TEXT(10), IntOrderNumber TEXT(20), CustOrderNumber "
            "TEXT(20), OrderQuantity DOUBLE, QuantityDelivered DOUBLE, OrderDate DATETIME, DueDate DATETIME, "
            "CostPrice DOUBLE, QuotedPrice CURRENCY, SalesOrders_Rep TEXT(50), OrderPeriod SMALLINT, "
            "DeliveryPeriod SMALLINT, Summarise BOOLEAN, Completed BOOLEAN, Cancelled BOOLEAN, VAT DOUBLE, "
            "Unit TEXT(10), LedgName TEXT(50), Debtors_Rep TEXT(50), PostAdd1 TEXT(50), PostAdd2 TEXT(50), "
            "PostAdd3 TEXT(50), PostAdd4 TEXT(50), Debtors_PostCode TEXT(10), DelAdd1 TEXT(50), DelAdd2 "
            "TEXT(50), DelAdd3 TEXT(50), DelAdd4 TEXT(50), CompanyName TEXT(50), CompanyNameLine2 TEXT(50), "
            "Address1 TEXT(50), Address2 TEXT(50), Address3 TEXT(50), CompanySetup_PostCode TEXT(10), "
            "Telephone TEXT(20), Facsimile TEXT(20), Advert1 TEXT(100), Advert2 TEXT(100), Advert3 "
            "TEXT(100), Advert4 TEXT(255), CompanyRegNo TEXT(30))"));
    db.execute(sql, values);
    t.commit();
}

// The amounts of an order line: quantity times the quoted (unit) price, its VAT
// at the item's rate, and both together.
void registerSalesOrderFields()
{
    static const bool done = [] {
        auto net = [](const ReportRow &r) {
            return r.value(QStringLiteral("QuotedPrice")).toCurrency() *
                   r.value(QStringLiteral("OrderQuantity")).toDouble();
        };
        auto vat = [net](const ReportRow &r) {
            const Variant rate = r.value(QStringLiteral("VAT")); // Null: a line whose item is not in stock
            return rate.isNull() ? ::Currency() : net(r) * (rate.toDouble() / 100.0);
        };
        registerReportFunction(QStringLiteral("SalesOrd"), QStringLiteral("LineTotal"),
                               [net](const ReportRow &r) { return Variant(net(r)); });
        registerReportFunction(QStringLiteral("SalesOrd"), QStringLiteral("LineVAT"),
                               [vat](const ReportRow &r) { return Variant(vat(r)); });
        registerReportFunction(QStringLiteral("SalesOrd"), QStringLiteral("LineInclusive"),
                               [net, vat](const ReportRow &r) { return Variant(net(r) + vat(r)); });
        return true;
    }();
    (void)done;
}

// The amount of a quotation or job card line: quantity times unit sell price.
void registerLineAmount(const QString &layout)
{
    registerReportFunction(layout, QStringLiteral("LineAmount"), [](const ReportRow &r) {
        const Variant price = r.value(QStringLiteral("SellPrice"));
        if (price.isNull()) return Variant::null(); // a document without lines
        return Variant(price.toCurrency() * r.value(QStringLiteral("Quantity")).toDouble());
    });
}

// The sequence the quotation letter, the quote request and the works order
// share: the layout, its selection (the company's document of that number),
// the standard preview with the document's title, the company's tables.
bool printSelectedDocument(const std::shared_ptr<Database> &db, const QString &companyCode, const QString &layout,
                           const QString &title, const Criteria &document, const QString &pdfPath)
{
    WaitCursor busy;
    ReportJob job;
    bool output = false;
    trap(
            title,
            [&] {
                registerLineAmount(layout);
                job.open(layout);
                job.setParam(QStringLiteral("CompanyCode"), Variant(companyCode));
                job.setSelection(eq(QStringLiteral("CompanyCode"), Variant(companyCode)) && document);
                output = finishReportJob(job, db, JobTables::Company, title, pdfPath, busy, true);
            },
            showDescriptionAndLeave(busy));
    return output;
}

} // namespace

bool PrintSalesOrder(const std::shared_ptr<Database> &db, const QString &companyCode, const Criteria &lines,
                     const QString &pdfPath)
{
    WaitCursor busy;
    TrapPolicy policy;
    policy.onError = [&busy](const TavError &) { busy.off(); };
    policy.beforeRetry = [&busy] { busy.on(); };
    // 1 retries the failed step; any other code leaves.
    policy.action = [](int code) { return code == 1 ? TrapAction::Retry : TrapAction::Leave; };
    TrapScope steps(QStringLiteral("Print Sales Order"), policy);
    ReportJob job;
    bool dropped = false, output = false;
    steps.step([&] { dropped = DropReportsTable(*db, SalesOrderWorkTable); });
    if (!dropped) return false;
    steps.step([&] { stageSalesOrders(*db, companyCode, lines); });
    steps.step([&] {
        registerSalesOrderFields();
        job.open(QStringLiteral("SalesOrd.rpt"));
    });
    steps.step([&] {
        output = finishReportJob(job, db, JobTables::Reports, QStringLiteral("Sales Order Preview"), pdfPath, busy,
                                 false);
    });
    return output && !steps.left();
}

bool PrintQuoteLetter(const std::shared_ptr<Database> &db, const QString &companyCode, const QString &quoteNo,
                      const QString &pdfPath)
{
    return printSelectedDocument(db, companyCode, QStringLiteral("QuoteLetter"), QStringLiteral("Quotation"),
                                 eq(QStringLiteral("QuoteNo"), Variant(quoteNo.trimmed())) &&
                                         eq(QStringLiteral("StockCode"), Variant(QStringLiteral("Customer"))),
                                 pdfPath);
}

bool PrintSupplierQuoteRequest(const std::shared_ptr<Database> &db, const QString &companyCode, const QString &quoteNo,
                               const QString &pdfPath)
{
    return printSelectedDocument(db, companyCode, QStringLiteral("SupplierQuoteRequest"), QStringLiteral("Quotation"),
                                 eq(QStringLiteral("QuoteNo"), Variant(quoteNo.trimmed())) &&
                                         eq(QStringLiteral("StockCode"), Variant(QStringLiteral("Supplier"))),
                                 pdfPath);
}

bool PrintWorksOrderReport(const std::shared_ptr<Database> &db, const QString &companyCode, const QString &jobCardNo,
                           const QString &pdfPath)
{
    return printSelectedDocument(db, companyCode, QStringLiteral("WorksOrder"), QStringLiteral("Works Order"),
                                 eq(QStringLiteral("JobCardNo"), Variant(jobCardNo)), pdfPath);
}
