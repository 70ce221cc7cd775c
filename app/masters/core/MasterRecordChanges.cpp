#include "masters/core/MasterRecordChanges.h"

#include "masters/messages.h"
#include "picklists/messages.h"
#include "shell/core/master_lookups.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "db/engine_errors.h"
#include "db/sessions.h"
#include "db/sql_names.h"
#include "db/transaction.h"
#include "errors/error_texts.h"

namespace {

// The kind as HasNoTransactions names it.
QString transactionKind(MasterKind kind)
{
    return kind == MasterKind::Stock ? QStringLiteral("StockMast") : masterTable(kind);
}

} // namespace

QString masterTable(MasterKind kind)
{
    switch (kind) {
    case MasterKind::Debtors:
        return QStringLiteral("Debtors");
    case MasterKind::Creditors:
        return QStringLiteral("Creditors");
    case MasterKind::GeneralLedger:
        return QStringLiteral("GeneralLedger");
    case MasterKind::Stock:
        break;
    }
    return QStringLiteral("StockMast");
}

QString masterNameField(MasterKind kind)
{
    return kind == MasterKind::Stock ? QStringLiteral("StockName") : QStringLiteral("LedgName");
}

bool editedByAnotherSession(Database &db, const QString &table, std::int64_t rowId, std::int64_t ownSessionId)
{
    return RowLocks::kept(db) && RowLocks::otherHolder(db, table, rowId, ownSessionId) != 0;
}

MasterChange deleteMasterRecord(Database &db, const QString &companyCode, MasterKind kind, std::int64_t id,
                                std::int64_t ownSessionId)
{
    const QString table = masterTable(kind);
    Transaction t(db);
    Statement row(
            db, QStringLiteral("SELECT BranchCode, Code FROM %1 WHERE ID = ? AND CompanyCode = ?").arg(sqlName(table)));
    row.bindAll({Variant(static_cast<long long>(id)), Variant(companyCode)});
    if (!row.step()) return {false, MastersMessages::noRecordToDelete()};
    const QString branch = row.readText(0);
    const QString code = row.readText(1);
    if (!HasNoTransactions(db, companyCode, transactionKind(kind), branch, code))
        return {false, PickListMessages::transactionRecordsExist()};
    if (editedByAnotherSession(db, table, id, ownSessionId)) throwTavError(3260, table);
    db.execute(QStringLiteral("DELETE FROM %1 WHERE ID = ? AND CompanyCode = ?").arg(sqlName(table)),
               {Variant(static_cast<long long>(id)), Variant(companyCode)});
    t.commit();
    return {true, std::nullopt};
}

MasterChange renameMasterRecord(Database &db, const QString &companyCode, MasterKind kind, std::int64_t id,
                                const QString &newName)
{
    const QString name = newName.trimmed();
    if (name.isEmpty()) return {};
    try {
        Transaction t(db);
        const int n = db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ? AND CompanyCode = ?")
                                         .arg(sqlName(masterTable(kind)), sqlName(masterNameField(kind))),
                                 {Variant(name), Variant(static_cast<long long>(id)), Variant(companyCode)});
        t.commit();
        // No row renamed: another clerk deleted the record since it was shown.
        if (n == 0) return {false, MastersMessages::unableToUpdateName(errorDescription(3167))};
        return {true, std::nullopt};
    } catch (const TavError &e) {
        return {false, MastersMessages::unableToUpdateName(e.description())};
    }
}
