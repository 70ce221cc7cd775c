#pragma once
// What the document form and its loaders read from the masters: the account
// of a document (a customer or a supplier) and a stock item, each found by a
// keyed query on (company, branch, code). Reads only; every statement is
// limited to the given company.

#include "value/currency.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class Database;

// The account of a document, as the header shows it.
struct DocumentAccount {
    std::int64_t id = 0; // the master row's ID
    QString companyCode;
    QString branchCode;
    QString code;
    QString name;
    std::array<QString, 4> postAdd;
    QString postCode;
    std::array<QString, 4> delAdd;
    double vatRate = 0;
    QString telephone;
    QString facsimile;
    QString creditTerms;
    QString rep;
    // Customers only (empty / false for suppliers).
    QString priceList;
    bool suspended = false;
    bool monthlyContract = false;
    bool invoiceGroup = false;
    QString groupOfCompanies;
};

enum class AccountMaster { Customers, Suppliers };

// The account of (company, branch, code); no value when there is none. The
// code is compared as stored (without regard to letter case), not trimmed.
std::optional<DocumentAccount> findDocumentAccount(Database &db, AccountMaster master, const QString &companyCode,
                                                   const QString &branchCode, const QString &code);

// A stock item as a document line needs it.
struct StockItemRecord {
    std::int64_t id = 0;
    QString companyCode;
    QString branchCode;
    QString code;
    QString name;
    QString unit;
    // SellPrice, ListA .. ListF: the seven prices of the price list, in order.
    std::array<Currency, 7> prices{};
    double vat = 0;
    double avgCost = 0;
    QString purchaseCode;
    bool summarise = false;
    QString summaryOrder;
};

std::optional<StockItemRecord> findStockItem(Database &db, const QString &companyCode, const QString &branchCode,
                                             const QString &code);
// The branch whose ledger a supplier stock line's purchase account is charged
// in: the line's own stock branch under strict branch control, else the
// document's branch.
QString supplierPurchaseBranch(bool strictBranchControl, const QString &lineBranch, const QString &documentBranch);

// The purchase account a supplier stock line will be charged, as its posting
// charges it: the item's purchase code in supplierPurchaseBranch (strict
// branch control and the default purchase account read from the document
// branch's set-up row); an item whose code is missing or names no account
// there is charged the default purchase account of that branch once the
// clerk agrees to it at the posting.
struct SupplierPurchaseAccount {
    QString branch;             // the branch whose ledger is charged
    bool itemCodeFound = false; // the item's own code names an account there
    QString code;               // the item's code, or the default put in for it (trimmed)
    bool found = false;         // `code` names an account there
    QString costLedgerCode;     // that account's cost-ledger code, trimmed (empty: none)
};
SupplierPurchaseAccount supplierPurchaseAccount(Database &db, const QString &companyCode,
                                                const QString &documentBranch, const QString &lineBranch,
                                                const QString &purchaseCode);

// True when the company has at least one stock item.
bool companyHasStockItems(Database &db, const QString &companyCode);
// True when the company has at least one customer.
bool companyHasCustomers(Database &db, const QString &companyCode);
