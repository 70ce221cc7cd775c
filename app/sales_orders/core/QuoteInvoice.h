#pragma once
// A customer quotation onto a new customer invoice. The quotation is read as
// the invoicing side's job-card values, so both take the same path: sales
// account from the quotation's job cost centre (or the default after asking),
// summary or itemised layout, the customer of the quotation's branch (or its
// group head), then the header and non-stock lines at the invoiced customer's
// VAT rate. Nothing is written; the quotation stays as it is.
//
// Differences from a job card:
//  - the questions name the "Quote" / "Quotation"; the description is
//    "Quotation : " and the number, under the delivery-note caption "Quotation";
//  - items marked "Hide" are passed over on an itemised invoice, and a quotation
//    whose items are all hidden gives an invoice without lines (not a refusal);
//  - each itemised line is of its item's branch (one picked at another branch
//    keeps it);
//  - the summary line is the total of all items (the marks ignored), on the
//    branch of the item under the item grid's row 1 (the second item; the
//    only one of a one-item quotation; the quotation's when none); a
//    quotation without items is summarised at the total sell its header holds;
//  - with InvoiceRepNotSpecific the rep is the quotation's sales agent, or the
//    clerk's name when the quotation has none.

#include "invoicing/core/JobCardInvoice.h"
#include "sales_orders/core/Quotations.h"

#include <vector>

JobCardValues quoteInvoiceValues(const QuoteHeader &header, const std::vector<QuoteLine> &lines,
                                 const QString &userName);

InvoiceSource quotationInvoiceSource();
