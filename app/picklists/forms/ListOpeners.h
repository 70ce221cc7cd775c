#pragma once
// The openers of the list windows: each fills the window of its kind for one
// caller (the values it needs of the caller are passed in, never read from the
// caller's controls) and shows it. What a pick then writes back is the list
// dispatch's (list_dispatch.h).

#include "picklists/core/list_sources.h"

#include <QString>

class SalesAgents;

// "Select Branch": the company's branches (code, name) for a known caller
// context; "SystemSetup" lists the company's [Company Setup] rows with their
// ID (Tag "CompanySetup"); an unknown context opens the list empty with an
// empty Tag, so a pick reaches nobody. True when the list is shown; false
// when its rows cannot be read (the error is logged and the list is not
// shown), for the caller's "Pick List Open Error".
bool ShowBranchPickList(const QString &context);
// The focus into the grid of the "Select Branch" list, when it is loaded.
void focusBranchListGrid();
// "Select Brand": the brands, editable (add, change, delete), the caller's key in the Tag.
SalesAgents *OpenStockBrandsList(const QString &callerKey);
// "Bills Of Material": finished goods with their descriptions.
bool ShowBOMPickList(const QString &callerKey);
// "Stock Equivalents" of a stock item: supplier product code, supplier code and
// name, editable (a new row takes the stock item's code).
SalesAgents *ShowStockEquivalents(const QString &stockCode);
// "Serial Numbers For Stock Item": the units of a stock item at a branch of the
// current company, read-only, by serial number; the register's first five
// columns hidden, then "Serial #", "Date", "Months Warranty" and "In Stock"
// (Yes/No); the Exit button centred; the caller's key in the Tag.
SalesAgents *ShowStockItemSerialNumbers(const QString &callerKey, const QString &branchCode,
                                        const QString &stockCode);
// "Alternative Addresses" of an account, for the callers "DebtorsMaster",
// "Invoice", "CustCreditNote" (customers) and "CreditorsMaster" (suppliers);
// editable; a new address takes the account's keys. Any other key: nothing.
SalesAgents *ShowAlternativeAddresses(const QString &callerKey, const QString &branchCode, const QString &code);
// "Select User": the user names of the company (only for the caller "UserAccess").
bool ShowUserPickList(const QString &callerKey);
// "Work Tickets": in production, or (completed) the production history; False
// when the finished-goods reports ask with neither option.
bool ShowWIPJobPickList(const QString &callerKey, bool completed);
// "Job Cards" and "Quotes" (Tag "Customers" / "Suppliers"), with their search boxes.
SalesAgents *ShowJobCardPickList(const JobCardFilter &filter);
SalesAgents *ShowCustomerQuotePickList(const JobCardFilter &filter);
SalesAgents *ShowSupplierQuotePickList(const JobCardFilter &filter);
// "Financial Calendar": the calendar (Period, "Period Close Date"), editable
// with the New Year button from the routine procedures; read-only, without the
// button, for a reconciliation (its Caption as the Tag).
SalesAgents *ShowFinancialCalendar(bool forRoutineProcedures = true, const QString &callerKey = QString());

// The lookup lists the main menu opens (and, with their own keys, the forms of
// sales orders, stock and job cards): after the user's right (7 areas, 8
// categories, 6 sales agents, 33 product groups; refused: nothing opens), the
// list window of its kind over its table, editable (add and change; product
// groups delete too), the caller's key in the Tag.
void OpenCustomerAreasList(const QString &callerKey);
void OpenCustomerCategoriesList(const QString &callerKey);
void OpenSalesAgentsList(const QString &callerKey);
void OpenProductGroupsList(const QString &callerKey);
// "Product Groups" for picking a group into a selection (the stock take's): a
// new window at every request, read-only, no right asked; earlier windows stay.
SalesAgents *OpenProductGroupsPickList(const QString &callerKey);
// "Stock Take ID's": the company's stock take IDs, read-only, without a Tag
// (its Caption alone leads a pick back to the stock take selection).
SalesAgents *ShowStockTakeIDList();
// "Foreign Exchange Rates": a new window at every request, held by nothing but
// itself, so several can be open at once; every row of ForeignExchange (one
// per currency, the file's one table of rates), editable (add, change,
// delete); its key column hidden, the rate under "Rate" and the symbol under
// "Currency Symbol", the other columns under their field names. No right asked.
SalesAgents *OpenForeignExchangeRatesList();
