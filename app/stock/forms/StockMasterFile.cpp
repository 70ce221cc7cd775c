#include "stock/forms/StockMasterFile.h"
#include "picklists/forms/PickDrop.h"

#include "picklists/core/PickSearch.h"

#include "stock/core/StockItems.h"
#include "stock/forms/ClothStockMasterFile.h"
#include "stock/forms/StkPurchStats.h"
#include "stock/forms/StkSalesStats.h"
#include "stock/keys.h"
#include "stock/messages.h"

#include "shell/forms/HasAccess.h"
#include "shell/forms/TaMainMenu.h"

#include "picklists/core/Branches.h"
#include "picklists/core/PickSelection.h"
#include "picklists/forms/CreateNewRecord.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/MasterLookups.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/keys.h"
#include "masters/forms/MasterFileCommands.h"
#include "masters/forms/MasterFileOpeners.h"
#include "masters/forms/RtClick.h"

#include "db/criteria.h"
#include "db/database.h"
#include "db/field_info.h"
#include "base/tav_error.h"
#include "db/recordset.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/master_lookups.h"
#include "shell/core/program_state.h"
#include "ui/Controls.h"
#include "ui/ControlEvents.h"
#include "ui/FormFields.h"
#include "ui/FormRegistry.h"
#include "ui/RecordBinder.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/conversions.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace ks = keys::stock;

namespace {

constexpr int kRowHeight = 330;
constexpr int kFrameTop = 900;
constexpr int kFrameHeight = 5100;

// A frame's rows: a label and a box, one under the other.
class FrameRows {
public:
    FrameRows(QGroupBox *frame, int labelWidth, int boxWidth)
            : m_frame(frame), m_labelWidth(labelWidth), m_boxWidth(boxWidth)
    {}

    QLineEdit *box(const char *name, const QString &label, int width = 0)
    {
        auto *l = new QLabel(label, m_frame);
        l->setObjectName(QLatin1String(name) + QStringLiteral("Label"));
        placeTwips(l, 120, top(), m_labelWidth, 285);
        auto *e = new QLineEdit(m_frame);
        e->setObjectName(QLatin1String(name));
        l->setBuddy(e);
        placeTwips(e, 120 + m_labelWidth, top(), width ? width : m_boxWidth, 285);
        m_row++;
        return e;
    }
    QToolButton *pictureButton(const char *name, QWidget *beside)
    {
        QToolButton *b = makeSelectItemPictureButton(m_frame, QLatin1String(name), 0, 0);
        const QRect g = beside->geometry();
        b->setGeometry(g.right() + 3, g.top(), g.height(), g.height());
        return b;
    }
    QCheckBox *check(const char *name, const QString &caption)
    {
        auto *c = new QCheckBox(caption, m_frame);
        c->setObjectName(QLatin1String(name));
        placeTwips(c, 120, top(), m_frame->width() * kTwipsPerPixel - 180, 285);
        m_row++;
        return c;
    }
    int top() const { return 300 + m_row * kRowHeight; }
    int labelWidth() const { return m_labelWidth; }
    void skip() { m_row++; }

private:
    QGroupBox *m_frame;
    int m_labelWidth;
    int m_boxWidth;
    int m_row = 0;
};

// The data control: its arrows move to the first, previous, next and last item.
QWidget *dataControl(QWidget *parent, RecordBinder *binder)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("Data1"));
    const struct {
        const char *name;
        QStyle::StandardPixmap icon;
        bool (RecordBinder::*move)();
    } arrows[] = {{"Data1First", QStyle::SP_MediaSkipBackward, &RecordBinder::moveFirst},
                  {"Data1Previous", QStyle::SP_MediaSeekBackward, &RecordBinder::movePrevious},
                  {"Data1Next", QStyle::SP_MediaSeekForward, &RecordBinder::moveNext},
                  {"Data1Last", QStyle::SP_MediaSkipForward, &RecordBinder::moveLast}};
    int left = 0;
    for (const auto &a : arrows) {
        auto *b = new QToolButton(w);
        b->setObjectName(QLatin1String(a.name));
        b->setIcon(w->style()->standardIcon(a.icon));
        b->setGeometry(left, 0, twipsToPixels(420), twipsToPixels(360));
        left += twipsToPixels(420);
        QObject::connect(b, &QToolButton::clicked, binder, [binder, move = a.move] { (binder->*move)(); });
    }
    w->resize(left, twipsToPixels(360));
    return w;
}

} // namespace

