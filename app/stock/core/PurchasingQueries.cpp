#include "stock/core/PurchasingQueries.h"

#include "stock/core/StockStatistics.h"

#include "db/database.h"
#include "db/statement.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/PostingPeriods.h"

#include <algorithm>

double salesOrderBalance(Database &db, const QString &company, const QString &branch, const QString &code)
{
    const Variant v = db.scalar(QStringLiteral("SELECT SUM(OrderQuantity - QuantityDelivered) FROM SalesOrders "
                                               "WHERE CompanyCode = ? AND BranchCode = ? AND StockCode = ? "
                                               "AND Completed = 0 AND Cancelled = 0"),
                                {company, NormaliseBranchCode(branch), code});
    return v.isNull() ? 0.0 : v.toDouble();
}

std::optional<double> materialRequired(Database &db, const QString &company, const QString &materialCode)
{
    const Variant v =
            db.scalar(QStringLiteral("SELECT SUM((s.OrderQuantity - s.QuantityDelivered) / b.QuantityProduced * "
                                     "b.QuantityRequired) "
                                     "FROM BillOfMaterials AS b INNER JOIN SalesOrders AS s "
                                     "ON s.CompanyCode = b.CompanyCode AND s.StockCode = b.FinishedGoods "
                                     "WHERE b.CompanyCode = ? AND b.MaterialCode = ? AND b.QuantityProduced <> 0 "
                                     "AND s.Completed = 0 AND s.Cancelled = 0"),
                      {company, materialCode});
    if (v.isNull()) return std::nullopt;
    return v.toDouble();
}

namespace {

// The Sales figures of one StockMast row (schema main or hist2) by column name.
struct SalesRow {
    bool found = false;
    std::array<double, 12> sales{};
    std::array<double, 12> previous{};
};

SalesRow readSalesRow(Database &db, const QString &schema, const StockItemKey &item)
{
    SalesRow row;
    const QString sql = schema == History2Schema
                                ? QStringLiteral("SELECT * FROM hist2.StockMast WHERE CompanyCode = ? AND "
                                                 "BranchCode = ? AND Code = ?")
                                : QStringLiteral("SELECT * FROM StockMast WHERE CompanyCode = ? AND BranchCode = ? "
                                                 "AND Code = ?");
    Statement st(db, sql);
    st.bindAll({item.company, item.branch, item.code});
    if (!st.step()) return row;
    row.found = true;
    for (int n = 1; n <= 12; ++n) {
        row.sales[size_t(n - 1)] = st.readDouble(st.columnIndex(actualColumn(StatisticsKind::Sales, n)));
        row.previous[size_t(n - 1)] = st.readDouble(st.columnIndex(previousYearColumn(StatisticsKind::Sales, n)));
    }
    return row;
}

} // namespace

std::optional<double> salesOverPeriodsFrom(Database &db, const StockItemKey &item, int a, int n)
{
    if (Periods::isRefused(a) || n <= 0) return std::nullopt;
    n = std::min(n, kMaxSalesPeriods);
    const int first = std::max(a - n, -23);
    if (first > a - 1) return std::nullopt;

    const SalesRow current = readSalesRow(db, QStringLiteral("main"), item);
    if (!current.found) return std::nullopt;
    SalesRow older;
    const bool needOlder = first <= -12;
    if (needOlder && db.isAttached(History2Schema)) older = readSalesRow(db, History2Schema, item);

    std::optional<double> total;
    auto add = [&](double v) { total = total.value_or(0.0) + v; };
    for (int p = first; p <= a - 1; ++p) {
        if (Periods::isCurrentYear(p))
            add(current.sales[size_t(p - 1)]);
        else if (Periods::isPreviousYear(p))
            add(current.previous[size_t(p + 11)]);
        else if (older.found)
            add(older.sales[size_t(p + 23)]);
    }
    return total;
}

std::optional<double> salesOverPeriods(Database &db, const StockItemKey &item, const vb::Date &date, int n,
                                       CalendarService &calendar, const CompanySettings &settings)
{
    const PeriodLookup lookup = ClassifyPostingPeriod(date, QStringLiteral("Stock"), true, calendar, settings);
    return salesOverPeriodsFrom(db, item, lookup.period, n);
}
