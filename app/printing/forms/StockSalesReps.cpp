#include "printing/forms/StockSalesReps.h"
#include "picklists/forms/PickDrop.h"

#include "printing/reports/movement_report.h"
#include "printing/reports/stock_master.h"
#include "printing/reports/stock_sales_graph.h"

#include "shell/forms/HasAccess.h"
#include "shell/forms/TaMainMenu.h"
#include "shell/forms/TavDIMain.h"

#include "picklists/core/PickSelection.h"
#include "picklists/forms/Branches.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/core/list_kinds.h"
#include "picklists/keys.h"

#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "ui/ControlEvents.h"
#include "ui/Controls.h"
#include "ui/FormRegistry.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace kp = keys::picklists;

namespace {

const QString kFormName = QStringLiteral("StockSalesReps");
const QString kCaption = QStringLiteral("Stock Sales Reports");

const QString kIssuesReport = QStringLiteral("Issues Report");
const QString kIssuesGraph = QStringLiteral("Issues Graph");
const QString kIssuesTrail = QStringLiteral("Issues Trail");
const QString kMovementReport = QStringLiteral("Movement Report");
const QString kReceiptsReport = QStringLiteral("Receipts Report");
const QString kReceiptsTrail = QStringLiteral("Receipts Trail");

const QString kFromPeriodLabel = QStringLiteral("Period To Report &From (1-12 or * for all)");
const QString kToPeriodLabel = QStringLiteral("&Period To Report &To (1-12 or * for all)");
// The same boxes read as record IDs by the trails: their labels keep the
// access keys of the period labels (Alt+F, Alt+P).
const QString kFromIdLabel = QStringLiteral("&From Record ID");
const QString kToIdLabel = QStringLiteral("U&p To Record ID");

QToolButton *pictureButton(QWidget *parent, const char *name)
{
    // Placed by the window's layout. The button is a stop of the Tab key, so
    // Enter on it moves on to the next control as it does in the boxes.
    QToolButton *b = makeSelectItemPictureButton(parent, QLatin1String(name), 0, 0);
    EnterAsTab::install(b);
    return b;
}

// The designed height of the window's labels.
constexpr double kSalesRepsLabelHeight = 285;

} // namespace

