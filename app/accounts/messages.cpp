#include "accounts/messages.h"

#include "base/product.h"
#include "value/format.h"

namespace AccountMessages {

namespace {
QString title() { return product::Title.toString(); }
} // namespace

MsgRequest dropIncompatible(bool customers)
{
    return {QStringLiteral("Drag And Drop Incompatible"),
            customers ? QStringLiteral("Only customers may be dropped onto this form")
                      : QStringLiteral("Only suppliers may be dropped onto this form"),
            MsgIcon::None, MsgButtons::OK};
}

MsgRequest confirmDeletion()
{
    return {QStringLiteral("Confirm Deletion"), QStringLiteral("Are you sure that you want to delete this item?"),
            MsgIcon::Question, MsgButtons::YesNo};
}

MsgRequest writeFailed(const QString &description) { return {title(), description, MsgIcon::None, MsgButtons::OK}; }

QString noDataToDisplay() { return QStringLiteral("No Data To Display"); }
QString tooManyRecordsLabel() { return QStringLiteral("Too Many Records To Display"); }

MsgRequest tooManyTransactions(std::int64_t count)
{
    return {QStringLiteral("Too Many Records To Display"),
            QStringLiteral("Transactions for this account will have to be displayed in more than 1 screen - ") +
                    vb::Str(Variant(static_cast<long long>(count))) +
                    QStringLiteral(". Displaying current period Only"),
            MsgIcon::Information, MsgButtons::OK};
}

MsgRequest gridCreationError(const QString &description, std::int64_t rows)
{
    return {QStringLiteral("Grid creation error"),
            description + QStringLiteral(" - Rows=") + vb::Str(Variant(static_cast<long long>(rows))) +
                    QStringLiteral("\n\nRetry?"),
            MsgIcon::Question, MsgButtons::YesNo};
}

MsgRequest noRowSelected()
{
    return {QStringLiteral("No Row Selected"), QStringLiteral("First select the row that you want to adjust!"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest invalidTransactionSelected()
{
    return {QStringLiteral("Invalid Transaction Selected"),
            QStringLiteral("You can only adjust the aging of a Payment, Credit Note or Journal"), MsgIcon::Information,
            MsgButtons::OK};
}

MsgRequest problemZeroingAging()
{
    return {title(), QStringLiteral("Problem zeroing aging"), MsgIcon::None, MsgButtons::OK};
}

MsgRequest problemUpdatingAges(bool customers)
{
    return {title(),
            customers ? QStringLiteral("Problem updating debtors ages")
                      : QStringLiteral("Problem updating creditors ages"),
            MsgIcon::None, MsgButtons::OK};
}

MsgRequest noMasterFile()
{
    return {QStringLiteral("No Master File"), QStringLiteral("Unable to locate Master File info!!"), MsgIcon::Critical,
            MsgButtons::OK};
}

MsgRequest transactionNotFound()
{
    return {QStringLiteral("Unable To Locate Transaction"), QStringLiteral("Unable to locate transaction!"),
            MsgIcon::Critical, MsgButtons::OK};
}

InputRequest periodToMarkCleared(int defaultPeriod)
{
    return {QStringLiteral("Period To Mark Cleared"), QStringLiteral("Period to adjust at "),
            QString::number(defaultPeriod)};
}

MsgRequest invalidPeriod()
{
    return {QStringLiteral("Invalid Period"),
            QStringLiteral("The period to mark cleared must be a whole number from 1 to 12."), MsgIcon::Exclamation,
            MsgButtons::OK};
}

MsgRequest matchExceedsOutstanding(const QString &reference, const QString &outstanding)
{
    return {QStringLiteral("Match Not Applied"),
            QStringLiteral("Transaction ") + reference + QStringLiteral(" has only ") + outstanding +
                    QStringLiteral(" outstanding: it was allocated to meanwhile.\n\nNothing of this match was "
                                   "written. Match the account's transactions again."),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest matchTransactionGone()
{
    return {QStringLiteral("Match Not Applied"),
            QStringLiteral("A transaction of this match no longer exists.\n\nNothing of this match was written. "
                           "Match the account's transactions again."),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest confirmContractTemplate()
{
    return {QStringLiteral("Confirm Contract Billing Update"),
            QStringLiteral("This will remove any previous contract billing template that may exist for this "
                           "customer.\n\nAre you sure that you want to proceed?"),
            MsgIcon::Question, MsgButtons::YesNo};
}

MsgRequest contractTemplateFailed()
{
    return {QStringLiteral("Couldnt Update Contract Billing"),
            QStringLiteral("Unable to update Contract Billing schedule - please try again."), MsgIcon::Exclamation,
            MsgButtons::OK};
}

MsgRequest invoiceNotFound(const QString &invoiceNumber)
{
    return {QStringLiteral("Invoice Not Found"),
            QStringLiteral("No posted invoice ") + invoiceNumber +
                    QStringLiteral(" of this customer was found.\n\nThe contract billing template was not changed."),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest invalidTransactionDate()
{
    return {QStringLiteral("Invalid Date"), QStringLiteral("Invalid Date for selected transaction!"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest noTransactionsFound()
{
    return {QStringLiteral("No Transactions Found"), QStringLiteral("No transactions found!"), MsgIcon::Exclamation,
            MsgButtons::OK};
}

MsgRequest noCriteriaSelected()
{
    return {QStringLiteral("No Criteria Selected"),
            QStringLiteral("You must select (tick the appropriate box) at least one criteria to search for!"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest searchValueInvalid(const QString &formCaption, const QString &row, const QString &which, const QString &text,
                              bool date)
{
    return {QStringLiteral("Search For ") + formCaption,
            row + u' ' + which + QStringLiteral(": \"") + text +
                    (date ? QStringLiteral("\" is not a date.") : QStringLiteral("\" is not a number.")),
            MsgIcon::Critical, MsgButtons::OK};
}

MsgRequest searchFailed(const QString &formCaption, const QString &description)
{
    return {QStringLiteral("Search For ") + formCaption, description, MsgIcon::Critical, MsgButtons::OK};
}

MsgRequest tooManyMovements(const QString &modeText, std::int64_t count)
{
    return {title(), modeText + vb::Str(Variant(static_cast<long long>(count))), MsgIcon::None, MsgButtons::OK};
}

MsgRequest budgetNotNumber()
{
    return {title(), QStringLiteral("Data type conversion error."), MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest sideViewFailed(const QString &description) { return {title(), description, MsgIcon::None, MsgButtons::OK}; }

} // namespace AccountMessages
