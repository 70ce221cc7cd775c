#include "ledger_reports/forms/CustomersReports.h"

#include "ledger_reports/messages.h"
#include "ledger_reports/reports/CustomerAnalysisReports.h"
#include "ledger_reports/reports/LedgerReportPrints.h"
#include "ledger_reports/reports/LedgerReports.h"
#include "ledger_reports/reports/PurchaseOrderReports.h"
#include "ledger_reports/reports/SalesAnalysisReports.h"

#include "picklists/core/PickListSources.h"
#include "picklists/core/PickSelection.h"
#include "picklists/forms/Branches.h"
#include "picklists/forms/CustPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/PickDrop.h"
#include "picklists/forms/PickLists.h"
#include "picklists/forms/list_dispatch.h"
#include "picklists/forms/pick_dispatch.h"
#include "picklists/keys.h"
#include "picklists/messages.h"

#include "shell/core/CompanySettings.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/Calendar.h"
#include "shell/core/PostingPeriods.h"
#include "shell/forms/TaMainMenu.h"
#include "shell/forms/TavDIMain.h"

#include "db/database.h"
#include "ui/ControlEvents.h"
#include "ui/Controls.h"
#include "ui/FormRegistry.h"
#include "ui/Pending.h"
#include "ui/WindowDrops.h"
#include "ui/msg.h"
#include "value/format.h"
#include "value/locale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace ledger_reports {

namespace {

const QString kStatementSettings = QStringLiteral("Statement Settings");
constexpr double kUnsettledTop = 1830;

QString panelCaption(ReportPanel panel)
{
    switch (panel) {
    case ReportPanel::None:
        return QStringLiteral("Statement Selection Options");
    case ReportPanel::StatementSettings:
        return kStatementSettings;
    case ReportPanel::RemittanceSettings:
        return QStringLiteral("Remittance Settings");
    case ReportPanel::DetailedAgeAnalysis:
        return QStringLiteral("Detailed Age Analysis Options");
    case ReportPanel::SalesAgentsCommission:
        return QStringLiteral("Sales Agents Commission Reports");
    case ReportPanel::JournalSettings:
        return QStringLiteral("Journal Settings");
    case ReportPanel::UnitServiceHistory:
        return QStringLiteral("Unit Service History");
    case ReportPanel::CustomerProductSales:
        return QStringLiteral("Customer Product Sales Report");
    case ReportPanel::BuyersReports:
        return QStringLiteral("Buyers Reports");
    }
    return {};
}

// Whether the window shows the options panel of a panel state: the buyers
// report reads only the Buyer box beside the report options (none of the
// panel's dates or choices), so its state keeps the window narrow.
bool panelShown(ReportPanel panel) { return panel != ReportPanel::None && panel != ReportPanel::BuyersReports; }

QComboBox *combo(QWidget *parent, const char *name, double left, double top, double width)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    makeEditable(c);
    placeTwips(c, left, top, width, 315);
    return c;
}

QToolButton *pickButton(QWidget *parent, const char *name, double left, double top)
{
    return makeSelectItemPictureButton(parent, QString::fromLatin1(name), left, top, 300, 315,
                                       SelectItemFocus::ClickOnly);
}

QString today() { return vb::Format(Variant(vb::Date::today()), QStringLiteral("Short Date")); }

QString module(ReportMode mode)
{
    return mode == ReportMode::Suppliers ? QStringLiteral("Creditors") : QStringLiteral("Debtors");
}

// Where a date falls for the window's ledger, closed periods allowed.
PeriodLookup lookupPeriodOf(const vb::Date &date, ReportMode mode)
{
    return ClassifyPostingPeriod(date, module(mode), true, calendarService(), currentCompanySettings());
}

} // namespace

QString CustomersReports::instanceName(ReportMode mode)
{
    return mode == ReportMode::Suppliers ? QStringLiteral("SuppliersReportsForm") : QStringLiteral("CustomersReports");
}

QString CustomersReports::caption(ReportMode mode)
{
    return mode == ReportMode::Suppliers ? QStringLiteral("Suppliers Reports") : QStringLiteral("Customers Reports");
}

