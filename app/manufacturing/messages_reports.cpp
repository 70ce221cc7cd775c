#include "manufacturing/messages_reports.h"

namespace FinishedGoodsMessages {

namespace {

MsgRequest information(const QString &title, const QString &text)
{
    return {title, text, MsgIcon::Information, MsgButtons::OK};
}

// The local cost messages carry the foreign-cost message's title too.
const QString kUpdatedTitle = QStringLiteral("Foreign Costs Successfully Updated");

} // namespace

MsgRequest foreignCostsUpdated()
{
    return information(kUpdatedTitle,
                       QStringLiteral("Successfully updated Bills Of Material Foreign Costs to Stock Master File "
                                      "Foreign Price"));
}

MsgRequest localCostsFromLastPaid()
{
    return information(kUpdatedTitle,
                       QStringLiteral("Successfully updated Bills Of Material Local Costs to Stock Master "
                                      "File Last Paid Price"));
}

MsgRequest localCostsFromProjected()
{
    return information(kUpdatedTitle,
                       QStringLiteral("Successfully updated Bills Of Material Local Costs to Stock Master "
                                      "File Projected Price"));
}

MsgRequest localCostsFromWeighted()
{
    return information(kUpdatedTitle,
                       QStringLiteral("Successfully updated Bills Of Material Local Costs to Stock Master "
                                      "File Weighted Average Price"));
}

MsgRequest nothingInRange(const QString &from, const QString &to)
{
    return information(QStringLiteral("Nothing Updated"), QStringLiteral("No bills of material lie between ") + from +
                                                                  QStringLiteral(" and ") + to + QLatin1Char('.'));
}

MsgRequest noStockItemInRange(const QString &from, const QString &to)
{
    return information(QStringLiteral("Nothing Updated"),
                       QStringLiteral("No bill of materials line between ") + from + QStringLiteral(" and ") + to +
                               QStringLiteral(" has a stock item at its branch to take its costs from."));
}

MsgRequest costUpdateFailed(const QString &description)
{
    return information(QStringLiteral("Unable To Update Bills Of Material"),
                       QStringLiteral("An Error occurred updating Bills Of Materials Costs - ") + description +
                               QStringLiteral("\n\nNo changes have been made -  try to update the Bills Of Material "
                                              "Again."));
}

MsgRequest invalidFromDate()
{
    return {QStringLiteral("Invalid From Date"), QStringLiteral("You must enter a valid From Date!"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest invalidToDate()
{
    return {QStringLiteral("Invalid To Date"), QStringLiteral("You must enter a valid To Date!"), MsgIcon::Exclamation,
            MsgButtons::OK};
}

} // namespace FinishedGoodsMessages
