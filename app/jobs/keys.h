#pragma once
// Keys of the job card windows: window names, captions and Tags, compared
// exactly (case-sensitive).

#include <QStringView>

namespace keys::jobs {

// The selection window, one instance per mode, and the caption of each.
inline constexpr QStringView JobCardSelectForm = u"JobCardSelect";
inline constexpr QStringView QuoteSelectForm = u"QuoteSelectForm";
inline constexpr QStringView SupplierQuoteSelectForm = u"SupplierQuoteSelectForm";
inline constexpr QStringView JobCardSelectCaption = u"Select Job Card(s)";
inline constexpr QStringView QuoteSelectCaption = u"Select Quote";
inline constexpr QStringView SupplierQuoteSelectCaption = u"Select Suppliers Quote";

// The job card window.
inline constexpr QStringView JobCardForm = u"JobCard";

// The cost-ledger allocation window and its modes (the opener's Tag).
inline constexpr QStringView CostLedgerCaptureForm = u"JobCostLedgerCapture";
inline constexpr QStringView CostLedgerCaptureCaption = u"Job Cost Ledger";
inline constexpr QStringView ModeCashbook = u"Cashbook";
inline constexpr QStringView ModeJournal = u"Journal";
inline constexpr QStringView ModePurchaseOrder = u"Purchase Order";
inline constexpr QStringView ModePurchaseNonStock = u"CreditorsPurchaseNonStock";
inline constexpr QStringView ModePurchaseStock = u"CreditorsPurchaseStock";
inline constexpr QStringView ModeReturnStock = u"CreditorsReturnStock";
inline constexpr QStringView ModeUnassisted = u"Unassisted";

// The job costing menu: one instance, its design caption and the captions its
// main-menu openers give it.
inline constexpr QStringView JobCostingMenuForm = u"JobCostingMenu";
inline constexpr QStringView JobCostingMenuCaption = u"Job Costing Menu";
inline constexpr QStringView CostLedgerMenuCaption = u"Job Cost Ledger";
inline constexpr QStringView StructureMenuCaption = u"General Ledger Structure";

// The Tag of the job card's order list that unties the picked order.
inline constexpr QStringView RemoveSuppliersOrderTag = u"RemoveSuppliersOrder";

// Quotations and quote requests share Quotes; StockCode tells them apart.
inline constexpr QStringView CustomerQuoteKind = u"Customer";
inline constexpr QStringView SupplierQuoteKind = u"Supplier";

} // namespace keys::jobs
