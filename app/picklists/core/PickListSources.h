#pragma once
// What the five pick lists show and in which order.
//
//  - The customer, supplier, ledger and stock lists hold every company and
//    branch of their master table, in company, branch, code order (or company,
//    branch, name order after a name search or SetPickListOrder). A list's
//    order is read from its recordset's name, the SQL it was opened with: it is
//    in code order when that text holds "ORDER BY CompanyCode, BranchCode, Code"
//    (letter case ignored), in name order otherwise.
//  - The stock list (outside the clothing mode) is filtered to the current
//    company, the user's branches of that company and a product type
//    (stockListSource); in the clothing mode it shows the stored query
//    "Clothing". The supplier equivalents list is the table StockEquivalents
//    ordered by its index "SupplierStockCode".
//  - SetPickListOrder's request names lists and orders by eight phrases.

#include "db/statement.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

class Database;

enum class PickListKind { Customers, Suppliers, GeneralLedger, StockItems, SupplierEquivalents };

std::optional<PickListKind> pickListKindOf(QStringView caption);
QString pickListCaption(PickListKind kind);
QString pickListInstanceName(PickListKind kind);
// The help context of the list (0 for the supplier equivalents).
int pickListHelpContext(PickListKind kind);

// The master table of a list ("Debtors", "Creditors", "GeneralLedger", "StockMast").
QString pickListTable(PickListKind kind);
// The name field: LedgName, or StockName for stock items (SupplierName for the equivalents).
QString pickListNameField(PickListKind kind);

// The statements of the four master lists.
QString buildStatement(PickListKind kind);     // the builders': "... ORDER BY CompanyCode, BranchCode, Code;"
QString codeOrderStatement(PickListKind kind); // the searches' and SetPickListOrder's, without ";"
QString nameOrderStatement(PickListKind kind);

// True when a recordset opened from this text is in code order.
bool isCodeOrder(const QString &recordsetName);

// SetPickListOrder: the lists a request names, in the order the phrases are
// tested ("Customers By Code", "Customers By Name", "Suppliers By Code", ...,
// "Stock By Name"), each with the order asked for. Phrases are found anywhere
// in the request, ignoring case.
struct PickListOrderRequest {
    PickListKind kind;
    bool byCode;
};
std::vector<PickListOrderRequest> parsePickListOrder(const QString &request);

// The stock list's source for the user's branch and product-type choice.
//  - the user's rows are those the login takes for `userName` (StoredUserName:
//    any letter case, over all of Unicode);
//  - branch entries: "All" and the user's branches of this company, in order;
//  - a branch choice among them shows that branch; "All", a blank choice or a
//    branch the user has no row for shows all of the user's branches of this
//    company (never another company's); a user without rows sees nothing;
//  - a product type other than "All" (trimmed) keeps only that ProductType.
// The SQL is in code order ("... ORDER BY CompanyCode, BranchCode, Code").
struct StockListSource {
    QString sql;
    Binds binds;
    QStringList branchEntries; // what the branch combo lists
    QString branchChoice;      // what the branch combo shows afterwards
};
StockListSource stockListSource(Database &db, const QString &companyCode, const QString &userName,
                                const QString &branchChoice, const QString &productType);

// The product-type combo's entries: "All", then every [Product Category] in order.
QStringList productTypeEntries(Database &db);