StockSalesReps::StockSalesReps(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(kFormName, parent), m_db(std::move(db))
{
    setCaption(kCaption);
    resizeTwips(this, kWidthTwips, kHeightTwips);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    buildControls();
    EnterAsTab::installOnForm(this);
    // A row dragged over the window itself brings it forward (its boxes take the drop).
    installEventFilter(this);
    takeDropsOn(this, {this, m_fromCustomer, m_toCustomer, m_fromStock, m_toStock, m_branch, m_group});

    // Loading: the first report, and the costs box by right 42 (asked silently).
    m_report->setCurrentIndex(0);
    const bool costs = HasAccess(Right::StockViewCosts, false);
    m_showCosts->setChecked(costs);
    m_showCosts->setEnabled(costs);
    reportChosen();
}

void StockSalesReps::buildControls()
{
    m_report = new QComboBox(this);
    m_report->setObjectName(QStringLiteral("cmbReportSelect"));
    m_report->addItems({kIssuesReport, kIssuesGraph, kIssuesTrail, kMovementReport, kReceiptsReport, kReceiptsTrail});
    placeTwips(m_report, 120, 120, 2400, 315);
    connect(m_report, &QComboBox::currentIndexChanged, this, [this] { reportChosen(); });

    m_showCosts = new QCheckBox(QStringLiteral("Print Costs And Selling Values"), this);
    m_showCosts->setObjectName(QStringLiteral("ShowCosts"));
    placeTwips(m_showCosts, 2700, 135, 3480, 285);

    auto *generate = new QPushButton(QStringLiteral("Generate Report"), this);
    generate->setObjectName(QStringLiteral("ButtonGenerateReport"));
    placeTwips(generate, 6480, 90, 1560, 405);
    connect(generate, &QPushButton::clicked, this, &StockSalesReps::ButtonGenerateReport_Click);
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, 8160, 90, 1320, 405);
    connect(exit, &QPushButton::clicked, this, &StockSalesReps::Exit_Click);

    // The listing order, on the window itself.
    m_byStock = new QRadioButton(QStringLiteral("List by stock item by customer"), this);
    m_byStock->setObjectName(QStringLiteral("ValueSalesStockCustomer"));
    placeTwips(m_byStock, 120, 600, 3000, 285);
    m_byCustomer = new QRadioButton(QStringLiteral("List by customer by stock item"), this);
    m_byCustomer->setObjectName(QStringLiteral("ValueSalesCustomerStock"));
    placeTwips(m_byCustomer, 120, 870, 3000, 285);
    m_byStock->setChecked(true);

    m_graphOptions = new QGroupBox(QStringLiteral("Graph Options"), this);
    m_graphOptions->setObjectName(QStringLiteral("frmGraphOptions"));
    placeTwips(m_graphOptions, 4800, 520, 4680, 600);
    m_bar = new QRadioButton(QStringLiteral("2D Bar"), m_graphOptions);
    m_bar->setObjectName(QStringLiteral("optBar"));
    placeTwips(m_bar, 240, 270, 1200, 285);
    m_bar3D = new QRadioButton(QStringLiteral("3D Bar"), m_graphOptions);
    m_bar3D->setObjectName(QStringLiteral("opt3DBar"));
    placeTwips(m_bar3D, 1680, 270, 1200, 285);
    m_pie = new QRadioButton(QStringLiteral("3D Pie"), m_graphOptions);
    m_pie->setObjectName(QStringLiteral("optPie"));
    placeTwips(m_pie, 3120, 270, 1200, 285);
    m_pie->setChecked(true);

    // Customer details.
    auto *customer = new QGroupBox(QStringLiteral("Customer Details"), this);
    customer->setObjectName(QStringLiteral("FrameCustomer"));
    placeTwips(customer, 120, 1200, 4560, 3480);
    auto codeRow = [](QWidget *frame, const char *labelText, const char *labelName, const char *box, const char *button,
                      const char *tip, double y, QLineEdit **out) {
        makeLabel(frame, QLatin1String(labelName), QLatin1String(labelText), 120, y, 1860, kSalesRepsLabelHeight);
        *out = new QLineEdit(frame);
        (*out)->setObjectName(QLatin1String(box));
        (*out)->setToolTip(QLatin1String(tip));
        placeTwips(*out, 2040, y, 1800, 300);
        auto *b = pictureButton(frame, button);
        placeTwips(b, 3900, y, 330, 300);
        return b;
    };
    const char *accountsTip = "Double click in here for a list of available accounts";
    auto *fromCust = codeRow(customer, "From Customer Code", "lblFromCustomerCode", "FromCustomerCode",
                             "btnFromCustCode", accountsTip, 330, &m_fromCustomer);
    auto *toCust = codeRow(customer, "To Customer Code", "lblToCustomerCode", "ToCustomerCode", "btnToCustCode",
                           accountsTip, 720, &m_toCustomer);
    connect(fromCust, &QToolButton::clicked, this, &StockSalesReps::btnFromCustCode_Click);
    connect(toCust, &QToolButton::clicked, this, &StockSalesReps::btnToCustCode_Click);
    auto comboRow = [customer](const char *labelText, const char *labelName, const char *name, double y) {
        QLabel *l = makeLabel(customer, QLatin1String(labelName), QLatin1String(labelText), 120, y, 1860,
                              kSalesRepsLabelHeight);
        auto *c = new QComboBox(customer);
        c->setObjectName(QLatin1String(name));
        c->addItem(QStringLiteral("*"));
        placeTwips(c, 2040, y, 2190, 315);
        l->setBuddy(c);
        return c;
    };
    m_area = comboRow("Customer A&rea", "lblArea", "Area", 1140);
    m_category = comboRow("Customer &Category", "lblCategory", "Category", 1530);
    m_rep = comboRow("Customer A&gent", "lblRep", "Rep", 1920);
    m_groupAgent = new QRadioButton(QStringLiteral("Group Sales By Customer Agent"), customer);
    m_groupAgent->setObjectName(QStringLiteral("chkGroupCustomerAgent"));
    placeTwips(m_groupAgent, 240, 2400, 4080, 285);
    m_groupCategory = new QRadioButton(QStringLiteral("Group Sales By Customer Category"), customer);
    m_groupCategory->setObjectName(QStringLiteral("chkGroupCustomerCategory"));
    placeTwips(m_groupCategory, 240, 2730, 4080, 285);
    m_groupArea = new QRadioButton(QStringLiteral("Group Sales By Customer Area"), customer);
    m_groupArea->setObjectName(QStringLiteral("chkGroupCustomerArea"));
    placeTwips(m_groupArea, 240, 3060, 4080, 285);
    m_groupArea->setChecked(true);

    // Stock details.
    auto *stock = new QGroupBox(QStringLiteral("Stock Details"), this);
    stock->setObjectName(QStringLiteral("FrameStock"));
    placeTwips(stock, 4800, 1200, 4680, 3480);
    const char *stockTip = "Double click in here for a list of available stock items";
    auto stockRow = [stock, stockTip](const char *labelText, const char *labelName, const char *box, const char *button,
                                      double y, QLineEdit **out) {
        makeLabel(stock, QLatin1String(labelName), QLatin1String(labelText), 120, y, 1260, kSalesRepsLabelHeight);
        *out = new QLineEdit(stock);
        (*out)->setObjectName(QLatin1String(box));
        (*out)->setToolTip(QLatin1String(stockTip));
        placeTwips(*out, 1440, y, 2700, 300);
        auto *b = pictureButton(stock, button);
        placeTwips(b, 4200, y, 330, 300);
        return b;
    };
    auto *fromStock = stockRow("From Code", "lblFromStockCode", "FromStockCode", "btnFromStockCode", 330, &m_fromStock);
    auto *toStock = stockRow("To Code", "lblToStockCode", "ToStockCode", "btnToStockCode", 720, &m_toStock);
    connect(fromStock, &QToolButton::clicked, this, &StockSalesReps::btnFromStockCode_Click);
    connect(toStock, &QToolButton::clicked, this, &StockSalesReps::btnToStockCode_Click);

    makeLabel(stock, QStringLiteral("lblBranchCode"), QStringLiteral("Branch"), 120, 1110, 1260, kSalesRepsLabelHeight);
    m_branch = new QLineEdit(stock);
    m_branch->setObjectName(QStringLiteral("BranchCode"));
    m_branch->setToolTip(QStringLiteral("Double click in here for a list of available branches"));
    placeTwips(m_branch, 1440, 1110, 720, 300);
    auto *branchButton = pictureButton(stock, "btnBranchCode");
    placeTwips(branchButton, 2220, 1110, 330, 300);
    connect(branchButton, &QToolButton::clicked, this, &StockSalesReps::btnBranchCode_Click);
    m_branchName = new QLineEdit(stock);
    m_branchName->setObjectName(QStringLiteral("Branchname"));
    placeTwips(m_branchName, 2610, 1110, 1920, 300);

    makeLabel(stock, QStringLiteral("lblProductGroup"), QStringLiteral("Product Group"), 120, 1500, 1260,
              kSalesRepsLabelHeight);
    m_group = new QLineEdit(stock);
    m_group->setObjectName(QStringLiteral("ProductGroup"));
    m_group->setToolTip(QStringLiteral("Double click in here for a list of available product groups"));
    placeTwips(m_group, 1440, 1500, 2700, 300);
    auto *groupButton = pictureButton(stock, "btnProductGroup");
    placeTwips(groupButton, 4200, 1500, 330, 300);
    connect(groupButton, &QToolButton::clicked, this, &StockSalesReps::btnProductGroup_Click);

    auto *summary = new QGroupBox(QStringLiteral("Summary Grouping"), stock);
    summary->setObjectName(QStringLiteral("FrameSummaryGrouping"));
    placeTwips(summary, 120, 1920, 4440, 900);
    m_acrossBranches = new QRadioButton(QStringLiteral("Group Sales By Branches"), summary);
    m_acrossBranches->setObjectName(QStringLiteral("GroupSalesAcrossBranches"));
    placeTwips(m_acrossBranches, 240, 270, 3960, 285);
    m_acrossGroups = new QRadioButton(QStringLiteral("Group Sales By Product Groups"), summary);
    m_acrossGroups->setObjectName(QStringLiteral("GroupSalesAcrossGroups"));
    placeTwips(m_acrossGroups, 240, 570, 3960, 285);
    m_acrossGroups->setChecked(true);

    m_graphSales = new QRadioButton(QStringLiteral("Graph Sales Values"), stock);
    m_graphSales->setObjectName(QStringLiteral("optGraphSales"));
    placeTwips(m_graphSales, 240, 2940, 2040, 285);
    m_graphGP = new QRadioButton(QStringLiteral("Graph Gross Profit"), stock);
    m_graphGP->setObjectName(QStringLiteral("optGraphGP"));
    placeTwips(m_graphGP, 2400, 2940, 2040, 285);
    m_graphSales->setChecked(true);
    // Tab stops in each set of options on the option chosen there, whichever it is.
    tabStopOnChosen({m_byStock, m_byCustomer});
    tabStopOnChosen({m_bar, m_bar3D, m_pie});
    tabStopOnChosen({m_groupAgent, m_groupCategory, m_groupArea});
    tabStopOnChosen({m_acrossBranches, m_acrossGroups});
    tabStopOnChosen({m_graphSales, m_graphGP});

    // The summary box, the "Other" threshold and the periods.
    m_summaryOnly = new QCheckBox(QStringLiteral("Print Summary Only (Required For Graphs)"), this);
    m_summaryOnly->setObjectName(QStringLiteral("SummaryOnly"));
    placeTwips(m_summaryOnly, 120, 4830, 4560, 285);
    m_summaryOnly->installEventFilter(this);
    makeLabel(this, QStringLiteral("lblRemoveLessThan"), QStringLiteral("Group Items Less Than x % Of Total"), 120,
              5220, 3300, kSalesRepsLabelHeight);
    m_removeLessThan = new QLineEdit(QStringLiteral("0"), this);
    m_removeLessThan->setObjectName(QStringLiteral("RemoveLessThan"));
    placeTwips(m_removeLessThan, 3480, 5220, 720, 300);

    m_fromPeriodLabel =
            makeLabel(this, QStringLiteral("lblFromPeriod"), kFromPeriodLabel, 4800, 4830, 3780, kSalesRepsLabelHeight);
    m_fromPeriod = new QLineEdit(QStringLiteral("1"), this);
    m_fromPeriod->setObjectName(QStringLiteral("FromPeriod"));
    placeTwips(m_fromPeriod, 8640, 4830, 840, 300);
    m_fromPeriodLabel->setBuddy(m_fromPeriod);
    m_toPeriodLabel =
            makeLabel(this, QStringLiteral("lblToPeriod"), kToPeriodLabel, 4800, 5220, 3780, kSalesRepsLabelHeight);
    m_toPeriod = new QLineEdit(QStringLiteral("1"), this);
    m_toPeriod->setObjectName(QStringLiteral("ToPeriod"));
    placeTwips(m_toPeriod, 8640, 5220, 840, 300);
    m_toPeriodLabel->setBuddy(m_toPeriod);

    // The graph options wait for the summary box (their values count all the same).
    enableGraphOptions(false);

    for (QLineEdit *box : {m_fromCustomer, m_toCustomer, m_fromStock, m_toStock, m_branch, m_group})
        box->installEventFilter(this);
    installMasterCodeTypeAhead(m_fromCustomer, QStringLiteral("Debtors"), [this] { return m_branch->text(); });
    installMasterCodeTypeAhead(m_toCustomer, QStringLiteral("Debtors"), [this] { return m_branch->text(); });
    installMasterCodeTypeAhead(m_fromStock, QStringLiteral("Stock"), [this] { return m_branch->text(); });
    installMasterCodeTypeAhead(m_toStock, QStringLiteral("Stock"), [this] { return m_branch->text(); });
}

