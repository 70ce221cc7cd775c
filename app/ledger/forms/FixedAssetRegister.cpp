#include "ledger/forms/FixedAssetRegister.h"
#include "ui/Controls.h"

#include "ledger/keys.h"
#include "ledger/messages.h"
#include "shell/core/OpenDatabases.h"
#include "shell/forms/TavDIMain.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "ui/ControlEvents.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/RecordsetModel.h"
#include "ui/msg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char *const kItemCaptions[AssetItemColumns] = {"ID",          "Description", "Qty Issued", "Reference",
                                                     "Stock Code",  "Destination", "Date",       "Period",
                                                     "Audit Trail", "Doc Type",    "Serial No",  "Cost"};
const int kItemWidths[AssetItemColumns] = {500, 2000, 800, 1000, 1000, 0, 1000, 600, 900, 800, 1100, 900};

} // namespace

QString FixedAssetRegister::instanceName() { return keys::ledger::FixedAssetRegister.toString(); }

FixedAssetRegister *FixedAssetRegister::open()
{
    const bool wasOpen = FormRegistry::global().isOpen(instanceName());
    auto *form = FormRegistry::global().instance<FixedAssetRegister>(instanceName(), PrimaryDBPtr());
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::FixedSingle, FrameButtons::None);
        centreInMainWindow(form);
    }
    return form;
}

void FixedAssetRegister::openFromMenu(TaMainMenu &) { open(); }

