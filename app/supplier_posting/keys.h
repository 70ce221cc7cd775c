#pragma once
// Keys of the supplier document posting: type codes, the serial destination
// type of a return, the calendar module, question keys and the location texts
// of the error log. Compared exactly (case-sensitive).

#include <QStringView>

namespace keys::supplier_posting {

// CrsTrans.Type, LedTrans.Type, CostLedgerTrans.Type and the serial movements' DocType.
inline constexpr QStringView TypeInvoice = u"CI";
inline constexpr QStringView TypeCreditNote = u"CC";

// A serial unit returned to the supplier.
inline constexpr QStringView DestinationIssueToCreditor = u"IssueToCreditor";

// The calendar module whose periods supplier documents are posted in.
inline constexpr QStringView ModuleCreditors = u"Creditors";

// Question keys of the posting's check.
inline constexpr QStringView QuestionPurchaseCode = u"PurchaseCode:";
inline constexpr QStringView QuestionDuplicateReference = u"DuplicateReference";

} // namespace keys::supplier_posting

namespace keys::location {
inline constexpr QStringView SuppliersInvoiceUpdate = u"Suppliers Invoice Update";
inline constexpr QStringView SupplierCreditNoteUpdate = u"Supplier Credit Note Update";
} // namespace keys::location
