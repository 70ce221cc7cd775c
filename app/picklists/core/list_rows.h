#pragma once
// What a list window knows of its caller, captured when it is opened (the
// opener passes values; the window never reads its caller's controls), and
// the values a new row of an editable list takes before its first save.
//
// New rows, by list kind:
//  - "Alternative Addresses": CompanyCode, and for the callers "DebtorsMaster",
//    "Invoice", "CustCreditNote" the account's BranchCode and Code and
//    MasterFile "Debtor", for "CreditorsMaster" the same with "Creditor"; any
//    other caller: CompanyCode only;
//  - "Sales Agents": CompanyCode and BranchCode "000";
//  - commission structure: CompanyCode, the agent's BranchCode and SalesAgent;
//  - "Stock Equivalents": the stock item's StockCode;
//  - "Financial Calendar": CompanyCode;
//  - the job items template: BranchCode "000", CompanyCode, JobCardNo "Template";
//  - the take-on balances: CompanyCode, Transaction "Opening Balance", Type
//    "OB" and the Date: the take-on date when it is one, else the latest
//    opening-balance date already in the table (DrsTrans, CrsTrans, LedTrans),
//    else today.
// CompanyCode is always the current company (never a literal "00").

#include "picklists/core/list_kinds.h"

#include "value/variant.h"
#include "value/vbdate.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class Database;

struct ListContext {
    // The account whose rows the list shows (alternative addresses).
    QString branchCode;
    QString code;
    QString masterFile; // "Debtor" or "Creditor"
    // The stock item whose equivalents the list shows.
    QString stockCode;
    // The agent of a commission structure.
    QString agentBranch;
    QString agentName;
    // The take-on menu's date box as it stands when a row is added (none, or
    // empty: the latest opening-balance date of the list's table).
    std::function<QString()> takeOnDate;
};

// The take-on menu's date box, read the one way every reader reads it: blank,
// a date under the regional settings, or text that is no date (2/30/2024).
struct TypedTakeOnDate {
    bool blank = true;
    std::optional<vb::Date> date; // when the text reads as a date
    bool notADate() const { return !blank && !date; }
};
TypedTakeOnDate readTakeOnDate(const QString &boxText);

using FieldValues = std::vector<std::pair<QString, Variant>>;
FieldValues newRowDefaults(Database &db, ListKind kind, const QString &tag, const ListContext &context,
                           const QString &companyCode, const vb::Date &today);

// A cell of a saved row that the list keeps as it stands, because other rows
// find theirs by its value: the name of an account type ("Account Types")
// that a ledger account of any company, or a parent account, names as its
// type. Renaming it would leave those accounts naming a type that does not
// exist, and the income statement, the balance sheet and the year-end close
// would pass them by. Its Income / Balance mark and multiplier still change.
bool listCellKept(Database &db, ListKind kind, const QString &field, const Variant &stored);

// The caller keys of the alternative-address list and the master file each stands for.
QString alternativeAddressMasterFile(const QString &callerKey); // "" for any other key