StockSalesReps *StockSalesReps::open(const std::shared_ptr<Database> &db)
{
    const bool wasOpen = FormRegistry::global().isOpen(kFormName);
    auto *form = FormRegistry::global().instance<StockSalesReps>(kFormName, db);
    InitDrsArea(form->m_area);
    InitDrsRep(form->m_rep);
    InitDrsCategory(form->m_category);
    form->setDefaults();
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::FixedDialog, FrameButtons::None);
        centreInMainWindow(form);
    }
    return form;
}

void StockSalesReps::openFromMenu(TaMainMenu &menu) { open(menu.databasePtr()); }

void StockSalesReps::setDefaults()
{
    m_fromStock->setText(QStringLiteral("1"));
    m_toStock->setText(QStringLiteral("ZZZZZZZZZZZZZZZ"));
    m_fromCustomer->setText(QStringLiteral("1"));
    m_toCustomer->setText(QStringLiteral("ZZZZZZ"));
    m_fromPeriod->setText(QStringLiteral("1"));
    m_toPeriod->setText(QStringLiteral("12"));
}

StockSalesCriteria StockSalesReps::criteria() const
{
    StockSalesCriteria c;
    c.company = programState().CurrentCompanyCode;
    c.companyName = CompanySettings(m_db, c.company).CompanyName();
    c.branch = m_branch->text();
    c.branchName = m_branchName->text();
    c.productGroup = m_group->text();
    c.fromStock = m_fromStock->text();
    c.toStock = m_toStock->text();
    c.fromCustomer = m_fromCustomer->text();
    c.toCustomer = m_toCustomer->text();
    c.area = m_area->currentText();
    c.category = m_category->currentText();
    c.rep = m_rep->currentText();
    c.fromPeriod = m_fromPeriod->text();
    c.toPeriod = m_toPeriod->text();
    c.showCosts = m_showCosts->isChecked();
    c.byStockThenCustomer = m_byStock->isChecked();
    using SG = StockSalesCriteria::StockGrouping;
    using CG = StockSalesCriteria::CustomerGrouping;
    using GK = StockSalesCriteria::GraphKind;
    c.stockGrouping = m_acrossBranches->isChecked() ? SG::Branches
                      : m_acrossGroups->isChecked() ? SG::ProductGroups
                                                    : SG::None;
    c.customerGrouping = m_groupAgent->isChecked()      ? CG::Agent
                         : m_groupArea->isChecked()     ? CG::Area
                         : m_groupCategory->isChecked() ? CG::Category
                                                        : CG::None;
    c.graphKind = m_bar->isChecked() ? GK::Bar2D : m_bar3D->isChecked() ? GK::Bar3D : GK::Pie3D;
    c.grossProfit = m_graphGP->isChecked();
    c.removeLessThan = m_removeLessThan->text();
    return c;
}

