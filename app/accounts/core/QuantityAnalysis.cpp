#include "accounts/core/QuantityAnalysis.h"

#include "accounts/keys.h"

#include "value/conversions.h"

using namespace keys::accounts;

namespace {

struct AnalysisSql {
    QString rowCode, rowName, column, value, from;
    bool branchBound = true; // the movements of the subject's branch only (a second ?, the branch)
};

AnalysisSql sqlOf(AnalysisMode mode, bool weekly)
{
    switch (mode) {
    case AnalysisMode::SupplierByItem:
        // The supplier's deliveries into every branch: a receipt carries the
        // item's branch, not the supplier's.
        return {QStringLiteral("t.StockCode"), QStringLiteral("m.StockName"), QStringLiteral("t.Period"),
                QStringLiteral("t.QtyReceived"),
                QStringLiteral("Receipts AS t JOIN StockMast AS m ON m.CompanyCode = t.CompanyCode AND m.BranchCode = "
                               "t.BranchCode AND m.Code = t.StockCode WHERE t.CompanyCode = ? AND t.Destination = ?"),
                false};
    case AnalysisMode::ItemByCustomer:
        return {QStringLiteral("t.Destination"), QStringLiteral("m.LedgName"), QStringLiteral("t.Period"),
                QStringLiteral("t.QtyIssued"),
                QStringLiteral("Issues AS t JOIN Debtors AS m ON ") +
                        counterpartMasterOn(AccountKind::Customer, QStringLiteral("Destination"), true) +
                        QStringLiteral(" WHERE t.CompanyCode = ? AND t.BranchCode = ? AND t.StockCode = ?")};
    case AnalysisMode::ItemBySupplier:
        return {QStringLiteral("t.Destination"), QStringLiteral("m.LedgName"), QStringLiteral("t.Period"),
                QStringLiteral("t.QtyReceived"),
                QStringLiteral("Receipts AS t JOIN Creditors AS m ON ") +
                        counterpartMasterOn(AccountKind::Supplier, QStringLiteral("Destination"), true) +
                        QStringLiteral(" WHERE t.CompanyCode = ? AND t.BranchCode = ? AND t.StockCode = ?")};
    case AnalysisMode::ItemPurchaseOrders:
        return {QStringLiteral("t.Supplier"), QStringLiteral("m.LedgName"), QStringLiteral("t.DeliveryPeriod"),
                QStringLiteral("t.QtyToOrder"),
                // The supplier as the order names it, in its own branch (the
                // order's branch for an order that names none).
                QStringLiteral("PurchaseOrders AS t JOIN Creditors AS m ON m.CompanyCode = t.CompanyCode AND "
                               "m.BranchCode = COALESCE(NULLIF(TRIM(t.SupplierBranchCode), ''), t.BranchCode) AND "
                               "m.Code = t.Supplier WHERE t.CompanyCode = ? AND t.BranchCode = ? AND t.StockCode = ? "
                               "AND t.Received = 0")};
    case AnalysisMode::ItemSalesOrders:
        return {QStringLiteral("t.CustomerCode"), QStringLiteral("m.LedgName"), QStringLiteral("t.DeliveryPeriod"),
                QStringLiteral("t.OrderQuantity"),
                // An order line carries the item's branch too.
                QStringLiteral("SalesOrders AS t JOIN Debtors AS m ON ") +
                        counterpartMasterOn(AccountKind::Customer, QStringLiteral("CustomerCode"), false) +
                        QStringLiteral(" WHERE t.CompanyCode = ? AND t.BranchCode = ? AND t.StockCode = ?")};
    case AnalysisMode::CustomerByItem:
        break;
    }
    // The customer's sales from every branch: an issue carries the item's
    // branch, not the customer's.
    return {QStringLiteral("t.StockCode"), QStringLiteral("m.StockName"),
            weekly ? QStringLiteral("vb_week(t.[Date])") : QStringLiteral("t.Period"), QStringLiteral("t.QtyIssued"),
            QStringLiteral("Issues AS t JOIN StockMast AS m ON m.CompanyCode = t.CompanyCode AND m.BranchCode = "
                           "t.BranchCode AND m.Code = t.StockCode WHERE t.CompanyCode = ? AND t.Destination = ?"),
            false};
}

} // namespace

