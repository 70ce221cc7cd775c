#include "ledger/core/FixedAssetStore.h"

#include "ledger/messages.h"

#include "db/database.h"
#include "db/others_changes.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "value/conversions.h"
#include "value/format.h"
#include "value/locale.h"
#include "value/rounding.h"

namespace {

// A field as its box shows it: empty for Null, a date in the regional short
// date and a number with the regional decimal separator, so that the save,
// which reads the boxes the regional way, stores again what was shown.
QString text(const Variant &v)
{
    if (v.isNull()) return {};
    if (v.type() == Variant::Type::String) return v.toText();
    return vb::CStr(v);
}

// A date box: the date when it holds a valid one, else Null.
Variant dateOf(const QString &t)
{
    vb::Date d;
    if (t.trimmed().isEmpty() || !Locale::parseShortDate(t.trimmed(), d)) return Variant::null();
    return Variant(d);
}

Variant moneyOf(const QString &t) { return Variant(Currency::fromDouble(TextToNumber(Variant(t)))); }

// The two spellings an asset's rows are found under: the serial number
// trimmed, as every save writes it, and the number as given, as a row brought
// in from another file may hold it.
Binds assetKeys(const QString &serialNumber) { return {Variant(serialNumber.trimmed()), Variant(serialNumber)}; }

} // namespace

QStringList fixedAssetSerialNumbers(Database &db)
{
    QStringList list;
    Statement st(db, QStringLiteral("SELECT SerialNumber FROM FixedAssets ORDER BY SerialNumber"));
    while (st.step()) list << text(st.value(0));
    return list;
}

std::optional<FixedAsset> loadFixedAsset(Database &db, const QString &serialNumber)
{
    Statement st(db, QStringLiteral("SELECT SerialNumber, StockCode, SupplierStockCode, AcquireDate, Description, "
                                    "MachineName, InvoiceNumber, DisposeDate, Cost, AccumulatedDepreciation, "
                                    "BookValue FROM FixedAssets WHERE SerialNumber IN (?1, ?2) "
                                    "ORDER BY SerialNumber = ?1 DESC LIMIT 1"));
    st.bindAll(assetKeys(serialNumber));
    if (!st.step()) return std::nullopt;
    FixedAsset a;
    a.serialNumber = text(st.value(0));
    a.stockCode = text(st.value(1));
    a.supplierStockCode = text(st.value(2));
    a.acquireDate = text(st.value(3));
    a.description = text(st.value(4));
    a.assignedTo = text(st.value(5));
    a.invoiceNumber = text(st.value(6));
    a.disposeDate = text(st.value(7));
    a.cost = text(st.value(8));
    a.accumulatedDepreciation = text(st.value(9));
    a.bookValue = text(st.value(10));
    return a;
}

std::vector<AssetItem> loadAssetItems(Database &db, const QString &serialNumber)
{
    std::vector<AssetItem> items;
    Statement st(db, QStringLiteral("SELECT ID, [Desc], QtyIssued, Reference, StockCode, Destination, [Date], Period, "
                                    "AuditTrail, DocType, SerialNo, Cost FROM FixedAssetsDetails "
                                    "WHERE Destination IN (?, ?) ORDER BY [Desc], ID"));
    st.bindAll(assetKeys(serialNumber));
    while (st.step()) {
        AssetItem item;
        for (int c = 0; c < AssetItemColumns; ++c) item[c] = text(st.value(c));
        items.push_back(item);
    }
    return items;
}

