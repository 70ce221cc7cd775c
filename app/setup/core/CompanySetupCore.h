#pragma once
// What the company details and accounts set-up windows do to the [Company
// Setup] rows of the current company, apart from their windows:
//
//  - Company-wide columns: the debtors and creditors control accounts, the two
//    VAT accounts and InSetupMode hold one value for the whole company. An edit
//    on any branch row writes the edited value into every row of the company
//    in one short transaction (rows of other companies are never touched).
//  - Default ledger accounts: a code typed or dropped into one of the fourteen
//    fields must be an account of the company and branch shown; blank is allowed.
//  - The financial year end: a date equal to the last period end of the
//    financial calendar is accepted and written to the company's "000" row by
//    key; another date gives the calendar's date back; no calendar puts the
//    company into setup mode (every row).

#include "value/variant.h"
#include "value/vbdate.h"

#include <QString>
#include <optional>

class CalendarService;
class Database;

// True for the five columns that hold one value per company (names compared ignoring case).
bool isCompanyWideColumn(const QString &field);

// Writes value into field of every [Company Setup] row of the company in one
// transaction; the rows written. Error 3265 for a column the table lacks.
int applyFieldToAllBranches(Database &db, const QString &company, const QString &field, const Variant &value);

// True when code (trimmed) is a GeneralLedger account of the company and branch;
// a blank code is always allowed.
bool isLedgerAccountOrBlank(Database &db, const QString &company, const QString &branch, const QString &code);

enum class YearEndOutcome {
    NotADate,     // "Invalid Date": the box keeps the focus
    NoCalendar,   // the calendar has no period: the company goes into setup mode
    Differs,      // the box gets the calendar's last period end back, silently
    Accepted,     // written to the company's "000" row
};
struct YearEndCheck {
    YearEndOutcome outcome = YearEndOutcome::NotADate;
    vb::Date date;        // the date typed (Accepted) or the calendar's last period end (Differs)
};

// Checks the year end typed into the accounts set-up window against the
// calendar's last period end and writes what the outcome asks: Accepted writes
// EndOfFinPeriod of the company's "000" row; NoCalendar sets InSetupMode on
// every row of the company; NotADate and Differs write nothing.
YearEndCheck checkFinancialYearEnd(Database &db, CalendarService &calendar, const QString &company,
                                   const QString &typed);
