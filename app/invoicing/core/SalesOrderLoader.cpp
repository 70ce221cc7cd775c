#include "invoicing/core/SalesOrderLoader.h"

#include "invoicing/messages.h"

#include "db/database.h"
#include "db/statement.h"
#include "value/tolerances.h"

namespace {

DocumentLine orderLine(const QString &code, const QString &description, const QString &unit, double ordered,
                       double delivered, Currency price, double vat, const QString &branch,
                       const SalesOrderSource &source)
{
    DocumentLine l;
    l.code = code;
    l.description = description;
    l.unit = unit;
    l.ordered = ordered;
    l.supplied = ordered - delivered;
    l.price = price;
    l.vatPerc = vat;
    recalcLine(l);
    l.backOrder = 0; // the whole outstanding quantity is offered
    l.marker = LineMarker::Memo;
    l.stockBranch = branch;
    l.salesOrder = source;
    l.salesOrder->offered = l.supplied;
    return l;
}

} // namespace

double salesOrderLineVat(double customerRate, double itemRate)
{
    return customerRate < itemRate ? customerRate : itemRate;
}

std::vector<DocumentLine> loadSalesOrderLines(Database &db, const SalesOrderSelection &selection,
                                              double customerVatRate)
{
    QString sql = QStringLiteral(
            "SELECT so.StockCode, so.Description, so.OrderQuantity, so.QuantityDelivered, so.QuotedPrice, "
            "so.BranchCode, so.CustOrderNumber, so.IntOrderNumber, sm.VAT, sm.UNIT, so.rowid "
            "FROM SalesOrders so LEFT JOIN StockMast sm ON sm.CompanyCode = so.CompanyCode "
            "AND sm.BranchCode = so.BranchCode AND sm.Code = so.StockCode "
            "WHERE so.CompanyCode = ? AND so.CustomerCode = ? AND so.Completed = 0 AND so.Cancelled = 0 "
            "AND so.OrderQuantity - so.QuantityDelivered >= ?");
    Binds binds{Variant(selection.companyCode), Variant(selection.customerCode), Variant(Tolerance::Equality)};
    if (!selection.customerOrderNo.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND so.CustOrderNumber = ?");
        binds.push_back(Variant(selection.customerOrderNo.trimmed()));
    }
    if (!selection.internalOrderNo.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND so.IntOrderNumber = ?");
        binds.push_back(Variant(selection.internalOrderNo.trimmed()));
    }
    sql += QStringLiteral(" ORDER BY so.StockCode, so.rowid");
    Statement st(db, sql);
    st.bindAll(binds);
    std::vector<DocumentLine> out;
    while (st.step()) {
        const double itemVat = st.isNull(8) ? 0.0 : st.readDouble(8);
        out.push_back(orderLine(st.value(0).toText(), st.value(1).toText().trimmed(), st.value(9).toText().trimmed(),
                                st.readDouble(2), st.readDouble(3), st.value(4).toCurrency(),
                                salesOrderLineVat(customerVatRate, itemVat), st.value(5).toText(),
                                SalesOrderSource{st.value(6).toText(), st.value(7).toText(), st.readInt64(10)}));
    }
    return out;
}

std::variant<QString, MsgRequest> orderDisplayCustomer(const std::vector<OrderDisplayRow> &rows)
{
    if (rows.empty()) return InvoicingMessages::noOrderLinesToInvoice();
    const QString customer = rows.front().customerCode.trimmed();
    for (const OrderDisplayRow &r : rows)
        if (r.customerCode.trimmed().compare(customer, Qt::CaseInsensitive) != 0)
            return InvoicingMessages::orderLinesOfSeveralCustomers();
    return customer;
}

std::vector<OrderDisplayRow> openOrderDisplayRows(Database &db, const QString &companyCode,
                                                  const std::vector<OrderDisplayRow> &rows)
{
    // The row is found by its rowid and must still be the line the display
    // showed: SalesOrders has no key of its own, and SQLite hands the rowid
    // of a deleted last row to the next row inserted, which may be another
    // customer's line. The line's own fields (branch, customer, item or
    // summary text as shown, both order numbers) guard against that.
    Statement &st = db.cached(QStringLiteral(
            "SELECT OrderQuantity, QuantityDelivered FROM SalesOrders WHERE rowid = ? AND CompanyCode = ? "
            "AND BranchCode = ? AND CustomerCode = ? "
            "AND (CASE WHEN Summarise <> 0 THEN SummaryInfo ELSE StockCode END) = ? "
            "AND IFNULL(IntOrderNumber, '') = ? AND IFNULL(CustOrderNumber, '') = ? "
            "AND Completed = 0 AND Cancelled = 0 "
            "AND OrderQuantity - QuantityDelivered >= ?"));
    std::vector<OrderDisplayRow> out;
    for (const OrderDisplayRow &r : rows) {
        st.bindAll({r.orderLineId, companyCode, r.branchCode, r.customerCode, r.stockCode, r.internalOrderNo,
                    r.customerOrderNo, Tolerance::Equality});
        if (st.step()) {
            OrderDisplayRow open = r;
            open.orderQuantity = st.readDouble(0);
            open.delivered = st.readDouble(1);
            out.push_back(std::move(open));
        }
        st.reset();
    }
    return out;
}

std::vector<DocumentLine> linesFromOrderDisplay(const std::vector<OrderDisplayRow> &rows, double customerVatRate)
{
    std::vector<DocumentLine> out;
    for (const OrderDisplayRow &r : rows) {
        DocumentLine l = orderLine(r.stockCode, r.description.trimmed(), r.unit.trimmed(), r.orderQuantity, r.delivered,
                                   r.quotedPrice, salesOrderLineVat(customerVatRate, r.itemVat), r.branchCode,
                                   SalesOrderSource{r.customerOrderNo, r.internalOrderNo, r.orderLineId});
        l.summarise = r.summarise;
        out.push_back(std::move(l));
    }
    return out;
}