CustomersReports::CustomersReports(std::shared_ptr<Database> db, ReportMode mode, QWidget *parent)
        : MdiChild(instanceName(mode), parent), m_db(std::move(db)), m_mode(mode)
{
    const bool suppliers = mode == ReportMode::Suppliers;
    setCaption(caption(mode));
    setFormFont(this, 8);
    resizeTwips(this, kNarrowTwips, kHeightTwips);

    // Select Report To Print.
    auto *reports = new QGroupBox(QStringLiteral("Select Report To Print"), this);
    reports->setObjectName(QStringLiteral("Frame1"));
    placeTwips(reports, 45, 60, 3090, 2760);
    const QString captions[] = {
            QStringLiteral("&Age Analysis"),
            suppliers ? QStringLiteral("Remittance Advice (set)") : QStringLiteral("&Statements"),
            suppliers ? QStringLiteral("Buyers Reports") : QStringLiteral("Sales A&gents Reports"),
            QStringLiteral("&Name And Address List"),
            suppliers ? QStringLiteral("Purchases Journal (set)") : QStringLiteral("Debtors &Journals"),
            QStringLiteral("Name &Telephone Fax"),
            suppliers ? QStringLiteral("Batch Payments Waiting") : QStringLiteral("&Unit Service History"),
            suppliers ? QStringLiteral("Purchase Orders For Period")
                      : QStringLiteral("Customer Product Sales Analysis")};
    for (int i = 0; i < 8; ++i) {
        auto *o = new QRadioButton(captions[i], reports);
        o->setObjectName(QStringLiteral("Option1_%1").arg(i));
        placeTwips(o, 45, 270 + i * 285, 3030, 285);
        m_option[size_t(i)] = o;
        connect(o, &QRadioButton::clicked, this, [this, i] { chooseReport(i); });
    }
    m_option[0]->setChecked(true);
    m_detailed = makeCheckBox(reports, "chkDetailed", QStringLiteral("Detailed"), 150, 2570 - 90, 1500, 285);
    placeTwips(m_detailed, 1700, 270, 1200, 285);
    connect(m_detailed, &QCheckBox::clicked, this, &CustomersReports::detailedClicked);

    // Branch, period and filters.
    auto *branchLabel = makeLabel(this, "Label1", QStringLiteral("&Branch"), 120, 2910, 900, 285);
    m_branchCode = makeTextBox(this, "BranchCode", 1020, 2895, 500, 315);
    branchLabel->setBuddy(m_branchCode);
    m_branchCode->setToolTip(QStringLiteral("Double click in here for a list of available branches"));
    auto *btnBranch = pickButton(this, "btnBranchCode", 1530, 2895);
    m_branchName = makeTextBox(this, "Branchname", 1840, 2895, 1250, 315);
    m_branchName->setReadOnly(true);
    m_branchName->setFocusPolicy(Qt::NoFocus);
    auto *periodLabel = makeLabel(this, "Label2", QStringLiteral("&Period To Report (1-12)"), 120, 3300, 2200, 285);
    m_period = makeTextBox(this, "Period", 2430, 3285, 660, 315);
    periodLabel->setBuddy(m_period);
    auto *areaLabel = makeLabel(this, "Label3", QStringLiteral("A&rea"), 120, 3690, 900, 285);
    m_area = combo(this, "Area", 1200, 3675, 1890);
    areaLabel->setBuddy(m_area);
    auto *categoryLabel = makeLabel(this, "Label4", QStringLiteral("&Category"), 120, 4080, 900, 285);
    m_category = combo(this, "Category", 1200, 4065, 1890);
    categoryLabel->setBuddy(m_category);
    m_repLabel = makeLabel(this, "Label6", suppliers ? QStringLiteral("Buyer") : QStringLiteral("A&gent"), 120, 4470,
                           900, 285);
    m_rep = combo(this, "Rep", 1200, 4455, 1890);
    m_repLabel->setBuddy(m_rep);
    makeLabel(this, "Label7", QStringLiteral("Department"), 120, 4860, 1050, 285);
    m_department = combo(this, "Department", 1200, 4845, 1890);
    m_includeNil = makeCheckBox(this, "IncludeNil", QStringLiteral("&Include Nil Balances"), 120, 5250, 2970, 285);
    connect(m_includeNil, &QCheckBox::clicked, this, [this] { printFor(m_includeNil); });
    m_print = new QPushButton(QStringLiteral("Print"), this);
    m_print->setObjectName(QStringLiteral("PrintSelected"));
    placeTwips(m_print, 120, 5700, 1400, 420);
    connect(m_print, &QPushButton::clicked, this, &CustomersReports::PrintSelected_Click);
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("Exit"));
    placeTwips(exit, 1690, 5700, 1400, 420);
    connect(exit, &QPushButton::clicked, this, &CustomersReports::Exit_Click);

    // The options panel.
    m_panelFrame = new QGroupBox(panelCaption(ReportPanel::None), this);
    m_panelFrame->setObjectName(QStringLiteral("SSFrame1"));
    placeTwips(m_panelFrame, 3180, 60, 3930, 6060);
    m_fromDateLabel = makeLabel(m_panelFrame, "FromDateLabel", QStringLiteral("Reporting date"), 120, 330, 1700, 285);
    m_reportingDate = makeTextBox(m_panelFrame, "ReportingDate", 1900, 315, 1300, 315);
    m_btnReportingDate = pickButton(m_panelFrame, "btnReportingDate", 3210, 315);
    m_toDateLabel = makeLabel(m_panelFrame, "ToDateLabel", QStringLiteral("Financial year end"), 120, 720, 1700, 285);
    m_finYearEnd = makeTextBox(m_panelFrame, "FinYearEnd", 1900, 705, 1300, 315);
    m_btnFinYearEnd = pickButton(m_panelFrame, "btnFinYearEnd", 3210, 705);
    m_label5 = makeLabel(m_panelFrame, "Label5", QStringLiteral("Reporting period"), 120, 1110, 1700, 285);
    m_reportingPeriod = makeTextBox(m_panelFrame, "ReportingPeriod", 1900, 1095, 600, 315);
    m_label5->hide();
    m_reportingPeriod->hide();
    m_commRateLabel =
            makeLabel(m_panelFrame, "CommRateLabel", QStringLiteral("Rate Of Commission"), 120, 1110, 1700, 285);
    m_commRate = makeTextBox(m_panelFrame, "CommRate", 1900, 1095, 600, 315);
    m_commRate->setText(QStringLiteral("0"));
    m_commRateLabel->hide();
    m_commRate->hide();
    m_balanceForward =
            makeCheckBox(m_panelFrame, "BalanceForward", QStringLiteral("Balance Forward"), 120, 1500, 3600, 285);
    m_unsettledOnly = makeCheckBox(m_panelFrame, "UnsettledOnly", QStringLiteral("Only Unsettled Transactions    "),
                                   120, kUnsettledTop, 3600, 285);
    m_unsettledOnly->setChecked(true);
    m_settledCurrentPeriod = makeCheckBox(m_panelFrame, "SettledCurrentPeriod",
                                          QStringLiteral("Include Settled Current Period "), 120, 2160, 3600, 285);
    m_settledCurrentPeriod->setChecked(true);
    connect(m_balanceForward, &QCheckBox::clicked, this, &CustomersReports::balanceForwardClicked);
    connect(m_unsettledOnly, &QCheckBox::clicked, this, &CustomersReports::unsettledClicked);
    m_accountLabel = makeLabel(m_panelFrame, "AccountLabel",
                               suppliers ? QStringLiteral("Supplier") : QStringLiteral("Account"), 120, 2550, 800, 285);
    m_accountCode = makeTextBox(m_panelFrame, "AccountCode", 900, 2535, 1100, 315);
    m_accountCode->setToolTip(QStringLiteral("Double click in here for a list of available accounts"));
    // Each character typed completes the code from the accounts of the branch in the branch box.
    installMasterCodeTypeAhead(m_accountCode, suppliers ? QStringLiteral("Creditors") : QStringLiteral("Debtors"),
                               [this] { return m_branchCode->text(); });
    m_btnDrsControl = pickButton(m_panelFrame, "btnDrsControl", 2010, 2535);
    m_accountName = makeTextBox(m_panelFrame, "AccountName", 900, 2880, 2900, 315);
    m_accountName->setToolTip(m_accountCode->toolTip());
    m_printFor = new QGroupBox(QStringLiteral("Print For"), m_panelFrame);
    m_printFor->setObjectName(QStringLiteral("Frame3D1"));
    placeTwips(m_printFor, 120, 3300, 3690, 2000);
    m_activeOrBalance =
            makeCheckBox(m_printFor, "ActiveOrBalance", QStringLiteral("Active or balance"), 150, 270, 3400, 285);
    m_activeOrBalance->setChecked(true);
    m_allCustomers = makeCheckBox(m_printFor, "AllCustomers", QString(), 150, 600, 3400, 285);
    m_allCustomers->setChecked(true);
    m_allCustomers->hide();
    m_balancesOnly = makeCheckBox(m_printFor, "BalancesOnly", QString(), 150, 930, 3400, 285);
    m_balancesOnly->setChecked(true);
    m_balancesOnly->hide();
    m_singleCustomer =
            makeCheckBox(m_printFor, "SingleCustomer", QStringLiteral("Single customer only"), 150, 1260, 3400, 285);
    m_foreignCurrency = makeCheckBox(m_printFor, "ForeignCurrency", QStringLiteral("Print In Foreign Currency"), 150,
                                     1590, 3400, 285);
    m_foreignCurrency->hide();
    m_foreignCurrency->setEnabled(false);
    for (QCheckBox *b : {m_activeOrBalance, m_allCustomers, m_balancesOnly, m_singleCustomer})
        connect(b, &QCheckBox::clicked, this, [this, b] { printFor(b); });
    setAccountEnabled(false);

    connect(btnBranch, &QToolButton::clicked, this, &CustomersReports::btnBranchCode_Click);
    connect(m_btnDrsControl, &QToolButton::clicked, this, &CustomersReports::btnDrsControl_Click);
    connect(m_btnReportingDate, &QToolButton::clicked, this, &CustomersReports::btnReportingDate_Click);
    connect(m_btnFinYearEnd, &QToolButton::clicked, this, &CustomersReports::btnFinYearEnd_Click);
    connect(m_reportingDate, &QLineEdit::textChanged, this, [this] { reportingDateChanged(false); });
    onLostFocus(
            m_reportingDate, [this] { reportingDateChanged(true); }, this);
    onLostFocus(
            m_branchCode, [this] { branchLeft(); }, this);
    onLostFocus(
            m_accountCode, [this] { accountLeft(); }, this);
    for (QLineEdit *b : {m_branchCode, m_branchName, m_accountCode, m_accountName, m_reportingDate, m_finYearEnd})
        b->installEventFilter(this);
    takeDropsOn(this, {m_branchCode, m_branchName, m_accountCode, m_accountName, m_reportingDate, m_finYearEnd});
    EnterAsTab::installOnForm(this);

    // Load: the filters' lists, the main branch.
    InitDrsArea(m_area);
    InitDrsCategory(m_category);
    InitDrsRep(m_rep);
    InitDrsDepartment(m_department);
    QString branch = MainBranchCode;
    m_branchCode->setText(branch);
    m_branchName->setText(GetBranchName(branch));
    m_reportingDate->setText(today());
    m_finYearEnd->setText(today());
    setWidgetTabOrder();
    refreshPrintButton();
}

