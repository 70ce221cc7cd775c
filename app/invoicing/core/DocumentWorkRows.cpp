#include "invoicing/core/DocumentWorkRows.h"

#include "invoicing/core/DocumentModel.h"
#include "stock/core/SerialCapture.h"

#include "db/database.h"
#include "db/transaction.h"

namespace DocumentWorkRows {

void deleteDocument(Database &db, const QString &companyCode, const QString &docKey)
{
    if (docKey.isEmpty()) return;
    Transaction t(db);
    db.execute(QStringLiteral("DELETE FROM CostLedgerTransTmp WHERE DocKey = ?"), {Variant(docKey)});
    deleteCapturedUnits(db, companyCode, docKey);
    t.commit();
}

void deleteLine(Database &db, const QString &companyCode, const QString &docKey, std::int64_t lineId)
{
    if (docKey.isEmpty()) return;
    Transaction t(db);
    deleteCostLedgerLine(db, docKey, lineId);
    deleteCapturedUnits(db, companyCode, docKey, lineWorkReference(lineId));
    t.commit();
}

void deleteCostLedgerLine(Database &db, const QString &docKey, std::int64_t lineId)
{
    if (docKey.isEmpty()) return;
    db.execute(QStringLiteral("DELETE FROM CostLedgerTransTmp WHERE DocKey = ? AND LineItem = ?"),
               {Variant(docKey), Variant(static_cast<long long>(lineId))});
}

int costLedgerRows(Database &db, const QString &docKey, std::int64_t lineId)
{
    return int(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CostLedgerTransTmp WHERE DocKey = ? AND LineItem = ?"),
                         {Variant(docKey), Variant(static_cast<long long>(lineId))})
                       .toLongLong());
}

} // namespace DocumentWorkRows
