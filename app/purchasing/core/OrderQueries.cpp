#include "purchasing/core/OrderQueries.h"

#include "db/database.h"
#include "shell/core/CompanySettings.h"
#include "value/conversions.h"

namespace {

// The filter as bound values: 0 all lines, 1 outstanding, 2 received.
int filterCode(OrderFilter filter) { return int(filter); }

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
    const Binds binds{NormaliseCompanyCode(company), filterCode(filter), filterCode(filter)};
    switch (key) {
    case OrderKey::OrderNo: break;
    case OrderKey::IndentNo:
        return {QStringLiteral("SELECT DISTINCT p.IndentNo FROM PurchaseOrders p WHERE p.CompanyCode = ? AND "
                               "(? = 0 OR (? = 1 AND p.BalOwing > 0) OR (? = 2 AND p.Received <> 0)) "
                               "ORDER BY p.IndentNo DESC"),
                {binds[0], binds[1], binds[1], binds[1]}};
    case OrderKey::Supplier:
        return {QStringLiteral("SELECT DISTINCT p.Supplier FROM PurchaseOrders p WHERE p.CompanyCode = ? AND "
                               "(? = 0 OR (? = 1 AND p.BalOwing > 0) OR (? = 2 AND p.Received <> 0)) "
                               "ORDER BY p.Supplier"),
                {binds[0], binds[1], binds[1], binds[1]}};
    case OrderKey::StockCode:
        return {QStringLiteral("SELECT DISTINCT p.StockCode FROM PurchaseOrders p WHERE p.CompanyCode = ? AND "
                               "(? = 0 OR (? = 1 AND p.BalOwing > 0) OR (? = 2 AND p.Received <> 0)) "
                               "ORDER BY p.StockCode"),
                {binds[0], binds[1], binds[1], binds[1]}};
    }
    // Order numbers in text order, newest first, their leading digits taken
    // by value: the counter's numbers pass 9999 unpadded (10000 stays above
    // 9999), and a back order (4711/A) stays just above the order it comes from.
    // The supplier's name is that of the account the line names (in the
    // line's supplier branch, else its own branch, else the first branch that
    // keeps the code): a code kept on several branches lists the order once.
    return {QStringLiteral("SELECT DISTINCT p.OrderNo, s.LedgName FROM PurchaseOrders p LEFT OUTER JOIN Creditors s "
                           "ON s.CompanyCode = p.CompanyCode AND s.ID = coalesce("
                           "(SELECT c.ID FROM Creditors c WHERE c.CompanyCode = p.CompanyCode AND c.Code = p.Supplier "
                           "AND c.BranchCode = trim(p.SupplierBranchCode)), "
                           "(SELECT c.ID FROM Creditors c WHERE c.CompanyCode = p.CompanyCode AND c.Code = p.Supplier "
                           "AND c.BranchCode = p.BranchCode), "
                           "(SELECT c.ID FROM Creditors c WHERE c.CompanyCode = p.CompanyCode AND c.Code = p.Supplier "
                           "ORDER BY c.BranchCode LIMIT 1)) "
                           "WHERE p.CompanyCode = ? AND "
                           "(? = 0 OR (? = 1 AND p.BalOwing > 0) OR (? = 2 AND p.Received <> 0)) "
                           "ORDER BY CASE WHEN p.OrderNo GLOB '[0-9]*' THEN "
                           "printf('%020d', CAST(p.OrderNo AS INTEGER)) || ltrim(p.OrderNo, '0123456789') "
                           "ELSE p.OrderNo END DESC, p.OrderNo DESC"),
            {binds[0], binds[1], binds[1], binds[1]}};
}

// The grid's fields, then the line's order type (not shown; a new line is given it).
#define TAV_ORDER_LINE_COLUMNS                                                                                         \
    "CompanyCode, BranchCode, StockCode, Description, OrderNo, IndentNo, Supplier, SupplierBranchCode, SupCode, "     \
    "JobOrBatchNo, Notes, QtyToOrder, QtyReceived, BalOwing, OrdPrice, ExpTotC, ForeignPri, SurchDisc, ForeignFob, "  \
    "ForeignTot, ForeignFactor, LocalFOB, DutyRate, DutyVal, CostVal, LandedCost, UnitLC, OrderDate, OrderPeriod, "   \
    "ExpectedDt, DeliveryPeriod, ReceivedDate, OrderPlaced, Received, IsABackOrder, BilledToJob, SupplierUpdated, "   \
    "QtyInStock, Level, NewLevel, Qty6Mnths, Qty12Mnths, QtyGT6Mnth, QtyLT6Mnth, QtyOnOrder, CusOrder, ManufOrd, "    \
    "Imported"

