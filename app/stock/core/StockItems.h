#pragma once
// Changes to one stock item that the master file makes outside its bound
// fields: deleting it and giving it a new name. Each works on the current
// company's row only and shows nothing; the window asks its questions first
// and shows the refusal returned.

#include "stock/core/StockItemKey.h"

#include "errors/message_sink.h"

#include <QString>
#include <cstdint>
#include <optional>

class Database;

// Deletes the item with this ID in the company, unless its branch and code
// have Issues or Receipts rows of the company. The check and the delete run in
// one short BEGIN IMMEDIATE transaction, the item's branch and code read inside
// it. The refusal is "Transaction Records Exist", or "No Record To Delete!"
// when the company has no such row (any more).
std::optional<MsgRequest> deleteStockItem(Database &db, const QString &company, std::int64_t id);

// The rename's outcome: renamed, left as it was (the prompt cancelled, or an
// empty or blank answer), or refused with "Unable To Update Name".
struct RenameResult {
    bool renamed = false;
    std::optional<MsgRequest> refusal;
};
// Gives the item of company, branch and code the new name, as typed.
RenameResult renameStockItem(Database &db, const StockItemKey &key, const std::optional<QString> &newName);
