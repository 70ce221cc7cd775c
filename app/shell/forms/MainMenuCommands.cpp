#include "shell/forms/MainMenuCommands.h"

#include "shell/forms/TaMainMenu.h"
#include "accounts/forms/AccountMasterFile.h"
#include "cashbook/forms/CashBook.h"
#include "invoicing/forms/InvoiceSetup.h"
#include "jobs/forms/JobCostingMenu.h"
#include "ledger/forms/GLReportMenu.h"
#include "ledger/forms/FixedAssetRegister.h"
#include "ledger/forms/LedgerMasterFile.h"
#include "ledger/forms/Reconcile.h"
#include "ledger_reports/forms/CustomersReports.h"
#include "shell/forms/HasAccess.h"
#include "picklists/forms/ListOpeners.h"
#include "printing/forms/StockReportMenu.h"
#include "sales_orders/forms/SalesOrdSelect.h"
#include "printing/forms/StockSalesReps.h"
#include "purchasing/forms/PurchOrderSelection.h"
#include "setup/forms/SetUpMenu.h"
#include "stock/forms/Issues.h"
#include "stock/forms/StockMarkUp.h"
#include "stock/forms/StockTakeSelect.h"
#include "stock/forms/StockMasterFile.h"
#include "supplier_posting/forms/DrsCrsNonStock.h"

#include "db/database.h"
#include "errors/trap.h"
#include "shell/core/program_state.h"
#include "shell/keys.h"
#include "shell/messages.h"
#include "ui/msg.h"