AssetSave saveFixedAsset(Database &db, const FixedAsset &shownAsset, const std::vector<AssetItem> &shownItems,
                         const AssetAsRead &read)
{
    AssetSave result;
    const QString serial = shownAsset.serialNumber.trimmed();
    if (serial.isEmpty()) {
        result.refusal = LedgerMessages::noSerialNumber();
        return result;
    }
    Transaction t(db);
    const bool readThis = !read.serialNumber.isEmpty() && read.serialNumber == serial;
    FixedAsset asset = shownAsset;
    if (readThis && read.header)
        if (const std::optional<FixedAsset> now = loadFixedAsset(db, shownAsset.serialNumber)) {
            OthersChanges<FixedAsset> merge(asset, *read.header, *now);
            for (QString FixedAsset::*field :
                 {&FixedAsset::description, &FixedAsset::stockCode, &FixedAsset::assignedTo,
                  &FixedAsset::supplierStockCode, &FixedAsset::invoiceNumber, &FixedAsset::acquireDate,
                  &FixedAsset::disposeDate, &FixedAsset::cost, &FixedAsset::accumulatedDepreciation,
                  &FixedAsset::bookValue})
                merge.keep(field);
        }
    std::vector<AssetItem> items;
    if (readThis && read.items) {
        const std::vector<AssetItem> now = loadAssetItems(db, shownAsset.serialNumber);
        const auto withId = [](const std::vector<AssetItem> &list, const QString &id) -> const AssetItem * {
            for (const AssetItem &item : list)
                if (item[ItemId] == id) return &item;
            return nullptr;
        };
        for (const AssetItem &item : shownItems) {
            const AssetItem *asRead = item[ItemId].isEmpty() ? nullptr : withId(*read.items, item[ItemId]);
            if (!asRead || *asRead != item) {
                items.push_back(item); // the clerk's own: added, changed or emptied
                continue;
            }
            if (const AssetItem *stored = withId(now, item[ItemId])) items.push_back(*stored);
        }
        // Items another clerk stored since the read.
        for (const AssetItem &item : now)
            if (!withId(*read.items, item[ItemId])) items.push_back(item);
    } else {
        items = shownItems;
    }
    // The asset as it was loaded goes, also when it was stored under the
    // number with blanks about it: the asset is written once, trimmed.
    db.execute(QStringLiteral("DELETE FROM FixedAssets WHERE SerialNumber IN (?, ?)"), assetKeys(asset.serialNumber));
    db.execute(QStringLiteral("DELETE FROM FixedAssetsDetails WHERE Destination IN (?, ?)"),
               assetKeys(asset.serialNumber));
    db.execute(QStringLiteral("INSERT INTO FixedAssets (SerialNumber, StockCode, InvoiceNumber, MachineName, "
                              "Description, SupplierStockCode, AcquireDate, DisposeDate, Cost, BookValue, "
                              "AccumulatedDepreciation) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {Variant(serial), Variant(NonBlankText(Variant(asset.stockCode))),
                Variant(NonBlankText(Variant(asset.invoiceNumber))), Variant(NonBlankText(Variant(asset.assignedTo))),
                Variant(NonBlankText(Variant(asset.description))),
                Variant(NonBlankText(Variant(asset.supplierStockCode))), dateOf(asset.acquireDate),
                dateOf(asset.disposeDate), moneyOf(asset.cost), moneyOf(asset.bookValue),
                moneyOf(asset.accumulatedDepreciation)});
    for (const AssetItem &item : items) {
        if (item[ItemDesc].trimmed().isEmpty()) continue;
        // An item written again keeps its ID (unless another row holds it now), so a
        // window that read it before this save still knows it as the same item.
        bool isId = false;
        const qlonglong id = item[ItemId].trimmed().toLongLong(&isId);
        const bool keepId =
                isId && id > 0 &&
                db.scalar(QStringLiteral("SELECT 1 FROM FixedAssetsDetails WHERE ID = ?"), {Variant(id)}).isNull();
        db.execute(QStringLiteral("INSERT INTO FixedAssetsDetails (ID, Destination, QtyIssued, Reference, StockCode, "
                                  "[Desc], [Date], Period, AuditTrail, DocType, SerialNo, Cost) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {keepId ? Variant(id) : Variant::null(), Variant(serial),
                    Variant(TextToNumber(Variant(item[ItemQtyIssued]))), Variant(item[ItemReference]),
                    Variant(item[ItemStockCode]), Variant(item[ItemDesc]), dateOf(item[ItemDate]),
                    Variant(static_cast<long long>(vb::CInt(TextToNumber(Variant(item[ItemPeriod]))))),
                    Variant(vb::CLng(TextToNumber(Variant(item[ItemAuditTrail])))), Variant(item[ItemDocType]),
                    Variant(item[ItemSerialNo]), moneyOf(item[ItemCost])});
    }
    t.commit();
    result.saved = true;
    return result;
}
