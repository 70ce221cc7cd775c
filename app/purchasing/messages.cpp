#include "purchasing/messages.h"

namespace PurchasingMessages {

namespace {
const QString kNoCriteria = QStringLiteral("No Criteria Specified");

MsgRequest info(const QString &title, const QString &text)
{
    return {title, text, MsgIcon::Information, MsgButtons::OK, 0};
}
MsgRequest warning(const QString &title, const QString &text)
{
    return {title, text, MsgIcon::Exclamation, MsgButtons::OK, 0};
}
} // namespace

MsgRequest onlySuppliersDropped()
{
    return {QStringLiteral("Drag And Drop Incompatible"), QStringLiteral("Only suppliers may be dropped onto this field"),
            MsgIcon::None, MsgButtons::OK, 0};
}

InputRequest newOrderNumber(const QString &proposal)
{
    return {QStringLiteral("New Purchase Order Number"), QStringLiteral("Your New Purchase Order Number is :"),
            proposal, 0};
}

MsgRequest orderNumberUsed(const QString &number)
{
    return info(QStringLiteral("Purchase Order Number Used"),
                QStringLiteral("This Order Number already exists - ") + number +
                        QStringLiteral("\n\nYou must use a unique Purchase Order Number!"));
}

MsgRequest noNewOrderNumber()
{
    return info(kNoCriteria, QStringLiteral("You must specify a new Order Number in the For field!"));
}

MsgRequest noCriteria()
{
    return info(kNoCriteria, QStringLiteral("You must specify what to retrieve or contrinue in the For field!"));
}

MsgRequest noOrderOrIndentNumber()
{
    return warning(QStringLiteral("No Order Number Or Indent Number Specified"),
                   QStringLiteral("You must specify a valid Order Number or Indent Number in order to recall an order!"));
}

MsgRequest unableToVerifyNumber(const QString &errorDescription)
{
    return warning(QStringLiteral("Unable To Verify New Number"), errorDescription);
}

MsgRequest orderRemoved()
{
    return info(QStringLiteral("Order Removed"), QStringLiteral("Order removed from Job Card successfully."));
}

MsgRequest orderNotRemoved(const QString &orderNo, const QString &reason)
{
    return warning(QStringLiteral("Order Not Removed"),
                   QStringLiteral("Unable to remove order ") + orderNo + QStringLiteral(" from job card.\n\n") + reason);
}

MsgRequest orderOnAnotherCard(const QString &orderNo, const QString &jobCard)
{
    return orderNotRemoved(orderNo, QStringLiteral("Order Number ") + orderNo.trimmed() +
                                            QStringLiteral(" has been assigned to Job Card ") + jobCard +
                                            QStringLiteral(" by another user meanwhile."));
}

MsgRequest invalidFormLayout()
{
    return {QStringLiteral("Invalid Form Layout"),
            QStringLiteral("Your screen layout may not display correctly as one of the columns referenced is not "
                           "within the columns of the grid."),
            MsgIcon::Exclamation, MsgButtons::OK, 1230};
}

MsgRequest invalidOrderNumber()
{
    return warning(QStringLiteral("Invalid Order Number"), QStringLiteral("You must enter a valid Order Number!"));
}
MsgRequest invalidIndentNumber()
{
    return warning(QStringLiteral("Invalid Indent Number"), QStringLiteral("You must enter a valid Indent Number!"));
}
MsgRequest invalidSupplierCode()
{
    return warning(QStringLiteral("Invalid Supplier Code"), QStringLiteral("You must enter a valid Supplier Code!"));
}
MsgRequest invalidOrderDate()
{
    return warning(QStringLiteral("Invalid Order Date"), QStringLiteral("You must enter a valid Order Date!"));
}
MsgRequest invalidExpectedDate()
{
    return warning(QStringLiteral("Invalid Expected Date"), QStringLiteral("You must enter a valid Expected Date!"));
}
MsgRequest invalidExchangeRate()
{
    return warning(QStringLiteral("Invalid Exchange Rate"), QStringLiteral("You must enter a valid Exchange Rate!"));
}
MsgRequest invalidLocalAmount()
{
    return warning(QStringLiteral("Invalid Local Currency Amount"),
                   QStringLiteral("You must enter a valid Local Currency Amount!"));
}
MsgRequest noForeignAmount()
{
    return info(QStringLiteral("No Foreign Currency Amount"),
                QStringLiteral("You must have a value in the Supplier Currency Amount before the system can calculate "
                               "a Rate of Exchange.\nEnsure that you have captured the suppliers prices for the items "
                               "ordered.\nIf you have already done this then click the Cost button before attempting "
                               "to calculate a Rate of Exchange."));
}

MsgRequest changeSupplierQuestion(const QString &lineSupplier, const QString &windowSupplier)
{
    // Titled with the program's title.
    return {QStringLiteral("Tavora"),
            QStringLiteral("The supplier for this stock item is set to ") + lineSupplier +
                    QStringLiteral("\nWould you like to change it to ") + windowSupplier + u'?',
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest noExpectedDeliveryDate()
{
    return warning(QStringLiteral("No Expected Delivery Date Captured"),
                   QStringLiteral("You must specify an Expected Delivery Date!\n\nThis could be the date that the goods "
                                  "are required, or the date that delivery is expected."));
}

MsgRequest noOrderDate()
{
    return warning(QStringLiteral("No Order Date Captured"),
                   QStringLiteral("You must specify an Order Date!\n\nThis is the date that the goods are ordered."));
}

MsgRequest noOrderNumber()
{
    return warning(QStringLiteral("No Order Number Captured"), QStringLiteral("You must specify an Order Number!"));
}

MsgRequest noItemsOnOrder()
{
    return warning(QStringLiteral("No Items On Order"), QStringLiteral("There are no items to place on order"));
}

MsgRequest placedOnOrder()
{
    return info(QStringLiteral("Update Successfull"), QStringLiteral("Goods have been marked as On Order"));
}

MsgRequest enterLocalCurrencyAmount()
{
    return {QStringLiteral("Tavora"), QStringLiteral("You must enter a Local Currency Amount"), MsgIcon::None,
            MsgButtons::OK, 0};
}

MsgRequest noLinesToCost()
{
    return warning(QStringLiteral("No Order Lines"),
                   QStringLiteral("There are no order lines of this order type to cost.\n\nCall the order up as the "
                                  "order type it was captured as (Local or Import)."));
}

MsgRequest amountNotANumber(const QString &label)
{
    return warning(QStringLiteral("Invalid Amount"), label + QStringLiteral(" must be a number!"));
}

MsgRequest costingTooLarge() { return ::amountTooLarge(QStringLiteral("The order has not been costed.")); }

} // namespace PurchasingMessages