// Top to bottom, left column then the panel: every report option first (Tab
// and Enter leave the chosen one for the next control, not for Exit), Print
// and Exit last.
void CustomersReports::setWidgetTabOrder()
{
    QWidget *order[] = {m_option[0],
                        m_option[1],
                        m_option[2],
                        m_option[3],
                        m_option[4],
                        m_option[5],
                        m_option[6],
                        m_option[7],
                        m_detailed,
                        m_branchCode,
                        m_period,
                        m_area,
                        m_category,
                        m_rep,
                        m_department,
                        m_includeNil,
                        m_reportingDate,
                        m_finYearEnd,
                        m_reportingPeriod,
                        m_commRate,
                        m_balanceForward,
                        m_unsettledOnly,
                        m_settledCurrentPeriod,
                        m_accountCode,
                        m_accountName,
                        m_activeOrBalance,
                        m_allCustomers,
                        m_balancesOnly,
                        m_singleCustomer,
                        m_foreignCurrency,
                        m_print,
                        findChild<QPushButton *>(QStringLiteral("Exit"))};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

CustomersReports *CustomersReports::open(const std::shared_ptr<Database> &db, ReportMode mode)
{
    const bool wasOpen = FormRegistry::global().isOpen(instanceName(mode));
    auto *form = FormRegistry::global().instance<CustomersReports>(instanceName(mode), db, mode);
    // Today's period, or the refusal value 100 with the calendar's reason when
    // the calendars do not hold today (a period left from an earlier opening
    // would age the accounts as at another day, with nothing said).
    const PeriodLookup today = lookupPeriodOf(vb::Date::today(), mode);
    form->m_period->setText(QString::number(today.period));
    if (today.refusal) Msg::show(*today.refusal);
    // "Detailed" is shown in both windows; the customers' window also makes it
    // usable again, the suppliers' leaves it as the report chosen there left
    // it (greyed after any report but the age analysis).
    form->m_detailed->show();
    if (mode == ReportMode::Customers) form->m_detailed->setEnabled(true);
    form->showForm();
    if (!wasOpen) {
        setFormFrame(form, FormBorder::FixedDialog, FrameButtons::None);
        centreInMainWindow(form);
    }
    // A window opened again keeps the panel Print acts on in sight (narrowed,
    // Print would run the statements or journals on settings out of view).
    form->setWide(panelShown(form->m_panel));
    return form;
}

void CustomersReports::openCustomersFromMenu(TaMainMenu &menu) { open(menu.databasePtr(), ReportMode::Customers); }

void CustomersReports::openSuppliersFromMenu(TaMainMenu &menu) { open(menu.databasePtr(), ReportMode::Suppliers); }

int CustomersReports::selectedOption() const
{
    for (int i = 0; i < 8; ++i)
        if (m_option[size_t(i)]->isChecked()) return i;
    return 0;
}

void CustomersReports::setWide(bool wide)
{
    m_panelFrame->setVisible(wide);
    // The frame holds the form at a fixed size: it follows the form's width.
    resizeForm(this, twipsRect(0, 0, wide ? kWideTwips : kNarrowTwips, kHeightTwips).size());
}

void CustomersReports::showPanel(ReportPanel panel)
{
    m_panel = panel;
    m_panelFrame->setTitle(panelCaption(panel));
    setWide(panelShown(panel));
    refreshPrintButton();
}

// The unsettled box in its own row, between "Balance Forward" and the
// settled box (the product sales panel moves it up as its "Weekly Report").
void CustomersReports::placeUnsettledOnly() { placeTwips(m_unsettledOnly, 120, kUnsettledTop, 3600, 285); }

void CustomersReports::setAccountEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(m_accountCode), static_cast<QWidget *>(m_accountName),
                       static_cast<QWidget *>(m_btnDrsControl)})
        w->setEnabled(enabled);
}

