#include "stock/core/ReceiptsBatches.h"

#include "db/database.h"
#include "db/statement.h"
#include "shell/core/OpenDatabases.h"

namespace {

Binds keyBinds(const ReceiptsBatchKey &key)
{
    return {NormaliseCompanyCode(key.company), key.reference.trimmed(), NormaliseBranchCode(key.branch), key.user};
}

} // namespace

std::vector<MovementLine> readReceiptsBatch(Database &db, const ReceiptsBatchKey &key)
{
    Statement s(db,
                QStringLiteral(
                        "SELECT ID, BranchCode, CompanyCode, Destination, SalesAccount, StockCode, "
                        "QtyReceived, Reference, [Desc], [Date], NewSellPrice, TotalSell, Cost, "
                        "TotalCost, RSL, Period, AuditTrail, DocType, [User] FROM ReceiptsBatch WHERE "
                        "CompanyCode = ? AND Reference = ? AND BranchCode = ? AND [User] = ? ORDER BY StockCode, ID"));
    s.bindAll(keyBinds(key));
    std::vector<MovementLine> lines;
    while (s.step()) {
        MovementLine l;
        l.lineId = s.value(0).toLongLong();
        l.branchCode = s.value(1).toText();
        l.companyCode = s.value(2).toText();
        l.destination = s.value(3).toText();
        l.salesAccount = s.value(4).toText();
        l.stockCode = s.value(5).toText();
        l.quantity = s.value(6).toDouble();
        l.reference = s.value(7).toText();
        l.description = s.value(8).toText();
        if (!s.value(9).isNull()) l.date = s.value(9).toDate();
        l.unitSell = s.value(10).toCurrency();
        l.totalSell = s.value(11).toCurrency();
        l.unitCost = s.value(12).toDouble();
        l.totalCost = s.value(13).toCurrency();
        l.rsl = s.value(14).toText();
        l.period = int(s.value(15).toLongLong());
        l.auditTrail = s.value(16).toLongLong();
        l.docType = s.value(17).toText();
        l.user = s.value(18).toText();
        lines.push_back(std::move(l));
    }
    return lines;
}

void deleteReceiptsBatch(Database &db, const ReceiptsBatchKey &key)
{
    db.execute(QStringLiteral("DELETE FROM ReceiptsBatch WHERE CompanyCode = ? AND Reference = ? AND BranchCode = ? "
                              "AND [User] = ?"),
               keyBinds(key));
}

void deleteReceiptsBatchOfEveryUser(Database &db, const ReceiptsBatchKey &key)
{
    Binds binds = keyBinds(key);
    binds.pop_back();
    db.execute(QStringLiteral("DELETE FROM ReceiptsBatch WHERE CompanyCode = ? AND Reference = ? AND BranchCode = ?"),
               binds);
}
