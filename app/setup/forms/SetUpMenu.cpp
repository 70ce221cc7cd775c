#include "setup/forms/SetUpMenu.h"

#include "invoicing/forms/InvoiceSetup.h"
#include "jobs/forms/JobCardSelect.h"
#include "jobs/forms/JobCostingMenu.h"
#include "manufacturing/forms/ManufactureMenu.h"
#include "masters/messages.h"
#include "period_end/forms/AccProcedures.h"
#include "picklists/forms/ColorPickList.h"
#include "picklists/forms/ListOpeners.h"
#include "picklists/forms/MasterLookups.h"
#include "setup/core/ProgramSetup.h"
#include "setup/forms/DataMaintenance.h"
#include "setup/forms/CompanyDetails.h"
#include "setup/forms/UserAccess.h"
#include "setup/keys.h"
#include "shell/core/OpenDatabases.h"
#include "shell/core/program_state.h"
#include "shell/forms/HasAccess.h"
#include "shell/forms/ProgEnvironment.h"
#include "shell/forms/TavDIMain.h"
#include "shell/keys.h"

#include "base/tav_error.h"
#include "db/database.h"
#include "ui/FormRegistry.h"
#include "ui/Pending.h"
#include "ui/msg.h"

#include <QMdiSubWindow>
#include <QPushButton>

#include <functional>

namespace ks = keys::setup;

namespace {

void exitMenu(SetUpMenu &menu) { menu.ExitB_Click(); }
void openEnvironment(SetUpMenu &menu) { ProgEnvironment::showEnvironment(menu.databasePtr()); }
void openForeignExchange(SetUpMenu &) { OpenForeignExchangeRatesList(); }
void openJobCosting(SetUpMenu &) { JobCostingMenu::openJobCosting(); }
void openManufacturing(SetUpMenu &) { ManufactureMenu::open(); }
void openQuotes(SetUpMenu &menu) { JobCardSelect::open(menu.databasePtr(), JobCardSelectMode::CustomerQuote); }
void openContracts(SetUpMenu &) { openContractBilling(); }
void openRoutineProcedures(SetUpMenu &) { AccProcedures::open(); }
void openSerialNumbers(SetUpMenu &) { OpenSerialNumbersForm(); }
void openDataMaintenance(SetUpMenu &menu) { DataMaintenance::LoadDataMaintenanceSettings(menu.databasePtr()); }
void openUserAccess(SetUpMenu &menu) { UserAccess::open(menu.databasePtr()); }
void openAttributeTables(SetUpMenu &) { openAttributeSetUp(); }

// The pictures the openers give the buttons (the designed one when none is named).
constexpr QStringView kSetUpPicture = u"SystSetup"; // the main menu's "Set&up" button picture
constexpr QStringView kPicture1 = u"Picture1";
constexpr QStringView kPicture2 = u"Picture2";
constexpr QStringView kPicture5 = u"Picture5";

using R = std::array<int, 3>;

// clang-format off
const std::vector<SetUpButton> kConfiguration = {
    {ks::ExitB,            u"E&xit",              0,    {},            R{},           u"",                                         u"setup",         exitMenu,        {}},
    {ks::AccountsSetup,    u"Program &Setup",     840,  {},            R{35},         u"program set-up",                           u"setup",         ProgramSetup,    {}},
    {ks::ProgEnviro,       u"En&vironment",       1680, {},            R{},           u"ProgEnvironment",                          u"shell",         openEnvironment, {}},
    {ks::JobCosting,       u"&Data Maintenance",  2520, kSetUpPicture, R{41},         u"the data maintenance window (DataMaintenance)", u"setup",     openDataMaintenance, {}},
    {ks::Access,           u"&User Access",       3360, {},            R{40},         u"the user access window (UserAccess)",      u"setup",         openUserAccess,  {}},
    {ks::BtnSerialNumbers, u"Routine Procedures", 4200, kPicture1,     R{37},         u"the routine procedures window (AccProcedures)", u"period_end", openRoutineProcedures, {}},
    {ks::AttributeSetUp,   u"C&olours, Sizes, Other", 5040, {},        R{},           u"the attribute tables (ColorPickList)",     u"picklists",     openAttributeTables, {}},
    // Not part of this menu: hidden and disabled.
    {ks::Manufacture,      u"&Bills Of Material", -1,   {},            R{},           u"",                                         u"",              nullptr,         {}},
};

const std::vector<SetUpButton> kAdditionalModules = {
    {ks::ExitB,            u"E&xit",              0,    {},            R{},           u"",                                         u"setup",         exitMenu,        {}},
    {ks::JobCosting,       u"&Job Costing",       840,  {},            R{39},         u"the job costing menu (JobCostingMenu)",    u"jobs",          openJobCosting,  {}},
    {ks::Manufacture,      u"&Bills Of Material", 1680, {},            R{38},         u"the manufacturing menu (ManufactureMenu)", u"manufacturing", openManufacturing, {}},
    {ks::ProgEnviro,       u"&Quotes",            2520, kPicture5,     R{},           u"the quote selection window (QuoteSelectForm)", u"jobs",       openQuotes,         {}},
    {ks::Access,           u"Foreign Exchange",   3360, kPicture2,     R{},           u"the foreign exchange rates list",          u"picklists",     openForeignExchange, {}},
    {ks::AccountsSetup,    u"Contract Billing",   4200, {},            R{},           u"ContractBilling",                          u"invoicing",     openContracts,   {}},
    // The register's right (44) is tested by the register's opener (OpenSerialNumbersForm).
    {ks::BtnSerialNumbers, u"S&erial Numbers",    5040, kPicture1,     R{},           u"the serial-number register (OpenSerialNumbersForm)", u"serials", openSerialNumbers, {}},
    // Not part of this menu: hidden and disabled.
    {ks::AttributeSetUp,   u"C&olours, Sizes, Other", -1, {},          R{},           u"",                                         u"",              nullptr,         {}},
};
// clang-format on

// The help of the additional-modules menu (the configuration menu's is the window's own).
constexpr int kAdditionalModulesHelp = 1150;

// The space below the lowest button.
constexpr int kBottomMarginTwips = 120;

void fixSize(SetUpMenu *menu, int widthTwips, int heightTwips)
{
    // A frame whose size was fixed for the other menu takes the new one.
    menu->setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    resizeForm(menu, QSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips)));
}

} // namespace

