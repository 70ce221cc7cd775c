#pragma once
// Keys of the pick lists: the five lists' Captions and instance names, the
// caller keys each list answers (written into its Tag by the form that asks),
// the branch list's contexts and the drag key. Every text is byte-exact and
// compared case-sensitively, typos included; near-clashes are deliberate
// ("Supplier Quote Request" on Stock Items vs "SupplierQuoteRequest" on
// Suppliers; "Quote" vs "QuoteSelect"; "Master File" on four lists).
//
// A caller key is listed under the list it is written to, in the order the
// list tests them. Keys with no row anywhere ("CustomerOrder", "Purchase
// Order", "CashBookVatBank", "CashBookVatDiscount") are listed too: a choice
// made for them does nothing.

#include <QStringView>

namespace keys::picklists {

// Captions: the identity of each list.
inline constexpr QStringView CustomersCaption = u"Customers";
inline constexpr QStringView SuppliersCaption = u"Suppliers";
inline constexpr QStringView GeneralLedgerCaption = u"General Ledger";
inline constexpr QStringView StockItemsCaption = u"Stock Items";
inline constexpr QStringView SupplierEquivalentsCaption = u"Supplier Equivalents";

// Instance names in the form registry (the program-wide pick-list windows).
inline constexpr QStringView CustPickListInstance = u"CustPickList";
inline constexpr QStringView SupplierPickListInstance = u"SupplierPickList";
inline constexpr QStringView LedgerPickListInstance = u"LedgerPickList";
inline constexpr QStringView StockPickListInstance = u"StockPickList";
inline constexpr QStringView SupplierEquivalentsPickListInstance = u"SupplierEquivalentsPickList";

// The window name (objectName) of every pick list.
inline constexpr QStringView CustPickListForm = u"CustPickList";

// A drag from a pick list carries its Caption followed by this; drop targets
// compare the whole key or its first nine characters ("Customers",
// "Suppliers", "General L", "Stock Ite").
inline constexpr QStringView DragKeySuffix = u"Code";
inline constexpr int DragKeyPrefixLength = 9;
// The MIME type of a drag between the program's windows.
inline constexpr QStringView DragMimeType = u"application/x-tavora-pick";

// The stock list's combos: the entry that stands for every branch or type.
inline constexpr QStringView AllEntry = u"All";
// The branch the stock list starts with.
inline constexpr QStringView StartBranch = u"000";

// The stored query of the clothing mode (a view), and the recordset name that
// makes FindMasterRecord show the style's quantity matrix.
inline constexpr QStringView ClothingSource = u"Clothing";

// The attribute lists of the clothing and summary modes (instances of the
// attribute list window) and their captions.
inline constexpr QStringView ColorPickListInstance = u"ColorPickList";
inline constexpr QStringView SizePickListInstance = u"SizePickList";
inline constexpr QStringView ColorListCaption = u"Color List";
inline constexpr QStringView SizeListCaption = u"Size List";
inline constexpr QStringView SphereCaption = u"Sphere";
inline constexpr QStringView PropertiesCaption = u"Properties";
// The Tag the set-up menu opens the attribute list with (editing its tables),
// and the tables its FeatureList offers.
inline constexpr QStringView SetupConfigTag = u"SETUP_CONFIG";
inline constexpr QStringView FeatureColor = u"Color";
inline constexpr QStringView FeatureSize = u"Size";
inline constexpr QStringView FeatureOther = u"Other";

// The help context of each list.
inline constexpr int CustomersHelpContext = 475;
inline constexpr int SuppliersHelpContext = 865;
inline constexpr int GeneralLedgerHelpContext = 945;
inline constexpr int StockItemsHelpContext = 961;

} // namespace keys::picklists

