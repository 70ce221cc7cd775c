#pragma once
// Messages of the sales orders and quotations. Texts verbatim.

#include "errors/message_sink.h"

#include <QString>

namespace SalesOrderMessages {

// --- Saving an order
MsgRequest customerNotFound(const QString &customer, const QString &branch);
MsgRequest customerMismatch();
MsgRequest stockNotFound(const QString &stockCode, const QString &branch);

// --- Line capture
MsgRequest dropIncompatible();

} // namespace SalesOrderMessages
