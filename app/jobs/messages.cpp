#include "jobs/messages.h"

#include "base/product.h"

namespace JobMessages {

namespace {

MsgRequest box(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons = MsgButtons::OK)
{
    MsgRequest m;
    m.title = title;
    m.text = text;
    m.icon = icon;
    m.buttons = buttons;
    return m;
}

QString quoteWord(QuoteKind kind)
{
    return kind == QuoteKind::Customer ? QStringLiteral("Quote") : QStringLiteral("Quote Request");
}

const QString kRectify = QStringLiteral("\n\nRectify this before accepting the entry!");

} // namespace

MsgRequest abortTemplateIssue()
{
    return box(QStringLiteral("Abort Issue"), QStringLiteral("Abort Issue Of Template Items?"), MsgIcon::Question,
               MsgButtons::YesNo);
}

InputRequest newSuppliersOrderNumber(const QString &proposal)
{
    return {QStringLiteral("New Suppliers Order"), QStringLiteral("Please enter your new order number : "), proposal, 0};
}

MsgRequest confirmAbortNewOrder()
{
    return box(QStringLiteral("Confirm Abort New Order"),
               QStringLiteral("Do you want to cancel the Create New Suppliers Order operation?"), MsgIcon::Question,
               MsgButtons::YesNo);
}

MsgRequest confirmReassignOrder(const QString &orderNo)
{
    return box(QStringLiteral("Confirm Reassign Order"),
               QStringLiteral("Are you sure that you want to assign Order Number ") + orderNo +
                       QStringLiteral(" to this Job Card?"),
               MsgIcon::None, MsgButtons::YesNo);
}

MsgRequest orderAssigned()
{
    return box(QStringLiteral("Update Successfull"), QStringLiteral("Order Successfully Assigned To Job"),
               MsgIcon::Information);
}

MsgRequest unableToAssignOrder()
{
    return box(QStringLiteral("Unable to assign Order to Job Card"), QStringLiteral("Unable to assign Order to Job Card"),
               MsgIcon::Exclamation);
}

MsgRequest confirmIssueGoods(const QString &orderNo)
{
    return box(QStringLiteral("Confirm Issue Goods"),
               QStringLiteral("Are you sure that you want to Issue all goods on Order Number ") + orderNo +
                       QStringLiteral(" to this Job Card?\n\nYou will be presented with the Issue batch to accept."),
               MsgIcon::None, MsgButtons::YesNo);
}

MsgRequest unableToIssueOrder()
{
    return box(QStringLiteral("Unable to assign Order to Job Card"), QStringLiteral("Unable to Issue Order to Job Card"),
               MsgIcon::Exclamation);
}

MsgRequest saveBeforePrinting()
{
    return box(QStringLiteral("Save Changes"), QStringLiteral("Do you want to save any changes before printing?"),
               MsgIcon::None, MsgButtons::YesNo);
}

MsgRequest invalidGoodsReceivedReference()
{
    return box(QStringLiteral("Invalid Goods Received Reference Number"),
               QStringLiteral("You must enter a valid Goods Received reference number in order to return these goods "
                              "to stock!"),
               MsgIcon::Exclamation);
}

MsgRequest nonStockItemSelected()
{
    return box(QStringLiteral("Selected Item Is A Non Stock Item"),
               QStringLiteral("Only items that were issued to this Job Card from stock can be returned to stock!"),
               MsgIcon::Exclamation);
}

MsgRequest invalidJobCardNumber()
{
    return box(QStringLiteral("Invalid JobCard Number"),
               QStringLiteral("Invalid JobCard Number Specified!\n\nYou must specify a number for a job card!"),
               MsgIcon::Information);
}

MsgRequest jobCardNumberUsed(const QString &number)
{
    return box(QStringLiteral("Specified JobCard Number Already Used"),
               QStringLiteral("JobCard Number %1 already exists!\n\nYou must specify a Jobcard number that has not "
                              "yet been used!")
                       .arg(number),
               MsgIcon::Information);
}

MsgRequest invalidQuoteNumber(QuoteKind kind)
{
    const QString w = quoteWord(kind);
    return box(QStringLiteral("Invalid %1 Number").arg(w),
               QStringLiteral("Invalid %1 Number Specified!\n\nYou must specify a number for a %1!").arg(w),
               MsgIcon::Information);
}

MsgRequest quoteNumberUsed(QuoteKind kind, const QString &number)
{
    const QString w = quoteWord(kind);
    return box(QStringLiteral("Specified %1 Number Already Used").arg(w),
               QStringLiteral("%1 Number %2 already exists!\n\nYou must specify a %1 number that has not yet been used!")
                       .arg(w, number),
               MsgIcon::Information);
}

MsgRequest noCustomerCode()
{
    return box(QStringLiteral("No Customer Code Specified"),
               QStringLiteral("You must specify a Valid Customer Code to create the Job Card for!"),
               MsgIcon::Information);
}

MsgRequest noQuoteCode(QuoteKind kind)
{
    if (kind == QuoteKind::Customer)
        return box(QStringLiteral("No Customer Code Specified"),
                   QStringLiteral("You must specify a Valid Customer Code to create the Quote for!"),
                   MsgIcon::Information);
    return box(QStringLiteral("No Supplier Code Specified"),
               QStringLiteral("You must specify a Valid Supplier Code to create the Quote Request for!"),
               MsgIcon::Information);
}

MsgRequest noQuoteBranch()
{
    return box(QStringLiteral("Invalid Branch Code"), QStringLiteral("You must specify a valid branch code!"),
               MsgIcon::Exclamation);
}

MsgRequest unableToCreateJobCard(const QString &errorDescription)
{
    return box(QStringLiteral("Unable To Create New Job Card"),
               QStringLiteral("Unable To Create New Job Card!\n\n") + errorDescription, MsgIcon::Critical);
}

MsgRequest unableToCreateQuote(const QString &errorDescription)
{
    return box(QStringLiteral("Unable To Create New Quote"),
               QStringLiteral("Unable To Create New Quote!\n\n") + errorDescription, MsgIcon::Critical);
}

MsgRequest failedWrite(const QString &description)
{
    MsgRequest m;
    m.text = description;
    return m;
}

MsgRequest noJobCardNumber()
{
    return box(QStringLiteral("No Job Card Number Specified"), QStringLiteral("You must specify a job card number to use!"),
               MsgIcon::Information);
}

MsgRequest noQuoteNumber(QuoteKind kind)
{
    if (kind == QuoteKind::Supplier)
        return box(QStringLiteral("No Quote Request Number Specified"),
                   QStringLiteral("You must specify a quote request number to use!"), MsgIcon::Information);
    return box(QStringLiteral("No Quote Number Specified"), QStringLiteral("You must specify a Quote number to use!"),
               MsgIcon::Information);
}

MsgRequest unableToDisplayJobCard()
{
    return box(QStringLiteral("Unable To Display New Job Card"), QStringLiteral("Unable To Display New Job Card"),
               MsgIcon::Information);
}

MsgRequest unableToDisplayQuote(QuoteKind kind)
{
    // The text is its own title.
    const QString text = kind == QuoteKind::Supplier ? QStringLiteral("Unable To Display New Quote Request")
                                                     : QStringLiteral("Unable To Display New Quote");
    return box(text, text, MsgIcon::Information);
}

MsgRequest invalidDate()
{
    return box(QStringLiteral("Invalid Date"), QStringLiteral("You must enter a valid date!"), MsgIcon::Exclamation);
}

MsgRequest dateOpenedInvalid()
{
    return box(QStringLiteral("Invalid Date"), QStringLiteral("You must specify a valid Date!"), MsgIcon::Exclamation);
}

MsgRequest invalidTime()
{
    return box(QStringLiteral("Invalid Time"), QStringLiteral("You must enter a valid time!"), MsgIcon::Exclamation);
}

MsgRequest createFutureAppointment()
{
    return box(QStringLiteral("Create Appointment For Job?"),
               QStringLiteral("No appointment exists for this Job and it is set at a date in the future.\n\nWould you "
                              "like to create an appointment for this job?"),
               MsgIcon::Question, MsgButtons::YesNo);
}

MsgRequest createPastAppointment()
{
    return box(QStringLiteral("Create Appointment?"),
               QStringLiteral("An appointment does not exist for this Job.\n\nSince there is a valid time set in the "
                              "Appointment Time field - would you like to create an appointment for this Job?\n\n"
                              "PLEASE NOTE : The time and date set have already passed, however you may wish to "
                              "create this appointment for record purposes only!"),
               MsgIcon::Information, MsgButtons::YesNo);
}

MsgRequest invalidCustomerInBranch(const QString &customer, const QString &branch)
{
    return box(QStringLiteral("Invalid Customer Code"),
               QStringLiteral("The customer code %1 does not exist in branch %2!").arg(customer, branch),
               MsgIcon::Exclamation);
}

MsgRequest errorUpdatingJobCard(const QString &errorDescription)
{
    return box(QStringLiteral("Error Updating Job Card"),
               QStringLiteral("An Error occurred saving the Job Card - rectify the error and try again!\n\n") +
                       errorDescription,
               MsgIcon::Exclamation);
}

MsgRequest scheduleAnotherJob()
{
    return box(QStringLiteral("Schedule Another Appointment?"),
               QStringLiteral("You have marked this Job as complete - would you like to schedule another Job / "
                              "Appointment for this unit?"),
               MsgIcon::Question, MsgButtons::YesNo);
}

MsgRequest newJobCardNotCreated()
{
    return box(QStringLiteral("New Job Card Not Created"), QStringLiteral("New Job Card NOT Created!"),
               MsgIcon::Exclamation);
}

MsgRequest abortChanges()
{
    return box(QStringLiteral("Abort Changes"),
               QStringLiteral("Are you sure that you want to abort changes this Jobcard?\n\nChanges WILL be lost - "
                              "ESPECIALLY unsaved appointment data?"),
               MsgIcon::Exclamation, MsgButtons::YesNo);
}

MsgRequest jobCardMissing()
{
    return box(QStringLiteral("Specified Job Card Does Not Exist"), QStringLiteral("The specified Jobcard does not exist"),
               MsgIcon::Information);
}

MsgRequest stockLineNotDeleted()
{
    return box(QStringLiteral("Line Issued From Stock"),
               QStringLiteral("This line was issued from stock and cannot be deleted.\n\nUse Return Goods To Stock to "
                              "take it off the Job Card and put the goods back into stock."),
               MsgIcon::Exclamation);
}

MsgRequest confirmChangeCustomer()
{
    return box(QStringLiteral("Confirm Change Customer"),
               QStringLiteral("Are you sure that you want to change the customer that this Job Card is assigned to?\n\n"
                              "Ensure that you have removed all Serial Numbers from the Job Card before proceeding"),
               MsgIcon::Exclamation, MsgButtons::YesNo);
}

MsgRequest captureNewCustomer()
{
    return box(QStringLiteral("Capture New Customer Code"),
               QStringLiteral("Enter the Account Code of the customer in the Account Code field provided - then click "
                              "Update.\n\nWhen you next recall the Job Card the new Customer will reflect"),
               MsgIcon::Information);
}

MsgRequest confirmNewAppointment()
{
    return box(QStringLiteral("Confirm Or Change Appointment"),
               QStringLiteral("A recommended service date and time has been entered for the Jobcard - please confirm / "
                              "select the appointment time by double clicking an available appointment time in the "
                              "calendar!\n\nThe new Jobcard has been created."),
               MsgIcon::Information);
}

MsgRequest newCardNotDisplayed()
{
    return box(QStringLiteral("Error Displaying New Job Card"),
               QStringLiteral("Be sure to recall the new job card for this unit to schedule an appointment!\n\nThe new "
                              "Jobcard could not be displayed!"),
               MsgIcon::Critical);
}

MsgRequest newCalendarNotDisplayed()
{
    return box(QStringLiteral("Error Displaying New Job Card"),
               QStringLiteral("Be sure to recall the new job card for this unit to schedule an appointment!\n\nThe new "
                              "calendar could not be displayed!"),
               MsgIcon::Critical);
}


MsgRequest copySourceMissing()
{
    return box(QStringLiteral("Job Card Copy Aborted"),
               QStringLiteral("The selected Jobcard does not exist!\n\nCopy aborted!"), MsgIcon::Information);
}

MsgRequest copyFailed(const QString &description)
{
    MsgRequest m;
    m.title = product::Title.toString();
    m.text = description;
    return m;
}

MsgRequest noScheduledServiceDate()
{
    return box(QStringLiteral("No Date In Last Job Card"),
               QStringLiteral("A date has not been set in the Scheduled Service Date for this item!\n\nTodays date "
                              "will be used as the starting point for calculating the date for this new Job Card.\n\n"
                              "You can change this date when the new Job Card is presented."),
               MsgIcon::Information);
}

MsgRequest noDateInLastJobCard()
{
    return box(QStringLiteral("No Date In Last Job Card"),
               QStringLiteral("A date has not been set in the last completed Job Card for this item!\n\nTodays date "
                              "will be used as the date for this new Job Card.\n\nYou can change this date when the "
                              "new Job Card is presented."),
               MsgIcon::Information);
}

MsgRequest noServiceInterval()
{
    return box(QStringLiteral("No Service Interval Specified"),
               QStringLiteral("No Service Interval is specified for this item - using the sale date of the item as "
                              "the service date."),
               MsgIcon::Information);
}

MsgRequest allocationNoDescription()
{
    return box(QStringLiteral("No Description"), QStringLiteral("You must specify a description for this transaction!"),
               MsgIcon::Exclamation);
}

MsgRequest allocationNoReference()
{
    return box(QStringLiteral("No Reference"), QStringLiteral("You must specify a reference for this transaction!"),
               MsgIcon::Exclamation);
}

MsgRequest allocationInvalidDate()
{
    return box(QStringLiteral("Invalid Date Specified"), QStringLiteral("You must specify a valid date!"),
               MsgIcon::Exclamation);
}

MsgRequest allocationInvalidSubAccount(const QString &subAccount, const QString &costLedgerCode)
{
    return box(QStringLiteral("Invalid Cost Ledger Sub Account Code"),
               QStringLiteral("The Cost Ledger Sub Account %1 does not exist for Cost Ledger Code %2")
                               .arg(subAccount, costLedgerCode) +
                       kRectify,
               MsgIcon::Exclamation);
}

MsgRequest allocationInvalidContract(const QString &contract)
{
    return box(QStringLiteral("Invalid Contract Specified"),
               QStringLiteral("The specified contract does not exist ") + contract + kRectify, MsgIcon::Exclamation);
}

MsgRequest allocationLedgerMissing(const QString &ledgerCode)
{
    return box(QStringLiteral("Invalid General Ledger Account Code"),
               QStringLiteral("The General Ledger Account %1 does not exist!").arg(ledgerCode) + kRectify,
               MsgIcon::Exclamation);
}

MsgRequest allocationLedgerNotCostLedger(const QString &ledgerCode)
{
    return box(QStringLiteral("Invalid General Ledger / Cost Ledger Account"),
               QStringLiteral("The General Ledger Account %1 Is Not Set Up As A Cost Ledger Parent Account ")
                               .arg(ledgerCode) +
                       kRectify,
               MsgIcon::Exclamation);
}

MsgRequest amountTooLarge() { return ::amountTooLarge(QStringLiteral("The line's figure has been put back.")); }

} // namespace JobMessages