// Caller keys of the Customers list, in test order.
namespace keys::customers {
inline constexpr QStringView Invoice = u"Invoice";
inline constexpr QStringView CustCreditNote = u"CustCreditNote";
inline constexpr QStringView MasterFile = u"Master File";
inline constexpr QStringView Cashbook = u"Cashbook";
inline constexpr QStringView Journal = u"Journal";
inline constexpr QStringView SalesOrder = u"SalesOrder";
inline constexpr QStringView SalesOrdSelect = u"SalesOrdSelect";
inline constexpr QStringView StockSalesRepsFromCustomerCode = u"StockSalesRepsFromCustomerCode";
inline constexpr QStringView StockSalesRepsToCustomerCode = u"StockSalesRepsToCustomerCode";
inline constexpr QStringView StockIssues = u"Stock Issues";
inline constexpr QStringView StockReceipts = u"Stock Receipts";
inline constexpr QStringView DebtorsNonStockEntries = u"Debtors Non Stock Entries";
inline constexpr QStringView JobCardSelect = u"JobCardSelect";
inline constexpr QStringView QuoteSelect = u"QuoteSelect";
inline constexpr QStringView DebtorsReports = u"DebtorsReports";
// Written by the order form's customer-name box; no row.
inline constexpr QStringView CustomerOrder = u"CustomerOrder";
} // namespace keys::customers

// Caller keys of the Suppliers list, in test order.
namespace keys::suppliers {
inline constexpr QStringView SuppInvoice = u"SuppInvoice";
inline constexpr QStringView SuppCreditNote = u"SuppCreditNote";
inline constexpr QStringView MasterFile = u"Master File";
inline constexpr QStringView Cashbook = u"Cashbook";
inline constexpr QStringView Journal = u"Journal";
inline constexpr QStringView StockMasterFile = u"StockMasterFile";
inline constexpr QStringView StockReceipts = u"Stock Receipts";
inline constexpr QStringView StockIssues = u"Stock Issues";
inline constexpr QStringView PurchOrdCapture = u"PurchOrdCapture";
inline constexpr QStringView CreditorsNonStockPurchases = u"Creditors Non Stock Purchases";
inline constexpr QStringView CreditorsNonStockReturns = u"Creditors Non Stock Returns";
inline constexpr QStringView CreditorsReconciliation = u"Creditors Reconciliation";
inline constexpr QStringView StockEquivalents = u"Stock Equivalents";
inline constexpr QStringView SuppliersReports = u"SuppliersReports";
inline constexpr QStringView SupplierQuoteRequest = u"SupplierQuoteRequest";
// The journal's Caption while it carries a purchase order's entries; no row on any list.
inline constexpr QStringView PurchaseOrder = u"Purchase Order";
} // namespace keys::suppliers

