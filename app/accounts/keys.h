#pragma once
// Keys of the customer and supplier accounts: window names and instances, the
// captions that choose each window's mode, the Tags given to other windows,
// the work-row batches and the location texts of the error log. Compared
// exactly (case-sensitive), typos and near-twins included ("Issues To
// Customer" is the customer's window, "Issues To Customers" the stock item's).

#include <QStringView>

namespace keys::accounts {

// The master files: window names (objectName) and registry instances.
inline constexpr QStringView DebtorsMasterFile = u"DebtorsMasterFile";
inline constexpr QStringView CreditorsMasterFile = u"CreditorsMasterFile";
inline constexpr QStringView DebtorsMasterCaption = u"Debtors Master File";
inline constexpr QStringView CreditorsMasterCaption = u"Creditors Master File";
// The Tag the master files give the context menu.
inline constexpr QStringView CustomersMasterContext = u"CustomersMaster File";
inline constexpr QStringView SuppliersMasterContext = u"SuppliersMaster File";
// Drops the master files take: the whole drag key, and its first nine characters.
inline constexpr QStringView CustomersDragKey = u"CustomersCode";
inline constexpr QStringView SuppliersDragKey = u"SuppliersCode";
inline constexpr QStringView CustomersDragPrefix = u"Customers";
inline constexpr QStringView SuppliersDragPrefix = u"Suppliers";
// The price lists of the customer form, in list order.
inline constexpr QStringView PriceLists[] = {u"Standard", u"List A", u"List B", u"List C",
                                             u"List D",   u"List E", u"List F"};

// The account transactions enquiry: form name, instances and mode captions.
inline constexpr QStringView CustAccTransForm = u"CustAccTrans";
inline constexpr QStringView CustAccTransInstance = u"CustAccTrans";
inline constexpr QStringView SupplierAccTransInstance = u"SupplierAccTransForm";
inline constexpr QStringView LedgerAccTransInstance = u"LedgerAccTransForm";
inline constexpr QStringView CustomerTransactionsCaption = u"Customer Account Transactions";
inline constexpr QStringView SupplierTransactionsCaption = u"Supplier Account Transactions";
inline constexpr QStringView LedgerTransactionsCaption = u"General Ledger Transactions";
// The heading of a search result window, followed by the conditions as typed.
inline constexpr QStringView SearchResultsHeading = u"Search Results: ";
// The caption of a document's ledger lines: "Transaction Ref=" ref " Date=" date.
inline constexpr QStringView DocumentLinesRef = u"Transaction Ref=";
inline constexpr QStringView DocumentLinesDate = u" Date=";

// Sales and budget information: form name, instances and captions.
inline constexpr QStringView DrsSalesStatsForm = u"DrsSalesStats";
inline constexpr QStringView DrsSalesStatsInstance = u"DrsSalesStats";
inline constexpr QStringView SupplierStatsInstance = u"SupplierStatsForm";
inline constexpr QStringView CustomerStatsCaption = u"Customer - Sales and Budget Information";
inline constexpr QStringView SupplierStatsCaption = u"Supplier - Purchase and Budget Information";
// The context Tags of the four statistics columns (customer, supplier).
inline constexpr QStringView DrsSalesCurrent = u"DrsSalesCurrent";
inline constexpr QStringView DrsSalesBudget = u"DrsSalesBudget";
inline constexpr QStringView DrsSalesHist1 = u"DrsSalesHist1";
inline constexpr QStringView DrsSalesHist2 = u"DrsSalesHist2";
inline constexpr QStringView CrsSalesCurrent = u"CrsSalesCurrent";
inline constexpr QStringView CrsSalesBudget = u"CrsSalesBudget";
inline constexpr QStringView CrsSalesHist1 = u"CrsSalesHist1";
inline constexpr QStringView CrsSalesHist2 = u"CrsSalesHist2";
// The orders display's Tags and the supplier window's caption.
inline constexpr QStringView DrsViewOrders = u"DrsViewOrders";
inline constexpr QStringView CrsViewOrders = u"CrsViewOrders";
inline constexpr QStringView OrdersFromSupplierCaption = u"Orders From Supplier";

// The stock movements enquiry: form name, default instance and mode captions.
inline constexpr QStringView CustIssuesForm = u"CustIssues";
inline constexpr QStringView CustIssuesInstance = u"CustIssues";
inline constexpr QStringView IssuesToCustomerCaption = u"Issues To Customer";
inline constexpr QStringView ReceiptsFromSupplierCaption = u"Receipts From Supplier";
inline constexpr QStringView IssuesToCustomersCaption = u"Issues To Customers";
inline constexpr QStringView ReceiptsFromSuppliersCaption = u"Receipts From Suppliers";
inline constexpr QStringView DisplayAllIssues = u"Display all issues";
inline constexpr QStringView DisplayAllReceipts = u"Display all receipts";
// The serial numbers of a movement's document.
inline constexpr QStringView SerialNumbersListInstance = u"SerialNumbersList";
inline constexpr QStringView SerialNumbersForStockItemCaption = u"Serial Numbers For Stock Item";
inline constexpr QStringView IssuesReceiptsTag = u"Issues/Receipts";

// The quantity analysis: form name, default instance and mode captions.
inline constexpr QStringView CustomerSalesAnalysisForm = u"CustomerSalesAnalysis";
inline constexpr QStringView CustomerSalesAnalysisInstance = u"CustomerSalesAnalysis";
inline constexpr QStringView CustomerProductCaption = u"Customer / Product Sales Analysis";
inline constexpr QStringView SupplierProductCaption = u"Supplier / Product Sales Analysis";
inline constexpr QStringView ProductCustomerCaption = u"Product / Customer Sales Analysis";
inline constexpr QStringView ProductSupplierCaption = u"Product / Supplier Purchase Analysis";
inline constexpr QStringView PurchaseOrdersAnalysisFor = u"Purchase Orders Analysis For ";
inline constexpr QStringView SalesOrdersAnalysisFor = u"Sales Orders Analysis For ";

// The criteria form shared with the stock reports: form name and mode captions.
inline constexpr QStringView JobCostingEnquiryForm = u"JobCostingEnquiry";
inline constexpr QStringView JobCostingEnquiryCaption = u"Job Costing Enquiry";
inline constexpr QStringView LedgerSearchCaption = u"Account Transaction Enquiry";
inline constexpr QStringView CustomerSearchCaption = u"Customer Transaction Enquiry";
inline constexpr QStringView SupplierSearchCaption = u"Supplier Transaction Enquiry";
inline constexpr QStringView SerialNumberEnquiryCaption = u"Serial Number Enquiry";

// The side views' list windows and their captions.
inline constexpr QStringView AlternativeAddressesInstance = u"AlternativeAddressesList";
inline constexpr QStringView QuotePickListInstance = u"QuotePickList";
inline constexpr QStringView AccountUnitsListInstance = u"AccountUnitsList";
inline constexpr QStringView DebtorsMasterKey = u"DebtorsMaster";
inline constexpr QStringView CreditorsMasterKey = u"CreditorsMaster";
inline constexpr QStringView CustomerUnitsCaption = u"Units And Serial Numbers At This Customer";
inline constexpr QStringView SupplierUnitsCaption = u"Units And Serial Numbers At This Supplier";
inline constexpr QStringView QuotesForCaption = u"Quotes For ";

// Matching: the allocation window's Tags, which are also the work rows' batches.
inline constexpr QStringView CustAdjust = u"CustAdjust";
inline constexpr QStringView SuppAdjust = u"SuppAdjust";
// The ageing adjustment window's Tags.
inline constexpr QStringView AgeingDebtor = u"Debtor";
inline constexpr QStringView AgeingCreditor = u"Creditor";
// The transaction types whose ageing may be adjusted.
inline constexpr QStringView AdjustableTypes[] = {u"CB", u"JN", u"CN", u"CC"};

// Help contexts.
inline constexpr int DebtorsMasterHelp = 500;
inline constexpr int SupplierStatsHelp = 881;
inline constexpr int CustomerIssuesHelp = 550;
inline constexpr int SupplierReceiptsHelp = 888;
inline constexpr int StockIssuesHelp = 1070;
inline constexpr int StockReceiptsHelp = 1090;
inline constexpr int CustomerAnalysisHelp = 530;
inline constexpr int SupplierAnalysisHelp = 886;
inline constexpr int ProductCustomerHelp = 1020;
inline constexpr int ProductSupplierHelp = 1050;

} // namespace keys::accounts

// Location texts of the error log.
namespace keys::location {
inline constexpr QStringView DebtorsMasterReposition = u"Debtors Master Data Reposition";
inline constexpr QStringView CreditorsMasterReposition = u"Creditors Master Data Reposition";
inline constexpr QStringView DebtorsMasterUnload = u"Debtors Master Unload";
inline constexpr QStringView CreditorsMasterUnload = u"Creditors Master Unload";
inline constexpr QStringView DebtorsMasterUpdate = u"Debtors Master Update";
inline constexpr QStringView CreditorsMasterUpdate = u"Creditors Master Update";
inline constexpr QStringView AccountTransactions = u"Account Transactions";
inline constexpr QStringView AdjustAging = u"Adjust Aging";
inline constexpr QStringView MatchTransactions = u"Match Transactions";
inline constexpr QStringView ShowTransaction = u"Show Transaction";
inline constexpr QStringView AccountSideViews = u"Account Side Views";
} // namespace keys::location
