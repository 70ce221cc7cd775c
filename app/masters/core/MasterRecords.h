#pragma once
// Creating master records: customers, suppliers, ledger accounts, stock items,
// finished products and users, as the new-record dialog asks.
//
// createMasterRecord(db, request):
//  - the branch is normalised (blank gives "000", "1" gives "001") and must be
//    a branch of the company in [Company Setup]: otherwise "You can only create
//    items for branches (branch codes) that exist!" ("Cannot Create Item");
//  - one record: refused when the company and branch already hold the code,
//    each column compared on its own ("This item already exists in this
//    company / branch!" ... "Attempted Duplication Of Item");
//  - across all branches: the record is added to every branch of the company
//    that lacks it; across all companies: to every branch of every company
//    that lacks it (the typed branch plays no part); no refusal for the ones
//    that have it;
//  - a new row gets the code, the name, CompanyCode and BranchCode; every other
//    column its default, but a customer's or supplier's VAT rate, which is
//    the company's (DefaultTaxRate of the branch's set-up row). A user's name column is its password, stored as its
//    hash (never readable); a user's rights all start at 0. A style (the
//    clothing mode's style list) is a stock item row coded with the style code
//    and without a name;
//  - codes are compared as the unique keys compare them (letter case ignored,
//    each column bound on its own), so "c001" duplicates "C001";
//  - the test and the inserts run in one BEGIN IMMEDIATE transaction, across
//    modes too: all rows or none. A row that another clerk committed between
//    (the unique key's 3022) gives the duplicate refusal and nothing is added.
// The branch kind creates the branch as createBranch does (the request's code
// is the branch's name); the company kind is refused ("Every company has its
// own database: ...", "Cannot Create Item").
// Nothing is shown here: a refusal comes back with its message.

#include "errors/message_sink.h"
#include "db/statement.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;

enum class MasterRecordKind {
    Customer,
    Supplier,
    LedgerAccount,
    StockItem,
    FinishedProduct,
    User,
    Style,   // a style of the clothing mode's style list
    Branch,  // a branch of the current company (BranchRecords.h); the code is its name
    Company, // refused: a company is a database of its own
};

// The kind of a master table ("Debtors", "Creditors", "GeneralLedger",
// "StockMast", "BillOfMaterials", "Users"; the style list "Clothing"; letter
// case ignored).
std::optional<MasterRecordKind> masterRecordKindOfTable(const QString &table);
// The dialog heading of a kind ("Customer Master File", ...).
QString masterRecordHeading(MasterRecordKind kind);
std::optional<MasterRecordKind> masterRecordKindOfHeading(const QString &heading);

struct NewRecordRequest {
    MasterRecordKind kind = MasterRecordKind::Customer;
    QString companyCode;
    QString branchCode; // as typed
    QString code;
    QString name;
    bool acrossCompanies = false;
    bool acrossBranches = false;
};

struct NewRecordResult {
    bool created = false;                           // at least one row was added
    std::optional<MsgRequest> refusal;              // why nothing was added
    std::vector<std::pair<QString, QString>> added; // (company, branch) of every row added
};

NewRecordResult createMasterRecord(Database &db, const NewRecordRequest &request);

// The Change Name of the bills-of-material list: every row of the finished good
// in the company (each material line carries the description) gets the new
// description, trimmed. A blank answer changes nothing and refuses nothing; a
// description the column cannot hold gives "Unable To Update Name".
struct NameChange {
    bool changed = false;
    std::optional<MsgRequest> refusal;
};
// The one statement of a rename (its first parameter the name, then keys) in
// its transaction, for every rename: the answer trimmed, a blank one changes
// nothing; a refused statement gives "Unable To Update Name" and changes nothing.
NameChange writeNewName(Database &db, const QString &newName, const QString &sql, const Binds &keys);
NameChange renameFinishedGood(Database &db, const QString &companyCode, const QString &finishedGood,
                              const QString &newName);
