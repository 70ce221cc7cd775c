// Messages of receiving an indent into stock, of its purchase journal and of
// the order and costing printouts. Texts verbatim, lines joined with "\n".

#include "purchasing/messages.h"

#include "base/product.h"
#include "value/conversions.h"

namespace PurchasingMessages {

namespace {
MsgRequest info(const QString &title, const QString &text)
{
    return {title, text, MsgIcon::Information, MsgButtons::OK, 0};
}
MsgRequest warning(const QString &title, const QString &text)
{
    return {title, text, MsgIcon::Exclamation, MsgButtons::OK, 0};
}
// The help topic of the back-order question.
constexpr int kBackOrderHelp = 1230;
} // namespace

MsgRequest mustCallUpByIndent()
{
    return info(QStringLiteral("Must Call Up By Indent Number"),
                QStringLiteral("You must call up the order by Indent Number before you can receive it into stock!"));
}

MsgRequest confirmReceiveGoods()
{
    return {QStringLiteral("Confirm Receive Goods"),
            QStringLiteral("Are you sure that you want to receive this Indent into stock now?\n\nThis operation "
                           "cannot be undone."),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest noOrderToReceive()
{
    return info(QStringLiteral("No Order To Receive"),
                QStringLiteral("You must capture an order and click the Order button before an order can be "
                               "received!"));
}

MsgRequest noReceivedDate()
{
    return info(QStringLiteral("No Received Date Specified"), QStringLiteral("You must specify a received date!"));
}

MsgRequest itemAlreadyReceived(const QString &stockCode, const QString &description)
{
    return {QStringLiteral("Item(s) Already Received"),
            QStringLiteral("Item ") + stockCode + QStringLiteral(" - ") + description +
                    QStringLiteral("\nHas already been received!\n\nContinue checking?"),
            MsgIcon::Exclamation, MsgButtons::YesNo, 0};
}

MsgRequest receiveAgain()
{
    return {QStringLiteral("Proceed To Receive Into Stock Again"),
            QStringLiteral("Items have already been received into stock!\n\nAre you sure that you want to receive "
                           "them into stock again?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest stockItemNotFound(const QString &company, const QString &branch, const QString &stockCode)
{
    return {product::Title.toString(),
            QStringLiteral("Cannot find Stock Item : ") + company + u'-' + branch + u'-' + stockCode, MsgIcon::None,
            MsgButtons::OK, 0};
}

MsgRequest purchaseAccountNotFound(const QString &purchaseCode)
{
    return warning(QStringLiteral("Invalid Purchase Account Code"),
                   QStringLiteral("Cannot find Purchase Account : ") + purchaseCode +
                           QStringLiteral("\n\nEnter a valid Purchase Account Code for all stock items and try "
                                          "again!"));
}

MsgRequest blankSerialNumber()
{
    return warning(QStringLiteral("Blank Serial Number"),
                   QStringLiteral("A blank Serial Number has been entered for this item!\n\nThe system cannot allow "
                                  "blank serial numbers - this Blank item has not been added to the Serial Numbers!"));
}

MsgRequest placeBalanceOnBackOrder()
{
    return {QStringLiteral("Quantity Received Less Than Ordered"),
            QStringLiteral("The quantity Received is less than the quantity Ordered.\n\nWould you like to place the "
                           "balance on Back Order?\n\nIf you answer No then the balance owing will be set to 0."),
            MsgIcon::Question, MsgButtons::YesNo, kBackOrderHelp};
}

MsgRequest noLandedCost(const QString &stockCode, const QString &description, const QString &priceColumn)
{
    return warning(QStringLiteral("No Landed Cost"),
                   QStringLiteral("Item ") + stockCode + QStringLiteral(" - ") + description +
                           QStringLiteral("\nHas no landed cost!\n\nEnter its price in the column \"") + priceColumn +
                           QStringLiteral("\" and its exchange rate, cost the indent and try again."));
}

MsgRequest receiveError(const QString &errorDescription)
{
    return {QStringLiteral("Receive Goods Into Stock Error"),
            QStringLiteral("An error occurred receiving the Indent into stock.\n\nThe Error Message is : ") +
                    errorDescription + QStringLiteral("\n\nPlease rectify this error and try the operation again."),
            MsgIcon::Critical, MsgButtons::OK, 0};
}

MsgRequest receiptSuccessful()
{
    return info(QStringLiteral("Receipt Successfull"), QStringLiteral("Indent Received into stock successfully."));
}

MsgRequest receivedLineNotDeleted(const QString &stockCode)
{
    return warning(QStringLiteral("Line Already Received"),
                   QStringLiteral("Item ") + stockCode +
                           QStringLiteral(" has already been received into stock.\n\nA received line cannot be deleted."));
}

MsgRequest noIndentNumber()
{
    return warning(QStringLiteral("No Indent Number Specified"), QStringLiteral("You must enter an Indent number"));
}

MsgRequest invalidSupplierReference()
{
    return warning(QStringLiteral("Invalid Supplier Reference"),
                   QStringLiteral("You must enter a valid Supplier Reference!\n\nThis will be used as the Reference "
                                  "for the accounting entry.\nUse either the suppliers document number or the Indent "
                                  "number."));
}

MsgRequest accountsAlreadyUpdated(const QString &supplier, const QString &orderNo)
{
    return {QStringLiteral("Accounts Already Updated"),
            QStringLiteral("This supplier has already been updated for this order.\n\n") +
                    NonBlankText(Variant(supplier)) + QStringLiteral("   Order # ") +
                    NonBlankText(Variant(orderNo)) +
                    QStringLiteral("\n\nAre you sure that you want to update this supplier again?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest creditorNotFound(const QString &supplier)
{
    return warning(QStringLiteral("Invalid Creditor Account Code"),
                   QStringLiteral("Cannot find Creditor : ") + supplier +
                           QStringLiteral("\n\nEnter a valid Creditor Account Code for all order items and try "
                                          "again!"));
}

MsgRequest noOrderLines()
{
    return info(QStringLiteral("No Order Lines"), QStringLiteral("There are no order lines to build the journal from."));
}

MsgRequest journalFailed(const QString &errorDescription)
{
    return {product::Title.toString(), errorDescription, MsgIcon::Critical, MsgButtons::OK, 0};
}

MsgRequest printFailed(const QString &reason)
{
    return warning(QStringLiteral("Print Failed"), reason);
}

} // namespace PurchasingMessages
