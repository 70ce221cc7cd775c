#include "sales_orders/messages.h"

#include <QHash>

namespace SalesOrderMessages {

namespace {
MsgRequest box(const QString &title, const QString &text, MsgIcon icon = MsgIcon::None)
{
    MsgRequest m;
    m.title = title;
    m.text = text;
    m.icon = icon;
    m.buttons = MsgButtons::OK;
    return m;
}
} // namespace

MsgRequest customerNotFound(const QString &customer, const QString &branch)
{
    return box(QStringLiteral("Invalid Customer Code"),
               QStringLiteral("Cannot locate customer ") + customer + QStringLiteral(" in branch ") + branch +
                       QStringLiteral(". Correct this problem and repost the order."));
}

MsgRequest customerMismatch()
{
    return box(QStringLiteral("Customer Code Mismatch"),
               QStringLiteral("The customer code for an order item does not match the customer selected. Correct "
                              "this error and repost the order."));
}

MsgRequest stockNotFound(const QString &stockCode, const QString &branch)
{
    return box(QStringLiteral("Invalid Stock Code"),
               QStringLiteral("Cannot locate stock item ") + stockCode + QStringLiteral(" in branch ") + branch +
                       QStringLiteral(". Correct this problem and repost the order."));
}

MsgRequest orderSaved(const QString &orderNo)
{
    return box(QStringLiteral("Sales Order Saved"),
               QStringLiteral("Sales order number ") + orderNo + QStringLiteral(" has been saved."), MsgIcon::Information);
}

MsgRequest dropIncompatible()
{
    return box(QStringLiteral("Drag And Drop Incompatible"),
               QStringLiteral("Only stock items may be dropped onto this form"));
}

MsgRequest lineStockNotFound(const QString &stockCode, const QString &branch)
{
    const QString what = stockCode.isEmpty() ? QStringLiteral("The line has no stock code.")
                                             : QStringLiteral("Cannot locate stock item ") + stockCode +
                                                       QStringLiteral(" in branch ") + branch + QLatin1Char('.');
    return box(QStringLiteral("Invalid Stock Code"),
               what + QStringLiteral(" Enter or choose a stock item before storing the line."));
}

MsgRequest onlyCustomersOnForm()
{
    return box(QStringLiteral("Drag And Drop Incompatible"), QStringLiteral("Only customers may be dropped onto this form"));
}

MsgRequest invalidCustomerCode()
{
    return box(QStringLiteral("Invalid Customer Account"), QStringLiteral("You must select a valid customer code"),
               MsgIcon::Critical);
}

MsgRequest invalidCustomerAccount()
{
    return box(QStringLiteral("Invalid Customer Account"),
               QStringLiteral("You must select a valid customer account code"), MsgIcon::Critical);
}

MsgRequest invalidOrderDate()
{
    return box(QStringLiteral("Invalid Order Date"), QStringLiteral("You must specify a valid date in dd/mm/yyyy format"));
}

MsgRequest invalidDueDate()
{
    return box(QStringLiteral("Invalid Order Date"),
               QStringLiteral("You must specify a valid date according to your Windows date format settings."));
}

MsgRequest selectionDropRefused(const QString &field)
{
    static const QHash<QString, QString> texts{
            {QStringLiteral("CustomerCode"), QStringLiteral("Only Customer items may be dropped on this control")},
            {QStringLiteral("CustOrderNo"),
             QStringLiteral("Only Customer Order numbers may be dropped on this control")},
            {QStringLiteral("IntOrderNo"), QStringLiteral("Only internal order numbers may be dropped on this control")},
            {QStringLiteral("StockCode"), QStringLiteral("Only Stock Items may be dropped on this control")},
            {QStringLiteral("StockProductGoup"),
             QStringLiteral("Only Stock Product Groups may be dropped on this control")},
            {QStringLiteral("Area"), QStringLiteral("Only Cutomer Areas may be dropped on this control")},
            {QStringLiteral("Category"), QStringLiteral("Only Customer Categories may be dropped on this control")},
            {QStringLiteral("SalesAgent"), QStringLiteral("Only Sales Agents may be dropped on this control")},
    };
    return box(QStringLiteral("Drag And Drop Incompatible"), texts.value(field));
}

MsgRequest ordersScreenOpen()
{
    MsgRequest m = box(QStringLiteral("Customers Order Screen Open"),
                       QStringLiteral("If you proceed to close the Sales order selection screen the sales orders form "
                                      "will also be closed. Select Yes to proceed and close both the Sales orders "
                                      "selection screen and the Customers orders screen. Select No to return to the "
                                      "Customers orders screen."),
                       MsgIcon::Exclamation);
    m.buttons = MsgButtons::YesNo;
    return m;
}

} // namespace SalesOrderMessages