StockMasterFile::StockMasterFile(std::shared_ptr<Database> db, const QString &company, bool editable, bool viewCosts,
                                 QWidget *parent)
        : MdiChild(ks::StockMasterFileForm.toString(), parent), m_db(std::move(db)), m_company(company),
          m_editable(editable), m_viewCosts(viewCosts), m_binder(std::make_unique<RecordBinder>())
{
    setCaption(ks::StockMasterFileCaption.toString());
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    m_binder->setErrorLocation(QStringLiteral("StockMasterFile Data1"));
    buildControls();
    connect(m_binder.get(), &RecordBinder::repositioned, this, &StockMasterFile::showItem);
    // An item another clerk deleted while it was edited: after the message (the
    // binder's) the records are read again once the move or close is done.
    connect(m_binder.get(), &RecordBinder::rowDeleted, this, &StockMasterFile::rereadRecords, Qt::QueuedConnection);
    openRecords();
    // Boxes sized by their fields; without the edit right every bound control is locked.
    LimitFieldLengths(*m_binder, !m_editable);
    EnterAsTab::installOnForm(this);
}

StockMasterFile::~StockMasterFile()
{
    // The code box loses the focus while the window's children go: no look-up then.
    QObject::disconnect(FocusEvents::of(m_code), nullptr, this, nullptr);
    m_binder->detach();
}

