#pragma once
// The texts of the bill-of-materials cost update and of the production reports
// window: what they tell the clerk, as values a window shows.

#include "errors/message_sink.h"

#include <QString>

namespace FinishedGoodsMessages {

// After the foreign prices were copied ("Foreign Costs Successfully Updated").
MsgRequest foreignCostsUpdated();
// After the local costs were copied from the last price paid, the projected
// cost or the weighted average cost, under the same title as the foreign
// prices' message ("Foreign Costs Successfully Updated").
MsgRequest localCostsFromLastPaid();
MsgRequest localCostsFromProjected();
MsgRequest localCostsFromWeighted();
// No line of the company's bills lies in the range ("Nothing Updated").
MsgRequest nothingInRange(const QString &from, const QString &to);
// Lines lie in the range, but none has a stock item at its branch ("Nothing Updated").
MsgRequest noStockItemInRange(const QString &from, const QString &to);
// The update failed and was rolled back; `description` is the error's own text.
MsgRequest costUpdateFailed(const QString &description);
// A row dropped on the cost update from anything but the bills-of-material list.

// The variance report's date checks.
MsgRequest invalidFromDate();
MsgRequest invalidToDate();

} // namespace FinishedGoodsMessages
