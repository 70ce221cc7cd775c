#include "sales_orders/core/SalesOrderSave.h"

#include "customer_posting/messages.h"
#include "sales_orders/messages.h"
#include "shell/core/CalendarService.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/DocumentCounters.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/PostingPeriods.h"
#include "shell/messages.h"

#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"
#include "value/variant.h"

namespace {

namespace Msgs = SalesOrderMessages;

bool found(Database &db, const char *sql, const Binds &binds)
{
    Statement &s = db.cached(QString::fromLatin1(sql));
    s.bindAll(binds);
    const bool hit = s.step();
    s.reset();
    return hit;
}

} // namespace

SalesOrderTotals salesOrderTotals(const std::vector<SalesOrderCaptureLine> &lines, double taxRate)
{
    double cost = 0;
    double sell = 0;
    for (const SalesOrderCaptureLine &l : lines) {
        const double q = TextToNumber(Variant(l.quantity));
        cost += q * TextToNumber(Variant(l.cost));
        sell += q * TextToNumber(Variant(l.quoted));
    }
    const double vat = sell * taxRate / 100;
    SalesOrderTotals t;
    t.totalCost = Currency::fromDouble(cost);
    t.sellExVat = Currency::fromDouble(sell);
    t.vat = Currency::fromDouble(vat);
    t.totalSell = t.sellExVat + t.vat;
    return t;
}

QString savedStockCode(const SalesOrderCaptureLine &line, bool semiColSizeMode)
{
    if (line.summarise && semiColSizeMode) return line.stockCode.left(6);
    return line.stockCode;
}

std::optional<MsgRequest> lineToStoreRefusal(Database &db, const QString &companyCode,
                                             const SalesOrderCaptureLine &line, bool semiColSizeMode)
{
    const QString stock = savedStockCode(line, semiColSizeMode).trimmed();
    const QString branch = NormaliseBranchCode(line.branchCode);
    if (!stock.isEmpty() && found(db, "SELECT 1 FROM StockMast WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?",
                                  {NormaliseCompanyCode(companyCode), branch, stock}))
        return std::nullopt;
    return Msgs::lineStockNotFound(stock, branch);
}

std::variant<QString, MsgRequest> SaveSalesOrderLines(Database &db, const SalesOrderDraft &draft)
{
    const QString company = NormaliseCompanyCode(draft.companyCode);
    const QString branch = NormaliseBranchCode(draft.branchCode);

    // The order date's debtors period, before anything is written.
    int period = Periods::Refused;
    {
        auto shared = db.shared_from_this();
        CalendarService calendar(shared);
        calendar.setHistoryAttached(1, db.isAttached(History1Schema));
        calendar.setHistoryAttached(2, db.isAttached(History2Schema));
        CompanySettings main(shared, company);
        const PeriodLookup lookup =
                ClassifyPostingPeriod(draft.orderDate, QStringLiteral("Debtors"), false, calendar, main);
        if (lookup.refused()) return lookup.refusal ? *lookup.refusal : StartupMessages::notConfiguredCorrectly();
        period = lookup.period;
    }

    Transaction transaction(db);
    // The orders are numbered from the header branch's own set-up row: a
    // branch without one is refused as its invoices are.
    const std::optional<std::int64_t> counter = raiseDocumentCounter(db, DocumentCounter::SalesOrder, company, branch);
    if (!counter) {
        transaction.rollback();
        return CustomerPostingMessages::branchNotFound(branch);
    }
    const QString number = QString::number(*counter);

    if (!found(db, "SELECT 1 FROM Debtors WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?",
               {company, branch, draft.customerCode})) {
        transaction.rollback();
        return Msgs::customerNotFound(draft.customerCode, branch);
    }

    // An order with no line is refused as the grid's one empty row would be
    // (its blank customer is not the header's): the number it would take
    // stays free and no gap is left in the orders.
    if (draft.lines.empty()) {
        transaction.rollback();
        return Msgs::customerMismatch();
    }

    Statement &insert = db.cached(QStringLiteral(
            "INSERT INTO SalesOrders (CompanyCode, BranchCode, StockCode, SummaryInfo, Description, CustomerCode, "
            "IntOrderNumber, CustOrderNumber, OrderQuantity, OrderDate, CostPrice, QuotedPrice, DueDate, Rep, "
            "OrderPeriod, DeliveryPeriod, Summarise) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const SalesOrderCaptureLine &l : draft.lines) {
        if (l.customerCode != draft.customerCode) {
            transaction.rollback();
            return Msgs::customerMismatch();
        }
        const QString stock = savedStockCode(l, draft.semiColSizeMode);
        if (!found(db, "SELECT 1 FROM StockMast WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?",
                   {company, l.branchCode, stock})) {
            transaction.rollback();
            return Msgs::stockNotFound(stock, l.branchCode);
        }
        insert.bindAll({company, l.branchCode, stock, l.stockCode.trimmed(), l.description, draft.customerCode, number,
                        draft.customerOrderNo, TextToNumber(Variant(l.quantity)), Variant(draft.orderDate),
                        TextToNumber(Variant(l.cost)), Currency::fromDouble(TextToNumber(Variant(l.quoted))),
                        Variant(draft.dueDate), draft.salesAgent, period, period, l.summarise});
        insert.execute();
        insert.reset();
    }
    transaction.commit();
    return number;
}