SqlCondition selectionCondition(const QString &company, const PurchaseSelection &s)
{
    QString key;
    switch (s.key) {
    case OrderKey::IndentNo: key = QStringLiteral("CompanyCode = ? AND IndentNo = ?"); break;
    case OrderKey::Supplier: key = QStringLiteral("CompanyCode = ? AND Supplier = ?"); break;
    case OrderKey::StockCode: key = QStringLiteral("CompanyCode = ? AND StockCode = ?"); break;
    case OrderKey::OrderNo: key = QStringLiteral("CompanyCode = ? AND OrderNo = ?"); break;
    }
    const int f = filterCode(s.filter);
    // A line of no known type (Imported Null) is taken by either type.
    return {key + QStringLiteral(" AND (? = 0 OR Imported IS NULL OR (Imported <> 0) = ?) AND (? = 0 OR "
                                 "(? = 1 AND BalOwing > 0) OR (? = 2 AND Received <> 0))"),
            {NormaliseCompanyCode(company), s.forValue.trimmed(), s.typeOnly, storedAsImported(s.type), f, f, f}};
}

ListSource orderLinesSource(const QString &company, const PurchaseSelection &s)
{
    const SqlCondition where = selectionCondition(company, s);
    return {QStringLiteral("SELECT " TAV_ORDER_LINE_COLUMNS " FROM PurchaseOrders WHERE ") + where.text +
                    QStringLiteral(" ORDER BY ID"),
            where.binds};
}

QString orderLineByIdSql()
{
    return QStringLiteral("SELECT " TAV_ORDER_LINE_COLUMNS " FROM PurchaseOrders WHERE CompanyCode = ? AND ID = ?");
}

ListSource orderLinesSource(const QString &company, const PurchaseSelection &s,
                            const std::vector<std::int64_t> &alsoLines)
{
    // One mark per line, within what one statement can bind.
    if (alsoLines.empty() || alsoLines.size() > 30000) return orderLinesSource(company, s);
    SqlCondition where = selectionCondition(company, s);
    QStringList marks;
    where.binds.push_back(NormaliseCompanyCode(company));
    for (const std::int64_t line : alsoLines) {
        marks << QStringLiteral("?");
        where.binds.push_back(Variant(static_cast<long long>(line)));
    }
    return {QStringLiteral("SELECT " TAV_ORDER_LINE_COLUMNS " FROM PurchaseOrders WHERE (") + where.text +
                    QStringLiteral(") OR (CompanyCode = ? AND ID IN (") + marks.join(QStringLiteral(", ")) +
                    QStringLiteral(")) ORDER BY ID"),
            where.binds};
}

std::optional<OrderType> storedOrderType(Database &db, const QString &company, const QString &orderNo)
{
    if (orderNo.trimmed().isEmpty()) return std::nullopt;
    const Variant imported = db.scalar(QStringLiteral("SELECT Imported <> 0 FROM PurchaseOrders WHERE CompanyCode = ? "
                                                      "AND OrderNo = ? AND Imported IS NOT NULL ORDER BY ID LIMIT 1"),
                                       {Variant(NormaliseCompanyCode(company)), Variant(orderNo.trimmed())});
    if (imported.isNull() || imported.isEmpty()) return std::nullopt;
    return imported.toBool() ? OrderType::Import : OrderType::Local;
}

QString storedOrderJobCard(Database &db, const QString &company, const QString &orderNo)
{
    if (orderNo.trimmed().isEmpty()) return {};
    const Variant jobCard = db.scalar(QStringLiteral("SELECT JobOrBatchNo FROM PurchaseOrders WHERE CompanyCode = ? "
                                                     "AND OrderNo = ? ORDER BY ID LIMIT 1"),
                                      {Variant(NormaliseCompanyCode(company)), Variant(orderNo.trimmed())});
    return NonBlankText(jobCard).trimmed();
}

QString readOrderNotes(Database &db, const QString &company, const QString &orderNo)
{
    const Variant v = db.scalar(QStringLiteral("SELECT OrderNotes FROM PurchaseOrdersDetails WHERE CompanyCode = ? "
                                               "AND OrderNo = ?"),
                                {NormaliseCompanyCode(company), orderNo.trimmed()});
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

void saveOrderNotes(Database &db, const QString &company, const QString &branch, const QString &orderNo,
                    const QString &notes)
{
    const QString c = NormaliseCompanyCode(company);
    const QString n = orderNo.trimmed();
    if (n.isEmpty()) return;
    // An empty box is stored as a single space, as every text the window saves.
    const Variant text(NonBlankText(Variant(notes)));
    if (db.execute(QStringLiteral("UPDATE PurchaseOrdersDetails SET OrderNotes = ? WHERE CompanyCode = ? AND "
                                  "OrderNo = ?"),
                   {text, c, n}) == 0)
        db.execute(QStringLiteral("INSERT INTO PurchaseOrdersDetails (CompanyCode, BranchCode, OrderNo, OrderNotes) "
                                  "VALUES (?, ?, ?, ?)"),
                   {c, NormaliseBranchCode(branch), n, text});
}