void StockMasterFile::buildControls()
{
    auto topLabel = [this](const char *name, const QString &text, int left, int width) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        placeTwips(l, left, 0, width, 285);
        return l;
    };
    auto topBox = [this](const char *name, int left, int top, int width) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        placeTwips(e, left, top, width, 300);
        return e;
    };
    auto toolButton = [this](const char *name, const QString &tip, QStyle::StandardPixmap icon, int left) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setIcon(style()->standardIcon(icon));
        placeTwips(b, left, 300, 360, 300);
        return b;
    };

    QLabel *codeLabel = topLabel("CodeLabel", QStringLiteral("&Code"), 120, 1200);
    m_code = topBox("CodeSelect", 120, 300, 2160);
    codeLabel->setBuddy(m_code);
    m_code->setToolTip(QStringLiteral("Double click in here for a list of available stock items"));
    m_code->setMaxLength(15);
    m_code->installEventFilter(this);
    installMasterCodeTypeAhead(m_code, QStringLiteral("Stock"), [this] { return m_branch->text(); });
    auto *select = toolButton("btnSelect", QStringLiteral("Select Item"), QStyle::SP_FileDialogContentsView, 2310);
    topLabel("NameLabel", QStringLiteral("Name"), 2760, 1200);
    m_name = topBox("NameSelect", 2760, 300, 4200);
    // The name is changed through Rename only: the box takes no typing, so no
    // typed name is ever lost unsaved.
    m_name->setReadOnly(true);
    m_name->installEventFilter(this);
    topLabel("BranchLabel", QStringLiteral("Branch"), 7080, 900);
    m_branch = topBox("BranchCode", 7080, 300, 600);
    m_branch->setEnabled(false);
    m_branchName = topBox("Branchname", 7710, 300, 2400);
    m_branchName->setEnabled(false);
    auto *newItem = toolButton("btnNew", QStringLiteral("New Item"), QStyle::SP_FileIcon, 10560);
    auto *del = toolButton("btnDelete", QStringLiteral("Delete Item"), QStyle::SP_TrashIcon, 10950);
    auto *rename = toolButton("btnChangeName", QStringLiteral("Change Name"), QStyle::SP_FileDialogDetailedView, 11340);
    connect(select, &QToolButton::clicked, this, &StockMasterFile::btnSelect_Click);
    connect(newItem, &QToolButton::clicked, this, &StockMasterFile::btnNew_Click);
    connect(del, &QToolButton::clicked, this, &StockMasterFile::btnDelete_Click);
    connect(rename, &QToolButton::clicked, this, &StockMasterFile::btnChangeName_Click);
    for (QToolButton *b : {newItem, del, rename}) b->setEnabled(m_editable);

    RecordBinder &bd = *m_binder;
    // Sales.
    FrameRows sales(makeFrame(this, "FrameSales", QStringLiteral("Sales"), 120, kFrameTop, 3840, kFrameHeight), 1680, 1560);
    bd.bind(sales.box("Text6", QStringLiteral("&Default sell price")), QStringLiteral("SellPrice"));
    const char *lists[] = {"Text7", "Text8", "Text9", "Text10", "Text11", "Text12"};
    const char *listFields[] = {"ListA", "ListB", "ListC", "ListD", "ListE", "ListF"};
    for (int i = 0; i < 6; ++i)
        bd.bind(sales.box(lists[i], QStringLiteral("Selling Price %1").arg(i + 1)), QLatin1String(listFields[i]));
    QLineEdit *salesCode = sales.box("SalesCode", QStringLiteral("Sales &A/C Code"), 1200);
    bd.bind(salesCode, QStringLiteral("SalesCode"));
    sales.pictureButton("btnSalesCode", salesCode);
    m_monthly = sales.check("chkMonthlyBilling", QStringLiteral("Available For Monthly Contract Billing"));

    // Purchasing.
    // Labels wide enough for "Weighted Avg Cost (Opening)" in the bold form font.
    FrameRows purchasing(makeFrame(this, "FramePurchasing", QStringLiteral("Purchasing"), 4080, kFrameTop, 4080, kFrameHeight), 2520, 1320);
    QLineEdit *supplier = purchasing.box("SupplierCode", QStringLiteral("Suppliers Creditors Code"), 1080);
    bd.bind(supplier, QStringLiteral("Supplier"));
    purchasing.pictureButton("btnSupplierCode", supplier);
    m_supplierName = purchasing.box("SuppplierName", QStringLiteral("Suppl&ier"));
    m_supplierName->setReadOnly(true);
    const struct {
        const char *name, *label, *field;
        bool cost;
    } purchaseBoxes[] = {{"LatestProjected", "Latest Projected Cost", "ProjectedCost", true},
                         {"ForeignPrice", "Foreign Price", "ForeignPrice", true}};
    for (const auto &p : purchaseBoxes) {
        QLineEdit *e = purchasing.box(p.name, QLatin1String(p.label));
        bd.bind(e, QLatin1String(p.field));
    }
    {
        auto *l = new QLabel(QStringLiteral("Currency/Factor"), findChild<QGroupBox *>("FramePurchasing"));
        l->setObjectName(QStringLiteral("ExchangeComboLabel"));
        placeTwips(l, 120, purchasing.top(), purchasing.labelWidth(), 285);
        auto *combo = new QComboBox(l->parentWidget());
        combo->setObjectName(QStringLiteral("ExchangeCombo"));
        makeEditable(combo);
        placeTwips(combo, 120 + purchasing.labelWidth(), purchasing.top(), 840, 300);
        combo->addItems(foreignCurrencies(*m_db));
        bd.bind(combo, QStringLiteral("Currency"));
        auto *rate = new QLineEdit(l->parentWidget());
        rate->setObjectName(QStringLiteral("ExchangeRate"));
        placeTwips(rate, 120 + purchasing.labelWidth() + 900, purchasing.top(), 540, 285);
        bd.bind(rate, QStringLiteral("ExchangeRate"));
        purchasing.skip();
    }
    bd.bind(purchasing.box("QtyOnOrder", QStringLiteral("Qty On Order")), QStringLiteral("QtyOnOrder"));
    bd.bind(purchasing.box("AverageCost", QStringLiteral("Weighted Avg. Cost")), QStringLiteral("AvgCost"));
    bd.bind(purchasing.box("LastPaid", QStringLiteral("Last Cost")), QStringLiteral("LastPaid"));
    QLineEdit *purchaseCode = purchasing.box("PurchaseCode", QStringLiteral("Purchase A/C Code"), 1080);
    bd.bind(purchaseCode, QStringLiteral("PurchaseCode"));
    purchasing.pictureButton("btnPurchaseCode", purchaseCode);
    bd.bind(purchasing.box("Text1", QStringLiteral("Opening Balance (Fin Period)")), QStringLiteral("OpeningBalance"));
    bd.bind(purchasing.box("OpeningCost", QStringLiteral("Weighted Avg Cost (Opening)")),
            QStringLiteral("OpeningCost"));

    // Product details.
    FrameRows details(makeFrame(this, "FrameProductDetails", QStringLiteral("Product Details"), 8280, kFrameTop, 3600, kFrameHeight), 1920, 1440);
    QLineEdit *brand = details.box("txtBrand", QStringLiteral("Brand"), 1080);
    bd.bind(brand, QStringLiteral("Brand"));
    details.pictureButton("btnBrand", brand);
    bd.bind(details.box("Text3", QStringLiteral("Bin Location")), QStringLiteral("BinLocation"));
    m_summarise = details.check("chkSummarise", QStringLiteral("Summarise"));
    m_summaryOrder = details.box("SummaryOrder", QStringLiteral("Summary Order"));
    m_summaryOrderLabel = findChild<QLabel *>(QStringLiteral("SummaryOrderLabel"));
    bd.bind(m_summaryOrder, QStringLiteral("SummaryOrder"));
    bd.bind(details.box("Text13", QStringLiteral("&Unit")), QStringLiteral("UNIT"));
    bd.bindReadOnly(details.box("Text14", QStringLiteral("Quantity on Hand")), QStringLiteral("QtyInStock"));
    bd.bind(details.box("Text15", QStringLiteral("Re Order Level")), QStringLiteral("Eoq"));
    bd.bind(details.box("Text16", QStringLiteral("Carton Quantity")), QStringLiteral("UnitB"));
    bd.bind(details.box("Text17", QStringLiteral("VAT Rate")), QStringLiteral("VAT"));
    bd.bind(details.box("SupplierStockCode", QStringLiteral("Supp&lier Product Code")), QStringLiteral("SuppCode"));
    QLineEdit *group = details.box("ProductGroup", QStringLiteral("Product Group"), 1080);
    bd.bind(group, QStringLiteral("ProductType"));
    details.pictureButton("btnProductGroup", group);
    bd.bind(details.box("Text2", QStringLiteral("Duty Rate")), QStringLiteral("DutyRate"));
    m_serials = details.check("chkSerialNumbers", QStringLiteral("Track Serial Numbers"));
    auto *detailsFrame = findChild<QGroupBox *>(QStringLiteral("FrameProductDetails"));
    auto *equivalents = new QPushButton(QStringLiteral("&Equivalents"), detailsFrame);
    equivalents->setObjectName(QStringLiteral("StockEquivs"));
    placeTwips(equivalents, 120, details.top() + 60, 1680, 360);
    m_serialButton = new QPushButton(QStringLiteral("Serial &Numbers"), detailsFrame);
    m_serialButton->setObjectName(QStringLiteral("Btn_SerialNumbers"));
    m_serialButton->setToolTip(QStringLiteral("Displays a list of serial numbers for this stock item. Right click - "
                                              "shortcut to Serial Number module."));
    placeTwips(m_serialButton, 1800, details.top() + 60, 1680, 360);
    connect(equivalents, &QPushButton::clicked, this, &StockMasterFile::StockEquivs_Click);
    connect(m_serialButton, &QPushButton::clicked, this, &StockMasterFile::Btn_SerialNumbers_Click);
    m_serialButton->installEventFilter(this);
    // Dimensions and density: bound, never shown.
    const char *lwd[] = {"Height", "Width", "Grams", "EXIS"};
    for (int i = 0; i < 4; ++i) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("LWD_%1").arg(i));
        e->hide();
        bd.bind(e, QLatin1String(lwd[i]));
    }

    for (const char *name : {"LatestProjected", "ForeignPrice", "AverageCost", "LastPaid"}) {
        findChild<QLineEdit *>(QLatin1String(name))->setVisible(m_viewCosts);
        findChild<QLabel *>(QLatin1String(name) + QStringLiteral("Label"))->setVisible(m_viewCosts);
    }

    // The look-up boxes open their lists (double click, Page Down, the picture
    // button) and take rows dropped on them; the other boxes refuse them.
    QList<QWidget *> dropTargets{this, m_code, m_name};
    for (const char *name : {"SalesCode", "PurchaseCode", "SupplierCode", "SuppplierName", "ProductGroup"}) {
        QLineEdit *box = findChild<QLineEdit *>(QLatin1String(name));
        box->installEventFilter(this);
        dropTargets << box;
    }
    takeDropsOn(this, dropTargets);
    const struct {
        const char *button, *box;
    } pictureButtons[] = {{"btnSalesCode", "SalesCode"},
                          {"btnPurchaseCode", "PurchaseCode"},
                          {"btnSupplierCode", "SupplierCode"},
                          {"btnProductGroup", "ProductGroup"}};
    for (const auto &p : pictureButtons) {
        QLineEdit *box = findChild<QLineEdit *>(QLatin1String(p.box));
        connect(findChild<QToolButton *>(QLatin1String(p.button)), &QToolButton::clicked, this,
                [this, box] { openListFor(box, false); });
    }
    connect(findChild<QToolButton *>(QStringLiteral("btnBrand")), &QToolButton::clicked, this,
            [] { OpenStockBrandsList(ks::callers::StockMasterFile.toString()); });

    connect(m_monthly, &QCheckBox::clicked, this, &StockMasterFile::chkMonthlyBilling_Click);
    connect(m_serials, &QCheckBox::clicked, this, &StockMasterFile::chkSerialNumbers_Click);
    connect(m_summarise, &QCheckBox::clicked, this, &StockMasterFile::chkSummarise_Click);
    for (QCheckBox *c : {m_monthly, m_serials, m_summarise}) c->setEnabled(m_editable);

    // The bottom row.
    QWidget *data = dataControl(this, m_binder.get());
    data->move(twipsToPixels(120), twipsToPixels(kFrameTop + kFrameHeight + 180));
    auto bottomButton = [this](const char *name, const QString &text, int left, void (StockMasterFile::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        placeTwips(b, left, kFrameTop + kFrameHeight + 150, 2040, 420);
        connect(b, &QPushButton::clicked, this, slot);
    };
    bottomButton("SalesAndBudget", QStringLiteral("&Sales and Budget"), 3840, &StockMasterFile::SalesAndBudget_Click);
    bottomButton("PurchaseAndBudget", QStringLiteral("&Purchase and Budget"), 6000,
                 &StockMasterFile::PurchaseAndBudget_Click);
    bottomButton("Exit", QStringLiteral("E&xit"), 9840, &StockMasterFile::Exit_Click);

    onLostFocus(
            m_code, [this] { CodeSelect_LostFocus(); }, this);
}

