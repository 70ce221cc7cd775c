#pragma once
// Keys of the master records and the context menu: the contexts a window
// writes into the menu's Tag before it shows it, the list captions and caller
// keys of the lookup-list openers, the instance names of their windows and the
// location texts of the trapped procedures. Every text is byte-exact and
// compared case-sensitively.

#include <QStringView>

namespace keys::masters {

// The menu window (its objectName) and its design size.
inline constexpr QStringView RtClickForm = u"RtClick";

// Contexts of the master-file pick lists: their Captions.
inline constexpr QStringView CustomersContext = u"Customers";
inline constexpr QStringView SuppliersContext = u"Suppliers";
inline constexpr QStringView GeneralLedgerContext = u"General Ledger";
inline constexpr QStringView StockItemsContext = u"Stock Items";
inline constexpr QStringView SupplierEquivalentsContext = u"Supplier Equivalents";

// A master-file form's background: the pick list's Caption followed by this.
inline constexpr QStringView MasterFileSuffix = u"Master File";
// The style master file of the clothing mode (no item has an effect there).
inline constexpr QStringView ClothStockMasterContext = u"ClothStockMaster";

// The document form: its background (and the second tab of SSTab1), its line
// grid ("Grid1" followed by the form's Caption) and its stock-description box
// (the Caption followed by "StkNameSelect").
inline constexpr QStringView StkNameSelectContext = u"StkNameSelect";
inline constexpr QStringView DocumentGridPrefix = u"Grid1";
inline constexpr QStringView CustomerInvoiceCaption = u"Invoice - Customer";
inline constexpr QStringView CustomerCreditNoteCaption = u"Credit Note - Customer";
inline constexpr QStringView SupplierInvoiceCaption = u"Invoice - Supplier";
inline constexpr QStringView SupplierCreditNoteCaption = u"Credit Note - Supplier";
inline constexpr QStringView DocumentCaptions[] = {CustomerInvoiceCaption, CustomerCreditNoteCaption,
                                                   SupplierInvoiceCaption, SupplierCreditNoteCaption};

// The purchase-order form: its header boxes ("PurchOrdCapture" followed by the
// box's name), its grid (the form's Tag) and its column-layout editor.
inline constexpr QStringView PurchOrdCapturePrefix = u"PurchOrdCapture";
inline constexpr QStringView PurchOrdHeaderBoxes[] = {u"IndentNo",     u"OrderNo",      u"SuppCode", u"OrderDate",
                                                      u"ExpectedDate", u"ExchangeRate", u"LocalFOB"};
inline constexpr QStringView PurchaseOrdersContext = u"PurchaseOrders";
inline constexpr QStringView LocalPurchaseOrdersContext = u"LocalPurchaseOrders";
inline constexpr QStringView PurchOrderFormLayoutContext = u"PurchOrderFormLayout";

// The company details form's background and the user access form's background.
inline constexpr QStringView CompanySetupContext = u"CompanySetup";
inline constexpr QStringView UsersContext = u"Users";

// List windows: the window's Tag (its caller key) followed by its Caption.
inline constexpr QStringView MainMenuProductGroups = u"MainMenuProduct Groups";
inline constexpr QStringView MainMenuCustomerAreas = u"MainMenuCustomer Areas";
inline constexpr QStringView MainMenuCustomerCategories = u"MainMenuCustomer Categories";
inline constexpr QStringView MainMenuDepartments = u"MainMenuDepartments";
inline constexpr QStringView CompanySetupSelectBranch = u"CompanySetupSelect Branch";
inline constexpr QStringView UserAccessSelectUser = u"UserAccessSelect User";
inline constexpr QStringView BillOfMaterialsBillsOfMaterial = u"BillOfMaterialsBills Of Material";

// The running-total contexts of the four period frames ("Current Year Actual",
// "Current Year &Budget", "Previous Year 1", "Previous Year 2") of each window.
inline constexpr QStringView CustomerStatsContexts[] = {u"DrsSalesCurrent", u"DrsSalesBudget", u"DrsSalesHist1",
                                                        u"DrsSalesHist2"};
inline constexpr QStringView SupplierStatsContexts[] = {u"CrsSalesCurrent", u"CrsSalesBudget", u"CrsSalesHist1",
                                                        u"CrsSalesHist2"};
inline constexpr QStringView LedgerMasterContexts[] = {u"GLActual", u"GLBudget", u"GLHist1", u"GLHist2"};
inline constexpr QStringView StockSalesContexts[] = {u"StkSalesActual", u"StkSalesBudget", u"StkSalesHist1",
                                                     u"StkSalesHist2"};
inline constexpr QStringView StockPurchaseContexts[] = {u"StkPurchActual", u"StkPurchBudget", u"StkPurchHist1",
                                                        u"StkPurchHist2"};
// The one context whose running totals reuse the shared Cumulative window.
inline constexpr QStringView SharedCumulativeContext = u"DrsSalesCurrent";
// The shared Cumulative window's instance name.
inline constexpr QStringView CumulativeInstance = u"Cumulative";

// Lookup-list openers: Captions, instance names and caller keys.
inline constexpr QStringView MainMenuKey = u"MainMenu";
inline constexpr QStringView LedgerMasterKey = u"LedgerMaster";
inline constexpr QStringView SalesOrdSelectKey = u"SalesOrdSelect";
inline constexpr QStringView DrsInvoiceKey = u"DrsInvoice";
inline constexpr QStringView PurchOrdPickKey = u"PurchOrdPick";
inline constexpr QStringView BankReconciliationCaption = u"Bank Reconciliation";
inline constexpr QStringView BankAccountsCategory = u"Bank Accounts";

// Location texts handed to HandleError.
inline constexpr QStringView CreateNewRecordLocation = u"Create New Record";
inline constexpr QStringView ContextMenuLocation = u"RtClick";

} // namespace keys::masters
