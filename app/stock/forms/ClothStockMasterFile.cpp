#include "stock/forms/ClothStockMasterFile.h"

#include "stock/core/StockItemKey.h"

#include "stock/forms/StkPurchStats.h"
#include "stock/forms/StkSalesStats.h"
#include "stock/forms/StockMasterFile.h"
#include "stock/forms/StockSteps.h"
#include "stock/keys.h"
#include "stock/messages.h"

#include "masters/forms/RtClick.h"

#include "picklists/core/Branches.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/MasterLookups.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/forms/PickLists.h"
#include "picklists/keys.h"

#include "shell/forms/HasAccess.h"
#include "shell/forms/TavDIMain.h"

#include "db/criteria.h"
#include "db/database.h"
#include "db/recordset.h"
#include "shell/core/CompanySettings.h"
#include "shell/core/master_lookups.h"
#include "shell/core/program_state.h"
#include "ui/FormRegistry.h"
#include "ui/RecordBinder.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/conversions.h"

#include <algorithm>

#include <QCloseEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QResizeEvent>
#include <QTableView>
#include <QToolButton>

namespace ks = keys::stock;

namespace {
// The first two columns of the grid hold the colour and the row's total.
constexpr int kFirstSizeColumn = 2;
// The grid's left and right margins together: it follows the window's width.
constexpr int kGridMarginsTwips = 240;
} // namespace

ClothStockMasterFile::ClothStockMasterFile(std::shared_ptr<Database> db, const QString &company, QWidget *parent)
        : MdiChild(ks::ClothStockMasterFileForm.toString(), parent), m_db(std::move(db)), m_company(company),
          m_binder(std::make_unique<RecordBinder>())
{
    setCaption(ks::ClothStockMasterFileCaption.toString());
    resizeTwips(this, kWidthTwips, kHeightTwips);
    resize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));

    auto label = [this](const char *name, const QString &text, int left, int top) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        placeTwips(l, left, top, 900, 285);
    };
    auto box = [this](const char *name, int left, int top, int width) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        placeTwips(e, left, top, width, 300);
        return e;
    };
    label("StyleLabel", QStringLiteral("Style"), 120, 120);
    m_code = box("CodeSelect", 1020, 120, 1500);
    m_code->setToolTip(QStringLiteral("Double click in here for a list of available accounts"));
    label("NameLabel", QStringLiteral("Name"), 120, 480);
    m_name = box("NameSelect", 1020, 480, 4200);
    label("BranchLabel", QStringLiteral("Branch"), 5400, 120);
    m_branch = box("BranchCode", 6300, 120, 600);
    m_branch->setEnabled(false);
    m_branchName = box("Branchname", 6300, 480, 1980);
    m_branchName->setEnabled(false);
    m_code->installEventFilter(this);
    m_name->installEventFilter(this);
    takeDropsOn(this, {this, m_code, m_name});

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("ColSiz"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    placeTwips(m_grid, 120, 900, kWidthTwips - kGridMarginsTwips, 3660);
    connect(m_grid, &QTableView::doubleClicked, this, &ClothStockMasterFile::ColSiz_DblClick);

    auto *data = new QWidget(this);
    data->setObjectName(QStringLiteral("Data1"));
    placeTwips(data, 120, 4740, 1680, 360);
    const struct {
        const char *name;
        QStyle::StandardPixmap icon;
        bool (RecordBinder::*move)();
    } arrows[] = {{"Data1First", QStyle::SP_MediaSkipBackward, &RecordBinder::moveFirst},
                  {"Data1Previous", QStyle::SP_MediaSeekBackward, &RecordBinder::movePrevious},
                  {"Data1Next", QStyle::SP_MediaSeekForward, &RecordBinder::moveNext},
                  {"Data1Last", QStyle::SP_MediaSkipForward, &RecordBinder::moveLast}};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(data);
        b->setObjectName(QLatin1String(arrows[i].name));
        b->setIcon(style()->standardIcon(arrows[i].icon));
        placeTwips(b, i * 420, 0, 420, 360);
        connect(b, &QToolButton::clicked, this, [this, move = arrows[i].move] { (m_binder.get()->*move)(); });
    }
    auto button = [this](const char *name, const QString &text, int left, void (ClothStockMasterFile::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        placeTwips(b, left, 4680, 2000, 420);
        connect(b, &QPushButton::clicked, this, slot);
    };
    button("SalesAndBudget", QStringLiteral("&Sales and Budget"), 1920, &ClothStockMasterFile::SalesAndBudget_Click);
    button("PurchaseAndBudget", QStringLiteral("&Purchase and Budget"), 4020,
           &ClothStockMasterFile::PurchaseAndBudget_Click);
    button("Exit", QStringLiteral("E&xit"), 6240, &ClothStockMasterFile::Exit_Click);

    connect(m_binder.get(), &RecordBinder::repositioned, this, &ClothStockMasterFile::showStyle);
    m_rs = std::make_unique<Recordset>(
            *m_db,
            QStringLiteral("SELECT * FROM Clothing WHERE CompanyCode = ? ORDER BY CompanyCode, BranchCode, NewCode"),
            RecordsetType::Snapshot, Binds{m_company});
    m_binder->setRecordset(m_rs.get());
}

