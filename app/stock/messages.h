#pragma once
// Messages of the stock windows and procedures. Texts verbatim, lines joined
// with "\n".

#include "errors/message_sink.h"

#include <QString>

namespace StockMessages {

// The stock master file.
// "Confirm Deletion": the question before an item is deleted (Yes/No).
MsgRequest confirmDeletion();
// "No Record To Delete!": delete with no item shown.
MsgRequest noRecordToDelete();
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

} // namespace StockMessages