const std::vector<SetUpButton> &setUpMenuButtons(SetUpMode mode)
{
    return mode == SetUpMode::Configuration ? kConfiguration : kAdditionalModules;
}

const SetUpButton *findSetUpButton(SetUpMode mode, QStringView control)
{
    for (const SetUpButton &b : setUpMenuButtons(mode))
        if (b.control == control) return &b;
    return nullptr;
}

QString setUpPendingNote(const SetUpButton &b)
{
    if (b.top < 0) return QString();
    if (isPending(b)) return pendingNote(b.opens.toString(), b.folder.toString());
    if (!b.stillPending.isEmpty()) return pendingNote(b.stillPending.toString(), b.folder.toString());
    return QString();
}

std::vector<PendingStep> setUpPendingSteps()
{
    std::vector<PendingStep> steps;
    for (SetUpMode mode : {SetUpMode::Configuration, SetUpMode::AdditionalModules}) {
        const QString menu = mode == SetUpMode::Configuration ? keys::mainmenu::ConfigurationCaption.toString()
                                                              : keys::mainmenu::AdditionalModulesCaption.toString();
        for (const SetUpButton &b : setUpMenuButtons(mode)) {
            if (b.top < 0) continue;
            const QString usedBy = QStringLiteral("%1 menu button %2").arg(menu, b.control.toString());
            if (isPending(b))
                steps.push_back({b.opens.toString(), b.folder.toString(), usedBy});
            else if (!b.stillPending.isEmpty())
                steps.push_back({b.stillPending.toString(), b.folder.toString(), usedBy});
        }
    }
    return steps;
}

SetUpMenu::SetUpMenu(std::shared_ptr<Database> db, QWidget *parent)
        : MdiChild(keys::mainmenu::SetUpMenuInstance.toString(), parent), m_db(std::move(db))
{
    setCaption(keys::mainmenu::ConfigurationCaption.toString());
    setFormFont(this, 7.8, true);
    // The eight buttons, in the order of the configuration menu's table.
    for (const SetUpButton &b : kConfiguration) {
        auto *button = new QPushButton(this);
        button->setObjectName(b.control.toString());
        const QString control = b.control.toString();
        connect(button, &QPushButton::clicked, this, [this, control] { runButton(control); });
        m_buttons.push_back(button);
    }
    setMode(SetUpMode::Configuration);
}

QPushButton *SetUpMenu::button(QStringView control) const
{
    for (QPushButton *b : m_buttons)
        if (b->objectName() == control) return b;
    return nullptr;
}

void SetUpMenu::setMode(SetUpMode mode)
{
    m_mode = mode;
    setCaption(mode == SetUpMode::Configuration ? keys::mainmenu::ConfigurationCaption.toString()
                                                : keys::mainmenu::AdditionalModulesCaption.toString());
    int bottom = 0;
    QPushButton *previous = nullptr;
    for (const SetUpButton &b : setUpMenuButtons(mode)) {
        QPushButton *button = this->button(b.control);
        // Tab walks the menu from top to bottom, whichever places the buttons have in it.
        if (previous) QWidget::setTabOrder(previous, button);
        previous = button;
        button->setText(b.caption.toString());
        button->setProperty("Picture", b.picture.toString());
        if (b.top < 0) {
            button->hide();
            button->setEnabled(false);
            button->setToolTip(QString());
            continue;
        }
        placeTwips(button, kButtonLeftTwips, b.top, kButtonWidthTwips, kButtonHeightTwips);
        button->show();
        button->setEnabled(!isPending(b));
        button->setToolTip(setUpPendingNote(b));
        bottom = std::max(bottom, b.top + kButtonHeightTwips);
    }
    fixSize(this, kWidthTwips, bottom + kBottomMarginTwips);
    setProperty("HelpContextID", mode == SetUpMode::AdditionalModules ? QVariant(kAdditionalModulesHelp) : QVariant());
}