FixedAssetRegister::FixedAssetRegister(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(instanceName(), parent), m_db(std::move(db))
{
    setCaption(QStringLiteral("Fixed Asset Register"));
    setFormFont(this, 7.8);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 8);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, const char *text, void (FixedAssetRegister::*slot)()) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(twipsToPixels(1100), twipsToPixels(500));
        buttons->addWidget(b);
        if (slot) connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    button("Accept", "&Accept", &FixedAssetRegister::Accept_Click);
    // No printout of the register is specified.
    button("Print", "&Print", nullptr)->setEnabled(false);
    button("Delete", "&Delete", &FixedAssetRegister::Delete_Click);
    button("Add", "&Add New", &FixedAssetRegister::Add_Click);
    button("Cancel", "&Exit", &FixedAssetRegister::Cancel_Click);
    buttons->addStretch(1);
    outer->addLayout(buttons);

    auto *head = new QGridLayout;
    auto label = [this](const char *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromLatin1(text), this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
        l->setPalette(p);
        l->setBuddy(buddy);
        return l;
    };
    auto box = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    cbo_SerialNo = new QComboBox(this);
    cbo_SerialNo->setObjectName(QStringLiteral("cbo_SerialNo"));
    makeEditable(cbo_SerialNo);
    cbo_SerialNo->setInsertPolicy(QComboBox::NoInsert);
    cbo_SerialNo->setMinimumWidth(twipsToPixels(2400));
    txt_Description = box("txt_Description");
    txt_StockCode = box("txt_StockCode");
    txt_AssignedTo = box("txt_AssignedTo");
    txt_SupplierStock = box("txt_SupplierStock");
    txt_Inv = box("txt_Inv");
    txt_DateAq = box("txt_DateAq");
    txt_DateDis = box("txt_DateDis");
    txt_Cost = box("txt_Cost");
    txt_Accum = box("txt_Accum");
    txt_BookValue = box("txt_BookValue");
    const std::pair<const char *, QWidget *> left[] = {{"&Name", cbo_SerialNo},
                                                       {"&Description", txt_Description},
                                                       {"&Stock Code", txt_StockCode},
                                                       {"&Assigned to", txt_AssignedTo},
                                                       {"&Supplier Stock Code", txt_SupplierStock},
                                                       {"&Invoice Number", txt_Inv}};
    const std::pair<const char *, QWidget *> right[] = {{"&Date Acquired", txt_DateAq},
                                                        {"&Date Disposed Of", txt_DateDis},
                                                        {"&Cost", txt_Cost},
                                                        {"&Accumulated Depreciation", txt_Accum},
                                                        {"&Book Value", txt_BookValue}};
    int r = 0;
    for (const auto &[text, w] : left) {
        head->addWidget(label(text, w), r, 0);
        head->addWidget(w, r++, 1);
    }
    r = 0;
    for (const auto &[text, w] : right) {
        head->addWidget(label(text, w), r, 3);
        head->addWidget(w, r++, 4);
    }
    head->setColumnMinimumWidth(2, twipsToPixels(300));
    head->setColumnStretch(1, 1);
    head->setColumnStretch(4, 1);
    outer->addLayout(head);

    grdAssetItems = new QTableWidget(0, AssetItemColumns, this);
    grdAssetItems->setObjectName(QStringLiteral("grdAssetItems"));
    grdAssetItems->verticalHeader()->setVisible(false);
    grdAssetItems->verticalHeader()->setDefaultSectionSize(twipsToPixels(270));
    for (int c = 0; c < AssetItemColumns; ++c) {
        grdAssetItems->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(kItemCaptions[c])));
        if (kItemWidths[c] == 0)
            grdAssetItems->setColumnHidden(c, true);
        else
            grdAssetItems->setColumnWidth(
                    c, twipsToPixels(headingWidthTwips(grdAssetItems, QString::fromLatin1(kItemCaptions[c]),
                                                       kItemWidths[c])));
    }
    grdAssetItems->setMinimumHeight(twipsToPixels(3600));
    outer->addWidget(grdAssetItems, 1);
    connect(grdAssetItems, &QTableWidget::cellChanged, this, [this] { keepBlankRow(); });
    // The boxes and the items' cells take no more than the register's columns hold.
    LimitFieldLengths(*m_db, QStringLiteral("FixedAssets"),
                      {{cbo_SerialNo->lineEdit(), QStringLiteral("SerialNumber")},
                       {txt_Description, QStringLiteral("Description")},
                       {txt_StockCode, QStringLiteral("StockCode")},
                       {txt_AssignedTo, QStringLiteral("MachineName")},
                       {txt_SupplierStock, QStringLiteral("SupplierStockCode")},
                       {txt_Inv, QStringLiteral("InvoiceNumber")}});
    grdAssetItems->setItemDelegate(
            new FieldLengthDelegate(cellFieldLengths(*m_db, QStringLiteral("FixedAssetsDetails"), AssetItemColumns,
                                                     {{ItemDesc, QStringLiteral("Desc")},
                                                      {ItemReference, QStringLiteral("Reference")},
                                                      {ItemStockCode, QStringLiteral("StockCode")},
                                                      {ItemDocType, QStringLiteral("DocType")},
                                                      {ItemSerialNo, QStringLiteral("SerialNo")}}),
                                    grdAssetItems));

    cbo_SerialNo->addItems(fixedAssetSerialNumbers(*m_db));
    cbo_SerialNo->setCurrentIndex(-1);
    cbo_SerialNo->setEditText(QString());
    // A serial number chosen from the list, with the mouse or the keys; also the one
    // the box already shows, chosen again: the stored asset is taken up afresh.
    connect(cbo_SerialNo, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) cbo_SerialNo_Click();
    });
    onLostFocus(
            cbo_SerialNo, [this] { serialNumberLeft(); }, this);
    keepBlankRow();
    m_cleanHeader = headerTexts();
    EnterAsTab::installOnForm(this);
    resize(twipsToPixels(11736), twipsToPixels(8952));
}

FixedAssetRegister::~FixedAssetRegister()
{
    // The serial number box loses the focus while the window's children go: no loading then.
    QObject::disconnect(FocusEvents::of(cbo_SerialNo), nullptr, this, nullptr);
}

