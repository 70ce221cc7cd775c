#pragma once
// Messages of the sales orders and quotations. Texts verbatim.

#include "errors/message_sink.h"

#include <QString>

namespace SalesOrderMessages {

// --- Saving an order
MsgRequest customerNotFound(const QString &customer, const QString &branch);
MsgRequest customerMismatch();
MsgRequest stockNotFound(const QString &stockCode, const QString &branch);

// --- Line capture
MsgRequest dropIncompatible();
// A new order saved by Accept: its number, for the clerk to quote.
MsgRequest orderSaved(const QString &orderNo);
MsgRequest lineStockNotFound(const QString &stockCode, const QString &branch); // storing a line

// --- The orders window's header
MsgRequest onlyCustomersOnForm();
MsgRequest invalidCustomerCode();    // leaving the customer code
MsgRequest invalidCustomerAccount(); // leaving the internal order number
MsgRequest invalidOrderDate();
MsgRequest invalidDueDate();

// --- The selection window: a row of another list dropped on a filter (by the
// filter's name; empty for a field that takes no drop).
MsgRequest selectionDropRefused(const QString &field);
// Closing the selection window while the orders window is open (Yes / No).
MsgRequest ordersScreenOpen();

} // namespace SalesOrderMessages
