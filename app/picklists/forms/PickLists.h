#pragma once
// The five long-lived pick lists: their instances, their builders, their order
// and the type-ahead of code boxes.
//
// Builders (run by the login through programSteps(), installed by
// installPickListSteps()): each opens its list's records over the whole master
// table (every company and branch, company, branch, code order), lays out the
// grid, sets the help context and leaves the window minimised; an empty table
// gives an empty list and a successful build. A failure raises (the login's
// wrapper hands it to HandleError and ends the program).
//  - Customers, Suppliers, General Ledger: columns Code ("Code", 1000 twips),
//    LedgName ("Name"; "LedgName" for the ledger), CompanyCode and BranchCode
//    hidden.
//  - Stock Items, ordinary mode: the branch and product-type combos (branch
//    "000", type "All"), then the records of cmbFilter_Click (the user's
//    branches of this company); columns Code, StockName ("Description"),
//    BranchCode ("Branch"); the window 7000 twips wide. Clothing mode: the
//    stored query "Clothing" (NewCode, StockName, CompanyCode and BranchCode
//    hidden, headings blank) and the colour and size lists.
//  - Supplier Equivalents: built on first use (BuildSupplierEquivalentsGrid),
//    refreshed and shown on every later call; table StockEquivalents in its
//    "SupplierStockCode" index order; no branch boxes.

#include "picklists/core/PickListSources.h"

#include <QString>
#include <functional>

class CustPickList;
class QLineEdit;

// The open instance of a list (nullptr before it is built).
CustPickList *pickList(PickListKind kind);
// The instance, created and built when it is not there yet (a list asked for
// before the login built it is built at once).
CustPickList *pickListInstance(PickListKind kind);

// The Stock Items list (when the program has it) searches for a description
// typed into a document's line: its code search shows the text as typed, and
// the item `code` of the company's branch `branch`, when there is one, becomes
// its current row. The list's caller stays as it was.
void searchStockItemsList(const QString &typed, const QString &company, const QString &code, QString branch);

bool BuildCustomerPickGrid();
bool BuildSupplierPickGrid();
bool BuildLedgerPickGrid();
bool BuildStockPickGrid();
bool BuildSupplierEquivalentsGrid();

// Puts the named lists into code or name order (parsePickListOrder); a list
// already in that order is left alone with its records, current record and filter.
void SetPickListOrder(const QString &request);

// Completes a code box from its text now: kind "Debtors", "Creditors",
// "GeneralLedger" or "Stock" (never in the clothing mode); the box shows the
// code completeMasterCode gives for the current company and the branch, the
// added characters selected.
void AutoCompleteMasterCode(const QString &kind, QLineEdit *box, const QString &branch);

// The type-ahead of a master code box (ui/TypeAhead.h): each character typed
// completes the box as AutoCompleteMasterCode does, with the branch `branch`
// gives at that moment; `enabled`, when given, can say no (a non-stock line).
class QAbstractItemView;
class TypeAhead;
TypeAhead *installMasterCodeTypeAhead(QLineEdit *box, const QString &kind, std::function<QString()> branch,
                                      std::function<bool()> enabled = {});
// The same, the list named again at each key by `kind` (an empty name: the
// key completes nothing), for a box whose list follows another field.
TypeAhead *installVaryingMasterCodeTypeAhead(QLineEdit *box, std::function<QString()> kind,
                                             std::function<QString()> branch);
// The same type-ahead in a grid's column of master codes: the cell editor
// the view opens in that column completes each character typed (the view's
// delegate stays as it is).
void installMasterCodeColumnTypeAhead(QAbstractItemView *view, int column, const QString &kind,
                                      std::function<QString()> branch);

// Fills the login's programSteps() with the four builders (each under the
// error trap "Build<List>PickGrid": a failure is handled by HandleError and
// ends the program), makes FindMasterRecord's creation offer open the
// new-record dialog, and registers the list rows of this area (list_rows.h).
void installPickListSteps();
