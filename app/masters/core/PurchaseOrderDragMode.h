#pragma once
// PurchaseOrderDragMode: while true, the purchase-order form lets the user
// arrange its grid's columns by dragging. False when the program starts; only
// the context menu's Paste on the purchase-order grid changes it, each time to
// its negation. The grid's menu captions Paste after the current value.

#include <QString>

bool PurchaseOrderDragMode();
void setPurchaseOrderDragMode(bool on);
// Negates the mode and returns the new value.
bool togglePurchaseOrderDragMode();
// "Disable Arrange Cols" while the mode is on, else "Enable Arrange Cols".
QString arrangeColumnsCaption(bool dragMode);
