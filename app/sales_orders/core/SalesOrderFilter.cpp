#include "sales_orders/core/SalesOrderFilter.h"

#include "db/criteria.h"
#include "db/database.h"
#include "db/sql_names.h"
#include "db/statement.h"
#include "value/variant.h"

#include <array>

QString orderCustomerBranchSql(const QString &line)
{
    return QStringLiteral("COALESCE((SELECT c.BranchCode FROM Debtors c WHERE c.CompanyCode = %1.CompanyCode AND "
                          "c.Code = %1.CustomerCode AND c.BranchCode = %1.BranchCode), (SELECT MIN(c.BranchCode) "
                          "FROM Debtors c WHERE c.CompanyCode = %1.CompanyCode AND c.Code = %1.CustomerCode))")
            .arg(line);
}

namespace {

// A date field; Null reads as the zero date.
vb::Date dateOf(const Variant &v) { return v.isNull() || v.isEmpty() ? vb::Date() : v.toDate(); }

struct FilterSpec {
    QString SalesOrderFilter::*field;
    const char *column;   // the column compared
    const char *fragment; // its part of the description
    const char *sortKey;  // the sort key it sets
};

// In the order the filters are taken: the last one in use sets the sort key.
const std::array<FilterSpec, 8> kFilters{{
        {&SalesOrderFilter::customerCode, "CustomerCode", "CustomerCode=", "CustOrderNumber"},
        {&SalesOrderFilter::customerOrderNo, "CustOrderNumber", "CustOrderNumber=", "StockCode"},
        {&SalesOrderFilter::internalOrderNo, "IntOrderNumber", "IntOrderNumber=", "StockCode"},
        {&SalesOrderFilter::stockCode, "StockCode", "StockCode=", "CustomerCode, CustOrderNumber"},
        {&SalesOrderFilter::productGroup, "ProductType", "ProductType=", "StockCode, CustomerCode"},
        {&SalesOrderFilter::area, "Area", "Area=", "CustomerCode, StockCode"},
        {&SalesOrderFilter::category, "CustomerType", "CustomerType=", "CustomerCode, StockCode"},
        {&SalesOrderFilter::salesAgent, "Rep", "Rep=", "CustomerCode, StockCode"},
}};

const QString kAllOrdersKey = QStringLiteral("CustomerCode, CustOrderNumber");
const QString kStatusKey = QStringLiteral("StockCode, CustomerCode");

bool inUse(const QString &text) { return !text.trimmed().isEmpty(); }

// The value compared: the customer code trimmed, the others as typed.
QString filterValue(const SalesOrderFilter &f, const FilterSpec &spec)
{
    const QString &text = f.*spec.field;
    return spec.field == &SalesOrderFilter::customerCode ? text.trimmed() : text;
}

bool anyFilter(const SalesOrderFilter &f)
{
    for (const FilterSpec &spec : kFilters)
        if (inUse(f.*spec.field)) return true;
    return false;
}

// The columns of a sort key ("CustomerCode, StockCode").
QStringList sortColumns(const QString &key)
{
    QStringList out;
    for (const QString &part : key.split(QLatin1Char(','))) out << part.trimmed();
    return out;
}

// The company's order lines joined to their stock item and customer, as one
// row source whose columns carry plain names; conditions and order follow.
const char *kSelect =
        "SELECT * FROM (SELECT so.rowid AS LineId, so.BranchCode, so.CustomerCode, so.StockCode, so.SummaryInfo, "
        "so.Description, so.IntOrderNumber, so.OrderDate, so.CustOrderNumber, so.DueDate, so.CostPrice, "
        "so.QuotedPrice, so.OrderQuantity, so.QuantityDelivered, so.Rep, so.Summarise, sm.ProductType, d.Area, "
        "d.CustomerType, so.Completed, so.Cancelled, so.OrderPeriod, so.DeliveryPeriod, sm.VAT, sm.Unit, sm.StockName "
        "FROM SalesOrders so "
        "JOIN StockMast sm ON sm.CompanyCode = so.CompanyCode AND sm.BranchCode = so.BranchCode "
        "AND sm.Code = so.StockCode "
        "JOIN Debtors d ON d.CompanyCode = so.CompanyCode AND d.Code = so.CustomerCode AND d.BranchCode = %1 "
        "WHERE so.CompanyCode = ?) WHERE 1";

// The statement the retrievals start from.
QString salesOrderLinesSelect()
{
    return QString::fromLatin1(kSelect).arg(orderCustomerBranchSql(QStringLiteral("so")));
}

QString statusCondition(SalesOrderStatus status)
{
    switch (status) {
    case SalesOrderStatus::Outstanding: return QStringLiteral(" AND OrderQuantity > QuantityDelivered");
    case SalesOrderStatus::Delivered: return QStringLiteral(" AND QuantityDelivered > 0");
    case SalesOrderStatus::All: break;
    }
    return {};
}

std::vector<SalesOrderLine> readLines(Database &db, const QString &sql, const std::vector<Variant> &values)
{
    std::vector<SalesOrderLine> out;
    Statement s(db, sql);
    s.bindAll(values);
    while (s.step()) {
        SalesOrderLine l;
        l.lineId = s.readInt64(0);
        int c = 1;
        l.branchCode = s.readText(c++);
        l.customerCode = s.readText(c++);
        const QString stock = s.readText(c++);
        const QString summary = s.readText(c++);
        l.description = s.readText(c++);
        l.internalOrderNo = s.readText(c++);
        l.orderDate = dateOf(s.value(c++));
        l.customerOrderNo = s.readText(c++);
        l.dueDate = dateOf(s.value(c++));
        l.costPrice = s.readDouble(c++);
        l.quotedPrice = s.readDouble(c++);
        l.orderQuantity = s.readDouble(c++);
        l.delivered = s.readDouble(c++);
        l.rep = s.readText(c++);
        l.summarise = s.value(c++).toBool();
        l.itemCode = stock;
        l.stockCode = l.summarise ? summary : stock;
        l.productType = s.readText(c++);
        l.area = s.readText(c++);
        l.customerType = s.readText(c++);
        l.completed = s.value(c++).toBool();
        l.cancelled = s.value(c++).toBool();
        l.orderPeriod = static_cast<int>(s.readDouble(c++));
        l.deliveryPeriod = static_cast<int>(s.readDouble(c++));
        l.itemVat = s.readDouble(c++);
        l.unit = s.readText(c++);
        l.stockName = s.readText(c++);
        out.push_back(std::move(l));
    }
    return out;
}

} // namespace