void StockSalesReps::reportChosen()
{
    // The trails read the two boxes as record IDs.
    const QString r = m_report->currentText();
    const bool trail = r == kIssuesTrail || r == kReceiptsTrail;
    m_fromPeriodLabel->setText(trail ? kFromIdLabel : kFromPeriodLabel);
    m_toPeriodLabel->setText(trail ? kToIdLabel : kToPeriodLabel);
}

void StockSalesReps::enableGraphOptions(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_graphGP, m_graphSales, m_graphOptions, m_bar, m_bar3D, m_pie})
        w->setEnabled(enabled);
}

void StockSalesReps::ButtonGenerateReport_Click()
{
    const QString r = m_report->currentText();
    // "Receipts Report" has no report behind it: it generates nothing and says
    // nothing, as any text that is none of the entries.
    if (r != kIssuesReport && r != kIssuesGraph && r != kIssuesTrail && r != kMovementReport && r != kReceiptsTrail)
        return;
    // The movement report prints its from-period's end date, so it needs numbers: "*" is no period for it.
    const bool allowAll = r != kMovementReport;
    const std::optional<PeriodRange> periods = parsePeriodRange(m_fromPeriod->text(), m_toPeriod->text(), allowAll);
    if (!periods) {
        Msg::show(StockSalesMessages::invalidPeriod(allowAll));
        return;
    }
    const StockSalesCriteria c = criteria();
    if (r == kIssuesGraph)
        BuildStockSalesGraph(*m_db, c, *periods);
    else if (r == kIssuesReport)
        PrintStockIssuesReport(m_db, c, *periods);
    else if (r == kIssuesTrail)
        PrintStockIssueTrail(m_db, c, *periods);
    else if (r == kMovementReport)
        PrintStockMovementReport(m_db, c, *periods);
    else
        PrintStockReceiptsTrail(m_db, c, *periods);
}