// ------------------------------------------------------------------ opening

StockMasterFile *StockMasterFile::open(const std::shared_ptr<Database> &db)
{
    if (!HasAccess(Right::StockMasterView, true)) return nullptr;
    const QString name = ks::StockMasterFileForm.toString();
    const bool wasOpen = FormRegistry::global().isOpen(name);
    auto *form = FormRegistry::global().instance<StockMasterFile>(name, db, programState().CurrentCompanyCode,
                                                                  HasAccess(Right::StockMasterEdit, false),
                                                                  HasAccess(Right::StockViewCosts, false));
    form->showForm();
    if (!wasOpen) moveFormTwips(form, 200, 200);
    return form;
}

void StockMasterFile::openFromMenu(TaMainMenu &menu)
{
    // In clothing mode stock items are kept by style.
    const bool opened = programState().ClothingMode ? ClothStockMasterFile::open(menu.databasePtr()) != nullptr
                                                    : open(menu.databasePtr()) != nullptr;
    if (opened)
        if (CustPickList *list = pickList(PickListKind::StockItems)) {
            list->showFor(keys::stock::MasterFile.toString());
            keepMasterFileActive(programState().ClothingMode
                                         ? FormRegistry::global().find(QStringLiteral("ClothStockMasterFile"))
                                         : static_cast<QWidget *>(openInstance()),
                                 list);
        }
}

