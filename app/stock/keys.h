#pragma once
// Keys of the stock windows: window names, captions, the Tags and caller keys
// other windows use to reach them, compared exactly (case-sensitive).

#include <QStringView>

namespace keys::stock {

// Window names (objectName) and their captions.
inline constexpr QStringView StockMasterFileForm = u"StockMasterFile";
inline constexpr QStringView StockMasterFileCaption = u"Stock Master File";
inline constexpr QStringView ClothStockMasterFileForm = u"ClothStockMasterFile";
inline constexpr QStringView ClothStockMasterFileCaption = u"Style Master File";
inline constexpr QStringView StkSalesStatsForm = u"StkSalesStats";
inline constexpr QStringView StkPurchStatsForm = u"StkPurchStats";
// The statistics windows' own captions, replaced by their openers with the "Stock - " ones.
inline constexpr QStringView SalesStatsDesignCaption = u"Sales and Budget Information";
inline constexpr QStringView PurchStatsDesignCaption = u"Purchases and Budget Information";
inline constexpr QStringView SalesStatsCaption = u"Stock - Sales and Budget Information";
inline constexpr QStringView PurchStatsCaption = u"Stock - Purchase and Budget Information";
inline constexpr QStringView StockMarkUpForm = u"StockMarkUp";
inline constexpr QStringView StockMarkUpCaption = u"Stock Mark Up Menu";
inline constexpr QStringView StockTakeSelectForm = u"StockTakeSelect";

// The customer statistics window the master files close when they close.
inline constexpr QStringView CustomerSalesStatsCaption = u"Sales and Budget Information";

// Tags of the right-click menu.
inline constexpr QStringView StockMasterContextTag = u"Stock ItemsMaster File";
inline constexpr QStringView StyleMasterContextTag = u"ClothStockMaster";

// Captions the statistics windows give the enquiries they open.
inline constexpr QStringView IssuesToCustomersCaption = u"Issues To Customers";
inline constexpr QStringView ReceiptsFromSuppliersCaption = u"Receipts From Suppliers";
inline constexpr QStringView ProductCustomerAnalysisCaption = u"Product / Customer Sales Analysis";
inline constexpr QStringView ProductSupplierAnalysisCaption = u"Product / Supplier Purchase Analysis";
inline constexpr QStringView SalesOrdersAnalysisPrefix = u"Sales Orders Analysis For ";
inline constexpr QStringView PurchaseOrdersAnalysisPrefix = u"Purchase Orders Analysis For ";

// The attribute lists' captions the pick lists do not name.
inline constexpr QStringView CylCaption = u"Cyl";
inline constexpr QStringView ReadingAddCaption = u"Reading Add";
// The marker the final chain step sets on a document form's MemoItem.
inline constexpr QStringView SummariseMarker = u"Summarise";

} // namespace keys::stock

// Caller keys the stock windows give the list windows they open (the pick
// lists' caller keys are the pick lists' own, picklists/keys.h).
namespace keys::stock::callers {
inline constexpr QStringView StockMasterFile = u"StockMasterFile";
inline constexpr QStringView StockMarkUp = u"StockMarkUp";
inline constexpr QStringView StockTakeSelect = u"StockTakeSelect";
} // namespace keys::stock::callers
