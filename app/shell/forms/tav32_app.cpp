#include "shell/forms/tav32_app.h"

#include "ui/ProgramStart.h"

#include "customer_posting/core/CustomerDocumentPoster.h"
#include "professional/core/ProfessionalDocumentPoster.h"
#include "supplier_posting/core/SupplierDocumentPoster.h"

#include "shell/forms/StartProgram.h"
#include "shell/forms/TavDIMain.h"
#include "picklists/forms/PickLists.h"
#include "stock/forms/StockSteps.h"
#include "serials/forms/SerialNumbersList.h"
#include "masters/forms/MastersSteps.h"
#include "accounts/forms/AccountSteps.h"
#include "cashbook/forms/Aging.h"
#include "jobs/forms/JobSteps.h"
#include "printing/reports/DocumentPrintSteps.h"
#include "printing/forms/StockSalesReps.h"
#include "ledger/forms/GLReportMenu.h"
#include "ledger_reports/reports/LedgerReportPrints.h"
#include "ledger/forms/LedgerSteps.h"
#include "ledger_reports/forms/CustomersReports.h"
#include "period_end/forms/AgingAdjustment.h"
#include "sales_orders/forms/SalesOrdSelect.h"
#include "setup/forms/SetupSteps.h"
#include "purchasing/forms/PurchaseOrderRows.h"
#include "manufacturing/forms/ManufactureWIP.h"
#include "diary/forms/CalendarApptView.h"
#include "manufacturing/forms/FinishedGoodsSteps.h"

namespace {

void installTav32Steps()
{
    installHelpHandler();
    installPickListSteps();
    // The postings of the document kinds that have one (the document form's Accept finds them there).
    registerCustomerDocumentPosters();
    registerProfessionalDocumentPosters();
    registerSupplierDocumentPosters();
    installStockSteps();
    // A pick in a line's serial-number capture list: the selection of its units.
    installSerialSteps();
    // The context menu, the steps after a new record and the master-file openers' stock hooks.
    installMastersSteps();
    installAccountSteps();
    // The open-item allocation window: cash book and journal lines, credit notes, matching.
    installAgingWindow();
    // The purchase order windows' list and pick rows, context-menu procedures and grid Delete.
    registerPurchaseOrderRows();
    // The job card selection's pick rows, the supplier quote requests, the cost-ledger allocation of supplier lines.
    installJobSteps();
    // The posted invoice and credit note on paper, their copies, the serial numbers at a location.
    installDocumentPrinting();
    // The stock sales reports window's pick-list and list rows.
    installStockSalesRepsRows();
    // The ledger report window's branch and account picks.
    GLReportMenu::installSteps();
    // The customer and supplier report window's branch and account picks, the trust accounts' age analyses.
    ledger_reports::CustomersReports::installSteps();
    // The account enquiry's Print and the take-on lists' Print (customers, suppliers, ledger).
    installLedgerReportPrints();
    // The ledger master file, reconciliation, fixed assets and their list rows.
    installLedgerSteps();
    // The account enquiry's Adjust Aging: the ageing adjustment window.
    installPeriodEndSteps();
    // The diary: the appointment view after login and from the list windows, the contact log.
    installDiarySteps();
    // The sales order windows' list and pick rows, the customer statistics' Orders button.
    installSalesOrderSteps();
    installSetupSteps();
    // The bills-of-material cost update's and the production reports' list rows.
    installFinishedGoodsSteps();
    // The production window's finished good and work ticket from their lists.
    installProductionSteps();
}

} // namespace

ProgramStartup tav32Startup()
{
    return ProgramStartup{QStringLiteral("Tav32"), installTav32Steps, StartProgram, false, QStringLiteral("Tavora")};
}

int runTav32(int argc, char **argv)
{
    Tav32Application app(argc, argv);
    return runProgram(app, tav32Startup());
}
