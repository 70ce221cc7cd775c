#include "supplier_posting/core/NonStockLines.h"

#include "db/database.h"
#include "db/transaction.h"
#include "value/conversions.h"

QString nonStockEntryKey(const QString &company, const QString &supplier, const QString &reference)
{
    // Each part escaped, so no supplier or reference can run into the next part.
    const auto part = [](const QString &text) {
        QString out = text;
        out.replace(u'\\', QStringLiteral("\\\\"));
        out.replace(u':', QStringLiteral("\\:"));
        return out;
    };
    return QStringLiteral("NonStock:%1:%2:%3").arg(part(company), part(supplier), part(reference));
}

std::vector<NonStockLineRow> readNonStockLines(Database &db, const NonStockKey &key)
{
    std::vector<NonStockLineRow> rows;
    Statement s(db, QStringLiteral("SELECT ID, LedgerCode, LedgerName, Description, Amount FROM DrsCrsNonStock WHERE "
                                   "CompanyCode = ? AND AccountCode = ? AND Reference = ? ORDER BY ID"));
    s.bindAll({key.company, key.supplier, key.reference});
    while (s.step())
        rows.push_back({s.readInt64(0), NonBlankText(s.value(1)).trimmed(), s.readText(2), s.readText(3),
                        s.value(4).toCurrency()});
    return rows;
}

std::int64_t saveNonStockLine(Database &db, const NonStockKey &key, const NonStockLineRow &line,
                              const std::optional<vb::Date> &entryDate)
{
    const Variant date = entryDate ? Variant(*entryDate) : Variant::null();
    if (line.id != 0 &&
        db.execute(QStringLiteral("UPDATE DrsCrsNonStock SET LedgerCode = ?, LedgerName = ?, Description = ?, "
                                  "Amount = ?, BranchCode = ?, EntryDate = ? WHERE ID = ? AND CompanyCode = ?"),
                   {line.ledgerCode, line.ledgerName, line.description, Variant(line.amount), key.branch, date,
                    line.id, key.company}) == 1)
        return line.id;
    db.execute(QStringLiteral("INSERT INTO DrsCrsNonStock (CompanyCode, BranchCode, AccountCode, Reference, "
                              "LedgerCode, LedgerName, Description, EntryDate, Amount) VALUES (?, ?, ?, ?, ?, ?, ?, "
                              "?, ?)"),
               {key.company, key.branch, key.supplier, key.reference, line.ledgerCode, line.ledgerName,
                line.description, date, Variant(line.amount)});
    return db.lastInsertRowId();
}

int nonStockLineNumber(Database &db, const NonStockKey &key, std::int64_t id)
{
    const Binds binds{key.company, key.supplier, key.reference, id};
    if (db.scalar(QStringLiteral("SELECT 1 FROM DrsCrsNonStock WHERE CompanyCode = ? AND AccountCode = ? AND "
                                 "Reference = ? AND ID = ?"),
                  binds)
                .isNull())
        return -1;
    return static_cast<int>(db.scalar(QStringLiteral("SELECT COUNT(*) FROM DrsCrsNonStock WHERE CompanyCode = ? AND "
                                                     "AccountCode = ? AND Reference = ? AND ID < ?"),
                                      binds)
                                    .toLongLong());
}

void discardNonStockAllocations(Database &db, const QString &docKey)
{
    if (!docKey.isEmpty()) db.execute(QStringLiteral("DELETE FROM CostLedgerTransTmp WHERE DocKey = ?"), {docKey});
}

void deleteNonStockLine(Database &db, const NonStockKey &key, std::int64_t id, int number)
{
    const QString docKey = nonStockEntryKey(key.company, key.supplier, key.reference);
    Transaction t(db);
    db.execute(QStringLiteral("DELETE FROM DrsCrsNonStock WHERE ID = ? AND CompanyCode = ?"), {id, key.company});
    db.execute(QStringLiteral("DELETE FROM CostLedgerTransTmp WHERE DocKey = ? AND LineItem = ?"), {docKey, number});
    db.execute(QStringLiteral("UPDATE CostLedgerTransTmp SET LineItem = LineItem - 1 WHERE DocKey = ? AND "
                              "LineItem > ?"),
               {docKey, number});
    t.commit();
}

bool carryNonStockLines(Database &db, const NonStockKey &from, const QString &toSupplier)
{
    Transaction t(db);
    // Another entry of that supplier under the reference is its own: it is shown, and nothing is mixed into it.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM DrsCrsNonStock WHERE CompanyCode = ? AND AccountCode = ? AND "
                                  "Reference = ? LIMIT 1"),
                   {from.company, toSupplier, from.reference})
                 .isNull())
        return false;
    db.execute(QStringLiteral("UPDATE DrsCrsNonStock SET AccountCode = ? WHERE CompanyCode = ? AND AccountCode = ? AND "
                              "Reference = ?"),
               {toSupplier, from.company, from.supplier, from.reference});
    db.execute(QStringLiteral("UPDATE CostLedgerTransTmp SET DocKey = ? WHERE DocKey = ?"),
               {nonStockEntryKey(from.company, toSupplier, from.reference),
                nonStockEntryKey(from.company, from.supplier, from.reference)});
    t.commit();
    return true;
}
