#pragma once
// The rows through which the pick lists fill the document form: the Customers
// list for the keys "Invoice" and "CustCreditNote", the Suppliers list for
// "SuppInvoice" and "SuppCreditNote", and the Stock Items list for all four.
// Registered when the first document form opens (registering again replaces them).

void registerInvoicePickRows();
