#include "printing/forms/StockReportMenu.h"

#include "ui/Controls.h"
#include "picklists/forms/PickDrop.h"

#include "accounts/forms/JobCostingEnquiry.h"
#include "picklists/core/PickSelection.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/SalesAgents.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "shell/core/program_state.h"
#include "shell/forms/HasAccess.h"
#include "shell/forms/TaMainMenu.h"
#include "shell/forms/TavDIMain.h"

#include "db/database.h"
#include "db/statement.h"
#include "ui/ControlEvents.h"
#include "ui/FormRegistry.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/conversions.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace {

const QString kFormName = QStringLiteral("StockReportMenu");
// The key the branch and product-group lists return a choice under: the window's caption.
const QString kCallerKey = QStringLiteral("Stock Reports");
const QString kFromKey = keys::stock::StockReportMenuFromStockCode.toString();
const QString kToKey = keys::stock::StockReportMenuToStockCode.toString();

// What the lists write back into the window.
void registerStockReportMenuRows()
{
    addListRow(ListKind::SelectBranch, {kCallerKey, kFormName, TagClear::None,
                                        [](QWidget *t, const ListSelection &s) {
                                            pickrow::write(t, u"BranchCode", s.column(0));
                                            pickrow::write(t, u"Branchname", s.column(1));
                                        },
                                        AfterPick::Minimise, kFormName});
    addListRow(ListKind::ProductGroups,
               {kCallerKey, kFormName, TagClear::None,
                [](QWidget *t, const ListSelection &s) { pickrow::write(t, u"ProductGroup", s.column(0)); },
                AfterPick::Minimise, QStringLiteral("ProductGroup")});
    for (const auto &[key, box] : {std::pair{kFromKey, u"FromStockCode"}, std::pair{kToKey, u"ToStockCode"}}) {
        const QStringView field = box;
        addPickRow(keys::picklists::StockItemsCaption,
                   {key,
                    kFormName,
                    TagClear::First,
                    [field](QWidget *t, const PickSelection &s) { pickrow::write(t, field, s.code); },
                    {},
                    QString()});
    }
}

} // namespace

StockReportMenu::StockReportMenu(std::shared_ptr<Database> db, const QString &company, QWidget *parent)
        : MdiChild(kFormName, parent), m_db(std::move(db)), m_company(company)
{
    setCaption(QStringLiteral("Stock Reports"));
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    buildControls();
    registerStockReportMenuRows();
    EnterAsTab::installOnForm(this);

    // Loading: the first report, and the costs box by right 42 (asked silently).
    m_report->setCurrentIndex(0);
    const bool costs = HasAccess(Right::StockViewCosts, true);
    m_showCosts->setChecked(costs);
    m_showCosts->setEnabled(costs);
}

