#pragma once
// What program set-up prepares before its windows open: the [Company Setup]
// rows of the current company, one per branch, are what the company details,
// accounts set-up and take-on windows edit. A company without any row gets
// one, so those windows always have a row to show.

#include <QString>

class Database;

// Adds the company's first [Company Setup] row (its company code, branch
// "000", every other column the table's default) when the company has none,
// in one transaction; a company that has a row is left as it is. True when a
// row was added. Engine failures are raised (TavError) with nothing written.
bool EnsureCompanySetupRow(Database &db, const QString &companyCode);