namespace {

void openHelpContents(TaMainMenu &menu) { menu.HelpButton_Click(); }
void openLedgerMasterFile(TaMainMenu &) { LedgerMasterFile::openMasterFile(); }
void openAreas(TaMainMenu &) { OpenCustomerAreasList(keys::mainmenu::MainMenuCallerKey.toString()); }
void openCategories(TaMainMenu &) { OpenCustomerCategoriesList(keys::mainmenu::MainMenuCallerKey.toString()); }
void openSalesAgents(TaMainMenu &) { OpenSalesAgentsList(keys::mainmenu::MainMenuCallerKey.toString()); }
void openProductGroups(TaMainMenu &) { OpenProductGroupsList(keys::mainmenu::MainMenuCallerKey.toString()); }
void openConfiguration(TaMainMenu &) { SetUpMenu::open(SetUpMode::Configuration); }
void openAdditionalModules(TaMainMenu &) { SetUpMenu::open(SetUpMode::AdditionalModules); }
void openCostLedgerMenu(TaMainMenu &) { JobCostingMenu::openCostLedger(); }
void openStructureMenu(TaMainMenu &) { JobCostingMenu::openStructure(); }

using F = MenuFrame;
using P = MenuPrepare;

// clang-format off
const std::vector<MenuCommand> kCommands = {
    // Customers
    {u"DrsMaster",          u"&Master File",        F::Customers,     1, P::None, u"OpenCustomerMasterFile (customer master file)",     u"masters",         {}, openCustomerMasterFile},
    {u"DebtorsInvoice",     u"Invoice",             F::Customers,     3, P::None, u"SetUpCustomerInvoiceForm (Invoice)",                u"invoicing",       {}, openCustomerInvoice},
    {u"DrsCreditNote",      u"Credit Note",         F::Customers,     4, P::None, u"Invoice instance \"Credit Note - Customer\"",       u"invoicing",       {}, openCustomerCreditNote},
    {u"DrsReports",         u"Reports",             F::Customers,     5, P::None, u"CustomersReports",                                  u"ledger_reports",  {}, ledger_reports::CustomersReports::openCustomersFromMenu},
    {u"DrsArea",            u"Areas",               F::Customers,     7, P::None, u"OpenCustomerAreasList",                             u"masters",         {}, openAreas},
    {u"DrsCategories",      u"Categories",          F::Customers,     8, P::None, u"OpenCustomerCategoriesList",                        u"masters",         {}, openCategories},
    {u"SalesAgentsButton",  u"Sales Agents",        F::Customers,     6, P::None, u"OpenSalesAgentsList",                               u"masters",         {}, openSalesAgents},
    {u"SalesOrdersButton",  u"Sales Orders",        F::Customers,     9, P::None, u"SalesOrdSelect",                                    u"sales_orders",    {}, SalesOrdSelect::openFromMenu},
    // Suppliers
    {u"CrsMaster",          u"Ma&ster File",        F::Suppliers,    10, P::None, u"OpenSupplierMasterFile (supplier master file)",     u"masters",         {}, openSupplierMasterFile},
    {u"CrsInvoice",         u"Receive Goods",       F::Suppliers,    12, P::None, u"Invoice instance \"Invoice - Supplier\"",           u"invoicing",       {}, openSupplierInvoice},
    {u"CrsCredit",          u"Return Goods",        F::Suppliers,    13, P::None, u"Invoice instance \"Credit Note - Supplier\"",       u"invoicing",       {}, openSupplierCreditNote},
    {u"CrsReports",         u"Reports",             F::Suppliers,    14, P::None, u"SuppliersReportsForm",                              u"ledger_reports",  {}, ledger_reports::CustomersReports::openSuppliersFromMenu},
    {u"CrsNonStock",        u"Non Stock Purchases", F::Suppliers,    12, P::None, u"DrsCrsNonStock \"Creditors Non Stock Purchases\"",  u"supplier_posting", {}, DrsCrsNonStock::openPurchasesFromMenu},
    {u"CrsNonStockReturns", u"Non Stock Returns",   F::Suppliers,    13, P::ClearNonStockReturnRows,
                                                                               u"DrsCrsNonStock \"Creditors Non Stock Returns\"",    u"supplier_posting", {}, DrsCrsNonStock::openReturnsFromMenu},
    {u"CrsRecon",           u"Reconcile",           F::Suppliers,    15, P::None, u"Reconcile \"Creditors Reconciliation\"",            u"ledger",          {}, openCreditorsReconciliation},
    {u"PurchOrdButton",     u"Purchase Orders",     F::Suppliers,    17, P::None, u"PurchOrderSelectIon",                               u"purchasing",      {}, PurchOrderSelection::openFromMenu},
    // General ledger
    {u"LedgerMaster",       u"Master Fi&le",        F::GeneralLedger, 18, P::None, u"OpenLedgerMasterFile (ledger master file)",         u"masters",         {}, openLedgerMasterFile},
    {u"JournalButton",      u"Journal",             F::GeneralLedger, 20, P::None, u"JournalForm (cash book as \"Journal\")",            u"cashbook",        {}, CashBook::openJournalFromMenu},
    {u"CashbookButton",     u"Cash Book",           F::GeneralLedger, 21, P::None, u"CashBook",                                          u"cashbook",        {}, CashBook::openCashBookFromMenu},
    {u"GLReports",          u"Reports",             F::GeneralLedger, 22, P::None, u"GLReportMenu",                                      u"ledger",          {}, GLReportMenu::openFromMenu},
    {u"GLRecon",            u"Reconcile",           F::GeneralLedger, 23, P::None, u"Reconcile \"Bank Reconciliation\"",                 u"ledger",          {}, openBankReconciliation},
    {u"btnGLStructure",     u"General Structure",   F::GeneralLedger,  0, P::None, u"JobCostingMenu \"General Ledger Structure\"",       u"jobs",            {}, openStructureMenu},
    {u"btnCostLedger",      u"Job Cost Ledger",     F::GeneralLedger,  0, P::None, u"JobCostingMenu \"Job Cost Ledger\"",                u"jobs",            {}, openCostLedgerMenu},
    {u"FixedAssets",        u"Fixed Assets",        F::GeneralLedger, 43, P::None, u"FixedAssetRegister",                                u"ledger",          {}, FixedAssetRegister::openFromMenu},
    // Stock
    {u"StockMaster",        u"Mas&ter File",        F::Stock,        26, P::None, u"OpenStockMasterFile (stock master file)",           u"masters",         {}, StockMasterFile::openFromMenu},
    {u"StockIssues",        u"Issues",              F::Stock,        28, P::RequireStockItems, u"Issues",                                            u"stock",           {}, Issues::openIssuesFromMenu},
    {u"StockReceipts",      u"Receipts",            F::Stock,        29, P::RequireStockItems, u"StockReceiptsForm (Issues as \"Stock Receipts\")",  u"stock",           {}, Issues::openReceiptsFromMenu},
    {u"StockReports",       u"Master Reports",      F::Stock,        32, P::None, u"StockReportMenu",                                   u"printing",        {}, StockReportMenu::openFromMenu},
    {u"StockSalesReports",  u"Sales Reports",       F::Stock,        32, P::None, u"StockSalesReps",                                    u"printing",        {}, StockSalesReps::openFromMenu},
    {u"StockGroups",        u"Stock Groups",        F::Stock,        33, P::None, u"OpenProductGroupsList",                             u"masters",         {}, openProductGroups},
    {u"StockTake",          u"Stock Take",          F::Stock,        34, P::None, u"StockTakeSelect",                                   u"stock",           {}, StockTakeSelect::openFromMenu},
    {u"StockPriceMarkup",   u"Stock Price Markup",  F::Stock,         0, P::None, u"StockMarkUp",                                       u"stock",           {}, StockMarkUp::openFromMenu},
    // Top row (Exit belongs to the menu itself)
    {u"SystSetup",          u"Set&up",              F::TopRow,        0, P::None, u"SetUpMenu as \"Configuration\"",                    u"setup",           {}, openConfiguration},
    {u"AddModules",         u"Mo&dules",            F::TopRow,        0, P::None, u"SetUpMenu as \"Additional Modules\"",               u"setup",
                                                                       keys::location::MainMenuAdditionalModules, openAdditionalModules},
    {u"HelpButton",         u"&Help",               F::TopRow,        0, P::None, u"the help start page",                               u"shell",           {}, openHelpContents},
};
// clang-format on

} // namespace