void CustomersReports::setDates(bool commissionLabels, bool setToday, bool unlockTo)
{
    m_fromDateLabel->setText(commissionLabels ? QStringLiteral("From date") : QStringLiteral("Reporting date"));
    m_toDateLabel->setText(commissionLabels ? QStringLiteral("To date") : QStringLiteral("Financial year end"));
    if (setToday) {
        m_reportingDate->setText(today());
        m_finYearEnd->setText(today());
    }
    if (unlockTo) m_finYearEnd->setReadOnly(false);
}

void CustomersReports::chooseReport(int index)
{
    m_includeNil->setText(QStringLiteral("&Include Nil Balances"));
    const bool suppliers = m_mode == ReportMode::Suppliers;
    auto resets = [this] {
        m_balanceForward->setChecked(false);
        m_detailed->setChecked(false);
        m_detailed->setEnabled(false);
    };
    switch (index) {
    case 0:
        m_detailed->setEnabled(true);
        showPanel(ReportPanel::None);
        break;
    case 1:
        // A fresh statement run: open items, the settlement boxes given back.
        m_balanceForward->setChecked(false);
        ShowStatementOptions();
        resets();
        break;
    case 2:
        if (suppliers)
            ShowBuyersReportOptions();
        else
            ShowCommissionReportOptions();
        resets();
        break;
    case 4:
        ShowJournalReportOptions();
        resets();
        break;
    case 6:
        if (!suppliers) {
            ShowUnitHistoryOptions();
            resets();
        } else {
            showPanel(ReportPanel::None);
        }
        break;
    case 7:
        resets();
        if (suppliers) {
            // The purchase orders of the period read only Period and this
            // box: no panel, no dates or supplier box they would not keep to.
            m_includeNil->setText(QStringLiteral("Summary Receipts Only"));
            showPanel(ReportPanel::None);
            break;
        }
        ShowCommissionReportOptions();
        m_commRateLabel->hide();
        m_commRate->hide();
        m_unsettledOnly->setText(QStringLiteral("Weekly Report"));
        // Up into the row of the hidden rate, under the dates.
        m_unsettledOnly->move(m_unsettledOnly->x(), m_commRateLabel->y());
        m_unsettledOnly->show();
        m_unsettledOnly->setEnabled(true);
        m_accountCode->show();
        m_accountName->show();
        m_btnDrsControl->show();
        m_accountLabel->show();
        setAccountEnabled(true);
        showPanel(ReportPanel::CustomerProductSales);
        break;
    default: // 3, 5
        m_detailed->setEnabled(false);
        m_detailed->setChecked(false);
        m_balanceForward->setChecked(false);
        showPanel(ReportPanel::None);
        break;
    }
    refreshPrintButton();
}