void FixedAssetRegister::cbo_SerialNo_Click()
{
    // The box also reports a choice when it loses the focus while the program
    // ends, or while the question about changes not saved is up: its answer
    // settles what the window shows.
    if (!m_db->isOpen() || m_asking) return;
    // An asset taken up (another, or the one shown afresh) over changes not
    // saved: asked first, as on leaving. Yes saves them to the asset they were
    // made on, No drops them, Cancel keeps that asset shown with them.
    if (hasUnsavedChanges() && !settleChangesBefore(cbo_SerialNo->currentText())) return;
    std::optional<FixedAsset> a = loadFixedAsset(*m_db, cbo_SerialNo->currentText());
    noteRead();
    m_read.header = a;
    if (a) {
        txt_StockCode->setText(a->stockCode);
        txt_SupplierStock->setText(a->supplierStockCode);
        txt_DateAq->setText(a->acquireDate);
        txt_Description->setText(a->description);
        txt_AssignedTo->setText(a->assignedTo);
        txt_Inv->setText(a->invoiceNumber);
        txt_DateDis->setText(a->disposeDate);
        txt_Cost->setText(a->cost);
        txt_Accum->setText(a->accumulatedDepreciation);
        txt_BookValue->setText(a->bookValue);
        m_cleanHeader = headerTexts();
    }
    LoadAssetItems();
}

void FixedAssetRegister::serialNumberLeft()
{
    // Left while the question about changes not saved is up (the box's own
    // event loop brings a late report): the answer settles what is shown.
    if (m_asking) return;
    // Passing through the box without changing the number keeps the items as
    // the clerk edited them; a number typed anew takes up its own.
    const QString typed = cbo_SerialNo->currentText();
    if (m_itemsOf && *m_itemsOf == typed.trimmed()) return;
    // A number of the list typed over another: the box reports it as chosen
    // once the focus has gone (cbo_SerialNo_Click), which asks about changes
    // not saved before it takes the asset up; nothing is loaded before that.
    if (listedNumberTypedOver(typed)) return;
    // A number typed anew over an asset whose items were edited: those items
    // give way to the number's own (a stored asset's items are never carried
    // to another number), so the edits are asked about first, as on leaving.
    // Yes saves them to the asset they were made on, No drops them, Cancel
    // keeps that asset's number and its items as edited.
    if (m_db->isOpen() && shownItems() != m_cleanItems &&
        (showsStoredItems() || !loadAssetItems(*m_db, typed).empty()) && !settleChangesBefore(typed))
        return;
    LoadAssetItems();
}

bool FixedAssetRegister::listedNumberTypedOver(const QString &typed) const
{
    return !typed.isEmpty() && cbo_SerialNo->findText(typed) >= 0 &&
           cbo_SerialNo->itemText(cbo_SerialNo->currentIndex()) != typed;
}

bool FixedAssetRegister::typedSerialNumberTakenUp()
{
    const QString typed = cbo_SerialNo->currentText();
    if (!m_db->isOpen() || m_itemsOf.value_or(QString()) == typed.trimmed()) return true;
    if (listedNumberTypedOver(typed)) {
        // As the box reports a number of its list chosen once it is left.
        showSerialNumber(typed);
        cbo_SerialNo_Click();
    } else {
        serialNumberLeft();
    }
    // Cancel, or a save that failed, put the number of the asset shown back.
    return cbo_SerialNo->currentText() == typed;
}

bool FixedAssetRegister::settleChangesBefore(const QString &next)
{
    const QScopedValueRollback<bool> asking(m_asking, true);
    const int answer = Msg::show(LedgerMessages::saveAssetBeforeLeaving());
    if (answer != vbNo) {
        showSerialNumber(m_serialShown);
        if (answer == vbCancel || !saveShown()) return false;
        offerSavedAsset();
        showSerialNumber(next);
    }
    // What the grid held was saved or dropped: none of it stays with the next asset.
    setItems({});
    m_cleanItems.clear();
    return true;
}

