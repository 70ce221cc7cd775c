#pragma once
// The purchase order printouts: one order ("purchord"), a supplier's orders
// ("SupplierPurchaseOrdersList": outstanding, received or all) and the landed
// costing of an indent ("PurchOrdCosting", headed by the company's name).
// Each selects the company's PurchaseOrders rows with bound values; the clerk
// chooses the printer and the report opens in a preview window, or, given a
// PDF path (tests), goes to that file without a printer choice. A missing
// layout or a failed run is reported with its description. True when output.

#include "purchasing/core/PurchaseSelection.h"

#include <QString>
#include <memory>

class Database;

bool PrintPurchaseOrder(const std::shared_ptr<Database> &db, const QString &companyCode, const QString &orderNo,
                        const QString &pdfPath = QString());
bool PrintSupplierOrders(const std::shared_ptr<Database> &db, const QString &companyCode, const QString &supplier,
                         OrderFilter filter, const QString &pdfPath = QString());
// The costing of the indent's lines of one order type (the type it was costed as).
bool PrintOrderCosting(const std::shared_ptr<Database> &db, const QString &companyCode, const QString &indentNo,
                       OrderType type, const QString &pdfPath = QString());