void CustomersReports::detailedClicked()
{
    if (!m_detailed->isChecked()) return;
    // The customers' statement options disable the box (it stays ticked until
    // "&Age Analysis" is chosen again); the suppliers' leave it, so the clerk
    // can untick it and print the age analysis.
    ShowStatementOptions();
    showPanel(ReportPanel::DetailedAgeAnalysis);
}

void CustomersReports::ShowStatementOptions()
{
    const bool suppliers = m_mode == ReportMode::Suppliers;
    if (!suppliers) m_detailed->setEnabled(false);
    setDates(false, false, false);
    m_reportingDate->setText(today());
    if (!suppliers) m_unsettledOnly->setText(QStringLiteral("Only Unsettled Transactions    "));
    placeUnsettledOnly();
    m_unsettledOnly->show();
    m_settledCurrentPeriod->show();
    m_finYearEnd->setReadOnly(true);
    // The year end of the branch in the box; every branch ("*") or a branch
    // the company does not hold has no row of its own: the company's main
    // branch gives it (an empty date would show as 1899).
    const CompanySettings branch(m_db, programState().CurrentCompanyCode,
                                 NormaliseBranchCode(m_branchCode->text(), true));
    const vb::Date yearEnd = branch.exists() ? branch.EndOfFinPeriod() : currentCompanySettings().EndOfFinPeriod();
    m_finYearEnd->setText(vb::Format(Variant(yearEnd), QStringLiteral("Short Date")));
    // The period box follows the reporting date; a date the calendars do not
    // hold puts the refusal value there and says why (the period typed before
    // is gone, the clerk must know).
    reportingDateChanged(true);
    m_reportingPeriod->hide();
    m_label5->hide();
    m_activeOrBalance->setText(QStringLiteral("Active or balance   "));
    m_activeOrBalance->setChecked(true);
    m_singleCustomer->setText(suppliers ? QStringLiteral("Single supplier only")
                                        : QStringLiteral("Single customer only"));
    m_singleCustomer->setChecked(false);
    // The currency tick goes with the one customer (as with every other "Print
    // For" box): left ticked, the run for every customer would age each
    // customer of a currency in that currency and print it as local money.
    m_foreignCurrency->setChecked(false);
    m_singleCustomer->show();
    // The two settlement boxes as "Balance Forward" sets them: ticked and
    // enabled, or (a balance-forward run kept ticked through "&Age Analysis"
    // into "Detailed") cleared and disabled; ticked there, they would narrow
    // the period's lines to the unsettled ones while the brought-forward
    // amount holds every earlier line.
    balanceForwardClicked();
    m_allCustomers->hide();
    m_allCustomers->setChecked(false);
    if (suppliers) {
        m_balancesOnly->hide();
        m_balancesOnly->setChecked(false);
    } else {
        m_balancesOnly->setText(QStringLiteral("Print For Group Of Companies"));
        m_balancesOnly->show();
        m_balancesOnly->setChecked(false);
    }
    // The account box, shown in both modes: "Single supplier only" enables it
    // after a journal or buyers panel put it away.
    m_accountCode->show();
    m_accountName->show();
    m_btnDrsControl->show();
    m_accountLabel->show();
    setAccountEnabled(false);
    m_balanceForward->show();
    m_printFor->show();
    m_commRate->hide();
    m_commRateLabel->hide();
    showPanel(suppliers ? ReportPanel::RemittanceSettings : ReportPanel::StatementSettings);
}

void CustomersReports::ShowCommissionReportOptions()
{
    m_detailed->setEnabled(false);
    setDates(true, true, true);
    m_commRateLabel->show();
    m_commRate->show();
    for (QWidget *w : {static_cast<QWidget *>(m_balanceForward), static_cast<QWidget *>(m_unsettledOnly),
                       static_cast<QWidget *>(m_settledCurrentPeriod), static_cast<QWidget *>(m_accountCode),
                       static_cast<QWidget *>(m_accountName), static_cast<QWidget *>(m_btnDrsControl),
                       static_cast<QWidget *>(m_accountLabel), static_cast<QWidget *>(m_printFor)})
        w->hide();
    showPanel(ReportPanel::SalesAgentsCommission);
}

void CustomersReports::ShowBuyersReportOptions()
{
    // The buyer sales report reads only the Buyer box (it lists every
    // matching transaction, whatever the dates): the window shows no panel.
    m_detailed->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(m_balanceForward), static_cast<QWidget *>(m_unsettledOnly),
                       static_cast<QWidget *>(m_settledCurrentPeriod), static_cast<QWidget *>(m_accountCode),
                       static_cast<QWidget *>(m_accountName), static_cast<QWidget *>(m_btnDrsControl),
                       static_cast<QWidget *>(m_accountLabel), static_cast<QWidget *>(m_printFor),
                       static_cast<QWidget *>(m_commRate), static_cast<QWidget *>(m_commRateLabel)})
        w->hide();
    showPanel(ReportPanel::BuyersReports);
}

