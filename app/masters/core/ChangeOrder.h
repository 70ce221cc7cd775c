#pragma once
// Change Order on the purchase-order form: which header value a context
// allocates to every line of the order, and the question asked first ("Are you
// sure that you want to allocate this ... to all intems in the grid?", Yes /
// No). The layout editor's Reset Layout asks its own question.

#include "errors/message_sink.h"

#include <QString>
#include <optional>

enum class PurchaseOrderAllocation { IndentNo, ExchangeRate, LocalFOB, OrderNo, SuppCode, OrderDate, ExpectedDate };

struct AllocationStep {
    PurchaseOrderAllocation allocation;
    MsgRequest question;
};

// The step of a header context ("PurchOrdCaptureIndentNo", ...); none for any other Tag.
std::optional<AllocationStep> allocationOf(const QString &tag);

// "Reset Form Layout": every column shown again, in field order.
MsgRequest resetLayoutQuestion();
