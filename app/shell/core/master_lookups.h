#pragma once
// Finding and checking master records: customers (Debtors), suppliers
// (Creditors), ledger accounts (GeneralLedger) and stock items (StockMast).
//
// Every look-up names its company; branch codes are normalised with
// NormaliseBranchCode (blank gives "000", shorter codes are left-padded), and
// every value is a bound parameter, so codes holding ', " or ; are found like
// any other. Nothing here shows a box: a refusal comes back as a result and
// the window shows its message (picklists/forms/MasterLookups.h).

#include <QString>
#include <QStringList>
#include <optional>

class Database;
class Recordset;

// Positions rs on the row of company, branch and code (the code in the field
// named `field`, usually "Code"); each column compared on its own. `branch` is
// normalised in place in every case. True when found: rs stands on the row.
// False when not found, rs empty or on any error (a field the recordset lacks):
// rs is left where it was. The search runs on a clone, so rs moves only once.
bool FindMasterRecord(Recordset &rs, const QString &companyCode, const QString &field, const QString &code,
                      QString &branch);
// True when rs is the clothing mode's style list ("Clothing"): a found style
// then shows its quantity matrix.
bool isClothingRecordset(const Recordset &rs);

// The company's first branch: its lowest branch code in [Company Setup] (the
// main branch "000" wherever the company has one); empty for a company without
// rows. Runs that the company's first row governs read it here.
QString FirstBranchOfCompany(Database &db, const QString &companyCode);

// The branch every customer and supplier of the company is looked up at by
// name: the company's first branch (its lowest branch code, the main branch
// "000" where it has one) while that row's StrictBranchControl is off (or
// Null), "000" for a company without rows; none while it is on (each
// looks up at its own branch).
std::optional<QString> SharedLookupBranch(Database &db, const QString &companyCode);
// The name of a customer or supplier (NonBlankText of LedgName: a blank name
// gives " "), or the code followed by " NOT FOUND". At SharedLookupBranch,
// written back into `branch`, where the company has one; else at the given
// branch (normalised).
QString GetDebtorName(Database &db, const QString &companyCode, const QString &code, QString &branch);
QString GetCreditorName(Database &db, const QString &companyCode, const QString &code, QString &branch);
// The name of a branch of the company (NonBlankText of Branchname), or the
// normalised code followed by " NOT FOUND".
QString LookupBranchName(Database &db, const QString &companyCode, const QString &branch);

// True when the company holds no transaction row for the branch and code:
// "Debtors" DrsTrans, "Creditors" CrsTrans, "GeneralLedger" LedTrans,
// "StockMast" Issues then Receipts (by StockCode). Another kind raises 5.
bool HasNoTransactions(Database &db, const QString &companyCode, const QString &kind, const QString &branch,
                       const QString &code);

// A ledger account code checked for its branch: found, and then its
// CostLedgerCode made non-blank (" " when the account has none).
struct LedgerCodeCheck {
    bool found = false;
    QString costLedgerCode;
};
LedgerCodeCheck ValidateLedgerCode(Database &db, const QString &companyCode, const QString &branch,
                                   const QString &code);

// Cost-ledger references (tables without a company column).
bool CostLedgerCategoryExists(Database &db, const QString &costLedgerCode, const QString &categoryCode);
// The contract passes through NonBlankText first (an empty code looks for " ").
bool CostLedgerContractExists(Database &db, const QString &contract);

// The foreign currencies in ForeignCurrency order (FillCurrencyCombo's entries).
QStringList foreignCurrencies(Database &db);
// The serial numbers of the company's register in SerialNo order, through
// NonBlankText (the serial-number combo of the register window).
QStringList serialNumberList(Database &db, const QString &companyCode);
