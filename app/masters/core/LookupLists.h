#pragma once
// The statements of the lookup lists the openers show in the list window, and
// the delete of a lookup list's current row. Values in, statements out: every
// value typed or read from a record is a bound parameter.
//
//  - Order numbers (the customer order numbers or the internal order numbers of
//    the company's sales orders, each number once): from the sales-order
//    selection, the typed customer (blank or spaces: every customer; the code
//    as typed otherwise) and its Retrieve option: Outstanding lists orders with
//    a line not fully delivered, Delivered orders with a line of which
//    something was delivered, All every order; from a customer document
//    ("DrsInvoice"), that document's customer (blank: every order); from any
//    other caller, every order.
//  - Bank accounts of a reconciliation: the company's ledger accounts of the
//    branch (normalised, "1" is "001") whose parent account is "Bank Accounts".
//  - Account types, departments and parent accounts: their tables whole.

#include "picklists/core/list_sources.h"

#include <QString>

class Recordset;

enum class OrderNumberList { Customer, Internal };
enum class OrderRetrieve { Outstanding, Delivered, All };

struct OrderNumberCriteria {
    QString callerKey;
    QString customerCode; // as typed on the sales-order selection, or the calling document's customer
    OrderRetrieve retrieve = OrderRetrieve::All;
};

ListSource orderNumbersSource(OrderNumberList list, const QString &companyCode, const OrderNumberCriteria &criteria);
ListSource bankAccountsSource(const QString &companyCode, const QString &branchCode);
ListSource accountTypesSource();
ListSource departmentsSource();
ListSource parentAccountsSource();

// Deletes the current row of a lookup list's records and reads them again.
// False (nothing deleted) when there is no current row: an empty list, or the
// grid's new-row line. A row another clerk deleted first counts as deleted.
bool deleteLookupRow(Recordset &rs);
