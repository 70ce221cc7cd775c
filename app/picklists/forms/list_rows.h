#pragma once
// Registers the list-dispatch rows (list_dispatch.h) and the pick-list rows
// (pick_dispatch.h) whose target is a list window of this area or a form
// already built:
//  - "Stock Equivalents" (any Tag): the Suppliers pick list opens with the Tag
//    "Stock Equivalents"; the equivalents list stays;
//  - the Suppliers pick list's "Stock Equivalents" row: the supplier's code and
//    name into columns 1 and 2 of the equivalents list's current row;
//  - "Select Branch" for the four documents (their Caption with "Customer" for
//    the account's branch, "Stock" for the stock line's): code and name into
//    DrsBranchCode / DrsBranchName or StkBranchCode / StkBranchName, Tag
//    cleared first, the list minimised, the document focused;
//  - "Alternative Addresses" for "Invoice" and "CustCreditNote": the three
//    street lines (columns 5 to 7) into DelAdd1 to DelAdd3, the list minimised;
//  - the reconciliation form ("Reconcile"): "Select Cashbook" (any Tag) the
//    bank account's code and name into CodeSelect and NameSelect; "Financial
//    Calendar" for "Bank Reconciliation" and "Creditors Reconciliation" the
//    period into FinPeriod, its close date into ToDate and into FromDate the day
//    after the close of the period numbered one less, else the first of the
//    close date's month (reconciliationDates), both as short dates; the list is
//    closed.
// The rows still waiting for their target forms are listed in list_rows.cpp.

void registerListRows();
