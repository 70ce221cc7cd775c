#pragma once
// The pick-list and list-window rows of the cash book and the journal: the
// ledger account ("General Ledger"), the customer or supplier ("Customers",
// "Suppliers") and the branch ("Select Branch") chosen for the line being
// typed, under the callers "Cashbook" (the cash book) and "Journal" (the
// journal window). The VAT analysis's keys ("CashBookVatBank",
// "CashBookVatDiscount") have none. Registering twice replaces.
void registerCashBookPickRows();