StockMasterFile *StockMasterFile::openInstance()
{
    return FormRegistry::global().find<StockMasterFile>(ks::StockMasterFileForm.toString());
}

void StockMasterFile::openRecords(std::int64_t positionOnId)
{
    // The old recordset lives until the binder has let go of it.
    std::unique_ptr<Recordset> old = std::move(m_rs);
    m_rs = std::make_unique<Recordset>(
            *m_db,
            QStringLiteral("SELECT * FROM StockMast WHERE CompanyCode = ? ORDER BY CompanyCode, BranchCode, Code"),
            RecordsetType::Dynaset, Binds{m_company});
    if (positionOnId) m_rs->findFirst(eq(QStringLiteral("ID"), Variant(static_cast<long long>(positionOnId))));
    m_binder->setRecordset(m_rs.get());
}

// ------------------------------------------------------------------ showing

std::optional<StockItemKey> StockMasterFile::currentKey() const
{
    if (!m_rs || m_rs->eof() || m_rs->bof() || m_rs->absolutePosition() < 0) return std::nullopt;
    return StockItemKey{m_company, m_rs->value("BranchCode").toText(), m_rs->value("Code").toText()};
}

std::int64_t StockMasterFile::currentId() const { return currentKey() ? m_rs->value("ID").toLongLong() : 0; }

void StockMasterFile::rereadRecords()
{
    std::int64_t id = 0;
    try {
        id = currentId();
    } catch (const TavError &) {
        // The item shown was deleted meanwhile: the records start at their first.
    }
    openRecords(id);
}

void StockMasterFile::showItem()
{
    const std::optional<StockItemKey> key = currentKey();
    if (!key) return;
    m_code->setText(NonBlankText(m_rs->value("Code")));
    m_name->setText(NonBlankText(m_rs->value("StockName")));
    m_branch->setText(NonBlankText(m_rs->value("BranchCode")));
    const bool summarise = m_rs->value("Summarise").toBool();
    m_summarise->setChecked(summarise);
    m_summaryOrder->setVisible(summarise);
    if (m_summaryOrderLabel) m_summaryOrderLabel->setVisible(summarise);
    m_monthly->setChecked(m_rs->value("MonthlyContract").toBool());
    const bool serials = m_rs->value("SerialNumber").toBool();
    m_serials->setChecked(serials);
    m_serialButton->setVisible(serials);
    m_supplierName->setText(supplierName(m_rs->value("Supplier").toText()));
    StockStatisticsWindow::followAll(m_code->text());
    m_branchName->setText(lookupBranch(m_db, m_company, m_branch->text()).name);
}

QString StockMasterFile::supplierName(const QString &supplierCode) const
{
    if (IsBlank(supplierCode)) return QString();
    QString branch = m_branch->text();
    return GetCreditorName(*m_db, m_company, supplierCode, branch);
}

// ------------------------------------------------------------------ finding

