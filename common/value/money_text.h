#pragma once
// Money as the windows show it in their cells and boxes, one way everywhere.
//
// formatMoney: two decimals, the regional decimal separator, no grouping, no
// symbol ("12.50", "0.00", "-3.00"; "12,50" under a decimal comma).
// formatAmount: an amount held as a double (a unit cost, a discount per unit)
// shown beside money: at least two decimals, more only where the value has
// them, up to fifteen significant digits ("12.50", "8.3333"), so no digit is
// lost in a box the amount is read back from.

#include "value/currency.h"

#include <QString>

QString formatMoney(const Currency &amount);
QString formatAmount(double amount);
