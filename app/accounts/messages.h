#pragma once
// Messages of the customer and supplier accounts. Texts verbatim, lines joined
// with "\n"; a message without a title of its own carries the product title.

#include "errors/message_sink.h"

#include <QString>
#include <cstdint>

namespace AccountMessages {

// --- Master files
MsgRequest dropIncompatible(bool customers);
MsgRequest confirmDeletion();
// A list or tick write that failed for another reason than a lock: the error's description.
MsgRequest writeFailed(const QString &description);

// --- Account transactions
QString noDataToDisplay();
QString tooManyRecordsLabel();
MsgRequest tooManyTransactions(std::int64_t count);
// A failure while the grid is filled: "<description> - Rows= n\n\nRetry?".
MsgRequest gridCreationError(const QString &description, std::int64_t rows);

// --- Ageing adjustment
MsgRequest noRowSelected();
MsgRequest invalidTransactionSelected();
MsgRequest problemZeroingAging();
MsgRequest problemUpdatingAges(bool customers);
MsgRequest noMasterFile();
MsgRequest transactionNotFound();

// --- Matching
InputRequest periodToMarkCleared(int defaultPeriod);
MsgRequest invalidPeriod();
MsgRequest matchExceedsOutstanding(const QString &reference, const QString &outstanding);
MsgRequest matchTransactionGone();

// --- Contract billing template
MsgRequest confirmContractTemplate();
MsgRequest contractTemplateFailed();
MsgRequest invoiceNotFound(const QString &invoiceNumber);

// --- Show Transaction and the search
MsgRequest invalidTransactionDate();
MsgRequest noTransactionsFound();
MsgRequest noCriteriaSelected();
// A criteria row whose From or To is no date or number: titled "Search For " and the criteria form's caption.
MsgRequest searchValueInvalid(const QString &formCaption, const QString &row, const QString &which, const QString &text,
                              bool date);
MsgRequest searchFailed(const QString &formCaption, const QString &description);

// --- Stock movements
MsgRequest tooManyMovements(const QString &modeText, std::int64_t count);

// --- Statistics
MsgRequest budgetNotNumber();

// --- Side views
MsgRequest sideViewFailed(const QString &description);

} // namespace AccountMessages