const std::vector<MenuCommand> &mainMenuCommands() { return kCommands; }

const MenuCommand *findMenuCommand(QStringView control)
{
    for (const MenuCommand &c : kCommands)
        if (c.control == control) return &c;
    return nullptr;
}

CommandResult runMenuCommand(const MenuCommand &command, TaMainMenu &menu)
{
    if (command.right != 0 && !HasAccess(command.right, true)) return CommandResult::Refused;
    if (isPending(command)) return CommandResult::Pending;
    const ProgramState &state = programState();
    switch (command.prepare) {
    case MenuPrepare::None:
        break;
    case MenuPrepare::RequireStockItems:
        if (!stockItemsExist(menu.database(), state.CurrentCompanyCode)) {
            Msg::show(MainMenuMessages::noInventoryItems());
            return CommandResult::Stopped;
        }
        break;
    case MenuPrepare::ClearNonStockReturnRows:
        clearNonStockReturnRows(menu.database(), state.CurrentCompanyCode, state.CurrentUserName);
        break;
    }
    if (!command.trapLocation.isEmpty())
        trap(command.trapLocation.toString(), [&] { command.open(menu); });
    else
        command.open(menu);
    return CommandResult::Opened;
}

ProgramSteps &programSteps()
{
    static ProgramSteps steps;
    return steps;
}

std::vector<PendingStep> pendingSteps()
{
    std::vector<PendingStep> list;
    const ProgramSteps &s = programSteps();
    auto add = [&](bool pending, const char *name, const char *folder, const char *usedBy) {
        if (pending)
            list.push_back({QString::fromLatin1(name), QString::fromLatin1(folder), QString::fromLatin1(usedBy)});
    };
    add(!s.BuildCustomerPickGrid, "BuildCustomerPickGrid", "masters", "login: the user-name box gets the focus");
    add(!s.BuildSupplierPickGrid, "BuildSupplierPickGrid", "masters", "login: the password box gets the focus");
    add(!s.BuildLedgerPickGrid, "BuildLedgerPickGrid", "masters", "login: after the rights are read");
    add(!s.BuildStockPickGrid, "BuildStockPickGrid", "masters", "login: after the main menu is shown");
    add(!s.ShowAppointmentView, "CalendarApptView", "diary", "login: after the main menu is shown");
    for (const MenuCommand &c : kCommands)
        if (isPending(c))
            list.push_back({c.opens.toString(), c.folder.toString(),
                            QStringLiteral("main menu button ") + c.control.toString()});
    for (PendingStep &s : setUpPendingSteps()) list.push_back(std::move(s));
    return list;
}

bool stockItemsExist(Database &db, const QString &companyCode)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM StockMast WHERE CompanyCode = ? LIMIT 1"), {Variant(companyCode)})
                    .isNull();
}

int clearNonStockReturnRows(Database &db, const QString &companyCode, const QString &userName)
{
    return db.execute(QStringLiteral("DELETE FROM [CrsTrans Tmp] WHERE CompanyCode = ? AND [User] = ? AND BatchNo = ?"),
                      {Variant(companyCode), Variant(userName), Variant(keys::mainmenu::CrsNonStockBatch.toString())});
}
