#include "manufacturing/messages.h"

namespace ManufacturingMessages {

namespace {

MsgRequest box(const QString &title, const QString &text, MsgIcon icon)
{
    MsgRequest m;
    m.title = title;
    m.text = text;
    m.icon = icon;
    m.buttons = MsgButtons::OK;
    return m;
}

} // namespace

MsgRequest noWorkTicketNumber()
{
    return box(QStringLiteral("No Work Ticket Number Specified"),
               QStringLiteral("You must specify a Work Ticket Number to issue into production."), MsgIcon::Information);
}

MsgRequest noValidDate()
{
    return box(QStringLiteral("No Valid Date Specified"),
               QStringLiteral("You must specify a Date to issue into production."), MsgIcon::Information);
}

MsgRequest noFinishedGood()
{
    return box(QStringLiteral("No Finished Good Specified"),
               QStringLiteral("You must specify a Bill Of Material (Finished Good Code) to issue into production."),
               MsgIcon::Information);
}

MsgRequest noFinishedGoodQuantity()
{
    return box(QStringLiteral("No Finished Good Quantity Specified"),
               QStringLiteral("You must specify a quantity of Finished Good to produce."), MsgIcon::Information);
}

MsgRequest noIssueReference()
{
    return box(QStringLiteral("No Issue Reference Specified"),
               QStringLiteral("You must specify an Issue Reference to issue into production."), MsgIcon::Information);
}

MsgRequest invalidBillOfMaterials(const QString &material)
{
    return box(QStringLiteral("Invalid Bill Of Materials"),
               QStringLiteral("The bill of materials line for %1 has no quantity produced.").arg(material),
               MsgIcon::Information);
}

MsgRequest stockCodeNotFound(const QString &code)
{
    return box(QStringLiteral("Invalid Stock Code Specified"), QStringLiteral("Stock Code - %1 - Not Found!").arg(code),
               MsgIcon::Exclamation);
}

MsgRequest returnBeyondIssued(const QString &material, const QString &returned, const QString &issued)
{
    return box(QStringLiteral("Invalid Quantity To Issue"),
               QStringLiteral("Cannot return %1 of %2 into stock: only %3 has been issued against this Work Ticket.")
                       .arg(returned, material, issued),
               MsgIcon::Exclamation);
}

MsgRequest issuedSinceRetrieved(const QString &material, const QString &issuedNow, const QString &issuedThen)
{
    return box(QStringLiteral("Invalid Quantity To Issue"),
               QStringLiteral("%1: %2 has been issued against this Work Ticket, %3 when its short items were "
                              "retrieved.\n\nRetrieve the short items again before issuing.")
                       .arg(material, issuedNow, issuedThen),
               MsgIcon::Exclamation);
}

MsgRequest issueFailed(const QString &errorDescription)
{
    return box(QStringLiteral("Error Updating Work In Progress"),
               QStringLiteral("An Error occurred updating the Issues Into Production - No changes were saved!\n") +
                       errorDescription,
               MsgIcon::Critical);
}

MsgRequest onlyBillsOfMaterialDropped()
{
    return box(QStringLiteral("Drag And Drop Incompatible"),
               QStringLiteral("Only finished goods from a bill of materials pick list may be dropped onto this form"),
               MsgIcon::None);
}

MsgRequest noTicketToRetrieve()
{
    return box(QStringLiteral("No WOrk Ticket Number Specified"),
               QStringLiteral("You must enter a work ticket number to retrieve!"), MsgIcon::Information);
}

MsgRequest finishedGoodNotInStock(const QString &code)
{
    return box(QStringLiteral("Unable To Update Finished Goods"),
               QStringLiteral("Cannot find the Finished Good code %1 in the stock system!").arg(code),
               MsgIcon::Information);
}

MsgRequest receiveFailed(const QString &errorDescription)
{
    return box(QStringLiteral("Unable To Update Work In Progress Into Stock"),
               QStringLiteral("An Error Occurred receiving the production into stock!\n\n") + errorDescription,
               MsgIcon::Critical);
}

} // namespace ManufacturingMessages
