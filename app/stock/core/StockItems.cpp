#include "stock/core/StockItems.h"

#include "masters/messages.h"
#include "stock/messages.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "shell/core/master_lookups.h"
#include "value/conversions.h"

std::optional<MsgRequest> deleteStockItem(Database &db, const QString &company, std::int64_t id)
{
    Transaction t(db);
    Statement row(db, QStringLiteral("SELECT BranchCode, Code FROM StockMast WHERE CompanyCode = ? AND ID = ?"));
    row.bindAll({company, Variant(static_cast<long long>(id))});
    if (!row.step()) return MastersMessages::noRecordToDelete();
    const StockItemKey key{company, row.readText(0), row.readText(1)};
    row.reset();
    if (!HasNoTransactions(db, company, QStringLiteral("StockMast"), key.branch, key.code))
        return StockMessages::transactionRecordsExist();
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