void CustomersReports::ShowJournalReportOptions()
{
    const bool suppliers = m_mode == ReportMode::Suppliers;
    if (!suppliers) m_detailed->setEnabled(false);
    setDates(true, true, true);
    const struct {
        QCheckBox *box;
        const char *customers, *suppliers;
        bool ticked;
    } boxes[] = {{m_activeOrBalance, "Receipts Journal  ", "Payments Journal  ", true},
                 {m_allCustomers, "Sales Journal  ", "Purchase Journal  ", false},
                 {m_balancesOnly, "Credits Journal  ", "Returns Journal  ", false},
                 {m_singleCustomer, "Debtors Journals  ", "Creditors Journals  ", false}};
    for (const auto &b : boxes) {
        b.box->setText(QString::fromLatin1(suppliers ? b.suppliers : b.customers));
        b.box->setChecked(b.ticked);
        b.box->show();
    }
    for (QWidget *w : {static_cast<QWidget *>(m_unsettledOnly), static_cast<QWidget *>(m_settledCurrentPeriod),
                       static_cast<QWidget *>(m_accountCode), static_cast<QWidget *>(m_accountName),
                       static_cast<QWidget *>(m_btnDrsControl), static_cast<QWidget *>(m_accountLabel),
                       static_cast<QWidget *>(m_commRateLabel), static_cast<QWidget *>(m_commRate),
                       static_cast<QWidget *>(m_balanceForward)})
        w->hide();
    m_printFor->show();
    showPanel(ReportPanel::JournalSettings);
}

void CustomersReports::ShowUnitHistoryOptions()
{
    m_detailed->setEnabled(false);
    setDates(true, false, false);
    for (QWidget *w : {static_cast<QWidget *>(m_commRateLabel), static_cast<QWidget *>(m_commRate),
                       static_cast<QWidget *>(m_balanceForward), static_cast<QWidget *>(m_label5),
                       static_cast<QWidget *>(m_reportingPeriod), static_cast<QWidget *>(m_printFor),
                       static_cast<QWidget *>(m_settledCurrentPeriod)})
        w->hide();
    m_unsettledOnly->setText(QStringLiteral("Print For Customer"));
    placeUnsettledOnly();
    m_unsettledOnly->show();
    m_unsettledOnly->setEnabled(true);
    m_accountCode->show();
    m_accountName->show();
    m_btnDrsControl->show();
    m_accountLabel->show();
    setAccountEnabled(true);
    showPanel(ReportPanel::UnitServiceHistory);
}

void CustomersReports::printFor(QCheckBox *box)
{
    if (box == m_includeNil) {
        m_activeOrBalance->setChecked(!m_includeNil->isChecked());
        m_singleCustomer->setChecked(false);
        // The currency tick belongs to the one customer: left ticked, the
        // statement run for every customer would age each customer of a
        // currency in that currency and print it on the local statement.
        m_foreignCurrency->setChecked(false);
        setAccountEnabled(false);
        refreshPrintButton();
        return;
    }
    // The four boxes are one choice, the journal panel's too: the box clicked
    // is ticked and the other three cleared (the journal printed is the one
    // ticked, not an earlier box left ticked).
    for (QCheckBox *b : {m_activeOrBalance, m_allCustomers, m_balancesOnly, m_singleCustomer}) b->setChecked(b == box);
    if (box == m_activeOrBalance) {
        setAccountEnabled(false);
        m_includeNil->setChecked(false);
    } else if (box == m_allCustomers) {
        setAccountEnabled(false);
    } else if (box == m_balancesOnly) {
        setAccountEnabled(m_panel == ReportPanel::StatementSettings);
    } else if (box == m_singleCustomer) {
        setAccountEnabled(true);
        m_foreignCurrency->setEnabled(true);
        // No supplier report or ageing reads the currency tick (suppliers are
        // aged and paid in the home currency): the suppliers' window does not
        // offer a choice it would ignore.
        m_foreignCurrency->setVisible(m_mode == ReportMode::Customers);
    }
    if (box != m_singleCustomer) m_foreignCurrency->setChecked(false);
}

void CustomersReports::balanceForwardClicked()
{
    const bool bf = m_balanceForward->isChecked();
    for (QCheckBox *b : {m_settledCurrentPeriod, m_unsettledOnly}) {
        b->setChecked(!bf);
        b->setEnabled(!bf);
    }
}

void CustomersReports::unsettledClicked() { m_settledCurrentPeriod->setChecked(m_unsettledOnly->isChecked()); }

// The reporting date sets the period the report ages by: the date's period,
// or the refusal value 100 for a date the calendars do not hold (the old
// period would age the accounts as at another date than the one printed).
// Text that is no date leaves the period. The refusal's message, when it has
// one, comes when the clerk leaves the box, not at every character typed.
void CustomersReports::reportingDateChanged(bool leaving)
{
    vb::Date date;
    if (!Locale::parseShortDate(m_reportingDate->text().trimmed(), date)) return;
    const PeriodLookup lookup = lookupPeriodOf(date, m_mode);
    m_period->setText(QString::number(lookup.period));
    if (leaving && lookup.refusal) Msg::show(*lookup.refusal);
}

