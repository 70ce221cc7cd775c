// The fixed asset register's save with two clerks on one asset: each window
// read the asset, the other clerk saved it meanwhile.

#include "ledger/ledger_fixture.h"

#include "ledger/core/FixedAssetStore.h"

namespace {

class FixedAssetStoreTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        sql("INSERT INTO FixedAssets (SerialNumber, StockCode, Description, MachineName, InvoiceNumber) VALUES "
            "('SN-1', 'LAP', 'Laptop', 'Anna', 'INV-1')");
        sql("INSERT INTO FixedAssetsDetails (Destination, QtyIssued, Reference, StockCode, [Desc]) VALUES "
            "('SN-1', 1, 'R1', 'RAM', 'Memory'), ('SN-1', 1, 'R2', 'SSD', 'Disk'), ('SN-1', 1, 'R3', 'BAT', "
            "'Battery')");
    }

    // What a clerk's window holds after picking the asset.
    AssetAsRead opened() const
    {
        AssetAsRead read;
        read.serialNumber = QStringLiteral("SN-1");
        read.header = loadFixedAsset(*db, read.serialNumber);
        read.items = loadAssetItems(*db, read.serialNumber);
        return read;
    }

    static AssetItem *item(std::vector<AssetItem> &items, const char *desc)
    {
        for (AssetItem &i : items)
            if (i[ItemDesc] == QLatin1String(desc)) return &i;
        return nullptr;
    }

    QString header() const
    {
        return db
                ->scalar(QStringLiteral("SELECT Description || '|' || MachineName || '|' || InvoiceNumber FROM "
                                        "FixedAssets"))
                .toText();
    }
    QString items() const
    {
        return db
                ->scalar(QStringLiteral("SELECT group_concat(x, ', ') FROM (SELECT [Desc] || ':' || Reference AS x "
                                        "FROM FixedAssetsDetails WHERE Destination = 'SN-1' ORDER BY [Desc])"))
                .toText();
    }
};

// Ben changes the description, an item's reference, removes one item and adds
// another; Anna, whose window still shows the asset as she read it, changes
// who it is assigned to, another item's reference, and adds an item of her
// own. Both clerks' changes stand; nothing Ben removed comes back.
TEST_F(FixedAssetStoreTest, TwoClerksSavingOneAssetKeepEachOthersChanges)
{
    const AssetAsRead anna = opened();
    const AssetAsRead ben = opened();

    FixedAsset benHeader = *ben.header;
    benHeader.description = QStringLiteral("Laptop 14in");
    std::vector<AssetItem> benItems = *ben.items;
    (*item(benItems, "Memory"))[ItemReference] = QStringLiteral("R1b");
    AssetItem *battery = item(benItems, "Battery");
    ASSERT_TRUE(battery);
    for (int c = 1; c < AssetItemColumns; ++c) (*battery)[std::size_t(c)].clear();
    AssetItem mouse{};
    mouse[ItemDesc] = QStringLiteral("Mouse");
    mouse[ItemReference] = QStringLiteral("R4");
    benItems.push_back(mouse);
    ASSERT_TRUE(saveFixedAsset(*db, benHeader, benItems, ben).saved);
    ASSERT_EQ(items(), "Disk:R2, Memory:R1b, Mouse:R4");

    FixedAsset annaHeader = *anna.header;
    annaHeader.assignedTo = QStringLiteral("Carl");
    std::vector<AssetItem> annaItems = *anna.items;
    (*item(annaItems, "Disk"))[ItemReference] = QStringLiteral("R2a");
    AssetItem bag{};
    bag[ItemDesc] = QStringLiteral("Bag");
    bag[ItemReference] = QStringLiteral("R5");
    annaItems.push_back(bag);
    ASSERT_TRUE(saveFixedAsset(*db, annaHeader, annaItems, anna).saved);

    EXPECT_EQ(header(), "Laptop 14in|Carl|INV-1");
    EXPECT_EQ(items(), "Bag:R5, Disk:R2a, Memory:R1b, Mouse:R4");
    EXPECT_EQ(scalar("SELECT count(*) FROM FixedAssets").toLongLong(), 1);
}

// Without a read of this asset (a new asset typed, or another serial number
// read) the window's asset and items are written as they are.
TEST_F(FixedAssetStoreTest, ASaveWithoutAReadOfTheAssetWritesWhatTheWindowShows)
{
    const AssetAsRead read = opened();
    FixedAsset shown = *read.header;
    shown.description = QStringLiteral("Desktop");
    AssetItem only{};
    only[ItemDesc] = QStringLiteral("Screen");
    only[ItemReference] = QStringLiteral("R9");
    AssetAsRead other;
    other.serialNumber = QStringLiteral("SN-2");
    other.header = read.header;
    other.items = read.items;
    for (const AssetAsRead &r : {AssetAsRead{}, other}) {
        ASSERT_TRUE(saveFixedAsset(*db, shown, {only}, r).saved);
        EXPECT_EQ(header(), "Desktop|Anna|INV-1");
        EXPECT_EQ(items(), "Screen:R9");
    }
}

} // namespace