void FixedAssetRegister::LoadAssetItems()
{
    if (!m_db->isOpen()) return;
    std::vector<AssetItem> items = loadAssetItems(*m_db, cbo_SerialNo->currentText());
    m_itemsOf = cbo_SerialNo->currentText().trimmed();
    m_serialShown = cbo_SerialNo->currentText();
    noteRead();
    m_read.items = items;
    // A serial number with no items stored leaves the items the clerk typed
    // (a new asset's, its serial number typed after them, as after the refusal
    // of an empty one); only another asset's stored items are taken away.
    if (items.empty() && !showsStoredItems()) return;
    setItems(items);
    m_cleanItems = shownItems();
}

void FixedAssetRegister::noteRead()
{
    // What was read of another serial number says nothing of this one.
    const QString serial = cbo_SerialNo->currentText().trimmed();
    if (m_read.serialNumber == serial) return;
    m_read = AssetAsRead{};
    m_read.serialNumber = serial;
}

bool FixedAssetRegister::showsStoredItems() const
{
    for (int r = 0; r < grdAssetItems->rowCount(); ++r)
        if (QTableWidgetItem *id = grdAssetItems->item(r, ItemId); id && !id->text().isEmpty()) return true;
    return false;
}

void FixedAssetRegister::setItems(const std::vector<AssetItem> &items)
{
    m_filling = true;
    grdAssetItems->setRowCount(0);
    grdAssetItems->setRowCount(int(items.size()));
    for (int r = 0; r < int(items.size()); ++r)
        for (int c = 0; c < AssetItemColumns; ++c) {
            auto *item = new QTableWidgetItem(items[std::size_t(r)][std::size_t(c)]);
            if (c == ItemId) item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grdAssetItems->setItem(r, c, item);
        }
    m_filling = false;
    keepBlankRow();
}

void FixedAssetRegister::keepBlankRow()
{
    if (m_filling) return;
    const int rows = grdAssetItems->rowCount();
    bool lastBlank = rows > 0;
    if (rows > 0)
        for (int c = 1; c < AssetItemColumns; ++c)
            if (QTableWidgetItem *item = grdAssetItems->item(rows - 1, c); item && !item->text().isEmpty())
                lastBlank = false;
    if (lastBlank) return;
    m_filling = true;
    grdAssetItems->insertRow(rows);
    auto *id = new QTableWidgetItem;
    id->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grdAssetItems->setItem(rows, ItemId, id);
    m_filling = false;
}

void FixedAssetRegister::ClearText()
{
    cbo_SerialNo->setCurrentIndex(-1);
    cbo_SerialNo->setEditText(QString());
    for (QLineEdit *e : {txt_Description, txt_StockCode, txt_AssignedTo, txt_SupplierStock, txt_Inv, txt_DateAq,
                         txt_DateDis, txt_Accum, txt_Cost, txt_BookValue})
        e->clear();
}

FixedAsset FixedAssetRegister::headerValues() const
{
    FixedAsset a;
    a.serialNumber = cbo_SerialNo->currentText();
    a.description = txt_Description->text();
    a.stockCode = txt_StockCode->text();
    a.assignedTo = txt_AssignedTo->text();
    a.supplierStockCode = txt_SupplierStock->text();
    a.invoiceNumber = txt_Inv->text();
    a.acquireDate = txt_DateAq->text();
    a.disposeDate = txt_DateDis->text();
    a.cost = txt_Cost->text();
    a.accumulatedDepreciation = txt_Accum->text();
    a.bookValue = txt_BookValue->text();
    return a;
}

std::vector<AssetItem> FixedAssetRegister::itemValues() const
{
    std::vector<AssetItem> items;
    for (int r = 0; r < grdAssetItems->rowCount(); ++r) {
        AssetItem item;
        for (int c = 0; c < AssetItemColumns; ++c)
            if (QTableWidgetItem *cell = grdAssetItems->item(r, c)) item[std::size_t(c)] = cell->text();
        items.push_back(item);
    }
    return items;
}

QStringList FixedAssetRegister::headerTexts() const
{
    QStringList texts;
    for (const QLineEdit *e : {txt_Description, txt_StockCode, txt_AssignedTo, txt_SupplierStock, txt_Inv, txt_DateAq,
                               txt_DateDis, txt_Cost, txt_Accum, txt_BookValue})
        texts << e->text();
    return texts;
}

