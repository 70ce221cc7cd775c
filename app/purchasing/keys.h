#pragma once
// Keys of the purchase order windows: captions (the views, also the keys of
// the saved column layouts), layout names, form instance names and pick-list
// Tags. Compared exactly (case-sensitive).

#include <QStringView>

namespace keys::purchasing {

// The selection window and its caption (the branch list's caller key too).
inline constexpr QStringView InstanceSelection = u"PurchOrderSelectIon";
inline constexpr QStringView CaptionSelection = u"Select Purchase Orders";
// The purchase order window.
inline constexpr QStringView InstanceCapture = u"PurchOrdCapture";

// The views: captions of the purchase order window.
inline constexpr QStringView CaptionCreateNew = u"Create New Purchase Order";
inline constexpr QStringView CaptionCosting = u"Cost Purchase Order";
inline constexpr QStringView CaptionCheckIn = u"Check In Purchase Order";

// Layout names (the window's Tag): import and local orders.
inline constexpr QStringView LayoutImport = u"PurchaseOrders";
inline constexpr QStringView LayoutLocal = u"LocalPurchaseOrders";

// The list of For values and the pick lists' Tags.
inline constexpr QStringView PickForValue = u"PurchOrdPick";
inline constexpr QStringView PickCapture = u"PurchOrdCapture";

// The bill-of-materials editor, its caption and its pick lists' Tag (the
// "Bills Of Material" list and the Stock Items list for a material).
inline constexpr QStringView InstanceBillOfMaterials = u"BillOfMaterialsForm";
inline constexpr QStringView CaptionBillOfMaterials = u"Bill Of Materials";
inline constexpr QStringView PickBillOfMaterials = u"BillOfMaterials";

} // namespace keys::purchasing