void StockSalesReps::Exit_Click() { close(); }

void StockSalesReps::btnFromCustCode_Click() { openList(m_fromCustomer, false); }
void StockSalesReps::btnToCustCode_Click() { openList(m_toCustomer, false); }
void StockSalesReps::btnFromStockCode_Click() { openList(m_fromStock, false); }
void StockSalesReps::btnToStockCode_Click() { openList(m_toStock, false); }
void StockSalesReps::btnBranchCode_Click() { openList(m_branch, false); }
void StockSalesReps::btnProductGroup_Click() { openList(m_group, false); }

void StockSalesReps::openList(QLineEdit *box, bool pageDown)
{
    if (box == m_fromCustomer || box == m_toCustomer) {
        if (CustPickList *list = pickListInstance(PickListKind::Customers))
            list->showFor(box == m_fromCustomer ? keys::customers::StockSalesRepsFromCustomerCode.toString()
                                                : keys::customers::StockSalesRepsToCustomerCode.toString());
    } else if (box == m_fromStock || box == m_toStock) {
        if (CustPickList *list = pickListInstance(PickListKind::StockItems)) {
            list->showFor(box == m_fromStock ? keys::stock::StockSalesRepsFromStockCode.toString()
                                             : keys::stock::StockSalesRepsToStockCode.toString());
            if (pageDown) {
                list->codeSearchBox()->clear();
                list->codeSearchBox()->setFocus(Qt::OtherFocusReason);
            }
        }
    } else if (box == m_branch) {
        // A double click or the button says when the list cannot open; Page Down goes on to the grid.
        if (!ShowBranchPickList(kCaption) && !pageDown) {
            Msg::show(StockReportMessages::branchListOpenError());
            return;
        }
        focusBranchListGrid();
    } else if (box == m_group) {
        OpenProductGroupsList(kCaption);
    }
}

