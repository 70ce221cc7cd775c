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

} // namespace SerialMessages