void StockReportMenu::buildControls()
{
    m_report = new QComboBox(this);
    m_report->setObjectName(QStringLiteral("cmbReportSelection"));
    makeEditable(m_report);
    m_report->addItems({stockreports::MasterFileList, stockreports::MasterFileGraph, stockreports::ReorderReport,
                        stockreports::SerialNumberReport});
    placeTwips(m_report, 120, 180, 3840, 315);
    // Choosing the reorder report ticks the zero-stock box (the clerk may untick
    // it again): on every choice of it from the list, by the mouse or the arrow
    // keys, the one already shown too. Its name typed into the box is no choice.
    connect(m_report, &QComboBox::textActivated, this, [this](const QString &text) {
        if (text == stockreports::ReorderReport) m_includeNil->setChecked(true);
    });
    auto *print = new QPushButton(QStringLiteral("Print Selected Report"), this);
    print->setObjectName(QStringLiteral("PrintGraph"));
    placeTwips(print, 4080, 120, 2520, 420);
    connect(print, &QPushButton::clicked, this, &StockReportMenu::PrintGraph_Click);
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    placeTwips(exit, 6720, 120, 1500, 420);
    connect(exit, &QPushButton::clicked, this, &StockReportMenu::Exit_Click);

    auto *order = new QGroupBox(QStringLiteral("Order To Print"), this);
    order->setObjectName(QStringLiteral("SSFrame1"));
    placeTwips(order, 120, 660, 3840, 900);
    m_byBranch = new QRadioButton(QStringLiteral("List by Branch by &Stock Item"), order);
    m_byBranch->setObjectName(QStringLiteral("ByBranchByStockCode"));
    placeTwips(m_byBranch, 120, 270, 3600, 270);
    m_byStock = new QRadioButton(QStringLiteral("List by Stock Item by &Branch"), order);
    m_byStock->setObjectName(QStringLiteral("ByStockCodeByBranch"));
    placeTwips(m_byStock, 120, 570, 3600, 270);
    auto *orderGroup = new QButtonGroup(this);
    orderGroup->addButton(m_byBranch);
    orderGroup->addButton(m_byStock);
    m_byBranch->setChecked(true);
    // A row dragged over the window or an order option brings the window forward.
    for (QWidget *w : std::initializer_list<QWidget *>{this, m_byBranch, m_byStock}) w->installEventFilter(this);

    auto *what = new QGroupBox(QStringLiteral("For What (Select To Print)"), this);
    what->setObjectName(QStringLiteral("SSFrame3"));
    placeTwips(what, 120, 1620, 3840, 1860);
    auto row = [this, what](const char *label, const char *name, const char *button, int top, int width,
                            QLineEdit **box, QToolButton **pick, const char *tip) {
        auto *l = new QLabel(QLatin1String(label), what);
        l->setObjectName(QLatin1String(name) + QStringLiteral("Label"));
        placeTwips(l, 120, top + 15, 1440, 270);
        *box = new QLineEdit(what);
        (*box)->setObjectName(QLatin1String(name));
        (*box)->setToolTip(QLatin1String(tip));
        l->setBuddy(*box);
        placeTwips(*box, 1560, top, width, 285);
        *pick = makeSelectItemPictureButton(what, QLatin1String(button), 1560 + width + 30, top, 300, 285,
                                            SelectItemFocus::ClickOnly);
        (*box)->installEventFilter(this);
    };
    const char *branchTip = "Double click in here for a list of available branches";
    const char *groupTip = "Double click in here for a list of available product groups";
    const char *stockTip = "Double click in here for a list of available stock items";
    row("Branch", "BranchCode", "btnBranchCode", 300, 600, &m_branch, &m_branchButton, branchTip);
    m_branchName = new QLineEdit(what);
    m_branchName->setObjectName(QStringLiteral("Branchname"));
    m_branchName->setFocusPolicy(Qt::ClickFocus);
    placeTwips(m_branchName, 2520, 300, 1200, 285);
    row("Product Group", "ProductGroup", "btnProductGroup", 690, 1830, &m_group, &m_groupButton, groupTip);
    row("From Stock Code", "FromStockCode", "btnFromStockCode", 1080, 1830, &m_from, &m_fromButton, stockTip);
    row("To Stock Code", "ToStockCode", "btnToStockCode", 1470, 1830, &m_to, &m_toButton, stockTip);
    connect(m_branchButton, &QToolButton::clicked, this, &StockReportMenu::btnBranchCode_Click);
    connect(m_groupButton, &QToolButton::clicked, this, &StockReportMenu::btnProductGroup_Click);
    connect(m_fromButton, &QToolButton::clicked, this, &StockReportMenu::btnFromStockCode_Click);
    connect(m_toButton, &QToolButton::clicked, this, &StockReportMenu::btnToStockCode_Click);
    // Typing a stock code completes it from the company's items of the branch shown.
    for (QLineEdit *box : {m_from, m_to})
        installMasterCodeTypeAhead(box, QStringLiteral("Stock"), [this] { return m_branch->text(); });

    // The period whose end date heads the reports: hidden, "1".
    m_period = new QLineEdit(QStringLiteral("1"), this);
    m_period->setObjectName(QStringLiteral("Period"));
    m_period->hide();
    auto *periodLabel = new QLabel(QStringLiteral("Period To Report (1-12 or * for all)"), this);
    periodLabel->setObjectName(QStringLiteral("PeriodLabel"));
    periodLabel->hide();

    auto *serials = new QGroupBox(QStringLiteral("Serial Numbers"), this);
    serials->setObjectName(QStringLiteral("SSFrame2"));
    placeTwips(serials, 4080, 660, 4140, 600);
    m_serials = new QCheckBox(QStringLiteral("List Serial &Numbers"), serials);
    m_serials->setObjectName(QStringLiteral("PrintSerialNumbers"));
    placeTwips(m_serials, 120, 270, 3840, 270);

    auto *summary = new QGroupBox(QStringLiteral("Summarise The Report (Necessary for graphs)"), this);
    summary->setObjectName(QStringLiteral("SSFrame4"));
    placeTwips(summary, 4080, 1320, 4140, 1380);
    m_acrossBranches = new QCheckBox(QStringLiteral("Summarise Stock &Holding By Branch"), summary);
    m_acrossBranches->setObjectName(QStringLiteral("GroupStockAcrossBranches"));
    placeTwips(m_acrossBranches, 120, 270, 3960, 270);
    m_groupSummary = new QCheckBox(QStringLiteral("Summarise Stock Holding By &Product Group"), summary);
    m_groupSummary->setObjectName(QStringLiteral("ProductGroupSummary"));
    placeTwips(m_groupSummary, 120, 570, 3960, 270);
    auto *lessLabel = new QLabel(QStringLiteral("Group Items Less Than x % Of Total"), summary);
    lessLabel->setObjectName(QStringLiteral("RemoveLessThanLabel"));
    placeTwips(lessLabel, 120, 915, 3000, 270);
    m_removeLessThan = new QLineEdit(QStringLiteral("0"), summary);
    m_removeLessThan->setObjectName(QStringLiteral("RemoveLessThan"));
    m_removeLessThan->setAlignment(Qt::AlignRight);
    lessLabel->setBuddy(m_removeLessThan);
    placeTwips(m_removeLessThan, 3240, 900, 720, 285);
    for (QCheckBox *box : {m_acrossBranches, m_groupSummary}) box->installEventFilter(this);

    m_includeNil = new QCheckBox(QStringLiteral("Include &Zero Stock Items"), this);
    m_includeNil->setObjectName(QStringLiteral("IncludeNil"));
    m_includeNil->setChecked(true);
    placeTwips(m_includeNil, 4200, 2820, 3900, 270);
    m_showCosts = new QCheckBox(QStringLiteral("Print Costs And Selling Values"), this);
    m_showCosts->setObjectName(QStringLiteral("ShowCosts"));
    placeTwips(m_showCosts, 4200, 3150, 3900, 270);

    takeDropsOn(this, {this, m_byBranch, m_byStock, m_branch, m_group, m_from, m_to});

    setTabOrder(m_report, print);
    // Tab stops in the order frame on the order chosen, whichever it is.
    tabStopOnChosen({m_byBranch, m_byStock});
    setTabOrder(print, m_byBranch);
    setTabOrder(m_byBranch, m_byStock);
    setTabOrder(m_byStock, m_branch);
    setTabOrder(m_branch, m_group);
    setTabOrder(m_group, m_from);
    setTabOrder(m_from, m_to);
    setTabOrder(m_to, m_serials);
    setTabOrder(m_serials, m_acrossBranches);
    setTabOrder(m_acrossBranches, m_groupSummary);
    setTabOrder(m_groupSummary, m_removeLessThan);
    setTabOrder(m_removeLessThan, m_includeNil);
    setTabOrder(m_includeNil, m_showCosts);
    setTabOrder(m_showCosts, exit);
}

