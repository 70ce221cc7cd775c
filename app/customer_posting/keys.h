#pragma once
// Keys of the customer document posting: the type codes of its rows, the
// serial-number destination types, the calendar module and the location texts
// of the error log. Compared exactly (case-sensitive).

#include <QStringView>

namespace keys::customer_posting {

// Type codes of the document's rows (DrsTrans.Type, LedTrans.Type, the history
// header's DocType, the serial movements' DocType).
inline constexpr QStringView TypeInvoice = u"IN";
inline constexpr QStringView TypeCreditNote = u"CN";

// Serial movements: a unit invoiced leaves stock for the customer, a unit on a
// credit note comes back from the customer.
inline constexpr QStringView DestinationIssueToDebtor = u"IssueToDebtor";
inline constexpr QStringView DestinationReceiptDebtor = u"ReceiptDebtor";

// The calendar module whose periods the documents are posted in.
inline constexpr QStringView ModuleDebtors = u"Debtors";

// Question keys of the posting's check: the sales-account question per stock
// item and the blank-serial warning per line.
inline constexpr QStringView QuestionSalesCode = u"SalesCode:";
inline constexpr QStringView WarningBlankSerial = u"BlankSerial:";

} // namespace keys::customer_posting

// Location texts handed to HandleError (the invoice's is the shell's
// keys::location::InvoiceUpdate).
namespace keys::location {
inline constexpr QStringView CustomersCreditNoteUpdate = u"Customers Credit Note Update";
} // namespace keys::location
