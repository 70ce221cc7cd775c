#pragma once
// Setting the document form up per kind, and the entries that fill the
// customer invoice from other data (taking values, not windows).
//
//  - SetUpCustomerInvoiceForm(callerKey): right 3; an open customer invoice is
//    cleared after "Invoice Already Exists" (without asking for the contract
//    billing caller "ContractBillingInvoice", which neither shows the form nor
//    touches the contract billing button); true when the form stands ready and
//    empty.
//  - SetUpDocumentForm(kind): the same for the other kinds (rights 4, 12, 13):
//    an open instance is cleared without asking.
//  - the loaders: sales orders from the order display (rows as values), a job
//    card (the card as values) and a contract billing entry.

#include "invoicing/core/DocumentModel.h"
#include "invoicing/core/JobCardInvoice.h"
#include "invoicing/core/SalesOrderLoader.h"

#include <QString>
#include <functional>
#include <memory>

class Invoice;
class TaMainMenu;
class Database;

// The open instance of a kind (nullptr when it is not open).
Invoice *documentForm(DocumentKind kind);

bool SetUpCustomerInvoiceForm(const QString &callerKey);
// The other three kinds (the customer invoice goes through SetUpCustomerInvoiceForm).
bool SetUpDocumentForm(DocumentKind kind, const QString &callerKey = QString());

// The main menu's four document buttons.
void openCustomerInvoice(TaMainMenu &menu);
void openCustomerCreditNote(TaMainMenu &menu);
void openSupplierInvoice(TaMainMenu &menu);
void openSupplierCreditNote(TaMainMenu &menu);

// Sales orders from the order display onto a new customer invoice
// (InvoiceSelectedSalesOrders); false when nothing was copied.
bool InvoiceSelectedSalesOrders(const std::vector<OrderDisplayRow> &rows, const QString &internalOrderNo);

// A job card, or a quotation read as one, onto a new customer invoice
// (InvoiceJobCard); false when stopped. An open invoice the clerk keeps is
// left untouched. onceSetUp runs when the invoice form stands ready, before
// the customer is looked at (not at all when the questions or the set-up
// stopped it).
bool InvoiceJobCard(const JobCardValues &card, const InvoiceSource &source = {},
                    const std::function<void()> &onceSetUp = {});

// A contract billing entry onto the customer invoice (LoadContractBillingInvoice).
bool LoadContractBillingInvoice(const QString &branchCode, const QString &customerCode, const QString &schedule);

// The contract billing form (opened from the "Additional Modules" menu), shown
// in front; a new one in the middle of the main window.
void openContractBilling();