// Caller keys of the General Ledger list, in test order.
namespace keys::ledger {
inline constexpr QStringView Cashbook = u"Cashbook";
inline constexpr QStringView Journal = u"Journal";
inline constexpr QStringView MasterFile = u"Master File";
inline constexpr QStringView AccSetUpDefaultDrsControl = u"AccSetUpDefaultDrsControl";
inline constexpr QStringView AccSetUpDefaultCrsControl = u"AccSetUpDefaultCrsControl";
inline constexpr QStringView AccSetUpDefaultSalesAccount = u"AccSetUpDefaultSalesAccount";
inline constexpr QStringView AccSetUpDefaultPurchaseAccount = u"AccSetUpDefaultPurchaseAccount";
inline constexpr QStringView AccSetUpDefaultCarriageEarned = u"AccSetUpDefaultCarriageEarned";
inline constexpr QStringView AccSetUpDefaultCarriagePaid = u"AccSetUpDefaultCarriagePaid";
inline constexpr QStringView AccSetUpDefaultTradeDiscRecd = u"AccSetUpDefaultTradeDiscRecd";
inline constexpr QStringView AccSetUpDefaultTradeDiscAllw = u"AccSetUpDefaultTradeDiscAllw";
inline constexpr QStringView AccSetUpDefaultVatInPut = u"AccSetUpDefaultVatInPut";
inline constexpr QStringView AccSetUpDefaultVatOutPut = u"AccSetUpDefaultVatOutPut";
inline constexpr QStringView AccSetUpDefaultBank = u"AccSetUpDefaultBank";
inline constexpr QStringView AccSetUpDefaultCrsSettlement = u"AccSetUpDefaultCrsSettlement";
inline constexpr QStringView AccSetUpDefaultDrsSettlement = u"AccSetUpDefaultDrsSettlement";
inline constexpr QStringView AccSetUpRetainedIncome = u"AccSetUpRetainedIncome";
inline constexpr QStringView StockMasterFileSales = u"StockMasterFileSales";
inline constexpr QStringView StockMasterFilePurchase = u"StockMasterFilePurchase";
inline constexpr QStringView CreditorsNonStockPurchases = u"Creditors Non Stock Purchases";
inline constexpr QStringView CreditorsNonStockReturns = u"Creditors Non Stock Returns";
inline constexpr QStringView DebtorsNonStockEntries = u"Debtors Non Stock Entries";
inline constexpr QStringView GeneralLedgerReportsFromAccount = u"General Ledger ReportsFromAccount";
inline constexpr QStringView GeneralLedgerReportsToAccount = u"General Ledger ReportsToAccount";
// Written by the cash book's VAT window; no row (those boxes take a dropped account).
inline constexpr QStringView CashBookVatBank = u"CashBookVatBank";
inline constexpr QStringView CashBookVatDiscount = u"CashBookVatDiscount";

// The accounts set-up's default-account keys: the text box each writes and
// focuses, and the [Company Setup] field that box edits.
struct DefaultAccountKey {
    QStringView key;
    QStringView textBox;
    QStringView field;
};
inline constexpr DefaultAccountKey DefaultAccountKeys[] = {
        {AccSetUpDefaultDrsControl, u"DefaultDrsControl", u"DefaultDrsControl"},
        {AccSetUpDefaultCrsControl, u"DefaultCrsControl", u"DefaultCrsControl"},
        {AccSetUpDefaultSalesAccount, u"DefaultSalesAccount", u"DefaultSalesAccount"},
        {AccSetUpDefaultPurchaseAccount, u"DefaultPurchaseAccount", u"DefaultPurchaseAccount"},
        {AccSetUpDefaultCarriageEarned, u"DefaultCarriageEarned", u"DefaultCarriageIn"},
        {AccSetUpDefaultCarriagePaid, u"DefaultCarriagePaid", u"DefaultCarriage"},
        {AccSetUpDefaultTradeDiscRecd, u"DefaultTradeDiscRecd", u"DefaultTradeDiscRec"},
        {AccSetUpDefaultTradeDiscAllw, u"DefaultTradeDiscAllw", u"DefaultTradeDisc"},
        {AccSetUpDefaultVatInPut, u"DefaultVatInPut", u"DefaultVatInPut"},
        {AccSetUpDefaultVatOutPut, u"DefaultVatOutPut", u"DefaultVatOutput"},
        {AccSetUpDefaultBank, u"DefaultBank", u"DefaultBankAccount"},
        {AccSetUpDefaultCrsSettlement, u"DefaultCrsSettlement", u"DefaultCrsSettlement"},
        {AccSetUpDefaultDrsSettlement, u"DefaultDrsSettlement", u"DefaultDrsSettlement"},
        {AccSetUpRetainedIncome, u"txtRetainedIncome", u"RetainedIncome"},
};
} // namespace keys::ledger

