#pragma once
// Messages of the stock windows and procedures. Texts verbatim, lines joined
// with "\n".

#include "errors/message_sink.h"

#include <QString>

namespace StockMessages {

// The stock master file.
// "Confirm Deletion": the question before an item is deleted (Yes/No).
MsgRequest confirmDeletion();
// "Transaction Records Exist": the item has issues or receipts.
MsgRequest transactionRecordsExist();
// "Unable To Update Name": the rename failed; the database's description first.
MsgRequest unableToUpdateName(const QString &errorDescription);
// "Drag And Drop Incompatible": a drop the field does not take.
MsgRequest onlyStockItemsOnForm();
MsgRequest onlyLedgerOnSalesCode();
MsgRequest onlyLedgerOnPurchaseCode();
MsgRequest onlySuppliersOnField();
MsgRequest onlyProductGroupsOnField();

// The price mark-up.
MsgRequest fromCodeWithoutToCode();
MsgRequest toCodeWithoutFromCode();
MsgRequest zeroFixedAmount();
// The question asked before a percentage of 0 is applied (Yes/No).
MsgRequest zeroPercentageQuestion();
MsgRequest nothingToUpdate();
// "Unable To Update Prices": the mark-up failed and changed nothing.
MsgRequest unableToUpdatePrices(const QString &errorDescription);

// The attribute chain: a step met a list without the column it reads.
MsgRequest summaryOrderIncomplete();

// The movement descriptions: a table's update failed and was rolled back.
MsgRequest updateNotCompleted(const QString &errorDescription);

// Stock movements.
MsgRequest noRecordsToUpdate();
// "Invalid Date": the movement window's date is no date.
MsgRequest invalidMovementDate();
// A drop on the movement window's other party from a list of the wrong kind.
MsgRequest onlyCustomersDropped();
MsgRequest onlySuppliersDropped();
MsgRequest noStockCodeOnRecord(int recordNumber);
MsgRequest stockCodeNotFound(const QString &code);
// A movement whose lines were captured at one branch while the window now
// names another.
MsgRequest branchChangedAfterLines(const QString &linesBranch, const QString &branch);
// A movement line's item without a sales account (the line takes "000").
MsgRequest itemWithoutSalesCode();
MsgRequest jobCardNotFound(const QString &jobCard);
MsgRequest orderNotMarkedIssuedToJob(const QString &code);
// A job issue prepared from a supplier's order, refused: the order's lines of
// the item are no longer on the job card (taken off it since the batch was
// prepared), or their goods have been issued to it already.
MsgRequest orderNoLongerOnJobCard(const QString &orderNo, const QString &jobCard, const QString &code);
MsgRequest orderAlreadyIssuedToJob(const QString &orderNo, const QString &jobCard, const QString &code);
MsgRequest blankSerialNumber();
// The Yes/No question of a non-numeric reference under automatic numbering.
MsgRequest nonNumericReference(bool receipt);
// A return from a job card of more than the job card's item holds.
MsgRequest returnExceedsJobItem(const QString &code, double issued, const QString &jobCard);
// A job card line issued from another branch than the one receiving it back.
MsgRequest returnToOtherBranch(const QString &code, const QString &jobCard, const QString &issuedFrom);
// "Issue Update Failed": an error in the movement window's Accept before or around the posting.
MsgRequest issueUpdateFailed();
// A posting failed and was rolled back: the database's description with it.
MsgRequest issuesNotUpdated(const QString &errorDescription);
MsgRequest receiptsNotUpdated(const QString &errorDescription);

// The stock take.
MsgRequest stockTakeIdUsed(const QString &id);
MsgRequest stockTakeTaken(const QString &id, int items);
MsgRequest noItemsForStockTake();
MsgRequest stockTakeNotCounted(const QString &id, int uncounted);
MsgRequest stockTakeItemNotFound(const QString &branch, const QString &code);
MsgRequest writeOffFailed(const QString &errorDescription);
MsgRequest writeOffDone();
QString writeOffPeriodRefused();
QString stockTakeAlreadyWrittenOff(const QString &id);
// The take was written off by another clerk: nothing to run again.
MsgRequest stockTakeWrittenOff(const QString &id);
// A count typed into a take written off meanwhile: not saved.
MsgRequest stockTakeCountNotSaved(const QString &id);
MsgRequest writeOffNeedsOneStockTake();

// The stock take windows.
InputRequest stockTakeDate(const QString &today);
MsgRequest snapshotAborted();
MsgRequest generateStockTakeId();
// A count typed in the capture grid that is no number.
MsgRequest countNotANumber();
MsgRequest noValidStockTakeDate();
MsgRequest confirmWriteOff();

// A supplier's order issued to a job card.
// "Unable To Assign Order To Job Card": the database's description.
MsgRequest unableToAssignOrder(const QString &errorDescription);
// The same title: the order picked was tied to another job card meanwhile.
MsgRequest orderAssignedMeanwhile(const QString &orderNo, const QString &jobCard);
// "Confirm Exit Job Card": save the job card before the order is issued (Yes/No/Cancel).
MsgRequest confirmExitJobCard();
// "Update Unsuccessfull": issuing the order failed.
MsgRequest issueOrderFailed(const QString &errorDescription);

// The serial numbers captured for a line.
MsgRequest serialsNeedStockCode();
// More capture rows than units on the line; the numbers as plain decimals.
MsgRequest serialCountMismatch(double quantity, int rows);

} // namespace StockMessages
