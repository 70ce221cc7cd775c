#pragma once
// What the ledger master file reads and writes of a ledger account besides
// its bound boxes: the month names of its period columns, its cost-ledger
// link (written at once, by ID and company) and the cost ledgers to choose.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

#include "value/variant.h"

class Database;

// What the ledger master file shows of an account besides its bound boxes.
struct LedgerAccountView {
    QString company;
    QString branch;
    QString code;
    Variant name;
    Variant costLedgerCode;
    Variant actual[12];
    Variant previousYear[12]; // Year1Actual1..12
};
// The account of that ID in the company, as stored now.
std::optional<LedgerAccountView> readLedgerAccount(Database &db, const QString &company, std::int64_t id);
// The actuals of periods 1 to 12 of the account of that company, branch and
// code in the ledger of an attached archive (schema: a history database);
// all Null when the archive does not hold the account or is not attached.
std::array<Variant, 12> readArchivedActuals(Database &db, const QString &schema, const QString &company,
                                            const QString &branch, const QString &code);

// The full month names of periods 1 to 12 for a financial year ending in the
// month yearEndMonth (1-12): period 1 is the month after it.
QStringList ledgerPeriodMonths(int yearEndMonth);

// The cost-ledger codes to choose from (every branch), by code.
QStringList costLedgerCodes(Database &db);
// The name of a cost ledger at a branch (NonBlankText of LedgName), "" when there is none.
QString costLedgerName(Database &db, const QString &code, const QString &branch);
// Writes the account's cost-ledger code when it differs from the stored one;
// true when a row was written. An account no longer there (deleted by another
// clerk) throws 3167.
bool writeCostLedgerCode(Database &db, const QString &company, std::int64_t accountId, const QString &code);

// The statement an account type's accounts stand in.
enum class AccountStatement { IncomeStatement, BalanceSheet };
// True when the type is a row of [Account Categories], compared as the
// statements join an account to its category (case ignored).
bool isAccountCategory(Database &db, const QString &type);
// Makes the type an account category of that statement. An income-statement
// type ("I") takes the factor -1, so that income shows positive, costs
// negative and the net income is income less costs; a balance-sheet type
// ("B") takes 1, its accounts shown as the ledger holds them, so that the
// balance sheet's total is that net income. A type already there is left as
// it is; false then.
bool addAccountCategory(Database &db, const QString &type, AccountStatement statement);