QString SalesOrderFilter::sortKey() const
{
    QString key;
    for (const FilterSpec &spec : kFilters)
        if (inUse(this->*spec.field)) key = QString::fromLatin1(spec.sortKey);
    if (key.isEmpty() && status != SalesOrderStatus::All) key = kStatusKey;
    return key.isEmpty() ? kAllOrdersKey : key;
}

QString SalesOrderFilter::description() const
{
    QStringList parts;
    for (const FilterSpec &spec : kFilters)
        if (inUse(this->*spec.field)) parts << QString::fromLatin1(spec.fragment) + this->*spec.field;
    if (status == SalesOrderStatus::Outstanding) parts << QStringLiteral("Oustanding Only");
    if (status == SalesOrderStatus::Delivered) parts << QStringLiteral("Delivered Only");
    if (parts.isEmpty()) return QStringLiteral("All Orders - Ordered by ") + kAllOrdersKey;
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" - Ordered by ") + sortKey();
}

bool SalesOrderFilter::isOrderNumberSelection() const { return inUse(customerOrderNo) || inUse(internalOrderNo); }

bool SalesOrderFilter::isEmpty() const { return !anyFilter(*this) && status == SalesOrderStatus::All; }

std::vector<SalesOrderLine> retrieveSalesOrders(Database &db, const QString &companyCode,
                                                const SalesOrderFilter &filter)
{
    QString sql = salesOrderLinesSelect();
    std::vector<Variant> values{companyCode};
    Criteria where;
    for (const FilterSpec &spec : kFilters)
        if (inUse(filter.*spec.field))
            where = where && eq(QString::fromLatin1(spec.column), filterValue(filter, spec));
    if (!where.isTrue()) {
        sql += QStringLiteral(" AND ");
        where.appendSql(sql, values);
    }
    sql += statusCondition(filter.status);
    sql += QStringLiteral(" ORDER BY ");
    for (const QString &column : sortColumns(filter.sortKey())) sql += sqlName(column) + QStringLiteral(", ");
    sql += QStringLiteral("LineId");
    return readLines(db, sql, values);
}

std::vector<SalesOrderLine> customerSalesOrders(Database &db, const QString &companyCode,
                                                const QString &customerCode, CustomerOrderView view)
{
    QString sql = salesOrderLinesSelect() + QStringLiteral(" AND CustomerCode = ?");
    switch (view) {
    case CustomerOrderView::All: break;
    case CustomerOrderView::Outstanding:
        sql += QStringLiteral(" AND QuantityDelivered < OrderQuantity AND Completed = 0 AND Cancelled = 0");
        break;
    case CustomerOrderView::Completed: sql += QStringLiteral(" AND Completed <> 0 AND Cancelled = 0"); break;
    case CustomerOrderView::Cancelled: sql += QStringLiteral(" AND Cancelled <> 0"); break;
    }
    sql += QStringLiteral(" ORDER BY CustOrderNumber, LineId");
    return readLines(db, sql, {companyCode, customerCode});
}