bool StockMasterFile::findBy(const QString &field, const QString &branch, const QString &value)
{
    if (!m_rs || !m_rs->isOpen()) return false;
    auto clone = m_rs->clone();
    QString b = branch;
    if (!::FindMasterRecord(*clone, m_company, field, value, b)) return false;
    return m_binder->moveTo(clone->bookmark());
}

bool StockMasterFile::findItem(const QString &branch, const QString &code)
{
    return findBy(QStringLiteral("Code"), branch, code);
}

bool StockMasterFile::findItemByName(const QString &branch, const QString &name)
{
    return findBy(QStringLiteral("StockName"), branch, name);
}

void StockMasterFile::pickItem(const QString &code, const QString &name, const QString &branch)
{
    m_code->setText(code);
    m_name->setText(name);
    m_branch->setText(branch);
    findItem(branch, code);
}

void StockMasterFile::CodeSelect_LostFocus() { seekTypedCode(); }

BoxedRecord StockMasterFile::seekTypedCode()
{
    // The item of exactly that code in the company (the branch shown first),
    // read afresh when another clerk added it after the records were read;
    // with none, the box shows the code of the item shown again, so the form
    // never shows one item's code over another's fields.
    const std::optional<MasterCodeHit> hit =
            exactMasterCode(*m_db, MasterKind::Stock, m_company, m_branch->text(), m_code->text());
    bool found = hit && findItem(hit->branch, hit->code);
    if (hit && !found && m_binder->save()) {
        rereadRecords();
        found = findItem(hit->branch, hit->code);
    }
    if (!found && currentKey()) m_code->setText(NonBlankText(m_rs->value("Code")));
    return found ? BoxedRecord::Shown : hit ? BoxedRecord::Held : BoxedRecord::None;
}

BoxedRecord StockMasterFile::boxedItem()
{
    const std::optional<StockItemKey> key = currentKey();
    return boxedRecord(m_code->text(), m_branch->text(),
                       key ? std::optional(MasterCodeHit{key->code, key->branch}) : std::nullopt,
                       [this] { return seekTypedCode(); });
}

void StockMasterFile::NameSelect_Click()
{
    if (const std::optional<StockItemKey> key = currentKey()) findItemByName(key->branch, m_name->text());
}

bool StockMasterFile::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (box && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown) {
            openListFor(box, true);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // A right click on the serial numbers button goes to the serial-number register.
        if (watched == m_serialButton && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            OpenSerialNumbersForm();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == m_name) NameSelect_Click();
        break;
    case QEvent::MouseButtonDblClick:
        if (box) openListFor(box, false);
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // Only the boxes named to takeDropsOn see a row (the others refuse it).
        if (acceptPickDrop(
                    event,
                    [&](const PickDrag &drag) {
                        if (box) dropOn(box, drag);
                    },
                    [this](const PickDrag &) { bringForward(); }))
            return true;
        break;
    }
    default:
        break;
    }
    return MdiChild::eventFilter(watched, event);
}

void StockMasterFile::openListFor(QLineEdit *box, bool pageDown)
{
    const QString name = box->objectName();
    if (box == m_code || box == m_name) {
        btnSelect_Click();
        if (pageDown)
            if (CustPickList *list = pickList(PickListKind::StockItems)) {
                QLineEdit *search = box == m_code ? list->codeSearchBox() : list->nameSearchBox();
                search->setText(box->text());
                search->setFocus(Qt::OtherFocusReason);
            }
    } else if (name == u"SalesCode" || name == u"PurchaseCode") {
        if (CustPickList *list = pickList(PickListKind::GeneralLedger))
            list->showFor(name == u"SalesCode" ? keys::ledger::StockMasterFileSales.toString()
                                               : keys::ledger::StockMasterFilePurchase.toString());
    } else if (name == u"SupplierCode" || name == u"SuppplierName") {
        if (CustPickList *list = pickList(PickListKind::Suppliers))
            list->showFor(keys::suppliers::StockMasterFile.toString());
    } else if (name == u"ProductGroup") {
        OpenProductGroupsList(ks::callers::StockMasterFile.toString());
    }
}

