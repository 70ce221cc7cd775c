#include "stock/core/SerialCapture.h"

#include "stock/messages.h"

#include "db/database.h"
#include "db/recordset.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The binds of the statements below that pick one line's capture rows
// ("CompanyCode = ? AND DocKey = ? AND Reference = ? AND BranchCode = ? AND
// StockCode = ?").
Binds lineBinds(const CaptureKey &k)
{
    return {Variant(k.company), Variant(k.docKey), Variant(k.reference), Variant(k.branch),
            Variant(k.stockCode.trimmed())};
}

int lineRowCount(Database &db, const CaptureKey &k)
{
    return int(db.scalar(QStringLiteral("SELECT count(*) FROM SerialNumberCapture WHERE CompanyCode = ? AND DocKey = ? "
                                        "AND Reference = ? AND BranchCode = ? AND StockCode = ?"),
                         lineBinds(k))
                       .toLongLong());
}

} // namespace

std::vector<CapturedUnit> capturedUnits(Database &db, const CaptureKey &key)
{
    Statement &s = db.cached(QStringLiteral(
            "SELECT ID, SerialNumber, WarrantyDurationMonths FROM SerialNumberCapture WHERE CompanyCode = ? AND "
            "DocKey = ? AND Reference = ? AND BranchCode = ? AND StockCode = ? ORDER BY ID"));
    s.bindAll(lineBinds(key));
    std::vector<CapturedUnit> out;
    while (s.step()) {
        CapturedUnit u;
        u.captureId = s.readInt64(0);
        u.serial = s.value(1).toText().trimmed();
        u.warrantyMonths = int(s.readInt64(2));
        out.push_back(u);
    }
    s.reset();
    return out;
}

std::vector<CapturedUnit> capturedUnits(Database &db, const QString &company, const QString &docKey,
                                        const QString &lineReference, const QString &branch, const QString &stockCode)
{
    return capturedUnits(db, CaptureKey{company, docKey, lineReference, branch, stockCode});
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

void deleteCapturedUnits(Database &db, const CaptureKey &key)
{
    db.execute(QStringLiteral("DELETE FROM SerialNumberCapture WHERE CompanyCode = ? AND DocKey = ? AND Reference = ? "
                              "AND BranchCode = ? AND StockCode = ?"),
               lineBinds(key));
}

void moveCapturedUnits(Database &db, const QString &company, const QString &fromDocKey, const QString &fromReference,
                       const QString &toDocKey, const QString &toReference)
{
    Transaction t(db);
    deleteCapturedUnits(db, company, toDocKey, toReference);
    db.execute(QStringLiteral("UPDATE SerialNumberCapture SET DocKey = ?, Reference = ? WHERE CompanyCode = ? AND "
                              "DocKey = ? AND Reference = ?"),
               {toDocKey, toReference, company, fromDocKey, fromReference});
    t.commit();
}

CaptureTopUp topUpCaptureRows(Database &db, const CaptureKey &key, double quantity)
{
    CaptureTopUp out;
    if (key.stockCode.trimmed().isEmpty()) {
        out.refusal = StockMessages::serialsNeedStockCode();
        return out;
    }
    Transaction t(db);
    out.rowsBefore = lineRowCount(db, key);
    const double missing = std::floor(quantity - out.rowsBefore);
    out.added = missing > 0 ? int(std::min(missing, double(std::numeric_limits<int>::max()))) : 0;
    for (int i = 0; i < out.added; ++i)
        db.execute(QStringLiteral("INSERT INTO SerialNumberCapture (CompanyCode, BranchCode, StockCode, Reference, "
                                  "SerialNumber, DocKey) VALUES (?, ?, ?, ?, NULL, ?)"),
                   {key.company, key.branch, key.stockCode.trimmed(), key.reference, key.docKey});
    t.commit();
    if (out.rowsBefore > quantity) out.warning = StockMessages::serialCountMismatch(quantity, out.rowsBefore);
    return out;
}

std::unique_ptr<Recordset> openCaptureRows(Database &db, const CaptureKey &key)
{
    return std::make_unique<Recordset>(
            db,
            QStringLiteral("SELECT * FROM SerialNumberCapture WHERE CompanyCode = ? AND DocKey = ? AND Reference = ? "
                           "AND BranchCode = ? AND StockCode = ? ORDER BY ID"),
            RecordsetType::Dynaset, lineBinds(key));
}

std::optional<UnitSelection> unitsForSelection(Database &db, const CaptureKey &key)
{
    if (lineRowCount(db, key) <= 0) return std::nullopt;
    // A unit is chosen when one of the line's capture rows holds its serial number.
    Binds binds = lineBinds(key);
    binds.insert(binds.end(), {Variant(key.company), Variant(key.branch), Variant(key.stockCode.trimmed())});
    Statement s(db, QStringLiteral("SELECT u.SerialNo, u.Location, EXISTS (SELECT 1 FROM SerialNumberCapture c "
                                   "WHERE c.CompanyCode = ? AND c.DocKey = ? AND c.Reference = ? AND c.BranchCode = ? "
                                   "AND c.StockCode = ? AND trim(c.SerialNumber) = trim(u.SerialNo)) FROM "
                                   "SerialNumbers u WHERE u.CompanyCode = ? AND u.BranchCode = ? AND u.StockCode = ? "
                                   "AND u.InStock ORDER BY u.SerialNo"));
    s.bindAll(binds);
    UnitSelection out;
    while (s.step()) {
        SelectableUnit unit;
        unit.serial = s.value(0).toText().trimmed();
        unit.entry = s.value(1).toText() + QStringLiteral(" [") + s.value(0).toText() + u']';
        (s.readInt64(2) ? out.selected : out.unselected).push_back(unit);
    }
    return out;
}

SelectionWriteBack writeSelectedSerials(Database &db, const CaptureKey &key, const QStringList &serials)
{
    SelectionWriteBack out;
    out.chosen = int(serials.size());
    Transaction t(db);
    std::vector<std::int64_t> ids;
    for (const CapturedUnit &u : capturedUnits(db, key)) ids.push_back(u.captureId);
    out.captureRows = int(ids.size());
    for (; out.written < out.chosen && size_t(out.written) < ids.size(); ++out.written)
        db.execute(QStringLiteral("UPDATE SerialNumberCapture SET SerialNumber = ? WHERE ID = ? AND CompanyCode = ?"),
                   {NonBlankText(Variant(serials[out.written])),
                    Variant(static_cast<long long>(ids[size_t(out.written)])), Variant(key.company)});
    // A row after the chosen ones that holds a unit the lists offered (a unit
    // of the item in stock at the branch) is emptied: that unit was either
    // taken off the right list or has just been written into an earlier row,
    // and kept here it would be issued against the clerk's choice, or twice.
    // Any other content (a serial number of no unit in stock) stays.
    for (size_t i = size_t(out.written); i < ids.size(); ++i)
        db.execute(QStringLiteral("UPDATE SerialNumberCapture SET SerialNumber = NULL WHERE ID = ? AND CompanyCode "
                                  "= ? AND EXISTS (SELECT 1 FROM SerialNumbers u WHERE u.CompanyCode = ? AND "
                                  "u.BranchCode = ? AND u.StockCode = ? AND u.InStock AND trim(u.SerialNo) = "
                                  "trim(SerialNumberCapture.SerialNumber))"),
                   {Variant(static_cast<long long>(ids[i])), Variant(key.company), Variant(key.company),
                    Variant(key.branch), Variant(key.stockCode.trimmed())});
    t.commit();
    return out;
}
