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
//    column its default. A user's name column is its password, stored as its
//    hash (never readable);
//  - everything is written in one transaction: a failure leaves no row.
// Nothing is shown here: a refusal comes back with its message.

#include "errors/message_sink.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;

enum class MasterRecordKind { Customer, Supplier, LedgerAccount, StockItem, FinishedProduct, User };

// The kind of a master table ("Debtors", "Creditors", "GeneralLedger",
// "StockMast", "BillOfMaterials", "Users"; letter case ignored).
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
