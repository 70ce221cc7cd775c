#pragma once
// The figures of the stock statistics windows: one item's twelve periods of
// the current year's actual quantities and budget, and of the previous year,
// read from its own StockMast row; the month names of the periods; the
// running total of a column; and the budgets a user typed, written back.

#include "stock/core/StockItemKey.h"

#include "value/vbdate.h"

#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <optional>

class Database;

// Sales (Sales, SaleBud, Year1Sales) or purchases (Purch, PurchBud, Year1Purch).
enum class StatisticsKind { Sales, Purchases };

inline constexpr int kStatisticsPeriods = 12;
using PeriodTexts = std::array<QString, kStatisticsPeriods>;
using PeriodFigures = std::array<double, kStatisticsPeriods>;

// The long month names of periods 1 to 12 of a financial year that ends in
// the month of endOfFinPeriod: period 1 is the month after it.
PeriodTexts statisticsMonthNames(const vb::Date &endOfFinPeriod);

// One item's figures; element i is period i + 1.
struct StatisticsRow {
    std::int64_t id = 0;
    StockItemKey key;
    QString name;
    PeriodFigures actual{};       // Sales n / Purch n
    PeriodFigures budget{};       // SaleBud n / PurchBud n
    PeriodFigures previousYear{}; // Year1Sales n / Year1Purch n
};
// The row of the item (company, branch and code); none when there is no such item.
std::optional<StatisticsRow> readStatistics(Database &db, const StockItemKey &key, StatisticsKind kind);

// What the four columns show. Opened by its button a window shows the
// current year and the budget as whole numbers ("0"); after following the
// master file to another item, with two decimals ("0.00"). "Previous Year 1"
// is always the row's previous-year figures, "Previous Year 2" always "0.00".
struct StatisticsTexts {
    PeriodTexts actual, budget, previousYear1, previousYear2;
};
StatisticsTexts statisticsTexts(const StatisticsRow &row, bool followed);

// Writes the budgets of the periods given (1..12 -> value) to the item with
// this ID in the company, at full precision; other periods stay as stored.
// False when the company has no such row.
bool saveBudgets(Database &db, const QString &company, std::int64_t id, StatisticsKind kind,
                 const std::map<int, double> &budgets);

// The column names of a kind for period n (1..12).
QString actualColumn(StatisticsKind kind, int period);
QString budgetColumn(StatisticsKind kind, int period);
QString previousYearColumn(StatisticsKind kind, int period);
