#include "cashbook/messages.h"

#include "base/product.h"

namespace CashBookMessages {

namespace {
QString title() { return product::Title.toString(); }
QString entryWord(bool journal) { return journal ? QStringLiteral("Journal") : QStringLiteral("Cashbook"); }
} // namespace

MsgRequest entryDoesNotBalance()
{
    return {QStringLiteral("Cannot Post - Entry Does Not Balance"),
            QStringLiteral("The Debits and Credits must balance before you can post the entry otherwise the ledger "
                           "would be imbalanced!\n\nCorrect this before attempting to post the entry"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest noEntries()
{
    return {QStringLiteral("No Entries"), QStringLiteral("There are no entries to Accept!"), MsgIcon::Exclamation,
            MsgButtons::OK};
}

MsgRequest noLedgerAccounts(bool journal)
{
    if (journal)
        return {QStringLiteral("No Master File Accounts Found"),
                QStringLiteral("You must create the necessary Master File accounts before you can post into the "
                               "accounts!"),
                MsgIcon::Exclamation, MsgButtons::OK};
    return {QStringLiteral("No General Ledger Accounts"),
            QStringLiteral("There are no General Ledger Accounts open.\n\nCreate General Ledger Accounts before "
                           "attempting any postings!"),
            MsgIcon::Information, MsgButtons::OK};
}

namespace {
MsgRequest missingAccount(bool journal, const char *ledger, const QString &branch, const QString &code)
{
    return {QStringLiteral("Invalid Ledger Code"),
            QStringLiteral("The %1 entry is attempting to post to a %2 Account that does not exist - %3 %4 Correct "
                           "this and try again!")
                    .arg(entryWord(journal), QLatin1String(ledger), branch, code),
            MsgIcon::Critical, MsgButtons::OK};
}
} // namespace

MsgRequest missingLedgerAccount(bool journal, const QString &branch, const QString &code)
{
    return missingAccount(journal, "General Ledger", branch, code);
}

MsgRequest missingCustomer(bool journal, const QString &branch, const QString &code)
{
    return missingAccount(journal, "Debtors Ledger", branch, code);
}

MsgRequest missingSupplier(bool journal, const QString &branch, const QString &code)
{
    return missingAccount(journal, "Creditors Ledger", branch, code);
}

MsgRequest supplierUpdatedMeanwhile(const QString &supplier, const QString &orderNo)
{
    return {QStringLiteral("Accounts Already Updated"),
            QStringLiteral("This supplier has already been updated for this order.\n\n") + supplier.trimmed() +
                    QStringLiteral("   Order # ") + orderNo.trimmed(),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest agingError(const QString &accountCode)
{
    return {QStringLiteral("Aging Error"),
            QStringLiteral("An error has occurred in the aging / clearing procedure relating to %1. Correct the "
                           "above and try again!")
                    .arg(accountCode),
            MsgIcon::Critical, MsgButtons::OK};
}

MsgRequest abortingUpdate(bool journal, const QString &description)
{
    return {journal ? QStringLiteral(" Aborting Journal Update") : QStringLiteral(" Aborting Cashbook Update"),
            QStringLiteral(" ") + description, MsgIcon::Critical, MsgButtons::OK};
}

MsgRequest journalReference(long long number)
{
    return {QStringLiteral("Journal Updated"), QStringLiteral("Journal reference was %1").arg(number),
            MsgIcon::Information, MsgButtons::OK};
}

MsgRequest amountNegative()
{
    return {QStringLiteral("Invalid Value"), QStringLiteral("Amount cannot be negative!"), MsgIcon::None,
            MsgButtons::OK};
}

MsgRequest amountTooLarge() { return ::amountTooLarge(QStringLiteral("The amount has been cleared.")); }

MsgRequest customerCodeRequired()
{
    return {QStringLiteral("Invalid Customer Code"), QStringLiteral("You must enter a valid customer account code"),
            MsgIcon::None, MsgButtons::OK};
}

MsgRequest supplierCodeRequired()
{
    return {QStringLiteral("Invalid Supplier Code"), QStringLiteral("You must enter a valid supplier account code"),
            MsgIcon::None, MsgButtons::OK};
}

MsgRequest invalidCustomersCode()
{
    return {QStringLiteral("Invalid Customer Code"), QStringLiteral("You must enter a valid customers code"),
            MsgIcon::None, MsgButtons::OK};
}

MsgRequest invalidSuppliersCode()
{
    return {QStringLiteral("Invalid Supplier Code"), QStringLiteral("You must enter a valid suppliers code"),
            MsgIcon::None, MsgButtons::OK};
}

MsgRequest abnormalEntry()
{
    return {QStringLiteral("Abnormal Cashbook Entry"),
            QStringLiteral("Normal accounting practice is to credit a debtor's (customer's) account for a payment "
                           "received from a debtor (customer).\n\nIf it is your intention to debit the "
                           "debtor's/customer's account then click OK.\n\nOtherwise if this was a mistake click "
                           "Cancel."),
            MsgIcon::Question, MsgButtons::OKCancel};
}

MsgRequest invalidDate(const QString &typed)
{
    return {QStringLiteral("Invalid Date"),
            typed + QStringLiteral(" Is not a valid date! - Please enter a date according to your date settings under "
                                   "Windows"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest multiplePeriods()
{
    return {QStringLiteral("Multiple Periods In Entry"),
            QStringLiteral("You cannot post into different periods from the same entry. Select Yes to change all "
                           "dates for this entry to this date, select No to abort the date/period change."),
            MsgIcon::None, MsgButtons::YesNo};
}

MsgRequest invalidLedgerCodeRefresh()
{
    return {QStringLiteral("Invalid Ledger Code"),
            QStringLiteral("You must enter a valid ledger account code\n\nWould you like to refresh the General "
                           "Ledger\n(this should only be necessary if you have just created a new General Ledger "
                           "account)"),
            MsgIcon::Question, MsgButtons::YesNo};
}

MsgRequest changeCaptureType(bool toPayments)
{
    return {QStringLiteral("Change CashBook Capture Type"),
            QStringLiteral("Any data captured in the cashbook will be erased if you proceed to change the entry type "
                           "to %1.\n\nChange capture type?")
                    .arg(toPayments ? QStringLiteral("Payments") : QStringLiteral("Receipts")),
            MsgIcon::Question, MsgButtons::YesNo};
}

MsgRequest dropIncompatible()
{
    return {QStringLiteral("Drag And Drop Incompatible"),
            QStringLiteral("Only General Ledger items may be dropped into the A/C Code field. If the Debtors control "
                           "account is specified as the ledger account in the A/C Code field then Debtors accounts "
                           "can be dropped on the form. If the Creditors control account is specified as the ledger "
                           "account in the A/C Code field then Creditors accounts can be dropped on the form"),
            MsgIcon::None, MsgButtons::OK};
}

MsgRequest unableToRemoveCostLedger(const QString &description)
{
    return {QStringLiteral("Unable To Remove Cost Ledger Entries"),
            description + QStringLiteral("\n\nUnable to remove previous Cost Ledger entries!\n\nAbort this entry and "
                                         "start again!"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

MsgRequest allocationWindowMissing()
{
    return {title(), QStringLiteral("pending: the open-item allocation window (cashbook)"), MsgIcon::Information,
            MsgButtons::OK};
}

MsgRequest selectAbortOrAccept()
{
    return {title(), QStringLiteral("Select either Abort or Accept!"), MsgIcon::None, MsgButtons::OK};
}

MsgRequest abortEntry()
{
    return {QStringLiteral("Abort Entry"), QStringLiteral("Are you sure that you want to abort this entry?"),
            MsgIcon::Question, MsgButtons::YesNo};
}

MsgRequest amountsAmended()
{
    return {QStringLiteral("Amounts Have Been Amended"),
            QStringLiteral("The discount amount or bank amount have been recalculated.\n\nIf the amounts are "
                           "correct select Accept again to update the entry"),
            MsgIcon::Information, MsgButtons::OK};
}

MsgRequest vatDropIncompatible()
{
    return {QStringLiteral("Drag And Drop Incompatible"),
            QStringLiteral("Only general ledger objects may be dropped onto this form"), MsgIcon::None,
            MsgButtons::OK};
}

MsgRequest invalidLedgerCode()
{
    return {QStringLiteral("Invalid Ledger Code"), QStringLiteral("You must enter a valid ledger account code"),
            MsgIcon::Exclamation, MsgButtons::OK};
}

} // namespace CashBookMessages
