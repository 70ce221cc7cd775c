#pragma once
// The purchase order windows' rows in the pick-list and list dispatch (the For
// value, the branch, the supplier and stock item of the order window; the
// finished good and the materials of the bill-of-materials editor), the
// context menu's purchase-order procedures and the grid's Delete. Registered
// once, when the selection window first opens.

void registerPurchaseOrderRows();