StockReportMenu *StockReportMenu::open(const std::shared_ptr<Database> &db)
{
    if (!HasAccess(Right::StockReports, true)) return nullptr;
    const bool wasOpen = FormRegistry::global().isOpen(kFormName);
    auto *form = FormRegistry::global().instance<StockReportMenu>(kFormName, db, programState().CurrentCompanyCode);
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::FixedDialog, FrameButtons::None);
        centreInMainWindow(form);
    }
    return form;
}

void StockReportMenu::openFromMenu(TaMainMenu &menu) { open(menu.databasePtr()); }

StockReportCriteria StockReportMenu::criteria() const
{
    StockReportCriteria c;
    c.company = m_company;
    c.reportSelection = m_report->currentText();
    c.byBranchByStockCode = m_byBranch->isChecked();
    c.branchCode = m_branch->text();
    c.branchName = m_branchName->text();
    c.productGroup = m_group->text();
    c.fromStockCode = m_from->text();
    c.toStockCode = m_to->text();
    c.period = m_period->text();
    c.printSerialNumbers = m_serials->isChecked();
    c.groupStockAcrossBranches = m_acrossBranches->isChecked();
    c.productGroupSummary = m_groupSummary->isChecked();
    c.includeNil = m_includeNil->isChecked();
    c.showCosts = m_showCosts->isChecked();
    c.removeLessThan = m_removeLessThan->text();
    return c;
}

