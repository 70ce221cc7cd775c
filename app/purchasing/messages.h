#pragma once
// Messages of the purchase order windows and procedures. Texts verbatim, lines
// joined with "\n".

#include "errors/message_sink.h"

#include <QString>

namespace PurchasingMessages {

// Order numbers.
InputRequest newOrderNumber(const QString &proposal);
MsgRequest orderNumberUsed(const QString &number);
MsgRequest noNewOrderNumber();
MsgRequest noCriteria();
// An order retrieved with no For value by a way other than the selection's buttons.
MsgRequest noOrderOrIndentNumber();
MsgRequest unableToVerifyNumber(const QString &errorDescription);

// Removing an order from its job card.
MsgRequest orderRemoved();
MsgRequest orderNotRemoved(const QString &orderNo, const QString &reason);
// Not removed: another user tied the order to another job card meanwhile.
MsgRequest orderOnAnotherCard(const QString &orderNo, const QString &jobCard);

// A row of another list dropped on the order's supplier.
MsgRequest onlySuppliersDropped();

// Column layouts: a layout row whose column lies outside the grid (Help 1230).
MsgRequest invalidFormLayout();

// Receiving an indent into stock (messages_receiving.cpp).
MsgRequest mustCallUpByIndent();
MsgRequest confirmReceiveGoods();
MsgRequest noOrderToReceive();
MsgRequest noReceivedDate();
MsgRequest itemAlreadyReceived(const QString &stockCode, const QString &description);
MsgRequest receiveAgain();
MsgRequest stockItemNotFound(const QString &company, const QString &branch, const QString &stockCode);
MsgRequest purchaseAccountNotFound(const QString &purchaseCode);
// A line received at a price whose costing landed nothing; `priceColumn` is
// the grid's heading of the column the costing takes its price from.
MsgRequest noLandedCost(const QString &stockCode, const QString &description, const QString &priceColumn);
MsgRequest blankSerialNumber();
MsgRequest placeBalanceOnBackOrder();
MsgRequest receiveError(const QString &errorDescription);
MsgRequest receiptSuccessful();
// A line already received into stock, which the grid's delete keeps.
MsgRequest receivedLineNotDeleted(const QString &stockCode);

// The purchase journal of an indent.
MsgRequest noIndentNumber();
MsgRequest invalidSupplierReference();
MsgRequest accountsAlreadyUpdated(const QString &supplier, const QString &orderNo);
MsgRequest creditorNotFound(const QString &supplier);
MsgRequest noOrderLines();
// A database failure while the journal is built: its description (program's title).
MsgRequest journalFailed(const QString &errorDescription);

// The printouts.
MsgRequest printFailed(const QString &reason);

// The header values copied onto every line.
MsgRequest invalidOrderNumber();
MsgRequest invalidIndentNumber();
MsgRequest invalidSupplierCode();
MsgRequest invalidOrderDate();
MsgRequest invalidExpectedDate();
MsgRequest invalidExchangeRate();
MsgRequest invalidLocalAmount();
MsgRequest noForeignAmount();
// A line's supplier differs from the window's (Yes/No).
MsgRequest changeSupplierQuestion(const QString &lineSupplier, const QString &windowSupplier);

// Placing an order.
MsgRequest noExpectedDeliveryDate();
MsgRequest noOrderDate();
MsgRequest noOrderNumber();
MsgRequest noItemsOnOrder();
MsgRequest placedOnOrder();

// Landed costing.
MsgRequest enterLocalCurrencyAmount();
// A costing called up with no line of the order type chosen.
MsgRequest noLinesToCost();
// A header amount box that is neither blank nor a number ("<label> must be a number!").
MsgRequest amountNotANumber(const QString &label);
// A header amount, or a figure the costing works out from the header, past
// what money holds ("Amount Too Large", the order not costed).
MsgRequest costingTooLarge();

} // namespace PurchasingMessages
