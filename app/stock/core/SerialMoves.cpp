#include "stock/core/SerialMoves.h"

#include "db/database.h"
#include "db/statement.h"
#include "value/conversions.h"

int moveUnits(Database &db, const SerialMove &move, UnitArrival arrival, const std::vector<CapturedUnit> &units)
{
    const bool transfer = arrival == UnitArrival::Issued && !move.toBranch.isEmpty();
    const bool inStock = arrival != UnitArrival::Issued || transfer;
    const QString salesAccount = NonBlankText(Variant(move.salesCode));
    int moved = 0;
    for (const CapturedUnit &u : units) {
        if (u.serial.isEmpty()) continue;
        const Variant unitId =
                db.scalar(QStringLiteral("SELECT ID FROM SerialNumbers WHERE CompanyCode = ? AND StockCode = ? AND "
                                         "SerialNo = ? ORDER BY ID LIMIT 1"),
                          {move.company, move.stockCode, u.serial});
        if (unitId.isNull()) {
            db.execute(QStringLiteral("INSERT INTO SerialNumbers (CompanyCode, BranchCode, SerialNo, StockCode, "
                                      "[Desc], [Date], WarrantyDurationMonths, InStock) VALUES (?, ?, ?, ?, ?, ?, "
                                      "?, ?)"),
                       {move.company, transfer ? move.toBranch : move.branch, u.serial, move.stockCode, move.stockName,
                        Variant(move.date), u.warrantyMonths, inStock});
        } else if (transfer || arrival == UnitArrival::ReceivedIntoBranch) {
            db.execute(QStringLiteral("UPDATE SerialNumbers SET InStock = ?, BranchCode = ? WHERE ID = ? AND "
                                      "CompanyCode = ?"),
                       {inStock, transfer ? move.toBranch : move.branch, unitId, move.company});
        } else {
            db.execute(QStringLiteral("UPDATE SerialNumbers SET InStock = ? WHERE ID = ? AND CompanyCode = ?"),
                       {inStock, unitId, move.company});
        }
        Statement &s = db.cached(QStringLiteral(
                "INSERT INTO SerialNumberTransactions (CompanyCode, BranchCode, SerialNo, StockCode, Destination, "
                "[Date], SalesAccount, Reference, DocType, Period, DestinationType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?)"));
        s.bindAll({move.company, move.branch, u.serial, move.stockCode, move.destination, Variant(move.date),
                   salesAccount, move.reference, move.docType, move.period,
                   move.destinationType.isEmpty() ? Variant::null() : Variant(move.destinationType)});
        s.execute();
        ++moved;
    }
    return moved;
}

QString jobCardCustomer(Database &db, const QString &company, const QString &jobCardNo)
{
    Statement &s =
            db.cached(QStringLiteral("SELECT CustCode FROM JobCards WHERE CompanyCode = ? AND JobCardNo = ? LIMIT 1"));
    s.bindAll({company, jobCardNo.trimmed()});
    QString customer;
    if (s.step()) customer = NonBlankText(s.value(0));
    s.reset();
    return customer;
}
