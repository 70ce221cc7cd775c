#pragma once
// The line-entry part of a stock pick for the keys "Invoice", "CustCreditNote"
// and "SalesOrder": after the row has written the code, name (and branch) into
// the document's or order's line, the mode rule decides what follows
// (stockLineStep): the document's stock record positioned and its code box
// focused, the style's colour list, the summarised item's first attribute
// list, or nothing further. The rows of those keys call finishStockLinePick
// once the Stock Items list is put away, so the attribute list opened keeps
// the focus.
//
// The targets' controls: the invoice and credit note StkCodeSelect,
// StkNameSelect and the data control "Stock"; the order form StockCode,
// StockName and "Data2".

#include "picklists/core/AttributePicking.h"
#include "picklists/core/PickSelection.h"

class QWidget;

void stockLineFollowUp(QWidget *target, PickLineKey key, const PickSelection &selection);

// True when the pick goes on to attribute lists (the clothing or the summary path).
bool opensAttributeLists(PickLineKey key, const PickSelection &selection);
// After the pick list has been put away: the attribute lists of the pick are
// opened (they take the focus), or the line's stock code box takes it.
void finishStockLinePick(QWidget *target, PickLineKey key, const PickSelection &selection);

// The clothing path: the colour list of the style (a new picking).
void startClothingPicking(PickLineKey key, const PickSelection &selection);
// The summary path: the first attribute list of the item's summary order (a new
// picking); an unusable order shows "Incomplete Setup / Configuration".
void startSummaryPicking(QWidget *target, PickLineKey key, const PickSelection &selection);