ClothStockMasterFile::~ClothStockMasterFile() { m_binder->detach(); }

void ClothStockMasterFile::resizeEvent(QResizeEvent *event)
{
    MdiChild::resizeEvent(event);
    if (m_grid) m_grid->resize(std::max(0, width() - twipsToPixels(kGridMarginsTwips)), m_grid->height());
}

ClothStockMasterFile *ClothStockMasterFile::open(const std::shared_ptr<Database> &db)
{
    if (!HasAccess(Right::StockMasterView, true)) return nullptr;
    const QString name = ks::ClothStockMasterFileForm.toString();
    const bool wasOpen = FormRegistry::global().isOpen(name);
    auto *form = FormRegistry::global().instance<ClothStockMasterFile>(name, db, programState().CurrentCompanyCode);
    installStyleMasterFileRow();
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::Sizable, FrameButtons::Minimise);
        centreInMainWindow(form);
    }
    return form;
}

std::optional<QString> ClothStockMasterFile::currentStyle() const
{
    if (!m_rs || m_rs->eof() || m_rs->bof() || m_rs->absolutePosition() < 0) return std::nullopt;
    return m_rs->value("NewCode").toText();
}

QString ClothStockMasterFile::currentBranch() const { return NormaliseBranchCode(m_branch->text()); }

void ClothStockMasterFile::showStyle()
{
    if (!currentStyle()) return;
    m_code->setText(NonBlankText(m_rs->value("NewCode")));
    m_name->setText(NonBlankText(m_rs->value("StockName")));
    m_branch->setText(NonBlankText(m_rs->value("BranchCode")));
    m_branchName->setText(lookupBranch(m_db, m_company, m_branch->text()).name);
}

bool ClothStockMasterFile::findBy(const QString &field, const QString &value)
{
    if (!m_rs) return false;
    QString branch = currentBranch();
    auto clone = m_rs->clone();
    if (m_rs->totalCount() == 0 || !::FindMasterRecord(*clone, m_company, field, value, branch)) {
        // The new-record dialog is offered for the value.
        if (const auto &offer = newRecordOfferHook()) offer({m_company, branch, value, field, m_rs.get()});
        return false;
    }
    if (!m_binder->moveTo(clone->bookmark())) return false;
    ShowStockQtyMatrix();
    return true;
}

void ClothStockMasterFile::pickStyle(const QString &code, const QString &name)
{
    m_code->setText(code);
    m_name->setText(name);
    ShowStockQtyMatrix();
}

bool ClothStockMasterFile::findStyle(const QString &code) { return findBy(QStringLiteral("NewCode"), code); }
bool ClothStockMasterFile::findStyleByName(const QString &name) { return findBy(QStringLiteral("StockName"), name); }

void ClothStockMasterFile::CodeSelect_Click() { findStyle(m_code->text()); }
void ClothStockMasterFile::NameSelect_Click() { findStyleByName(m_name->text()); }

void ClothStockMasterFile::HandleStyleDrop(const PickDrag &drag)
{
    const QString items = keys::picklists::StockItemsCaption.toString();
    if (drag.key == items + QStringLiteral("Code")) {
        m_code->setText(drag.code);
        findStyle(drag.code);
    } else if (drag.key == items + QStringLiteral("Name")) {
        m_name->setText(drag.name);
        findStyleByName(drag.name);
    } else {
        Msg::show(StockMessages::onlyStockItemsOnForm());
        return;
    }
    update();
}

bool ClothStockMasterFile::acceptStyleDrop(QEvent *event)
{
    // A stock item dragged over the form brings it forward.
    return acceptPickDrop(
            event, [this](const PickDrag &drag) { HandleStyleDrop(drag); },
            [this](const PickDrag &drag) {
                if (dragKeyPrefix(drag.key) != dragKeyPrefix(keys::picklists::StockItemsCaption.toString())) return;
                bringWindowForward(this);
                activateWindow();
            });
}