void StockSalesReps::setField(const QString &control, const QString &text)
{
    if (auto *box = findChild<QLineEdit *>(control)) box->setText(text);
}

void StockSalesReps::setBranch(const QString &code, const QString &name)
{
    m_branch->setText(code);
    m_branchName->setText(name);
}

void StockSalesReps::StockSalesRepsDrop(const QString &dragKey, const QString &code, const QString &name,
                                        QWidget *source)
{
    if (dragKey == keys::branches::SelectBranchCaption) {
        setBranch(code, name);
    } else if (dragKey == u"Product Groups") {
        m_group->setText(code);
    }
    // Whatever the list, the window the row came from goes away once the drop
    // is over (it is the drag's source until then); the long-lived pick lists
    // only minimise.
    unloadDragSource(source);
}

void StockSalesReps::dropOn(QLineEdit *box, const PickDrag &drag, QWidget *source)
{
    if (box == m_fromCustomer || box == m_toCustomer) {
        if (pickDragFrom(drag, kp::CustomersCaption)) box->setText(drag.code);
    } else if (box == m_fromStock || box == m_toStock) {
        if (pickDragFrom(drag, kp::StockItemsCaption)) box->setText(drag.code);
    } else if (box == m_branch || box == m_group) {
        StockSalesRepsDrop(drag.key, drag.code, drag.name, source);
    }
}