AnalysisMode analysisModeOfCaption(const QString &caption, const QString &stockCodeShown)
{
    if (caption == SupplierProductCaption) return AnalysisMode::SupplierByItem;
    if (caption == ProductCustomerCaption) return AnalysisMode::ItemByCustomer;
    if (caption == ProductSupplierCaption) return AnalysisMode::ItemBySupplier;
    if (caption == PurchaseOrdersAnalysisFor.toString() + stockCodeShown) return AnalysisMode::ItemPurchaseOrders;
    if (caption == SalesOrdersAnalysisFor.toString() + stockCodeShown) return AnalysisMode::ItemSalesOrders;
    return AnalysisMode::CustomerByItem;
}

bool isItemAnalysis(AnalysisMode mode)
{
    return mode != AnalysisMode::SupplierByItem && mode != AnalysisMode::CustomerByItem;
}

int analysisHelpContext(AnalysisMode mode)
{
    switch (mode) {
    case AnalysisMode::SupplierByItem:
        return SupplierAnalysisHelp;
    case AnalysisMode::ItemByCustomer:
        return ProductCustomerHelp;
    case AnalysisMode::ItemBySupplier:
        return ProductSupplierHelp;
    case AnalysisMode::CustomerByItem:
        return CustomerAnalysisHelp;
    case AnalysisMode::ItemPurchaseOrders:
    case AnalysisMode::ItemSalesOrders:
        break;
    }
    return 0;
}

PivotTable quantityAnalysis(Database &db, AnalysisMode mode, const AccountKey &subject, bool weekly)
{
    const bool byWeek = weekly && mode == AnalysisMode::CustomerByItem;
    const AnalysisSql s = sqlOf(mode, byWeek);
    const QString sql = QStringLiteral("SELECT %1 AS RowCode, %2 AS RowName, %3 AS ColumnKey, SUM(%4) AS Quantity "
                                       "FROM %5 GROUP BY %1, %2, %3 ORDER BY %1, %2")
                                .arg(s.rowCode, s.rowName, s.column, s.value, s.from);
    PivotSpec spec;
    spec.rowKeys = {QStringLiteral("RowCode"), QStringLiteral("RowName")};
    spec.columnKey = QStringLiteral("ColumnKey");
    spec.value = QStringLiteral("Quantity");
    std::vector<Variant> columns;
    for (int c = 1; c <= (byWeek ? 53 : 12); ++c) columns.push_back(Variant(c));
    spec.fixedColumns = std::move(columns);
    if (!s.branchBound) return pivot(db, sql, {Variant(subject.company), Variant(subject.code)}, spec);
    return pivot(db, sql, {Variant(subject.company), Variant(subject.branch), Variant(subject.code)}, spec);
}

QStringList periodMonthNames(const vb::Date &endOfFinPeriod)
{
    const int m = endOfFinPeriod.month();
    QStringList names;
    for (int i = 0; i < 12; ++i) {
        int n = m + i + 1;
        if (n > 12) n -= 12;
        names << vb::MonthName(n);
    }
    return names;
}

QStringList analysisHeadings(bool weekly, const vb::Date &endOfFinPeriod)
{
    QStringList h{QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Total")};
    if (weekly) {
        for (int w = 1; w <= 52; ++w) h << QString::number(w);
    } else {
        h << periodMonthNames(endOfFinPeriod);
        h << QString();
    }
    return h;
}

QStringList analysisCells(const PivotRow &row, bool weekly)
{
    QStringList cells;
    cells << NonBlankText(row.keys.at(0)) << NonBlankText(row.keys.at(1)) << NonBlankText(row.total);
    const int shown = weekly ? 52 : 12;
    for (int i = 0; i < shown && size_t(i) < row.cells.size(); ++i) cells << NonBlankText(row.cells[size_t(i)]);
    if (!weekly) cells << QString();
    return cells;
}
