#pragma once
// The lookup lists of the sales, purchasing and ledger side, shown in the list
// window (SalesAgents). Each opener checks its right where it has one (refused:
// HasAccess's warning once, nothing opens), fills the window of its kind with a
// fresh recordset (rows added meanwhile, also by other clerks, appear), lays
// out the grid, writes the caller key into the Tag and shows the window. What a
// pick hands back is the list dispatch's. (The product groups, areas,
// categories and sales agents openers are the pick lists' own: ListOpeners.h.)
//
//  - Order numbers (right 8): a new window at every opening, "Customers Order
//    Numbers" / "Internal Order Numbers", the company's numbers once each, by
//    the caller's criteria (LookupLists.h);
//  - "Select" (right 8; refused: a second box "Access Not Allowed"), the
//    purchase-order criterion: the statement of the purchase-order selection,
//    placed at the right edge of that window;
//  - "Account Types": shown to every user, editable with right 25;
//  - "Departments": editable, no right;
//  - "Parent Accounts": from the ledger master file ("LedgerMaster") editable
//    only with right 24, read-only without (after the warning); from the menu
//    ("MainMenu") editable; any other caller: only the window's size, Caption
//    and Tag change;
//  - "Select Cashbook": the bank accounts of the reconciliation's branch.

#ifndef Q_MOC_RUN
#include "masters/core/LookupLists.h"
#endif

#include <QString>

class QWidget;
class SalesAgents;

SalesAgents *OpenCustomerOrderNumberList(const OrderNumberCriteria &criteria);
SalesAgents *OpenInternalOrderNumberList(const OrderNumberCriteria &criteria);
SalesAgents *OpenPurchaseOrderSelectionList(const QString &callerKey, const ListSource &statement,
                                            QWidget *selectionWindow = nullptr);
SalesAgents *OpenAccountTypesList(const QString &callerKey);
SalesAgents *OpenDepartmentsList(const QString &callerKey);
SalesAgents *OpenParentAccountsList(const QString &callerKey);
SalesAgents *OpenCashBookList(const QString &reconciliationBranch);