bool StockSalesReps::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    const bool listBox = box && (box == m_fromCustomer || box == m_toCustomer || box == m_fromStock ||
                                 box == m_toStock || box == m_branch || box == m_group);
    if (watched == m_summaryOnly && event->type() == QEvent::MouseButtonRelease) {
        // After the click has changed the box.
        QTimer::singleShot(0, this, [this] { enableGraphOptions(m_summaryOnly->isChecked()); });
        return MdiChild::eventFilter(watched, event);
    }
    if (watched == this &&
        acceptPickDrop(
                event, [](const PickDrag &) {}, [this](const PickDrag &) { bringWindowForward(this); }))
        return true;
    if (!listBox) return MdiChild::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        openList(box, false);
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown) {
            openList(box, true);
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // A drag over the window activates it.
        auto *source = qobject_cast<QWidget *>(static_cast<QDropEvent *>(event)->source());
        if (acceptPickDrop(
                    event, [&](const PickDrag &drag) { dropOn(box, drag, source); },
                    [this](const PickDrag &) { bringWindowForward(this); }))
            return true;
        break;
    }
    default:
        break;
    }
    return MdiChild::eventFilter(watched, event);
}

void installStockSalesRepsRows()
{
    const QString target = kFormName;
    auto into = [](const char *control) {
        return [control](QWidget *t, const PickSelection &s) {
            static_cast<StockSalesReps *>(t)->setField(QLatin1String(control), s.code);
        };
    };
    const struct {
        QStringView caption, key;
        const char *control;
    } picks[] = {{kp::CustomersCaption, keys::customers::StockSalesRepsFromCustomerCode, "FromCustomerCode"},
                 {kp::CustomersCaption, keys::customers::StockSalesRepsToCustomerCode, "ToCustomerCode"},
                 {kp::StockItemsCaption, keys::stock::StockSalesRepsFromStockCode, "FromStockCode"},
                 {kp::StockItemsCaption, keys::stock::StockSalesRepsToStockCode, "ToStockCode"}};
    for (const auto &p : picks)
        addPickRow(p.caption, {p.key.toString(), target, TagClear::First, into(p.control), {},
                               QString::fromLatin1(p.control)});
    addListRow(ListKind::SelectBranch, {kCaption, target, TagClear::None,
                                        [](QWidget *t, const ListSelection &s) {
                                            static_cast<StockSalesReps *>(t)->setBranch(s.column(0), s.column(1));
                                        },
                                        AfterPick::Minimise, target});
    addListRow(ListKind::ProductGroups, {kCaption, target, TagClear::None,
                                         [](QWidget *t, const ListSelection &s) {
                                             static_cast<StockSalesReps *>(t)->setField(
                                                     QStringLiteral("ProductGroup"), s.column(0));
                                         },
                                         AfterPick::Minimise, QStringLiteral("ProductGroup")});
}
