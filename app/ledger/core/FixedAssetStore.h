#pragma once
// The fixed asset register's records: one FixedAssets row per asset, keyed by
// its serial number, and its items in FixedAssetsDetails (Destination = the
// serial number). The register keeps no company column.
//
// The items travel in one column layout, the window grid's, for loading,
// saving and Delete alike (AssetItemColumn). A save replaces the stored asset
// and every item by what it is given, in one transaction: an empty serial
// number is refused; an item whose description is blank is no item; a date
// that is not a valid date is stored empty; an amount that is no number is 0;
// a period or audit-trail number outside its field's range is refused with the
// engine's Overflow (nothing is then changed).
// Values are bound, so a serial number holding a quote saves like any other.
//
// An asset is saved under its serial number trimmed. It is found again by that
// number, and also by the number exactly as given, so an asset brought in from
// another file with blanks about its number shows its header and its items
// when picked from the list; its save then replaces that row (and its items)
// by the one under the trimmed number instead of leaving it beside it.

#include "errors/message_sink.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class Database;

// The items grid's columns (0 is the grid's fixed column).
enum AssetItemColumn {
    ItemId = 0,
    ItemDesc = 1,
    ItemQtyIssued = 2,
    ItemReference = 3,
    ItemStockCode = 4,
    ItemDestination = 5, // hidden, not saved
    ItemDate = 6,
    ItemPeriod = 7,
    ItemAuditTrail = 8,
    ItemDocType = 9,
    ItemSerialNo = 10,
    ItemCost = 11,
    AssetItemColumns = 12
};

// One item as text, cell by cell.
using AssetItem = std::array<QString, AssetItemColumns>;

// The header boxes as text.
struct FixedAsset {
    QString serialNumber;
    QString description;
    QString stockCode;
    QString assignedTo; // MachineName
    QString supplierStockCode;
    QString invoiceNumber;
    QString acquireDate;
    QString disposeDate;
    QString cost;
    QString accumulatedDepreciation;
    QString bookValue;
};

QStringList fixedAssetSerialNumbers(Database &db);
// The asset under the number trimmed, else under the number as given.
std::optional<FixedAsset> loadFixedAsset(Database &db, const QString &serialNumber);
// The items by description, under the number trimmed or as given.
std::vector<AssetItem> loadAssetItems(Database &db, const QString &serialNumber);

struct AssetSave {
    bool saved = false;
    std::optional<MsgRequest> refusal;
};
// The asset as the window read it (its header and its items, each when the
// window loaded it), so that a save keeps what another clerk saved on the
// same asset meanwhile.
struct AssetAsRead {
    QString serialNumber; // trimmed
    std::optional<FixedAsset> header;
    std::optional<std::vector<AssetItem>> items;
};
// Raises the engine's error when the database refuses (nothing is then changed).
// Given the asset as read under the serial number saved: a header field the
// clerk left as read takes the value stored now; an item the clerk left as
// read is written as stored now (gone when another clerk's save removed it),
// an item stored since the read (another clerk's) stays, and the items the
// clerk added, changed or emptied are the clerk's. Where both clerks changed
// one field or item, the later save wins.
AssetSave saveFixedAsset(Database &db, const FixedAsset &asset, const std::vector<AssetItem> &items,
                         const AssetAsRead &read = {});