std::vector<AssetItem> FixedAssetRegister::shownItems() const
{
    std::vector<AssetItem> items;
    for (const AssetItem &item : itemValues()) {
        bool any = false;
        for (int c = 1; c < AssetItemColumns; ++c) any = any || !item[std::size_t(c)].isEmpty();
        if (any) items.push_back(item);
    }
    return items;
}

bool FixedAssetRegister::hasUnsavedChanges() const
{
    return headerTexts() != m_cleanHeader || shownItems() != m_cleanItems;
}

bool FixedAssetRegister::changesSettled()
{
    if (!m_db->isOpen() || !hasUnsavedChanges()) return true;
    const QScopedValueRollback<bool> asking(m_asking, true);
    // Yes saves (false when the save fails), No drops, Cancel stays.
    const int answer = Msg::show(LedgerMessages::saveAssetBeforeLeaving());
    return answer == vbNo || (answer == vbYes && saveShown());
}

bool FixedAssetRegister::saveShown()
{
    AssetSave saved;
    try {
        saved = saveFixedAsset(*m_db, headerValues(), itemValues(), m_read);
    } catch (const TavError &e) {
        Msg::show(LedgerMessages::assetSaveFailed(e.description()));
        return false;
    }
    if (saved.refusal) {
        Msg::show(*saved.refusal);
        cbo_SerialNo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_saved = true;
    return true;
}

void FixedAssetRegister::Accept_Click()
{
    if (Msg::show(LedgerMessages::saveAssetQuestion()) != vbYes) return;
    if (saveShown()) formWindow(this)->close();
}

void FixedAssetRegister::closeEvent(QCloseEvent *event)
{
    // Changes not saved are not dropped without a word: Yes saves them (the
    // window stays when the save fails), No drops them, Cancel stays. A
    // serial number still being typed (the close box and the program's end
    // leave the focus in its box) is taken up first, as leaving the box
    // takes it up: the changes go to the asset they were made on, never to
    // the number typed over it.
    if (!m_saved && !(typedSerialNumberTakenUp() && changesSettled())) {
        event->ignore();
        return;
    }
    MdiChild::closeEvent(event);
}

void FixedAssetRegister::Delete_Click()
{
    const int row = grdAssetItems->currentRow();
    if (Msg::show(LedgerMessages::deleteItemQuestion()) != vbYes || row < 0) return;
    for (int c = 1; c < AssetItemColumns; ++c)
        if (QTableWidgetItem *cell = grdAssetItems->item(row, c)) cell->setText(QString());
}

void FixedAssetRegister::Add_Click()
{
    // Emptying the window for a new asset drops what it shows: changes not
    // saved are asked about first, as on leaving (Cancel keeps them).
    if (!changesSettled()) return;
    if (m_saved) offerSavedAsset();
    ClearText();
    setItems({});
    m_itemsOf.reset();
    m_serialShown.clear();
    m_read = AssetAsRead{};
    m_cleanHeader = headerTexts();
    m_cleanItems.clear();
    cbo_SerialNo->setFocus(Qt::OtherFocusReason);
}

void FixedAssetRegister::showSerialNumber(const QString &serial)
{
    // The list's own choice follows the text, so that choosing an asset of the
    // list afterwards is told as a choice again.
    cbo_SerialNo->setCurrentIndex(cbo_SerialNo->findText(serial));
    cbo_SerialNo->setEditText(serial);
}

void FixedAssetRegister::offerSavedAsset()
{
    // The window stays after this save: the asset saved is offered in the
    // list, and what is changed from here on is asked about again.
    m_saved = false;
    cbo_SerialNo->clear();
    cbo_SerialNo->addItems(fixedAssetSerialNumbers(*m_db));
}

void FixedAssetRegister::Cancel_Click() { formWindow(this)->close(); }
