#pragma once
// Sales and budget information as values: an account's twelve periods of the
// current year (Actual1..12), its budgets (BudgetMnth1..12) and the previous
// year (Year1Actual1..12), read from its master row by ID and company.

#include "accounts/core/AccountKey.h"

#include "value/currency.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class Database;

struct AccountFigures {
    QString code;
    QString name;
    std::array<Currency, 12> actual{};
    std::array<Currency, 12> budget{};
    std::array<Currency, 12> previousYear{};
};

// The figures of the account's row; none when the row is gone.
std::optional<AccountFigures> readAccountFigures(Database &db, AccountKind kind, const AccountKey &key);
