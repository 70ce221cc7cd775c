#pragma once
// Keys of the document form and its neighbours: captions, form instance names,
// pick-list keys, set-up caller keys, context-menu and allocation Tags and the
// location texts of the error log. Compared exactly (case-sensitive).

#include <QStringView>

namespace keys::invoicing {

// Captions of the four document kinds (the kind of the form instance).
inline constexpr QStringView CaptionCustomerInvoice = u"Invoice - Customer";
inline constexpr QStringView CaptionCustomerCreditNote = u"Credit Note - Customer";
inline constexpr QStringView CaptionSupplierInvoice = u"Invoice - Supplier";
inline constexpr QStringView CaptionSupplierCreditNote = u"Credit Note - Supplier";

// The form instances of the four kinds (FormRegistry names).
inline constexpr QStringView InstanceCustomerInvoice = u"Invoice";
inline constexpr QStringView InstanceCustomerCreditNote = u"CustomerCreditNoteForm";
inline constexpr QStringView InstanceSupplierInvoice = u"SupplierInvoiceForm";
inline constexpr QStringView InstanceSupplierCreditNote = u"SupplierCreditNoteForm";

// The Tags the account and stock lists are given by each kind.
inline constexpr QStringView PickKeyCustomerInvoice = u"Invoice";
inline constexpr QStringView PickKeyCustomerCreditNote = u"CustCreditNote";
inline constexpr QStringView PickKeySupplierInvoice = u"SuppInvoice";
inline constexpr QStringView PickKeySupplierCreditNote = u"SuppCreditNote";

// Caller keys of the customer invoice set-up.
inline constexpr QStringView CallerMainMenu = u"MainMenu";
inline constexpr QStringView CallerSalesOrders = u"SalesOrders";
inline constexpr QStringView CallerJobCard = u"JobCard";
inline constexpr QStringView CallerContractBilling = u"ContractBillingInvoice";

// Branch list keys: the Caption followed by one of these.
inline constexpr QStringView BranchKeyAccountSuffix = u"Customer";
inline constexpr QStringView BranchKeyStockSuffix = u"Stock";

// Context-menu Tags: "Grid1" + Caption, Caption + "StkNameSelect".
inline constexpr QStringView GridMenuPrefix = u"Grid1";
inline constexpr QStringView DescriptionMenuSuffix = u"StkNameSelect";

// Allocation window Tags of the credit-note hand-over.
inline constexpr QStringView AgingCustomerCreditNote = u"CustCreditNote";
inline constexpr QStringView AgingSupplierCreditNote = u"SuppCreditNote";
inline constexpr QStringView AgingAborted = u"Aborted";

// Batch numbers of the credit-note work rows.
inline constexpr QStringView BatchCustomerCredit = u"CustCredit";
inline constexpr QStringView BatchSupplierCredit = u"SuppCredit";

// Line markers (grid column 12) and the non-stock mark (column 16).
inline constexpr QStringView MarkerMemo = u"True";
inline constexpr QStringView MarkerSummarise = u"Summarise";
inline constexpr QStringView NonStockMark = u"Non Stock";

// The invoice style that selects the service-line layout (exact case, contained).
inline constexpr QStringView ProfessionalInvoiceType = u"Professional";

// Window names and captions of the other windows of the area.
inline constexpr QStringView InvoiceForm = u"Invoice";
inline constexpr QStringView ContractBillingForm = u"ContractBilling";
inline constexpr QStringView ContractBillingCaption = u"Contract Billing";
inline constexpr QStringView ScheduleListCaption = u"Select Contract Billing Schedule";
inline constexpr QStringView InvoiceMemoForm = u"InvoiceMemo";

// Memo editor modes (its Tag).
inline constexpr QStringView MemoDebtorsInternalNotes = u"DebtorsInternalNotes";
inline constexpr QStringView MemoDebtorsStatementNotes = u"DebtorsStatementNotes";

// Report layouts.
inline constexpr QStringView ContractBillingScheduleLayout = u"ContractBillingSchedule";
inline constexpr QStringView CustomerLetterLayout = u"CustomerLetter";

} // namespace keys::invoicing

// Location texts handed to HandleError by this area.
namespace keys::location {
inline constexpr QStringView InvoiceMessageUpdate = u"Invoice Message Update";
inline constexpr QStringView ContractBillingSchedule = u"Contract Billing Schedule";
inline constexpr QStringView CustomersLetter = u"Customers Letter";
} // namespace keys::location