SetUpMenu *SetUpMenu::open(SetUpMode mode)
{
    const QString name = keys::mainmenu::SetUpMenuInstance.toString();
    const bool wasOpen = FormRegistry::global().isOpen(name);
    auto *menu = FormRegistry::global().instance<SetUpMenu>(name, PrimaryDBPtr());
    const bool changed = !wasOpen || menu->mode() != mode;
    menu->setMode(mode);
    menu->showForm();
    if (!wasOpen) setFormFrame(menu, FormBorder::FixedSingle, FrameButtons::None);
    if (changed) centreInMainWindow(menu);
    if (QWidget *window = formWindow(menu)) {
        window->raise();
        window->activateWindow();
    }
    return menu;
}

CommandResult SetUpMenu::runButton(QStringView control)
{
    const SetUpButton *b = findSetUpButton(m_mode, control);
    if (!b || b->top < 0) return CommandResult::Pending;
    for (int right : b->rights)
        if (right != 0 && !HasAccess(right, true)) return CommandResult::Refused;
    if (isPending(*b)) return CommandResult::Pending;
    b->open(*this);
    return CommandResult::Opened;
}

void SetUpMenu::ExitB_Click()
{
    if (QWidget *window = formWindow(this)) window->close();
}

namespace {

// Every step of program set-up that reads or writes the company file runs
// again while the clerk answers Yes to "Data Access Contention" (another
// clerk may hold the rows a moment); No abandons program set-up and leaves
// the windows it has already made as they are.
bool runContended(const std::function<void()> &step)
{
    return Msg::retryOnYes(step, MastersMessages::dataAccessContention);
}

// Program set-up pressed again: the company details show the company's rows
// read afresh from its first branch, and the accounts set-up and take-on
// windows are hidden again until a button of the company details shows them.
void startSetupOver(Database &db, const QString &company)
{
    auto &registry = FormRegistry::global();
    for (QStringView name : {keys::mainmenu::AccSetupForm, keys::mainmenu::TakeOnMenuForm})
        if (QWidget *form = registry.find(name.toString()))
            if (QWidget *window = formWindow(form)) window->hide();
    auto *details = qobject_cast<CompanyDetails *>(registry.find(keys::mainmenu::CompanyDetailsForm.toString()));
    if (!details) return;
    runContended([&] {
        const Variant first = db.scalar(
                QStringLiteral("SELECT MIN(BranchCode) FROM [Company Setup] WHERE CompanyCode = ?"), {Variant(company)});
        if (!first.isNull()) details->showBranch(first.toText());
    });
}

} // namespace

void ProgramSetup(SetUpMenu &menu)
{
    // Right 35 is tested by the menu. The company details window shows first;
    // a refusal of right 36 or 37 closes it (and the accounts set-up window
    // beside it) again.
    const QString company = programState().CurrentCompanyCode;
    bool hasRow = true;
    if (!runContended([&] {
            hasRow = menu.database()
                             .scalar(QStringLiteral("SELECT COUNT(*) FROM [Company Setup] WHERE CompanyCode = ?"),
                                     {Variant(company)})
                             .toLongLong() > 0;
        }))
        return;
    // Pressed again while the set-up windows are open: program set-up starts
    // over on them (below, once the rights have passed).
    const bool reopened = hasRow && FormRegistry::global().isOpen(keys::mainmenu::CompanyDetailsForm.toString());
    const auto closeSetupWindows = [] {
        for (QStringView name : {keys::mainmenu::CompanyDetailsForm, keys::mainmenu::AccSetupForm})
            FormRegistry::global().close(name.toString());
    };
    // A window over a company without a row would show no record: its rights are
    // tested first, then the first row is added and the window opens on it.
    // The accounts set-up window is made (hidden) only after right 36: a clerk
    // without it never meets what that window says when it loads.
    if (hasRow && !runContended([&] { CompanyDetails::open(menu.databasePtr(), false); })) return;
    for (int right : {36, 37}) {
        if (!HasAccess(right, true)) {
            closeSetupWindows();
            return;
        }
        if (right == 36 && hasRow && !runContended([&] { CompanyDetails::prepareAccounts(menu.databasePtr()); }))
            return;
    }
    if (reopened) startSetupOver(menu.database(), company);
    if (hasRow) return;
    if (!runContended([&] { EnsureCompanySetupRow(menu.database(), company); })) return;
    runContended([&] { CompanyDetails::open(menu.databasePtr()); });
}