// Caller keys of the Stock Items list, in test order.
namespace keys::stock {
inline constexpr QStringView Invoice = u"Invoice";
inline constexpr QStringView CustCreditNote = u"CustCreditNote";
inline constexpr QStringView SuppInvoice = u"SuppInvoice";
inline constexpr QStringView SuppCreditNote = u"SuppCreditNote";
inline constexpr QStringView MasterFile = u"Master File";
inline constexpr QStringView SalesOrdSelect = u"SalesOrdSelect";
inline constexpr QStringView SalesOrder = u"SalesOrder";
inline constexpr QStringView PurchOrdCapture = u"PurchOrdCapture";
inline constexpr QStringView StockReportMenuFromStockCode = u"StockReportMenuFromStockCode";
inline constexpr QStringView StockReportMenuToStockCode = u"StockReportMenuToStockCode";
inline constexpr QStringView StockSalesRepsFromStockCode = u"StockSalesRepsFromStockCode";
inline constexpr QStringView StockSalesRepsToStockCode = u"StockSalesRepsToStockCode";
inline constexpr QStringView StockReceipts = u"Stock Receipts";
inline constexpr QStringView StockIssues = u"Stock Issues";
inline constexpr QStringView BillOfMaterials = u"BillOfMaterials";
// The production window's finished good and work ticket ("Bills Of Material", "Work Tickets").
inline constexpr QStringView ManufactureIssueIntoProduction = u"ManufactureIssueIntoProduction";
inline constexpr QStringView JobCardSelect = u"JobCardSelect";
inline constexpr QStringView QuoteSelect = u"QuoteSelect";
inline constexpr QStringView JobCostReports = u"JobCostReports";
inline constexpr QStringView SerialNumbers = u"SerialNumbers";
inline constexpr QStringView StockMarkUpFromCode = u"StockMarkUpFromCode";
inline constexpr QStringView StockMarkUpToCode = u"StockMarkUpToCode";
inline constexpr QStringView SupplierQuoteRequest = u"Supplier Quote Request";
inline constexpr QStringView Quote = u"Quote";
// Written by the finished-goods reports; no row.
inline constexpr QStringView FGReportsFromStockCode = u"FGReports-FromStockCode";
// The "Bills Of Material" list for the cost update's range.
inline constexpr QStringView FGUpdateFromItem = u"FGUpdate-FromItem";
inline constexpr QStringView FGUpdateToItem = u"FGUpdate-ToItem";
// The "Bills Of Material" and "Work Tickets" lists for the production reports'
// code fields (double click, picture button and Page Down alike).
inline constexpr QStringView FGReportsFromCode = u"FGReportsFromStockCode";
inline constexpr QStringView FGReportsToCode = u"FGReportsToStockCode";
} // namespace keys::stock

// The contexts ShowBranchPickList knows, and the Tag of the company set-up context.
namespace keys::branches {
inline constexpr QStringView SelectBranchCaption = u"Select Branch";
inline constexpr QStringView BranchPickListInstance = u"BranchPickList";
inline constexpr QStringView SystemSetup = u"SystemSetup";
inline constexpr QStringView CompanySetupTag = u"CompanySetup";
inline constexpr QStringView SelectJobCards = u"Select Job Card(s)";
inline constexpr QStringView SelectQuote = u"Select Quote";
inline constexpr QStringView SelectSuppliersQuote = u"Select Suppliers Quote";
// Every other context that lists the company's branches.
inline constexpr QStringView CompanyBranchContexts[] = {
        u"Invoice - CustomerCustomer",
        u"Invoice - CustomerStock",
        u"Credit Note - CustomerCustomer",
        u"Credit Note - CustomerStock",
        u"Invoice - SupplierCustomer",
        u"Invoice - SupplierStock",
        u"Credit Note - SupplierCustomer",
        u"Credit Note - SupplierStock",
        u"Stock IssuesFromBranchCode",
        u"Stock ReceiptsFromBranchCode",
        u"Stock IssuesToBranchCode",
        u"Cashbook",
        u"Journal",
        u"Creditors Non Stock Purchases",
        u"Creditors Non Stock Returns",
        u"Debtors Non Stock Entries",
        u"Bank Reconciliation",
        u"Creditors Reconciliation",
        u"Customers Reports",
        u"Suppliers Reports",
        u"Stock Reports",
        u"Stock Sales Reports",
        u"General Ledger Reports",
        u"Select Purchase Orders",
        u"StockTakeSelect",
        u"LedgerMaster",
        u"UserAccess",
        u"CustomerOrder",
        u"SerialNumbers",
        u"StockMarkUp",
};
} // namespace keys::branches

// The caller key the commission list gives the product groups it opens.
namespace keys::lists {
inline constexpr QStringView SalesAgentCommission = u"SalesAgentCommission";
} // namespace keys::lists

// The reconciliation form's Captions, which are also its keys on the calendar
// list, and its instance.
namespace keys::reconciliation {
inline constexpr QStringView BankReconciliation = u"Bank Reconciliation";
inline constexpr QStringView CreditorsReconciliation = u"Creditors Reconciliation";
inline constexpr QStringView ReconcileInstance = u"Reconcile";
} // namespace keys::reconciliation
