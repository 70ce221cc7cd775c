#include "stock/core/StockStatistics.h"

#include "db/database.h"
#include "db/recordset.h"
#include "db/statement.h"
#include "value/conversions.h"
#include "value/currency.h"
#include "value/format.h"
#include "value/locale.h"

QString actualColumn(StatisticsKind kind, int period)
{
    return (kind == StatisticsKind::Sales ? QStringLiteral("Sales") : QStringLiteral("Purch")) +
           QString::number(period);
}

QString budgetColumn(StatisticsKind kind, int period)
{
    return (kind == StatisticsKind::Sales ? QStringLiteral("SaleBud") : QStringLiteral("PurchBud")) +
           QString::number(period);
}

QString previousYearColumn(StatisticsKind kind, int period)
{
    return QStringLiteral("Year1") + actualColumn(kind, period);
}

PeriodTexts statisticsMonthNames(const vb::Date &endOfFinPeriod)
{
    const int m = endOfFinPeriod.toQDate().isValid() ? endOfFinPeriod.toQDate().month() : 12;
    PeriodTexts names;
    for (int i = 0; i < kStatisticsPeriods; ++i) {
        const int month = m + i + 1 <= 12 ? m + i + 1 : m + i - 11;
        names[size_t(i)] = Locale::monthName(month);
    }
    return names;
}

std::optional<StatisticsRow> readStatistics(Database &db, const StockItemKey &key, StatisticsKind kind)
{
    Statement st(db, QStringLiteral("SELECT * FROM StockMast WHERE CompanyCode = ? AND BranchCode = ? AND Code = ?"));
    st.bindAll({key.company, key.branch, key.code});
    if (!st.step()) return std::nullopt;
    StatisticsRow row;
    row.id = st.readInt64(st.columnIndex(QStringLiteral("ID")));
    row.key = StockItemKey{st.readText(st.columnIndex(QStringLiteral("CompanyCode"))),
                           st.readText(st.columnIndex(QStringLiteral("BranchCode"))),
                           st.readText(st.columnIndex(QStringLiteral("Code")))};
    row.name = st.readText(st.columnIndex(QStringLiteral("StockName")));
    for (int n = 1; n <= kStatisticsPeriods; ++n) {
        const size_t i = size_t(n - 1);
        row.actual[i] = st.readDouble(st.columnIndex(actualColumn(kind, n)));
        row.budget[i] = st.readDouble(st.columnIndex(budgetColumn(kind, n)));
        row.previousYear[i] = st.readDouble(st.columnIndex(previousYearColumn(kind, n)));
    }
    return row;
}

StatisticsTexts statisticsTexts(const StatisticsRow &row, bool followed)
{
    const QString current = followed ? QStringLiteral("0.00") : QStringLiteral("0");
    StatisticsTexts t;
    for (size_t i = 0; i < size_t(kStatisticsPeriods); ++i) {
        t.actual[i] = vb::Format(row.actual[i], current);
        t.budget[i] = vb::Format(row.budget[i], current);
        t.previousYear1[i] = vb::Format(row.previousYear[i], QStringLiteral("0.00"));
        t.previousYear2[i] = QStringLiteral("0.00");
    }
    return t;
}

bool saveBudgets(Database &db, const QString &company, std::int64_t id, StatisticsKind kind,
                 const std::map<int, double> &budgets)
{
    if (budgets.empty()) return true;
    // Written through a recordset so only the edited fields are set.
    Recordset rs(db, QStringLiteral("SELECT * FROM StockMast WHERE CompanyCode = ? AND ID = ?"), RecordsetType::Dynaset,
                 {company, Variant(static_cast<long long>(id))});
    if (rs.eof()) return false;
    rs.edit();
    for (const auto &[period, value] : budgets)
        if (period >= 1 && period <= kStatisticsPeriods) rs[budgetColumn(kind, period)] = Variant(value);
    rs.update();
    return true;
}
