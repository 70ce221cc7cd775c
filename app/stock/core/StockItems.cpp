#include "stock/core/StockItems.h"

#include "stock/messages.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"

bool stockItemHasMovements(Database &db, const StockItemKey &key)
{
    const Binds binds{key.company, key.branch, key.code};
    if (!db.scalar(QStringLiteral("SELECT 1 FROM Issues WHERE CompanyCode = ? AND BranchCode = ? AND StockCode = ? "
                                  "LIMIT 1"),
                   binds)
                 .isNull())
        return true;
    return !db.scalar(QStringLiteral("SELECT 1 FROM Receipts WHERE CompanyCode = ? AND BranchCode = ? AND StockCode = "
                                     "? LIMIT 1"),
                      binds)
                    .isNull();
}

std::optional<MsgRequest> deleteStockItem(Database &db, const QString &company, std::int64_t id)
{
    Transaction t(db);
    Statement row(db, QStringLiteral("SELECT BranchCode, Code FROM StockMast WHERE CompanyCode = ? AND ID = ?"));
    row.bindAll({company, Variant(static_cast<long long>(id))});
    if (!row.step()) return StockMessages::noRecordToDelete();
    const StockItemKey key{company, row.readText(0), row.readText(1)};
    row.reset();
    if (stockItemHasMovements(db, key)) return StockMessages::transactionRecordsExist();
    db.execute(QStringLiteral("DELETE FROM StockMast WHERE CompanyCode = ? AND ID = ?"),
               {company, Variant(static_cast<long long>(id))});
    t.commit();
    return std::nullopt;
}

RenameResult renameStockItem(Database &db, const StockItemKey &key, const std::optional<QString> &newName)
{
    if (!newName || IsBlank(*newName)) return {};
    try {
        const int changed = db.execute(QStringLiteral("UPDATE StockMast SET StockName = ? WHERE CompanyCode = ? AND "
                                                      "BranchCode = ? AND Code = ?"),
                                       {*newName, key.company, key.branch, key.code});
        return {changed > 0, std::nullopt};
    } catch (const TavError &e) {
        return {false, StockMessages::unableToUpdateName(e.description())};
    }
}
