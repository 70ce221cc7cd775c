#include "sales_orders/messages.h"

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

MsgRequest dropIncompatible()
{
    return box(QStringLiteral("Drag And Drop Incompatible"),
               QStringLiteral("Only stock items may be dropped onto this form"));
}

} // namespace SalesOrderMessages
