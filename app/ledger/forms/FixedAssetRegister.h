#pragma once
// The fixed asset register FixedAssetRegister ("Fixed Asset Register"): one
// asset by its serial number (cbo_SerialNo lists the stored ones; a new one
// is typed), its header boxes and the grid of its items. "&Accept" asks
// "Do you want to save these changes" and replaces the stored asset and all
// its items by what the window shows (keeping what another clerk saved on the
// asset since the window read it: saveFixedAsset), then closes; "&Delete" empties the
// grid's current item (gone from the store at the next save); "&Add New"
// empties the window for a new asset; "&Exit" (or the close box) closes,
// asking first whether to save when the boxes or the items were changed since
// the asset was read or the window emptied; choosing an asset from the list
// over such changes asks the same first, and so does a number typed anew
// over items edited that would give way to the number's own. Leaving
// the serial number box takes up its stored items when the number is another
// than the one the grid holds items for (so items edited meanwhile stay),
// except that items typed for a new asset stay when the number has none
// stored. The grid
// keeps one column layout for loading, saving and Delete (AssetItemColumn):
// ID, description, quantity, reference, stock code, (hidden destination),
// date, period, audit trail, document type, serial number, cost.

#ifndef Q_MOC_RUN
#include "ledger/core/FixedAssetStore.h"
#endif

#include "ui/MdiChild.h"

#include <memory>
#include <optional>

class Database;
class QComboBox;
class QLineEdit;
class QTableWidget;
class TaMainMenu;

class FixedAssetRegister : public MdiChild {
    Q_OBJECT

public:
    explicit FixedAssetRegister(std::shared_ptr<Database> db, QWidget *parent = nullptr);
    ~FixedAssetRegister() override;

    static QString instanceName();
    static FixedAssetRegister *open();
    // The main menu's "Fixed Assets" (right 43, checked by the menu).
    static void openFromMenu(TaMainMenu &menu);

    QTableWidget *grid() const { return grdAssetItems; }
    FixedAsset headerValues() const;
    std::vector<AssetItem> itemValues() const;

public slots:
    void cbo_SerialNo_Click();
    void LoadAssetItems();
    void ClearText();
    void Accept_Click();
    void Delete_Click();
    void Add_Click();
    void Cancel_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Saves what the window shows (no question); true when stored. A failure
    // or refusal is shown and the window stays.
    bool saveShown();
    // The header boxes (the serial number left out) and the item rows that
    // hold anything, as they stand now.
    QStringList headerTexts() const;
    std::vector<AssetItem> shownItems() const;
    bool hasUnsavedChanges() const;
    // Changes not saved asked about before they would go: true when the
    // window may go on (nothing to ask, Yes and saved, or No).
    bool changesSettled();
    void setItems(const std::vector<AssetItem> &items);
    // True when a row of the grid is a stored item (it has its ID).
    bool showsStoredItems() const;
    // Starts the record of what was read when the serial number is another than the one read.
    void noteRead();
    void keepBlankRow();
    void serialNumberLeft();
    // Before the asset shown gives way to the number next (the box's text):
    // its changes not saved are asked about, as on leaving. Yes saves them to
    // the asset they were made on, No drops them; false (Cancel, or a save that
    // failed) keeps that asset shown with them.
    bool settleChangesBefore(const QString &next);
    // A number of the list typed over the one the list shows.
    bool listedNumberTypedOver(const QString &typed) const;
    // A serial number typed into its box and not taken up yet is taken up as
    // leaving the box takes it up; false when the asset shown stays (Cancel,
    // or a save that failed).
    bool typedSerialNumberTakenUp();
    // After a save that leaves the window open: the list offers the asset saved.
    void offerSavedAsset();
    // The serial number box shows serial (the list's item of that number, if any).
    void showSerialNumber(const QString &serial);

    std::shared_ptr<Database> m_db;
    QComboBox *cbo_SerialNo = nullptr;
    QLineEdit *txt_Description = nullptr;
    QLineEdit *txt_StockCode = nullptr;
    QLineEdit *txt_AssignedTo = nullptr;
    QLineEdit *txt_SupplierStock = nullptr;
    QLineEdit *txt_Inv = nullptr;
    QLineEdit *txt_DateAq = nullptr;
    QLineEdit *txt_DateDis = nullptr;
    QLineEdit *txt_Cost = nullptr;
    QLineEdit *txt_Accum = nullptr;
    QLineEdit *txt_BookValue = nullptr;
    QTableWidget *grdAssetItems = nullptr;
    bool m_filling = false;
    // The serial number (trimmed) whose items the grid holds, as the clerk may
    // have edited them; none before the first load and after "&Add New".
    std::optional<QString> m_itemsOf;
    // The serial number as the box showed it then: a save of the changes made
    // there, asked for when another asset is chosen, goes under it.
    QString m_serialShown;
    AssetAsRead m_read; // the asset as loaded, for the save to keep other clerks' changes
    // What the boxes and the items showed when last read, emptied or saved:
    // leaving asks before it drops anything else.
    QStringList m_cleanHeader;
    std::vector<AssetItem> m_cleanItems;
    bool m_saved = false;
    // The question about changes not saved is up (its answer and the save it
    // asks for): the serial number box's reports of a choice or of being
    // left, which the box's own event loop may bring, take nothing up.
    bool m_asking = false;
};
