#pragma once
// Keys of the start-up, the login, the main window and menu and the common services: window texts,
// captions, Tags and the location texts the error handler writes into the log.
// They are compared exactly (case-sensitive), so they are written once here and
// used by name. Every other area of the program has its own keys.h.

#include "base/product.h"

#include <QStringView>

namespace keys::startup {

// The product title: the title of most boxes and the main window's design-time caption.
inline constexpr QStringView ProductTitle = product::Title;

// The splash window TaLoad: its window text and the first caption of its panel.
inline constexpr QStringView SplashWindowText = u"Tav is loading ....";
inline constexpr QStringView SplashLoadingCaption = u"Tav is loading....";

// Window captions of the start-up, the login and the main window.
inline constexpr QStringView LoginCaption = u"Tavora Login";
inline constexpr QStringView MainMenuCaption = u"Tavora -  Main Menu";
inline constexpr QStringView FinancialCalendarCaption = u"Financial Calendar";
inline constexpr QStringView ProgramEnvironmentCaption = u"Program Environment";

// The Tag a master-file opener gives a pick list.
inline constexpr QStringView MasterFileTag = u"Master File";

} // namespace keys::startup

// Location texts handed to HandleError by the trapping procedures of the
// shell; they appear in the error log.
namespace keys::location {
inline constexpr QStringView StartProgram = u"OrvaneInit Main";
inline constexpr QStringView MainMenuLoad = u"MainMenu Form_Load";
inline constexpr QStringView LoginLoad = u"TaLogin Form_Load";
inline constexpr QStringView Login = u"TaLogin Login";
inline constexpr QStringView MainMenuAdditionalModules = u"MainMenu AdditionalModules";
inline constexpr QStringView CreateNewFinancialYear = u"Create New Financial Year";
inline constexpr QStringView ReportDdeCall = u"Report DDE Call";
inline constexpr QStringView InvoiceUpdate = u"Invoice Update";
} // namespace keys::location

// Keys of the login, the main window and the main menu: window names, captions,
// caller keys and the named window instances the menu prepares. Compared
// exactly (case-sensitive). The login and main-menu captions themselves are in
// keys::startup above (LoginCaption, MainMenuCaption, ProgramEnvironmentCaption).

namespace keys::mainmenu {

// Window names (objectName; what IsFormLoaded looks for).
inline constexpr QStringView TaLoginForm = u"TaLogin";
inline constexpr QStringView MainWindowForm = u"TavDIMain";
inline constexpr QStringView MainMenuForm = u"TaMainMenu";
inline constexpr QStringView ProgEnvironmentForm = u"ProgEnvironment";
inline constexpr QStringView CumulativeForm = u"Cumulative";

// The main window's caption after login: the company name and this suffix.
inline constexpr QStringView MainWindowCaptionSuffix = u" - Tavora";
// The diary's appointment view after login: this prefix and the company name.
inline constexpr QStringView AppointmentViewCaptionPrefix = u"View Of Appointments - ";
inline constexpr QStringView CumulativeCaption = u"Cumulative";

// The first user, created when Users is empty; its password is the same word.
inline constexpr QStringView FirstUserName = u"vole";

// The caller key the menu hands to the list openers.
inline constexpr QStringView MainMenuCallerKey = u"MainMenu";

// Named instances the menu prepares.
inline constexpr QStringView CustomersReportsInstance = u"CustomersReports";
inline constexpr QStringView SuppliersReportsFormInstance = u"SuppliersReportsForm";
inline constexpr QStringView CashBookInstance = u"CashBook";
inline constexpr QStringView JournalFormInstance = u"JournalForm";
inline constexpr QStringView IssuesInstance = u"Issues";
inline constexpr QStringView StockReceiptsFormInstance = u"StockReceiptsForm";
inline constexpr QStringView SetUpMenuInstance = u"SetUpMenu";

// The company set-up windows UnloadSetupForms closes, in its order.
inline constexpr QStringView AccSetupForm = u"AccSetup";
inline constexpr QStringView CompanyDetailsForm = u"CompanyDetails";
inline constexpr QStringView TakeOnMenuForm = u"TakeOnMenu";
// The routine procedures window, which closes with the company set-up windows.
inline constexpr QStringView AccProceduresForm = u"AccProcedures";

// Captions the menu gives the windows it prepares.
inline constexpr QStringView CustomerCreditNoteCaption = u"Credit Note - Customer";
inline constexpr QStringView SupplierInvoiceCaption = u"Invoice - Supplier";
inline constexpr QStringView SupplierCreditNoteCaption = u"Credit Note - Supplier";
inline constexpr QStringView SuppliersReportsCaption = u"Suppliers Reports";
inline constexpr QStringView NonStockPurchasesCaption = u"Creditors Non Stock Purchases";
inline constexpr QStringView NonStockReturnsCaption = u"Creditors Non Stock Returns";
inline constexpr QStringView CreditorsReconciliationCaption = u"Creditors Reconciliation";
inline constexpr QStringView BankReconciliationCaption = u"Bank Reconciliation";
inline constexpr QStringView GeneralLedgerStructureCaption = u"General Ledger Structure";
inline constexpr QStringView JobCostLedgerCaption = u"Job Cost Ledger";
inline constexpr QStringView JournalCaption = u"Journal";
inline constexpr QStringView StockReceiptsCaption = u"Stock Receipts";
inline constexpr QStringView ConfigurationCaption = u"Configuration";
inline constexpr QStringView AdditionalModulesCaption = u"Additional Modules";

// The batch of pending supplier rows "Non Stock Returns" clears.
inline constexpr QStringView CrsNonStockBatch = u"CrsNonStock";

} // namespace keys::mainmenu
