#pragma once
// The documents of the sales order and quotation windows and of works orders:
//
//  - PrintSalesOrder: the order lines the sales orders window selected, staged
//    with their stock item, customer and the letterhead of their own branch in
//    the session's work table rpt.SalesOrders, then SalesOrd.rpt;
//  - PrintQuoteLetter: a customer quotation (Quotes with StockCode "Customer")
//    and its lines, QuoteLetter.rpt;
//  - PrintSupplierQuoteRequest: a request for a quote sent to a supplier
//    (Quotes with StockCode "Supplier") and its lines, SupplierQuoteRequest.rpt;
//  - PrintWorksOrderReport: a job card with its items, WorksOrder.rpt.
//
// Every document belongs to the company given; a quote number is looked up
// trimmed, a job card number exactly as given (with blanks around it, it is no
// card's number and the works order comes out empty).
// Each ends in a preview window (the clerk prints from there), or, with a PDF
// path, is written to that file without the printer choice. True when the
// document was output.

#include "db/criteria.h"

#include <QString>
#include <memory>

class Database;

// The work table of the sales order and the columns it takes from each table,
// in order. A column both joined tables carry is named <Table>_<Field>:
// SalesOrders_Rep (the order line's agent) and Debtors_Rep (the customer's),
// Debtors_PostCode and CompanySetup_PostCode.
inline const QString SalesOrderWorkTable = QStringLiteral("SalesOrders");

// lines selects rows of the company's SalesOrders by their own columns
// (IntOrderNumber, CustomerCode, BranchCode, Completed, ...); the company
// condition is added here. Each line carries the heading block of its own
// branch's [Company Setup] row (the main branch's when its branch has none).
// Run-time errors go to HandleError with the location "Print Sales Order"
// (1 retries the failed step, any other code leaves).
bool PrintSalesOrder(const std::shared_ptr<Database> &db, const QString &companyCode, const Criteria &lines,
                     const QString &pdfPath = QString());

// The quotation letter of the customer quote quoteNo. A run-time error shows its
// description in a plain message box and leaves.
bool PrintQuoteLetter(const std::shared_ptr<Database> &db, const QString &companyCode, const QString &quoteNo,
                      const QString &pdfPath = QString());

// The supplier quote request quoteNo; as PrintQuoteLetter.
bool PrintSupplierQuoteRequest(const std::shared_ptr<Database> &db, const QString &companyCode, const QString &quoteNo,
                               const QString &pdfPath = QString());

// The works order of job card jobCardNo (used unchanged, not trimmed) with its
// items; as PrintQuoteLetter.
bool PrintWorksOrderReport(const std::shared_ptr<Database> &db, const QString &companyCode, const QString &jobCardNo,
                           const QString &pdfPath = QString());
