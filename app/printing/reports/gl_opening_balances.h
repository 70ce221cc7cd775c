#pragma once
// The general-ledger opening balances report: the smallest whole report, run
// with nothing but the standard steps of a report job (GLOpenBalances.rpt over
// the company's opening-balance rows of LedTrans, parameter CompanyName, the standard preview).

#include <QString>
#include <memory>

class Database;

// companyName is the company's name as set up (trimmed here); companyCode limits
// the accounts to the current company. Failures go to HandleError with the
// location "Print General Ledger Opening Balances".
void PrintGLOpeningBalances(const std::shared_ptr<Database> &db, const QString &companyName,
                            const QString &companyCode);