void ClothStockMasterFile::dragEnterEvent(QDragEnterEvent *event) { acceptStyleDrop(event); }
void ClothStockMasterFile::dragMoveEvent(QDragMoveEvent *event) { acceptStyleDrop(event); }
void ClothStockMasterFile::dropEvent(QDropEvent *event) { acceptStyleDrop(event); }

void ClothStockMasterFile::openStylesList(QLineEdit *box, bool pageDown)
{
    CustPickList *list = pickListInstance(PickListKind::StockItems);
    if (!list) return;
    // The list is opened for this form: leaving the box then looks nothing up.
    list->showFor(keys::stock::MasterFile.toString());
    QLineEdit *search = box == m_code ? list->codeSearchBox() : list->nameSearchBox();
    if (pageDown) search->setText(box->text());
    search->setFocus(Qt::OtherFocusReason);
}

void ClothStockMasterFile::mousePressEvent(QMouseEvent *event)
{
    // The right button on the background: the context menu of the form's Tag.
    if (event->button() == Qt::RightButton) {
        RtClick::showFor(ks::StyleMasterContextTag.toString(), this, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    MdiChild::mousePressEvent(event);
}

bool ClothStockMasterFile::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_code || watched == m_name) && acceptStyleDrop(event)) return true;
    auto *box = watched == m_code || watched == m_name ? static_cast<QLineEdit *>(watched) : nullptr;
    if (box && event->type() == QEvent::MouseButtonDblClick) {
        openStylesList(box, false);
        return true;
    }
    if (box && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown) {
        openStylesList(box, true);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_code) CodeSelect_Click();
        if (watched == m_name) NameSelect_Click();
    }
    const CustPickList *list = pickList(PickListKind::StockItems);
    const bool pickingForUs = list && list->tag() == keys::stock::MasterFile;
    if (event->type() == QEvent::FocusOut && !pickingForUs) {
        // Leaving a box looks the style up again (the name by its first 35 characters), unless the
        // pick list was opened for this form.
        if (watched == m_code) findStyle(m_code->text());
        if (watched == m_name) findStyleByName(m_name->text().left(35));
    }
    return MdiChild::eventFilter(watched, event);
}

void ClothStockMasterFile::setMatrix(QAbstractItemModel *model) { m_grid->setModel(model); }

std::optional<QString> ClothStockMasterFile::cellItemCode(const QModelIndex &cell) const
{
    const QAbstractItemModel *model = m_grid->model();
    const std::optional<QString> style = currentStyle();
    if (!model || !cell.isValid() || cell.column() < kFirstSizeColumn || !style) return std::nullopt;
    const QString colour = model->index(cell.row(), 0).data().toString().trimmed();
    const QString size = model->headerData(cell.column(), Qt::Horizontal).toString().trimmed();
    return m_code->text().trimmed() + colour + size;
}

void ClothStockMasterFile::ColSiz_DblClick(const QModelIndex &cell)
{
    const std::optional<QString> code = cellItemCode(cell);
    if (!code) return;
    StockMasterFile *master = StockMasterFile::open(m_db);
    if (!master) return;
    if (!master->findItem(currentBranch(), *code))
        if (const auto &offer = newRecordOfferHook())
            offer({m_company, currentBranch(), *code, QStringLiteral("Code"), master->records()});
}

void ClothStockMasterFile::SalesAndBudget_Click()
{
    StockMasterFile *master = StockMasterFile::openInstance();
    if (const std::optional<StockItemKey> key = master ? master->currentKey() : std::nullopt)
        StkSalesStats::showFor(m_db, *key);
}

void ClothStockMasterFile::PurchaseAndBudget_Click()
{
    StockMasterFile *master = StockMasterFile::openInstance();
    if (const std::optional<StockItemKey> key = master ? master->currentKey() : std::nullopt)
        StkPurchStats::showFor(m_db, *key);
}

void ClothStockMasterFile::Exit_Click() { close(); }

void ClothStockMasterFile::closeEvent(QCloseEvent *event)
{
    for (QWidget *w : FormRegistry::global().loadedForms())
        if (w != this && w->windowTitle() == ks::CustomerSalesStatsCaption) {
            w->close();
            break;
        }
    if (CustPickList *list = pickList(PickListKind::StockItems)) list->minimise();
    MdiChild::closeEvent(event);
}
