#include "stock/messages.h"

namespace StockMessages {

namespace {
const QString kDragDrop = QStringLiteral("Drag And Drop Incompatible");
const QString kMarkUpRangeTitle = QStringLiteral("Invalid Markup Specification");
const QString kMarkUpChoicesTitle = QStringLiteral("Invalid Markup Specifications");

MsgRequest dropRefused(const QString &text) { return {kDragDrop, text, MsgIcon::None, MsgButtons::OK, 0}; }
} // namespace

MsgRequest confirmDeletion()
{
    return {QStringLiteral("Confirm Deletion"), QStringLiteral("Are you sure that you want to delete this item?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest transactionRecordsExist()
{
    return {QStringLiteral("Transaction Records Exist"),
            QStringLiteral("Cannot delete this account as there are transaction records!"), MsgIcon::Exclamation,
            MsgButtons::OK, 0};
}

MsgRequest unableToUpdateName(const QString &errorDescription)
{
    return {QStringLiteral("Unable To Update Name"),
            errorDescription + QStringLiteral("\n\nName not updated / changed"), MsgIcon::Exclamation, MsgButtons::OK,
            0};
}

MsgRequest onlyStockItemsOnForm()
{
    return dropRefused(QStringLiteral("Only stock items may be dropped onto this form"));
}
MsgRequest onlyLedgerOnSalesCode()
{
    return dropRefused(QStringLiteral("Only general ledger items may be dropped onto sales code"));
}
MsgRequest onlyLedgerOnPurchaseCode()
{
    return dropRefused(QStringLiteral("Only general ledger items may be dropped onto purchase code"));
}
MsgRequest onlySuppliersOnField()
{
    return dropRefused(QStringLiteral("Only Supplier items may be dropped onto this field!"));
}
MsgRequest onlyProductGroupsOnField()
{
    return dropRefused(QStringLiteral("Only Stock product groups may be dropped onto this field"));
}

MsgRequest fromCodeWithoutToCode()
{
    return {kMarkUpRangeTitle, QStringLiteral("If you specify a From Stock Code, you must specify a To Stock Code"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest toCodeWithoutFromCode()
{
    return {kMarkUpRangeTitle, QStringLiteral("If you specify a To Stock Code, you must specify a From Stock Code"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest zeroFixedAmount()
{
    return {kMarkUpChoicesTitle,
            QStringLiteral("If you want to markup by a fixed amount - enter the amount that you want to mark up by in "
                           "the field provided\n\nWith the current settings the system will not markup by anything - "
                           "a rather pointless exercise!"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest zeroPercentageQuestion()
{
    return {kMarkUpChoicesTitle,
            QStringLiteral(
                    "If you want to markup by a percentage - enter the amount that you want to mark up by in the "
                    "field provided\n\nWith the current settings the system will set the specified amounts to "
                    "0!\n\nAre you sure that this is what you want to do?"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest nothingToUpdate()
{
    return {kMarkUpChoicesTitle, QStringLiteral("You must specify what to update!"), MsgIcon::Exclamation,
            MsgButtons::OK, 0};
}

MsgRequest unableToUpdatePrices(const QString &errorDescription)
{
    return {QStringLiteral("Unable To Update Prices"),
            QStringLiteral("Unable to update price markup.\n\nNo changes have been made - adjust your settings and try "
                           "again.\n\n") +
                    errorDescription,
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest summaryOrderIncomplete()
{
    return {QStringLiteral("Incomplete Setup / Configuration"),
            QStringLiteral("The summary order of this stock item cannot be completed - check the Summary Order field "
                           "of the Stock Master File."),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest updateNotCompleted(const QString &errorDescription)
{
    return {QStringLiteral("Update NOT COMPLETED"), QStringLiteral("Unable to complete update!\n\n") + errorDescription,
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

namespace {
MsgRequest warning(const QString &title, const QString &text)
{
    return {title, text, MsgIcon::Exclamation, MsgButtons::OK, 0};
}
QString number(double v) { return QString::number(v, 'g', 15); }
} // namespace

MsgRequest noRecordsToUpdate()
{
    return warning(QStringLiteral("No Data To Update"), QStringLiteral("There are no records to update!"));
}

MsgRequest noStockCodeOnRecord(int recordNumber)
{
    return warning(QStringLiteral("No Stock Code Specified"),
                   QStringLiteral("There is no stock code specified for record number %1.").arg(recordNumber));
}

MsgRequest stockCodeNotFound(const QString &code)
{
    return warning(QStringLiteral("Invalid Stock Code Specified"),
                   QStringLiteral("Stock Code - ") + code + QStringLiteral(" - Not Found!"));
}

MsgRequest branchChangedAfterLines(const QString &linesBranch, const QString &branch)
{
    return warning(QStringLiteral("Branch Changed"),
                   QStringLiteral("The lines were captured at branch ") + linesBranch +
                           QStringLiteral(" and the branch is now ") + branch +
                           QStringLiteral(".\n\nChoose each line's stock item again to take it from branch ") + branch +
                           QStringLiteral(", or put the branch back to ") + linesBranch + QStringLiteral("."));
}

MsgRequest itemWithoutSalesCode()
{
    return {QStringLiteral("Tavora"),
            QStringLiteral("The selected stock item does not have a sales code!\n\nIt is STRONGLY advisable to "
                           "rectify this by going to the stock master file for this item and specify a sales account!"),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest invalidMovementDate()
{
    return warning(QStringLiteral("Invalid Date"), QStringLiteral("You must specify a valid Date!"));
}

MsgRequest onlyCustomersDropped()
{
    return {QStringLiteral("Tavora"), QStringLiteral("Only Customers may be dragged and dropped into this text box"),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest onlySuppliersDropped()
{
    return {QStringLiteral("Tavora"), QStringLiteral("Only Suppliers may be dragged and dropped into this text box"),
            MsgIcon::None, MsgButtons::OK, 0};
}

MsgRequest jobCardNotFound(const QString &jobCard)
{
    return warning(QStringLiteral("Invalid Job Card Number"),
                   QStringLiteral("Job card ") + jobCard + QStringLiteral(" was not found."));
}

MsgRequest orderNotMarkedIssuedToJob(const QString &code)
{
    return warning(QStringLiteral("Unable To Update"),
                   QStringLiteral("Unable to update Order as Issued to Job card in respect of Item ") + code);
}

MsgRequest orderNoLongerOnJobCard(const QString &orderNo, const QString &jobCard, const QString &code)
{
    return warning(QStringLiteral("Order Not On Job Card"),
                   QStringLiteral("Order Number ") + orderNo + QStringLiteral(" is no longer on Job Card ") + jobCard +
                           QStringLiteral(": its goods (Item ") + code +
                           QStringLiteral(") cannot be issued to this Job Card.\n\nNothing has been issued."));
}

MsgRequest orderAlreadyIssuedToJob(const QString &orderNo, const QString &jobCard, const QString &code)
{
    return warning(QStringLiteral("Order Already Issued"),
                   QStringLiteral("The goods of Order Number ") + orderNo + QStringLiteral(" (Item ") + code +
                           QStringLiteral(") have already been issued to Job Card ") + jobCard +
                           QStringLiteral(".\n\nNothing has been issued."));
}

MsgRequest blankSerialNumber()
{
    return warning(QStringLiteral("Blank Serial Number"),
                   QStringLiteral("A blank Serial Number has been entered for this item!\n\nThe system cannot allow "
                                  "blank serial numbers - this Blank item has not been added to the Serial "
                                  "Numbers!"));
}

MsgRequest nonNumericReference(bool receipt)
{
    const QString text =
            receipt ? QStringLiteral("The reference used for this Receipt is not numeric!\n\nIn order to use an "
                                     "autoincrementing sequence you need to specify a numeric reference.\n\nWould "
                                     "you like to ignore updating the sequence for this transaction?")
                    : QStringLiteral("The reference used for this Issue is not numeric!\n\nIn order to use an "
                                     "autoincrementing sequence you need to specify a numeric reference.\n\nWould "
                                     "you like to ignore updating the sequence?");
    return {QStringLiteral("Non Numeric Reference"), text, MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest returnExceedsJobItem(const QString &code, double issued, const QString &jobCard)
{
    return warning(QStringLiteral("Invalid Quantity"), QStringLiteral("Only ") + number(issued) +
                                                               QStringLiteral(" of item ") + code +
                                                               QStringLiteral(" stand on job card ") + jobCard +
                                                               QStringLiteral(": no more than that can be returned."));
}

MsgRequest returnToOtherBranch(const QString &code, const QString &jobCard, const QString &issuedFrom)
{
    return warning(QStringLiteral("Invalid Branch"),
                   QStringLiteral("Item ") + code + QStringLiteral(" was issued to job card ") + jobCard +
                           QStringLiteral(" from branch ") + issuedFrom +
                           QStringLiteral(": it can be returned only into branch ") + issuedFrom + QStringLiteral("."));
}

MsgRequest issueUpdateFailed()
{
    return {QStringLiteral("Issue Update Failed"),
            QStringLiteral("An error occurred updating the issue!\n\nPlease try the operation again."),
            MsgIcon::Exclamation, MsgButtons::OK, 0};
}

MsgRequest issuesNotUpdated(const QString &errorDescription)
{
    return {QStringLiteral("Error Updating Issues"),
            QStringLiteral("An error occurred updating the Issues - No changes have been saved!\n") + errorDescription,
            MsgIcon::Critical, MsgButtons::OK, 0};
}

MsgRequest receiptsNotUpdated(const QString &errorDescription)
{
    return {QStringLiteral("Error Updating Receipts"),
            errorDescription + QStringLiteral("\nAn Error occurred updating Receipts - No changes have been saved!"),
            MsgIcon::Critical, MsgButtons::OK, 0};
}

MsgRequest stockTakeIdUsed(const QString &id)
{
    return warning(QStringLiteral("Invalid Stock Take ID"),
                   QStringLiteral("A stock take ID of ") + id +
                           QStringLiteral(" has already been used.\n\nPlease specify a unique Stock Take ID."));
}

MsgRequest stockTakeTaken(const QString &id, int items)
{
    return {QStringLiteral("Stock Take"), QStringLiteral("Stock take %1 holds %2 items.").arg(id).arg(items),
            MsgIcon::Information, MsgButtons::OK, 0};
}

MsgRequest noItemsForStockTake()
{
    return warning(QStringLiteral("Stock Take"), QStringLiteral("No stock items match this branch and product group."));
}

MsgRequest stockTakeNotCounted(const QString &id, int uncounted)
{
    return warning(QStringLiteral("Stock Take Not Counted"),
                   QStringLiteral("%1 items of stock take %2 have not been counted.").arg(uncounted).arg(id));
}

MsgRequest stockTakeItemNotFound(const QString &branch, const QString &code)
{
    return warning(QStringLiteral("Stock Master File item not found"),
                   QStringLiteral("Stock Master File item not found!\n\n") + branch + u' ' + code);
}

MsgRequest writeOffFailed(const QString &errorDescription)
{
    return {QStringLiteral("Write Off Failed"),
            QStringLiteral("The write off procedure did not complete successfully!\n\nYou will need to run the write "
                           "off procedure again for this stock take!\n\n") +
                    errorDescription,
            MsgIcon::Critical, MsgButtons::OK, 0};
}

MsgRequest writeOffDone()
{
    return {QStringLiteral("Write Off Successfull"), QStringLiteral("The write off procedure completed successfully!"),
            MsgIcon::Information, MsgButtons::OK, 0};
}

QString writeOffPeriodRefused()
{
    return QStringLiteral("The stock take date lies in a closed period or before period 0.");
}

QString stockTakeAlreadyWrittenOff(const QString &id)
{
    return QStringLiteral("Stock take ") + id + QStringLiteral(" has already been written off.");
}

MsgRequest stockTakeWrittenOff(const QString &id)
{
    return warning(QStringLiteral("Stock Take Written Off"),
                   stockTakeAlreadyWrittenOff(id) + QStringLiteral("\n\nThis write off wrote nothing."));
}

MsgRequest stockTakeCountNotSaved(const QString &id)
{
    return warning(QStringLiteral("Stock Take Written Off"),
                   stockTakeAlreadyWrittenOff(id) + QStringLiteral("\n\nThis count was not saved."));
}

MsgRequest writeOffNeedsOneStockTake()
{
    return warning(QStringLiteral("No Stock Take ID"),
                   QStringLiteral("Retrieve one stock take by its ID to write it off."));
}

InputRequest stockTakeDate(const QString &today)
{
    return {QStringLiteral("Date Of Stock Take"),
            QStringLiteral("Please enter a date for this stock take.\n\nThis date should be the current date to "
                           "ensure that your physical stock take (physical count) data corresponds with the stock "
                           "according to the system.\n\nNo physical stock should be removed between this operation "
                           "and the physical counting of the stock - stock data processing may continue"),
            today, 0};
}

MsgRequest snapshotAborted()
{
    return warning(QStringLiteral("Stock Take Snapshot Aborted"), QStringLiteral("Stock Take Snapshot Aborted!"));
}

MsgRequest generateStockTakeId()
{
    return {QStringLiteral("Invalid Stock Take ID"),
            QStringLiteral("An invalid or no stock take ID has been specified. Select Yes to allow the system to "
                           "automatically generate a unique Stock Take ID, select No to abort and specify a unique "
                           "Stock Take ID"),
            MsgIcon::Question, MsgButtons::YesNo, 0};
}

MsgRequest countNotANumber()
{
    return warning(QStringLiteral("Invalid Number"), QStringLiteral("StockCount must be a number!"));
}

MsgRequest noValidStockTakeDate()
{
    return warning(QStringLiteral("No Stock Take Date Specified"),
                   QStringLiteral("You must specify a Valid Stock Take Date!"));
}

MsgRequest confirmWriteOff()
{
    return {QStringLiteral("Confirm Stock Write Off"),
            QStringLiteral("Are you sure that you want to continue with the stock write off procedure for this stock "
                           "take?\n\nYou will not be able to undo or reverse this procedure!"),
            MsgIcon::Critical, MsgButtons::YesNo, 0};
}

MsgRequest unableToAssignOrder(const QString &errorDescription)
{
    return warning(QStringLiteral("Unable To Assign Order To Job Card"), errorDescription);
}

MsgRequest orderAssignedMeanwhile(const QString &orderNo, const QString &jobCard)
{
    return warning(QStringLiteral("Unable To Assign Order To Job Card"),
                   QStringLiteral("Order Number ") + orderNo + QStringLiteral(" has been assigned to Job Card ") +
                           jobCard + QStringLiteral(" by another user meanwhile."));
}

MsgRequest confirmExitJobCard()
{
    return {QStringLiteral("Confirm Exit Job Card"),
            QStringLiteral("In order to proceed - the Job Card needs to be unloaded.\n\nIf you have not saved your "
                           "changes to the Job Card they will be lost.\n\nWould you like to save your changes to this "
                           "Job Card before proceeding?\n\nSelect cancel to return to the Job Card"),
            MsgIcon::None, MsgButtons::YesNoCancel, 0};
}

MsgRequest issueOrderFailed(const QString &errorDescription)
{
    return warning(QStringLiteral("Update Unsuccessfull"),
                   errorDescription + QStringLiteral("\n\nAttempting to Issue Order To Job Card"));
}

MsgRequest serialsNeedStockCode()
{
    return warning(QStringLiteral("No Stock Code Specified"),
                   QStringLiteral("A Stock Code must be specified in order to use the serial number tracking "
                                  "feature!"));
}

MsgRequest serialCountMismatch(double quantity, int rows)
{
    return warning(QStringLiteral("Serial Numbers And Receipts Mismatch"),
                   QStringLiteral("You are receiving in ") + number(quantity) +
                           QStringLiteral(" but there are already ") + QString::number(rows) +
                           QStringLiteral(" recorded serial numbers!\n\nPlease correct this to ensure correct "
                                          "serial number tracking!"));
}

} // namespace StockMessages
