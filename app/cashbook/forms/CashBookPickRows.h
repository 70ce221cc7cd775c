#pragma once
// The pick-list and list-window rows of the cash book and the journal: the
// ledger account ("General Ledger"), the customer or supplier ("Customers",
// "Suppliers") and the branch ("Select Branch") chosen for the line being
// typed, under the callers "Cashbook" (the cash book) and "Journal" (the
// journal window); and the VAT analysis's bank and discount accounts
// ("CashBookVatBank", "CashBookVatDiscount"). Registering twice replaces.
void registerCashBookPickRows();
