#pragma once
// Instance names and caller keys of the sales orders and quotations.

#include <QStringView>

namespace keys::sales_orders {
inline constexpr QStringView SelectForm = u"SalesOrdSelect";
inline constexpr QStringView OrdersForm = u"OrdersDisplay";
inline constexpr QStringView QuotesForm = u"Quotes";
inline constexpr QStringView SupplierQuotesForm = u"SupplierQuotesForm";
// Caller keys of the pick lists and list windows.
inline constexpr QStringView SelectCaller = u"SalesOrdSelect";
inline constexpr QStringView OrderCaller = u"SalesOrder";
// The branch and sales agents lists opened from the orders window's header.
inline constexpr QStringView OrderHeaderCaller = u"CustomerOrder";
inline constexpr QStringView QuoteCaller = u"Quote";
inline constexpr QStringView SupplierQuoteCaller = u"Supplier Quote Request";
} // namespace keys::sales_orders
