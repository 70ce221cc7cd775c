#include "stock/core/SerialMoves.h"

#include "db/database.h"
#include "db/statement.h"
#include "value/conversions.h"

#include <cmath>

std::vector<CapturedUnit> capturedUnits(Database &db, const QString &company, const QString &docKey,
                                        const QString &lineReference, const QString &branch, const QString &stockCode)
{
    Statement &s = db.cached(QStringLiteral(
            "SELECT ID, SerialNumber, WarrantyDurationMonths FROM SerialNumberCapture WHERE CompanyCode = ? AND "
            "DocKey = ? AND Reference = ? AND BranchCode = ? AND StockCode = ? ORDER BY ID"));
    s.bindAll({company, docKey, lineReference, branch, stockCode.trimmed()});
    std::vector<CapturedUnit> out;
    while (s.step()) {
        CapturedUnit u;
        u.captureId = s.readInt64(0);
        u.serial = s.value(1).toText().trimmed();
        u.warrantyMonths = TextToNumber(s.value(2));
        out.push_back(u);
    }
    s.reset();
    return out;
}

void deleteCapturedUnits(Database &db, const QString &company, const QString &docKey, const QString &lineReference)
{
    if (lineReference.isEmpty())
        db.execute(QStringLiteral("DELETE FROM SerialNumberCapture WHERE CompanyCode = ? AND DocKey = ?"),
                   {company, docKey});
    else
        db.execute(QStringLiteral("DELETE FROM SerialNumberCapture WHERE CompanyCode = ? AND DocKey = ? AND "
                                  "Reference = ?"),
                   {company, docKey, lineReference});
}

int ensureCaptureRows(Database &db, const QString &company, const QString &docKey, const QString &lineReference,
                      const QString &branch, const QString &stockCode, double quantity)
{
    const int count = db.scalar(QStringLiteral("SELECT count(*) FROM SerialNumberCapture WHERE CompanyCode = ? AND "
                                               "DocKey = ? AND Reference = ? AND BranchCode = ? AND StockCode = ?"),
                                {company, docKey, lineReference, branch, stockCode.trimmed()})
                              .toLongLong();
    // One row per whole unit by which the quantity exceeds the rows there are.
    const double missing = std::floor(quantity - count);
    for (int i = 0; i < int(missing); ++i)
        db.execute(QStringLiteral("INSERT INTO SerialNumberCapture (CompanyCode, BranchCode, StockCode, Reference, "
                                  "SerialNumber, DocKey) VALUES (?, ?, ?, ?, NULL, ?)"),
                   {company, branch, stockCode.trimmed(), lineReference, docKey});
    return count;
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
