#include "stock/core/SerialMoves.h"

#include "db/database.h"
#include "db/statement.h"
#include "value/conversions.h"

#include "shell/core/CompanySettings.h"

#include "base/tav_error.h"

namespace {
// A unit registered out of stock cannot be issued, nor one in stock received:
// another posting moved it after this document captured it, and moving it
// again would count its quantity and cost twice. Nor can a unit be issued
// (or transferred) from a branch other than the one it stands at: another
// clerk's transfer took it there, and issuing it from here would take it out
// of this branch's stock while the other branch kept it.
void refuseUnitMovedMeanwhile(Database &db, const Variant &unitId, const SerialMove &move, const QString &serial,
                              bool issue)
{
    Statement s(db, QStringLiteral("SELECT COALESCE(InStock, 0) <> 0, BranchCode FROM SerialNumbers WHERE ID = ? AND "
                                   "CompanyCode = ?"));
    s.bindAll({unitId, move.company});
    const bool found = s.step();
    const bool inStock = found && s.value(0).toBool();
    const QString standsAt = found ? s.value(1).toText().trimmed() : QString();
    if (inStock != issue)
        throw TavError(kSerialStepFailed,
                       QStringLiteral("Serial Number %1 of item %2 is %3 - it has been %4 since it was captured.")
                               .arg(serial, move.stockCode.trimmed(),
                                    issue ? QStringLiteral("no longer in stock") : QStringLiteral("already in stock"),
                                    issue ? QStringLiteral("issued") : QStringLiteral("received")),
                       QStringLiteral("Updating Serial Numbers"));
    // A unit whose register row names no branch is taken where it is issued.
    const QString from = NormaliseBranchCode(move.branch);
    if (issue && !standsAt.isEmpty() && NormaliseBranchCode(standsAt) != from)
        throw TavError(kSerialStepFailed,
                       QStringLiteral("Serial Number %1 of item %2 is no longer at branch %3 - it has been moved since "
                                      "it was captured.")
                               .arg(serial, move.stockCode.trimmed(), from),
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
            refuseUnitMovedMeanwhile(db, unitId, move, u.serial, arrival == UnitArrival::Issued);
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
