#pragma once
// Three questions the purchase-order capture asks about a stock item: what
// customers still await on open sales orders, how much of it open sales
// orders need as a material, and how much of it was sold over the last
// periods. Each reads the current company only and writes nothing; "no value"
// (Empty or Null) is std::nullopt.

#include "stock/core/StockItemKey.h"

#include "value/vbdate.h"

#include <QString>
#include <optional>

class CalendarService;
class CompanySettings;
class Database;

// The undelivered quantity (ordered less delivered) of the company's open
// sales order lines (neither completed nor cancelled) of the branch and item;
// 0 when there is none.
double salesOrderBalance(Database &db, const QString &company, const QString &branch, const QString &code);

// The quantity of the material needed to make the undelivered quantities of
// the company's open sales order lines whose item is made from it: for each
// line and recipe of the company, undelivered / produced x required. Recipes
// that produce 0 are left out; no value when no line qualifies.
std::optional<double> materialRequired(Database &db, const QString &company, const QString &materialCode);

// The most periods the sales query adds: the current year and the two before.
inline constexpr int kMaxSalesPeriods = 23;

// The quantity of the item sold in the n periods before the period of date
// (the stock module's period, closed periods allowed): the current year's
// periods from Sales n, the previous year's from Year1Sales (p + 12), the year
// before from the Sales columns of history database 2 (schema "hist2") when
// it is attached. n is cut to 23. No value when nothing is added (n <= 0, a
// refused date, no such item).
std::optional<double> salesOverPeriods(Database &db, const StockItemKey &item, const vb::Date &date, int n,
                                       CalendarService &calendar, const CompanySettings &settings);
// The same from a known period a (1..12 current year, -11..0 previous, -23..-12
// the year before; 100 refused).
std::optional<double> salesOverPeriodsFrom(Database &db, const StockItemKey &item, int a, int n);
