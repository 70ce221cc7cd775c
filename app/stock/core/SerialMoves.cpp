#include "stock/core/SerialMoves.h"

#include "db/database.h"
#include "db/statement.h"
#include "value/conversions.h"

#include "base/tav_error.h"

namespace {
// A unit registered out of stock cannot be issued, nor one in stock received:
// another posting moved it after this document captured it, and moving it
// again would count its quantity and cost twice.
void refuseUnitMovedMeanwhile(Database &db, const Variant &unitId, const QString &company, const QString &stockCode,
                              const QString &serial, bool issue)
{
    const bool inStock = db.scalar(QStringLiteral("SELECT COALESCE(InStock, 0) <> 0 FROM SerialNumbers WHERE ID = ? "
                                                  "AND CompanyCode = ?"),
                                   {unitId, company})
                                 .toBool();
    if (inStock == issue) return;
    throw TavError(kSerialStepFailed,
                   QStringLiteral("Serial Number %1 of item %2 is %3 - it has been %4 since it was captured.")
                           .arg(serial, stockCode.trimmed(),
                                issue ? QStringLiteral("no longer in stock") : QStringLiteral("already in stock"),
                                issue ? QStringLiteral("issued") : QStringLiteral("received")),
                   QStringLiteral("Updating Serial Numbers"));
}
} // namespace

TavError serialStepError(const TavError &cause, const QString &description, const QString &source)
{
    if (cause.number() != kSerialStepFailed) return TavError(kSerialStepFailed, description, source);
    return TavError(kSerialStepFailed, description + QLatin1Char('\n') + cause.description(), source);
}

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
        if (!unitId.isNull())
            refuseUnitMovedMeanwhile(db, unitId, move.company, move.stockCode, u.serial,
                                     arrival == UnitArrival::Issued);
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