void StockMasterFile::dropOn(QLineEdit *box, const PickDrag &drag)
{
    const QString name = box ? box->objectName() : QString();
    const QString stockCode = keys::picklists::StockItemsCaption.toString() + QStringLiteral("Code");
    const QString stockName = keys::picklists::StockItemsCaption.toString() + QStringLiteral("Name");
    if (name == u"SalesCode" || name == u"PurchaseCode") {
        if (!pickDragFrom(drag, keys::picklists::GeneralLedgerCaption)) {
            Msg::show(name == u"SalesCode" ? StockMessages::onlyLedgerOnSalesCode()
                                           : StockMessages::onlyLedgerOnPurchaseCode());
            return;
        }
        name == u"SalesCode" ? setSalesCode(drag.code) : setPurchaseCode(drag.code);
        if (CustPickList *list = pickList(PickListKind::GeneralLedger)) list->minimise();
    } else if (name == u"SupplierCode" || name == u"SuppplierName") {
        if (!pickDragFrom(drag, keys::picklists::SuppliersCaption)) {
            Msg::show(StockMessages::onlySuppliersOnField());
            return;
        }
        setSupplier(drag.code, drag.name);
        if (CustPickList *list = pickList(PickListKind::Suppliers)) list->minimise();
    } else if (name == u"ProductGroup") {
        if (drag.key != u"Product Groups") {
            Msg::show(StockMessages::onlyProductGroupsOnField());
            return;
        }
        // The group list window is unloaded once the drop is over (it is the
        // drag's source until then).
        if (!setBoundText("ProductGroup", drag.code)) return;
        const QString instance = listKindInfo(ListKind::ProductGroups).instance.toString();
        if (auto *list = FormRegistry::global().find<SalesAgents>(instance))
            QMetaObject::invokeMethod(list, [list] { formWindow(list)->close(); }, Qt::QueuedConnection);
    } else {
        // The form, its code or name box: a stock item of the branch shown.
        if (drag.key != stockCode && drag.key != stockName) {
            Msg::show(StockMessages::onlyStockItemsOnForm());
            return;
        }
        const QString branch = currentKey() ? currentKey()->branch : m_branch->text();
        if (drag.key == stockCode) {
            m_code->setText(drag.code);
            findItem(branch, drag.code);
        } else {
            m_name->setText(drag.name);
            findItemByName(branch, drag.name);
        }
    }
}

// ------------------------------------------------------------------ buttons

void StockMasterFile::btnSelect_Click()
{
    if (CustPickList *list = pickList(PickListKind::StockItems)) list->showFor(keys::stock::MasterFile.toString());
}

void StockMasterFile::btnNew_Click()
{
    if (!m_editable) return;
    // The item on screen is stored first: the new item's records are read
    // afresh when it is created, and nothing typed here may go with them.
    if (!m_binder->save()) return;
    CreateNewRecord *dialog = showCreateNewRecord(MasterRecordKind::StockItem);
    // The branch is the item's (the main branch with none shown): the clerk
    // starts with the new code.
    const std::optional<StockItemKey> key = currentKey();
    dialog->branchBox()->setText(key ? key->branch : MainBranchCode);
    dialog->codeBox()->setFocus(Qt::OtherFocusReason);
    // When the dialog's Accept creates the item it closes; the form then
    // shows the new item.
    auto *accept = dialog->findChild<QPushButton *>(QStringLiteral("NewRecAccept"));
    if (!accept) return;
    disconnect(m_newItemAccepted);
    m_newItemAccepted = connect(accept, &QPushButton::clicked, this, [this, dialog = QPointer(dialog)] {
        if (!dialog || dialog->isVisible()) return;
        // Edits typed while the dialog was open are stored before the records
        // are read again; a refused save keeps them on screen.
        if (!m_binder->save()) return;
        const QString branch = dialog->branchBox()->text();
        const QString code = dialog->codeBox()->text();
        if (CustPickList *list = pickList(PickListKind::StockItems)) list->requeryRecords();
        openRecords();
        findItem(branch, code);
    });
}

void StockMasterFile::btnDelete_Click() { deleteShown(true); }

void StockMasterFile::deleteFromMenu()
{
    if (!m_editable) return;
    if (Msg::show(StockMessages::confirmDeletion()) != vbYes) return;
    deleteShown(false);
}

void StockMasterFile::deleteShown(bool ask)
{
    if (!m_editable) return;
    // The item deleted is the one the code box names: a typed code that names
    // none deletes nothing, never the item shown before it.
    if (!deleteNamesShown(boxedItem())) return;
    const std::int64_t id = currentId();
    if (ask && Msg::show(StockMessages::confirmDeletion()) != vbYes) return;
    if (const std::optional<MsgRequest> refusal = deleteStockItem(*m_db, m_company, id)) {
        Msg::show(*refusal);
        return;
    }
    if (CustPickList *list = pickList(PickListKind::StockItems)) list->requeryRecords();
    openRecords();
}