void CustomersReports::branchLeft()
{
    const QString typed = m_branchCode->text().trimmed();
    if (typed == QStringLiteral("*")) {
        // Every branch: no branch name to look up.
        m_branchCode->setText(typed);
        m_branchName->clear();
        return;
    }
    QString code = NormaliseBranchCode(typed);
    m_branchCode->setText(code);
    m_branchName->setText(GetBranchName(code));
}

void CustomersReports::accountLeft()
{
    const QString code = m_accountCode->text().trimmed();
    if (code.isEmpty()) return;
    const bool suppliers = m_mode == ReportMode::Suppliers;
    const QString branch = NormaliseBranchCode(m_branchCode->text(), true);
    const Variant name = m_db->scalar(suppliers ? QStringLiteral("SELECT LedgName FROM Creditors WHERE CompanyCode = ? "
                                                                 "AND BranchCode = ? AND Code = ?")
                                                : QStringLiteral("SELECT LedgName FROM Debtors WHERE CompanyCode = ? "
                                                                 "AND BranchCode = ? AND Code = ?"),
                                      {Variant(programState().CurrentCompanyCode), Variant(branch), Variant(code)});
    if (!name.isNull()) m_accountName->setText(name.toText());
}

ReportCriteria CustomersReports::criteria() const
{
    ReportCriteria c;
    c.mode = m_mode;
    c.option = selectedOption();
    c.panel = m_panel;
    c.detailed = m_detailed->isChecked();
    c.company = programState().CurrentCompanyCode;
    const QString branch = m_branchCode->text().trimmed();
    c.branch = branch == QStringLiteral("*") ? branch : NormaliseBranchCode(branch);
    c.branchName = m_branchName->text();
    c.period = m_period->text();
    c.area = m_area->currentText();
    c.category = m_category->currentText();
    c.agent = m_rep->currentText();
    c.department = m_department->currentText();
    c.includeNil = m_includeNil->isChecked();
    c.reportingDate = m_reportingDate->text();
    c.finYearEnd = m_finYearEnd->text();
    c.reportingPeriod = m_reportingPeriod->text();
    c.commissionRate = m_commRate->text();
    c.balanceForward = m_balanceForward->isChecked();
    c.unsettledOnly = m_unsettledOnly->isChecked();
    c.settledCurrentPeriod = m_settledCurrentPeriod->isChecked();
    c.activeOrBalance = m_activeOrBalance->isChecked();
    c.allCustomers = m_allCustomers->isChecked();
    c.balancesOnly = m_balancesOnly->isChecked();
    // The currency tick counts only where the clerk sees it: left ticked on the
    // statement panel and hidden with it (the age analysis narrows the window),
    // it would age every customer of a currency in that currency and add those
    // amounts into the local totals.
    c.foreignCurrency =
            m_foreignCurrency->isVisibleTo(this) && m_foreignCurrency->isEnabled() && m_foreignCurrency->isChecked();
    // So does "Single customer (supplier) only": left ticked on the
    // remittance panel and hidden with it by the age analysis, it would
    // narrow the supplier age analysis (and the ageing it rebuilds) to the
    // one supplier in the hidden account box.
    c.singleCustomer = m_singleCustomer->isVisibleTo(this) && m_singleCustomer->isChecked();
    c.accountCode = m_accountCode->text();
    c.accountName = m_accountName->text();
    return c;
}

bool CustomersReports::confirmed(const MsgRequest &question) { return Msg::show(question) != vbNo; }

// The Print table: the first row that applies decides; every report takes the
// window's criteria.
CustomersReports::PrintTarget CustomersReports::printTarget(const ReportCriteria &c)
{
    const std::shared_ptr<Database> db = m_db;
    const bool suppliers = c.suppliers();
    if (c.option == 0 && c.detailed) {
        if (suppliers) return {[db, c] { PrintCreditorsRemittance(db, c); }, {}};
        return {[db, c] { PrintDebtorsStatements(db, c); }, {}};
    }
    if (c.option == 0) {
        return {[this, db, c, suppliers] {
                    if (!confirmed(LedgerReportMessages::confirmAgeAnalysis(suppliers))) return;
                    if (suppliers)
                        PrintCreditorsAgeAnalysis(db, c);
                    else
                        PrintDebtorsAgeAnalysis(db, c);
                },
                {}};
    }
    if (c.option == 3) return suppliers ? PrintTarget{} : PrintTarget{[db, c] { PrintDebtorsDetail(db, c); }, {}};
    if (c.option == 5) return {};
    if (c.option == 6)
        return suppliers ? PrintTarget{[db, c] { PrintPaymentsBatch(db, c); }, {}}
                         : PrintTarget{[db, c] { PrintCustomerUnitHistory(db, c); }, {}};
    if (c.option == 7) {
        if (!suppliers) return {[db, c] { PrintCustomerProductSales(db, c); }, {}};
        if (c.includeNil) return {[db, c] { PrintPOReceiptsSummary(db, c); }, {}};
        return {[db, c] { PrintPurchaseOrdersList(db, c); }, {}};
    }
    switch (c.panel) {
    case ReportPanel::JournalSettings:
        if (suppliers) return {[db, c] { PrintCreditorsJournals(db, c); }, {}};
        return {[db, c] { PrintDebtorsJournals(db, c); }, {}};
    case ReportPanel::StatementSettings:
        if (suppliers) return {};
        return {[this, db, c] {
                    if (confirmed(LedgerReportMessages::confirmStatements())) PrintDebtorsStatements(db, c);
                },
                {}};
    case ReportPanel::RemittanceSettings:
        if (!suppliers) return {};
        return {[this, db, c] {
                    if (confirmed(LedgerReportMessages::confirmRemittance())) PrintCreditorsRemittance(db, c);
                },
                {}};
    case ReportPanel::SalesAgentsCommission:
        return suppliers ? PrintTarget{} : PrintTarget{[db, c] { PrintSalesAgentSales(db, c); }, {}};
    case ReportPanel::BuyersReports:
        return suppliers ? PrintTarget{[db, c] { PrintBuyerSales(db, c); }, {}} : PrintTarget{};
    default:
        return {};
    }
}

