#include "purchasing/core/OrderQueries.h"

#include "db/database.h"
#include "shell/core/CompanySettings.h"
#include "value/conversions.h"

namespace {

QString keyColumn(OrderKey key)
{
    switch (key) {
    case OrderKey::IndentNo: return QStringLiteral("IndentNo");
    case OrderKey::Supplier: return QStringLiteral("Supplier");
    case OrderKey::StockCode: return QStringLiteral("StockCode");
    case OrderKey::OrderNo: break;
    }
    return QStringLiteral("OrderNo");
}

QString filterCondition(OrderFilter filter, const QString &alias)
{
    switch (filter) {
    case OrderFilter::OutStanding: return QStringLiteral(" AND ") + alias + QStringLiteral("BalOwing > 0");
    case OrderFilter::Received: return QStringLiteral(" AND ") + alias + QStringLiteral("Received <> 0");
    case OrderFilter::All: break;
    }
    return QString();
}

} // namespace

const QStringList &orderLineFields()
{
    static const QStringList fields = QStringLiteral(
            "CompanyCode BranchCode StockCode Description OrderNo IndentNo Supplier SupplierBranchCode SupCode "
            "JobOrBatchNo Notes QtyToOrder QtyReceived BalOwing OrdPrice ExpTotC ForeignPri SurchDisc ForeignFob "
            "ForeignTot ForeignFactor LocalFOB DutyRate DutyVal CostVal LandedCost UnitLC OrderDate OrderPeriod "
            "ExpectedDt DeliveryPeriod ReceivedDate OrderPlaced Received IsABackOrder BilledToJob SupplierUpdated "
            "QtyInStock Level NewLevel Qty6Mnths Qty12Mnths QtyGT6Mnth QtyLT6Mnth QtyOnOrder CusOrder ManufOrd")
                                              .split(u' ');
    return fields;
}

ListSource purchaseOrderValuesSource(const QString &company, OrderKey key, OrderFilter filter)
{
    const QString c = NormaliseCompanyCode(company);
    const QString where = QStringLiteral(" WHERE p.CompanyCode = ?") + filterCondition(filter, QStringLiteral("p."));
    if (key == OrderKey::OrderNo)
        return {QStringLiteral("SELECT DISTINCT p.OrderNo, c.LedgName FROM PurchaseOrders p LEFT OUTER JOIN "
                               "Creditors c ON c.CompanyCode = p.CompanyCode AND c.Code = p.Supplier") +
                        where +
                        QStringLiteral(" ORDER BY (p.OrderNo <> '' AND p.OrderNo NOT GLOB '*[^0-9]*') DESC, "
                                       "CASE WHEN p.OrderNo NOT GLOB '*[^0-9]*' THEN CAST(p.OrderNo AS REAL) END "
                                       "DESC, p.OrderNo DESC"),
                {c}};
    const QString col = keyColumn(key);
    return {QStringLiteral("SELECT DISTINCT p.") + col + QStringLiteral(" FROM PurchaseOrders p") + where +
                    QStringLiteral(" ORDER BY p.") + col + (key == OrderKey::IndentNo ? QStringLiteral(" DESC") : QString()),
            {c}};
}

ListSource orderLinesSource(const QString &company, const PurchaseSelection &s)
{
    return {QStringLiteral("SELECT ") + orderLineFields().join(QStringLiteral(", ")) +
                    QStringLiteral(" FROM PurchaseOrders WHERE CompanyCode = ? AND ") + keyColumn(s.key) +
                    QStringLiteral(" = ?") + filterCondition(s.filter, QString()) + QStringLiteral(" ORDER BY rowid"),
            {NormaliseCompanyCode(company), s.forValue.trimmed()}};
}

QString readOrderNotes(Database &db, const QString &company, const QString &orderNo)
{
    const Variant v = db.scalar(QStringLiteral("SELECT OrderNotes FROM PurchaseOrdersDetails WHERE CompanyCode = ? "
                                               "AND OrderNo = ? ORDER BY rowid LIMIT 1"),
                                {NormaliseCompanyCode(company), orderNo.trimmed()});
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

void saveOrderNotes(Database &db, const QString &company, const QString &branch, const QString &orderNo,
                    const QString &notes)
{
    const QString c = NormaliseCompanyCode(company);
    const QString n = orderNo.trimmed();
    if (n.isEmpty()) return;
    const Variant text = notes.isEmpty() ? Variant(Variant::Null) : Variant(notes);
    if (db.execute(QStringLiteral("UPDATE PurchaseOrdersDetails SET OrderNotes = ? WHERE CompanyCode = ? AND "
                                  "OrderNo = ?"),
                   {text, c, n}) == 0)
        db.execute(QStringLiteral("INSERT INTO PurchaseOrdersDetails (CompanyCode, BranchCode, OrderNo, OrderNotes) "
                                  "VALUES (?, ?, ?, ?)"),
                   {c, NormaliseBranchCode(branch), n, text});
}
