#include "serials/messages.h"

namespace SerialMessages {

namespace {
MsgRequest warning(const QString &title, const QString &text)
{
    return {title, text, MsgIcon::Exclamation, MsgButtons::OK, 0};
}
} // namespace

MsgRequest noQuantityForSelection()
{
    return warning(QStringLiteral("No Quantity Of Serial Numbered Items Specified"),
                   QStringLiteral("Cannot create the Serial Number Selection screen as no quantity has been "
                                  "specified!"));
}

MsgRequest selectionFailed(const QString &errorDescription)
{
    return {QStringLiteral("Tavora"), errorDescription + QStringLiteral("\n\nExit this screen and try again"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest noIssueQuantity()
{
    return warning(QStringLiteral("No Issue Quantity Specified"),
                   QStringLiteral("Cannot add selected Serial Numbers to Issue Batch as no issue quantity has been "
                                  "specified!"));
}

MsgRequest tooManySerialsSelected(int chosen, int rows)
{
    return warning(QStringLiteral("Too Many Serial Numbers Selected"),
                   QStringLiteral("You have selected %1 serial numbers but you were only supposed to select %2 "
                                  "serial numbers!\n\nThe remaining items will not be used!")
                           .arg(chosen)
                           .arg(rows));
}

MsgRequest serialNotFound(const QString &serial)
{
    return warning(QStringLiteral("Serial Number Not Found"),
                   QStringLiteral("Serial Number ") + serial + QStringLiteral(" not found!"));
}

MsgRequest serialUsedMoreThanOnce()
{
    return warning(QStringLiteral("Serial Number Used More Than Once"),
                   QStringLiteral("This Serial number is used more than once!"));
}

MsgRequest invalidPurchaseDate()
{
    return warning(QStringLiteral("Invalid Date Specified"),
                   QStringLiteral("You must enter a valid purchase date for this item (in the format specified in "
                                  "you regional settings)"));
}

MsgRequest invalidServiceDate()
{
    return warning(QStringLiteral("Invalid Service Date Specified"),
                   QStringLiteral("You must enter a valid Planned Service Date for this item (in the format "
                                  "specified in you regional settings)"));
}

MsgRequest invalidWarrantyPeriod()
{
    return warning(QStringLiteral("Invalid Warranty Period Specified"),
                   QStringLiteral("You must enter a valid warranty period (eg 1) for this item."));
}

MsgRequest invalidSerialNumber()
{
    return warning(QStringLiteral("Invalid Serial Number Specified"),
                   QStringLiteral("You must enter a valid Serial Number for this item."));
}

MsgRequest invalidBranchCode()
{
    return warning(QStringLiteral("Invalid Branch Code Specified"),
                   QStringLiteral("You must enter a valid Branch Code (eg 000) for this item."));
}

MsgRequest invalidCompanyCode()
{
    return warning(QStringLiteral("Invalid Company Code Specified"),
                   QStringLiteral("You must enter a valid Company Code (eg 00) for this item."));
}

MsgRequest invalidStockCode()
{
    return warning(QStringLiteral("Invalid Stock Code Specified"),
                   QStringLiteral("You must enter a valid Stock Code (eg XYZ) for this item."));
}

MsgRequest noDescription()
{
    return warning(QStringLiteral("No Description Specified"),
                   QStringLiteral("You must enter a description for this item. If you really dont want a "
                                  "description - just enter a ."));
}

MsgRequest invalidServiceInterval()
{
    return {QStringLiteral("Invalid Service Interval"),
            QStringLiteral("You must enter a valid service interval for this item.\n\nOnly a numeric value is valid "
                           "for this field."),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest zeroServiceIntervalQuestion()
{
    return {QStringLiteral("No Service Interval Specified"),
            QStringLiteral("A service interval of 0 has been specified for this item.\n\nService jobs will not be "
                           "able to be automatically calculated!\n\nAre you sure that you want to continue with "
                           "this?"),
            MsgIcon::Exclamation, MsgButtons::YesNo, 0};
}

MsgRequest saveFailed(const QString &errorDescription)
{
    return {QStringLiteral("Tavora"), errorDescription, MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest noUnitsForDetails()
{
    return {QStringLiteral("No Units / Serial Numbers For This Customer"),
            QStringLiteral("There are no Serial Numbers / Units for this customer - select the option - Create New "
                           "Serial Number / Unit"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest noUnitsForJobSummary()
{
    return {QStringLiteral("No Units For This Customer"),
            QStringLiteral("There are no Units / Serial Numbers for this customer.\n\nFirst create a unit - then "
                           "select Create Job Card for this Unit."),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest noUnitsToPrint()
{
    return {QStringLiteral("No Units Defined For Customer"),
            QStringLiteral("There are no units defined yet for this customer"), MsgIcon::Information,
            MsgButtons::OK, 0};
}

MsgRequest noJobSelected()
{
    return {QStringLiteral("No Job Selected"),
            QStringLiteral("First select a job by clicking in the appropriate column!"), MsgIcon::Information,
            MsgButtons::OK, 0};
}

MsgRequest linkNotAdded()
{
    return {QStringLiteral("Error Updating Serial Number To Job Card"),
            QStringLiteral("An error occurred adding a Serial number to the Job Card!\n\nPlease try again!"),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest noUnitsToApportion()
{
    return warning(QStringLiteral("No Units To Apportion Costs To"),
                   QStringLiteral("You must add units to the Job Card first before you can apportion costs!"));
}

MsgRequest apportionFailed()
{
    return warning(QStringLiteral("Error Updating Values"),
                   QStringLiteral("An error occurred updating the unit values, please try again!"));
}

} // namespace SerialMessages