void CustomersReports::refreshPrintButton()
{
    if (!m_print) return;
    const PrintTarget target = printTarget(criteria());
    markPending(m_print, target.pending.isEmpty(), target.pending);
}

void CustomersReports::PrintSelected_Click()
{
    const PrintTarget target = printTarget(criteria());
    if (target.run) target.run();
}

void CustomersReports::Exit_Click() { formWindow(this)->close(); }

void CustomersReports::btnBranchCode_Click()
{
    if (ShowBranchPickList(caption(m_mode))) return;
    Msg::show(PickListMessages::branchListNotOpened());
    formWindow(this)->close();
}

void CustomersReports::btnDrsControl_Click()
{
    if (!m_accountCode->isEnabled()) return;
    const bool suppliers = m_mode == ReportMode::Suppliers;
    CustPickList *list = pickListInstance(suppliers ? PickListKind::Suppliers : PickListKind::Customers);
    if (!list) return;
    list->showFor(suppliers ? QStringLiteral("SuppliersReports") : QStringLiteral("DebtorsReports"));
}

void CustomersReports::btnReportingDate_Click()
{
    CalendarTargetControl = m_reportingDate;
    Calendar::CalendarSelfLoad();
}

void CustomersReports::btnFinYearEnd_Click()
{
    if (m_panel != ReportPanel::SalesAgentsCommission && m_panel != ReportPanel::CustomerProductSales &&
        m_panel != ReportPanel::UnitServiceHistory && m_panel != ReportPanel::JournalSettings)
        return;
    CalendarTargetControl = m_finYearEnd;
    Calendar::CalendarSelfLoad();
}

void CustomersReports::setBranch(const QString &code, const QString &name)
{
    m_branchCode->setText(code);
    m_branchName->setText(name);
}

void CustomersReports::setAccount(const QString &code, const QString &name)
{
    m_accountCode->setText(code);
    m_accountName->setText(name);
}

void CustomersReports::dropOn(QLineEdit *box, const PickDrag &drag)
{
    if (box == m_branchCode || box == m_branchName) {
        if (drag.key != listKindInfo(ListKind::SelectBranch).caption.toString()) return;
        setBranch(drag.code, drag.name);
        const QString instance = listKindInfo(ListKind::SelectBranch).instance.toString();
        if (auto *list = FormRegistry::global().find<QWidget>(instance))
            QMetaObject::invokeMethod(
                    list, [list] { formWindow(list)->close(); }, Qt::QueuedConnection);
    } else if (box == m_accountCode || box == m_accountName) {
        const QString caption = m_mode == ReportMode::Suppliers ? keys::picklists::SuppliersCaption.toString()
                                                                : keys::picklists::CustomersCaption.toString();
        if (!pickDragFrom(drag, caption) || !m_accountCode->isEnabled()) return;
        setAccount(drag.code, drag.name);
        if (CustPickList *list = pickListInstance(m_mode == ReportMode::Suppliers ? PickListKind::Suppliers
                                                                                  : PickListKind::Customers))
            formWindow(list)->hide(); // with its frame: the list alone would leave an empty frame on screen
    }
}

bool CustomersReports::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (watched == m_branchCode)
            btnBranchCode_Click();
        else if (watched == m_accountCode)
            btnDrsControl_Click();
        else if (watched == m_reportingDate)
            btnReportingDate_Click();
        else if (watched == m_finYearEnd)
            btnFinYearEnd_Click();
        else
            break;
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown && watched == m_branchCode) {
            btnBranchCode_Click();
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (acceptPickDrop(
                    event,
                    [&](const PickDrag &drag) {
                        if (box) dropOn(box, drag);
                    },
                    [this](const PickDrag &) { bringWindowForward(this); }))
            return true;
        break;
    default:
        break;
    }
    return MdiChild::eventFilter(watched, event);
}

void CustomersReports::installSteps()
{
    for (const ReportMode mode : {ReportMode::Customers, ReportMode::Suppliers}) {
        const QString name = instanceName(mode);
        addListRow(ListKind::SelectBranch, {caption(mode), name, TagClear::None,
                                            [](QWidget *t, const ListSelection &s) {
                                                static_cast<CustomersReports *>(t)->setBranch(s.column(0), s.column(1));
                                            },
                                            AfterPick::Minimise, name});
        addPickRow(
                mode == ReportMode::Suppliers ? keys::picklists::SuppliersCaption : keys::picklists::CustomersCaption,
                {mode == ReportMode::Suppliers ? QStringLiteral("SuppliersReports") : QStringLiteral("DebtorsReports"),
                 name,
                 TagClear::First,
                 [](QWidget *t, const PickSelection &s) {
                     static_cast<CustomersReports *>(t)->setAccount(s.code, s.name);
                 },
                 {},
                 name});
    }
    installTrustAccountAgeAnalyses();
}

} // namespace ledger_reports