void StockReportMenu::PrintGraph_Click()
{
    StockReportCriteria c = criteria();
    const QString selected = c.reportSelection;
    std::optional<MsgRequest> stop;
    if (selected == stockreports::MasterFileList || selected == stockreports::ReorderReport) {
        if (reorderWithoutNilItems(c) && Msg::show(StockReportMessages::reorderWithoutNilQuestion()) != vbYes) return;
        if (selected == stockreports::ReorderReport)
            c.belowMinimumOnly = Msg::show(StockReportMessages::belowMinimumOnlyQuestion()) == vbYes;
        stop = PrintStockMasterReports(m_db, c);
    } else if (selected == stockreports::MasterFileGraph) {
        stop = ShowStockValueGraph(m_db, c);
    } else if (selected == stockreports::SerialNumberReport) {
        ShowSerialNumberEnquiry();
    }
    if (stop) Msg::show(*stop);
}

void StockReportMenu::Exit_Click() { close(); }

void StockReportMenu::btnBranchCode_Click()
{
    if (!ShowBranchPickList(kCallerKey)) {
        Msg::show(StockReportMessages::branchListOpenError());
        return;
    }
    focusBranchListGrid();
}

void StockReportMenu::btnProductGroup_Click() { OpenProductGroupsList(kCallerKey); }

void StockReportMenu::btnFromStockCode_Click() { openStockPickList(false, false); }

void StockReportMenu::btnToStockCode_Click() { openStockPickList(true, false); }

void StockReportMenu::openStockPickList(bool to, bool pageDown)
{
    CustPickList *list = pickList(PickListKind::StockItems);
    if (!list) return;
    list->showFor(to ? kToKey : kFromKey);
    if (pageDown) {
        list->codeSearchBox()->clear();
        list->codeSearchBox()->setFocus(Qt::OtherFocusReason);
    }
}

void StockReportMenu::ShowSerialNumberEnquiry() { JobCostingEnquiry::openForSerialNumbers(m_company); }

void StockReportMenu::summaryClicked()
{
    if (m_acrossBranches->isChecked() || m_groupSummary->isChecked()) {
        m_byStock->setChecked(false);
        m_byStock->setEnabled(false);
        m_byBranch->setChecked(true);
    } else {
        m_byStock->setEnabled(true);
    }
}

void StockReportMenu::StockReportMenuDrop(const PickDrag &drag, QWidget *source)
{
    if (drag.key == keys::branches::SelectBranchCaption) {
        m_branch->setText(drag.code);
        m_branchName->setText(drag.name);
    } else if (drag.key == listKindInfo(ListKind::ProductGroups).caption) {
        m_group->setText(drag.code);
    }
    unloadDragSource(source);
}

void StockReportMenu::dropOn(QLineEdit *box, const PickDrag &drag, QWidget *source)
{
    if (box == m_from || box == m_to) {
        // A stock item from the Stock Items list: its code; the list stays open.
        if (drag.key.startsWith(keys::picklists::StockItemsCaption)) box->setText(drag.code);
        return;
    }
    StockReportMenuDrop(drag, source);
}

bool StockReportMenu::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    const bool field = box && (box == m_branch || box == m_group || box == m_from || box == m_to);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (box == m_branch) btnBranchCode_Click();
        if (box == m_group) btnProductGroup_Click();
        if (box == m_from || box == m_to) openStockPickList(box == m_to, false);
        if (field) return true;
        break;
    case QEvent::KeyPress:
        if (field && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown) {
            if (box == m_branch) {
                ShowBranchPickList(kCallerKey);
                focusBranchListGrid();
            }
            if (box == m_group) btnProductGroup_Click();
            if (box == m_from || box == m_to) openStockPickList(box == m_to, true);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // The summary boxes react to a mouse click, after the box has toggled.
        if (watched == m_acrossBranches || watched == m_groupSummary)
            QMetaObject::invokeMethod(this, &StockReportMenu::summaryClicked, Qt::QueuedConnection);
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // Dragging over the form brings it to the front.
        auto *source = qobject_cast<QWidget *>(static_cast<QDropEvent *>(event)->source());
        const auto bringForward = [&](const PickDrag &) {
            bringWindowForward(this);
            (field ? static_cast<QWidget *>(box) : this)->setFocus(Qt::OtherFocusReason);
        };
        if (field && acceptPickDrop(
                             event, [&](const PickDrag &drag) { dropOn(box, drag, source); }, bringForward))
            return true;
        // Over the window itself or an order option: forward, and nothing is dropped there.
        if ((watched == this || watched == m_byBranch || watched == m_byStock) &&
            acceptPickDrop(
                    event, [](const PickDrag &) {}, bringForward))
            return true;
        break;
    }
    default:
        break;
    }
    return MdiChild::eventFilter(watched, event);
}