void StockMasterFile::btnChangeName_Click()
{
    // The item renamed is the one the code box names; a typed code that names
    // none renames nothing.
    if (!m_editable || boxedItem() != BoxedRecord::Shown) return;
    const std::optional<StockItemKey> key = currentKey();
    if (!key) return;
    const std::optional<QString> answer =
            Msg::input(QStringLiteral("Change Name"), QStringLiteral("New Name : "), NonBlankText(m_name->text()), 0,
                       textFieldSize(*m_db, QStringLiteral("StockMast"), QStringLiteral("StockName")));
    if (!answer || IsBlank(*answer)) return;
    if (!m_binder->save()) return;
    const std::int64_t id = currentId();
    const RenameResult r = renameStockItem(*m_db, *key, answer);
    if (r.refusal) {
        Msg::show(*r.refusal);
        return;
    }
    // The form stays on the item, which shows its new name; so does the pick list.
    if (CustPickList *list = pickList(PickListKind::StockItems)) list->requeryRecords();
    openRecords(id);
}

void StockMasterFile::writeOption(QCheckBox *box, int option)
{
    static const char *const columns[] = {"MonthlyContract", "SerialNumber", "Summarise"};
    if (!m_editable || !currentKey()) {
        box->setChecked(!box->isChecked());
        return;
    }
    // The row's typed edits are saved first; then the one column is written.
    if (!m_binder->save()) {
        box->setChecked(!box->isChecked());
        return;
    }
    m_rs->edit();
    m_rs->field(columns[option]) = Variant(box->isChecked());
    m_rs->update();
}

void StockMasterFile::chkMonthlyBilling_Click() { writeOption(m_monthly, 0); }
void StockMasterFile::chkSerialNumbers_Click() { writeOption(m_serials, 1); }
void StockMasterFile::chkSummarise_Click() { writeOption(m_summarise, 2); }

void StockMasterFile::SalesAndBudget_Click()
{
    if (const std::optional<StockItemKey> key = currentKey())
        StkSalesStats::showFor(m_db, StockItemKey{m_company, key->branch, m_code->text()});
}

void StockMasterFile::PurchaseAndBudget_Click()
{
    if (const std::optional<StockItemKey> key = currentKey())
        StkPurchStats::showFor(m_db, StockItemKey{m_company, key->branch, m_code->text()});
}

void StockMasterFile::StockEquivs_Click()
{
    if (currentKey()) ShowStockEquivalents(m_code->text());
}

void StockMasterFile::Btn_SerialNumbers_Click()
{
    if (currentKey())
        ShowStockItemSerialNumbers(ks::callers::StockMasterFile.toString(), m_branch->text(), m_code->text());
}

void StockMasterFile::Exit_Click() { close(); }

void StockMasterFile::closeEvent(QCloseEvent *event)
{
    if (!m_binder->close()) {
        event->ignore();
        return;
    }
    // The customer statistics window closes with the master file.
    for (QWidget *w : FormRegistry::global().loadedForms())
        if (w != this && w->windowTitle() == ks::CustomerSalesStatsCaption) {
            w->close();
            break;
        }
    if (CustPickList *list = pickList(PickListKind::StockItems)) list->minimise();
    MdiChild::closeEvent(event);
}

// ------------------------------------------------------------------ write-backs

bool StockMasterFile::setBoundText(const char *control, const QString &text)
{
    if (!m_editable || !currentKey()) return false;
    auto *e = findChild<QLineEdit *>(QLatin1String(control));
    if (!e) return false;
    e->setText(text);
    return true;
}

void StockMasterFile::setSalesCode(const QString &code) { setBoundText("SalesCode", code); }
void StockMasterFile::setPurchaseCode(const QString &code) { setBoundText("PurchaseCode", code); }
void StockMasterFile::setProductGroup(const QString &group) { setBoundText("ProductGroup", group); }
void StockMasterFile::setBrand(const QString &brand) { setBoundText("txtBrand", brand); }

void StockMasterFile::setSupplier(const QString &code, const QString &name)
{
    if (!m_editable || !currentKey()) return;
    setBoundText("SupplierCode", code);
    m_supplierName->setText(name);
}

void StockMasterFile::dragEnterEvent(QDragEnterEvent *event)
{
    if (readPickDrag(event->mimeData()).key.isEmpty()) return;
    event->acceptProposedAction();
    bringForward();
}

void StockMasterFile::bringForward()
{
    bringWindowForward(this);
    activateWindow();
}

void StockMasterFile::contextMenuEvent(QContextMenuEvent *event)
{
    // The right button on the background: the context menu of the master file
    // (Insert / Add, Delete); the boxes keep their own.
    if (childAt(event->pos())) {
        event->ignore();
        return;
    }
    RtClick::showFor(ks::StockMasterContextTag.toString(), this, event->globalPos());
    event->accept();
}

void StockMasterFile::dropEvent(QDropEvent *event)
{
    const PickDrag drag = readPickDrag(event->mimeData());
    if (drag.key.isEmpty()) return;
    event->acceptProposedAction();
    dropOn(nullptr, drag);
}
